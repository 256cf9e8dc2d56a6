#pragma once
// SaveKeyManager: the fixed keys of the persistent store. Skins add one key each, named after the
// skin's scene object, so no skin may be named like one of these.

#include <string>

struct SaveKeyManager {
    static inline const std::string LevelNumber = "LevelNumber";
    // The constant's spelling is historic; the stored key is "CompletedLevelValue".
    static inline const std::string ComplitedLevelValue = "CompletedLevelValue";
    static inline const std::string Difficulty = "Difficulty";
    static inline const std::string Bank = "Bank";
    static inline const std::string DayNumber = "DayNumber";
    static inline const std::string SelectedSkin = "SelectedSkin";
};
