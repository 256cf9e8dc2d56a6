#pragma once
// The public header of game/sound: the game's sounds and vibration on its events, the footsteps,
// and the buses they use.

#include "game/sound/FootstepSounds.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundBus.h"
#include "game/sound/SoundComponents.h"
