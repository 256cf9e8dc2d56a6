/*
 * Shows slow mode while it runs and a ready mark while it can be started. The events only set
 * _slow and the start time; Show derives all visible parts from these and the player, and runs on
 * each event and every frame. The time left is worked out from the clock on demand, not counted
 * down.
 */
#include "game/ui/SlowTimeView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/core/GameEvents.h"
#include "game/player/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

void SlowTimeView::Describe(Fields& f)
{
    f.Add("_tint", &SlowTimeView::_tint);
    f.Add("_countdown", &SlowTimeView::_countdown);
    f.Add("_ring", &SlowTimeView::_ring);
    f.Add("_seconds", &SlowTimeView::_seconds);
    f.Add("_readyMark", &SlowTimeView::_readyMark);
}

void SlowTimeView::Awake()
{
    if (GameEvents* events = GameEvents::Current) {
        events->OnStartSlowMode.Subscribe(this, &SlowTimeView::OnStart);
        events->OnEndingSlowMode.Subscribe(this, &SlowTimeView::OnEnd);
        // A new attempt never starts slowed, whatever the last one ended in.
        events->OnLevelStart.Subscribe(this, &SlowTimeView::OnAttemptStart);
    }
    _player = GetWorld().FindObjectOfType<PlayerView>();
    Show();
}

void SlowTimeView::OnDestroy()
{
    if (GameEvents* events = GameEvents::Current) {
        events->OnStartSlowMode.Unsubscribe(this, &SlowTimeView::OnStart);
        events->OnEndingSlowMode.Unsubscribe(this, &SlowTimeView::OnEnd);
        events->OnLevelStart.Unsubscribe(this, &SlowTimeView::OnAttemptStart);
    }
}

void SlowTimeView::OnAttemptStart()
{
    // Tries again if Awake found no player; without one the ready mark stays hidden.
    if (!_player) _player = GetWorld().FindObjectOfType<PlayerView>();
    OnEnd();
}

void SlowTimeView::OnStart()
{
    PlayerView* player = _player.Get();
    // Falls back to 3 seconds when there is no player or no positive duration, which also keeps
    // Remaining from dividing by zero.
    _duration = player && player->SlowModeDuration() > 0.0f ? player->SlowModeDuration() : 3.0f;
    _startedAt = GetTime().RealTimeExact();
    _slow = true;
    Show();
}

void SlowTimeView::OnEnd()
{
    _slow = false;
    Show();
}

float SlowTimeView::Remaining() const
{
    if (!_slow) return 0.0f;
    // Subtracted as doubles and narrowed afterwards, so a large clock value does not cost
    // precision.
    const double elapsed = GetTime().RealTimeExact() - _startedAt;
    // The share left, not seconds: 1.2 seconds into a duration of 3 gives 0.6. Past the end it
    // stays at 0 until OnEnd clears _slow.
    return std::clamp(1.0f - static_cast<float>(elapsed) / _duration, 0.0f, 1.0f);
}

void SlowTimeView::Update() { Show(); }

void SlowTimeView::Show()
{
    const PlayerView* player = _player.Get();
    // Show runs every frame, so SetActive is called only when the state really differs.
    if (GameObject* tint = _tint.Get(); tint && tint->ActiveSelf() != _slow) tint->SetActive(_slow);
    const bool ready = !_slow && player && player->CanSlowTime();
    if (GameObject* mark = _readyMark.Get(); mark && mark->ActiveSelf() != ready) mark->SetActive(ready);
    if (GameObject* countdown = _countdown.Get(); countdown && countdown->ActiveSelf() != _slow)
        countdown->SetActive(_slow);
    if (!_slow) return;
    const float remaining = Remaining();
    if (UIImage* ring = _ring.Get()) ring->SetFillAmount(remaining);
    // Whole seconds left, counted up: 3, 2, 1.
    const int seconds = static_cast<int>(std::ceil(remaining * _duration - 1e-3f));
    // The text is rebuilt only when the whole number changes. With 0.6 of 3 seconds left, 1.8
    // rounds up to 2; the small amount taken off first keeps a rounding error just above 2 from
    // showing as 3.
    if (seconds != _shownSeconds) {
        _shownSeconds = seconds;
        if (Text* label = _seconds.Get()) {
            char buffer[16];
            auto end = fmt::format_to_n(buffer, sizeof buffer, "{}", std::max(seconds, 0));
            label->SetText(std::string_view(buffer, end.size));
        }
    }
}
