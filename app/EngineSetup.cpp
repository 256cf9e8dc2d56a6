#include "app/EngineSetup.h"

#include "engine/app/CommandLine.h"
#include "engine/core/World.h"

void SetUpEngine(World& /*world*/, const CommandLine& /*options*/)
{
}
