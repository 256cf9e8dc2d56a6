/*
 * Loads a ragdoll from prefab text, copies the live result and lets both fall, checking that
 * settings, joint links and bone distances survive. The text goes through Parse into a Prefab,
 * Instantiate builds objects from it using the services the fixture registers, and stepping then
 * brings the bodies and joints into the simulation.
 */
#include "PhysicsFixture.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"

namespace {

// A ragdoll as a prefab file declares it: bones with bodies and colliders, joined by joints
// that name their connected bone.
const char* kRagdoll = R"({
  "name": "Ragdoll",
  "children": [{
    "name": "Hips", "id": "hips",
    "components": [
      { "type": "Rigidbody", "mass": 3, "angularDrag": 0.5 },
      { "type": "CapsuleCollider", "radius": 0.15, "height": 0.5, "direction": 0 }
    ],
    "children": [{
      "name": "Spine", "id": "spine", "position": [0, 0.5, 0],
      "components": [
        { "type": "Rigidbody", "mass": 2 },
        { "type": "BoxCollider", "size": [0.3, 0.5, 0.2], "center": [0, 0.25, 0] },
        { "type": "CharacterJoint", "connectedBody": "#hips", "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
          "twistLimit": 10, "swing1Limit": 30, "swing2Limit": 30 }
      ],
      "children": [{
        "name": "Head", "position": [0, 0.6, 0],
        "components": [
          { "type": "Rigidbody", "mass": 1 },
          { "type": "SphereCollider", "radius": 0.15, "center": [0, 0.15, 0] },
          { "type": "HingeJoint", "connectedBody": "#spine", "axis": [1, 0, 0], "useLimits": true,
            "minLimit": -20, "maxLimit": 20 }
        ]
      }, {
        "name": "Reach",
        "components": [{ "type": "SphereCollider", "isTrigger": true, "radius": 0.6 }]
      }]
    }]
  }]
})";

// Adds to the physics world what loading needs: a registry that finds component types by name, and
// the resources. The base class is built first, so the world and its log exist when the
// constructor uses them.
class SceneFilesTest : public PhysicsFixture {
protected:
    SceneFilesTest() : resources(world.GetLog())
    {
        // Component types must be registered before a prefab is instantiated, because its text
        // names them only by strings such as "HingeJoint".
        RegisterPhysicsComponents(registry);
        world.SetService<ComponentRegistry>(&registry);
        world.SetService<Resources>(&resources);
    }

    Prefab Parse(const char* text)
    {
        return Prefab("Test/Ragdoll", "resources/Test/Ragdoll.json",
                      ParseObject(Json::parse(text), "", [](const std::string& path, const std::string& message) {
                          // A reported problem fails the test with its path in the text but does
                          // not stop it, so one run can show several.
                          ADD_FAILURE() << path << ": " << message;
                      }));
    }

    ComponentRegistry registry;
    Resources resources;
};

TEST_F(SceneFilesTest, RagdollPrefabLoadsFallsAndStaysJoined)
{
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "HingeJoint",
                             "CharacterJoint"})
        EXPECT_TRUE(registry.Find(name)) << name;

    Ground();
    // Capturing starts before parsing and instantiating, so a warning from either, or from the
    // copy, breaks the zero count below.
    LogCapture log(world.GetLog());
    Prefab prefab = Parse(kRagdoll);
    GameObject& first = Instantiate(world, prefab, Vector3(0, 2, 0), math::Identity());
    // A copy of the live ragdoll: its joints must hold the copy's own bones.
    GameObject& second = Instantiate(first, Vector3(5, 2, 0), math::Identity());
    EXPECT_EQ(log.Warnings(), 0);

    Rigidbody* hips = first.FindChild("Hips")->GetComponent<Rigidbody>();
    // Stops the test here if the body is missing, as the pointer is dereferenced next.
    ASSERT_TRUE(hips);
    EXPECT_EQ(hips->Mass(), 3.0f);
    EXPECT_EQ(hips->AngularDrag(), 0.5f);
    EXPECT_EQ(first.FindChild("Hips")->GetComponent<CapsuleCollider>()->Direction(), 0);
    EXPECT_TRUE(first.FindChild("Hips/Spine/Reach")->GetComponent<SphereCollider>()->IsTrigger());
    // The text names the target as "#hips", an id and not the object name "Hips". It must resolve
    // to the very body found above.
    EXPECT_EQ(first.FindChild("Hips/Spine")->GetComponent<CharacterJoint>()->ConnectedBody(), hips);
    EXPECT_EQ(second.FindChild("Hips/Spine")->GetComponent<CharacterJoint>()->ConnectedBody(),
              second.FindChild("Hips")->GetComponent<Rigidbody>());

    Step();
    // Hips, Spine and Head have a body each, so two ragdolls make 6. Reach has only a trigger
    // collider and adds none.
    EXPECT_EQ(physics.BodyCount(), 6);
    // Spine and Head carry one joint each, which makes 4 for the pair.
    EXPECT_EQ(physics.JointCount(), 4);
    Step(150);
    for (GameObject* root : {&first, &second}) {
        GameObject& h = *root->FindChild("Hips");
        GameObject& spine = *root->FindChild("Hips/Spine");
        GameObject& head = *root->FindChild("Hips/Spine/Head");
        // The hips start at y 2, the height given to Instantiate, so being below 1 proves a real
        // fall.
        EXPECT_LT(h.GetTransform().Position().y, 1.0f) << root->Name() << " fell";
        EXPECT_GT(head.GetTransform().Position().y, 0.0f) << root->Name() << " lies on the ground";
        // Each joint's anchor is the child's origin, which started on the parent bone's frame.
        EXPECT_NEAR(glm::length(spine.GetTransform().Position() - h.GetTransform().TransformPoint(Vector3(0, 0.5f, 0))),
                    0.0f, 0.05f);
        // The head was placed at (0, 0.6, 0) in the spine's frame. Turning that point into world
        // space gives where the joint should hold it however the spine now lies, with 5 cm allowed
        // for stretch.
        EXPECT_NEAR(glm::length(head.GetTransform().Position() -
                                spine.GetTransform().TransformPoint(Vector3(0, 0.6f, 0))),
                    0.0f, 0.05f);
    }
}

}  // namespace
