// One frame of an Animator: the state graph, the pose, the curves and the events. Runs over the
// AnimationSystem's scratch buffers; nothing here allocates once the buffers have grown to the
// controller (which the animator asks for when it gets its controller).

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace {

// The two neighbouring motions of a 1D blend at `value`, and the weight of the second.
struct BlendPair {
    size_t a = 0, b = 0;
    float weightB = 0.0f;
};

BlendPair PairAt(const AnimatorState& s, float value)
{
    BlendPair p;
    const auto& m = s.motions;
    if (s.blendParameter < 0 || m.size() < 2 || value <= m.front().threshold) return p;
    if (value >= m.back().threshold) {
        p.a = p.b = m.size() - 1;
        return p;
    }
    for (size_t i = 0; i + 1 < m.size(); ++i)
        if (value < m[i + 1].threshold) {
            float span = m[i + 1].threshold - m[i].threshold;
            p.a = i;
            p.b = i + 1;
            p.weightB = span > 1e-9f ? (value - m[i].threshold) / span : 1.0f;
            break;
        }
    return p;
}

bool StateLoops(const AnimatorState& s) { return !s.motions.empty() && s.motions[0].clip->loop; }

}  // namespace

void Animator::Evaluate(float deltaTime, AnimationScratch& scratch)
{
    const AnimatorController* c = Controller();
    if (!c || c->states.empty()) return;
    if (!_bound) Bind();
    if (_current.state < 0) _current.state = c->defaultState;

    StepStateMachine(deltaTime * _speed);

    const size_t slots = c->curveSlots.size();
    scratch.blender.Begin();
    scratch.curves.resize(slots);
    std::fill(scratch.curves.begin(), scratch.curves.end(), 0.0f);
    scratch.passes.clear();
    scratch.events.clear();
    if (_inTransition) {
        float w = _fadeDuration > 0.0f ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 1.0f;
        if (_fadeFromFrozen) {
            scratch.blender.Add(_frozenPose, 1.0f - w);
            for (size_t i = 0; i < slots; ++i) scratch.curves[i] += _frozenCurves[i] * (1.0f - w);
        } else {
            SampleState(_current, 1.0f - w, scratch);
        }
        SampleState(_next, w, scratch);
    } else {
        SampleState(_current, 1.0f, scratch);
    }
    scratch.blender.Resolve(_pose);
    WritePose(_pose);

    float total = scratch.blender.TotalWeight();
    if (total > 0.0f)
        for (size_t i = 0; i < slots; ++i)
            _parameters[static_cast<size_t>(c->curveSlots[i].parameter)].value = scratch.curves[i] / total;

    FireEvents(scratch);
    // The IK goals start from these poses; a pass that moves something makes them again.
    StoreWorldPoses();
    // An event may have replaced the controller; the IK pass asks again.
    c = Controller();
    if (c && c->ikPass && IsActiveAndEnabled() && !IsDestroyed() && RunIKPass()) StoreWorldPoses();
}

// ---------------------------------------------------------------- the state graph

void Animator::StepStateMachine(float dt)
{
    TryTransitions(dt);
    if (!_fadeFromFrozen) Advance(_current, dt);
    if (_inTransition) {
        Advance(_next, dt);
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration * (1.0f - 1e-6f)) {
            _current = _next;
            _inTransition = false;
            _fadeFromFrozen = false;
        }
    }
}

bool Animator::TryTransitions(float dt)
{
    const AnimatorController& c = *Controller();
    int shown = _inTransition ? _next.state : _current.state;
    for (int index : c.anyStateTransitions) {
        const AnimatorTransition& t = c.transitions[static_cast<size_t>(index)];
        if (t.to == shown && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t, dt)) {
            StartTransition(t);
            return true;
        }
    }
    // A cross-fade runs to its end before the state it leads to may leave again; only any-state
    // transitions interrupt it.
    if (_inTransition) return false;
    for (int index : c.states[static_cast<size_t>(_current.state)].transitions) {
        const AnimatorTransition& t = c.transitions[static_cast<size_t>(index)];
        if (ConditionsHold(t, dt)) {
            StartTransition(t);
            return true;
        }
    }
    return false;
}

