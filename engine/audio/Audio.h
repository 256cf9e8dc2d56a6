#pragma once
// The public header of engine/audio: clips, the mixer with its outputs, the system that owns them,
// and the components that play sounds from content.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ImpactSound.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RegisterAudio.h"
