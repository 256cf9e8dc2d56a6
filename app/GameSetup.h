#pragma once
// Registers the game's components, opens the store and loads the start scene.

struct CommandLine;
class World;

// Returns false when the game cannot start (the reason is in the log).
bool SetUpGame(World& world, const CommandLine& options);
