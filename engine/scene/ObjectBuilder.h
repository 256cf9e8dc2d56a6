#pragma once
// ObjectBuilder: turns parsed scene and prefab data into live objects. Used by the scene manager
// and Instantiate; open a World batch around it so every field and reference is set before Awake:
//
//     world.BeginBatch();
//     ObjectBuilder builder(world, registry, resources);
//     GameObject* root = builder.BuildPrefab(prefab, parent, nullptr);
//     builder.Finish();     // resolves the references between the new objects
//     world.EndBatch();     // Awake
//
// Problems are logged as "<file>: <object path>: <what>" and skipped; the rest builds.

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class World;
class Scene;
class GameObject;

class ObjectBuilder final : public FieldReader {
public:
    ObjectBuilder(World& world, const ComponentRegistry& registry, Resources& resources);
    ~ObjectBuilder() override;

    // Builds the scene's root objects into `scene`; appends them to `roots` when given.
    void BuildScene(const SceneData& data, Scene& scene, std::vector<GameObject*>* roots = nullptr);
    // Builds one instance of the prefab under `parent` (or as a root of `scene`, or of the active
    // scene). Never null: a prefab that cannot be built leaves an empty object.
    GameObject& BuildPrefab(const Prefab& prefab, GameObject* parent, Scene* scene);
    // Resolves every reference read so far. Call once, after the builds.
    void Finish();
    int Warnings() const { return _warnings; }

    // FieldReader
    void Warn(std::string_view message) override;
    void ResolveObject(const Json& value, std::function<std::string(GameObject*)> apply) override;
    std::shared_ptr<const void> LoadAsset(std::type_index type, const std::string& path) override;
    std::string TypeName(std::type_index type) const override;

private:
    struct FileScope;
    struct PendingOverride;
    struct PendingRef;
    struct Extras;

    // `path` is the object's path in its file. The builders of its children extend it in place and
    // cut it back after each child, so a deep chain costs no copy of its path per level.
    GameObject& BuildNode(const ObjectData& node, GameObject* parent, Scene* scene, FileScope& scope,
                          std::string& path, std::vector<PendingOverride>& overrides, const Extras* extras);
    GameObject& BuildInstance(const ObjectData& node, GameObject* parent, Scene* scene, FileScope& scope,
                              std::string& path, std::vector<PendingOverride>& overrides);
    void AddComponents(GameObject& object, const std::vector<ComponentData>& components, FileScope& scope,
                       const std::string& path, std::vector<PendingOverride>& overrides);
    void ApplyExtras(GameObject& object, const Extras* extras, std::vector<PendingOverride>& overrides);
    void BuildChildren(GameObject& object, const std::vector<ObjectData>& children, FileScope& scope,
                       std::string& path, std::vector<PendingOverride>& overrides);
    void ReportUnused(const std::vector<PendingOverride>& overrides, size_t count);
    void WarnAt(const std::string& file, const std::string& path, std::string_view message);
    GameObject* Lookup(const FileScope& scope, const Json& value, std::string& error) const;

    World& _world;
    const ComponentRegistry& _registry;
    Resources& _resources;
    std::deque<FileScope> _scopes;
    std::vector<PendingRef> _pending;
    std::vector<std::string> _prefabStack;
    std::set<std::string> _said;  // each distinct warning once per build

    // Where a field being read lives, for messages and references.
    FileScope* _currentScope = nullptr;
    const std::string* _currentPath = nullptr;
    std::string _currentField;
    int _warnings = 0;
};
