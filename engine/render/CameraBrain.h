#pragma once
// CameraBrain: picks the live virtual camera and blends the main camera between them. Owned by
// the Renderer, which runs Update once per frame in LateFrame (the "camera update"), also in
// headless runs. Blends run on real time, so they finish while the game is paused.

#include "engine/render/CameraPose.h"

#include <cstdint>
#include <vector>

class VirtualCamera;

class CameraBrain {
public:
    void Add(VirtualCamera& camera);     // also a raise
    void Remove(VirtualCamera& camera);
    void NoteRaised(VirtualCamera& camera);

    // Chooses the live camera and advances the blend by `dt` seconds. `current` is the main
    // camera's pose now (the start of a new blend); `baseFov` is its own field of view, for
    // virtual cameras that set none. Returns false when no virtual camera exists: the main camera
    // then keeps its own pose.
    bool Update(float dt, const CameraPose& current, float baseFov, CameraPose& out);

    // The live camera as of the last Update, or nullptr.
    VirtualCamera* Live() const { return _live; }
    bool IsBlending() const { return _blendDuration > 0.0f && _blendElapsed < _blendDuration; }
    // 0..1 through the current blend; 1 when not blending.
    float BlendProgress() const;
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }

private:
    VirtualCamera* Choose() const;

    std::vector<VirtualCamera*> _cameras;
    VirtualCamera* _live = nullptr;
    bool _hadLive = false;
    uint64_t _nextStamp = 1;
    CameraPose _blendFrom;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
};
