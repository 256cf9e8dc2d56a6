#pragma once
// The public header of game/ui: the UI controller with its state, the screens of the screen set
// (the shop among them) and their base, the in-play gauges (the course progress, slow time and
// the coins flying to the bank), and their registration for content files.

#include "game/ui/BaseMenuView.h"
#include "game/ui/CoinFlightView.h"
#include "game/ui/EndGameMenuView.h"
#include "game/ui/InGameView.h"
#include "game/ui/LevelProgressView.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/PauseMenuView.h"
#include "game/ui/ScreenComponents.h"
#include "game/ui/ShopItemUIView.h"
#include "game/ui/ShopMenuView.h"
#include "game/ui/SlowTimeView.h"
#include "game/ui/TutorialUIView.h"
#include "game/ui/UIController.h"
#include "game/ui/UIState.h"
