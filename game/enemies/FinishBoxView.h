#pragma once
// FinishBoxView: the trigger volume at the end of a level. The player's arrival ends and completes
// the level (OnLevelEnd, then OnLevelComplete); a member's arrival lines that member up to dance
// (OnMemberFinish).
//
// The player's body has several colliders, and each that enters would otherwise finish the level
// again (advancing the level counter and the difficulty twice): the pair is raised once per box,
// and the box is made anew with its level scene for each attempt. Each member lines up once.
//
// Lives with its level scene. Main thread only; its handler runs in the physics callbacks.

#include "engine/core/Ref.h"
#include "game/core/BaseObjectView.h"

#include <vector>

class Collider;
class EnemyView;
class Fields;

class FinishBoxView : public BaseObjectView {
public:
    static void Describe(Fields&) {}

    bool LevelFinished() const { return _levelFinished; }

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool AlreadyLinedUp(const EnemyView& member) const;

    bool _levelFinished = false;
    std::vector<Ref<EnemyView>> _linedUp;
};