bool Animator::ConditionsHold(const AnimatorTransition& t, float dt) const
{
    const AnimatorController& c = *Controller();
    if (t.hasExitTime) {
        // Whether this frame's step reaches the exit time.
        double now = _current.time;
        double next = now + dt * c.states[static_cast<size_t>(_current.state)].speed / StateLength(_current.state);
        bool reached;
        if (t.exitTime < 1.0f && StateLoops(c.states[static_cast<size_t>(_current.state)])) {
            // In a loop it comes round once per cycle.
            double a = now - t.exitTime, b = next - t.exitTime;
            reached = std::floor(b) > std::floor(a) || (_current.fresh && a == std::floor(a));
        } else {
            reached = next >= t.exitTime;
        }
        if (!reached) return false;
    }
    for (const AnimatorCondition& cond : t.conditions) {
        const Parameter& p = _parameters[static_cast<size_t>(cond.parameter)];
        bool holds = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If: holds = p.set; break;
            case AnimatorConditionMode::IfNot: holds = !p.set; break;
            case AnimatorConditionMode::Greater: holds = p.value > cond.threshold; break;
            case AnimatorConditionMode::Less: holds = p.value < cond.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::StartTransition(const AnimatorTransition& t)
{
    const AnimatorController& c = *Controller();
    // Taking a transition consumes the triggers it tested.
    for (const AnimatorCondition& cond : t.conditions)
        if (cond.mode == AnimatorConditionMode::If &&
            c.parameters[static_cast<size_t>(cond.parameter)].type == AnimatorParameterType::Trigger)
            _parameters[static_cast<size_t>(cond.parameter)].set = false;
    StartFade(t.to, t.duration);
}

void Animator::StartFade(int state, float duration)
{
    Playback target;
    target.state = state;
    if (duration <= 0.0f) {
        _current = target;
        _inTransition = false;
        _fadeFromFrozen = false;
        return;
    }
    if (_inTransition) {
        // Interrupted: fade out of a still of what is shown now, so nothing jumps.
        const AnimatorController& c = *Controller();
        _frozenPose = _pose;
        for (size_t i = 0; i < c.curveSlots.size() && i < _frozenCurves.size(); ++i)
            _frozenCurves[i] = _parameters[static_cast<size_t>(c.curveSlots[i].parameter)].value;
        _fadeFromFrozen = true;
        _current = _next;
    }
    _next = target;
    _inTransition = true;
    _fadeElapsed = 0.0f;
    _fadeDuration = duration;
}

void Animator::Advance(Playback& p, float dt)
{
    const AnimatorController& c = *Controller();
    p.previous = p.time;
    p.includeStart = p.fresh;
    p.fresh = false;
    double length = StateLength(p.state);
    if (length > 1e-6) p.time += dt * c.states[static_cast<size_t>(p.state)].speed / length;
}

// ---------------------------------------------------------------- the pose

void Animator::SampleState(const Playback& p, float weight, AnimationScratch& scratch)
{
    if (!(weight > 0.0f)) return;
    const AnimatorController& c = *Controller();
    const AnimatorState& s = c.states[static_cast<size_t>(p.state)];
    if (s.motions.empty()) {
        scratch.sample.SetRest();
        scratch.blender.Add(scratch.sample, weight);
        for (size_t i = 0; i < c.curveSlots.size(); ++i) scratch.curves[i] += c.curveSlots[i].defaultValue * weight;
        return;
    }
    BlendPair pair = PairAt(s, s.blendParameter >= 0 ? _parameters[static_cast<size_t>(s.blendParameter)].value : 0.0f);
    const size_t picks[2] = {pair.a, pair.b};
    const float weights[2] = {pair.a == pair.b ? 1.0f : 1.0f - pair.weightB, pair.a == pair.b ? 0.0f : pair.weightB};
    for (int k = 0; k < 2; ++k) {
        float w = weight * weights[k];
        if (!(w > 0.0f)) continue;
        const AnimatorMotion& motion = s.motions[picks[k]];
        const AnimationClip& clip = *motion.clip;
        float t = ClipLocalTime(clip, p.time * clip.length);
        SampleClip(clip, t, scratch.sample);
        scratch.blender.Add(scratch.sample, w);
        for (size_t i = 0; i < c.curveSlots.size(); ++i) {
            int curve = motion.curveOfSlot[i];
            float v = curve >= 0 ? SampleCurve(clip, clip.curves[static_cast<size_t>(curve)], t)
                                 : c.curveSlots[i].defaultValue;
            scratch.curves[i] += v * w;
        }
        if (!clip.events.empty()) scratch.passes.push_back({&clip, p.previous, p.time, p.includeStart});
    }
}

void Animator::WritePose(const Pose& pose)
{
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        GameObject* object = _bones[i].object.Get();
        if (!object) continue;
        Transform& t = object->GetTransform();
        t.SetLocalRotation(_bones[i].restRotation * pose.rotations[i]);
        // Every bone goes back to its rest offset, so a pose after a ragdoll is whole again.
        t.SetLocalPosition(i == BoneIndex(HumanBodyBones::Hips) ? _bones[i].restPosition + pose.hipsOffset
                                                                 : _bones[i].restPosition);
    }
}

// ---------------------------------------------------------------- events

namespace {

// Appends the events a clip passed between two normalised times.
void CollectEvents(const AnimationScratch::ClipPass& pass, std::vector<AnimationScratch::PendingEvent>& out)
{
    const AnimationClip& clip = *pass.clip;
    const double length = clip.length;
    auto collect = [&](double from, double to, bool includeFrom) {
        for (size_t i = 0; i < clip.events.size(); ++i) {
            double t = clip.events[i].time;
            if ((includeFrom ? t >= from : t > from) && t <= to) out.push_back({&clip, i});
        }
    };
    if (pass.to < pass.from) return;  // time never runs back within a step
    if (!clip.loop) {
        double from = std::clamp(pass.from, 0.0, 1.0) * length;
        double to = std::clamp(pass.to, 0.0, 1.0) * length;
        if (to > from || pass.includeStart) collect(from, to, pass.includeStart);
        return;
    }
    if (pass.to - pass.from >= 1.0) {
        collect(0.0, length, true);  // a whole loop or more in one step: each event once
        return;
    }
    double fromCycle = std::floor(pass.from), toCycle = std::floor(pass.to);
    double from = (pass.from - fromCycle) * length;
    double to = (pass.to - toCycle) * length;
    if (fromCycle == toCycle) {
        if (to > from || pass.includeStart) collect(from, to, pass.includeStart);
    } else {
        collect(from, length, pass.includeStart);
        collect(0.0, to, true);
    }
}

}  // namespace

void Animator::FireEvents(AnimationScratch& scratch)
{
    for (const AnimationScratch::ClipPass& pass : scratch.passes) CollectEvents(pass, scratch.events);
    if (scratch.events.empty()) return;
    // A receiver may replace the controller; its clips must outlive this loop.
    std::shared_ptr<const AnimatorController> keep = _controllerAsset.Shared();
    GameObject& object = GetGameObject();
    for (const AnimationScratch::PendingEvent& e : scratch.events) {
        const std::string& function = e.clip->events[e.event].function;
        bool taken = false;
        // By index: a receiver may add components while it runs.
        for (size_t i = 0; i < object.Components().size(); ++i) {
            Component* component = object.Components()[i].get();
            if (component->IsDestroyed()) continue;
            if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component))
                taken = receiver->OnAnimationEvent(function) || taken;
        }
        if (!taken && FirstWarning(AnimatorHash(function)))
            GetLog().Warning("Animator on '{}': event '{}' of clip '{}' has no receiver", object.Name(), function,
                             e.clip->name);
    }
}
