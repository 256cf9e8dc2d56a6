#pragma once
// Counters that stop at the ends of int instead of wrapping: a bank or a win count that has
// grown to the limit stays there rather than turning negative.

#include <limits>

namespace saturating {

inline int Add(int a, int b)
{
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int Subtract(int a, int b)
{
    int difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int Multiply(int a, int b)
{
    int product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

}  // namespace saturating
