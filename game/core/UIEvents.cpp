#include "game/core/UIEvents.h"

UIEvents* UIEvents::Current = nullptr;

// The World tears down without OnDestroy, so the destructor also lets go of the instance.
UIEvents::~UIEvents()
{
    if (Current == this) Current = nullptr;
}

void UIEvents::Awake()
{
    Current = this;
    _raise.Attach(GetWorld());
}

void UIEvents::OnDestroy()
{
    if (Current == this) Current = nullptr;
}
