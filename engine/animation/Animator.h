#pragma once
// Animator: plays an AnimatorController on the humanoid below its object. The AnimationSystem
// advances every enabled animator once per frame on game time (after Update, delayed calls and
// routines): it steps the state graph, evaluates the pose into the bones' local transforms, writes
// clip curves into their parameters, calls clip events on the object's AnimationEventReceivers,
// then runs the IK pass (OnAnimatorIK on the object's components, then the foot goals).
//
// The bones (HumanBodyBones.h) are found by name below the object on first use and their local
// transforms then are the rest pose; every step writes each bone's rotation and puts it back at
// its rest offset (the hips plus the clip's offset), so a pose after a ragdoll is whole again.
// Disabled, it writes nothing, so physics (a ragdoll) owns the bones; its parameters and state are
// kept and it resumes where it was. Parameters are addressed by name or by StringToHash(name);
// an unknown name or a wrong type is logged once per parameter and ignored.
// Content fields: "_controller" (a controller asset, "Characters/Humanoid.controller") and
// "_speed" (playback rate, 1). Main thread only.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Asset.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class AnimationSystem;
class Fields;
class GameObject;
class Transform;
struct AnimationScratch;

enum class AvatarIKGoal { LeftFoot, RightFoot };

// Where a layer's state stands; from GetCurrentAnimatorStateInfo and GetNextAnimatorStateInfo.
struct AnimatorStateInfo {
    int nameHash = 0;          // 0 when there is no such state
    float normalizedTime = 0;  // loops counted in the integer part
    float length = 0;          // seconds, at speed 1
    bool IsName(std::string_view name) const { return nameHash != 0 && nameHash == AnimatorHash(name); }
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0;  // cross-fade progress, 0 to 1
    float duration = 0;        // seconds
};

