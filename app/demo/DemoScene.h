#pragma once
// A small built-in scene made of the engine's primitives: a course on a meadow with a runner, a
// few rivals, crates, coins, a saw and the finish box, under a shadow-casting sun, with a camera
// above and behind the runner. `legwork --demo` shows it (to see that drawing works without any
// content), and the renderer's benchmark draws it. It lives with the binary, not in the engine: it
// is a picture of this game's courses, which the engine knows nothing about.

class World;
class GameObject;

// Builds the scene in the world's active scene and returns its root object.
GameObject& BuildDemoScene(World& world);
