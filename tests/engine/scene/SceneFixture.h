#pragma once
// The scene tests' fixture: a World with a SceneManager over a content folder, a few components
// that cover every field type and record their lifecycle, and a scratch content folder for cases
// written on the fly.

#include "engine/core/Core.h"
#include "engine/scene/Scenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scenetest {

enum class Mood { Calm, Angry, Sleepy };

// Every built-in field type, defaults different from anything the files set.
class Probe : public Component {
public:
    static void Describe(Fields& f)
    {
        f.Add("_flag", &Probe::flag);
        f.Add("_count", &Probe::count);
        f.Add("_speed", &Probe::speed);
        f.Add("_label", &Probe::label);
        f.Add("_screen", &Probe::screen);
        f.Add("_offset", &Probe::offset);
        f.Add("_colour", &Probe::colour);
        f.Add("_turn", &Probe::turn);
        f.Add("_mood", &Probe::mood);
        f.Add("_namedMood", &Probe::namedMood, {"Calm", "Angry", "Sleepy"});
        f.Add("_steps", &Probe::steps);
        f.Add("_switches", &Probe::switches);
        f.Add("_target", &Probe::target);
        f.Add("_partner", &Probe::partner);
        f.Add("_targets", &Probe::targets);
        f.Add("_spawn", &Probe::spawn);
        f.Add("_spawns", &Probe::spawns);
    }

    bool flag = false;
    int count = -1;
    float speed = -1.0f;
    std::string label = "default";
    Vector2 screen{-1.0f};
    Vector3 offset{-1.0f};
    Vector4 colour{-1.0f};
    Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::Calm;
    Mood namedMood = Mood::Calm;
    std::vector<float> steps;
    std::vector<bool> switches;
    Ref<GameObject> target;
    Ref<Probe> partner;
    std::vector<Ref<GameObject>> targets;
    Asset<Prefab> spawn;
    std::vector<Asset<Prefab>> spawns;
};

// Records its hooks into a shared journal, with what it could see of its references in Awake.
class Walker : public Component {
public:
    static void Describe(Fields& f)
    {
        f.Add("_speed", &Walker::_speed);
        f.Add("_finish", &Walker::_finish);
        f.Add("_body", &Walker::_body);
    }
    static std::vector<std::string>* journal;

    void Awake() override
    {
        awakeSawFinish = static_cast<bool>(_finish);
        awakeSawBody = static_cast<bool>(_body);
        if (journal) journal->push_back("Awake " + GetGameObject().Name());
    }
    void OnDestroy() override
    {
        if (journal) journal->push_back("OnDestroy " + GetGameObject().Name());
    }

    float Speed() const { return _speed; }
    GameObject* Finish() const { return _finish.Get(); }
    Probe* Body() const { return _body.Get(); }
    bool awakeSawFinish = false;
    bool awakeSawBody = false;

private:
    float _speed = 1.0f;
    Ref<GameObject> _finish;
    Ref<Probe> _body;
};

// A component type nobody registers.
class Unlisted : public Component {};

inline void RegisterTestComponents(ComponentRegistry& registry)
{
    registry.Register<Probe>("Probe");
    registry.Register<Walker>("Walker");
}

inline std::string FixtureDir(const std::string& name)
{
    return std::string(LEGWORK_SOURCE_DIR) + "/tests/engine/scene/fixtures/" + name;
}

// A content folder written by the test, emptied first.
class ScratchContent {
public:
    explicit ScratchContent(const std::string& name)
        : _root(std::string(LEGWORK_BINARY_DIR) + "/scene-scratch/" + name)
    {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        std::filesystem::path file = std::filesystem::path(_root) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::string& Root() const { return _root; }

private:
    std::string _root;
};

// A World with a SceneManager over `contentRoot`, the test components registered and the log
// captured (and kept off the console).
struct SceneFixture {
    explicit SceneFixture(const std::string& contentRoot)
        : world(clock), scenes(world.AddSystem<SceneManager>(world, contentRoot)), log(world.GetLog())
    {
        world.GetLog().SetConsole(false);
        RegisterTestComponents(scenes.Registry());
    }
    void Frame()
    {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    GameObject* Find(const std::string& path) const
    {
        size_t slash = path.find('/');
        GameObject* root = world.FindObject(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->FindChild(path.substr(slash + 1));
    }
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Warning) out.push_back(line.text);
        return out;
    }

    ManualClock clock;
    World world;
    SceneManager& scenes;
    LogCapture log;
};

}  // namespace scenetest
