/*
 * Pairs each coin image with the flight slot of the same index. A payment event takes the first
 * idle slot, stores the start point and shows the coin; Update then moves flying coins towards the
 * target and frees each slot on arrival. A slot is idle while its t is negative.
 */
#include "game/ui/CoinFlightView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/player/PlayerView.h"

#include <algorithm>

void CoinFlightView::Describe(Fields& f)
{
    f.Add("_coins", &CoinFlightView::_coins);
    f.Add("_target", &CoinFlightView::_target);
    f.Add("_seconds", &CoinFlightView::_seconds);
}

void CoinFlightView::Awake()
{
    // The flight slots are a fixed array indexed like the coins, so coins beyond its 8 entries
    // must go before any loop runs over both.
    if (_coins.size() > kMaxCoins) _coins.resize(kMaxCoins);
    for (const Ref<RectTransform>& coin : _coins)
        if (RectTransform* rt = coin.Get()) rt->GetGameObject().SetActive(false);
    if (GameEvents* events = GameEvents::Current) events->OnAddMoney.Subscribe(this, &CoinFlightView::OnMoney);
}

void CoinFlightView::OnDestroy()
{
    if (GameEvents* events = GameEvents::Current) events->OnAddMoney.Unsubscribe(this, &CoinFlightView::OnMoney);
}

int CoinFlightView::Flying() const
{
    return static_cast<int>(std::count_if(_flights.begin(), _flights.end(), [](const Flight& f) { return f.t >= 0.0f; }));
}

bool CoinFlightView::PlayerOnCanvas(Vector2& point) const
{
    const PlayerView* player = _player.Get();
    auto* renderer = GetWorld().GetSystem<Renderer>();
    Camera* camera = renderer ? renderer->MainCamera() : nullptr;
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    // The negated test makes a NaN scale fail too; the division below needs a positive one.
    if (!player || !camera || !canvas || !(canvas->ScaleFactor() > 0.0f)) return false;
    const Vector3 screen = camera->WorldToScreenPoint(player->Position() + Vector3(0.0f, 1.1f, 0.0f),
                                                      float(renderer->ScreenWidth()), float(renderer->ScreenHeight()));
    if (screen.z <= 0.0f) return false;
    // Pixels become canvas units: (540, 960) at a scale of 1.5 gives (360, 640).
    point = Vector2(screen.x, screen.y) / canvas->ScaleFactor();
    return true;
}

void CoinFlightView::OnMoney(int value)
{
    if (value <= 0 || !GetGameObject().ActiveInHierarchy()) return;
    // Looked up on first use and again whenever the reference is empty.
    if (!_player) _player = GetWorld().FindObjectOfType<PlayerView>();
    Vector2 from;
    if (!PlayerOnCanvas(from)) return;
    for (size_t i = 0; i < _coins.size(); ++i) {
        // Slots in the air and unset images are passed over; one payment launches one coin at
        // most, whatever its value.
        if (_flights[i].t >= 0.0f || !_coins[i]) continue;
        _flights[i] = {0.0f, from};
        RectTransform* coin = _coins[i].Get();
        coin->SetAnchoredPosition(from);
        coin->GetGameObject().SetActive(true);
        return;
    }
}

void CoinFlightView::Update()
{
    const RectTransform* target = _target.Get();
    if (!target) return;
    const Vector2 to = target->Rect().Center();
    // The floor of 0.05 keeps a zero or negative _seconds from breaking the division. With the
    // default 0.45, a frame of 0.045 seconds advances t by 0.1.
    const float step = GetTime().UnscaledDeltaTime() / std::max(_seconds, 0.05f);
    for (size_t i = 0; i < _coins.size(); ++i) {
        Flight& f = _flights[i];
        RectTransform* coin = _coins[i].Get();
        if (f.t < 0.0f || !coin) continue;
        f.t += step;
        if (f.t >= 1.0f) {
            f.t = -1.0f;
            coin->GetGameObject().SetActive(false);
            continue;
        }
        // Slow off the mark, fast into the counter.
        const float k = f.t * f.t;
        // At t = 0.5 the coin has covered a quarter of the way and is drawn at 0.775 of its size.
        coin->SetAnchoredPosition(glm::mix(f.from, to, k));
        const float scale = 1.0f - 0.45f * f.t;
        coin->GetTransform().SetLocalScale(Vector3(scale, scale, 1.0f));
    }
}
