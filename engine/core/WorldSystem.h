#pragma once
// A WorldSystem is an engine service (physics, animation, rendering, input, scenes) that the World
// calls at fixed points of every frame. Systems run in the order they were added.

class Component;
class GameObject;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Start of the frame: scene loads take effect, platform events and input are read.
    virtual void BeginFrame() {}
    // One fixed step, after FixedUpdate: the physics step and its contact callbacks.
    virtual void FixedStep(float /*dt*/) {}
    // After Update, delayed calls and routines: animation and the IK pass.
    virtual void Animate() {}
    // After LateUpdate: virtual cameras and rendering.
    virtual void LateFrame() {}
    // After the frame's destruction pass.
    virtual void EndFrame() {}
    // A component is about to be deleted (after its OnDestroy).
    virtual void OnComponentDestroyed(Component&) {}
    // The platform paused (window hidden, app in the background) or resumed the app; called
    // after the components' OnApplicationPause.
    virtual void OnApplicationPause(bool /*paused*/) {}
};
