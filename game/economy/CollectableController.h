#pragma once
// CollectableController: the game's money. It owns the bank (kept in the store under "Bank", the
// only writer of it) and the level money (what this level has earned; never stored). Other rooms
// change money only by raising OnAddMoney, OnRemoveMoney or OnRewardMoney, and learn the values
// from OnGetCurrentMoney and OnGetBank, which it raises every frame. It also spins the coins of
// the loaded level in game time, so they stand still while the game is paused.
//
// Purchases are not checked here: the shop only offers a buy it can pay, and a larger price leaves
// a negative bank, stored as it is. Main thread only.

#include "engine/core/Ref.h"
#include "game/core/BaseController.h"
#include "game/core/SaveDataRepo.h"

#include <vector>

class CollectableView;

class CollectableController final : public BaseController, public IExecute {
public:
    explicit CollectableController(MainController& main);
    ~CollectableController() override;

    int Bank() const { return _bank; }
    int Money() const { return _money; }
    size_t CoinCount() const { return _collectables.size(); }

    void Initialize() override;
    void Execute() override;

    // A coin joins once (a second registration is ignored) and leaves when it is destroyed.
    void AddView(CollectableView& view);
    void RemoveView(CollectableView& view);

private:
    void AddMoney(int value);
    void RemoveMoney(int value);
    void StartLevel();
    void EndLevelReward();
    void StoreBank();

    std::vector<Ref<CollectableView>> _collectables;
    SaveDataRepo _save;
    int _bank = 0;
    int _money = 0;
    int _rewardScale = 4;
    float _rotationSpeed = 200.0f;  // degrees per second of game time
};
