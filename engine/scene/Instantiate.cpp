/*
 * Makes live objects from an existing object tree or from a prefab. A live tree is copied in two
 * passes: CopyObject creates the objects and components and records which copy belongs to which
 * original, then CopyTree copies the registered fields using that record. Prefabs go through
 * ObjectBuilder instead, with the registry and resources taken from the World's services. Both
 * ways run inside a World batch, so that the new objects wake only when they are complete and, if
 * a pose was given, placed.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"

#include <unordered_map>

namespace {

// The record of one copy operation. The maps translate pointers from the original tree to the new
// one; a pointer not found, null included, comes back unchanged. order and types run in parallel:
// types[i] describes the pair order[i], so both must be appended together.
class TreeCopier final : public FieldCopier {
public:
    GameObject* MapObject(GameObject* original) const override
    {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* MapComponent(Component* original) const override
    {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }

    std::unordered_map<GameObject*, GameObject*> objects;
    std::unordered_map<Component*, Component*> components;
    std::vector<std::pair<const Component*, Component*>> order;
    std::vector<const ComponentType*> types;
};

// First pass, parents before children: creates the objects and default components but leaves the
// fields alone. Tag, layer, local transform and the active flag are not registered fields, so they
// are set by hand.
GameObject& CopyObject(const GameObject& original, GameObject* parent, World& world, const ComponentRegistry* registry,
                       TreeCopier& copier)
{
    GameObject& copy = world.CreateObject(original.Name(), parent);
    copier.objects.emplace(const_cast<GameObject*>(&original), &copy);
    copy.SetTag(original.Tag());
    copy.SetLayer(original.Layer());
    Transform& t = copy.GetTransform();
    const Transform& o = original.GetTransform();
    t.SetLocalPosition(o.LocalPosition());
    t.SetLocalRotation(o.LocalRotation());
    t.SetLocalScale(o.LocalScale());
    copy.SetActive(original.ActiveSelf());
    for (const auto& component : original.Components()) {
        // Destroyed components, like destroyed children below, may still be in the list and must
        // not come back to life in the copy.
        if (component->IsDestroyed()) continue;
        const ComponentType* type = registry ? registry->TypeOf(*component) : nullptr;
        if (!type) {
            // typeid needs the object itself, not the smart pointer, to give the dynamic type.
            const Component& unregistered = *component;
            world.GetLog().Warning("Instantiate: '{}' has a component of the unregistered type {}; it is not copied",
                                   original.Name(), typeid(unregistered).name());
            continue;
        }
        Component& made = copy.AttachComponent(type->create());
        if (!component->Enabled()) made.SetEnabled(false);
        copier.components.emplace(component.get(), &made);
        copier.order.emplace_back(component.get(), &made);
        copier.types.push_back(type);
    }
    for (GameObject* child : original.Children())
        if (!child->IsDestroyed()) CopyObject(*child, &copy, world, registry, copier);
    return copy;
}

GameObject& CopyTree(const GameObject& original, GameObject* parent)
{
    World& world = original.GetWorld();
    const auto* registry = world.GetService<ComponentRegistry>();
    // Without a registry the copy still goes ahead, but it has only objects and transforms, as
    // CopyObject skips each component with a warning.
    if (!registry) world.GetLog().Warning("Instantiate: no component registry (the World has no SceneManager)");
    TreeCopier copier;
    world.BeginBatch();
    GameObject& copy = CopyObject(original, parent, world, registry, copier);
    // Second pass, once both maps are full. If the root's fields were copied during the first
    // pass, a reference to its child would not be found yet and would keep pointing at the
    // original child.
    for (size_t i = 0; i < copier.order.size(); ++i)
        for (const auto& field : copier.types[i]->fields.List())
            field->Copy(*copier.order[i].first, *copier.order[i].second, copier);
    world.EndBatch();
    return copy;
}

// place may be null; the root then keeps the transform the builder gave it, and position and
// rotation are ignored.
GameObject& BuildPrefab(World& world, const Prefab& prefab, GameObject* parent,
                        void (*place)(GameObject&, const Vector3&, const Quaternion&), const Vector3& position,
                        const Quaternion& rotation)
{
    auto* registry = world.GetService<ComponentRegistry>();
    auto* resources = world.GetService<Resources>();
    if (!registry || !resources) {
        world.GetLog().Warning("Instantiate: '{}' needs a SceneManager in the World", prefab.Path());
        // The return type is a reference, so the caller must get some object: an empty one with
        // the root's name, placed as asked.
        GameObject& empty = world.CreateObject(prefab.Root().name, parent);
        if (place) place(empty, position, rotation);
        return empty;
    }
    world.BeginBatch();
    ObjectBuilder builder(world, *registry, *resources);
    GameObject& root = builder.BuildPrefab(prefab, parent, nullptr);
    // The pose is set before Finish and EndBatch, so it is already in force when the object wakes.
    if (place) place(root, position, rotation);
    builder.Finish();
    world.EndBatch();
    return root;
}

void Place(GameObject& object, const Vector3& position, const Quaternion& rotation)
{
    object.GetTransform().SetPositionAndRotation(position, rotation);
}

}  // namespace

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent)
{
    // Place before Awake, as a prefab instance would be.
    World& world = original.GetWorld();
    // CopyTree opens and closes a batch of its own. This outer one keeps that inner EndBatch from
    // waking the copy before Place has run.
    world.BeginBatch();
    GameObject& copy = CopyTree(original, parent);
    Place(copy, position, rotation);
    world.EndBatch();
    return copy;
}

// The copy keeps the original's local transform under the given parent; the original's own parent
// is not taken over.
GameObject& Instantiate(const GameObject& original, GameObject* parent)
{
    return CopyTree(original, parent);
}

GameObject& Instantiate(World& world, const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent)
{
    return BuildPrefab(world, prefab, parent, &Place, position, rotation);
}

GameObject& Instantiate(World& world, const Prefab& prefab, GameObject* parent)
{
    // The pose arguments only fill the parameter list, since a null place means they are never
    // read.
    return BuildPrefab(world, prefab, parent, nullptr, Vector3(0.0f), math::Identity());
}

// Returns a pointer, unlike the overloads above, because an asset that is not loaded gives a
// warning and nullptr instead of an object.
GameObject* Instantiate(World& world, const Asset<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent)
{
    if (!prefab) {
        world.GetLog().Warning("Instantiate: the prefab '{}' is not loaded", prefab.Path());
        return nullptr;
    }
    return &Instantiate(world, *prefab, position, rotation, parent);
}

GameObject* Instantiate(World& world, const Asset<Prefab>& prefab, GameObject* parent)
{
    if (!prefab) {
        world.GetLog().Warning("Instantiate: the prefab '{}' is not loaded", prefab.Path());
        return nullptr;
    }
    // Dereferencing the asset selects the overload for a loaded Prefab, which keeps the prefab's
    // own transform.
    return &Instantiate(world, *prefab, parent);
}
