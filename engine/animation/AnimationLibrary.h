#pragma once
// AnimationLibrary: loads clip files from <content>/animations and controller files, and keeps
// each, so every character shares one copy. Clips are named without folder or extension in
// controller files ("Run" is <content>/animations/Run.clip.json). A missing or broken file is
// logged and gives nullptr (a controller) or is left out of the controller that names it (a
// clip); nothing throws. Main thread only.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

class Log;

class AnimationLibrary {
public:
    AnimationLibrary(std::string contentRoot, Log& log);

    const std::string& ContentRoot() const { return _root; }
    // A clip by name ("Run").
    std::shared_ptr<const AnimationClip> LoadClip(std::string_view name);
    // A controller file by its path under the content root ("resources/Characters/Humanoid.controller.json").
    std::shared_ptr<const AnimatorController> LoadController(std::string_view path);
    // A controller from a document already read; `shownName` names it in warnings.
    std::shared_ptr<const AnimatorController> ControllerFromJson(const nlohmann::json& json, std::string_view shownName);

    // Whether a name is a plain relative path: no "..", ".", empty parts, '\\', ':' or leading '/'.
    static bool IsSafePath(std::string_view path);

private:
    std::string _root;
    Log& _log;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> _clips;
};
