/*
 * Turns an asset type and a relative path into a shared, cached object. Load finds the type in
 * _types and answers from _cache if it can; otherwise LoadUncached checks the path, parses JSON
 * files and runs the registered loader on an AssetSource. That source notes which keys were asked
 * for, so leftovers can be reported once the loader is done. Loaders may load further assets
 * through the same Resources, so _loading tracks the loads in progress. Scene files go through
 * LoadSceneData and have a cache of their own, and a type must be registered before its first
 * load.
 */
#include "engine/scene/Resources.h"

#include "engine/scene/ContentJson.h"

#include <filesystem>
#include <optional>
#include <system_error>

#ifndef LEGWORK_CONTENT_DIR
#define LEGWORK_CONTENT_DIR "content"
#endif

namespace {
// The document of assets that are not JSON. It keeps _document from being null, so Document() can
// return a reference, and as a JSON null it makes Read return false for every key.
const Json kNullDocument;
}

// --- AssetSource ---

AssetSource::AssetSource(Resources& resources, std::string path, std::string file, std::string shownFile,
                         const Json* document)
    : _resources(resources), _path(std::move(path)), _file(std::move(file)), _shownFile(std::move(shownFile)),
      _document(document ? document : &kNullDocument)
{
}

void AssetSource::Warn(std::string_view message)
{
    // _key is the key Read last found, so a codec's warning names the field it was reading. It
    // stays set after that Read returns.
    if (_key.empty())
        _resources.GetLog().Warning("{}: {}", _shownFile, message);
    else
        _resources.GetLog().Warning("{}: '{}': {}", _shownFile, _key, message);
}

void AssetSource::ResolveObject(const Json& value, std::function<std::string(GameObject*)> apply)
{
    if (!value.is_null()) Warn("an asset cannot refer to scene objects");
    // The callback runs at once with null instead of being kept for later, and the string it
    // returns is dropped. A JSON null takes the same path without the warning.
    apply(nullptr);
}

std::shared_ptr<const void> AssetSource::LoadAsset(std::type_index type, const std::string& path)
{
    // Going back through the cached Load lets nested assets be shared and lets _loading catch a
    // cycle that leads back to this asset.
    return _resources.Load(type, path);
}

std::string AssetSource::TypeName(std::type_index type) const
{
    return _resources.TypeName(type);
}

// --- Resources ---

std::string Resources::DefaultContentRoot()
{
    return LEGWORK_CONTENT_DIR;
}

Resources::Resources(Log& log, std::string contentRoot) : _log(log), _root(std::move(contentRoot))
{
    // Registered in the constructor, so no later registration can take the name "Prefab" or the
    // type.
    RegisterAssetType<Prefab>("Prefab", [](AssetSource& source) -> std::shared_ptr<Prefab> {
        const Json& doc = source.Document();
        if (!doc.is_object()) {
            source.Warn("a prefab file must hold one object");
            return nullptr;
        }
        // ParseObject reports bad keys itself; marking them all as known keeps LoadUncached from
        // reporting the same key a second time.
        for (auto it = doc.begin(); it != doc.end(); ++it) source.Known(it.key());
        Log& log = source.GetResources().GetLog();
        const std::string& shown = source.ShownFile();
        // The document is const, so "asset" is removed from a copy. It describes the file and is
        // not a key of the object.
        Json object = doc;
        object.erase("asset");
        ObjectData root = ParseObject(object, "", [&](const std::string& objectPath, const std::string& message) {
            log.Warning("{}: {}: {}", shown, objectPath.empty() ? "(file)" : objectPath, message);
        });
        // Drops only the link to itself; whatever else the file gives the root is kept, and the
        // load still succeeds.
        if (root.prefab == source.Path()) {
            source.Warn("the prefab is an instance of itself");
            root.prefab.clear();
        }
        return std::make_shared<Prefab>(source.Path(), shown, std::move(root));
    });
}

void Resources::SetContentRoot(std::string root)
{
    _root = std::move(root);
    // Cache keys do not contain the root, so old entries would otherwise answer for files under
    // the new one.
    ClearCache();
}

void Resources::ClearCache()
{
    // Assets already handed out live on with their holders. Remembered failures go too, so a file
    // that was missing can be tried again; registered types stay.
    _cache.clear();
    _scenes.clear();
}

bool Resources::AddType(std::type_index type, std::string name,
                        std::function<std::shared_ptr<const void>(AssetSource&)> load, std::string extension)
{
    for (const AssetType& t : _types) {
        // Both must be free: files and the content check look types up by name, typed loads by
        // type_index.
        if (t.type == type || t.name == name) {
            _log.Warning("Asset type '{}' is registered twice; the first registration stays", name);
            return false;
        }
    }
    // "png" becomes ".png". LoadUncached appends the extension straight to the path and compares
    // it with ".json", so the dot has to be there.
    if (extension.empty() || extension[0] != '.') extension = "." + extension;
    _types.push_back(AssetType{type, std::move(name), std::move(load), std::move(extension)});
    return true;
}

// The result points into _types, so registering another type may invalidate it.
const Resources::AssetType* Resources::FindType(std::type_index type) const
{
    for (const AssetType& t : _types)
        if (t.type == type) return &t;
    return nullptr;
}

std::string Resources::TypeName(std::type_index type) const
{
    const AssetType* t = FindType(type);
    // An unregistered type still gets a name for messages, the implementation's own one from
    // type_info.
    return t ? t->name : std::string(type.name());
}

bool Resources::HasType(std::string_view name) const
{
    for (const AssetType& t : _types)
        if (t.name == name) return true;
    return false;
}

std::vector<std::string> Resources::TypesWithExtension(std::string_view extension) const
{
    std::vector<std::string> names;
    for (const AssetType& t : _types)
        if (t.extension == extension) names.push_back(t.name);
    return names;
}

