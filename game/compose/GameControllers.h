#pragma once
// GameControllers: the game's controller list, the one place that knows every room's controller.
// To add a controller, add its entry here, at the place in the order where it is to be built,
// initialised and executed; its room stays independent of every other room.

#include "game/core/ControllerList.h"

// The list for the whole game. Whoever installs it keeps it alive while the main controller wakes.
ControllerList GameControllers();