class Animator : public Component {
public:
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }
    static void Describe(Fields& f);

    Animator() = default;
    ~Animator() override;

    // --- controller ---
    // Replaces the controller and starts it afresh: parameters at their defaults, default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controllerAsset.Get(); }
    float Speed() const { return _speed; }
    // Playback rate; negative rates are refused with a warning (clips do not run backwards).
    void SetSpeed(float speed);

    // --- parameters ---
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    // Also reads a trigger: whether it is set and not yet consumed.
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // A trigger stays set until a transition that tests it is taken, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool HasParameter(int id) const;

    // --- states ---
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;  // during a cross-fade
    bool IsInTransition(int layer = 0) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer = 0) const;
    // Jumps to a state at a normalised time, dropping any cross-fade. No event between the old
    // and the new time fires.
    void Play(std::string_view state, float normalizedTime = 0.0f) { Play(StringToHash(state), normalizedTime); }
    void Play(int stateHash, float normalizedTime = 0.0f);
    // Starts a cross-fade to a state, from what is shown now.
    void CrossFade(std::string_view state, float duration) { CrossFade(StringToHash(state), duration); }
    void CrossFade(int stateHash, float duration);
    // Jumps to the controller's default state at its start, dropping any cross-fade; parameters
    // are left as they are.
    void PlayDefaultState();

    // --- bones ---
    // The bone's transform, or nullptr when the character has no such bone.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // Finds the bones again (after the hierarchy below changed) and takes their current local
    // transforms as the rest pose.
    void Rebind();
    // A bone's world position and rotation as this frame's animation left them: kept from the end
    // of the animator's step, so the bone followers need not walk the hierarchy for each shape.
    // Walks it after all when the pose was not made this frame (a disabled animator, a ragdoll)
    // or the character is scaled unevenly. False when there is no such bone.
    bool BoneWorldPose(HumanBodyBones bone, const Vector3& localPoint, Vector3& point, Quaternion& rotation) const;
    // The same in two halves, for a caller asking about many shapes of one character in a row:
    // whether this frame's step made the poses (asked once), then the pose of a bone, false when
    // it is not kept (the character is scaled unevenly, or has no such bone).
    bool HasPosesOfThisFrame() const;
    bool KeptBoneWorldPose(HumanBodyBones bone, const Vector3& localPoint, Vector3& point, Quaternion& rotation) const
    {
        const size_t i = BoneIndex(bone);
        if (i >= kHumanBoneCount || !_world[i].valid) return false;
        const WorldBone& w = _world[i];
        point = w.position + w.rotation * (w.scale * localPoint);
        rotation = w.rotation;
        return true;
    }

    // --- IK (meant for OnAnimatorIK) ---
    // Each IK pass starts with the goals where the animation put the feet (the sole under the
    // ankle, turned with the foot) and with weights 0; what OnAnimatorIK sets is applied after it.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);  // clamped to 0..1
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;

    struct Parameter {
        float value = 0.0f;  // floats
        bool set = false;    // bools and triggers
    };
    // One state being played.
    struct Playback {
        int state = -1;
        double time = 0.0;      // normalised; loops counted in the integer part
        double previous = 0.0;  // where the last step started, for events
        bool fresh = true;      // the next step includes its start time (events at 0 fire)
        bool includeStart = false;  // the last step included its start time
    };
    struct Bone {
        Ref<GameObject> object;
        Vector3 restPosition{0.0f};
        Quaternion restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct IKGoal {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        // From the rest pose, taken when binding: the foot's rotation relative to the model and
        // the sole point below the ankle in the foot's frame.
        Quaternion restRelative{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 soleOffset{0.0f};
    };

    // Evaluation, called by the AnimationSystem (AnimatorEvaluate.cpp, AnimatorIK.cpp).
    void Evaluate(float deltaTime, AnimationScratch& scratch);
    void StepStateMachine(float dt);
    bool TryTransitions(float dt);
    bool ConditionsHold(const AnimatorTransition& t, float dt) const;
    void StartTransition(const AnimatorTransition& t);
    void StartFade(int state, float duration);
    void Advance(Playback& p, float dt);
    double StateLength(int state) const;
    void SampleState(const Playback& p, float weight, AnimationScratch& scratch);
    void WritePose(const Pose& pose);
    void FireEvents(AnimationScratch& scratch);
    // Both true when they may have moved a bone or the character.
    bool RunIKPass();
    void ResetIKGoals();
    bool SolveFoot(AvatarIKGoal goal);

    void Restart();
    void Bind();
    void StoreWorldPoses();
    // The parameter's index, or -1 (logged once per parameter) when it is missing or of another type.
    int ParameterIndex(int id, std::string_view name, AnimatorParameterType type, const char* operation) const;
    bool FirstWarning(int id) const;
    void SetFloatAt(int id, std::string_view name, float value);
    float GetFloatAt(int id, std::string_view name) const;
    bool GetBoolAt(int id, std::string_view name) const;
    void SetFlag(int id, std::string_view name, bool value, AnimatorParameterType type, const char* operation);

    // Serialised fields.
    Asset<AnimatorController> _controllerAsset;
    float _speed = 1.0f;

    AnimationSystem* _system = nullptr;
    std::vector<Parameter> _parameters;
    Playback _current;
    Playback _next;
    bool _inTransition = false;
    bool _fadeFromFrozen = false;  // an interrupted cross-fade fades out of a still of itself
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    Pose _pose;        // the last pose written
    Pose _frozenPose;  // the still of an interrupted cross-fade
    std::vector<float> _frozenCurves;
    bool _started = false;
    bool _bound = false;
    std::array<Bone, kHumanBoneCount> _bones;
    std::array<IKGoal, 2> _goals;
    // The bones' world poses at the end of the last step (see BoneWorldPose).
    struct WorldBone {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float scale = 1.0f;  // the uniform scale the bone's frame has in the world
        bool valid = false;
    };
    std::array<WorldBone, kHumanBoneCount> _world;
    int64_t _worldFrame = -1;
    mutable std::vector<int> _warned;  // parameter ids already reported
};
