#pragma once
// The public header of game/services: the ad component and the two controllers that start the
// SDKs and read the remote configuration.

#include "game/services/ADS.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SDKController.h"
#include "game/services/ServicesComponents.h"