bool Resources::IsSafePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    size_t start = 0;
    // Checks one part per round. For "Prefabs/Coin" the first part ends at 7 and start becomes 8;
    // the second ends at the size, 12, and start becomes 13, which ends the loop. "a//b" fails on
    // its empty middle part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        // On Windows a backslash separates folders and a colon marks a drive, and a NUL would cut
        // the name short in C file calls.
        for (char c : part)
            if (c == '\\' || c == '\0' || c == ':') return false;
        start = end + 1;
    }
    return true;
}

bool Resources::ReadJsonFile(const std::string& file, const std::string& shownName, Json& out)
{
    // With the error_code overload a file system error counts as "not a regular file" instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        _log.Warning("{}: file not found", shownName);
        return false;
    }
    std::string error;
    std::optional<Json> doc = ReadContentJsonFile(file, error);
    if (!doc) {
        _log.Warning("{}: not valid JSON ({})", shownName, error);
        return false;
    }
    // Assigned only on success, so after a failure the caller's document is unchanged.
    out = std::move(*doc);
    return true;
}

std::shared_ptr<const Prefab> Resources::LoadPrefab(const std::string& path)
{
    return Load<Prefab>(path);
}

std::shared_ptr<const void> Resources::Load(std::type_index type, const std::string& path)
{
    const AssetType* t = FindType(type);
    if (!t) {
        _log.Warning("Cannot load '{}': the asset type {} is not registered", path, type.name());
        return nullptr;
    }
    auto key = std::make_pair(type, path);
    // Tests for the entry, not for a non-null pointer: a stored null is a remembered failure and
    // is returned without a new warning.
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    // If A loads B and B loads A, the second request for A ends here with null. B's loader carries
    // on without it, and so the recursion stops.
    if (_loading.count(key)) {
        _log.Warning("resources/{}{}: the asset refers to itself", path, t->extension);
        return nullptr;
    }
    _loading.insert(key);
    auto asset = LoadUncached(*t, path);
    _loading.erase(key);
    _cache[key] = asset;
    return asset;
}

std::shared_ptr<const void> Resources::Load(std::string_view typeName, const std::string& path)
{
    // Hands over to the overload by type, so both ways of asking share one cache entry.
    for (const AssetType& t : _types)
        if (t.name == typeName) return Load(t.type, path);
    _log.Warning("Cannot load '{}': no asset type is named '{}'", path, typeName);
    return nullptr;
}

std::shared_ptr<const void> Resources::LoadUncached(const AssetType& type, const std::string& path)
{
    // Must come before the path is joined to _root, since nothing further down checks it.
    if (!IsSafePath(path)) {
        _log.Warning("Refusing the resource path '{}': it must be relative, with plain names", path);
        return nullptr;
    }
    std::string shown = "resources/" + path + type.extension;
    std::string file = _root + "/" + shown;
    // Other formats get no document and no check that the file exists; their loader opens File()
    // and deals with a missing one.
    if (type.extension != ".json") {
        AssetSource source(*this, path, file, shown, nullptr);
        return type.load(source);
    }
    Json doc;
    if (!ReadJsonFile(file, shown, doc)) return nullptr;
    AssetSource source(*this, path, file, shown, &doc);
    source.Known("asset");
    // A file that names its type must name this one; a file that does not is left to the loader.
    if (auto marker = doc.is_object() ? doc.find("asset") : doc.end(); doc.is_object() && marker != doc.end()) {
        // is_string is tested first because get_ref throws on a value of another type. The name
        // must match exactly.
        if (!marker->is_string() || marker->get_ref<const std::string&>() != type.name) {
            _log.Warning("{}: the file is {}, not a {}", shown, marker->dump(), type.name);
            return nullptr;
        }
    }
    std::shared_ptr<const void> asset = type.load(source);
    // ReadKeys is complete only after the loader has returned. The check also runs when the loader
    // gave null.
    if (doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (!source.ReadKeys().count(it.key())) _log.Warning("{}: unknown key '{}'", shown, it.key());
    return asset;
}

std::shared_ptr<const SceneData> Resources::LoadSceneData(const std::string& name)
{
    if (auto it = _scenes.find(name); it != _scenes.end()) return it->second;
    std::shared_ptr<SceneData> data;
    std::string shown = "scenes/" + name + ".json";
    Json doc;
    // Stricter than for assets: IsSafePath accepts "a/b", but a scene file lies directly in the
    // scenes folder.
    if (!IsSafePath(name) || name.find('/') != std::string::npos) {
        _log.Warning("Refusing the scene name '{}': it must be a plain name", name);
    } else if (ReadJsonFile(_root + "/" + shown, shown, doc)) {
        data = std::make_shared<SceneData>();
        data->name = name;
        data->file = shown;
        auto warn = [&](const std::string& objectPath, const std::string& message) {
            _log.Warning("{}: {}: {}", shown, objectPath.empty() ? "(file)" : objectPath, message);
        };
        // From here on the result is not null: a document of the wrong shape gives a warning and a
        // scene without roots.
        if (!doc.is_object()) {
            warn("", "a scene file must be an object with \"objects\"");
        } else {
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                if (it.key() == "objects") {
                    if (!it->is_array()) {
                        warn("", "\"objects\" is not an array");
                        continue;
                    }
                    data->roots.reserve(it->size());
                    for (const Json& o : *it) data->roots.push_back(ParseObject(o, "", warn));
                } else {
                    warn("", "unknown key '" + it.key() + "'");
                }
            }
        }
    }
    // Null is stored as well, so a refused or unreadable scene warns once until the cache is
    // cleared.
    _scenes[name] = data;
    return data;
}
