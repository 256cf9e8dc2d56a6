#pragma once
// Registers the screens of game/ui for content files: MainMenuView, InGameView, PauseMenuView,
// EndGameMenuView, TutorialUIView, and the shop's ShopMenuView and ShopItemUIView. (engine/ui's
// RegisterUIComponents registers the toolkit.)

class ComponentRegistry;

void RegisterGameUIComponents(ComponentRegistry& registry);
