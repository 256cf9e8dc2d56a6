#include "app/EngineSetup.h"

#include "engine/app/CommandLine.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"

void SetUpEngine(World& world, const CommandLine& options)
{
    // Scenes first: loads requested last frame take effect before input and physics see the frame.
    world.AddSystem<SceneManager>(world, options.contentDir.empty() ? Resources::DefaultContentRoot()
                                                                    : options.contentDir);

    // Physics.
    if (!world.GetSystem<PhysicsWorld>()) world.AddSystem<PhysicsWorld>();
}
