#pragma once
// AutoPlayer: plays the game the way a person would, through the pointer only. It is a pointer
// source: every frame it looks at what the scene shows (the visible buttons, the player, the
// finish box, the enemies, whatever carries the hazard marker, the ground under the way ahead
// found by ray casts) and hands PointerInput the touches a finger would make: a tap on the start button,
// one long drag that steers (pointing the drag where the character should run), a double tap for
// slow time when something falls close, and a tap on next level or restart on the end screen.
// It never moves the character itself and knows nothing about any particular level.
//
// One log line per attempt (level, won or lost, seconds, coins, kills, the difficulty, first pass
// or challenge, and for a loss what ended it and where) and a summary line once `levels` levels have been
// won; two seconds later it quits the World. Every phase has a give-up
// time (a menu without a start button, an end screen without its buttons, a level it finds no way
// through): it then says what it waited for and ends the run. A run that did not win every level
// asked for ends with exit code 1 and a line saying so. Main thread only; the World must outlive it.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerSource.h"
#include "game/autoplay/GroundMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Button;
class EnemyView;
class FinishBoxView;
class GameObject;
class Log;
class MainController;
class PhysicsWorld;
class World;

struct AutoPlayResult {
    std::string level;
    bool won = false;
    double seconds = 0.0;
    int coins = 0;
    int kills = 0;
    int difficulty = 0;      // the stored difficulty the attempt was played at
    bool challenge = false;  // played in challenge mode
    // What ended a lost attempt, as it looked: a hazard's kind ("saw", "log" ...), "opponent",
    // or "fall" when nothing touched the character.
    std::string cause;
};

class AutoPlayer final : public PointerSource {
public:
    // `levels`: how many levels to win before it stops (at least 1). `maxAttempts`: it gives up
    // (and quits, with the summary) after that many attempts in all.
    AutoPlayer(World& world, int levels, int maxAttempts = 0);

    void Poll(const Time& time, std::vector<InputEvent>& out) override;

    const std::vector<AutoPlayResult>& Results() const { return _results; }
    int LevelsWon() const { return _won; }
    bool Done() const { return _phase == Phase::Done; }
    // In a level, steering (from the tap on the start button to the end screen).
    bool Playing() const { return _phase == Phase::Playing; }

private:
    enum class Phase { Menu, Playing, EndScreen, Done };
    void EnterPhase(Phase phase);
    bool PhaseTimedOut(const Time& time);  // logs what it waited for

    struct Hazard {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        Vector3 halfSize{0.5f};
        const std::string* kind = nullptr;  // the marker's, valid for this frame
    };

    // --- the screen ---
    void LookAtScreen();  // takes in the buttons there are
    Button* FindButton(const char* id) const;  // a clickable button with that id, shown now
    void Tap(Button& button, std::vector<InputEvent>& out);
    void FingerDown(Vector2 at, std::vector<InputEvent>& out);
    void FingerMove(Vector2 to, std::vector<InputEvent>& out);
    void FingerUp(std::vector<InputEvent>& out);

    // --- the level ---
    void BeginAttempt();
    void EndAttempt(bool won);
    void Finish();  // the summary line, then the run ends
    void Steer(const Time& time, std::vector<InputEvent>& out);
    void TakeInLevel();
    void GatherHazards();
    void WatchOpponents(const Vector3& playerAt, float dt);
    GroundMap::Footing GroundAt(const Vector3& at, float referenceY, float& groundY);
    // 0 when the ground carries a run along `heading` for a few steps, less the sooner it ends and a
    // little less for every step onto something loose.
    float GroundScore(const Vector3& from, const Vector3& heading);
    Vector3 Heading(int index) const;  // the fan of headings about the planned way to the goal
    void GatherNearHazards(const Vector3& from, float speed);
    float HazardCost(const Vector3& from, const Vector3& heading, float speed) const;
    bool SomethingFallsClose(const Vector3& from) const;
    int CountKills() const;
    void NoteWhatHit(const Vector3& playerAt);  // the cause, when the character goes down
    int StoredBank() const;

    World& _world;
    Log& _log;
    int _levels;
    int _maxAttempts;
    Phase _phase = Phase::Menu;
    int _won = 0;
    int _attempts = 0;
    int64_t _quitFrame = 0;
    double _phaseStart = 0.0;  // real time the phase began
    double _menuStart = 0.0;   // real time the menu showed (taps that started no level do not count)
    std::vector<AutoPlayResult> _results;

    // The finger.
    bool _fingerDown = false;
    bool _releaseNext = false;  // a tap: lift the finger in the next frame
    Vector2 _fingerAt{0.0f};
    Vector2 _anchor{270.0f, 300.0f};
    int _waitFrames = 0;        // frames to leave the screen alone
    double _lastPress = -10.0;  // game time of the last press, to keep presses out of the double-tap window

    // Slow time: the steps of a double tap in progress (0: none).
    int _doubleTapStep = 0;
    double _doubleTapAt = 0.0;  // game time of the first press of the double tap
    bool _slowUsed = false;

    // The attempt.
    double _attemptStart = 0.0;
    int _bankAtStart = 0;
    int _difficultyAtStart = 0;
    bool _challenge = false;
    std::string _cause;
    std::string _levelName;
    Vector3 _lastPlayerPosition{0.0f};  // where the character was in the last frame steered
    double _lastProgressTime = 0.0;
    int _framesInPlay = 0;
    Vector3 _heading{0.0f, 0.0f, 1.0f};
    float _waited = 0.0f;    // seconds stood still, less the seconds run since
    bool _standing = false;  // the finger was lifted to stand still

    // What the scene holds, taken in when an attempt begins, so that steering allocates nothing.
    std::vector<Ref<Button>> _buttons;
    Ref<MainController> _main;
    Ref<FinishBoxView> _finish;
    std::vector<Ref<EnemyView>> _characters;
    std::vector<Vector3> _opponentLast;  // by character: where it stood last frame
    std::vector<bool> _oncoming;         // by character: running at the player now
    std::vector<Hazard> _hazards;  // what the hazard markers show this frame
    std::vector<const Hazard*> _nearHazards;  // of those, the ones close enough to matter

    // The plan: the ground along a fan of headings, cast at one place and kept for a few frames.
    static constexpr int kHeadings = 17;
    std::array<float, kHeadings> _groundScore{};
    float _planAngle = 0.0f;  // the way to the goal when the fan was cast; its middle heading
    Vector3 _planFrom{0.0f};
    int _planFrames = 0;
    bool _planned = false;
    GroundMap _ground;
    PhysicsWorld* _physics = nullptr;  // the World's, looked up when an attempt begins
};
