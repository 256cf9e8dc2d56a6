/*
 * Enlists the component with the World's AudioSystem while enabled; without that system, nothing
 * happens.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

void AudioListener::OnEnable()
{
    if (auto* audio = GetWorld().GetSystem<AudioSystem>()) audio->AddListener(*this);
}

void AudioListener::OnDisable()
{
    if (auto* audio = GetWorld().GetSystem<AudioSystem>()) audio->RemoveListener(*this);
}
