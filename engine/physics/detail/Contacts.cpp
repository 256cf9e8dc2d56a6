// Reading a step's contacts into events, and handing the events to game code afterwards.

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Simulation.h"

#include <algorithm>

namespace physics_detail {
namespace {

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

Vector3 VelocityAt(const btCollisionObject* object, const btVector3& point)
{
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return Vector3(0.0f);
    return FromBt(body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()));
}

// A side is gone once it is destroyed, and also once it was switched off (or its object put away)
// by an earlier callback of the same hand-out: a felled character whose capsule went off must not
// still reach the finish box it touched in the same step.
bool Gone(const Collider& c, const Rigidbody* body)
{
    return c.IsDestroyed() || !c.IsActiveAndEnabled() || c.GetGameObject().IsDestroyed() ||
           (body && body->GetGameObject().IsDestroyed());
}

// Everything on the object hears about the contact, disabled components included, so a
// component can wake itself on a touch.
void CallTrigger(GameObject& object, Collider& other)
{
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsDestroyed()) c->OnTriggerEnter(other);
    }
}

void CallCollision(GameObject& object, Collision& collision)
{
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsDestroyed()) c->OnCollisionEnter(collision);
    }
}

// Tells one side of a contact: the receiving collider's object and, when different, its body's.
void Deliver(const ContactEvent& e, bool sideA)
{
    Collider* self = sideA ? e.a.Get() : e.b.Get();
    Collider* other = sideA ? e.b.Get() : e.a.Get();
    Rigidbody* selfBody = sideA ? e.bodyA.Get() : e.bodyB.Get();
    Rigidbody* otherBody = sideA ? e.bodyB.Get() : e.bodyA.Get();
    if (!self || !other || Gone(*self, selfBody) || Gone(*other, otherBody)) return;
    GameObject* colliderObject = &self->GetGameObject();
    GameObject* bodyObject = selfBody ? &selfBody->GetGameObject() : nullptr;
    if (bodyObject == colliderObject) bodyObject = nullptr;

    if (e.trigger) {
        CallTrigger(*colliderObject, *other);
        if (bodyObject) CallTrigger(*bodyObject, *other);
        return;
    }
    Collision collision;
    collision.collider = other;
    collision.rigidbody = otherBody;
    collision.gameObject = otherBody ? &otherBody->GetGameObject() : &other->GetGameObject();
    collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.contactCount = e.count;
    for (int i = 0; i < e.count; ++i) {
        collision.contacts[i] = e.points[i];
        if (!sideA) collision.contacts[i].normal = -collision.contacts[i].normal;
    }
    CallCollision(*colliderObject, collision);
    if (bodyObject) CallCollision(*bodyObject, collision);
}

// Normal from b towards a.
ContactPoint PointOf(const PairPoint& p)
{
    const btManifoldPoint& pt = p.manifold->getContactPoint(p.index);
    ContactPoint cp;
    cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    cp.normal = FromBt(pt.m_normalWorldOnB);
    if (p.swapped) cp.normal = -cp.normal;
    cp.separation = pt.getDistance();
    return cp;
}

}  // namespace

ColliderRecord* Simulation::ColliderOf(const btCollisionObject* object, int childIndex) const
{
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderRecord*>(object->getUserPointer());
    auto* body = static_cast<BodyRecord*>(object->getUserPointer());
    if (body->solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size())) return body->solids[childIndex];
    return body->solids.front();
}

ColliderRecord* Simulation::SoleColliderOf(const btCollisionObject* object) const
{
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(object->getUserPointer());
    auto* body = static_cast<BodyRecord*>(object->getUserPointer());
    return body->solids.size() == 1 ? body->solids.front() : nullptr;
}

