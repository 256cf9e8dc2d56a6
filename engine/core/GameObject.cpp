/*
 * Keeps the object tree and the activity that flows down it. An object is active in the hierarchy
 * when its own flag and its parent's activity both hold, and the result is cached in each object
 * and its components. SetActive and SetParent compare that result before and after their change
 * and, only if it differs, update the subtree's caches and then notify its components. Objects own
 * their components, while parent and child links are plain pointers.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

#include <algorithm>

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

const HandleTable* GameObject::Handles() const { return &_world.Handles(); }

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    bool wasActive = _activeInHierarchy;
    _activeSelf = active;
    // Under an inactive parent this stays false: only _activeSelf is recorded, and the object
    // wakes when the parent does.
    bool nowActive = active && ParentActive();
    if (wasActive != nowActive) PropagateActivity(nowActive);
}

// A child switched off by its own flag is skipped with its whole subtree, which is inactive
// whatever happens above it.
void GameObject::CacheActivity(bool nowActive)
{
    _activeInHierarchy = nowActive;
    for (auto& c : _components) c->_objectActive = nowActive;
    for (GameObject* child : _children)
        if (child->_activeSelf) child->CacheActivity(nowActive);
}

void GameObject::PropagateActivity(bool nowActive)
{
    // The whole subtree first, so an OnEnable that looks at a child already sees it active.
    CacheActivity(nowActive);
    NotifyActivity(nowActive);
}

void GameObject::NotifyActivity(bool nowActive)
{
    for (auto& c : _components) _world.OnActivityChanged(*c, nowActive);
    for (GameObject* child : _children)
        if (child->_activeSelf) child->NotifyActivity(nowActive);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose)
{
    if (parent == _parent || parent == this) return;
    // Only an object with children can be an ancestor of the new parent; a fresh leaf (every
    // object a scene builds) skips the walk up, which would make deep scenes quadratic.
    if (!_children.empty())
        for (GameObject* p = parent; p; p = p->_parent)
            if (p == this) return;  // would make a cycle

    Vector3 position{0.0f}, scale{1.0f};
    Quaternion rotation = math::Identity();
    // The world pose must be read before the links change, as it depends on the old parent.
    // Without `keepWorldPose` the local values stay and the object moves with its new parent.
    if (keepWorldPose) {
        position = _transform.Position();
        rotation = _transform.Rotation();
        scale = _transform.LossyScale();
    }
    bool wasActive = _activeInHierarchy;

    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
        Scene* scene = _parent->_scene;
        // The whole subtree takes the new parent's scene. Detaching to no parent leaves the scene
        // as it was.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->_scene = scene;
            for (GameObject* c : o->_children) stack.push_back(c);
        }
    }
    if (keepWorldPose) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        Vector3 parentScale = _parent ? _parent->_transform.LossyScale() : Vector3(1.0f);
        // World scale 2 under a parent of scale 4 gives local scale 0.5. An axis where the
        // parent's scale is nearly zero keeps the world value instead of dividing by it.
        auto safeDiv = [](float v, float s) { return std::abs(s) > 1e-12f ? v / s : v; };
        _transform.SetLocalScale(
            Vector3(safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)));
    }
    bool nowActive = _activeSelf && ParentActive();
    if (wasActive != nowActive) PropagateActivity(nowActive);
}

// Walks one name per step: "A/B" finds child A, then B below it. Among children of the same name
// the first wins, an empty path gives this object, and "A/" gives A.
GameObject* GameObject::FindChild(std::string_view path) const
{
    const GameObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : current->_children)
            if (c->_name == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

GameObject& GameObject::Root()
{
    GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return *o;
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    Component& c = *component;
    c._gameObject = this;
    // The cached flag defaults to true, so a component added to an inactive object must be
    // corrected here, before the world hears of it.
    c._objectActive = _activeInHierarchy;
    _components.push_back(std::move(component));
    _world.OnComponentAttached(c);
    return c;
}
