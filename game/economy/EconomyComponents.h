#pragma once
// Registers the economy's content types: the coin component "CollectableView".

class ComponentRegistry;

void RegisterEconomyComponents(ComponentRegistry& registry);
