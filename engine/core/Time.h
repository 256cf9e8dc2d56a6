#pragma once
// Frame time: game time (scaled by the time scale), real time, the frame's steps and the fixed
// step. The World advances it from its Clock once per frame; game code only reads it and sets the
// time scale.

#include <cstdint>

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A frame longer than this is treated as this long, so a stall does not explode the physics.
    static constexpr float kMaxDeltaTime = 0.25f;

    float GameTime() const { return static_cast<float>(_gameTime); }
    double GameTimeExact() const { return _gameTime; }
    float RealTime() const { return static_cast<float>(_realTime); }
    double RealTimeExact() const { return _realTime; }
    // Inside FixedUpdate this is the fixed step, elsewhere the frame's scaled step.
    float DeltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    int64_t FrameCount() const { return _frameCount; }
    float TimeScale() const { return _timeScale; }
    // Negative and NaN scales read as 0 (stopped), so game time can never run backwards or go NaN.
    void SetTimeScale(float scale) { _timeScale = scale > 0.0f ? scale : 0.0f; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class World;
    double _gameTime = 0.0;
    double _realTime = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    int64_t _frameCount = 0;
    float _timeScale = 1.0f;
    bool _inFixedStep = false;
};
