#pragma once
// The public header of game/level: the game-mode controller and the game modes.

#include "game/level/GameMode.h"
#include "game/level/GameModeController.h"
