/*
 * Steps animation by hand so that a pose can be checked to exact numbers. A test adds clips under
 * names, makes a controller whose states refer to those names, puts an Animator on a skeleton and
 * advances frames, then reads bone transforms, parameters or state info back. The clip map links
 * the first two steps, so a clip must be added before the controller that names it. Bones are
 * reached by their path below the model, which the building of the skeleton relies on too.
 */
#pragma once
// A small animation world for the tests: a World on a ManualClock with an AnimationSystem, clips
// and controllers made from JSON text, and a humanoid skeleton built in code with the shared
// character's proportions (hips at 0.92, ankles at 0.08, facing +Z, left at -X).

#include "engine/animation/Animation.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

class AnimationFixture : public ::testing::Test {
protected:
    // The order of these members matters: the world is built on the clock, and the system and the
    // log capture on the world. Destruction runs the other way round.
    ManualClock clock;
    World world{clock};
    AnimationSystem& system = world.AddSystem<AnimationSystem>(world);
    LogCapture log{world.GetLog()};
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;

    AnimationFixture()
    {
        world.GetLog().SetConsole(false);
        world.RunFrame();  // starts the clock: the first frame has no length
    }

    // A second clip under the same name replaces the first in the map, for controllers made
    // afterwards. Malformed JSON text throws out of parse.
    std::shared_ptr<const AnimationClip> AddClip(const std::string& name, const std::string& json)
    {
        auto clip = AnimationClip::FromJson(nlohmann::json::parse(json), name, world.GetLog());
        clips[name] = clip;
        return clip;
    }

    std::shared_ptr<const AnimatorController> MakeController(const std::string& json)
    {
        // Resolves a state's clip name against the clips added so far; an unknown name gives null.
        auto load = [this](const std::string& name) -> std::shared_ptr<const AnimationClip> {
            auto it = clips.find(name);
            return it == clips.end() ? nullptr : it->second;
        };
        return AnimatorController::FromJson(nlohmann::json::parse(json), "test", load, world.GetLog());
    }

    // The bones under a new "Model" object; returns the model.
    GameObject& MakeHumanoid(const std::string& name = "Model")
    {
        GameObject& model = world.CreateObject(name);
        // LastBone as the parent means the model itself. Other parents are looked up among the
        // bones already made, so a parent has to be created before its children.
        auto bone = [&](HumanBodyBones b, HumanBodyBones parent, Vector3 offset) {
            GameObject* p = parent == HumanBodyBones::LastBone ? &model : Find(model, parent);
            GameObject& o = world.CreateObject(std::string(BoneName(b)), p);
            o.GetTransform().SetLocalPosition(offset);
        };
        using B = HumanBodyBones;
        bone(B::Hips, B::LastBone, {0, 0.92f, 0});
        bone(B::Spine, B::Hips, {0, 0.1f, 0});
        bone(B::Chest, B::Spine, {0, 0.2f, 0});
        bone(B::Neck, B::Chest, {0, 0.28f, 0});
        bone(B::Head, B::Neck, {0, 0.08f, 0});
        // Mirrors the limbs: only the first joint of an arm or leg is offset along x, and the
        // joints below hang straight down from it.
        for (float side : {-1.0f, 1.0f}) {
            bool left = side < 0;
            bone(left ? B::LeftUpperArm : B::RightUpperArm, B::Chest, {0.245f * side, 0.22f, 0});
            bone(left ? B::LeftLowerArm : B::RightLowerArm, left ? B::LeftUpperArm : B::RightUpperArm, {0, -0.27f, 0});
            bone(left ? B::LeftHand : B::RightHand, left ? B::LeftLowerArm : B::RightLowerArm, {0, -0.25f, 0});
            // From the hips down, 0.92 - 0.05 - 0.41 - 0.38 leaves the ankle at 0.08.
            bone(left ? B::LeftUpperLeg : B::RightUpperLeg, B::Hips, {0.11f * side, -0.05f, 0});
            bone(left ? B::LeftLowerLeg : B::RightLowerLeg, left ? B::LeftUpperLeg : B::RightUpperLeg, {0, -0.41f, 0});
            bone(left ? B::LeftFoot : B::RightFoot, left ? B::LeftLowerLeg : B::RightLowerLeg, {0, -0.38f, 0});
        }
        return model;
    }

    // Builds the path from the bone upwards, putting each parent's name in front until LastBone
    // ends the chain. The parents used in MakeHumanoid must therefore agree with BoneParent.
    static GameObject* Find(GameObject& model, HumanBodyBones bone)
    {
        std::string path;
        for (HumanBodyBones b = bone; b != HumanBodyBones::LastBone; b = BoneParent(b))
            path = std::string(BoneName(b)) + (path.empty() ? "" : "/") + path;
        return model.FindChild(path);
    }
    // Dereferences the result unchecked, so the bone must exist under the model.
    static Transform& BoneOf(GameObject& model, HumanBodyBones bone) { return Find(model, bone)->GetTransform(); }

    Animator& AddAnimator(GameObject& model, std::shared_ptr<const AnimatorController> controller)
    {
        Animator& a = model.AddComponent<Animator>();
        a.SetController(std::move(controller));
        return a;
    }

    // The clock moves first, so the frame that follows has length dt. With the default step, a
    // one-second clip at normal speed gains 0.1 of normalized time per frame.
    void Frame(double dt = 0.1)
    {
        clock.Advance(dt);
        world.RunFrame();
    }
    void Frames(int n, double dt = 0.1)
    {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
};

// The tolerance applies to each axis separately, not to the distance between the points.
inline void ExpectNear(const Vector3& a, const Vector3& b, float eps, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Angle in degrees between two rotations.
inline float AngleBetween(const Quaternion& a, const Quaternion& b) { return math::Angle(a, b); }
