#pragma once
// BaseController: the base of every controller, the plain object (not a component) that holds the
// game logic of one subsystem. A controller registers itself with the main controller while it is
// being constructed and lives for the whole run; the main controller owns it.
//
// Overriding Execute or LateExecute is not enough to take part in the frame passes: the class must
// also implement IExecute or ILateExecute. The passes do not look at IsActive; a controller that
// must idle while inactive tests it in its own Execute.

#include "game/core/ControllerInterfaces.h"

class MainController;

class BaseController : public IInitialize {
public:
    explicit BaseController(MainController& main);
    ~BaseController() override = default;
    BaseController(const BaseController&) = delete;
    BaseController& operator=(const BaseController&) = delete;

    MainController& Main() const { return *_main; }
    bool IsActive() const { return _isActive; }

protected:
    virtual void SetState(bool state) { _isActive = state; }

public:
    void Initialize() override {}
    virtual void Execute() {}
    virtual void LateExecute() {}
    virtual void Enable() { SetState(true); }
    virtual void Disable() { SetState(false); }

private:
    bool _isActive = true;
    MainController* _main = nullptr;
};
