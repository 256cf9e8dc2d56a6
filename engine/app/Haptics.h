#pragma once
// Haptics: the device's vibration motor, installed as a World system so game code finds it with
// world.GetSystem<Haptics>(). The platform file behind it (DesktopHaptics.cpp) does nothing on the
// desktop; the web build's vibrates the phone through the browser. Main thread only.

#include "engine/core/WorldSystem.h"

class Haptics final : public WorldSystem {
public:
    // Asks for a vibration of about this long (clamped to 1..1000 ms); where the platform has no
    // vibration it is only counted.
    void Vibrate(int milliseconds);

    // What was asked, for tests.
    int Requests() const { return _requests; }
    int LastMilliseconds() const { return _lastMilliseconds; }

private:
    int _requests = 0;
    int _lastMilliseconds = 0;
};

// One definition per platform.
void PlatformVibrate(int milliseconds);
