#include "game/core/GameEvents.h"

GameEvents* GameEvents::Current = nullptr;

// The World tears down without OnDestroy, so the destructor also lets go of the instance.
GameEvents::~GameEvents()
{
    if (Current == this) Current = nullptr;
}

void GameEvents::Awake()
{
    Current = this;
    _raise.Attach(GetWorld());
}

void GameEvents::OnDestroy()
{
    if (Current == this) Current = nullptr;
}
