#pragma once
// UIState: which of the five state screens the UI controller shows. The tutorial overlay is not a
// state: it can stay over any of them.

enum class UIState { MainMenu = 0, InGame = 1, Pause = 2, EndGame = 3, Shop = 4 };
