/*
 * Passes a granted skin on to the event hub, looking the weak reference up afresh on each call.
 */
#include "game/economy/SkinRewardModel.h"

#include "engine/core/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/skins/PlayerSkinUIView.h"

SkinRewardModel::SkinRewardModel(PlayerSkinUIView& skin) : _skin(&skin) {}

PlayerSkinUIView* SkinRewardModel::Skin() const
{
    return _skin.Get();
}

void SkinRewardModel::RewardPlayer()
{
    PlayerSkinUIView* skin = _skin.Get();
    // Both the skin and the hub must still exist, since the event takes the skin by reference.
    if (skin && GameEvents::Current) GameEvents::Current->UnlockSkinEvent(*skin);
}

std::string SkinRewardModel::ToString() const
{
    PlayerSkinUIView* skin = _skin.Get();
    return skin ? skin->GetGameObject().Name() : std::string();
}
