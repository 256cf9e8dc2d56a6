#include "app/GameSetup.h"

#include "engine/app/CommandLine.h"
#include "engine/core/World.h"

bool SetUpGame(World& /*world*/, const CommandLine& /*options*/)
{
    return true;
}
