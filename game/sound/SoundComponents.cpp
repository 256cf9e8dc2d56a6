/*
 * Hands the registry the event-driven sound component and the footstep component, each under its
 * content name.
 */
#include "game/sound/SoundComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/sound/FootstepSounds.h"
#include "game/sound/GameSounds.h"

void RegisterSoundComponents(ComponentRegistry& registry)
{
    registry.Register<GameSounds>("GameSounds");
    registry.Register<FootstepSounds>("FootstepSounds");
}
