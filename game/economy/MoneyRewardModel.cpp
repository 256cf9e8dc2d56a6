/*
 * Turns a granted reward into a money event; the amount is decided elsewhere.
 */
#include "game/economy/MoneyRewardModel.h"

#include "game/core/GameEvents.h"

void MoneyRewardModel::RewardPlayer()
{
    if (GameEvents::Current) GameEvents::Current->RewardMoney();
}

std::string MoneyRewardModel::ToString() const
{
    return "MoneyRewardModel";
}
