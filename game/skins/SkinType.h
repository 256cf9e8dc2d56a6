#pragma once
// SkinType: how a locked skin is obtained: bought from the bank, unlocked by watching a video, or
// (DailyReward) shown as locked with nothing that unlocks it yet.

enum class SkinType { VorinDollar = 0, ShopReward = 1, DailyReward = 2 };
