// The scene and prefab loader on hostile files: the input is both a scene file and a prefab file
// (so a scene may name itself as a prefab), loaded into a World, run for a few frames, copied
// with Instantiate and unloaded. Any crash, leak or sanitizer report is a finding.

#include "fuzz/FuzzSupport.h"

#include "engine/animation/Animation.h"
#include "engine/core/Core.h"
#include "engine/scene/Scenes.h"

#include <cstddef>
#include <cstdint>

namespace {

enum class Mood { Calm, Angry, Sleepy };

// One field of every kind the loader reads, under the names the scene tests' files use.
class Probe : public Component {
public:
    static void Describe(Fields& f)
    {
        f.Add("_flag", &Probe::_flag);
        f.Add("_count", &Probe::_count);
        f.Add("_speed", &Probe::_speed);
        f.Add("_label", &Probe::_label);
        f.Add("_screen", &Probe::_screen);
        f.Add("_offset", &Probe::_offset);
        f.Add("_colour", &Probe::_colour);
        f.Add("_turn", &Probe::_turn);
        f.Add("_mood", &Probe::_mood);
        f.Add("_namedMood", &Probe::_namedMood, {"Calm", "Angry", "Sleepy"});
        f.Add("_steps", &Probe::_steps);
        f.Add("_switches", &Probe::_switches);
        f.Add("_target", &Probe::_target);
        f.Add("_partner", &Probe::_partner);
        f.Add("_targets", &Probe::_targets);
        f.Add("_spawn", &Probe::_spawn);
        f.Add("_spawns", &Probe::_spawns);
    }

private:
    bool _flag = false;
    int _count = 0;
    float _speed = 0.0f;
    std::string _label;
    Vector2 _screen{0.0f};
    Vector3 _offset{0.0f};
    Vector4 _colour{0.0f};
    Quaternion _turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood _mood = Mood::Calm;
    Mood _namedMood = Mood::Calm;
    std::vector<float> _steps;
    std::vector<bool> _switches;
    Ref<GameObject> _target;
    Ref<Probe> _partner;
    std::vector<Ref<GameObject>> _targets;
    Asset<Prefab> _spawn;
    std::vector<Asset<Prefab>> _spawns;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path content = fuzz::Scratch().Path() / "content";
    fuzz::WriteFile(content / "scenes/Fuzz.json", fuzz::Bytes(data, size));
    fuzz::WriteFile(content / "resources/Fuzz.json", fuzz::Bytes(data, size));

    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    auto& scenes = world.AddSystem<SceneManager>(world, content.string());
    scenes.Registry().Register<Probe>("Probe");
    RegisterAnimationComponents(scenes.Registry());
    RegisterAnimationAssetTypes(scenes.GetResources());
    world.AddSystem<AnimationSystem>(world);

    if (scenes.LoadSceneNow("Fuzz")) {
        for (int i = 0; i < 3; ++i) {
            world.RunFrame();
            clock.Advance(1.0 / 60.0);
        }
        if (auto prefab = scenes.GetResources().LoadPrefab("Fuzz")) Instantiate(world, *prefab);
        world.RunFrame();
        scenes.UnloadSceneAsync("Fuzz");
        world.RunFrame();
        world.RunFrame();
    }
    return 0;
}
