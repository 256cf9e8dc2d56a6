/*
 * Builds all the content in a private World and collects the warnings this causes. Most problems
 * arrive through a log listener, while those found by looking at file names or asset markers are
 * pushed straight into the same list. Scenes are built first, then resources are loaded or built
 * as prefabs, and the optional check of other files comes last, while the listener is still
 * attached. The component and asset types must be registered before any of this, or their names
 * would be unknown.
 */
#include "engine/scene/ContentCheck.h"

#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesUnder(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that is missing gives an empty list, so content without scenes/ or resources/ is
    // not a problem in itself.
    if (!fs::is_directory(folder, ec)) return files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order; sorting keeps the reports the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// "Prefabs/Coin" from <root>/resources/Prefabs/Coin.json
std::string ResourcePath(const fs::path& file, const fs::path& resources)
{
    fs::path relative = file.lexically_relative(resources);
    relative.replace_extension();
    return relative.generic_string();
}

}  // namespace

std::vector<std::string> CheckContent(const std::string& contentRoot, const ContentCheckSetup& setup)
{
    std::vector<std::string> problems;
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    // Only what the check itself reports: the listener goes before the World's teardown.
    struct Listening {
        // Declared after problems and world, so it is destroyed before both and the callback
        // cannot write to a dead list.
        Log& log;
        int id;
        ~Listening() { log.RemoveListener(id); }
    } listening{world.GetLog(), world.GetLog().AddListener([&problems](LogLevel level, std::string_view line) {
                    if (level == LogLevel::Warning) problems.emplace_back(line);
                })};

    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) {
        problems.push_back(contentRoot + ": the content folder does not exist");
        return problems;
    }

    auto& manager = world.AddSystem<SceneManager>(world, contentRoot);
    if (setup.registerComponents) setup.registerComponents(manager.Registry());
    if (setup.registerAssetTypes) setup.registerAssetTypes(manager.GetResources());
    Resources& resources = manager.GetResources();

    // The batch is never closed: nothing wakes, and the World's teardown calls no game code.
    world.BeginBatch();
    ObjectBuilder builder(world, manager.Registry(), resources);

    const fs::path root(contentRoot);
    for (const fs::path& file : FilesUnder(root / "scenes")) {
        if (file.extension() != ".json") {
            problems.push_back("scenes/" + file.filename().string() + ": not a scene file (.json)");
            continue;
        }
        std::string name = file.stem().string();
        if (file.parent_path() != root / "scenes") {
            problems.push_back(file.lexically_relative(root).generic_string() + ": scenes must sit directly in scenes/");
            continue;
        }
        if (auto data = resources.LoadSceneData(name)) {
            Scene& scene = world.CreateScene(name);
            builder.BuildScene(*data, scene);
        }
    }

    const fs::path resourceRoot = root / "resources";
    for (const fs::path& file : FilesUnder(resourceRoot)) {
        std::string path = ResourcePath(file, resourceRoot);
        std::string shown = file.lexically_relative(root).generic_string();
        if (file.extension() != ".json") {
            // Pictures and the like: checked when exactly one registered type keeps its files so.
            auto types = resources.TypesWithExtension(file.extension().string());
            // With no type or several for the extension, the right loader cannot be told from the
            // file, so it is passed over.
            if (types.size() == 1) resources.Load(types.front(), path);
            continue;
        }
        Json doc;
        if (!resources.ReadJsonFile(file.string(), shown, doc)) continue;
        auto marker = doc.is_object() ? doc.find("asset") : doc.end();
        // A document without a marker, or with "Prefab", goes to the prefab branch. Another string
        // must be a registered type, and a marker that is no string is reported: "asset": 5 gives
        // "unknown asset type 5".
        if (doc.is_object() && marker != doc.end() && !(marker->is_string() && *marker == "Prefab")) {
            if (!marker->is_string() || !resources.HasType(marker->get<std::string>())) {
                problems.push_back(shown + ": unknown asset type " + marker->dump());
                continue;
            }
            resources.Load(marker->get<std::string>(), path);
        } else if (auto prefab = resources.LoadPrefab(path)) {
            builder.BuildPrefab(*prefab, nullptr, nullptr);
        }
    }
    // One builder serves all the scenes and prefabs, so it is finished once, after the last of
    // them.
    builder.Finish();
    if (setup.checkOtherFiles) setup.checkOtherFiles(contentRoot, world.GetLog());
    return problems;
}
