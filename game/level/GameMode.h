#pragma once
// GameMode: the modes the game-mode controller reports. The controller never leaves Level; pause
// is carried by the time scale alone.

enum class GameMode { Level = 0, Pause = 1, Menu = 2, Loading = 3, Advertise = 4 };
