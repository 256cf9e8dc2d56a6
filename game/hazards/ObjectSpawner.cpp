#include "game/hazards/ObjectSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "game/core/MainController.h"
#include "game/hazards/FallingObjectsCSO.h"
#include "game/hazards/ObjectSpawnerView.h"

ObjectSpawner* ObjectSpawner::current = nullptr;
Asset<Prefab> ObjectSpawner::_temporalGameObject;
int ObjectSpawner::_temporalInt = 0;

void ObjectSpawner::Describe(Fields& f)
{
    f.Add("_coinObject", &ObjectSpawner::_coinObject);
}

ObjectSpawner::~ObjectSpawner()
{
    if (current == this) current = nullptr;
}

void ObjectSpawner::Awake()
{
    current = this;
}

void ObjectSpawner::OnDestroy()
{
    if (current == this) current = nullptr;
}

void ObjectSpawner::Shuffle(FallingObjectTemplates& objects, Random& random)
{
    const int length = static_cast<int>(objects.size());
    for (int i = 0; i + 1 < length; ++i) {
        // Drawing only from the entries after i is what makes the permutation one cycle.
        _temporalInt = random.Range(i + 1, length);
        _temporalGameObject = objects[i];
        objects[i] = objects[_temporalInt];
        objects[_temporalInt] = _temporalGameObject;
    }
    // Do not keep a template alive from a class-wide slot.
    _temporalGameObject = Asset<Prefab>();
}

void ObjectSpawner::CreateObjectsInTime(std::shared_ptr<const FallingObjectTemplates> objects,
                                        ObjectSpawnerView& spawnerView, float deltaTime)
{
    MainController* main = GetWorld().FindObjectOfType<MainController>();
    if (main && main->IsDermische) {
        Resources* resources = GetWorld().GetService<Resources>();
        std::shared_ptr<const FallingObjectsCSO> pack = resources ? resources->Load<FallingObjectsCSO>(kChallengePack)
                                                                  : nullptr;
        if (pack) {
            // Each shuffle goes on from the order the last one left; the routine gets the order
            // as it stands now, so a later spawner's shuffle cannot make this spawner drop one
            // object twice and another never. A pack loaded anew starts from its file's order.
            if (pack != _challengePack) {
                _challengePack = pack;
                _challengeOrder = pack->Objects();
            }
            Shuffle(_challengeOrder, GetWorld().GetRandom());
            objects = std::make_shared<const FallingObjectTemplates>(_challengeOrder);
        } else {
            GetLog().Warning("The challenge pack {} could not be loaded; {} drops its own pack", kChallengePack,
                             spawnerView.GetGameObject().Name());
        }
    }
    if (!objects || objects->empty()) return;
    spawnerView.FillPool(*objects);
    StartRoutine(Utilits::CreatingObjects(std::move(objects), Ref<GameObject>(&spawnerView.GetGameObject()), deltaTime));
}

GameObject* ObjectSpawner::CreateCoin(const Vector3& position)
{
    if (!_coinObject) {
        GetLog().Warning("{} has no coin template; no coin is made", GetGameObject().Name());
        return nullptr;
    }
    return Instantiate(GetWorld(), _coinObject, position, math::Identity());
}

GameObject* ObjectSpawner::CreateObject(const Vector3& position, const Asset<Prefab>& example)
{
    if (!example) {
        GetLog().Warning("{}: no template to copy", GetGameObject().Name());
        return nullptr;
    }
    return Instantiate(GetWorld(), example, position, math::Identity());
}
