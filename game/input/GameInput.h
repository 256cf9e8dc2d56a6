#pragma once
// The public header of game/input: the input controller.

#include "game/input/InputController.h"
