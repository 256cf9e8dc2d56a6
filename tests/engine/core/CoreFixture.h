#pragma once
// A World on a manual clock, a journal that components write their hooks into, and a Probe
// component that records every hook and can run a test's code from any of them.

#include "engine/core/Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // The lines so far, and a fresh start.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    // Lines that contain `part`, in order.
    std::vector<std::string> With(const std::string& part) const
    {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

class Probe : public Component {
public:
    using Hook = std::function<void(Probe&)>;
    Probe(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

    Hook onAwake, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDestroy;

    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", {}); }
    void OnDisable() override { Record("OnDisable", {}); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void FixedUpdate() override { Record("FixedUpdate", onFixedUpdate); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { _journal.Add(_name + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { _journal.Add(_name + ".Quit"); }

    const std::string& Name() const { return _name; }
    Journal& GetJournal() { return _journal; }

private:
    void Record(const char* hook, const Hook& extra)
    {
        _journal.Add(_name + "." + hook);
        if (extra) extra(*this);
    }
    Journal& _journal;
    std::string _name;
};

class CoreFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    CoreFixture()
    {
        world.GetLog().SetConsole(false);
        // The first frame starts the clock and always has a zero step; get it out of the way.
        world.RunFrame();
    }

    void Frame(double seconds = kFrame)
    {
        clock.Advance(seconds);
        world.RunFrame();
    }
    void Frames(int count, double seconds = kFrame)
    {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    // An object with a Probe of the same name.
    Probe& MakeProbe(const std::string& name, GameObject* parent = nullptr)
    {
        return world.CreateObject(name, parent).AddComponent<Probe>(journal, name);
    }

    ManualClock clock;
    Journal journal;  // outlives the world, whose components write to it
    World world{clock};
};
