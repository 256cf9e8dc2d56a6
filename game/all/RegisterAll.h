#pragma once
// The one place that knows every room's content types: registers them with a World's registry and
// Resources. Each room exposes Register<Room>Components(ComponentRegistry&) (and, if it has asset
// types, Register<Room>AssetTypes(Resources&)) and adds its line to RegisterAll.cpp and its target
// to game/all/CMakeLists.txt when it lands.

#include <string>

class ComponentRegistry;
class Log;
class Resources;

void RegisterAllComponents(ComponentRegistry& registry);
void RegisterAllAssetTypes(Resources& resources);
// Reads the content's settings files (config/sdk.json) the way the game does, for the content
// check: every problem is a warning in `log`.
void CheckAllSettingsFiles(const std::string& contentRoot, Log& log);
