#pragma once
// MoneyRewardModel: the end screen's bonus: granting it raises OnRewardMoney, on which the coin
// controller multiplies the level money and banks the difference. Holds no data.

#include "game/economy/IGetReward.h"

class MoneyRewardModel final : public IGetReward {
public:
    void RewardPlayer() override;
    // An object's default text: its class name.
    std::string ToString() const override;
};
