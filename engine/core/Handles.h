#pragma once
// Weak handles to engine objects: a slot index and a generation. A slot's generation changes when
// its object is destroyed, so an old handle reads as dead instead of dangling.

#include <cassert>
#include <cstdint>
#include <vector>

struct Handle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class HandleTable {
public:
    Handle Add(void* object);
    void Remove(Handle handle);
    void* Get(Handle handle) const
    {
        if (handle.index >= _slots.size()) return nullptr;
        const Slot& s = _slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        void* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
};
