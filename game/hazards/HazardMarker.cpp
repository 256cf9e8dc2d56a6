#include "game/hazards/HazardMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kTypicalMarkers = 256;  // more than a level holds at once: the list never grows in play

// One list per World. Worlds are few (one in the game, a handful in a test run), so a short
// vector of pairs is all the register needs.
std::vector<std::pair<const World*, std::vector<HazardMarker*>>>& Registers()
{
    static std::vector<std::pair<const World*, std::vector<HazardMarker*>>> registers;
    return registers;
}

std::vector<HazardMarker*>& RegisterOf(const World& world)
{
    auto& registers = Registers();
    for (auto& [owner, list] : registers)
        if (owner == &world) return list;
    registers.emplace_back(&world, std::vector<HazardMarker*>{});
    registers.back().second.reserve(kTypicalMarkers);
    return registers.back().second;
}

}  // namespace

void HazardMarker::Describe(Fields& f) { f.Add("_kind", &HazardMarker::_kind); }

const std::vector<HazardMarker*>& HazardMarker::InWorld(const World& world) { return RegisterOf(world); }

void HazardMarker::Awake()
{
    _world = &GetWorld();
    RegisterOf(*_world).push_back(this);
    _lastPosition = GetGameObject().GetTransform().Position();
}

HazardMarker::~HazardMarker()
{
    if (!_world) return;
    auto& list = RegisterOf(*_world);
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    if (list.empty()) {
        // The World may be going away: drop its entry so a new World at the same address starts clean.
        std::erase_if(Registers(), [this](const auto& entry) { return entry.first == _world; });
    }
}

void HazardMarker::FixedUpdate()
{
    Vector3 now = GetGameObject().GetTransform().Position();
    if (_measured) _measuredVelocity = (now - _lastPosition) / Time::kFixedDeltaTime;
    _lastPosition = now;
    _measured = true;
}

Collider* HazardMarker::SolidCollider() const
{
    Collider* collider = GetGameObject().GetComponent<Collider>();
    if (!collider || !collider->Enabled() || collider->IsTrigger()) return nullptr;
    return collider;
}

bool HazardMarker::Armed() const { return GetGameObject().ActiveInHierarchy() && SolidCollider() != nullptr; }

Vector3 HazardMarker::Center() const
{
    const Transform& t = GetGameObject().GetTransform();
    Collider* collider = SolidCollider();
    return collider ? t.TransformPoint(collider->Center()) : t.Position();
}

Vector3 HazardMarker::HalfSize() const
{
    Collider* collider = SolidCollider();
    if (!collider) return Vector3(0.0f);
    const Transform& t = collider->GetGameObject().GetTransform();
    Vector3 scale = glm::abs(t.LossyScale());
    Vector3 local(0.5f);
    if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        local = box->Size() * scale * 0.5f;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
        local = Vector3(sphere->Radius() * std::max({scale.x, scale.y, scale.z}));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
        // Round across, long along its own axis.
        float s = std::max({scale.x, scale.y, scale.z});
        local = Vector3(capsule->Radius() * s);
        int axis = std::clamp(capsule->Direction(), 0, 2);
        local[axis] = std::max(capsule->Radius(), capsule->Height() * 0.5f) * s;
    }
    // The box of the turned shape, along the world's axes.
    glm::mat3 r = glm::mat3_cast(t.Rotation());
    Vector3 out(0.0f);
    for (int axis = 0; axis < 3; ++axis) out += glm::abs(r[axis]) * local[axis];
    return out;
}

Vector3 HazardMarker::Velocity() const
{
    Rigidbody* body = GetGameObject().GetComponent<Rigidbody>();
    if (body && !body->IsKinematic()) return body->Velocity();
    return _measuredVelocity;
}
