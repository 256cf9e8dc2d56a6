#include "game/autoplay/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/HouseAdView.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MainController.h"
#include "game/core/SaveKeyManager.h"
#include "game/core/TagManager.h"
#include "game/enemies/EnemyView.h"
#include "game/enemies/FinishBoxView.h"
#include "game/hazards/HazardMarker.h"
#include "game/player/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int64_t kFingerId = 7;      // the autoplayer's one finger
constexpr float kDragPixels = 120.0f;  // beyond the game's 100-pixel cap: full speed
constexpr float kPlayerRadius = 0.35f;
constexpr float kPlayerHeight = 1.9f;
constexpr float kRunSpeed = 5.0f;     // what the planner assumes; only the look-ahead depends on it
constexpr float kEnemyReach = 20.0f;  // opponents closer than this are run at
constexpr float kGiveUpSeconds = 120.0f;  // of game time in one attempt
// Real seconds a phase may last before the autoplayer stops waiting: the menu's start button and
// the end screen's buttons show within a few seconds (an advertisement included); an attempt that
// is not over after this long is stuck (the game paused, the level never ending).
constexpr double kMenuGiveUpSeconds = 30.0;
constexpr double kEndScreenGiveUpSeconds = 30.0;
constexpr double kPlayingGiveUpSeconds = 240.0;
constexpr int kLookFrames = 30;     // how long a person looks at a new screen before tapping
constexpr int kLingerFrames = 120;  // the last screen, before the run ends
// The buttons it looks for, by the ids the screens give them.
constexpr const char* kPlayId = "play";
constexpr const char* kNextLevelId = "next_level";
constexpr const char* kRestartId = "restart";
constexpr size_t kMaxHazards = 256;  // more than any level drops; beyond it the rest are not seen
constexpr float kSureFooting = 1.5f;  // metres of ground ahead it never gives up to dodge
constexpr float kLooseCost = 0.15f;   // a step of the way onto a loose object lying there
constexpr float kWaitCost = 0.8f;     // a second of standing still
constexpr float kKeepRunning = 0.3f;  // how much better standing must be to stop a run
constexpr float kLyingMargin = 0.25f;  // metres kept clear of a hazard lying still
constexpr float kOncoming = 1.0f;     // an opponent running at it faster than this is dodged, not met
constexpr float kLookAhead = 1.4f;           // seconds of hazard motion it foresees
constexpr float kHeadingStep = 10.0f;        // degrees between the headings of the fan
constexpr int kPlanFrames = 5;               // frames a cast of the fan is used for
constexpr float kReplanDistance = 0.35f;     // or until the character has moved this far
constexpr float kReplanAngle = glm::radians(6.0f);  // or the goal turned this far

bool IsLevelScene(const Scene& scene) { return scene.Name().rfind("Level", 0) == 0; }

}  // namespace

AutoPlayer::AutoPlayer(World& world, int levels, int maxAttempts)
    : _world(world),
      _log(world.GetLog()),
      _levels(std::max(1, levels)),
      _maxAttempts(maxAttempts > 0 ? maxAttempts : std::max(1, levels) * 8)
{
    _hazards.reserve(kMaxHazards);
    _nearHazards.reserve(kMaxHazards);
    EnterPhase(Phase::Menu);  // it may take over a game already running for a while
}

// ---------------------------------------------------------------------------------------------
// The screen

void AutoPlayer::LookAtScreen()
{
    _buttons.clear();
    for (Button* button : _world.FindObjectsOfType<Button>(true)) _buttons.emplace_back(button);
}

Button* AutoPlayer::FindButton(const char* id) const
{
    for (const Ref<Button>& ref : _buttons) {
        Button* button = ref.Get();
        if (!button || !button->CanBeClicked() || !button->GetGameObject().ActiveInHierarchy()) continue;
        if (button->Id() == id) return button;
    }
    return nullptr;
}

void AutoPlayer::Tap(Button& button, std::vector<InputEvent>& out)
{
    auto* rect = button.GetGameObject().GetComponent<RectTransform>();
    Vector2 at = rect ? rect->ScreenRect().Center() : _anchor;
    if (_fingerDown) FingerUp(out);
    FingerDown(at, out);
    _releaseNext = true;
}

