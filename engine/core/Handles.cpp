#include "engine/core/Handles.h"

Handle HandleTable::Add(void* object)
{
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back({});
        // Room for every slot to come free, so a Remove (an object destroyed in play) never allocates.
        if (_free.capacity() < _slots.capacity()) _free.reserve(_slots.capacity());
    }
    _slots[index].object = object;
    return Handle{index, _slots[index].generation};
}

void HandleTable::Remove(Handle handle)
{
    if (handle.index >= _slots.size()) return;
    Slot& s = _slots[handle.index];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;
    _free.push_back(handle.index);
}
