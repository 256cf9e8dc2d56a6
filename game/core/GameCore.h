#pragma once
// The public header of game/core: the controller framework, the main controller, the event hubs,
// the store access and the shared constants.

#include "game/core/BaseController.h"
#include "game/core/BaseObjectView.h"
#include "game/core/ControllerList.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameEvents.h"
#include "game/core/ISaveDataRepo.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/core/MemorySaveDataRepo.h"
#include "game/core/PlayerStarterPosition.h"
#include "game/core/SaveDataRepo.h"
#include "game/core/SaveKeyManager.h"
#include "game/core/TagManager.h"
#include "game/core/UIEvents.h"
