#pragma once
// SkinState: where a skin stands for this player. The numbers are also the values stored under
// the skin's name.

enum class SkinState { Locked = 0, Unlocked = 1, Selected = 2 };
