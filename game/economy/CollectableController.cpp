/*
 * Keeps two running totals, the bank and the money earned in the current level, and changes them
 * in handlers subscribed to the game's event hub. Each handler that changes the bank stores it at
 * once. The frame step publishes both totals and then turns the coins that registered themselves.
 */
#include "game/economy/CollectableController.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/core/SaturatingMath.h"
#include "game/core/SaveKeyManager.h"
#include "game/economy/CollectableView.h"

#include <algorithm>

CollectableController::CollectableController(MainController& main)
    : BaseController(main), _save(main.GetWorld())
{
    _bank = LoadIntOrWarn(_save, SaveKeyManager::Bank, main.GetLog());
    _money = 0;
}

CollectableController::~CollectableController()
{
    // Coins share one raw pointer to this controller, which would dangle if it were left set.
    CollectableView::ForgetController(*this);
}

void CollectableController::Initialize()
{
    GameEvents* events = GameEvents::Current;
    if (!events) {
        Main().GetLog().Warning("CollectableController: no GameEvents hub; money events are not handled");
        return;
    }
    events->OnAddMoney.Subscribe(this, &CollectableController::AddMoney);
    events->OnRemoveMoney.Subscribe(this, &CollectableController::RemoveMoney);
    events->OnLevelStart.Subscribe(this, &CollectableController::StartLevel);
    events->OnRewardMoney.Subscribe(this, &CollectableController::EndLevelReward);
}

void CollectableController::Execute()
{
    // Published ahead of the empty-list return, so both totals still go out in a level without
    // coins.
    if (GameEvents* events = GameEvents::Current) {
        events->GetCurrentMoney(_money);
        events->GetBank(_bank);
    }
    if (_collectables.empty()) return;

    // Scaled time: a paused game (time scale 0) leaves the coins where they are.
    const float degrees = _rotationSpeed * Main().GetTime().DeltaTime();
    for (const Ref<CollectableView>& coin : _collectables)
        if (CollectableView* view = coin.Get()) view->GetTransform().Rotate(Vector3(0.0f, degrees, 0.0f));
}

void CollectableController::AddView(CollectableView& view)
{
    if (std::find(_collectables.begin(), _collectables.end(), &view) != _collectables.end()) return;
    _collectables.emplace_back(&view);
}

void CollectableController::RemoveView(CollectableView& view)
{
    auto it = std::find(_collectables.begin(), _collectables.end(), &view);
    if (it != _collectables.end()) _collectables.erase(it);
}

void CollectableController::AddMoney(int value)
{
    // A bank at the end of int stays there: a wrapped one would be a fortune turned into a debt.
    _bank = saturating::Add(_bank, value);
    _money = saturating::Add(_money, value);
    StoreBank();
}

void CollectableController::RemoveMoney(int value)
{
    // Spending leaves _money alone, so EndLevelReward still multiplies the full sum earned in the
    // level.
    _bank = saturating::Subtract(_bank, value);
    StoreBank();
}

void CollectableController::StartLevel()
{
    _money = 0;
}

void CollectableController::EndLevelReward()
{
    // AddMoney has already banked the level money once, so only the other _rewardScale - 1 shares
    // are added: with 50 earned and a scale of 4 the bank gains 150 and _money becomes 200. This
    // line must come first because it needs the unmultiplied _money.
    _bank = saturating::Add(_bank, saturating::Multiply(_money, _rewardScale - 1));
    _money = saturating::Multiply(_money, _rewardScale);
    StoreBank();
}

void CollectableController::StoreBank()
{
    _save.SaveData(_bank, SaveKeyManager::Bank);
}
