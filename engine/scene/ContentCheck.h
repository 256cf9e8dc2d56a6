#pragma once
// The content check: loads every scene (<content>/scenes/*.json) and every resource
// (<content>/resources/**) with the given component and asset types, and returns every warning
// that produced ("<file>: <object path>: <what>"), in a stable order. Nothing runs: objects are
// built but never woken, then thrown away with a private World. Content files that are neither
// scenes nor resources (settings under config/) are read by `checkOtherFiles`, whose warnings are
// reported the same way.

#include <functional>
#include <string>
#include <vector>

class ComponentRegistry;
class Log;
class Resources;

struct ContentCheckSetup {
    std::function<void(ComponentRegistry&)> registerComponents;
    std::function<void(Resources&)> registerAssetTypes;
    std::function<void(const std::string& contentRoot, Log& log)> checkOtherFiles;
};

std::vector<std::string> CheckContent(const std::string& contentRoot, const ContentCheckSetup& setup);
