// Ray casts against the solid colliders of the simulation.

#include "engine/core/World.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/Simulation.h"

#include <cmath>

namespace physics_detail {
namespace {

// Bullet would stop longer rays with no gain; levels are far smaller.
constexpr float kMaxRayLength = 1e5f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class NearestSolid final : public btCollisionWorld::RayResultCallback {
public:
    NearestSolid(const Simulation& sim, const btVector3& from, int layerMask)
        : _sim(sim), _from(from), _layerMask(layerMask)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // An object of one collider carries its layer, and a trigger of its own is marked so for
        // Bullet: the records are left alone for the many objects a ray passes near.
        if (Simulation::SoleColliderId(*o))
            return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
                   (physics::LayerBit(o->getUserIndex3()) & _layerMask) != 0;
        if (o->getUserIndex() == kBodyObject)
            return (static_cast<const BodyRecord*>(o->getUserPointer())->solidLayerBits & _layerMask) != 0;
        auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
        return !c->trigger && (physics::LayerBit(c->layer) & _layerMask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const btCollisionObject* o = r.m_collisionObject;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderRecord* c = _sim.ColliderOf(o, child);
        if (!c || c->trigger || !(physics::LayerBit(c->layer) & _layerMask)) return m_closestHitFraction;
        // Like the player's ground ray, a ray that starts inside a collider passes through it.
        btTransform shapeFrame = o->getCollisionShape() == c->shape.get()
                                     ? o->getWorldTransform()
                                     : o->getWorldTransform() * c->body->compound->getChildTransform(c->child);
        if (ShapeContains(c->kind, c->dims, shapeFrame.invXform(_from))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        hit = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    ColliderRecord* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    const Simulation& _sim;
    btVector3 _from;
    int _layerMask;
};

}  // namespace

bool Simulation::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                         int layerMask)
{
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        if (!warnedBadRay && owner)
            owner->GetLog().Warning("Raycast: origin or direction is not a finite vector; the ray hits nothing");
        warnedBadRay = true;
        return false;
    }
    float length = glm::length(direction);
    if (length < 1e-12f || maxDistance <= 0.0f) return false;
    Flush();
    float distance = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + direction * (distance / length));
    NearestSolid result(*this, from, layerMask);
    world.rayTest(from, to, result);
    if (!result.hit) return false;
    if (hit) {
        hit->point = FromBt(from.lerp(to, result.m_closestHitFraction));
        hit->normal = FromBt(result.normal.safeNormalize());
        hit->distance = result.m_closestHitFraction * distance;
        hit->collider = result.hit->component;
    }
    return true;
}

}  // namespace physics_detail
