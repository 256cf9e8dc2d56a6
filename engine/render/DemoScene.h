#pragma once
// A small built-in scene to look at when there is no game content: a course on a meadow with a
// runner, a few rivals, crates, coins, a saw and the finish box, under a shadow-casting sun, with
// a camera above and behind the runner. Used by the app when nothing else was loaded, and by the
// renderer's benchmark.

class World;
class GameObject;

// Builds the scene in the world's active scene and returns its root object.
GameObject& BuildDemoScene(World& world);
