/*
 * Enters the audio component types and the clip asset type in the tables passed in, each under a
 * fixed name; the clip's loader takes its file and its log from the asset source it is handed.
 */
#include "engine/audio/RegisterAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ImpactSound.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"

void RegisterAudioComponents(ComponentRegistry& registry)
{
    registry.Register<AudioListener>("AudioListener");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<ImpactSound>("ImpactSound");
}

void RegisterAudioAssetTypes(Resources& resources)
{
    resources.RegisterAssetType<AudioClip>(
        "AudioClip", [](AssetSource& source) { return AudioClip::FromOggFile(source.File(), source.GetResources().GetLog()); },
        ".ogg");
}
