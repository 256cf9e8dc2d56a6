/*
 * Builds a scene from coloured primitives, with positions written out or derived from loop
 * counters. Shape makes one object with a MeshRenderer and hands it back for further changes;
 * Runner joins six Shapes under a root of their own into a figure. BuildDemoScene hangs the
 * settings, light, camera and all shapes below a single root and returns it.
 */
#include "app/demo/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

// Each byte of the hex colour becomes a share of 255: 0xf2c9a0 gives 242, 201 and 160, so about
// 0.95, 0.79 and 0.63. Alpha is passed separately.
Vector4 Rgb(int hex, float alpha = 1.0f)
{
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, alpha};
}

// Position, scale and angles are local to the parent, so the parts of a figure follow its root.
// The result has a MeshRenderer, which callers rely on when they use GetComponent without a null
// check.
GameObject& Shape(World& world, GameObject& parent, const char* name, PrimitiveShape shape, Vector3 position,
                  Vector3 scale, Vector4 color, Vector3 euler = Vector3(0.0f))
{
    GameObject& o = world.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.GetTransform().SetLocalEulerAngles(euler);
    auto& m = o.AddComponent<MeshRenderer>();
    m.SetShape(shape);
    m.SetColor(color);
    return o;
}

// A humanoid of primitives, about 1.8 high, standing at `position` and facing `yaw` degrees.
void Runner(World& world, GameObject& parent, const char* name, Vector3 position, float yaw, Vector4 body,
            float stride)
{
    GameObject& root = world.CreateObject(name, &parent);
    root.GetTransform().SetLocalPosition(position);
    root.GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    Vector4 skin = Rgb(0xf2c9a0);
    Vector4 dark = Rgb(0x30343c);
    Shape(world, root, "Torso", PrimitiveShape::Capsule, {0.0f, 1.15f, 0.0f}, {0.42f, 0.34f, 0.3f}, body, {8, 0, 0});
    Shape(world, root, "Head", PrimitiveShape::Sphere, {0.0f, 1.68f, 0.06f}, Vector3(0.34f), skin);
    // Each arm swings against the leg on its own side: a stride of 24 tilts the left leg and right
    // arm by 24 degrees, the other pair by -24. A negative stride swaps the pairs.
    Shape(world, root, "LegL", PrimitiveShape::Capsule, {-0.12f, 0.45f, 0.0f}, {0.17f, 0.25f, 0.17f}, dark,
          {stride, 0, 0});
    Shape(world, root, "LegR", PrimitiveShape::Capsule, {0.12f, 0.45f, 0.0f}, {0.17f, 0.25f, 0.17f}, dark,
          {-stride, 0, 0});
    Shape(world, root, "ArmL", PrimitiveShape::Capsule, {-0.3f, 1.2f, 0.0f}, {0.12f, 0.24f, 0.12f}, body,
          {-stride, 0, 8});
    Shape(world, root, "ArmR", PrimitiveShape::Capsule, {0.3f, 1.2f, 0.0f}, {0.12f, 0.24f, 0.12f}, body,
          {stride, 0, -8});
}

}  // namespace

