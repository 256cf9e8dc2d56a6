// Reading a controller file. A broken part is dropped with a warning rather than guessed at: a
// transition with an unreadable condition is left out entirely, since without that condition it
// would fire when it should not.

#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

using Json = nlohmann::json;

// Turns a controller's JSON into an AnimatorController whose parts refer to each other by index
// instead of by name. FromJson walks the document and hands each piece to a Read function, which
// looks names up by hash in what has been loaded so far. The order therefore matters: parameters
// first, then states, then transitions, and the curve slots once every clip is known.
// ControllerReader is shared by these steps; it fetches typed values and puts the source name in
// front of each warning. Rejected parts never reach the controller's lists, so the stored indices
// stay valid.
class ControllerReader {
public:
    ControllerReader(std::string_view source, Log& log) : _source(source), _log(log) {}
    void Warn(std::string_view message) { _log.Warning("Animator controller '{}': {}", _source, message); }

    // A missing key and a value of the wrong type both give an empty string without a warning.
    // Callers that need the name test for empty and word their own message.
    std::string String(const Json& object, const char* key)
    {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    // A finite number, or `fallback` (with a warning when the key is there but unusable).
    float Number(const Json& object, const char* key, float fallback, const std::string& where)
    {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        // Integers are accepted as well as fractions. An absent key has already returned the
        // fallback silently, so only a value that was written and can't be used is reported.
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Warn(where + ": \"" + key + "\" must be a number; using " + fmt::format("{:g}", fallback));
            return fallback;
        }
        return it->get<float>();
    }

    bool Bool(const Json& object, const char* key, bool fallback, const std::string& where)
    {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) {
            Warn(where + ": \"" + key + "\" must be true or false; using " + (fallback ? "true" : "false"));
            return fallback;
        }
        return it->get<bool>();
    }

private:
    // A view, not a copy: the text given to FromJson must outlive the reader, which it does
    // because the reader is a local of that call.
    std::string_view _source;
    Log& _log;
};

void ReadParameters(const Json& list, AnimatorController& c, ControllerReader& r)
{
    if (!list.is_array()) {
        r.Warn("\"parameters\" must be an array; the controller has no parameters");
        return;
    }
    for (const Json& p : list) {
        std::string name = p.is_object() ? r.String(p, "name") : std::string();
        if (name.empty()) {
            r.Warn("a parameter needs a \"name\"; parameter skipped");
            continue;
        }
        std::string where = "parameter '" + name + "'";
        // Hashes must stay unique because FindParameter returns the first match, so the earlier
        // declaration wins. A parameter skipped for a bad type is never stored and does not block
        // a later one of the same name.
        if (c.FindParameter(AnimatorHash(name)) >= 0) {
            r.Warn(where + " is declared twice; the second is skipped");
            continue;
        }
        AnimatorParameter param;
        param.name = name;
        param.hash = AnimatorHash(name);
        std::string type = r.String(p, "type");
        if (type == "float") {
            param.type = AnimatorParameterType::Float;
            param.defaultFloat = r.Number(p, "default", 0.0f, where);
        } else if (type == "bool") {
            param.type = AnimatorParameterType::Bool;
            param.defaultBool = r.Bool(p, "default", false, where);
        } else if (type == "trigger") {
            // A "default" on a trigger is not read.
            param.type = AnimatorParameterType::Trigger;
        } else {
            r.Warn(where + ": \"type\" must be \"float\", \"bool\" or \"trigger\"; parameter skipped");
            continue;
        }
        c.parameters.push_back(std::move(param));
    }
}

// Appends one clip to the state, or leaves the state unchanged when the clip can't be had. The
// motion's curveOfSlot stays empty here, since the slots are not known until all states are read;
// BuildCurveSlots fills it.
bool ReadMotion(const Json& clipName, float threshold, AnimatorState& state, const AnimatorController::ClipLoader& load,
                ControllerReader& r)
{
    std::string where = "state '" + state.name + "'";
    if (!clipName.is_string() || clipName.get_ref<const std::string&>().empty()) {
        r.Warn(where + ": a clip must be named by a string; motion skipped");
        return false;
    }
    // An empty loader counts as a failed load, because calling an empty std::function would throw.
    auto clip = load ? load(clipName.get<std::string>()) : nullptr;
    if (!clip) {
        r.Warn(where + ": clip '" + clipName.get<std::string>() + "' could not be loaded; motion skipped");
        return false;
    }
    AnimatorMotion motion;
    motion.clip = std::move(clip);
    motion.threshold = threshold;
    state.motions.push_back(std::move(motion));
    return true;
}

