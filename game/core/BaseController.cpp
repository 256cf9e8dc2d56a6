/*
 * Registers every controller with its main controller before the derived constructor runs.
 */
#include "game/core/BaseController.h"

#include "game/core/MainController.h"

BaseController::BaseController(MainController& main)
{
    main.AddController(this);
    _main = &main;
}
