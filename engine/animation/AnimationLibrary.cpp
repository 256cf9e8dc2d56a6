/*
 * Turns clip names and controller paths into parsed objects that callers share. A load looks in
 * its cache first, then checks the name, reads the file and parses it, and stores whatever came
 * out under that name. Loading a controller hands its parser a callback into LoadClip, so two
 * controllers that name the same clip get the same object. Failures come back as null after a
 * warning.
 */
#include "engine/animation/AnimationLibrary.h"

#include "engine/core/Log.h"
#include "engine/scene/ContentJson.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// Logs its own warning for either failure, so callers need not report a false result. `out` is
// assigned only on success.
bool ReadJson(const std::string& file, std::string_view shown, const char* what, Log& log, nlohmann::json& out)
{
    std::error_code ec;
    // With the error_code overload a file system error does not throw; it counts as not found.
    if (!std::filesystem::is_regular_file(file, ec)) {
        log.Warning("{} '{}' not found", what, shown);
        return false;
    }
    std::string error;
    std::optional<nlohmann::json> doc = ReadContentJsonFile(file, error);
    if (!doc) {
        log.Warning("{} '{}' is not valid JSON ({}); not loaded", what, shown, error);
        return false;
    }
    out = std::move(*doc);
    return true;
}

}  // namespace

AnimationLibrary::AnimationLibrary(std::string contentRoot, Log& log) : _root(std::move(contentRoot)), _log(log)
{
    // Paths are built by plain concatenation, so "content" has to become "content/". An empty root
    // stays empty, since adding a slash would point at the file system root.
    if (!_root.empty() && _root.back() != '/') _root += '/';
}

bool AnimationLibrary::IsSafePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // finds an empty part and refuses it. For "Run" start becomes 4, past the size of 3, and the
    // loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(std::string_view name)
{
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    std::shared_ptr<const AnimationClip> clip;
    std::string shown = "animations/" + std::string(name) + ".clip.json";
    nlohmann::json doc;
    if (!IsSafePath(name))
        _log.Warning("Animation clip name '{}' is not a plain name inside the animations folder; not loaded", name);
    else if (ReadJson(_root + shown, shown, "Animation clip", _log, doc))
        clip = AnimationClip::FromJson(doc, shown, _log);
    _clips.emplace(std::string(name), clip);  // a failure is remembered too, and reported once
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::ControllerFromJson(const nlohmann::json& json,
                                                                               std::string_view shownName)
{
    auto loadClip = [this](const std::string& name) { return LoadClip(name); };
    return AnimatorController::FromJson(json, shownName, loadClip, _log);
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view path)
{
    if (auto it = _controllers.find(path); it != _controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    nlohmann::json doc;
    if (!IsSafePath(path))
        _log.Warning("Animator controller path '{}' is not a plain path inside the content folder; not loaded", path);
    else if (ReadJson(_root + std::string(path), path, "Animator controller", _log, doc))
        controller = ControllerFromJson(doc, path);
    // Null is stored here too, so a path that failed stays null for the life of this library, even
    // if the file turns up later.
    _controllers.emplace(std::string(path), controller);
    return controller;
}
