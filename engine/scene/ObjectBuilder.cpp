/*
 * Builds live GameObjects from parsed scene and prefab data, depth first, with BuildNode creating
 * each object. A node that names a prefab goes through BuildInstance, which opens a fresh
 * FileScope for the prefab and carries the placing file's overrides and additions down into it.
 * AddComponents merges a component's own values with the matching overrides and reads them through
 * the registered fields, with the builder itself as the FieldReader. References met on the way are
 * queued, because their targets may not exist yet, and Finish looks them up after the builds. Each
 * one is resolved in the scope of the file that wrote it.
 */
#include "engine/scene/ObjectBuilder.h"

#include "engine/core/World.h"

#include <algorithm>

// Scopes sit in a deque that grows only at its end, so the pointers held by overrides, extras and
// queued references stay valid while nested prefabs add more.
struct ObjectBuilder::FileScope {
    std::string file;
    std::vector<std::pair<std::string, GameObject*>> roots;  // by the names the file gives them
    std::unordered_map<std::string, GameObject*> ids;
};

// An override on its way down the tree. BuildChildren gives a matching child a copy with the
// child's name cut off the front of `remaining`; once that is empty, the object being built is the
// target.
struct ObjectBuilder::PendingOverride {
    const OverrideData* data;
    std::string remaining;  // path below the object being built
    FileScope* scope;       // the file that wrote the override
    std::string where;      // the override's target path in that file, for messages
    // Shared by all copies, so a match deep in the tree is seen by the BuildInstance call that
    // reports unused overrides.
    std::shared_ptr<bool> used;
};

struct ObjectBuilder::PendingRef {
    FileScope* scope;
    // A copy, because the prefab data it was read from may be released before Finish runs.
    Json value;
    // Takes the object found, or nullptr, and returns an error text that is empty on success.
    std::function<std::string(GameObject*)> apply;
    // Composed when the reference is read, since the path string it is made from changes as the
    // build moves on.
    std::string context;
};

// What a file placing a prefab instance adds to the instance's root: its own name, pose, tag,
// layer and activity, components and children. Chained when an instance's prefab is itself an
// instance of another prefab.
struct ObjectBuilder::Extras {
    const ObjectData* node;
    FileScope* scope;
    mutable std::string path;  // grows and shrinks back while the additions' children are built
    const Extras* outer;
};

namespace {

// An empty side adds no slash: "Room" and "Lamp" give "Room/Lamp", while an override of the
// instance root, whose own path is empty, gives just the instance's path.
std::string Join(const std::string& parent, const std::string& name)
{
    if (name.empty()) return parent;
    return parent.empty() ? name : parent + "/" + name;
}

bool HasChildNamed(const GameObject& object, const std::string& name)
{
    for (const GameObject* child : object.Children())
        if (child->Name() == name) return true;
    return false;
}

}  // namespace

ObjectBuilder::ObjectBuilder(World& world, const ComponentRegistry& registry, Resources& resources)
    : _world(world), _registry(registry), _resources(resources)
{
}

// Defined here because the nested types held by the containers are complete only in this file.
ObjectBuilder::~ObjectBuilder() = default;

void ObjectBuilder::WarnAt(const std::string& file, const std::string& path, std::string_view message)
{
    std::string line = file + ": " + (path.empty() ? std::string("(file)") : path) + ": " + std::string(message);
    // A repeat of the same file, path and message is neither logged nor counted, until Finish
    // empties the set.
    if (!_said.insert(line).second) return;
    ++_warnings;
    _world.GetLog().Warning(line);
}

// Relies on the scope, path and field name that AddComponents sets just before each Read.
void ObjectBuilder::Warn(std::string_view message)
{
    if (!_currentScope || !_currentPath) {
        WarnAt("(unknown file)", "", message);
        return;
    }
    WarnAt(_currentScope->file, *_currentPath, _currentField + ": " + std::string(message));
}

