#pragma once
// The public header of game/economy: the coin controller with the bank and the level money, the
// coin component, the reward interface and its two rewards.

#include "game/economy/CollectableController.h"
#include "game/economy/CollectableView.h"
#include "game/economy/EconomyComponents.h"
#include "game/economy/IGetReward.h"
#include "game/economy/MoneyRewardModel.h"
#include "game/economy/SkinRewardModel.h"
