#include "game/ui/ScreenComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/EndGameMenuView.h"
#include "game/ui/InGameView.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/PauseMenuView.h"
#include "game/ui/TutorialUIView.h"

void RegisterGameUIComponents(ComponentRegistry& registry)
{
    registry.Register<MainMenuView>("MainMenuView");
    registry.Register<InGameView>("InGameView");
    registry.Register<PauseMenuView>("PauseMenuView");
    registry.Register<EndGameMenuView>("EndGameMenuView");
    registry.Register<TutorialUIView>("TutorialUIView");
}
