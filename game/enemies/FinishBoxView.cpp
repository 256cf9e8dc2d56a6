/*
 * Reacts to what enters the trigger box: an object tagged as the player ends the level through the
 * GameEvents hub, and one tagged as a member is announced there. A flag and a list of earlier
 * arrivals keep repeat entries from raising those events again.
 */
#include "game/enemies/FinishBoxView.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/core/TagManager.h"
#include "game/enemies/EnemyView.h"

#include <algorithm>

void FinishBoxView::Awake() { _linedUp.reserve(8); }

void FinishBoxView::OnTriggerEnter(Collider& other)
{
    GameEvents* events = GameEvents::Current;
    if (!events) return;
    GameObject& object = other.GetGameObject();

    if (object.CompareTag(TagManager::Player) && !_levelFinished) {
        // Set before the events go out, so a listener that asks LevelFinished() already gets true.
        _levelFinished = true;
        // Every listener of the end (the dance, slow time's end) runs before any of the completion.
        events->LevelEnd();
        events->LevelComplete();
    }

    if (object.CompareTag(TagManager::Member)) {
        EnemyView* member = object.GetComponent<EnemyView>();
        if (!member || AlreadyLinedUp(*member)) return;
        _linedUp.emplace_back(member);
        events->MemberFinish(*member);
    }
}

bool FinishBoxView::AlreadyLinedUp(const EnemyView& member) const
{
    return std::any_of(_linedUp.begin(), _linedUp.end(), [&](const Ref<EnemyView>& m) { return m.Get() == &member; });
}