void ObjectBuilder::ResolveObject(const Json& value, std::function<std::string(GameObject*)> apply)
{
    // Outside a field read there is no file whose ids and roots could be searched, so the answer
    // is nullptr at once.
    if (!_currentScope || !_currentPath) {
        apply(nullptr);
        return;
    }
    _pending.push_back(PendingRef{_currentScope, value, std::move(apply),
                                  _currentScope->file + ": " + *_currentPath + ": " + _currentField});
}

std::shared_ptr<const void> ObjectBuilder::LoadAsset(std::type_index type, const std::string& path)
{
    return _resources.Load(type, path);
}

std::string ObjectBuilder::TypeName(std::type_index type) const
{
    const ComponentType* t = _registry.Find(type);
    return t ? t->name : std::string("component of the wanted type");
}

// The name an object has in its file: its own, or for an unnamed prefab instance the prefab's.
static std::string DeclaredName(const ObjectData& node, Resources& resources, int depth = 0)
{
    // An unnamed instance of a prefab whose root is named "Crate" is called "Crate". The depth
    // limit ends the walk when prefabs with unnamed roots refer to each other in a circle.
    if (node.nameGiven || node.prefab.empty() || depth > 8) return node.name;
    auto prefab = resources.LoadPrefab(node.prefab);
    return prefab ? DeclaredName(prefab->Root(), resources, depth + 1) : node.name;
}

void ObjectBuilder::BuildScene(const SceneData& data, Scene& scene, std::vector<GameObject*>* roots)
{
    FileScope& scope = _scopes.emplace_back();
    scope.file = data.file;
    std::vector<PendingOverride> none;
    for (const ObjectData& node : data.roots) {
        std::string name = DeclaredName(node, _resources);
        // `name` doubles as the path buffer. BuildChildren extends it and cuts it back, so it
        // holds just the root's name again when it is stored below.
        GameObject& object = BuildNode(node, nullptr, &scene, scope, name, none, nullptr);
        scope.roots.emplace_back(name, &object);
        if (roots) roots->push_back(&object);
    }
}

GameObject& ObjectBuilder::BuildPrefab(const Prefab& prefab, GameObject* parent, Scene* scene)
{
    FileScope& scope = _scopes.emplace_back();
    scope.file = prefab.File();
    std::string name = DeclaredName(prefab.Root(), _resources);
    std::vector<PendingOverride> none;
    // Stays on the stack while the tree is built, so that BuildInstance can recognise a nested
    // instance of this same prefab.
    _prefabStack.push_back(prefab.Path());
    GameObject& root = BuildNode(prefab.Root(), parent, scene, scope, name, none, nullptr);
    _prefabStack.pop_back();
    scope.roots.emplace_back(name, &root);
    return root;
}

GameObject& ObjectBuilder::BuildInstance(const ObjectData& node, GameObject* parent, Scene* scene, FileScope& scope,
                                         std::string& path, std::vector<PendingOverride>& overrides)
{
    std::shared_ptr<const Prefab> prefab;
    // Only prefabs still under construction are on the stack. Two instances of one prefab side by
    // side are fine, since the first is popped before the second starts; A holding B holding A is
    // stopped at the inner A.
    bool cycle = std::find(_prefabStack.begin(), _prefabStack.end(), node.prefab) != _prefabStack.end();
    if (cycle)
        WarnAt(scope.file, path, "the prefab '" + node.prefab + "' contains itself");
    else if (!(prefab = _resources.LoadPrefab(node.prefab)))
        WarnAt(scope.file, path, "missing prefab '" + node.prefab + "'");

    if (!prefab) {
        // Keep the instance's place, name and pose, so the rest of the file still fits.
        ObjectData stand = node;
        // With no prefab name BuildNode takes its plain-object branch; otherwise it would come
        // straight back here.
        stand.prefab.clear();
        stand.overrides.clear();
        return BuildNode(stand, parent, scene, scope, path, overrides, nullptr);
    }

    FileScope& inner = _scopes.emplace_back();
    inner.file = prefab->File();
    std::string rootName = DeclaredName(prefab->Root(), _resources);

    // The instance's own overrides first, then those from files further out, so the outermost
    // file has the last word.
    std::vector<PendingOverride> list;
    list.reserve(node.overrides.size() + overrides.size());
    // Override paths are relative to the instance root. For an instance at "Room/Lamp", the path
    // "Bulb" is matched as "Bulb" inside the prefab but reported as "Room/Lamp/Bulb".
    for (const OverrideData& o : node.overrides)
        list.push_back(PendingOverride{&o, o.path, &scope, Join(path, o.path), std::make_shared<bool>(false)});
    list.insert(list.end(), overrides.begin(), overrides.end());

    Extras extras{&node, &scope, path, nullptr};
    _prefabStack.push_back(node.prefab);
    // Inside the prefab, paths start over at its root's name and ids go into `inner`, so two
    // instances of one prefab do not clash over their ids.
    GameObject& root = BuildNode(prefab->Root(), parent, scene, inner, rootName, list, &extras);
    _prefabStack.pop_back();
    // Stored under the name from the prefab's own file. A reference "Lamp/Bulb" written in the
    // prefab still resolves when the scene names this instance "DeskLamp".
    inner.roots.emplace_back(rootName, &root);
    // Overrides from further out are reported by the files that wrote them.
    ReportUnused(list, node.overrides.size());
    return root;
}

