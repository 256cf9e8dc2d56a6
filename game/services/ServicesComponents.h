#pragma once
// Registers the components of game/services (the ad component "ADS") for content files.

class ComponentRegistry;

void RegisterServicesComponents(ComponentRegistry& registry);