void Simulation::CollectContacts()
{
    pairPoints.clear();
    nextTouching.clear();
    events.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        // Objects of one collider each (nearly every pair): the ids and layers are on the objects,
        // and the records are looked up only for a pair that enters.
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const uint32_t id0 = SoleColliderId(*o0);
        const uint32_t id1 = SoleColliderId(*o1);
        if (id0 && id1) {
            if (id0 == id1 || !(layerMasks[o0->getUserIndex3()] & physics::LayerBit(o1->getUserIndex3()))) continue;
            int first = 0;
            while (first < n && m->getContactPoint(first).getDistance() > 0.0f) ++first;
            bool touchingNow = first < n;
            bool swapped = id0 > id1;
            uint64_t key = swapped ? PairKey(id1, id0) : PairKey(id0, id1);
            // Such a pair has this one manifold, so it is settled here; only one that enters
            // joins the points below, to be handed out in the same order as every other.
            bool was = std::binary_search(touching.begin(), touching.end(), key);
            if (touchingNow && !was)
                pairPoints.push_back({key, nullptr, nullptr, m, first, true, swapped, true});
            else if (touchingNow || was)
                nextTouching.push_back(key);
            continue;
        }
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRecord* a = ColliderOf(m->getBody0(), pt.m_index0);
            ColliderRecord* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            // Parts of one compound may sit on layers the matrix keeps apart.
            if (!(layerMasks[a->layer] & physics::LayerBit(b->layer))) continue;
            bool swapped = a->id > b->id;
            if (swapped) std::swap(a, b);
            pairPoints.push_back({PairKey(a->id, b->id), a, b, m, j, pt.getDistance() <= 0.0f, swapped, false});
        }
    }
    std::sort(pairPoints.begin(), pairPoints.end(), [](const PairPoint& x, const PairPoint& y) {
        return x.key != y.key ? x.key < y.key : x.touching > y.touching;
    });

    // A pair enters when a point reaches distance <= 0 and stays in while Bullet keeps any point
    // for it, so a body resting on the very surface does not enter again and again.
    for (size_t i = 0; i < pairPoints.size();) {
        size_t end = i;
        while (end < pairPoints.size() && pairPoints[end].key == pairPoints[i].key) ++end;
        PairPoint& first = pairPoints[i];
        const bool now = first.touching;  // touching points sort first
        bool was = std::binary_search(touching.begin(), touching.end(), first.key);
        if (now || was) nextTouching.push_back(first.key);
        if (now && !was) {
            if (first.whole) {
                first.a = SoleColliderOf(first.swapped ? first.manifold->getBody1() : first.manifold->getBody0());
                first.b = SoleColliderOf(first.swapped ? first.manifold->getBody0() : first.manifold->getBody1());
            }
            ContactEvent& e = events.emplace_back();
            e.trigger = first.a->trigger || first.b->trigger;
            e.a = first.a->component;
            e.b = first.b->component;
            e.bodyA = first.a->body ? first.a->body->component : nullptr;
            e.bodyB = first.b->body ? first.b->body->component : nullptr;
            const btCollisionObject* oa = first.a->standalone ? first.a->standalone.get() : first.a->body->body.get();
            const btCollisionObject* ob = first.b->standalone ? first.b->standalone.get() : first.b->body->body.get();
            e.count = 0;
            for (size_t k = i; k < end && e.count < Collision::kMaxContacts && pairPoints[k].touching; ++k) {
                PairPoint p = pairPoints[k];
                if (!p.whole) {
                    e.points[e.count++] = PointOf(p);
                    continue;
                }
                for (int n = p.manifold->getNumContacts(); p.index < n && e.count < Collision::kMaxContacts; ++p.index)
                    if (p.manifold->getContactPoint(p.index).getDistance() <= 0.0f) e.points[e.count++] = PointOf(p);
            }
            e.velocityA = VelocityAt(oa, ToBt(e.points[0].point));
            e.velocityB = VelocityAt(ob, ToBt(e.points[0].point));
        }
        i = end;
    }
    std::sort(nextTouching.begin(), nextTouching.end());
    touching.swap(nextTouching);
}

void Simulation::Dispatch()
{
    // Callbacks may destroy objects, switch colliders or cast rays; the events are plain copies
    // holding weak references, so none of that disturbs the walk.
    for (size_t i = 0; i < events.size(); ++i) {
        Deliver(events[i], true);
        Deliver(events[i], false);
    }
}

}  // namespace physics_detail
