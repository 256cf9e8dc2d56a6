/*
 * Turns events from the GameEvents hub into particle bursts and camera shake. Each handler takes a
 * constant look, places it with BurstLook::At and emits it into the Renderer's pool. A kick also
 * hands the enemy's body to Watch, and Update then follows its vertical speed until it lands,
 * vanishes or runs out of time. Awake must find the Renderer and subscribe before any of this
 * happens, and OnDestroy undoes the same four subscriptions.
 */
#include "game/feedback/GameFeedback.h"

#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticlePool.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "game/core/GameEvents.h"
#include "game/enemies/EnemyView.h"
#include "game/player/PlayerView.h"

namespace {

// Red sits in the top byte and alpha in the lowest, each scaled to 0..1: 0xe0cfa8d0 gives red
// 224/255, about 0.88, and alpha 208/255, about 0.82.
Vector4 Rgba(unsigned rgba)
{
    return Vector4(float((rgba >> 24) & 0xffu), float((rgba >> 16) & 0xffu), float((rgba >> 8) & 0xffu),
                   float(rgba & 0xffu)) /
           255.0f;
}

// A burst's look: its colour fading to clear, and how the specks fly.
struct BurstLook {
    unsigned rgba;        // at birth; the specks fade to clear, in `endRgb` when it is set
    int count;
    float speed, upward, size, sizeEnd, life, gravity, drag, spread;
    unsigned endRgb = 0;  // 0: the colour at birth

    ParticleBurst At(const Vector3& position) const
    {
        ParticleBurst b;
        b.position = position;
        b.count = count;
        b.color = Rgba(rgba);
        // Both branches leave the alpha byte at zero: 0xffb347 shifts up to 0xffb34700, while the
        // mask strips the birth colour's own alpha. As 0 means "not set", a pure black end colour
        // cannot be asked for.
        b.colorEnd = Rgba(endRgb ? endRgb << 8 : rgba & 0xffffff00u);
        b.speed = speed;
        b.upward = upward;
        b.size = size;
        b.sizeEnd = sizeEnd;
        b.life = life;
        b.gravity = gravity;
        b.drag = drag;
        b.spread = spread;
        return b;
    }
};

//                                rgba       count speed upward size sizeEnd life gravity drag spread
constexpr BurstLook kKickDust{0xe0cfa8d0u, 18, 2.6f, 0.3f, 0.3f, 0.8f, 0.65f, 0.8f, 3.0f, 0.3f};
constexpr BurstLook kKickSparks{0xfff2b0ffu, 10, 5.0f, 0.4f, 0.14f, 0.04f, 0.35f, 6.0f, 1.0f, 0.1f, 0xffb347u};
constexpr BurstLook kLanding{0xd8c49ce0u, 22, 0.0f, 0.2f, 0.35f, 1.0f, 0.8f, 0.5f, 3.5f, 0.4f};  // speed: by the fall
constexpr BurstLook kCoinSparkle{0xffe066ffu, 14, 2.6f, 0.6f, 0.17f, 0.03f, 0.45f, 2.5f, 1.5f, 0.2f, 0xfffbe0u};
constexpr BurstLook kHitPuff{0xf4f4f4d0u, 18, 2.2f, 0.3f, 0.4f, 1.1f, 0.6f, -0.6f, 3.0f, 0.3f};

// How long a kicked body is watched for its landing.
constexpr float kWatchSeconds = 3.0f;

}  // namespace

void GameFeedback::Describe(Fields& f)
{
    f.Add("_kickShake", &GameFeedback::_kickShake);
    f.Add("_kickShakeSeconds", &GameFeedback::_kickShakeSeconds);
    f.Add("_hardLandingSpeed", &GameFeedback::_hardLandingSpeed);
}

void GameFeedback::Awake()
{
    _renderer = GetWorld().GetSystem<Renderer>();
    if (GameEvents* events = GameEvents::Current) {
        events->OnEnemyGetDamage.Subscribe(this, &GameFeedback::OnEnemyDamaged);
        events->OnAddMoney.Subscribe(this, &GameFeedback::OnMoney);
        events->OnPlayerGetHit.Subscribe(this, &GameFeedback::OnPlayerHit);
        events->OnLevelStart.Subscribe(this, &GameFeedback::OnLevelStart);
    }
}

