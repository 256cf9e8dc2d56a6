#pragma once
// CoinFlightView: a coin picked up in play flies from the player's place on the screen to the bank
// counter, shrinking as it goes, so the eye follows it to the number that rises. A few coin images
// are kept and reused (a run of coins in quick succession keeps them all busy); while all are in
// the air a new coin simply has none. Flights run on real time.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <vector>

class Fields;
class PlayerView;
class RectTransform;

class CoinFlightView final : public Component {
public:
    static void Describe(Fields& f);

    // Coins in the air now.
    int Flying() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnMoney(int value);
    // The player's chest on the canvas, in canvas units from its lower-left corner.
    bool PlayerOnCanvas(Vector2& point) const;

    std::vector<Ref<RectTransform>> _coins;  // children anchored at the canvas's lower-left corner
    Ref<RectTransform> _target;              // the bank's coin
    float _seconds = 0.45f;

    struct Flight {
        float t = -1.0f;  // 0..1 while flying
        Vector2 from{0.0f};
    };
    static constexpr size_t kMaxCoins = 8;
    std::array<Flight, kMaxCoins> _flights{};
    Ref<PlayerView> _player;
};