void ObjectBuilder::ReportUnused(const std::vector<PendingOverride>& overrides, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const PendingOverride& o = overrides[i];
        // An override that names a component is marked only when AddComponents meets that type at
        // that index; reaching the object is not enough.
        if (*o.used) continue;
        if (o.data->component.empty())
            WarnAt(o.scope->file, o.where, "the override's object was not found in the prefab");
        else
            WarnAt(o.scope->file, o.where,
                   "the override's component " + o.data->component +
                       (o.data->index ? " #" + std::to_string(o.data->index) : std::string()) + " was not found");
    }
}

void ObjectBuilder::ApplyExtras(GameObject& object, const Extras* extras, std::vector<PendingOverride>& overrides)
{
    for (const Extras* e = extras; e; e = e->outer) {
        const ObjectData& x = *e->node;
        Transform& t = object.GetTransform();
        // Only what the placing file gives is changed: a prefab's layer 3 stays unless the
        // instance has a layer of its own.
        if (x.nameGiven) object.SetName(x.name);
        if (x.tag) object.SetTag(*x.tag);
        if (x.layer) object.SetLayer(*x.layer);
        if (x.position) t.SetLocalPosition(*x.position);
        if (x.rotation) t.SetLocalRotation(*x.rotation);
        if (x.scale) t.SetLocalScale(*x.scale);
        if (x.active) object.SetActive(*x.active);
        // The id goes into the placing file's scope, so one object can have an id in the prefab
        // and another in the scene. On a duplicate, emplace keeps the first object.
        if (!x.id.empty() && !e->scope->ids.emplace(x.id, &object).second)
            WarnAt(e->scope->file, e->path, "the id '" + x.id + "' is used twice");
        // These follow the prefab's own components, so if the prefab's root has one Light, a Light
        // added here has index 1 for overrides.
        AddComponents(object, x.components, *e->scope, e->path, overrides);
        BuildChildren(object, x.children, *e->scope, e->path, overrides);
    }
}

void ObjectBuilder::BuildChildren(GameObject& object, const std::vector<ObjectData>& children, FileScope& scope,
                                  std::string& path, std::vector<PendingOverride>& overrides)
{
    const size_t ownLength = path.size();
    std::vector<PendingOverride> below;
    for (const ObjectData& child : children) {
        std::string name = DeclaredName(child, _resources);
        below.clear();
        // An override path names the first child of that name.
        if (!HasChildNamed(object, name)) {
            // For a child "Lamp", the path "Lamp" becomes empty and "Lamp/Bulb" becomes "Bulb".
            // "Lamp2/Bulb" is passed over, because the character after the matching part is not a
            // slash.
            for (const PendingOverride& o : overrides) {
                if (o.remaining == name)
                    below.push_back(PendingOverride{o.data, std::string(), o.scope, o.where, o.used});
                else if (o.remaining.size() > name.size() && o.remaining.compare(0, name.size(), name) == 0 &&
                         o.remaining[name.size()] == '/')
                    below.push_back(
                        PendingOverride{o.data, o.remaining.substr(name.size() + 1), o.scope, o.where, o.used});
            }
        }
        if (!name.empty()) {
            if (ownLength > 0) path += '/';
            path += name;
        }
        BuildNode(child, &object, nullptr, scope, path, below, nullptr);
        // Back to the parent's path, or the next child's name would be appended to this one's.
        path.resize(ownLength);
    }
}