void AutoPlayer::FingerDown(Vector2 at, std::vector<InputEvent>& out)
{
    InputEvent e;
    e.type = InputEventType::TouchDown;
    e.fingerId = kFingerId;
    e.position = at;
    out.push_back(e);
    _fingerDown = true;
    _fingerAt = at;
    _lastPress = _world.GetTime().RealTimeExact();
}

void AutoPlayer::FingerMove(Vector2 to, std::vector<InputEvent>& out)
{
    if (!_fingerDown || glm::distance(to, _fingerAt) < 0.5f) return;
    InputEvent e;
    e.type = InputEventType::TouchMove;
    e.fingerId = kFingerId;
    e.position = to;
    out.push_back(e);
    _fingerAt = to;
}

void AutoPlayer::FingerUp(std::vector<InputEvent>& out)
{
    if (!_fingerDown) return;
    InputEvent e;
    e.type = InputEventType::TouchUp;
    e.fingerId = kFingerId;
    e.position = _fingerAt;
    out.push_back(e);
    _fingerDown = false;
}

// ---------------------------------------------------------------------------------------------
// The flow: menu, level, end screen

void AutoPlayer::Poll(const Time& time, std::vector<InputEvent>& out)
{
    if (_phase == Phase::Done) {
        FingerUp(out);
        // The last screen stays a moment, for whoever watches; then the run ends.
        if (time.FrameCount() >= _quitFrame) _world.Quit(_won >= _levels ? 0 : 1);
        return;
    }
    if (PhaseTimedOut(time)) {
        FingerUp(out);
        Finish();
        return;
    }
    if (_releaseNext) {
        FingerUp(out);
        _releaseNext = false;
        _waitFrames = 2;
        return;
    }
    if (_waitFrames > 0) {
        --_waitFrames;
        return;
    }

    if (_phase != Phase::Playing) {
        LookAtScreen();
        // A full-screen advertisement takes every touch: close it once its close button shows.
        if (Button* close = FindButton(HouseAdView::kCloseButtonId)) {
            Tap(*close, out);
            _waitFrames = kLookFrames;
            return;
        }
    }
    switch (_phase) {
    case Phase::Menu:
        if (Button* play = FindButton(kPlayId)) {
            // The drag starts a little above the start button: the same lower middle of the
            // screen, clear of the pause button and the bank label.
            auto* rect = play->GetGameObject().GetComponent<RectTransform>();
            if (rect) _anchor = rect->ScreenRect().Center();
            Tap(*play, out);
            BeginAttempt();
            EnterPhase(Phase::Playing);
        }
        break;
    case Phase::Playing: {
        Button* next = FindButton(kNextLevelId);
        Button* restart = next ? nullptr : FindButton(kRestartId);
        if (next || restart) {
            FingerUp(out);
            EndAttempt(next != nullptr);
            _waitFrames = kLookFrames;
            break;
        }
        if (FindButton(kPlayId) && _framesInPlay > kLookFrames) {
            // The tap did not start the level (an advertisement took it): back to the menu.
            FingerUp(out);
            --_attempts;
            // Still the same wait for a level to start: the menu's give-up time runs on.
            _phase = Phase::Menu;
            _phaseStart = _menuStart;
            _waitFrames = kLookFrames;
            break;
        }
        if (time.GameTimeExact() - _attemptStart > kGiveUpSeconds) {
            FingerUp(out);
            _log.Warning("Autoplay: no way through {} after {} seconds; giving up", _levelName, kGiveUpSeconds);
            Finish();
            break;
        }
        Steer(time, out);
        break;
    }
    case Phase::EndScreen: {
        Button* button = FindButton(kNextLevelId);
        if (!button) button = FindButton(kRestartId);
        if (button) {
            Tap(*button, out);
            EnterPhase(Phase::Menu);
            _waitFrames = kLookFrames;
        }
        break;
    }
    case Phase::Done: break;
    }
}

void AutoPlayer::BeginAttempt()
{
    ++_attempts;
    _attemptStart = _world.GetTime().GameTimeExact();
    _bankAtStart = StoredBank();
    auto* store = _world.GetService<KeyValueStore>();
    _difficultyAtStart = store ? store->GetInt(SaveKeyManager::Difficulty).value_or(0) : 0;
    _cause.clear();
    _levelName.assign(1, '?');  // a literal here trips GCC 12's false -Wrestrict warning
    if (auto* scenes = _world.GetSystem<SceneManager>())
        for (Scene* scene : scenes->LoadedScenes())
            if (IsLevelScene(*scene)) _levelName = scene->Name();
    _slowUsed = false;
    _doubleTapStep = 0;
    _framesInPlay = 0;
    _lastProgressTime = _attemptStart;
    _lastPlayerPosition = Vector3(0.0f);
    _hazards.clear();
    _nearHazards.clear();
    _planned = false;
    _waited = 0.0f;
    _standing = false;
    _ground.Clear();
    _physics = _world.GetSystem<PhysicsWorld>();
    TakeInLevel();
    _challenge = _main && _main->IsDermische;
}

