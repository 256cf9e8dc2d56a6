// Reading a clip file. Everything malformed is skipped with a warning and the rest of the clip is
// kept, so one bad key never costs a character its animation.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

using Json = nlohmann::json;

// Bundles the key checks with a warning prefix that names the source. It keeps a view of the
// source and a reference to the log, so both must outlive it.
class ClipReader {
public:
    ClipReader(std::string_view source, Log& log) : _source(source), _log(log) {}

    void Warn(std::string_view message) { _log.Warning("Animation clip '{}': {}", _source, message); }

    // A key: an array of `count` finite numbers (or of one of two sizes). Returns the size read, 0 on error.
    size_t ReadNumbers(const Json& key, float* out, size_t minCount, size_t maxCount, const std::string& where)
    {
        if (!key.is_array() || key.size() < minCount || key.size() > maxCount) {
            Warn(where + ": a key must be an array of " + CountText(minCount, maxCount) + " numbers; key skipped");
            return 0;
        }
        for (size_t i = 0; i < key.size(); ++i) {
            // The type is tested first because get<double>() throws on a value that is not a
            // number. Numbers before the bad one have already been written to `out`, so callers
            // must ignore the buffer when 0 comes back.
            if (!key[i].is_number() || !std::isfinite(key[i].get<double>())) {
                Warn(where + ": a key holds something that is not a finite number; key skipped");
                return 0;
            }
            out[i] = key[i].get<float>();
        }
        return key.size();
    }

    // Accepts a key time if it lies in the clip and after the previous one.
    bool AcceptTime(float t, const std::vector<float>& times, float length, const std::string& where)
    {
        // The small allowance admits a closing key that rounding pushed just past the end: 1.00005
        // passes in a one-second clip, 1.001 does not. Such a time is stored as it is.
        if (t < 0.0f || t > length + 1e-4f) {
            Warn(where + ": key time " + Num(t) + " lies outside the clip (0 to " + Num(length) + "); key skipped");
            return false;
        }
        // Strict order is what the binary search in sampling relies on, and equal times would give
        // a segment of no duration. The comparison is with the last accepted key, so from 0, 0.5,
        // 0.3, 0.6 just 0.3 is dropped.
        if (!times.empty() && t <= times.back()) {
            Warn(where + ": key time " + Num(t) + " does not come after the previous key; key skipped");
            return false;
        }
        return true;
    }

    // Short form for messages: 0.5 and not 0.500000.
    static std::string Num(float v) { return fmt::format("{:g}", v); }

private:
    static std::string CountText(size_t a, size_t b) { return a == b ? std::to_string(a) : std::to_string(a) + " or " + std::to_string(b); }

    std::string_view _source;
    Log& _log;
};

// Supplies the clip length when the file gives no usable one. It runs before any key is checked,
// so a key that is later skipped, or one under an unknown bone name, still counts. Events do not.
float LastKeyTime(const Json& json)
{
    // Starting at 0 means negative times never win, and a file without usable keys yields 0, which
    // FromJson replaces with 1 second.
    float last = 0.0f;
    auto scan = [&](const Json& keys) {
        if (!keys.is_array()) return;
        for (const Json& k : keys)
            if (k.is_array() && !k.empty() && k[0].is_number()) {
                double t = k[0].get<double>();
                if (std::isfinite(t)) last = std::max(last, static_cast<float>(t));
            }
    };
    for (const char* group : {"bones", "curves"})
        if (auto it = json.find(group); it != json.end() && it->is_object())
            for (const auto& [name, keys] : it->items()) scan(keys);
    if (auto it = json.find("hips"); it != json.end()) scan(*it);
    return last;
}

// A looping clip's key at its very end is the same moment as its start; keep the start's key.
template <class T, class Differs>
void DropClosingKey(std::vector<float>& times, std::vector<T>& values, float length, Differs differs, ClipReader& reader,
                    const std::string& where)
{
    // A single key stays even if it lies at the end, since dropping it would empty the track. In a
    // one-second loop a second key at 0.99995 counts as closing, while one at 0.99 is kept.
    if (times.size() < 2 || times.back() < length - 1e-4f) return;
    if (differs(values.front(), values.back()))
        reader.Warn(where + ": the key at the end of the loop differs from the first key; the loop uses the first");
    // Sampling repeats the first key one clip length later, so the closing key would sit on the
    // same moment. Times and values are shortened together to keep their indices matched.
    times.pop_back();
    values.pop_back();
}

}  // namespace

