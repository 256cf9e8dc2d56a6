#include "engine/app/Haptics.h"

#include <emscripten/html5.h>

// Phones' browsers vibrate through the Vibration API; where it is missing the call does nothing.
void PlatformVibrate(int milliseconds)
{
    if (milliseconds > 0) emscripten_vibrate(milliseconds);
}
