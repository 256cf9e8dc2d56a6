#pragma once
// Registers the audio components (AudioListener, AudioSource, ImpactSound) and the AudioClip
// asset type: "Sounds/Coin" names resources/Sounds/Coin.ogg.

class ComponentRegistry;
class Resources;

void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterAudioAssetTypes(Resources& resources);
