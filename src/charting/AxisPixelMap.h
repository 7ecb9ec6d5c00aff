// Values to pixels along one axis with its scale taken once (CPlotAxis::GetPixelMap): the pixels
// ValueToPixel gives, without a call per value.
#pragma once

#include <algorithm>
#include <cmath>

struct AxisPixelMap
{
    static constexpr double PIXEL_LIMIT = 1 << 26; // pixels beyond it are clipped before conversion

    bool bLinear;
    bool bY;     // pixels count up from the plot's bottom
    int nOrigin; // the plot's left edge (x) or bottom (y)
    int nLength; // pixels of the axis at its last drawing
    double dMin; // the displayed range
    double dMax;
    double dScale; // pixels per unit of a linear axis

    bool operator==(const AxisPixelMap& other) const = default;

    int operator()(double dValue) const
    {
        const double dOffset = Offset(dValue);
        return Clip(bY ? nOrigin - dOffset : nOrigin + dOffset);
    }
    double Offset(double dValue) const
    {
        if (bLinear)
            return (dValue - dMin) * dScale;
        return nLength * (std::log10(dValue) - std::log10(dMin)) / (std::log10(dMax) - std::log10(dMin));
    }
    static int Clip(double d)
    {
        if (std::isnan(d))
            return static_cast<int>(-PIXEL_LIMIT);
        return static_cast<int>(std::clamp(d, -PIXEL_LIMIT, PIXEL_LIMIT));
    }
};
