#pragma once
// Event<Args...>: an ordered list of (target, member function) handlers.
//
// - Subscribe appends; the same pair subscribed twice is called twice.
// - Unsubscribe removes the last equal pair (same target, same method); nothing if absent.
// - Raise calls, synchronously and in order, exactly the handlers present when it began:
//   subscriptions and removals made during a raise take effect from the next raise.
// - Raise allocates nothing. The list is shared with a raise in progress and copied only when it
//   is changed during that raise.
// - A handler whose target is a Component that has been destroyed is skipped and dropped.
// Single-threaded: raise and subscribe on the main thread.

#include "engine/core/Handles.h"

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

class Component;
const HandleTable* ComponentHandleTable(const Component& component);
Handle ComponentHandle(const Component& component);

template <class... Args>
class Event {
public:
    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...))
    {
        Mutable().push_back(MakeHandler(target, method));
    }

    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...))
    {
        if (!_handlers) return;
        Handler probe = MakeHandler(target, method);
        const auto& list = *_handlers;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].SameAs(probe)) {
                auto& m = Mutable();
                m.erase(m.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void Raise(Args... args)
    {
        if (!_handlers || _handlers->empty()) return;
        bool sawDead = false;
        {
            std::shared_ptr<const std::vector<Handler>> snapshot = _handlers;
            for (const Handler& h : *snapshot) {
                if (!h.Alive()) {
                    sawDead = true;
                    continue;
                }
                h.invoke(h.target, h.method, args...);
            }
        }
        if (sawDead) std::erase_if(Mutable(), [](const Handler& h) { return !h.Alive(); });
    }

    size_t Count() const { return _handlers ? _handlers->size() : 0; }
    void Clear() { _handlers.reset(); }

private:
    static constexpr size_t kMethodSize = 2 * sizeof(void*);

    struct Handler {
        void* target = nullptr;
        void (*invoke)(void*, const unsigned char*, Args...) = nullptr;
        unsigned char method[kMethodSize] = {};
        const HandleTable* table = nullptr;  // set when the target is a Component
        Handle handle;

        bool Alive() const { return !table || table->Get(handle) != nullptr; }
        bool SameAs(const Handler& o) const
        {
            return target == o.target && invoke == o.invoke && std::memcmp(method, o.method, kMethodSize) == 0;
        }
    };

    template <class T>
    static Handler MakeHandler(T* target, void (T::*method)(Args...))
    {
        using M = void (T::*)(Args...);
        static_assert(sizeof(M) <= kMethodSize, "member function pointer too large");
        Handler h;
        h.target = target;
        std::memcpy(h.method, &method, sizeof(M));
        h.invoke = [](void* t, const unsigned char* raw, Args... a) {
            M m;
            std::memcpy(&m, raw, sizeof(M));
            (static_cast<T*>(t)->*m)(a...);
        };
        if constexpr (std::is_base_of_v<Component, T>) {
            h.table = ComponentHandleTable(*target);
            h.handle = ComponentHandle(*target);
        }
        return h;
    }

    std::vector<Handler>& Mutable()
    {
        if (!_handlers)
            _handlers = std::make_shared<std::vector<Handler>>();
        else if (_handlers.use_count() > 1)
            _handlers = std::make_shared<std::vector<Handler>>(*_handlers);
        return *_handlers;
    }

    std::shared_ptr<std::vector<Handler>> _handlers;
};
