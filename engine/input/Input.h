#pragma once
// The public header of engine/input: the per-frame pointer state (PointerInput), its event types,
// scripted sources and the translation of SDL's events.

#include "engine/input/InputEvent.h"
#include "engine/input/PointerInput.h"
#include "engine/input/PointerSource.h"
#include "engine/input/ScriptedPointerSource.h"
#include "engine/input/SdlInputEvents.h"
#include "engine/input/Touch.h"
