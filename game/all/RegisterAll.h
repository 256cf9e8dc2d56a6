#pragma once
// The one place that knows every room's components: registers them all with a registry.
// Each room exposes its own Register<Room>Components(ComponentRegistry&) and adds its line to
// RegisterAll.cpp (and its target to game/all/CMakeLists.txt) when it lands.

class ComponentRegistry;

void RegisterAllComponents(ComponentRegistry& registry);
