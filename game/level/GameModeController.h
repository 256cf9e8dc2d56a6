#pragma once
// GameModeController: the level sequence and the game's time scale.
//
// Levels are the scenes "Level0" to "Level10", loaded additively beside the start scene; at most
// one is loaded at a time. The index of the level to play and the number of levels won are kept
// in the store. A win advances the index (after Level10 it wraps to 0 and turns on the main
// controller's challenge flag); the next level is loaded only on OnNextLevel, and OnLevelRestart
// reloads the same one. Level start and resume set the time scale to 1, pause sets it to 0.
// Scene loads and unloads are requests that complete on later frames; the bookkeeping flags record
// what was requested.

#include "game/core/BaseController.h"
#include "game/core/ControllerList.h"
#include "game/core/SaveDataRepo.h"
#include "game/level/GameMode.h"

#include <string>
#include <unordered_map>

class GameModeController final : public BaseController, public IExecute {
public:
    explicit GameModeController(MainController& main);

    ::GameMode GameMode() const { return _gameMode; }
    int CurrentLevelIndex() const { return _curretLevelIndex; }
    int CompletedLevelValue() const { return _completedLevelValue; }
    int MaxLevelIndex() const { return _maxLevelIndex; }
    // Every level scene ever requested, with whether it is loaded now.
    const std::unordered_map<std::string, bool>& ScenesList() const { return _scenesList; }

    void Initialize() override;
    void Execute() override {}

    // Loads the level of the current index, replacing the loaded one.
    void LoadLevel();
    void LoadNewScene(const std::string& sceneName);

private:
    void LoadAsyncScene(const std::string& sceneName);
    void UnloadAsyncScene(const std::string& sceneName);
    void AddSceneToList(const std::string& sceneName);

    void LevelComplete();
    void StartGame();
    void PauseGame();
    void ResumeGame();
    void SetTimeScale(float scale);

    ::GameMode _gameMode = ::GameMode::Level;
    SaveDataRepo _saveData;
    std::string _levelNamePrefix;
    int _maxLevelIndex = 0;
    int _curretLevelIndex = 0;
    int _completedLevelValue = 0;
    std::unordered_map<std::string, bool> _scenesList;
    std::unordered_map<std::string, bool> _scenesListTemp;
};

// The main controller's entry: constructed from the main controller; on the first frame, once every
// controller is initialised, it loads the level of the stored index.
ControllerEntry GameModeControllerEntry();
