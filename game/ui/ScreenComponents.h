#pragma once
// Registers the screens of game/ui for content files: MainMenuView, InGameView, PauseMenuView,
// EndGameMenuView, TutorialUIView, the shop's ShopMenuView and ShopItemUIView, and the settings
// panel (SettingsMenuView, SettingSwitch). (engine/ui's RegisterUIComponents registers the toolkit.)

class ComponentRegistry;

void RegisterGameUIComponents(ComponentRegistry& registry);