void ReadState(const Json& s, AnimatorController& c, const AnimatorController::ClipLoader& load, ControllerReader& r)
{
    std::string name = s.is_object() ? r.String(s, "name") : std::string();
    if (name.empty()) {
        r.Warn("a state needs a \"name\"; state skipped");
        return;
    }
    std::string where = "state '" + name + "'";
    // Transitions find states by hash, so a second state with the same hash could never be
    // reached. The first one keeps its place and its index.
    if (c.FindState(AnimatorHash(name)) >= 0) {
        r.Warn(where + " is declared twice; the second is skipped");
        return;
    }
    AnimatorState state;
    state.name = name;
    state.hash = AnimatorHash(name);
    state.speed = r.Number(s, "speed", 1.0f, where);
    // Playback time advances by the speed, and CollectEvents drops a step that runs backwards, so
    // a negative speed is replaced. Zero is allowed and holds the state at its current time.
    if (state.speed < 0.0f) {
        r.Warn(where + ": \"speed\" must not be negative; using 1");
        state.speed = 1.0f;
    }
    auto clip = s.find("clip");
    auto blend = s.find("blend");
    if (clip != s.end() && blend != s.end()) r.Warn(where + " names both a clip and a blend; the blend is used");
    if (blend != s.end()) {
        std::string parameter = blend->is_object() ? r.String(*blend, "parameter") : std::string();
        int index = c.FindParameter(AnimatorHash(parameter));
        // Only floats qualify, since PairAt compares the parameter's value with the thresholds. On
        // failure blendParameter stays -1 and motions[0] plays alone, which after the sort below
        // is the motion with the lowest threshold.
        if (index < 0 || c.parameters[static_cast<size_t>(index)].type != AnimatorParameterType::Float) {
            r.Warn(where + ": a blend needs the name of a float parameter; the state plays its first clip");
        } else {
            state.blendParameter = index;
        }
        auto motions = blend->is_object() ? blend->find("motions") : blend->end();
        if (motions == blend->end() || !motions->is_array()) {
            r.Warn(where + ": a blend needs an array of \"motions\"; the state plays nothing");
        } else {
            for (const Json& m : *motions) {
                if (!m.is_object() || m.find("clip") == m.end()) {
                    r.Warn(where + ": a blend motion needs a \"clip\"; motion skipped");
                    continue;
                }
                // An unusable threshold becomes 0 and the motion still takes part in the blend;
                // only a missing or unloadable clip removes it.
                ReadMotion(*m.find("clip"), r.Number(m, "threshold", 0.0f, where), state, load, r);
            }
            // PairAt needs ascending thresholds to find the two neighbours of a value. With
            // thresholds 0, 2 and 6 and a value of 3 it picks the motions at 2 and 6, the second
            // weighted (3 - 2) / (6 - 2) = 0.25. The stable sort keeps file order among equal
            // thresholds.
            std::stable_sort(state.motions.begin(), state.motions.end(),
                             [](const AnimatorMotion& a, const AnimatorMotion& b) { return a.threshold < b.threshold; });
        }
    } else if (clip != s.end()) {
        ReadMotion(*clip, 0.0f, state, load, r);
    } else {
        r.Warn(where + " names no clip; it plays nothing");
    }
    // Counts the motions that really loaded: with one or none left there is nothing to blend
    // between.
    if (state.motions.size() < 2) state.blendParameter = -1;
    // A state without motions is stored too, so transitions can still lead to it; SampleState then
    // gives the rest pose and the default curve values.
    c.states.push_back(std::move(state));
}

