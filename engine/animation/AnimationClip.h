#pragma once
// AnimationClip: keyframed motion of the humanoid, read from a clip file (see content/animations/
// README.md): bone rotations, the hips' offset, float curves (which drive animator parameters of
// the same name) and events (a function name called at a time). Immutable once loaded and shared
// between animators; sampling reads it and writes into caller-owned buffers only.

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/Pose.h"
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Log;

enum class KeyInterpolation {
    Linear,
    Smooth,  // a Catmull-Rom spline through the keys
};

struct RotationTrack {
    HumanBodyBones bone = HumanBodyBones::Hips;
    std::vector<float> times;
    std::vector<Quaternion> values;
};

struct OffsetTrack {
    std::vector<float> times;
    std::vector<Vector3> values;
};

struct FloatCurve {
    std::string name;
    std::vector<float> times;
    std::vector<float> values;
};

struct AnimationEventKey {
    float time = 0.0f;
    std::string function;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
    std::vector<RotationTrack> rotations;  // at most one per bone
    OffsetTrack hips;                      // empty: the hips stay at rest
    std::vector<FloatCurve> curves;        // always sampled linearly, so a weight never overshoots
    std::vector<AnimationEventKey> events; // sorted by time, each in [0, length]
    // Whether every rotation track with more than one key, and the hips, are keyed at the same
    // times (clips made by the tools are): one search of the keys then serves the whole pose.
    // Worked out by KeyTimesShared() when a clip is read; false is always safe.
    bool sharedKeyTimes = false;

    bool KeyTimesShared() const;

    // Index into `curves`, or -1.
    int FindCurve(std::string_view curveName) const;

    // Reads a clip file's JSON. Bad parts (an unknown bone, a malformed key, times out of order)
    // are skipped with a warning naming `source`; the rest is kept. Never returns nullptr.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string_view source, Log& log);
};

// The clip's pose at `time` seconds (wrapped into the clip when it loops, clamped otherwise).
// Bones without a track get the rest rotation.
void SampleClip(const AnimationClip& clip, float time, Pose& out);
// One curve's value at `time`, with the same wrapping.
float SampleCurve(const AnimationClip& clip, const FloatCurve& curve, float time);
// The clip-local time of an unbounded playback time: wrapped when looping, clamped otherwise.
float ClipLocalTime(const AnimationClip& clip, double time);
