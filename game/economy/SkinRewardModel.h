#pragma once
// SkinRewardModel: a skin unlocked by watching a video: granting it raises OnUnlockSkinEvent with
// the skin, and the shop unlocks it. ToString() is the skin's object name, the name the shop
// stores its state under.
//
// The skin is held weakly: if its object is gone by the time the video ends, granting does
// nothing and the text is empty.

#include "engine/core/Ref.h"
#include "game/economy/IGetReward.h"

class PlayerSkinUIView;

class SkinRewardModel final : public IGetReward {
public:
    explicit SkinRewardModel(PlayerSkinUIView& skin);

    PlayerSkinUIView* Skin() const;

    void RewardPlayer() override;
    std::string ToString() const override;

private:
    Ref<PlayerSkinUIView> _skin;
};
