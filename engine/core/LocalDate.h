#pragma once
// The device's local calendar date. The source is injectable so tests can pick the day.

#include <functional>

struct LocalDate {
    int year = 1970;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int dayOfYear = 1;  // 1..366
    bool operator==(const LocalDate&) const = default;
};

using LocalDateSource = std::function<LocalDate()>;

// Today's date from the system clock in the local time zone.
LocalDate SystemLocalDate();
