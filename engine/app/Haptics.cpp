/*
 * Clamps and records each vibration request before handing it to the platform.
 */
#include "engine/app/Haptics.h"

#include <algorithm>

void Haptics::Vibrate(int milliseconds)
{
    milliseconds = std::clamp(milliseconds, 1, 1000);
    ++_requests;
    _lastMilliseconds = milliseconds;
    PlatformVibrate(milliseconds);
}
