#pragma once
// AnimatorController: the state graph an Animator plays, read from a controller file (see
// content/animations/README.md). Parameters with their defaults; states that play a clip or a 1D
// blend of clips on a float parameter; transitions with conditions, a cross-fade and an optional
// exit time, from one state or from any state. Immutable once loaded and shared between animators.

#include "engine/animation/AnimationClip.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Log;

// FNV-1a of a name: the id that Animator::StringToHash gives and the controller's lookups use.
constexpr int AnimatorHash(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;  // bools; triggers always start unset
};

enum class AnimatorConditionMode {
    If,       // a bool or trigger is set
    IfNot,    // a bool or trigger is not set
    Greater,  // a float is greater than the threshold
    Less,     // a float is less than the threshold
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // a state index, or -1 for any state
    int to = 0;
    float duration = 0.0f;  // cross-fade, seconds of animator time
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    // Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
    std::vector<AnimatorCondition> conditions;  // all must hold
};

// One clip of a state (a blend tree has several, ordered by threshold).
struct AnimatorMotion {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;
    // For each of the controller's curve slots: the clip's curve index, or -1.
    std::vector<int> curveOfSlot;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    float speed = 1.0f;
    int blendParameter = -1;  // -1: plays motions[0] alone
    std::vector<AnimatorMotion> motions;
    std::vector<int> transitions;  // indices into the controller's transitions, in file order
};

// A float parameter that clip curves of the same name write every frame.
struct AnimatorCurveSlot {
    int parameter = 0;
    float defaultValue = 0.0f;  // what a clip without that curve contributes
};

class AnimatorController {
public:
    // Loads a clip named in the file ("Run" → "<folder>/Run.clip.json"); nullptr when missing.
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& name)>;

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // from states and from any state
    std::vector<int> anyStateTransitions;         // indices into transitions, in file order
    std::vector<AnimatorCurveSlot> curveSlots;
    int defaultState = -1;  // -1 only when there are no states
    bool ikPass = false;    // whether the layer runs OnAnimatorIK and the foot goals
    size_t maxMotions = 0;  // the largest blend tree

    int FindParameter(int hash) const;
    int FindState(int hash) const;

    // Reads a controller file's JSON. Bad parts (an unknown parameter in a condition, a missing
    // clip, a state named twice) are skipped with a warning naming `source`. Never returns nullptr;
    // a controller without states plays nothing.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string_view source,
                                                        const ClipLoader& loadClip, Log& log);
};
