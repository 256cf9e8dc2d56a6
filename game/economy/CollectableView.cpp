/*
 * Ties a coin's life to a controller it does not own. Registration happens on start, payment goes
 * through the event hub rather than a direct call to the controller, and destruction takes the
 * coin off the list again. The class-wide controller pointer links these steps and may be null at
 * any of them.
 */
#include "game/economy/CollectableView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/core/TagManager.h"
#include "game/economy/CollectableController.h"

CollectableController* CollectableView::_controller = nullptr;

void CollectableView::Describe(Fields& f)
{
    f.Add("_value", &CollectableView::_value);
}

void CollectableView::ForgetController(const CollectableController& controller)
{
    // Only the controller being destroyed is forgotten; a pointer already set to another one
    // stays.
    if (_controller == &controller) _controller = nullptr;
}

void CollectableView::FindMyController()
{
    // A failed lookup leaves the pointer null, so the next coin to start searches again.
    if (!_controller) {
        if (auto* main = GetWorld().FindObjectOfType<MainController>(true))
            _controller = main->GetController<CollectableController>();
    }
    if (_controller) _controller->AddView(*this);
}

void CollectableView::Start()
{
    Vector3 position = Position();
    position.x += GetWorld().GetRandom().Range(-3.0f, 3.0f);
    SetPosition(position);

    FindMyController();

    if (auto* collider = GetGameObject().GetComponent<Collider>())
        collider->SetTrigger(true);
    else
        GetLog().Warning("Coin {} has no collider and cannot be picked up", GetGameObject().Name());
}

void CollectableView::OnTriggerEnter(Collider& other)
{
    // Several of the player's colliders may enter in one step; the physics drops the entries
    // that come after the coin was destroyed, so it pays once.
    if (!other.GetGameObject().CompareTag(TagManager::Player)) return;
    // Without a hub nothing is paid, yet the coin still disappears.
    if (GameEvents::Current) GameEvents::Current->AddMoney(_value);
    GetWorld().Destroy(GetGameObject());
}

void CollectableView::OnDestroy()
{
    if (_controller) _controller->RemoveView(*this);
}
