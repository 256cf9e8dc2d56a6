/*
 * Registers the spawner with its controller and keeps its pool of waiting copies. Awake looks the
 * controller up once and signs on; OnDestroy signs off through Controller(), which answers null
 * once the main controller is gone. FillPool makes what a pack lacks and leaves the whole pool
 * switched off. Drop takes a copy out of the pool for good, so FillPool has to run again before
 * the next pack if its drops are not to instantiate.
 */
#include "game/hazards/ObjectSpawnerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "game/core/MainController.h"
#include "game/hazards/FallingObjectsCSO.h"
#include "game/hazards/ObjectSpawnerController.h"

#include <algorithm>

void ObjectSpawnerView::Describe(Fields& f)
{
    f.Add("_objects", &ObjectSpawnerView::_objects);
    f.Add("_objectsPacks", &ObjectSpawnerView::_objectsPacks);
}

ObjectSpawnerController* ObjectSpawnerView::Controller() const
{
    return _main ? _controller : nullptr;
}

void ObjectSpawnerView::Awake()
{
    FindMyController();
}

void ObjectSpawnerView::FindMyController()
{
    MainController* main = GetWorld().FindObjectOfType<MainController>();
    _main = main;
    _controller = main ? main->GetController<ObjectSpawnerController>() : nullptr;
    if (_controller)
        _controller->AddSpawnerToList(*this);
    else
        GetLog().Warning(GetGameObject().Name() + " didn't find controller");
}

void ObjectSpawnerView::FillPool(const FallingObjectTemplates& objects)
{
    // Copies already waiting count towards the pack; each is claimed by one slot.
    size_t claimed = 0;
    for (const Asset<Prefab>& example : objects) {
        if (!example) continue;
        // The search skips the claimed front part, so a template listed twice needs two copies:
        // with one A waiting and the pack {A, A}, the first slot claims it and the second makes
        // another.
        auto waiting = std::find_if(_pool.begin() + static_cast<std::ptrdiff_t>(claimed), _pool.end(),
                                    [&](const WaitingCopy& w) { return w.example == example.Get(); });
        if (waiting != _pool.end()) {
            std::iter_swap(_pool.begin() + static_cast<std::ptrdiff_t>(claimed++), waiting);
            continue;
        }
        GameObject& self = GetGameObject();
        GameObject& copy = Instantiate(GetWorld(), *example, self.GetTransform().Position(), math::Identity(), &self);
        _pool.push_back({example.Get(), Ref<GameObject>(&copy)});
        // Moves the new copy into the claimed front part. With B waiting and the pack {A, B}, the
        // pool goes from [B, A] to [A, B], and the next slot still finds B behind the claimed one.
        std::iter_swap(_pool.begin() + static_cast<std::ptrdiff_t>(claimed++), _pool.end() - 1);
    }
    // Switched off only once all are made: what they had in the simulation stays ready for as
    // many as will be in play at once.
    for (WaitingCopy& w : _pool)
        if (GameObject* copy = w.copy.Get(); copy && copy->ActiveSelf()) copy->SetActive(false);
}

GameObject* ObjectSpawnerView::Drop(const Asset<Prefab>& example, const Vector3& position)
{
    // Copies that went (destroyed with whatever held them) leave the pool on the way.
    std::erase_if(_pool, [](const WaitingCopy& w) { return !w.copy; });
    auto waiting = std::find_if(_pool.begin(), _pool.end(), [&](const WaitingCopy& w) { return w.example == example.Get(); });
    if (waiting == _pool.end())
        return Instantiate(GetWorld(), example, position, math::Identity(), &GetGameObject());
    // Taken before the erase, which invalidates `waiting`.
    GameObject* copy = waiting->copy.Get();
    _pool.erase(waiting);
    Transform& t = copy->GetTransform();
    t.SetPosition(position);
    t.SetRotation(math::Identity());
    // Switched on last, so the copy never becomes active at its old place.
    copy->SetActive(true);
    return copy;
}

void ObjectSpawnerView::OnDestroy()
{
    if (ObjectSpawnerController* controller = Controller()) controller->RemoveSpawnerFromList(*this);
}