void AutoPlayer::TakeInLevel()
{
    _main = _world.FindObjectOfType<MainController>();
    _finish = _world.FindObjectOfType<FinishBoxView>();
    _characters.clear();
    for (EnemyView* e : _world.FindObjectsOfType<EnemyView>()) _characters.emplace_back(e);
    _opponentLast.assign(_characters.size(), Vector3(0.0f));
    _oncoming.assign(_characters.size(), false);
}

void AutoPlayer::EndAttempt(bool won)
{
    AutoPlayResult r;
    r.level = _levelName;
    r.won = won;
    r.seconds = _world.GetTime().GameTimeExact() - _attemptStart;
    r.coins = StoredBank() - _bankAtStart;
    r.kills = CountKills();
    r.difficulty = _difficultyAtStart;
    r.challenge = _challenge;
    if (!won) r.cause = _cause.empty() ? "fall" : _cause;
    _log.Info("Autoplay: {} {} in {:.1f} s, coins {}, kills {}, difficulty {}, {}{}{}{}", r.level, won ? "won" : "lost",
              r.seconds, r.coins, r.kills, r.difficulty, r.challenge ? "challenge" : "first pass",
              won ? "" : ", cause ", r.cause,
              won ? std::string() : fmt::format(", at x {:.1f} z {:.1f}", _lastPlayerPosition.x, _lastPlayerPosition.z));
    _results.push_back(std::move(r));
    if (won) ++_won;
    EnterPhase(Phase::EndScreen);
    if (_won >= _levels || _attempts >= _maxAttempts) Finish();
}

void AutoPlayer::Finish()
{
    double seconds = 0.0;
    for (const AutoPlayResult& a : _results) seconds += a.seconds;
    const Time& time = _world.GetTime();
    _log.Info("Autoplay summary: {} of {} levels won in {} attempts, {:.1f} s played, {} frames, {:.1f} s in all", _won,
              _levels, _attempts, seconds, time.FrameCount(), time.RealTimeExact());
    if (_won < _levels)
        _log.Warning("Autoplay: won {} of the {} levels asked for; the run fails", _won, _levels);
    _phase = Phase::Done;
    _quitFrame = time.FrameCount() + kLingerFrames;
}

void AutoPlayer::EnterPhase(Phase phase)
{
    _phase = phase;
    _phaseStart = _world.GetTime().RealTimeExact();
    if (phase == Phase::Menu) _menuStart = _phaseStart;
}

bool AutoPlayer::PhaseTimedOut(const Time& time)
{
    const char* waitedFor = nullptr;
    double limit = 0.0;
    switch (_phase) {
    case Phase::Menu: waitedFor = "a start button (\"PLAY\")"; limit = kMenuGiveUpSeconds; break;
    case Phase::EndScreen: waitedFor = "the end screen's buttons"; limit = kEndScreenGiveUpSeconds; break;
    case Phase::Playing: waitedFor = "the end of the level"; limit = kPlayingGiveUpSeconds; break;
    case Phase::Done: return false;
    }
    if (time.RealTimeExact() - _phaseStart <= limit) return false;
    _log.Warning("Autoplay: waited {:.0f} s for {}; giving up", limit, waitedFor);
    return true;
}

int AutoPlayer::CountKills() const
{
    int kills = 0;
    for (const Ref<EnemyView>& ref : _characters)
        if (EnemyView* enemy = ref.Get(); enemy && enemy->GetGameObject().CompareTag(TagManager::DeadEnemy)) ++kills;
    return kills;
}

