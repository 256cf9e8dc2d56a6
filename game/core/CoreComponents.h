#pragma once
// Registers the components of game/core (the main controller, the three hubs, the start marker).

class ComponentRegistry;

void RegisterCoreComponents(ComponentRegistry& registry);
