#pragma once
// GameEvents: the hub of game-flow, money, camera, player, enemy, spawner, slow-motion,
// advertising and skin events. One lives in the start scene; `Current` points at the newest one
// (a second hub replaces it, and handlers subscribed on the first stay with the first).
//
// Every event OnX has a raising method X (SetActiveCamera raises OnSettingActiveCamera). Handlers
// run synchronously in subscription order inside the raise; raising without handlers does nothing
// and no raise allocates. What the handlers of one raise write to the store is saved in one
// transaction as the raise ends (BatchedRaise). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/BatchedRaise.h"

#include <memory>
#include <string>

class Collider;
class EnemyView;
class Fields;
class GameObject;
class IGetReward;
class ObjectSpawnerView;
class PlayerSkinUIView;

class GameEvents : public Component {
public:
    static GameEvents* Current;
    static void Describe(Fields&) {}

    ~GameEvents() override;
    void Awake() override;
    void OnDestroy() override;

    Event<bool> OnGeneralApplicationPause;
    Event<> OnSceneLoad;
    Event<> OnSceneChanged;
    Event<> OnLevelStart;
    Event<> OnLevelEnd;
    Event<> OnLevelComplete;
    Event<> OnLevelFailed;
    Event<> OnGamePaused;
    Event<> OnGameResumed;
    Event<> OnNextLevel;
    Event<> OnLevelRestart;
    Event<int> OnAddMoney;
    Event<int> OnRemoveMoney;
    Event<int> OnGetCurrentMoney;
    Event<int> OnGetBank;
    Event<const std::string&> OnSettingActiveCamera;
    Event<> OnPlayerGetHit;
    Event<Collider&> OnPlayerCollideEnemy;
    Event<> OnPlayerAttackStart;
    Event<> OnPlayerAttackEnd;
    Event<const std::string&> OnSelectSkin;
    Event<bool> OnPlayerControllerSetActive;
    Event<EnemyView&> OnEnemyGetDamage;
    Event<EnemyView&> OnEnemyKilled;
    Event<EnemyView&> OnMemberFinish;
    Event<ObjectSpawnerView&> OnSetObjectSpawner;
    Event<ObjectSpawnerView&> OnDeleteObjectSpawner;
    Event<> OnStartSlowMode;
    Event<> OnEndingSlowMode;
    Event<GameObject&> OnAddFallingObject;
    Event<bool> OnUpdateIronSourceParameters;
    // The reward is shared: the ad component keeps it until the video has been watched.
    Event<const std::shared_ptr<IGetReward>&> OnAskingRewardedVideo;
    Event<PlayerSkinUIView&> OnUnlockSkinEvent;
    Event<> OnRewardMoney;

    void GeneralApplicationPause(bool isPaused) { _raise(OnGeneralApplicationPause, isPaused); }
    void SceneLoad() { _raise(OnSceneLoad); }
    void SceneChanged() { _raise(OnSceneChanged); }
    void LevelStart() { _raise(OnLevelStart); }
    void LevelEnd() { _raise(OnLevelEnd); }
    void LevelComplete() { _raise(OnLevelComplete); }
    void LevelFailed() { _raise(OnLevelFailed); }
    void GamePaused() { _raise(OnGamePaused); }
    void GameResumed() { _raise(OnGameResumed); }
    void NextLevel() { _raise(OnNextLevel); }
    void LevelRestart() { _raise(OnLevelRestart); }
    void AddMoney(int value) { _raise(OnAddMoney, value); }
    void RemoveMoney(int value) { _raise(OnRemoveMoney, value); }
    void GetCurrentMoney(int money) { _raise(OnGetCurrentMoney, money); }
    void GetBank(int bank) { _raise(OnGetBank, bank); }
    void SetActiveCamera(const std::string& cameraName) { _raise(OnSettingActiveCamera, cameraName); }
    void PlayerGetHit() { _raise(OnPlayerGetHit); }
    void PlayerCollideEnemy(Collider& collider) { _raise(OnPlayerCollideEnemy, collider); }
    void PlayerAttackStart() { _raise(OnPlayerAttackStart); }
    void PlayerAttackEnd() { _raise(OnPlayerAttackEnd); }
    void SelectSkin(const std::string& skinName) { _raise(OnSelectSkin, skinName); }
    void PlayerControllerSetActive(bool value) { _raise(OnPlayerControllerSetActive, value); }
    void EnemyGetDamage(EnemyView& enemy) { _raise(OnEnemyGetDamage, enemy); }
    void EnemyKilled(EnemyView& enemy) { _raise(OnEnemyKilled, enemy); }
    void MemberFinish(EnemyView& enemy) { _raise(OnMemberFinish, enemy); }
    void SetObjectSpawner(ObjectSpawnerView& view) { _raise(OnSetObjectSpawner, view); }
    void DeleteObjectSpawner(ObjectSpawnerView& view) { _raise(OnDeleteObjectSpawner, view); }
    void StartSlowMode() { _raise(OnStartSlowMode); }
    void EndingSlowMode() { _raise(OnEndingSlowMode); }
    void AddFallingObject(GameObject& obj) { _raise(OnAddFallingObject, obj); }
    void UpdateIronSourceParameters(bool value) { _raise(OnUpdateIronSourceParameters, value); }
    void AskingRewardedVideo(const std::shared_ptr<IGetReward>& rewardInstance)
    {
        _raise(OnAskingRewardedVideo, rewardInstance);
    }
    void UnlockSkinEvent(PlayerSkinUIView& skin) { _raise(OnUnlockSkinEvent, skin); }
    void RewardMoney() { _raise(OnRewardMoney); }

private:
    BatchedRaise _raise;
};
