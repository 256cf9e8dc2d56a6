#pragma once
// Resources: loads templates and assets by path under <content>/resources, and scene files under
// <content>/scenes, caching each (a failed load too, so it is reported once). Prefabs are built in;
// other rooms add their own asset types:
//
//     resources.RegisterAssetType<ObjectPack>("ObjectPack", [](AssetSource& source) {
//         auto pack = std::make_shared<ObjectPack>();
//         source.Read("_objects", pack->_objects);  // any field type, assets included
//         return pack;
//     });
//
// A JSON asset file may say what it is with "asset": "<TypeName>" (the content check needs it to
// know how to load the file); files without it are prefabs. Paths are relative, with '/' between
// names and no "..": anything else is refused with a warning.
// Main thread only. Loaded assets are immutable and live as long as someone holds them.

#include "engine/core/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/FieldCodecs.h"
#include "engine/scene/Prefab.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

class Resources;

// What an asset loader gets: the path, the file and, for JSON assets, the parsed document.
class AssetSource final : public FieldReader {
public:
    AssetSource(Resources& resources, std::string path, std::string file, std::string shownFile, const Json* document);
    const std::string& Path() const { return _path; }
    // The file on disk, and its name relative to the content root for messages.
    const std::string& File() const { return _file; }
    const std::string& ShownFile() const { return _shownFile; }
    const Json& Document() const { return *_document; }
    Resources& GetResources() { return _resources; }

    // Reads document[key] into `out` through the field codecs; a missing key leaves `out` as it is
    // and returns false. Keys never read are reported as unknown once the loader returns.
    template <class T>
    bool Read(std::string_view key, T& out)
    {
        _read.emplace(key);
        if (!_document->is_object()) return false;
        auto it = _document->find(key);
        if (it == _document->end()) return false;
        _key = key;
        return FieldCodec<T>::Read(*it, out, *this);
    }
    // Marks a key as known without reading it through a codec.
    void Known(std::string_view key) { _read.emplace(key); }
    const std::set<std::string, std::less<>>& ReadKeys() const { return _read; }

    void Warn(std::string_view message) override;
    void ResolveObject(const Json& value, std::function<std::string(GameObject*)> apply) override;
    std::shared_ptr<const void> LoadAsset(std::type_index type, const std::string& path) override;
    std::string TypeName(std::type_index type) const override;

private:
    Resources& _resources;
    std::string _path;
    std::string _file;
    std::string _shownFile;
    const Json* _document;
    std::string _key;
    std::set<std::string, std::less<>> _read;
};

class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(AssetSource&)>;

    // The content root defaults to the folder the build was configured with.
    explicit Resources(Log& log, std::string contentRoot = DefaultContentRoot());
    static std::string DefaultContentRoot();

    // Changing the root empties the cache.
    void SetContentRoot(std::string root);
    const std::string& ContentRoot() const { return _root; }
    Log& GetLog() { return _log; }

    // Registers an asset type under a name (used by "asset" in files). `extension` is the file's
    // extension under resources; only ".json" files get a parsed document. Returns false when the
    // name or the type is taken.
    template <class T>
    bool RegisterAssetType(std::string name, Loader<T> loader, std::string extension = ".json")
    {
        auto erased = [loader = std::move(loader)](AssetSource& source) -> std::shared_ptr<const void> {
            return loader(source);
        };
        return AddType(std::type_index(typeid(T)), std::move(name), std::move(erased), std::move(extension));
    }

    std::shared_ptr<const Prefab> LoadPrefab(const std::string& path);
    template <class T>
    std::shared_ptr<const T> Load(const std::string& path)
    {
        return std::static_pointer_cast<const T>(Load(std::type_index(typeid(T)), path));
    }
    template <class T>
    Asset<T> LoadAsset(const std::string& path)
    {
        return Asset<T>(path, Load<T>(path));
    }
    // Null (after a warning) for an unknown type, a bad path, a missing or broken file.
    std::shared_ptr<const void> Load(std::type_index type, const std::string& path);
    // By registered name ("Prefab" or a custom type); for the content check.
    std::shared_ptr<const void> Load(std::string_view typeName, const std::string& path);

    // A scene file <content>/scenes/<name>.json, or null after a warning.
    std::shared_ptr<const SceneData> LoadSceneData(const std::string& name);

    std::string TypeName(std::type_index type) const;
    bool HasType(std::string_view name) const;
    // The names of the registered types stored in files with this extension (".png").
    std::vector<std::string> TypesWithExtension(std::string_view extension) const;
    void ClearCache();

    // A relative path made of plain names separated by '/': no "..", ".", empty parts, '\\' or
    // leading '/'.
    static bool IsSafePath(std::string_view path);
    // Reads and parses a JSON file; on failure warns with `shownName` and returns false.
    bool ReadJsonFile(const std::string& file, const std::string& shownName, Json& out);

private:
    struct AssetType {
        std::type_index type;
        std::string name;
        std::function<std::shared_ptr<const void>(AssetSource&)> load;
        std::string extension;
    };
    bool AddType(std::type_index type, std::string name, std::function<std::shared_ptr<const void>(AssetSource&)> load,
                 std::string extension);
    const AssetType* FindType(std::type_index type) const;
    std::shared_ptr<const void> LoadUncached(const AssetType& type, const std::string& path);

    Log& _log;
    std::string _root;
    std::vector<AssetType> _types;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> _cache;
    std::map<std::string, std::shared_ptr<const SceneData>> _scenes;
    std::set<std::pair<std::type_index, std::string>> _loading;
};
