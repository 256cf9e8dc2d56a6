#pragma once
// Where real time comes from. A windowed run uses the monotonic clock; tests and headless runs use
// a ManualClock that they advance by exact steps.

#include <chrono>

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double Now() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - _origin).count();
    }

private:
    std::chrono::steady_clock::time_point _origin = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0.0;
};
