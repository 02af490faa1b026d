#include "effects/DiscSpan.h"

#include <cmath>

int DiscHalfSpan(int dy, int r)
{
    const long long rest = static_cast<long long>(r) * r - static_cast<long long>(dy) * dy;
    if (rest <= 0)
        return -1;
    // The root in floating point, then corrected to the exact integer answer.
    long long h = static_cast<long long>(std::sqrt(static_cast<double>(rest)));
    while (h * h >= rest)
        --h;
    while ((h + 1) * (h + 1) < rest)
        ++h;
    return static_cast<int>(h);
}