void GameFeedback::OnDestroy()
{
    if (GameEvents* events = GameEvents::Current) {
        events->OnEnemyGetDamage.Unsubscribe(this, &GameFeedback::OnEnemyDamaged);
        events->OnAddMoney.Unsubscribe(this, &GameFeedback::OnMoney);
        events->OnPlayerGetHit.Unsubscribe(this, &GameFeedback::OnPlayerHit);
        events->OnLevelStart.Unsubscribe(this, &GameFeedback::OnLevelStart);
    }
}

void GameFeedback::OnLevelStart()
{
    // Resetting the count is enough to forget the old watches, since Watch overwrites the leftover
    // slots.
    _watchedCount = 0;
    _player = GetWorld().FindObjectOfType<PlayerView>();
}

Vector3 GameFeedback::PlayerPoint(float height) const
{
    const PlayerView* player = _player.Get();
    // Without a player the point lies at the given height above the world origin.
    return player ? player->Position() + Vector3(0.0f, height, 0.0f) : Vector3(0.0f, height, 0.0f);
}

void GameFeedback::OnEnemyDamaged(EnemyView& enemy)
{
    if (!_renderer) return;
    ParticlePool& pool = _renderer->Particles();
    const Vector3 at = enemy.Position();
    pool.Emit(kKickDust.At(at + Vector3(0.0f, 0.15f, 0.0f)));
    pool.Emit(kKickSparks.At(at + Vector3(0.0f, 0.9f, 0.0f)));
    _renderer->Shake(_kickShake, _kickShakeSeconds);

    // Watch the body fly, to mark where it comes down.
    Animator* animator = enemy.GetAnimator();
    Transform* hips = animator ? animator->GetBoneTransform(HumanBodyBones::Hips) : nullptr;
    // The hips' body is preferred because it follows the body's fall. The enemy's own body is used
    // only when there is no hips bone; hips without a Rigidbody give null, which Watch ignores.
    Watch(hips ? hips->GetGameObject().GetComponent<Rigidbody>() : enemy.GetRigidbody());
}

void GameFeedback::Watch(Rigidbody* body)
{
    if (!body) return;
    // A body kicked again while still watched keeps its first entry and its remaining time.
    for (int i = 0; i < _watchedCount; ++i)
        if (_watched[size_t(i)].body.Get() == body) return;
    if (_watchedCount == kWatchedBodies) return;  // a brawl this big will not miss one burst
    _watched[size_t(_watchedCount++)] = {Ref<Rigidbody>(body), 0.0f, kWatchSeconds};
}

void GameFeedback::Update()
{
    const float dt = GetTime().DeltaTime();
    for (int i = 0; i < _watchedCount;) {
        Watched& w = _watched[size_t(i)];
        Rigidbody* body = w.body.Get();
        w.secondsLeft -= dt;
        bool done = !body || w.secondsLeft <= 0.0f;
        // A frame with no elapsed time is skipped, so the last speed stays available for
        // comparison when time moves again.
        if (body && !done && dt > 0.0f) {
            // With the default threshold of 3, a body last seen at -8 counts as landed once its
            // speed is above -2.8, which is 35% of the fall.
            const float vy = body->Velocity().y;
            // Coming down fast, then stopped short: it hit the ground.
            if (w.lastVerticalSpeed < -_hardLandingSpeed && vy > w.lastVerticalSpeed * 0.35f) {
                if (_renderer) {
                    ParticleBurst thud = kLanding.At(body->GetTransform().Position() - Vector3(0.0f, 0.15f, 0.0f));
                    // A harder fall throws the dust faster: -4 gives 3, -8 gives 5, and from -10
                    // on the cap of 6 holds.
                    thud.speed = std::min(6.0f, 1.0f - w.lastVerticalSpeed * 0.5f);
                    _renderer->Particles().Emit(thud);
                }
                done = true;
            }
            w.lastVerticalSpeed = vy;
        }
        // The last entry fills the freed slot and i stays put, so the moved entry is still updated
        // in this frame. Order in the array carries no meaning.
        if (done)
            _watched[size_t(i)] = _watched[size_t(--_watchedCount)];
        else
            ++i;
    }
}

void GameFeedback::OnMoney(int value)
{
    // Only gains sparkle; a zero or negative amount shows nothing.
    if (!_renderer || value <= 0) return;
    _renderer->Particles().Emit(kCoinSparkle.At(PlayerPoint(1.1f)));
}

void GameFeedback::OnPlayerHit()
{
    if (!_renderer) return;
    _renderer->Particles().Emit(kHitPuff.At(PlayerPoint(0.9f)));
}
