/*
 * Picks one virtual camera per Update by priority, then by latest raise stamp, and outputs its
 * pose or a blend towards it. A blend runs from a pose frozen at the switch to a target computed
 * anew each frame, so it follows a camera that moves meanwhile. The registered pointers are not
 * owned here: a camera must be removed before it is destroyed.
 */
#include "engine/render/CameraBrain.h"

#include "engine/render/VirtualCamera.h"

#include <algorithm>

CameraPose Interpolate(const CameraPose& a, const CameraPose& b, float t)
{
    t = math::Clamp01(t);
    CameraPose p;
    p.position = a.position + (b.position - a.position) * t;
    p.rotation = math::Slerp(a.rotation, b.rotation, t);
    p.fieldOfView = math::Lerp(a.fieldOfView, b.fieldOfView, t);
    return p;
}

void CameraBrain::Add(VirtualCamera& camera)
{
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
    NoteRaised(camera);
}

void CameraBrain::Remove(VirtualCamera& camera)
{
    std::erase(_cameras, &camera);
    // _hadLive stays true, which is what makes that next change a blend and not a cut.
    if (_live == &camera) _live = nullptr;  // the next Update blends to whoever is next
}

void CameraBrain::NoteRaised(VirtualCamera& camera) { camera._raiseStamp = _nextStamp++; }

VirtualCamera* CameraBrain::Choose() const
{
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras) {
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->RaiseStamp() > best->RaiseStamp()))
            best = c;
    }
    return best;
}

float CameraBrain::BlendProgress() const
{
    if (!IsBlending()) return 1.0f;
    return _blendElapsed / _blendDuration;
}

bool CameraBrain::Update(float dt, const CameraPose& current, float baseFov, CameraPose& out)
{
    VirtualCamera* next = Choose();
    if (!next) {
        _live = nullptr;
        _hadLive = false;
        _blendDuration = 0.0f;
        return false;
    }
    if (next != _live) {
        // The first camera ever (or after none) cuts; later changes blend from the view as it is.
        if (_hadLive && next->BlendTime() > 0.0f) {
            // A switch in the middle of a blend also starts from the view as shown, so the picture
            // does not jump.
            _blendFrom = current;
            // The switching frame's dt is not counted: its output is still the starting pose.
            _blendElapsed = 0.0f;
            _blendDuration = next->BlendTime();
        } else {
            _blendDuration = 0.0f;
        }
        _live = next;
        _hadLive = true;
    } else if (IsBlending()) {
        _blendElapsed += dt > 0.0f ? dt : 0.0f;
    }
    CameraPose target = _live->ComputePose(baseFov);
    if (!IsBlending()) {
        _blendDuration = 0.0f;
        out = target;
        return true;
    }
    float t = _blendElapsed / _blendDuration;
    // A quarter of the way through, t = 0.25 gives a weight of about 0.16; halfway gives 0.5.
    out = Interpolate(_blendFrom, target, t * t * (3.0f - 2.0f * t));  // ease in and out
    return true;
}
