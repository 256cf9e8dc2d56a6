#pragma once
// MainController: the composition root of the game, one component in the start scene that lives
// for the whole run.
//
// When it wakes it keeps its object across scene loads and builds the controllers in the order of
// the ControllerList service; the player character is created at the start point when the first
// entry asks for it (and at the latest once the list is done). On its first frame it initialises
// every controller in list order and then runs the entries' first-frame hooks (the game mode's
// loads the current level); from then on it calls Execute on every controller that implements
// IExecute in Update, and LateExecute on those that implement ILateExecute in LateUpdate.
// Controllers must not add or remove controllers while a pass is running.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"
#include "game/core/BaseController.h"

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

class ControllerSetup;
class Fields;
class GameObject;
class Prefab;

class MainController : public Component {
public:
    static void Describe(Fields& f);

    // Challenge flag: set when the level counter wraps after the last level; not persisted.
    bool IsDermische = false;

    // Appends the controller unless the list already holds that very object.
    void AddController(BaseController* controller);
    // Removes the controller if it is listed; the object itself is not disposed.
    void RemoveController(BaseController* controller);
    // The first listed controller whose run-time class is exactly T, or null. Asking for a base
    // class does not find controllers of derived classes.
    template <class T>
    T* GetController() const
    {
        for (BaseController* c : _controllers)
            if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
        return nullptr;
    }
    const std::vector<BaseController*>& Controllers() const { return _controllers; }

    // Keeps a controller that registered itself while being constructed; the main controller owns
    // it for the rest of the run. Returns the controller (null stays null).
    BaseController* Adopt(std::unique_ptr<BaseController> controller);

    bool UseMouse() const { return _useMouse; }
    // The player character created when the main controller woke, or null.
    GameObject* PlayerObject() const { return _playerView.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class ControllerSetup;

    void CreateControllers();
    void RefreshPasses();
    Vector3 PlayerStartPosition();
    void CreatePlayer();

    // Set in the scene data.
    Ref<GameObject> _playerStarterPoint;
    Asset<Prefab> _playerPrefab;
    Ref<GameObject> _playerView;
    Ref<GameObject> _mainCameraPrefab;
    bool _useMouse = true;

    // Set at run time.
    std::vector<BaseController*> _controllers;
    // Who takes part in each pass, worked out once after the list changed.
    std::vector<std::pair<BaseController*, IExecute*>> _executing;
    std::vector<std::pair<BaseController*, ILateExecute*>> _lateExecuting;
    bool _passesStale = false;
    std::vector<std::unique_ptr<BaseController>> _owned;
    // The first-frame hooks of the list's entries with the controller each one made.
    std::vector<std::pair<BaseController*, std::function<void(BaseController&)>>> _firstFrameHooks;
};
