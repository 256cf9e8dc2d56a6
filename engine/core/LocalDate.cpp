/*
 * Converts one system clock reading into a LocalDate.
 */
#include "engine/core/LocalDate.h"

#include <ctime>

LocalDate SystemLocalDate()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon and tm_yday count from 0: 1 February's 1 and 31 become 2 and 32.
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_yday + 1};
}
