#pragma once
// Ref<T>: a weak handle to a GameObject or a Component. It turns false once the object is
// destroyed; dereferencing a dead Ref is a checked error, never a dangling pointer.

#include "engine/core/Handles.h"

#include <cassert>
#include <cstddef>
#include <type_traits>

class GameObject;
class Component;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
    {
        if (object) {
            _table = object->Handles();
            _handle = object->GetHandle();
        }
    }
    Ref& operator=(T* object) { return *this = Ref(object); }

    T* Get() const
    {
        if (!_table) return nullptr;
        void* raw = _table->Get(_handle);
        if (!raw) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return static_cast<GameObject*>(raw);
        else
            return static_cast<T*>(static_cast<Component*>(raw));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const
    {
        T* p = Get();
        assert(p && "dereferencing a dead Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return _table == o._table && _handle == o._handle; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }
    bool IsSet() const { return _table != nullptr; }

private:
    const HandleTable* _table = nullptr;
    Handle _handle;
};
