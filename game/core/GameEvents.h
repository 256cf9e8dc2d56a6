#pragma once
// GameEvents: the hub of game-flow, money, camera, player, enemy, spawner, slow-motion,
// advertising and skin events. One lives in the start scene; `Current` points at the newest one
// (a second hub replaces it, and handlers subscribed on the first stay with the first).
//
// Every event OnX has a raising method X (SetActiveCamera raises OnSettingActiveCamera). Handlers
// run synchronously in subscription order inside the raise; raising without handlers does nothing
// and no raise allocates. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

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

    void GeneralApplicationPause(bool isPaused) { OnGeneralApplicationPause.Raise(isPaused); }
    void SceneLoad() { OnSceneLoad.Raise(); }
    void SceneChanged() { OnSceneChanged.Raise(); }
    void LevelStart() { OnLevelStart.Raise(); }
    void LevelEnd() { OnLevelEnd.Raise(); }
    void LevelComplete() { OnLevelComplete.Raise(); }
    void LevelFailed() { OnLevelFailed.Raise(); }
    void GamePaused() { OnGamePaused.Raise(); }
    void GameResumed() { OnGameResumed.Raise(); }
    void NextLevel() { OnNextLevel.Raise(); }
    void LevelRestart() { OnLevelRestart.Raise(); }
    void AddMoney(int value) { OnAddMoney.Raise(value); }
    void RemoveMoney(int value) { OnRemoveMoney.Raise(value); }
    void GetCurrentMoney(int money) { OnGetCurrentMoney.Raise(money); }
    void GetBank(int bank) { OnGetBank.Raise(bank); }
    void SetActiveCamera(const std::string& cameraName) { OnSettingActiveCamera.Raise(cameraName); }
    void PlayerGetHit() { OnPlayerGetHit.Raise(); }
    void PlayerCollideEnemy(Collider& collider) { OnPlayerCollideEnemy.Raise(collider); }
    void PlayerAttackStart() { OnPlayerAttackStart.Raise(); }
    void PlayerAttackEnd() { OnPlayerAttackEnd.Raise(); }
    void SelectSkin(const std::string& skinName) { OnSelectSkin.Raise(skinName); }
    void PlayerControllerSetActive(bool value) { OnPlayerControllerSetActive.Raise(value); }
    void EnemyGetDamage(EnemyView& enemy) { OnEnemyGetDamage.Raise(enemy); }
    void EnemyKilled(EnemyView& enemy) { OnEnemyKilled.Raise(enemy); }
    void MemberFinish(EnemyView& enemy) { OnMemberFinish.Raise(enemy); }
    void SetObjectSpawner(ObjectSpawnerView& view) { OnSetObjectSpawner.Raise(view); }
    void DeleteObjectSpawner(ObjectSpawnerView& view) { OnDeleteObjectSpawner.Raise(view); }
    void StartSlowMode() { OnStartSlowMode.Raise(); }
    void EndingSlowMode() { OnEndingSlowMode.Raise(); }
    void AddFallingObject(GameObject& obj) { OnAddFallingObject.Raise(obj); }
    void UpdateIronSourceParameters(bool value) { OnUpdateIronSourceParameters.Raise(value); }
    void AskingRewardedVideo(const std::shared_ptr<IGetReward>& rewardInstance)
    {
        OnAskingRewardedVideo.Raise(rewardInstance);
    }
    void UnlockSkinEvent(PlayerSkinUIView& skin) { OnUnlockSkinEvent.Raise(skin); }
    void RewardMoney() { OnRewardMoney.Raise(); }
};
