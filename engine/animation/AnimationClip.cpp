/*
 * Turns a clip's keys into values at one moment: a whole pose, a single curve's value, or the
 * clip-local form of a playback time. A track with several keys goes through FindSegment, which
 * picks four keys and a position between the middle two, and then through a linear blend or a
 * Hermite spline. The sampling functions keep no state between calls and trust the clip to have
 * key times in ascending order, with as many times as values.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace {

// The four keys around a time: the segment runs from key 1 to key 2; keys 0 and 3 shape the
// tangents. A looping clip repeats its keys every `length` seconds.
struct Segment {
    int index[4];
    float time[4];
    float s;  // 0..1 along the segment
};

// Needs at least one key. A time exactly on a key starts the segment at that key. For a loop, `t`
// should already lie within the clip, as ClipLocalTime leaves it, because only the keys are
// repeated here and `t` itself is not wrapped.
Segment FindSegment(const std::vector<float>& times, float t, bool loop, float length)
{
    const int n = static_cast<int>(times.size());
    Segment g{};
    int start;  // the key where the segment begins, as an unbounded index (may be -1 when looping)
    if (loop) {
        if (t < times[0])
            start = -1;
        else
            start = static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    } else {
        start = static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
        // Before the first key, `s` clamps to 0 and holds that key. Past the last, keys 1 and 2
        // are both the last one, so its value holds.
        start = std::clamp(start, 0, n - 1);
    }
    for (int k = 0; k < 4; ++k) {
        int j = start - 1 + k;
        if (loop) {
            // Division rounded down, also for negative `j`. With 4 keys, j = -2 gives wraps = -1
            // and idx = 2: the third key, one clip length earlier. j = 5 gives wraps = 1 and idx =
            // 1.
            int wraps = j >= 0 ? j / n : -((-j + n - 1) / n);
            int idx = j - wraps * n;
            g.index[k] = idx;
            g.time[k] = times[static_cast<size_t>(idx)] + static_cast<float>(wraps) * length;
        } else {
            int idx = std::clamp(j, 0, n - 1);
            g.index[k] = idx;
            g.time[k] = times[static_cast<size_t>(idx)];
        }
    }
    float span = g.time[2] - g.time[1];
    g.s = span > 1e-9f ? std::clamp((t - g.time[1]) / span, 0.0f, 1.0f) : 0.0f;
    return g;
}

// Passes exactly through p1 at s = 0 and p2 at s = 1. With keys at 0, 1 and 3 seconds, span is 2
// and before is 3, so m1 is two thirds of p2 - p0.
template <class T>
T Hermite(const T& p0, const T& p1, const T& p2, const T& p3, const Segment& g)
{
    float span = g.time[2] - g.time[1];
    float before = g.time[2] - g.time[0];
    float after = g.time[3] - g.time[1];
    // Tangents by central differences over uneven key spacing, scaled to the segment.
    T m1 = before > 1e-9f ? (p2 - p0) * (span / before) : p2 - p1;
    T m2 = after > 1e-9f ? (p3 - p1) * (span / after) : p2 - p1;
    float s = g.s, s2 = s * s, s3 = s2 * s;
    return p1 * (2 * s3 - 3 * s2 + 1) + m1 * (s3 - 2 * s2 + s) + p2 * (3 * s2 - 2 * s3) + m2 * (s3 - s2);
}

Vector4 AsVector(const Quaternion& q) { return Vector4(q.x, q.y, q.z, q.w); }
// q and -q are the same rotation. Choosing the sign closer to `to` keeps the blend from going the
// long way round.
Vector4 Near(const Vector4& v, const Vector4& to) { return glm::dot(v, to) < 0.0f ? -v : v; }

Quaternion SampleRotation(const RotationTrack& track, const Segment& g, KeyInterpolation mode)
{
    const auto& v = track.values;
    Vector4 p1 = AsVector(v[static_cast<size_t>(g.index[1])]);
    Vector4 p2 = Near(AsVector(v[static_cast<size_t>(g.index[2])]), p1);
    Vector4 r;
    if (mode == KeyInterpolation::Linear) {
        r = p1 + (p2 - p1) * g.s;
    } else {
        // Signs are aligned outwards from key 1, so key 3 is compared with the already aligned p2.
        Vector4 p0 = Near(AsVector(v[static_cast<size_t>(g.index[0])]), p1);
        Vector4 p3 = Near(AsVector(v[static_cast<size_t>(g.index[3])]), p2);
        r = Hermite(p0, p1, p2, p3, g);
    }
    // Blending components does not keep unit length, so the result is normalised. If it nearly
    // vanishes, key 1 is used. The Quaternion constructor takes w first, unlike the Vector4.
    float len = std::sqrt(glm::dot(r, r));
    if (len < 1e-9f) return Quaternion(p1.w, p1.x, p1.y, p1.z);
    r /= len;
    return Quaternion(r.w, r.x, r.y, r.z);
}

Vector3 SampleOffset(const OffsetTrack& track, const Segment& g, KeyInterpolation mode)
{
    const auto& v = track.values;
    const Vector3& p1 = v[static_cast<size_t>(g.index[1])];
    const Vector3& p2 = v[static_cast<size_t>(g.index[2])];
    if (mode == KeyInterpolation::Linear) return p1 + (p2 - p1) * g.s;
    return Hermite(v[static_cast<size_t>(g.index[0])], p1, p2, v[static_cast<size_t>(g.index[3])], g);
}

}  // namespace

int AnimationClip::FindCurve(std::string_view curveName) const
{
    for (size_t i = 0; i < curves.size(); ++i)
        if (curves[i].name == curveName) return static_cast<int>(i);
    return -1;
}

float ClipLocalTime(const AnimationClip& clip, double time)
{
    if (clip.loop) {
        double t = std::fmod(time, static_cast<double>(clip.length));
        // fmod keeps the sign of its input: -0.25 in a one-second clip becomes 0.75.
        if (t < 0.0) t += clip.length;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(clip.length)));
}

// Compares times exactly. Curves are left out because SampleCurve does its own search. A clip with
// no multi-key track counts as shared.
bool AnimationClip::KeyTimesShared() const
{
    const std::vector<float>* first = nullptr;
    auto same = [&](const std::vector<float>& times) {
        if (times.size() < 2) return true;  // a single key needs no search
        if (!first) first = &times;
        return times == *first;
    };
    for (const RotationTrack& track : rotations)
        if (!same(track.times)) return false;
    return same(hips.times);
}

void SampleClip(const AnimationClip& clip, float time, Pose& out)
{
    out.SetRest();
    // With shared key times, the segment found for the first track that needs one serves all.
    Segment shared{};
    bool found = false;
    auto segment = [&](const std::vector<float>& times) {
        // The flag is trusted here, so it must be worked out again if key times change after
        // loading. A stale true would apply one track's key indices to another.
        if (!clip.sharedKeyTimes) return FindSegment(times, time, clip.loop, clip.length);
        if (!found) {
            shared = FindSegment(times, time, clip.loop, clip.length);
            found = true;
        }
        return shared;
    };
    for (const RotationTrack& track : clip.rotations) {
        const size_t keys = track.values.size();
        Quaternion& rotation = out.rotations[BoneIndex(track.bone)];
        if (keys == 1)
            rotation = track.values[0];
        else if (keys > 1)
            rotation = SampleRotation(track, segment(track.times), clip.interpolation);
    }
    const size_t hipsKeys = clip.hips.values.size();
    if (hipsKeys == 1)
        out.hipsOffset = clip.hips.values[0];
    else if (hipsKeys > 1)
        out.hipsOffset = SampleOffset(clip.hips, segment(clip.hips.times), clip.interpolation);
}

// Linear even in a smooth clip, so the result stays between the two keys. A curve without keys
// reads as 0.
float SampleCurve(const AnimationClip& clip, const FloatCurve& curve, float time)
{
    const auto& v = curve.values;
    if (v.empty()) return 0.0f;
    if (v.size() == 1) return v[0];
    Segment g = FindSegment(curve.times, time, clip.loop, clip.length);
    float a = v[static_cast<size_t>(g.index[1])];
    float b = v[static_cast<size_t>(g.index[2])];
    return a + (b - a) * g.s;
}
