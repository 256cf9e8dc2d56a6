#pragma once
// Registers the game's sound components: GameSounds, FootstepSounds.

class ComponentRegistry;

void RegisterSoundComponents(ComponentRegistry& registry);