// Fills `out` and returns true only when the mode suits the parameter's type. On false the caller
// drops the whole transition, so a partly filled `out` is never stored.
bool ReadCondition(const Json& j, AnimatorCondition& out, const AnimatorController& c, ControllerReader& r,
                   const std::string& where)
{
    std::string parameter = j.is_object() ? r.String(j, "parameter") : std::string();
    int index = c.FindParameter(AnimatorHash(parameter));
    if (index < 0) {
        r.Warn(where + ": condition on unknown parameter '" + parameter + "'; transition skipped");
        return false;
    }
    const AnimatorParameter& p = c.parameters[static_cast<size_t>(index)];
    std::string mode = r.String(j, "mode");
    bool isFloat = p.type == AnimatorParameterType::Float;
    out.parameter = index;
    if (mode == "if" || mode == "ifNot") {
        out.mode = mode == "if" ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
        // If and IfNot test a parameter's `set` flag, while Greater and Less test its `value`, so
        // a mode of the wrong kind would look at a field that does not belong to that type.
        if (isFloat) {
            r.Warn(where + ": \"" + mode + "\" needs a bool or trigger, '" + parameter + "' is a float; transition skipped");
            return false;
        }
        return true;
    }
    if (mode == "greater" || mode == "less") {
        out.mode = mode == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
        if (!isFloat) {
            r.Warn(where + ": \"" + mode + "\" needs a float, '" + parameter + "' is not; transition skipped");
            return false;
        }
        auto t = j.find("threshold");
        // There is no fallback here, unlike in Number: an assumed threshold would make the
        // transition fire at the wrong values.
        if (t == j.end() || !t->is_number() || !std::isfinite(t->get<double>())) {
            r.Warn(where + ": \"" + mode + "\" needs a numeric \"threshold\"; transition skipped");
            return false;
        }
        out.threshold = t->get<float>();
        return true;
    }
    r.Warn(where + ": condition mode must be \"if\", \"ifNot\", \"greater\" or \"less\"; transition skipped");
    return false;
}

void ReadTransition(const Json& t, bool fromAny, AnimatorController& c, ControllerReader& r)
{
    if (!t.is_object()) {
        r.Warn("a transition must be an object; transition skipped");
        return;
    }
    AnimatorTransition tr;
    // For an any-state transition this text is only a label for warnings, and tr.from keeps its
    // -1.
    std::string from = fromAny ? std::string("any state") : r.String(t, "from");
    std::string to = r.String(t, "to");
    std::string where = "transition from " + (fromAny ? from : "'" + from + "'") + " to '" + to + "'";
    if (!fromAny) {
        tr.from = c.FindState(AnimatorHash(from));
        if (tr.from < 0) {
            r.Warn(where + ": unknown source state; transition skipped");
            return;
        }
    }
    // All states are loaded before any transition, so a transition may name a state that stands
    // later in the file.
    tr.to = c.FindState(AnimatorHash(to));
    if (tr.to < 0) {
        r.Warn(where + ": unknown destination state; transition skipped");
        return;
    }
    tr.duration = r.Number(t, "duration", 0.0f, where);
    // Zero is a valid duration: StartFade then switches to the target at once, without a
    // cross-fade.
    if (tr.duration < 0.0f) {
        r.Warn(where + ": \"duration\" must not be negative; using 0");
        tr.duration = 0.0f;
    }
    if (t.find("exitTime") != t.end()) {
        if (fromAny) {
            r.Warn(where + ": any-state transitions have no exit time; \"exitTime\" ignored");
        } else {
            tr.hasExitTime = true;
            // Values above 1 are kept. ConditionsHold treats a value below 1 in a looping state as
            // a point reached once per cycle, but 2.5 as two and a half lengths after the state
            // began. An unusable value becomes 1 and the transition still has an exit time.
            tr.exitTime = std::max(0.0f, r.Number(t, "exitTime", 1.0f, where));
        }
    }
    // The key is read for any-state transitions only; on others it stays false without a warning.
    tr.canTransitionToSelf = fromAny && r.Bool(t, "canTransitionToSelf", false, where);
    if (auto conds = t.find("conditions"); conds != t.end()) {
        if (!conds->is_array()) {
            r.Warn(where + ": \"conditions\" must be an array; transition skipped");
            return;
        }
        for (const Json& j : *conds) {
            AnimatorCondition cond;
            // Nothing has been added to the controller yet, so returning here leaves no trace of
            // the transition.
            if (!ReadCondition(j, cond, c, r, where)) return;
            tr.conditions.push_back(cond);
        }
    }
    // An empty "conditions" array ends up here as well as an absent one. An exit time alone is
    // enough to keep the transition.
    if (tr.conditions.empty() && !tr.hasExitTime) {
        r.Warn(where + " has neither conditions nor an exit time and would fire every frame; transition skipped");
        return;
    }
    // The index is taken before the push, when the size is the new element's position. Since `tr`
    // is moved from, the source state is read back from the stored copy. List order is priority:
    // TryTransitions takes the first transition that holds.
    int index = static_cast<int>(c.transitions.size());
    c.transitions.push_back(std::move(tr));
    if (fromAny)
        c.anyStateTransitions.push_back(index);
    else
        c.states[static_cast<size_t>(c.transitions.back().from)].transitions.push_back(index);
}

