#pragma once
// A small physics world for tests: a World on a manual clock with a PhysicsWorld, objects made in
// code, and one fixed step per Step().

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Writes down every contact its object hears of.
class ContactRecorder final : public Component {
public:
    struct Entry {
        bool trigger;
        std::string other;  // the other collider's object
        std::string otherBody;  // the other side's body object for collisions, else ""
    };
    std::vector<Entry> entries;
    void OnTriggerEnter(Collider& other) override { entries.push_back({true, other.GetGameObject().Name(), ""}); }
    void OnCollisionEnter(Collision& c) override
    {
        entries.push_back({false, c.collider->GetGameObject().Name(), c.gameObject->Name()});
        lastNormal = c.contactCount > 0 ? c.contacts[0].normal : Vector3(0.0f);
        if (collisionsHeard++ == 0) firstCollision = c;
    }
    int Triggers() const { return Count(true); }
    int Collisions() const { return Count(false); }
    int Count(bool trigger) const
    {
        int n = 0;
        for (const auto& e : entries) n += e.trigger == trigger;
        return n;
    }
    Vector3 lastNormal{0.0f};
    int collisionsHeard = 0;
    Collision firstCollision;
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : world(clock), physics(world.AddSystem<PhysicsWorld>())
    {
        world.GetLog().SetConsole(false);
        world.RunFrame();  // starts the clock; no step
    }

    // One frame of exactly one fixed step.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            clock.Advance(Time::kFixedDeltaTime);
            world.RunFrame();
        }
    }

    GameObject& Make(const std::string& name, const Vector3& position, GameObject* parent = nullptr)
    {
        GameObject& o = world.CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        return o;
    }

    // A static box whose top face is at y = 0.
    GameObject& Ground(float halfSize = 20.0f)
    {
        GameObject& g = Make("Ground", Vector3(0, -0.5f, 0));
        g.AddComponent<BoxCollider>().SetSize(Vector3(halfSize * 2, 1, halfSize * 2));
        return g;
    }

    Rigidbody& Box(const std::string& name, const Vector3& position, bool kinematic = false, float size = 1.0f)
    {
        GameObject& o = Make(name, position);
        o.AddComponent<BoxCollider>().SetSize(Vector3(size));
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetKinematic(kinematic);
        return rb;
    }

    ManualClock clock;
    World world;
    PhysicsWorld& physics;
};
