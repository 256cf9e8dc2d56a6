#include "game/core/InputEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

InputEvents* InputEvents::current = nullptr;

// The World tears down without OnDestroy, so the destructor also lets go of the instance.
InputEvents::~InputEvents()
{
    if (current == this) current = nullptr;
}

void InputEvents::Awake()
{
    current = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

void InputEvents::OnDestroy()
{
    if (current == this) current = nullptr;
}
