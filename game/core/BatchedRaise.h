#pragma once
// BatchedRaise: how the hubs raise. Every raise runs inside one store batch, so whatever the
// handlers of one event write (a won level's number, count and difficulty; a purchase's bank and
// skin) is saved in one transaction when the raise ends: a crash keeps all of it or none.

#include "engine/core/Event.h"
#include "game/core/SaveDataRepo.h"

#include <optional>
#include <utility>

class World;

class BatchedRaise {
public:
    // Until attached (the hub's Awake), raises run without a batch.
    void Attach(World& world) { _saveData.emplace(world); }

    template <class... Args, class... Given>
    void operator()(Event<Args...>& event, Given&&... given)
    {
        if (!_saveData) {
            event.Raise(std::forward<Given>(given)...);
            return;
        }
        SaveBatch batch(*_saveData);
        event.Raise(std::forward<Given>(given)...);
    }

private:
    std::optional<SaveDataRepo> _saveData;
};
