/*
 * Holds the current level number and the win count and turns game events into scene changes and
 * time scale settings. The constructor reads both numbers from the store, Initialize subscribes
 * the handlers, and the first-frame hook requests the first level. From then on LevelComplete only
 * advances and stores the numbers, while LoadLevel acts on them. The flags in _scenesList tell
 * LoadNewScene which scenes it has to unload.
 */
#include "game/level/GameModeController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/core/SaturatingMath.h"
#include "game/core/SaveKeyManager.h"

namespace {
const std::string kLevelChangeCamera = "Up-to-up Virtual Camera";
}

GameModeController::GameModeController(MainController& main)
    : BaseController(main), _saveData(main.GetWorld()), _levelNamePrefix("Level"), _maxLevelIndex(10)
{
    // Taken as stored, without a range check; LoadLevel does that before the number is used.
    _curretLevelIndex = LoadIntOrWarn(_saveData, SaveKeyManager::LevelNumber, main.GetLog());
    _completedLevelValue = LoadIntOrWarn(_saveData, SaveKeyManager::ComplitedLevelValue, main.GetLog());
}

void GameModeController::Initialize()
{
    GameEvents* events = GameEvents::Current;
    if (!events) {
        Main().GetLog().Warning("GameModeController: no GameEvents hub; the level flow will not react to events");
        return;
    }
    events->OnLevelStart.Subscribe(this, &GameModeController::StartGame);
    events->OnGamePaused.Subscribe(this, &GameModeController::PauseGame);
    events->OnGameResumed.Subscribe(this, &GameModeController::ResumeGame);
    events->OnLevelComplete.Subscribe(this, &GameModeController::LevelComplete);
    // Next and restart share a handler because LoadLevel just plays the current index. OnNextLevel
    // moves on only if OnLevelComplete has advanced the index before it.
    events->OnNextLevel.Subscribe(this, &GameModeController::LoadLevel);
    events->OnLevelRestart.Subscribe(this, &GameModeController::LoadLevel);
}

void GameModeController::LoadLevel()
{
    // An old or damaged store may hold a number that names no level: play the first one and carry
    // on from there, so the next win stores a valid number again.
    if (_curretLevelIndex < 0 || _curretLevelIndex > _maxLevelIndex) {
        Main().GetLog().Warning("Stored level number {} has no scene; loading {}0 instead", _curretLevelIndex,
                                _levelNamePrefix);
        _curretLevelIndex = 0;
    }
    LoadNewScene(_levelNamePrefix + std::to_string(_curretLevelIndex));
}

void GameModeController::LoadNewScene(const std::string& sceneName)
{
    // Cleared first because insert does not overwrite: an old entry would keep its outdated flag.
    _scenesListTemp.clear();
    for (const auto& entry : _scenesList) _scenesListTemp.insert(entry);
    // The copy is walked because unloading changes the flags in the original.
    for (const auto& [name, loaded] : _scenesListTemp)
        if (loaded) UnloadAsyncScene(name);
    // Must follow the unloading. A restart uses the same name, and unloading afterwards would set
    // the flag of the newly requested scene back to false.
    LoadAsyncScene(sceneName);

    // These go out as soon as the load is requested, so listeners cannot count on the new scene
    // being there yet.
    if (GameEvents* events = GameEvents::Current) {
        events->SetActiveCamera(kLevelChangeCamera);
        events->SceneChanged();
        events->PlayerControllerSetActive(false);
    }
}

void GameModeController::LoadAsyncScene(const std::string& sceneName)
{
    if (!_scenesList.contains(sceneName)) AddSceneToList(sceneName);
    if (auto* scenes = Main().GetWorld().GetSystem<SceneManager>())
        scenes->LoadScene(sceneName);
    else
        Main().GetLog().Warning("GameModeController: no scene manager; {} cannot be loaded", sceneName);
    Main().GetLog().Info("Scene {} was loaded", sceneName);
    _scenesList[sceneName] = true;
}

void GameModeController::UnloadAsyncScene(const std::string& sceneName)
{
    auto it = _scenesList.find(sceneName);
    // A name that is unknown or already marked unloaded is ignored, so no second unload is
    // requested for it.
    if (it == _scenesList.end() || !it->second) return;
    if (auto* scenes = Main().GetWorld().GetSystem<SceneManager>()) scenes->UnloadSceneAsync(sceneName);
    Main().GetLog().Info("Scene {} was unloaded", sceneName);
    it->second = false;
}

void GameModeController::AddSceneToList(const std::string& sceneName)
{
    _scenesList.emplace(sceneName, false);
    Main().GetLog().Info("Scene {} was added in sceneList", sceneName);
}

void GameModeController::LevelComplete()
{
    ++_curretLevelIndex;
    // The count never wraps: at the end of int it stays there.
    _completedLevelValue = saturating::Add(_completedLevelValue, 1);
    // The maximum is itself a level: winning 9 leads to 10, while winning 10 gives 11 and wraps to
    // 0. The wrap comes before the save, so the store receives 0 and not 11.
    if (_curretLevelIndex > _maxLevelIndex) {
        Main().IsDermische = true;
        _curretLevelIndex = 0;
    }
    Main().GetLog().Warning(std::to_string(_completedLevelValue));
    // One transaction: a crash between the two would leave the count behind the level for good.
    SaveBatch batch(_saveData);
    // Both saves have to stay within the lifetime of `batch`, which lasts to the end of the
    // function.
    _saveData.SaveData(_curretLevelIndex, SaveKeyManager::LevelNumber);
    _saveData.SaveData(_completedLevelValue, SaveKeyManager::ComplitedLevelValue);
}

void GameModeController::SetTimeScale(float scale) { Main().GetWorld().GetTime().SetTimeScale(scale); }
// Loading a level leaves the time scale alone, so after a level is left while paused it is this
// handler that gets time running again.
void GameModeController::StartGame() { SetTimeScale(1.0f); }
void GameModeController::PauseGame() { SetTimeScale(0.0f); }
void GameModeController::ResumeGame() { SetTimeScale(1.0f); }

ControllerEntry GameModeControllerEntry()
{
    ControllerEntry entry = Construct<GameModeController>();
    // The cast holds because this same entry constructs the object as a GameModeController.
    entry.firstFrame = [](BaseController& made) { static_cast<GameModeController&>(made).LoadLevel(); };
    return entry;
}