// Length and loop are settled before any track is read, because the checks on key times need the
// length and the closing key is dropped just for loops. Each section is then read on its own, so a
// bad one does not stop the next.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, std::string_view source, Log& log)
{
    auto clip = std::make_shared<AnimationClip>();
    ClipReader reader(source, log);
    std::string base(source);
    auto slash = base.find_last_of('/');
    clip->name = slash == std::string::npos ? base : base.substr(slash + 1);
    // Cuts at the first dot after the folder part: "animations/run.clip.json" gives the name
    // "run".
    if (auto dot = clip->name.find('.'); dot != std::string::npos) clip->name.resize(dot);

    // The empty clip keeps its defaults: one second long, not looping, and every bone at rest when
    // sampled.
    if (!json.is_object()) {
        reader.Warn("the file does not hold a JSON object; the clip is empty");
        return clip;
    }
    // Makes a misspelt key show up in the log. The loop does nothing but warn, and the known keys
    // are looked up by name below.
    for (const auto& [key, value] : json.items())
        if (key != "length" && key != "loop" && key != "interpolation" && key != "bones" && key != "hips" &&
            key != "curves" && key != "events")
            reader.Warn("unknown key \"" + key + "\" ignored");

    float fallbackLength = LastKeyTime(json);
    if (!(fallbackLength > 0.0f)) fallbackLength = 1.0f;
    // With no "length" and a last key at 2.5, the clip lasts 2.5 seconds. The same value is used
    // when "length" is present but unusable.
    clip->length = fallbackLength;
    if (auto it = json.find("length"); it != json.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() > 0.0)
            clip->length = it->get<float>();
        else
            reader.Warn("\"length\" must be a positive number; using " + ClipReader::Num(fallbackLength));
    }
    if (auto it = json.find("loop"); it != json.end()) {
        if (it->is_boolean())
            clip->loop = it->get<bool>();
        else
            reader.Warn("\"loop\" must be true or false; the clip plays once");
    }
    if (auto it = json.find("interpolation"); it != json.end()) {
        // Comparing the JSON value itself, without converting it to a string first, lets a number
        // or an array simply compare unequal and reach the warning without throwing.
        if (*it == "linear")
            clip->interpolation = KeyInterpolation::Linear;
        else if (*it != "smooth")
            reader.Warn("\"interpolation\" must be \"smooth\" or \"linear\"; using smooth");
    }
    const float length = clip->length;

    if (auto it = json.find("bones"); it != json.end()) {
        if (!it->is_object()) {
            reader.Warn("\"bones\" must be an object of bone names; no bone is animated");
        } else {
            for (const auto& [boneName, keys] : it->items()) {
                std::string where = "bone '" + boneName + "'";
                auto bone = BoneFromName(boneName);
                if (!bone) {
                    reader.Warn(where + " is not a humanoid bone; track skipped");
                    continue;
                }
                // Parsed object keys are unique, so this catches two different names that resolve
                // to the same bone. nlohmann::json walks objects in sorted key order by default,
                // so the second track is the later name, not the later one in the file. A track
                // that ended up without keys was never added and does not block another.
                if (std::any_of(clip->rotations.begin(), clip->rotations.end(),
                                [&](const RotationTrack& t) { return t.bone == *bone; })) {
                    reader.Warn(where + " has two tracks; the second is skipped");
                    continue;
                }
                if (!keys.is_array()) {
                    reader.Warn(where + ": the keys must be an array; track skipped");
                    continue;
                }
                RotationTrack track;
                track.bone = *bone;
                for (const Json& key : keys) {
                    // Four numbers are a time and three Euler angles; five are a time and a
                    // quaternion as x, y, z, w. For example [0.5, 0, 0, 0, 1] is no rotation at
                    // half a second.
                    float n[5];
                    size_t count = reader.ReadNumbers(key, n, 4, 5, where);
                    // The count is tested first because `n` may be unset after a failed read.
                    if (count == 0 || !reader.AcceptTime(n[0], track.times, length, where)) continue;
                    Quaternion q;
                    if (count == 4) {
                        q = math::Euler(n[1], n[2], n[3]);
                    } else {
                        // The constructor takes w first, while the file puts it last.
                        q = Quaternion(n[4], n[1], n[2], n[3]);
                        // Stored rotations must have unit length, since a track with a single key
                        // is handed out without normalising. A length near zero has no direction
                        // to recover, so that key is skipped.
                        float len = glm::length(q);
                        if (len < 1e-6f) {
                            reader.Warn(where + ": a quaternion key has no length; key skipped");
                            continue;
                        }
                        q /= len;
                    }
                    track.times.push_back(n[0]);
                    track.values.push_back(q);
                }
                // Runs once all keys are in, because it looks at the first and the last accepted
                // key. The comparison passed in decides whether to warn; the closing key goes
                // either way.
                if (clip->loop)
                    DropClosingKey(track.times, track.values, length,
                                   [](const Quaternion& a, const Quaternion& b) { return math::Angle(a, b) > 1.0f; },
                                   reader, where);
                // A track that lost all its keys is left out, and the bone then stays at rest.
                if (!track.values.empty()) clip->rotations.push_back(std::move(track));
            }
        }
    }

    if (auto it = json.find("hips"); it != json.end()) {
        if (!it->is_array()) {
            reader.Warn("\"hips\" must be an array of keys; the hips stay at rest");
        } else {
            for (const Json& key : *it) {
                // A time followed by the x, y and z of the offset.
                float n[4];
                if (reader.ReadNumbers(key, n, 4, 4, "hips") == 0 ||
                    !reader.AcceptTime(n[0], clip->hips.times, length, "hips"))
                    continue;
                clip->hips.times.push_back(n[0]);
                clip->hips.values.push_back(Vector3(n[1], n[2], n[3]));
            }
            if (clip->loop)
                DropClosingKey(clip->hips.times, clip->hips.values, length,
                               [](const Vector3& a, const Vector3& b) { return glm::length(a - b) > 1e-3f; }, reader,
                               "hips");
        }
    }

    if (auto it = json.find("curves"); it != json.end()) {
        if (!it->is_object()) {
            reader.Warn("\"curves\" must be an object of curve names; no curve is read");
        } else {
            for (const auto& [curveName, keys] : it->items()) {
                std::string where = "curve '" + curveName + "'";
                if (!keys.is_array()) {
                    reader.Warn(where + ": the keys must be an array; curve skipped");
                    continue;
                }
                // Built locally and moved into the clip at the end, so a curve whose keys were all
                // skipped never appears and FindCurve returns -1 for its name.
                FloatCurve curve;
                curve.name = curveName;
                for (const Json& key : keys) {
                    float n[2];
                    if (reader.ReadNumbers(key, n, 2, 2, where) == 0 ||
                        !reader.AcceptTime(n[0], curve.times, length, where))
                        continue;
                    curve.times.push_back(n[0]);
                    curve.values.push_back(n[1]);
                }
                if (clip->loop)
                    DropClosingKey(curve.times, curve.values, length,
                                   [](float a, float b) { return std::fabs(a - b) > 1e-3f; }, reader, where);
                if (!curve.values.empty()) clip->curves.push_back(std::move(curve));
            }
        }
    }

    if (auto it = json.find("events"); it != json.end()) {
        if (!it->is_array()) {
            reader.Warn("\"events\" must be an array; no event is read");
        } else {
            for (const Json& e : *it) {
                // For anything but an object both iterators are set to end(), and the test below
                // stops at its first condition, before either one is read.
                auto time = e.is_object() ? e.find("time") : e.end();
                auto function = e.is_object() ? e.find("function") : e.end();
                if (!e.is_object() || time == e.end() || !time->is_number() || !std::isfinite(time->get<double>()) ||
                    function == e.end() || !function->is_string() || function->get_ref<const std::string&>().empty()) {
                    reader.Warn("an event needs a finite \"time\" and a non-empty \"function\"; event skipped");
                    continue;
                }
                float t = time->get<float>();
                // Unlike keys, events outside the clip are moved and not dropped, so the call is
                // not lost: one at 1.2 in a one-second clip ends up at 1. There is no rounding
                // allowance here, so even 1.00005 is moved with a warning.
                if (t < 0.0f || t > length) {
                    reader.Warn("event '" + function->get<std::string>() + "' at " + ClipReader::Num(t) +
                                " lies outside the clip; moved to its edge");
                    t = std::clamp(t, 0.0f, length);
                }
                clip->events.push_back({t, function->get<std::string>()});
            }
            // The file may list events in any order. A stable sort keeps events at the same time
            // in the order they were written.
            std::stable_sort(clip->events.begin(), clip->events.end(),
                             [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
        }
    }
    // Must come last, after closing keys are dropped. A track that had a closing key and one that
    // did not can have equal times by now.
    clip->sharedKeyTimes = clip->KeyTimesShared();
    return clip;
}
