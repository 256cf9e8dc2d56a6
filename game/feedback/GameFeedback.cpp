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

Vector4 Rgba(unsigned rgba)
{
    return Vector4(float((rgba >> 24) & 0xffu), float((rgba >> 16) & 0xffu), float((rgba >> 8) & 0xffu),
                   float(rgba & 0xffu)) /
           255.0f;
}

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
    _watchedCount = 0;
    _player = GetWorld().FindObjectOfType<PlayerView>();
}

Vector3 GameFeedback::PlayerPoint(float height) const
{
    const PlayerView* player = _player.Get();
    return player ? player->Position() + Vector3(0.0f, height, 0.0f) : Vector3(0.0f, height, 0.0f);
}

void GameFeedback::OnEnemyDamaged(EnemyView& enemy)
{
    if (!_renderer) return;
    ParticlePool& pool = _renderer->Particles();
    const Vector3 at = enemy.Position();
    ParticleBurst dust;
    dust.position = at + Vector3(0.0f, 0.15f, 0.0f);
    dust.count = 18;
    dust.color = Rgba(0xe0cfa8d0u);
    dust.colorEnd = Rgba(0xe0cfa800u);
    dust.speed = 2.6f;
    dust.upward = 0.3f;
    dust.size = 0.3f;
    dust.sizeEnd = 0.8f;
    dust.life = 0.65f;
    dust.gravity = 0.8f;
    dust.drag = 3.0f;
    dust.spread = 0.3f;
    pool.Emit(dust);
    ParticleBurst sparks;
    sparks.position = at + Vector3(0.0f, 0.9f, 0.0f);
    sparks.count = 10;
    sparks.color = Rgba(0xfff2b0ffu);
    sparks.colorEnd = Rgba(0xffb34700u);
    sparks.speed = 5.0f;
    sparks.upward = 0.4f;
    sparks.size = 0.14f;
    sparks.sizeEnd = 0.04f;
    sparks.life = 0.35f;
    sparks.gravity = 6.0f;
    sparks.drag = 1.0f;
    pool.Emit(sparks);
    _renderer->Shake(_kickShake, _kickShakeSeconds);

    // Watch the body fly, to mark where it comes down.
    Animator* animator = enemy.GetAnimator();
    Transform* hips = animator ? animator->GetBoneTransform(HumanBodyBones::Hips) : nullptr;
    Watch(hips ? hips->GetGameObject().GetComponent<Rigidbody>() : enemy.GetRigidbody());
}

void GameFeedback::Watch(Rigidbody* body)
{
    if (!body) return;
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
        if (body && !done && dt > 0.0f) {
            const float vy = body->Velocity().y;
            // Coming down fast, then stopped short: it hit the ground.
            if (w.lastVerticalSpeed < -_hardLandingSpeed && vy > w.lastVerticalSpeed * 0.35f) {
                if (_renderer) {
                    ParticleBurst thud;
                    thud.position = body->GetTransform().Position() - Vector3(0.0f, 0.15f, 0.0f);
                    thud.count = 22;
                    thud.color = Rgba(0xd8c49ce0u);
                    thud.colorEnd = Rgba(0xd8c49c00u);
                    thud.speed = std::min(6.0f, 1.0f - w.lastVerticalSpeed * 0.5f);
                    thud.upward = 0.2f;
                    thud.size = 0.35f;
                    thud.sizeEnd = 1.0f;
                    thud.life = 0.8f;
                    thud.gravity = 0.5f;
                    thud.drag = 3.5f;
                    thud.spread = 0.4f;
                    _renderer->Particles().Emit(thud);
                }
                done = true;
            }
            w.lastVerticalSpeed = vy;
        }
        if (done)
            _watched[size_t(i)] = _watched[size_t(--_watchedCount)];
        else
            ++i;
    }
}

void GameFeedback::OnMoney(int value)
{
    if (!_renderer || value <= 0) return;
    ParticleBurst sparkle;
    sparkle.position = PlayerPoint(1.1f);
    sparkle.count = 14;
    sparkle.color = Rgba(0xffe066ffu);
    sparkle.colorEnd = Rgba(0xfffbe000u);
    sparkle.speed = 2.6f;
    sparkle.upward = 0.6f;
    sparkle.size = 0.17f;
    sparkle.sizeEnd = 0.03f;
    sparkle.life = 0.45f;
    sparkle.gravity = 2.5f;
    sparkle.drag = 1.5f;
    sparkle.spread = 0.2f;
    _renderer->Particles().Emit(sparkle);
}

void GameFeedback::OnPlayerHit()
{
    if (!_renderer) return;
    ParticleBurst puff;
    puff.position = PlayerPoint(0.9f);
    puff.count = 18;
    puff.color = Rgba(0xf4f4f4d0u);
    puff.colorEnd = Rgba(0xf4f4f400u);
    puff.speed = 2.2f;
    puff.upward = 0.3f;
    puff.size = 0.4f;
    puff.sizeEnd = 1.1f;
    puff.life = 0.6f;
    puff.gravity = -0.6f;
    puff.drag = 3.0f;
    puff.spread = 0.3f;
    _renderer->Particles().Emit(puff);
}