GameObject& ObjectBuilder::BuildNode(const ObjectData& node, GameObject* parent, Scene* scene, FileScope& scope,
                                     std::string& path, std::vector<PendingOverride>& overrides,
                                     const Extras* extras)
{
    if (!node.prefab.empty()) {
        // The instance's own name, pose and additions are not lost here: BuildInstance passes this
        // node on as the extras of the prefab's root.
        if (!extras) return BuildInstance(node, parent, scene, scope, path, overrides);
        // A prefab whose root is itself an instance of another prefab: the outer files' additions
        // go on top of the inner ones.
        GameObject& root = BuildInstance(node, parent, scene, scope, path, overrides);
        ApplyExtras(root, extras, overrides);
        return root;
    }

    GameObject& object = _world.CreateObject(node.name, parent, parent ? nullptr : scene);
    Transform& t = object.GetTransform();
    if (node.tag) object.SetTag(*node.tag);
    if (node.layer) object.SetLayer(*node.layer);
    if (node.position) t.SetLocalPosition(*node.position);
    if (node.rotation) t.SetLocalRotation(*node.rotation);
    if (node.scale) t.SetLocalScale(*node.scale);
    if (node.active) object.SetActive(*node.active);
    if (!node.id.empty() && !scope.ids.emplace(node.id, &object).second)
        WarnAt(scope.file, path, "the id '" + node.id + "' is used twice");

    // Own components go on before anything from outer files. Overrides pick a component by its
    // index among those of its type, so another order would change which one they hit.
    AddComponents(object, node.components, scope, path, overrides);

    BuildChildren(object, node.children, scope, path, overrides);
    ApplyExtras(object, extras, overrides);

    // Pieces an outer file adds to this object, in the order the files nest (innermost first),
    // so a later override can still set fields on them.
    for (size_t i = 0; i < overrides.size(); ++i) {
        const PendingOverride& o = overrides[i];
        if (!o.remaining.empty()) continue;
        if (o.data->layer) object.SetLayer(*o.data->layer);
        if (!o.data->components.empty()) AddComponents(object, o.data->components, *o.scope, o.where, overrides);
    }
    // Activity gets a pass of its own, after the overrides' components are attached. Entries from
    // files further out come later in the list, so the outermost value stays.
    for (const PendingOverride& o : overrides) {
        if (!o.remaining.empty() || !o.data->active) continue;
        object.SetActive(*o.data->active);
        if (o.data->component.empty()) *o.used = true;
    }
    // An override with nothing to find but the object itself, such as one that only sets a layer
    // or adds components, is satisfied by getting here.
    for (const PendingOverride& o : overrides)
        if (o.remaining.empty() && o.data->component.empty() && o.data->fields.empty()) *o.used = true;
    return object;
}