void AutoPlayer::NoteWhatHit(const Vector3& playerAt)
{
    // Whatever stands closest to the character's body: the gap between its box and the body's.
    const Vector3 body = playerAt + Vector3(0.0f, kPlayerHeight * 0.5f, 0.0f);
    const Vector3 bodyHalf(kPlayerRadius, kPlayerHeight * 0.5f, kPlayerRadius);
    auto gap = [&](const Vector3& center, const Vector3& half) {
        Vector3 g = glm::abs(center - body) - half - bodyHalf;
        return std::max({g.x, g.y, g.z});
    };
    float closest = 1e9f;
    _cause = "unknown";
    for (const Hazard& h : _hazards) {
        float d = gap(h.position, h.halfSize);
        if (d < closest) {
            closest = d;
            _cause = h.kind ? *h.kind : "hazard";
        }
    }
    for (const Ref<EnemyView>& ref : _characters) {
        EnemyView* enemy = ref.Get();
        if (!enemy || enemy->State() == EnemyStates::Dead) continue;
        Vector3 e = enemy->GetGameObject().GetTransform().Position();
        float d = gap(e + Vector3(0.0f, kPlayerHeight * 0.5f, 0.0f), bodyHalf);
        if (d < closest) {
            closest = d;
            _cause = "opponent";
        }
    }
}

int AutoPlayer::StoredBank() const
{
    auto* store = _world.GetService<KeyValueStore>();
    return store ? store->GetInt(SaveKeyManager::Bank).value_or(0) : 0;
}

// ---------------------------------------------------------------------------------------------
// Steering

void AutoPlayer::Steer(const Time& time, std::vector<InputEvent>& out)
{
    ++_framesInPlay;
    if (!_main || !_finish) TakeInLevel();  // the level was still loading when the attempt began
    GameObject* player = _main ? _main->PlayerObject() : nullptr;
    FinishBoxView* finish = _finish.Get();
    if (!player || !finish) return;
    auto* view = player->GetComponent<PlayerView>();
    const Vector3 p = player->GetTransform().Position();
    _lastPlayerPosition = p;
    GatherHazards();
    WatchOpponents(p, std::max(time.DeltaTime(), 1e-4f));
    if (view && view->State() == PlayerState::Dead && _cause.empty()) NoteWhatHit(p);

    // Slow time: a double tap (lift, tap, tap) when something falls close, once per attempt.
    double now = time.GameTimeExact();
    if (_doubleTapStep == 0 && !_slowUsed && view && view->CanSlowTime() && SomethingFallsClose(p)) {
        _doubleTapStep = 1;
        _slowUsed = true;
    }
    if (_doubleTapStep > 0) {
        switch (_doubleTapStep) {
        case 1: FingerUp(out); _doubleTapStep = 2; return;
        case 2: FingerDown(_anchor, out); _doubleTapAt = now; _doubleTapStep = 3; return;
        case 3: FingerUp(out); _doubleTapStep = 4; return;
        case 4:
            // The second press lands 0.15 to 0.25 s after the first (game time), inside the window.
            if (now - _doubleTapAt < 0.16) return;
            FingerDown(_anchor, out);
            _doubleTapStep = 0;
            return;
        default: _doubleTapStep = 0; break;
        }
    }

    // A fresh press well away from the last one, so it never reads as a double tap.
    const bool mayPress = time.RealTimeExact() - _lastPress >= 0.4;
    if (!_fingerDown && !_standing) {
        if (mayPress) FingerDown(_anchor, out);
        return;
    }

    // The goal: the nearest standing opponent within reach, otherwise the finish box. One that has
    // got past is let go: running back after it means crossing again whatever it ran through.
    const Vector3 finishAt = finish->GetGameObject().GetTransform().Position();
    const Vector2 forward(finishAt.x - p.x, finishAt.z - p.z);
    Vector3 goal = finishAt;
    float nearest = kEnemyReach;
    for (size_t i = 0; i < _characters.size(); ++i) {
        EnemyView* enemy = _characters[i].Get();
        if (!enemy || _oncoming[i]) continue;
        const GameObject& o = enemy->GetGameObject();
        if (!o.CompareTag(TagManager::Enemy) || enemy->State() == EnemyStates::Dead) continue;
        Vector3 e = o.GetTransform().Position();
        const Vector2 toEnemy(e.x - p.x, e.z - p.z);
        if (glm::dot(toEnemy, forward) < 0.0f) continue;
        float d = glm::length(toEnemy);
        if (d < nearest && std::fabs(e.y - p.y) < 1.5f) {
            nearest = d;
            goal = e;
        }
    }

    // The plan: how the ground lets it run along each heading of a fan about the way to the goal.
    // Ray casts are the costly part, so the fan is cast again only every few frames, or once the
    // character has moved or the goal has turned away from it; hazards move, so they are weighed
    // every frame against the fan as it was cast.
    Vector3 toGoal(goal.x - p.x, 0.0f, goal.z - p.z);
    const float baseAngle = std::atan2(toGoal.x, toGoal.z);
    const float turned = std::fabs(std::remainder(baseAngle - _planAngle, glm::two_pi<float>()));
    const bool moved = glm::length(Vector2(p.x - _planFrom.x, p.z - _planFrom.z)) > kReplanDistance ||
                       std::fabs(p.y - _planFrom.y) > kReplanDistance;
    if (_planFrames <= 0 || !_planned || moved || turned > kReplanAngle) {
        _planAngle = baseAngle;
        _planFrom = p;
        _planFrames = kPlanFrames;
        _planned = true;
        for (int i = 0; i < kHeadings; ++i) _groundScore[static_cast<size_t>(i)] = GroundScore(p, Heading(i));
    } else {
        --_planFrames;
    }

    GatherNearHazards(p, kRunSpeed);
    const float distance = glm::length(toGoal);
    float bestScore = -1e9f;
    Vector3 best(0.0f);
    for (int i = 0; i < kHeadings; ++i) {
        Vector3 heading = Heading(i);
        float score = distance > 1e-3f ? glm::dot(heading, toGoal / distance) : 0.0f;
        score += _groundScore[static_cast<size_t>(i)] - HazardCost(p, heading, kRunSpeed);
        // Prefer keeping the way it runs: no zig-zag between two equal choices.
        score += 0.15f * glm::dot(heading, _heading);
        if (score > bestScore) {
            bestScore = score;
            best = heading;
        }
    }
    // Standing still is a choice too, when every way ahead is worse; but waiting gets no one to the
    // finish, so the longer it has stood the less it likes to go on standing. A step or two between
    // waits does not make the wait any shorter: time stood is paid back only by time run.
    float stayScore = -0.3f - kWaitCost * _waited - HazardCost(p, Vector3(0.0f), 0.0f);
    const float dt = time.DeltaTime();
    // Once running it stops only for a clearly better stand, so that it does not stop and go by turns.
    if (bestScore + (_standing ? 0.0f : kKeepRunning) <= stayScore) {
        // A drag held still keeps the character running the way it was dragged: to stand, the
        // finger lets go, and presses again to run on.
        _waited += dt;
        _standing = true;
        FingerUp(out);
        return;
    }
    if (!_fingerDown) {
        if (mayPress) {
            FingerDown(_anchor, out);
            _standing = false;
        }
        return;
    }
    _waited = std::max(0.0f, _waited - dt);
    _heading = best;
    FingerMove(_anchor + Vector2(best.x, best.z) * kDragPixels, out);
}

