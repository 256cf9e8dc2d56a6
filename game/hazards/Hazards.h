#pragma once
// The public header of game/hazards: falling-object spawners and the difficulty, slow motion of
// the falling bodies, moving saws, and the marker that every hazard carries.

#include "game/hazards/BodyInfo.h"
#include "game/hazards/FallingObjectsCSO.h"
#include "game/hazards/HazardMarker.h"
#include "game/hazards/HazardsComponents.h"
#include "game/hazards/ObjectSpawner.h"
#include "game/hazards/ObjectSpawnerController.h"
#include "game/hazards/ObjectSpawnerView.h"
#include "game/hazards/PilaView.h"
