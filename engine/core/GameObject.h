#pragma once
// GameObject: a named node of a scene with a tag, a layer, an active flag, a Transform, children
// and components. Created and destroyed through the World; destruction takes effect at the end of
// the frame, children first.

#include "engine/core/Component.h"
#include "engine/core/Handles.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class World;
class Scene;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& GetWorld() const { return _world; }
    Scene* GetScene() const { return _scene; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    bool ActiveSelf() const { return _activeSelf; }
    // This object and every parent active; kept up to date as objects are switched or moved, since
    // the frame's passes ask it of every component.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Changing the hierarchy's activity calls OnEnable/OnDisable on the enabled components below.
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    GameObject* Parent() const { return _parent; }
    const std::vector<GameObject*>& Children() const { return _children; }
    // Re-parents (nullptr: to the scene root). Keeps the world pose unless told otherwise.
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    // A descendant by slash-separated names ("Hips/Spine/Chest"), or nullptr.
    GameObject* FindChild(std::string_view path) const;
    GameObject& Root();

    template <class T, class... A>
    T& AddComponent(A&&... args)
    {
        return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Takes ownership; Awake runs at once unless the World is building a scene or a copy (then it
    // runs once the whole tree exists).
    Component& AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    // This object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !_activeSelf) return;
        GetComponents(out);
        for (GameObject* child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !_activeSelf) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool IsDestroyed() const { return _destroyed; }
    const HandleTable* Handles() const;
    Handle GetHandle() const { return _handle; }

private:
    friend class World;
    void PropagateActivity(bool nowActive);
    // What ActiveInHierarchy says below this object once it is `nowActive`.
    void CacheActivity(bool nowActive);
    // OnEnable/OnDisable for the enabled components below.
    void NotifyActivity(bool nowActive);
    bool ParentActive() const { return !_parent || _parent->_activeInHierarchy; }

    World& _world;
    Scene* _scene = nullptr;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    Handle _handle;
    Transform _transform;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};