Vector3 AutoPlayer::Heading(int index) const
{
    float a = _planAngle + glm::radians(kHeadingStep * static_cast<float>(index - kHeadings / 2));
    return Vector3(std::sin(a), 0.0f, std::cos(a));
}

void AutoPlayer::GatherHazards()
{
    // Whatever carries the hazard marker, as it stands and moves now.
    _hazards.clear();
    for (const HazardMarker* marker : HazardMarker::InWorld(_world)) {
        if (_hazards.size() >= kMaxHazards) break;
        if (!marker->Armed()) continue;
        Hazard h;
        h.position = marker->Center();
        h.halfSize = marker->HalfSize();
        h.velocity = marker->Velocity();
        h.kind = &marker->Kind();
        _hazards.push_back(h);
    }
}

void AutoPlayer::WatchOpponents(const Vector3& playerAt, float dt)
{
    // An opponent running at the character would touch it before a kick lands: it is dodged like
    // a hazard. Its speed is what it covered since the last frame.
    static const std::string kOpponent = "opponent";
    for (size_t i = 0; i < _characters.size(); ++i) {
        EnemyView* enemy = _characters[i].Get();
        _oncoming[i] = false;
        if (!enemy) continue;
        const GameObject& o = enemy->GetGameObject();
        Vector3 e = o.GetTransform().Position();
        Vector3 v = _framesInPlay > 1 ? (e - _opponentLast[i]) / dt : Vector3(0.0f);
        _opponentLast[i] = e;
        if (!o.CompareTag(TagManager::Enemy) || enemy->State() == EnemyStates::Dead) continue;
        Vector2 toMe(playerAt.x - e.x, playerAt.z - e.z);
        Vector2 flat(v.x, v.z);
        float speed = glm::length(flat);
        if (speed < kOncoming || glm::dot(flat, toMe) < 0.5f * speed * glm::length(toMe)) continue;
        _oncoming[i] = true;
        if (_hazards.size() >= kMaxHazards) continue;
        Hazard h;
        h.position = e + Vector3(0.0f, kPlayerHeight * 0.5f, 0.0f);
        h.halfSize = Vector3(kPlayerRadius, kPlayerHeight * 0.5f, kPlayerRadius);
        h.velocity = Vector3(v.x, 0.0f, v.z);
        h.kind = &kOpponent;
        _hazards.push_back(h);
    }
}

