#include "engine/app/Haptics.h"

// Desktops have no vibration motor.
void PlatformVibrate(int /*milliseconds*/) {}
