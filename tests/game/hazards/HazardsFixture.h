#pragma once
// A start scene for the hazards: a World on a manual clock with scenes, physics and a store in
// memory, the hubs, a main controller whose controller list makes only the spawner controller, and the
// ObjectSpawner. Templates, packs and level scenes are written into a scratch content folder by
// each test, then the level is loaded from it the way the game loads one.

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scenes.h"
#include "game/core/GameCore.h"
#include "game/hazards/Hazards.h"
#include "tests/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace hazards_test {

MATCHER_P2(IsNear, expected, tolerance, "is within " + ::testing::PrintToString(tolerance) + " of " + ::testing::PrintToString(expected))
{
    return glm::distance(arg, expected) <= tolerance;
}



// One falling object as the spawning routine announced it.
struct Drop {
    std::string name;
    std::string parent;
    double realTime;
    Vector3 position;
    Quaternion rotation;
};

// Writes down every OnAddFallingObject.
struct DropRecorder {
    const World* world = nullptr;
    std::vector<Drop> drops;
    void OnAdd(GameObject& obj)
    {
        const Transform& t = obj.GetTransform();
        drops.push_back({obj.Name(), obj.Parent() ? obj.Parent()->Name() : "", world->GetTime().RealTimeExact(),
                         t.Position(), t.Rotation()});
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const auto& d : drops) out.push_back(d.name);
        return out;
    }
    std::vector<std::string> NamesFrom(const std::string& parent) const
    {
        std::vector<std::string> out;
        for (const auto& d : drops)
            if (d.parent == parent) out.push_back(d.name);
        return out;
    }
};

class HazardsFixture : public ::testing::Test, protected GameWorld {
protected:
    // One frame is one physics step unless a test says otherwise.
    static constexpr double kFrame = Time::kFixedDeltaTime;

    std::filesystem::path content;
    ObjectSpawner* objectSpawner = nullptr;
    DropRecorder recorder;

    HazardsFixture() : GameWorld({.frameTime = kFrame}) { controllers = {Construct<ObjectSpawnerController>()}; }

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-hazards-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        content = pattern;
        std::filesystem::create_directories(content / "scenes");
        std::filesystem::create_directories(content / "resources");
        AddScenes(content.string());
        world.AddSystem<PhysicsWorld>();
        recorder.world = &world;
    }

    void TearDown() override
    {
        ObjectSpawner::current = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }

    void WriteFile(const std::string& relative, const std::string& text)
    {
        std::filesystem::path file = content / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A falling object: a ball tagged "Enemy" with a body on its root, out of everything's way.
    void WriteObject(const std::string& name, const std::string& bodyFields = "")
    {
        WriteFile("resources/Falling/" + name + ".json",
                  R"({"name": ")" + name + R"(", "tag": "Enemy", "components": [{"type": "SphereCollider", "_radius": 0.25},
                      {"type": "Rigidbody")" + (bodyFields.empty() ? "" : ", " + bodyFields) + "}]}");
    }

    // A pack of objects written with WriteObject, by name.
    void WritePack(const std::string& path, const std::vector<std::string>& names)
    {
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "\"Falling/" : ", \"Falling/") + n + "\"";
        WriteFile("resources/" + path + ".json", R"({"asset": "FallingObjectsCSO", "_objects": [)" + list + "]}");
    }

    // The start scene's objects; the first frame initialises the controller.
    void StartGame(bool withObjectSpawner = true)
    {
        OpenStartScene();
        CreateHubs();
        CreateMainController();
        if (withObjectSpawner) objectSpawner = &world.CreateObject("ObjectSpawner").AddComponent<ObjectSpawner>();
        Frames(1);
        game->OnAddFallingObject.Subscribe(&recorder, &DropRecorder::OnAdd);
    }

    // A level scene of spawners: each {name, position, packs by slot ("" for an empty slot)}.
    struct SpawnerSpec {
        std::string name;
        Vector3 position{0.0f, 10.0f, 0.0f};
        std::vector<std::string> packs;
        Vector3 rotation{0.0f};
    };
    Scene* LoadLevel(const std::vector<SpawnerSpec>& spawners, const std::string& sceneName = "Level")
    {
        std::string objects;
        for (const auto& s : spawners) {
            std::string packs;
            for (const auto& p : s.packs) packs += (packs.empty() ? "" : ", ") + (p.empty() ? "null" : "\"" + p + "\"");
            if (!objects.empty()) objects += ", ";
            objects += R"({"name": ")" + s.name + R"(", "position": [)" + Vec(s.position) + R"(], "rotation": [)" +
                       Vec(s.rotation) + R"(], "components": [{"type": "ObjectSpawnerView", "_objectsPacks": [)" +
                       packs + "]}]}";
        }
        WriteFile("scenes/" + sceneName + ".json", R"({"objects": [)" + objects + "]}");
        return scenes->LoadSceneNow(sceneName);
    }

    // Frames until `seconds` of real time have passed (to within half a frame).
    void RunFor(double seconds, double dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    // Frames until the n-th object has been dropped (at most ten seconds).
    void RunUntilDrops(size_t n)
    {
        for (int i = 0; i < 500 && recorder.drops.size() < n; ++i) Frames(1);
        ASSERT_GE(recorder.drops.size(), n);
    }

    ObjectSpawnerController& Controller() { return *main->GetController<ObjectSpawnerController>(); }
    GameObject* Find(const std::string& name) const
    {
        for (const auto& o : world.Objects())
            if (!o->IsDestroyed() && o->Name() == name) return o.get();
        return nullptr;
    }
    int CountAlive(const std::string& name) const
    {
        int n = 0;
        for (const auto& o : world.Objects()) n += !o->IsDestroyed() && o->Name() == name;
        return n;
    }

private:
    static std::string Vec(const Vector3& v)
    {
        return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
    }
};

}  // namespace hazards_test
