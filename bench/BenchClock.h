// Seconds from the performance counter, for the benchmarks.
#pragma once

#include "framework/AfxWin32.h"

#include <algorithm>
#include <vector>

inline double BenchNow()
{
    static const double s_dFrequency = []
    {
        LARGE_INTEGER li;
        QueryPerformanceFrequency(&li);
        return static_cast<double>(li.QuadPart);
    }();
    LARGE_INTEGER li;
    QueryPerformanceCounter(&li);
    return static_cast<double>(li.QuadPart) / s_dFrequency;
}

// The middle value of a set of timings (the upper middle of an even count).
inline double BenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