// Finds the float parameters that clip curves drive, then resolves each motion's curve for each
// slot, so that no names are searched while playing. It needs the complete list of states.
void BuildCurveSlots(AnimatorController& c)
{
    for (size_t p = 0; p < c.parameters.size(); ++p) {
        const AnimatorParameter& param = c.parameters[p];
        if (param.type != AnimatorParameterType::Float) continue;
        bool driven = false;
        for (const AnimatorState& s : c.states)
            for (const AnimatorMotion& m : s.motions) driven = driven || m.clip->FindCurve(param.name) >= 0;
        // One clip with the curve is enough to make a slot, and Evaluate then overwrites the
        // parameter from the blend. The default stands in for clips without it: a curve at 1
        // weighted 0.75 and a default of 0.2 weighted 0.25 give 0.8.
        if (driven) c.curveSlots.push_back({static_cast<int>(p), param.defaultFloat});
    }
    for (AnimatorState& s : c.states) {
        c.maxMotions = std::max(c.maxMotions, s.motions.size());
        // This needs a second pass because any state can add a slot. curveOfSlot must run parallel
        // to curveSlots, as SampleState indexes both with the same number.
        for (AnimatorMotion& m : s.motions) {
            m.curveOfSlot.clear();
            for (const AnimatorCurveSlot& slot : c.curveSlots)
                m.curveOfSlot.push_back(m.clip->FindCurve(c.parameters[static_cast<size_t>(slot.parameter)].name));
        }
    }
}

}  // namespace

// Linear search giving the first match, or -1. It also serves during loading, where it sees only
// the parameters accepted so far.
int AnimatorController::FindParameter(int hash) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int hash) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, std::string_view source,
                                                                 const ClipLoader& loadClip, Log& log)
{
    auto c = std::make_shared<AnimatorController>();
    ControllerReader r(source, log);
    c->name = std::string(source);
    if (!json.is_object()) {
        r.Warn("the file does not hold a JSON object; the controller plays nothing");
        return c;
    }
    for (const auto& [key, value] : json.items())
        if (key != "asset" && key != "parameters" && key != "layers") r.Warn("unknown key \"" + key + "\" ignored");
    if (auto it = json.find("parameters"); it != json.end()) ReadParameters(*it, *c, r);

    auto layers = json.find("layers");
    // Returning here leaves the state list empty, and Evaluate does nothing for such a controller.
    // Parameters read above are kept.
    if (layers == json.end() || !layers->is_array() || layers->empty() || !(*layers)[0].is_object()) {
        r.Warn("\"layers\" must be an array holding one layer object; the controller plays nothing");
        return c;
    }
    if (layers->size() > 1) r.Warn("only the first layer is played; the other layers are ignored");
    const Json& layer = (*layers)[0];
    for (const auto& [key, value] : layer.items())
        if (key != "name" && key != "ikPass" && key != "defaultState" && key != "states" && key != "transitions" &&
            key != "anyState")
            r.Warn("unknown layer key \"" + key + "\" ignored");
    c->ikPass = r.Bool(layer, "ikPass", false, "layer");

    if (auto states = layer.find("states"); states != layer.end() && states->is_array())
        for (const Json& s : *states) ReadState(s, *c, loadClip, r);
    if (c->states.empty()) {
        r.Warn("the layer has no states; the controller plays nothing");
        return c;
    }
    std::string def = r.String(layer, "defaultState");
    // Without a usable name the first state in the list is the default, with no warning; a name
    // that matches no state falls back to the same one, but is reported.
    c->defaultState = def.empty() ? 0 : c->FindState(AnimatorHash(def));
    if (c->defaultState < 0) {
        r.Warn("unknown default state '" + def + "'; starting in '" + c->states[0].name + "'");
        c->defaultState = 0;
    }
    if (auto list = layer.find("transitions"); list != layer.end()) {
        if (list->is_array())
            for (const Json& t : *list) ReadTransition(t, false, *c, r);
        else
            r.Warn("\"transitions\" must be an array; no transition is read");
    }
    // Any-state transitions share the transitions vector with the others but are listed apart,
    // because TryTransitions tests them first and lets them interrupt a running cross-fade.
    if (auto list = layer.find("anyState"); list != layer.end()) {
        if (list->is_array())
            for (const Json& t : *list) ReadTransition(t, true, *c, r);
        else
            r.Warn("\"anyState\" must be an array; no any-state transition is read");
    }
    BuildCurveSlots(*c);
    return c;
}
