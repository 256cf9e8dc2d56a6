#pragma once
// EnemyStates: the states of an enemy's state machine. The values are stored in scene files, so
// they never change. Allert has no behaviour and Downed is never entered; both are kept so the
// numbers stay stable.

#include <cstdint>

enum class EnemyStates : int32_t {
    Idle = 0,
    Downed = 1,
    Allert = 2,
    Dead = 3,
    Moving = 4,
    Finishing = 5,
};