void ObjectBuilder::AddComponents(GameObject& object, const std::vector<ComponentData>& components, FileScope& scope,
                                  const std::string& path, std::vector<PendingOverride>& overrides)
{
    // A field value with the file and path that wrote it. The pointers lead into the parsed data
    // and the callers' strings, so they are good only during this call.
    struct Value {
        const std::string* key;
        const Json* value;
        FileScope* scope;
        const std::string* path;
    };
    std::vector<Value> values;
    for (const ComponentData& data : components) {
        const ComponentType* type = _registry.Find(data.type);
        if (!type) {
            WarnAt(scope.file, path, "unknown component type '" + data.type + "'");
            continue;
        }
        // Counted over the object's components so far, additions from outer files included.
        int index = 0;
        // The new component is not attached yet, so the count of earlier ones is its index: a
        // second Light finds one and gets index 1.
        for (const auto& existing : object.Components())
            index += _registry.TypeOf(*existing) == type ? 1 : 0;

        values.clear();
        for (auto it = data.fields.begin(); it != data.fields.end(); ++it)
            values.push_back(Value{&it.key(), &it.value(), &scope, &path});
        // Matches are taken in list order and a later one replaces an earlier one. A field set to
        // 1 in the component, 2 by the instance and 3 by the file around it is read once, as 3.
        for (const PendingOverride& o : overrides) {
            if (!o.remaining.empty() || o.data->component != data.type || o.data->index != index) continue;
            *o.used = true;
            for (auto it = o.data->fields.begin(); it != o.data->fields.end(); ++it) {
                // Keeps the override's scope, so an "#id" in the value is looked up in the file
                // that wrote the override and not in the prefab.
                Value v{&it.key(), &it.value(), o.scope, &o.where};
                auto same = std::find_if(values.begin(), values.end(), [&](const Value& e) { return *e.key == it.key(); });
                if (same != values.end())
                    *same = v;
                else
                    values.push_back(v);
            }
        }

        Component& component = object.AttachComponent(type->create());
        if (!data.enabled) component.SetEnabled(false);
        for (const Value& v : values) {
            const Field* field = type->fields.Find(*v.key);
            if (!field) {
                WarnAt(v.scope->file, *v.path, "unknown field '" + *v.key + "' on " + type->name);
                continue;
            }
            // Warn and ResolveObject use these during Read. They are set for each value, since
            // neighbouring values may come from different files.
            _currentScope = v.scope;
            _currentPath = v.path;
            _currentField = type->name + "." + *v.key;
            field->Read(component, *v.value, *this);
        }
        // The path belongs to the caller and will change, so nothing may use it after the reads.
        _currentScope = nullptr;
        _currentPath = nullptr;
    }
}

GameObject* ObjectBuilder::Lookup(const FileScope& scope, const Json& value, std::string& error) const
{
    // A null reference is valid and means no object. `error` stays empty, which is how Finish
    // tells it from a failed lookup.
    if (value.is_null()) return nullptr;
    if (!value.is_string()) {
        error = "expected a reference (\"#id\" or an object path), got " + fields_detail::Describe(value);
        return nullptr;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > 1 && text[0] == '#') {
        auto it = scope.ids.find(text.substr(1));
        if (it != scope.ids.end()) return it->second;
        error = "broken reference '" + text + "': no object has that id";
        return nullptr;
    }
    size_t slash = text.find('/');
    // "Room/Lamp/Bulb" splits into "Room", sought among the file's roots, and "Lamp/Bulb", sought
    // below that root. With no slash, substr takes the whole text.
    std::string_view first = std::string_view(text).substr(0, slash);
    for (const auto& [name, root] : scope.roots) {
        if (name != first) continue;
        if (slash == std::string::npos) return root;
        if (GameObject* found = root->FindChild(std::string_view(text).substr(slash + 1))) return found;
        // Only the first root of that name is searched, even when a later one shares the name.
        break;
    }
    error = "broken reference '" + text + "': no such object";
    return nullptr;
}

void ObjectBuilder::Finish()
{
    // Applying may not add references, but stay safe if a codec does.
    for (size_t i = 0; i < _pending.size(); ++i) {
        std::string error;
        GameObject* target = Lookup(*_pending[i].scope, _pending[i].value, error);
        // A failed lookup does not reach apply; a null reference does, with nullptr.
        if (error.empty()) error = _pending[i].apply(target);
        if (error.empty()) continue;
        std::string line = _pending[i].context + ": " + error;
        // Shares the set with WarnAt, so a line already logged during the build is not logged
        // again.
        if (_said.insert(line).second) {
            ++_warnings;
            _world.GetLog().Warning(line);
        }
    }
    _pending.clear();
    _said.clear();
}
