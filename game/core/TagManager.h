#pragma once
// TagManager: the object tags the game tests. Killed enemies are retagged "DeadEnemy", which takes
// them out of every "Enemy" test; nothing tests that tag itself.

#include <string>

struct TagManager {
    static inline const std::string Player = "Player";
    static inline const std::string Enemy = "Enemy";
    static inline const std::string Member = "Member";
    static inline const std::string DeadEnemy = "DeadEnemy";
};