GameObject& BuildDemoScene(World& world)
{
    GameObject& root = world.CreateObject("Demo");

    GameObject& look = world.CreateObject("Look", &root);
    look.AddComponent<RenderSettings>();

    GameObject& sun = world.CreateObject("Sun", &root);
    sun.GetTransform().SetLocalEulerAngles({52.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>().SetIntensity(1.05f);

    GameObject& cam = world.CreateObject("Main Camera", &root);
    // From 7.5 up, a view tilted down 30 degrees meets the ground 7.5 / tan 30, about 13 units,
    // ahead: near z = 4, a little past the runner.
    cam.GetTransform().SetLocalPosition({0.0f, 7.5f, -9.0f});
    cam.GetTransform().SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    cam.AddComponent<Camera>().SetFieldOfView(60.0f);

    // The meadow and the course.
    // Flat ground casts nothing worth a shadow, so it stays out of the shadow map.
    Shape(world, root, "Ground", PrimitiveShape::Plane, {0.0f, 0.0f, 40.0f}, {30.0f, 1.0f, 30.0f}, Rgb(0x8fcf6a))
        .GetComponent<MeshRenderer>()
        ->SetCastShadows(false);
    // Tiles are 4 long and 4 apart, so they meet without gaps, with centres from z = -4 to 48.
    // Length and step must change together.
    for (int i = 0; i < 14; ++i) {
        Vector4 tile = i % 2 ? Rgb(0xe6c596) : Rgb(0xd9b482);
        Shape(world, root, "Track", PrimitiveShape::Box, {0.0f, 0.1f, -4.0f + 4.0f * float(i)}, {5.0f, 0.2f, 4.0f},
              tile)
            .GetComponent<MeshRenderer>()
            ->SetCastShadows(false);
    }
    // Rails are 3.6 long on a step of 4, which leaves gaps of 0.4. Their inner face is at 2.7 -
    // 0.175 = 2.525, just outside the track's half width of 2.5.
    for (int i = 0; i < 14; ++i)
        for (float side : {-1.0f, 1.0f})
            Shape(world, root, "Rail", PrimitiveShape::Box, {side * 2.7f, 0.35f, -4.0f + 4.0f * float(i)},
                  {0.35f, 0.5f, 3.6f}, Rgb(0x5b8dd9));

    Runner(world, root, "Runner", {0.0f, 0.2f, 0.0f}, 0.0f, Rgb(0xff8a1f), 24.0f);
    Runner(world, root, "Rival A", {-1.2f, 0.2f, 6.0f}, 180.0f, Rgb(0xe03b3b), -18.0f);
    Runner(world, root, "Rival B", {1.3f, 0.2f, 9.5f}, 200.0f, Rgb(0xe03b3b), 20.0f);

    // Crates tumbling down and lying about.
    Shape(world, root, "Crate", PrimitiveShape::Box, {1.2f, 2.6f, 3.5f}, Vector3(0.9f), Rgb(0xb7773b), {20, 35, 10});
    Shape(world, root, "Crate", PrimitiveShape::Box, {-1.4f, 0.65f, 13.0f}, Vector3(0.9f), Rgb(0xb7773b), {0, 20, 0});
    Shape(world, root, "Crate", PrimitiveShape::Box, {1.0f, 0.65f, 16.0f}, Vector3(0.9f), Rgb(0xb7773b), {0, -15, 0});
    Shape(world, root, "Ball", PrimitiveShape::Sphere, {-0.8f, 3.4f, 8.0f}, Vector3(1.0f), Rgb(0x8e5cd9));

    // Coins.
    for (int i = 0; i < 6; ++i) {
        // The y scale of 0.05 flattens the cylinder to a disc, and 90 degrees about x stands it on
        // edge.
        GameObject& coin = Shape(world, root, "Coin", PrimitiveShape::Cylinder, {0.0f, 0.9f, 2.5f + 1.6f * float(i)},
                                 {0.45f, 0.05f, 0.45f}, Rgb(0xffcf2e), {90, 25, 0});
        coin.GetComponent<MeshRenderer>()->SetEmissive(Rgb(0x3a2a00));
    }

    // The saw on its rail.
    Shape(world, root, "Saw Rail", PrimitiveShape::Box, {0.0f, 0.22f, 20.0f}, {4.6f, 0.06f, 0.25f}, Rgb(0x555b66));
    Shape(world, root, "Saw", PrimitiveShape::Cylinder, {0.9f, 0.8f, 20.0f}, {1.2f, 0.04f, 1.2f}, Rgb(0xc9ced6),
          {0, 0, 90});

    // The finish box.
    Shape(world, root, "Finish", PrimitiveShape::Box, {0.0f, 1.2f, 45.0f}, {5.0f, 2.4f, 2.0f}, Rgb(0x4fe07a, 0.45f));
    // Centre height and y scale are the same number, as for the trunks below; change both together
    // to keep the foot in place.
    Shape(world, root, "Finish Post", PrimitiveShape::Cylinder, {-2.6f, 1.5f, 45.0f}, {0.3f, 1.5f, 0.3f},
          Rgb(0xffffff));
    Shape(world, root, "Finish Post", PrimitiveShape::Cylinder, {2.6f, 1.5f, 45.0f}, {0.3f, 1.5f, 0.3f},
          Rgb(0xffffff));

    // Trees along the way.
    for (int i = 0; i < 10; ++i) {
        // Sides alternate and i % 3 varies the distance from 6 to 8: i = 0 stands at x = -6, z =
        // 2, and i = 1 at x = 7, z = 8.
        float side = i % 2 ? 1.0f : -1.0f;
        float z = 2.0f + 6.0f * float(i);
        float x = side * (6.0f + float(i % 3));
        Shape(world, root, "Trunk", PrimitiveShape::Cylinder, {x, 0.8f, z}, {0.35f, 0.8f, 0.35f}, Rgb(0x8a5a35));
        Shape(world, root, "Crown", PrimitiveShape::Sphere, {x, 2.4f, z}, Vector3(2.2f), Rgb(0x3f9b4b));
    }
    return root;
}
