#pragma once
// Creates the engine systems a run needs, in frame order (scenes, input, physics, animation,
// cameras and rendering). Each engine room adds its own line here.

struct CommandLine;
class World;

void SetUpEngine(World& world, const CommandLine& options);
