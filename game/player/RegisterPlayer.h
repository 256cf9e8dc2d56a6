#pragma once
// Registers the player's components for content files.

class ComponentRegistry;

void RegisterPlayerComponents(ComponentRegistry& registry);