GroundMap::Footing AutoPlayer::GroundAt(const Vector3& at, float referenceY, float& groundY)
{
    if (!_physics) return GroundMap::Footing::Ground;
    return _ground.FootingAt(*_physics, at, referenceY, _world.GetTime().GameTimeExact(), groundY);
}

float AutoPlayer::GroundScore(const Vector3& from, const Vector3& heading)
{
    // The ground ahead, and a shoulder's width to each side of the first steps.
    using Footing = GroundMap::Footing;
    Vector3 side(heading.z, 0.0f, -heading.x);
    float y = from.y;
    float score = 0.0f;
    for (float d = 0.5f; d <= 3.5f; d += 0.5f) {
        Vector3 at = from + heading * d;
        float ground = y;
        Footing f = GroundAt(at, y, ground);
        if (f != Footing::None && d <= 2.0f) {
            float g2 = y;
            if (GroundAt(at + side * 0.45f, y, g2) == Footing::None ||
                GroundAt(at - side * 0.45f, y, g2) == Footing::None)
                f = Footing::None;
        }
        // No ground at the next steps is a fall, worse than anything a hazard threatens; further
        // ahead it is only a way that ends.
        if (f == Footing::None) return score + (d <= kSureFooting ? -40.0f : -4.0f * (4.0f - d));
        // Loose objects lying about can be pushed aside or climbed, though a way round is better.
        if (f == Footing::Loose) score -= kLooseCost;
        y = ground;
    }
    return score;
}

void AutoPlayer::GatherNearHazards(const Vector3& from, float speed)
{
    // Only what can reach the character's way within the look-ahead is weighed.
    _nearHazards.clear();
    for (const Hazard& h : _hazards) {
        float reach = (speed + glm::length(h.velocity)) * kLookAhead + glm::length(h.halfSize) + kPlayerHeight + 1.0f;
        Vector3 d = h.position - from;
        if (d.x * d.x + d.z * d.z < reach * reach && d.y > -reach && d.y < reach + 10.0f) _nearHazards.push_back(&h);
    }
}

float AutoPlayer::HazardCost(const Vector3& from, const Vector3& heading, float speed) const
{
    float cost = 0.0f;
    for (const Hazard* near : _nearHazards) {
        const Hazard& h = *near;
        const bool lying = glm::length(h.velocity) < 0.3f;
        for (int k = 0; k <= 14; ++k) {
            float t = 0.1f * static_cast<float>(k);
            Vector3 me = from + heading * (speed * t);
            Vector3 it = h.position + h.velocity * t;
            if (h.velocity.y < -0.5f) it.y -= 4.9f * t * t;  // still falling
            bool overlapY = it.y - h.halfSize.y < me.y + kPlayerHeight && it.y + h.halfSize.y > me.y - 0.1f;
            // What lies still stays where it is seen; what moves may turn out a little off its line.
            float margin = lying ? kLyingMargin : 0.3f + 0.1f * t;
            bool overlapX = std::fabs(it.x - me.x) < h.halfSize.x + kPlayerRadius + margin;
            bool overlapZ = std::fabs(it.z - me.z) < h.halfSize.z + kPlayerRadius + margin;
            if (overlapX && overlapY && overlapZ) {
                cost += 6.0f * (1.6f - t);
                break;
            }
        }
    }
    return cost;
}

bool AutoPlayer::SomethingFallsClose(const Vector3& from) const
{
    for (const Hazard& h : _hazards) {
        if (h.velocity.y > -1.0f || h.position.y < from.y + 2.5f) continue;
        float d = glm::length(Vector2(h.position.x - from.x, h.position.z - from.z));
        if (d < 5.0f) return true;
    }
    return false;
}
