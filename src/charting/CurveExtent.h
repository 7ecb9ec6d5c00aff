// The smallest and the largest x and y of a curve's points, taken point by point in the curve's order.
#pragma once

#include "charting/CurvePoint.h"

#include <algorithm>

struct CurveExtent
{
    double dXMin;
    double dXMax;
    double dYMin;
    double dYMax;

    // The extent of one point.
    static CurveExtent Of(const CurvePoint& p) { return {p.x, p.x, p.y, p.y}; }
    // Takes in the next point (a NaN is taken only as the first).
    void Take(const CurvePoint& p)
    {
        dXMin = std::min(dXMin, p.x);
        dXMax = std::max(dXMax, p.x);
        dYMin = std::min(dYMin, p.y);
        dYMax = std::max(dYMax, p.y);
    }
};
