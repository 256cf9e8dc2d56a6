/*
 * Ties each component type of the game's UI to the name content uses for it, in one function that
 * fills the registry passed in. The entries do not refer to each other.
 */
#include "game/ui/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/skins/PlayerSkinUIView.h"
#include "game/ui/CoinFlightView.h"
#include "game/ui/EndGameMenuView.h"
#include "game/ui/InGameView.h"
#include "game/ui/LevelProgressView.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/PauseMenuView.h"
#include "game/ui/SettingSwitch.h"
#include "game/ui/SettingsMenuView.h"
#include "game/ui/ShopItemUIView.h"
#include "game/ui/ShopMenuView.h"
#include "game/ui/SlowTimeView.h"
#include "game/ui/TutorialUIView.h"

void RegisterGameUIComponents(ComponentRegistry& registry)
{
    // The string is the key and is written out apart from the type, so renaming a class does not
    // rename its key. A new component needs both its header above and a line here.
    registry.Register<MainMenuView>("MainMenuView");
    registry.Register<InGameView>("InGameView");
    registry.Register<PauseMenuView>("PauseMenuView");
    registry.Register<EndGameMenuView>("EndGameMenuView");
    registry.Register<TutorialUIView>("TutorialUIView");
    registry.Register<ShopMenuView>("ShopMenuView");
    registry.Register<ShopItemUIView>("ShopItemUIView");
    registry.Register<LevelProgressView>("LevelProgressView");
    registry.Register<SlowTimeView>("SlowTimeView");
    registry.Register<SettingsMenuView>("SettingsMenuView");
    registry.Register<SettingSwitch>("SettingSwitch");
    registry.Register<CoinFlightView>("CoinFlightView");
}
