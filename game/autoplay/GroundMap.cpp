#include "game/autoplay/GroundMap.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace {

constexpr float kCell = 0.15f;       // metres of the grid
constexpr float kBand = 0.5f;        // heights the rays start from
constexpr float kAbove = 1.2f;       // a ray starts at least this far above the asked height
constexpr float kRayLength = 3.2f;   // and reaches 1.4 below it from any start in its band
constexpr float kStepUp = 0.9f;      // higher ground is a wall
constexpr float kStepDown = 1.4f;    // lower ground is too far to see as a step
constexpr double kBodyMemory = 0.2;  // seconds an answer from a body is trusted
constexpr size_t kSlots = size_t{1} << 15;
constexpr size_t kMaxUsed = kSlots * 3 / 4;

size_t Hash(int32_t x, int32_t z, int32_t band)
{
    uint64_t h = static_cast<uint32_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint32_t>(z) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint32_t>(band) * 0x165667B19E3779F9ull;
    return static_cast<size_t>(h ^ (h >> 29)) & (kSlots - 1);
}

}  // namespace

GroundMap::GroundMap() : _cells(kSlots) {}

void GroundMap::Clear()
{
    for (Cell& c : _cells) c.band = INT32_MIN;
    _used = 0;
}

GroundMap::Cell& GroundMap::Look(PhysicsWorld& physics, int32_t x, int32_t z, int32_t band, double now)
{
    if (_used >= kMaxUsed) Clear();
    size_t i = Hash(x, z, band);
    while (_cells[i].band != INT32_MIN && !(_cells[i].x == x && _cells[i].z == z && _cells[i].band == band))
        i = (i + 1) & (kSlots - 1);
    Cell& c = _cells[i];
    bool known = c.band != INT32_MIN;
    if (known && (c.fixed || now - c.seenAt < kBodyMemory)) return c;
    if (!known) ++_used;
    c.x = x;
    c.z = z;
    c.band = band;
    c.seenAt = now;
    ++_raysCast;
    Vector3 from((static_cast<float>(x) + 0.5f) * kCell, static_cast<float>(band) * kBand,
                 (static_cast<float>(z) + 0.5f) * kCell);
    RaycastHit hit;
    c.hit = physics.Raycast(from, Vector3(0, -1, 0), hit, kRayLength);
    Rigidbody* body = c.hit ? hit.GetRigidbody() : nullptr;
    c.y = c.hit ? hit.point.y : 0.0f;
    c.loose = body && !body->IsKinematic();
    c.fixed = !body;
    return c;
}

GroundMap::Footing GroundMap::FootingAt(PhysicsWorld& physics, const Vector3& at, float referenceY, double now,
                                        float& groundY)
{
    auto x = static_cast<int32_t>(std::floor(at.x / kCell));
    auto z = static_cast<int32_t>(std::floor(at.z / kCell));
    auto band = static_cast<int32_t>(std::ceil((referenceY + kAbove) / kBand));
    const Cell& c = Look(physics, x, z, band, now);
    if (!c.hit) return Footing::None;
    if (c.loose) {
        groundY = referenceY;
        return Footing::Loose;
    }
    if (c.y < referenceY - kStepDown || c.y >= referenceY + kStepUp) return Footing::None;
    groundY = c.y;
    return Footing::Ground;
}
