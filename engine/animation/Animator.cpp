/*
 * Starts and restarts a character's playback, guards its parameters, jumps between states, finds
 * its bones and keeps their world poses. Awake joins the AnimationSystem and calls Restart, which
 * sizes the parameter list to the controller, so an index found in the controller also fits the
 * animator's own list. Setters and getters go through ParameterIndex, which turns a bad request
 * into one warning and no change. Bones are bound at the first question about one. StoreWorldPoses
 * stamps its results with the frame number, and BoneWorldPose uses them only while that frame
 * lasts.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/WorldPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"

#include <algorithm>
#include <cmath>

void Animator::Describe(Fields& f)
{
    f.Add("_controller", &Animator::_controllerAsset);
    f.Add("_speed", &Animator::_speed);
}

Animator::~Animator()
{
    // OnDestroy and the system's own destructor both clear _system, so a pointer still set here
    // leads to a live system.
    if (_system) _system->Remove(*this);
}

void Animator::Awake()
{
    // Written as a negated >= so that NaN, which fails every comparison, is caught along with
    // negative speeds; infinity needs the second test.
    if (!(_speed >= 0.0f) || !std::isfinite(_speed)) {
        GetLog().Warning("Animator on '{}': speed {} is not a playback rate; using 1", GetGameObject().Name(), _speed);
        _speed = 1.0f;
    }
    // The system is looked up before Restart because Restart reserves scratch space through it. In
    // a world without one _system stays null and those calls are skipped.
    _system = GetWorld().GetSystem<AnimationSystem>();
    if (_system) _system->Add(*this);
    Restart();
}

void Animator::OnDestroy()
{
    if (_system) _system->Remove(*this);
    // Cleared so that the destructor does not ask for removal again.
    _system = nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    _controllerAsset = Asset<AnimatorController>(controller ? controller->name : std::string(), std::move(controller));
    Restart();
}

// Rebuilds all playback state from the controller. Without a controller the lists end up empty and
// the current state is -1, which the state queries answer with an empty info.
void Animator::Restart()
{
    const AnimatorController* c = Controller();
    _parameters.assign(c ? c->parameters.size() : 0, Parameter{});
    if (c)
        for (size_t i = 0; i < c->parameters.size(); ++i) {
            _parameters[i].value = c->parameters[i].defaultFloat;
            // Only a bool takes its default from the controller; a trigger starts unset whatever
            // defaultBool says.
            _parameters[i].set = c->parameters[i].type == AnimatorParameterType::Bool && c->parameters[i].defaultBool;
        }
    _current = Playback{};
    _current.state = c ? c->defaultState : -1;
    _next = Playback{};
    _inTransition = false;
    _fadeFromFrozen = false;
    _fadeElapsed = _fadeDuration = 0.0f;
    _frozenCurves.assign(c ? c->curveSlots.size() : 0, 0.0f);
    // Growing the shared buffers here, when the controller becomes known, keeps that allocation
    // out of the animation step.
    if (_system && c) _system->Reserve(c->curveSlots.size(), c->maxMotions);
}

void Animator::SetSpeed(float speed)
{
    // Zero is accepted. A refused value leaves the old speed in place, unlike in Awake, which
    // falls back to 1.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        GetLog().Warning("Animator on '{}': speed {} refused; clips do not run backwards", GetGameObject().Name(), speed);
        return;
    }
    _speed = speed;
}

// ---------------------------------------------------------------- parameters

bool Animator::FirstWarning(int id) const
{
    // One list serves parameter ids and the state hashes from Play and CrossFade, so an id is
    // reported once whichever call meets it first. The list is mutable because the const getters
    // warn as well.
    if (std::find(_warned.begin(), _warned.end(), id) != _warned.end()) return false;
    _warned.push_back(id);
    return true;
}

// Gives an index that is valid in both the controller's parameters and _parameters, or -1 when the
// caller must do nothing. The name serves only the warning; calls by id pass it empty and are
// shown as "#id".
int Animator::ParameterIndex(int id, std::string_view name, AnimatorParameterType type, const char* operation) const
{
    const AnimatorController* c = Controller();
    int index = c ? c->FindParameter(id) : -1;
    if (index < 0) {
        if (FirstWarning(id))
            GetLog().Warning("Animator on '{}': {} of '{}' ignored: the controller has no such parameter",
                             GetGameObject().Name(), operation,
                             name.empty() ? fmt::format("#{}", static_cast<unsigned>(id)) : std::string(name));
        return -1;
    }
    const AnimatorParameter& p = c->parameters[static_cast<size_t>(index)];
    // GetBool and SetBool both ask for type Bool, so the operation's name has to tell them apart:
    // reading a trigger is allowed, setting one through SetBool is not.
    bool readsTrigger = type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger &&
                        std::string_view(operation) == "GetBool";
    if (p.type != type && !readsTrigger) {
        if (FirstWarning(id))
            GetLog().Warning("Animator on '{}': {} of '{}' ignored: it is a {}", GetGameObject().Name(), operation,
                             p.name,
                             p.type == AnimatorParameterType::Float  ? "float"
                             : p.type == AnimatorParameterType::Bool ? "bool"
                                                                     : "trigger");
        return -1;
    }
    return index;
}

void Animator::SetFloat(std::string_view name, float value) { SetFloatAt(StringToHash(name), name, value); }
void Animator::SetFloat(int id, float value) { SetFloatAt(id, {}, value); }
void Animator::SetFloatAt(int id, std::string_view name, float value)
{
    int i = ParameterIndex(id, name, AnimatorParameterType::Float, "SetFloat");
    if (i < 0) return;
    // A NaN would compare false with each blend threshold in StateLength, so no pair of clips
    // would match it. The last finite value is kept instead.
    if (!std::isfinite(value)) {
        if (FirstWarning(id))
            GetLog().Warning("Animator on '{}': SetFloat of '{}' with a value that is not finite ignored",
                             GetGameObject().Name(), Controller()->parameters[static_cast<size_t>(i)].name);
        return;
    }
    _parameters[static_cast<size_t>(i)].value = value;
}

float Animator::GetFloat(std::string_view name) const { return GetFloatAt(StringToHash(name), name); }
float Animator::GetFloat(int id) const { return GetFloatAt(id, {}); }
float Animator::GetFloatAt(int id, std::string_view name) const
{
    int i = ParameterIndex(id, name, AnimatorParameterType::Float, "GetFloat");
    // A missing or mistyped parameter reads as 0, the same as a real zero; HasParameter tells a
    // missing one apart.
    return i < 0 ? 0.0f : _parameters[static_cast<size_t>(i)].value;
}

void Animator::SetBool(std::string_view name, bool value) { SetFlag(StringToHash(name), name, value, AnimatorParameterType::Bool, "SetBool"); }
void Animator::SetBool(int id, bool value) { SetFlag(id, {}, value, AnimatorParameterType::Bool, "SetBool"); }
void Animator::SetTrigger(std::string_view name) { SetFlag(StringToHash(name), name, true, AnimatorParameterType::Trigger, "SetTrigger"); }
void Animator::SetTrigger(int id) { SetFlag(id, {}, true, AnimatorParameterType::Trigger, "SetTrigger"); }
void Animator::ResetTrigger(std::string_view name) { SetFlag(StringToHash(name), name, false, AnimatorParameterType::Trigger, "ResetTrigger"); }
void Animator::ResetTrigger(int id) { SetFlag(id, {}, false, AnimatorParameterType::Trigger, "ResetTrigger"); }
// Bools and triggers share the `set` flag, so setting a trigger is storing true and resetting it
// is storing false. The type passed in decides which parameters the call may touch.
void Animator::SetFlag(int id, std::string_view name, bool value, AnimatorParameterType type, const char* operation)
{
    int i = ParameterIndex(id, name, type, operation);
    if (i >= 0) _parameters[static_cast<size_t>(i)].set = value;
}

bool Animator::GetBool(std::string_view name) const { return GetBoolAt(StringToHash(name), name); }
bool Animator::GetBool(int id) const { return GetBoolAt(id, {}); }
bool Animator::GetBoolAt(int id, std::string_view name) const
{
    int i = ParameterIndex(id, name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && _parameters[static_cast<size_t>(i)].set;
}

bool Animator::HasParameter(int id) const
{
    const AnimatorController* c = Controller();
    return c && c->FindParameter(id) >= 0;
}

// ---------------------------------------------------------------- states

double Animator::StateLength(int state) const
{
    const AnimatorController* c = Controller();
    // With no controller, no state or no motions the length is one second rather than zero.
    if (!c || state < 0) return 1.0;
    const AnimatorState& s = c->states[static_cast<size_t>(state)];
    if (s.motions.empty()) return 1.0;
    if (s.blendParameter < 0) return s.motions[0].clip->length;
    // A blend's clips run in step, at the length their weights give.
    float v = _parameters[static_cast<size_t>(s.blendParameter)].value;
    const auto& m = s.motions;
    // Outside the range of thresholds the nearest end clip counts alone. This and the search below
    // rely on thresholds in ascending order.
    if (v <= m.front().threshold) return m.front().clip->length;
    if (v >= m.back().threshold) return m.back().clip->length;
    for (size_t i = 0; i + 1 < m.size(); ++i)
        if (v < m[i + 1].threshold) {
            // With thresholds 0 and 2, clip lengths 1.0 and 0.6 and v = 0.5, w is 0.25 and the
            // length is 1.0 * 0.75 + 0.6 * 0.25 = 0.9 seconds.
            float span = m[i + 1].threshold - m[i].threshold;
            // Thresholds that almost coincide would make this a division by nearly zero, so the
            // upper clip is taken whole.
            float w = span > 1e-9f ? (v - m[i].threshold) / span : 1.0f;
            return m[i].clip->length * (1.0f - w) + m[i + 1].clip->length * w;
        }
    // An ordinary v is below the last threshold by now and has matched a pair above; only NaN gets
    // this far.
    return m.back().clip->length;
}

// The layer argument is ignored here and in the queries below: there is one set of playback state.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const
{
    const AnimatorController* c = Controller();
    if (!c || _current.state < 0) return {};
    return {c->states[static_cast<size_t>(_current.state)].hash, static_cast<float>(_current.time),
            static_cast<float>(StateLength(_current.state))};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const
{
    const AnimatorController* c = Controller();
    // Both tests matter, since _next is not meaningful outside a cross-fade.
    if (!c || !_inTransition || _next.state < 0) return {};
    return {c->states[static_cast<size_t>(_next.state)].hash, static_cast<float>(_next.time),
            static_cast<float>(StateLength(_next.state))};
}

bool Animator::IsInTransition(int) const { return _inTransition; }

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int) const
{
    // Also keeps a fade of zero length from dividing by zero below; it reports progress 0 and
    // duration 0.
    if (!_inTransition || _fadeDuration <= 0.0f) return {};
    // Elapsed time can pass the duration: 0.3 of 0.25 seconds is reported as 1, not 1.2.
    return {std::min(1.0f, _fadeElapsed / _fadeDuration), _fadeDuration};
}

void Animator::Play(int stateHash, float normalizedTime)
{
    const AnimatorController* c = Controller();
    int state = c ? c->FindState(stateHash) : -1;
    // An unknown state leaves the present state and any cross-fade running.
    if (state < 0) {
        if (FirstWarning(stateHash))
            GetLog().Warning("Animator on '{}': Play of an unknown state ignored", GetGameObject().Name());
        return;
    }
    // Values above 1 are kept, because the integer part counts loops: 2.5 is halfway through the
    // third.
    if (!std::isfinite(normalizedTime) || normalizedTime < 0.0f) normalizedTime = 0.0f;
    // A new Playback is marked fresh, so the next step includes its start time and an event
    // exactly there can fire.
    _current = Playback{};
    _current.state = state;
    // With `previous` equal to `time`, the stretch that was jumped over is not seen as played.
    _current.time = _current.previous = normalizedTime;
    _inTransition = false;
    _fadeFromFrozen = false;
}

void Animator::PlayDefaultState()
{
    const AnimatorController* c = Controller();
    // Without a default state nothing changes, not even a running cross-fade.
    if (!c || c->defaultState < 0) return;
    _current = Playback{};
    _current.state = c->defaultState;
    _inTransition = false;
    _fadeFromFrozen = false;
}

void Animator::CrossFade(int stateHash, float duration)
{
    const AnimatorController* c = Controller();
    int state = c ? c->FindState(stateHash) : -1;
    if (state < 0) {
        if (FirstWarning(stateHash))
            GetLog().Warning("Animator on '{}': CrossFade to an unknown state ignored", GetGameObject().Name());
        return;
    }
    // A negative or non-finite duration becomes 0. Unlike Play, this leaves the current state
    // alone and passes the target on to StartFade.
    StartFade(state, std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f);
}

// ---------------------------------------------------------------- bones

namespace {

// Searches depth first and returns the first match, so of two objects with the same name the one
// in the earlier branch wins. The root's own name is not compared.
GameObject* FindBelow(const GameObject& root, std::string_view name)
{
    for (GameObject* child : root.Children()) {
        // Skips the whole branch below a destroyed object, not just the object.
        if (child->IsDestroyed()) continue;
        if (child->Name() == name) return child;
        if (GameObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void Animator::Rebind()
{
    _bound = false;
    Bind();
}

void Animator::Bind()
{
    // Set even if bones turn out to be missing, so the search and its warning do not repeat at
    // each lookup; Rebind is the way to try again.
    _bound = true;
    GameObject& self = GetGameObject();
    size_t missing = 0;
    std::string missingNames;
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        Bone& bone = _bones[i];
        GameObject* object = FindBelow(self, BoneName(static_cast<HumanBodyBones>(i)));
        // Stored even when null, so binding again drops a bone that is no longer there.
        bone.object = object;
        if (!object) {
            ++missing;
            missingNames += (missingNames.empty() ? "" : ", ") + std::string(BoneName(static_cast<HumanBodyBones>(i)));
            continue;
        }
        // Whatever pose the bones have at this moment becomes the rest pose, so binding must
        // happen while they stand as they should at rest.
        bone.restPosition = object->GetTransform().LocalPosition();
        bone.restRotation = object->GetTransform().LocalRotation();
    }
    if (missing == kHumanBoneCount)
        GetLog().Warning("Animator on '{}': no humanoid bones below it; nothing is animated", self.Name());
    else if (missing > 0)
        GetLog().Warning("Animator on '{}': bones not found below it, left as they are: {}", self.Name(), missingNames);

    // The feet's rest data for the IK goals: the goal is the sole point under the ankle (where a
    // standing foot meets the ground, height 0 in the model), turned with the foot.
    const Transform& model = self.GetTransform();
    // An ankle at (0.1, 0.08, 0.02) in the model's frame has its sole point at (0.1, 0, 0.02):
    // straight below it, on the model's ground plane.
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
        IKGoal& g = _goals[static_cast<size_t>(goal)];
        GameObject* foot = _bones[BoneIndex(goal == AvatarIKGoal::LeftFoot ? HumanBodyBones::LeftFoot
                                                                         : HumanBodyBones::RightFoot)]
                               .object.Get();
        // A foot that was not found keeps the goal data it had.
        if (!foot) continue;
        Quaternion footRotation = foot->GetTransform().Rotation();
        Vector3 ankle = foot->GetTransform().Position();
        Vector3 ankleInModel = model.InverseTransformPoint(ankle);
        Vector3 sole = model.TransformPoint(Vector3(ankleInModel.x, 0.0f, ankleInModel.z));
        // Taken relative to the model, so the model's current rotation times this value gives the
        // foot's rest rotation whichever way the character faces.
        g.restRelative = glm::inverse(model.Rotation()) * footRotation;
        // The world offset is turned into the foot's frame; turning it back with the foot's later
        // rotation and adding the ankle gives the sole point again.
        g.soleOffset = glm::inverse(footRotation) * (sole - ankle);
    }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const
{
    size_t i = BoneIndex(bone);
    if (i >= kHumanBoneCount) return nullptr;
    // Binding on demand changes only what the animator remembers about its bones, hence the cast
    // from a const method.
    if (!_bound) const_cast<Animator*>(this)->Bind();
    GameObject* object = _bones[i].object.Get();
    return object ? &object->GetTransform() : nullptr;
}

// ---------------------------------------------------------------- world poses for the followers

namespace {

// Compares exactly, so a scale that differs only by rounding counts as uneven and takes the slower
// walk.
bool Uniform(const Vector3& s) { return s.x == s.y && s.y == s.z; }

}  // namespace

void Animator::StoreWorldPoses()
{
    // Stamped even when no pose can be kept; the `valid` flag of each bone tells that case apart.
    _worldFrame = GetTime().FrameCount();
    // The model's own frame, walked once; a scale that is not even on all axes cannot be carried
    // down as one number, so then nothing is kept and every question walks.
    Vector3 position = GetTransform().LocalPosition();
    Quaternion rotation = GetTransform().LocalRotation();
    float scale = GetTransform().LocalScale().x;
    bool even = Uniform(GetTransform().LocalScale());
    // Each ancestor's transform is applied outside the result so far. A model at (1, 0, 0) under
    // an unrotated parent at (5, 0, 0) with scale 2 ends at (7, 0, 0) with scale 2.
    for (const Transform* a = GetTransform().Parent(); a && even; a = a->Parent()) {
        even = Uniform(a->LocalScale());
        position = a->LocalPosition() + a->LocalRotation() * (a->LocalScale().x * position);
        rotation = a->LocalRotation() * rotation;
        scale *= a->LocalScale().x;
    }
    const GameObject* self = &GetGameObject();
    const GameObject* objects[kHumanBoneCount];  // each bone's object, parents first
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        WorldBone& w = _world[i];
        // Cleared first, so each `continue` below leaves the bone marked as not kept instead of
        // holding an older pose.
        w.valid = false;
        const GameObject* bone = objects[i] = _bones[i].object.Get();
        if (!even || !bone) continue;
        // Bones are listed parents first; a bone straight under its skeleton parent (or, for the
        // hips, under the model) is one step from a pose already known.
        HumanBodyBones parent = BoneParent(static_cast<HumanBodyBones>(i));
        Vector3 parentPosition = position;
        Quaternion parentRotation = rotation;
        float parentScale = scale;
        if (parent == HumanBodyBones::LastBone) {
            // An extra object between the model and this bone would add a transform that is not
            // counted here, so the bone is left to the walk.
            if (bone->Parent() != self) continue;
        } else {
            const WorldBone& p = _world[BoneIndex(parent)];
            // A bone that is not kept rules out those below it as well, since their poses would
            // build on its own.
            if (!p.valid || bone->Parent() != objects[BoneIndex(parent)]) continue;
            parentPosition = p.position;
            parentRotation = p.rotation;
            parentScale = p.scale;
        }
        const Transform& t = bone->GetTransform();
        // Children would inherit the uneven scale, so the poses stop here for this branch.
        if (!Uniform(t.LocalScale())) continue;
        w.position = parentPosition + parentRotation * (parentScale * t.LocalPosition());
        w.rotation = parentRotation * t.LocalRotation();
        w.scale = parentScale * t.LocalScale().x;
        w.valid = true;
    }
}

bool Animator::HasPosesOfThisFrame() const
{
    // The enabled test matters within the same frame too: once the animator is switched off after
    // its step, something else may move the bones.
    return _bound && _worldFrame == GetTime().FrameCount() && IsActiveAndEnabled();
}

// Returns false, with `point` and `rotation` untouched, only when the bone does not exist. A pose
// that was not kept still gets an answer from the walk.
bool Animator::BoneWorldPose(HumanBodyBones bone, const Vector3& localPoint, Vector3& point,
                             Quaternion& rotation) const
{
    size_t i = BoneIndex(bone);
    if (i >= kHumanBoneCount) return false;
    if (!_bound) const_cast<Animator*>(this)->Bind();
    const GameObject* object = _bones[i].object.Get();
    if (!object) return false;
    const WorldBone& w = _world[i];
    if (w.valid && _worldFrame == GetTime().FrameCount() && IsActiveAndEnabled()) {
        // The point is scaled, then rotated, then moved, the same order StoreWorldPoses uses to go
        // from parent to child.
        point = w.position + w.rotation * (w.scale * localPoint);
        rotation = w.rotation;
        return true;
    }
    animation_detail::WorldPointAndRotation(object->GetTransform(), localPoint, point, rotation);
    return true;
}
