#pragma once
// The public header of game/skins: skin holders on characters and their controller, and the
// shop's description of a skin with its rarity, state and type.

#include "game/skins/PlayerSkinUIView.h"
#include "game/skins/SkinController.h"
#include "game/skins/SkinRarity.h"
#include "game/skins/SkinState.h"
#include "game/skins/SkinType.h"
#include "game/skins/SkinView.h"
#include "game/skins/SkinsComponents.h"
