// The vertices the chart draws for a curve under one pair of axis mappings, in pixels: every point after
// the first whose pixel column differs from the one before it. A walk over every point finds them. They
// are kept for the next walk while the points are the curve store's and not emptied since, the mappings
// stay and they are few (at most a quarter of the points), so that a repaint reads only them and the points
// added since.
#pragma once

#include "charting/AxisPixelMap.h"
#include "charting/CurvePoints.h"
#include "framework/CPoint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CCurveVertices
{
public:
    // Calls onVertex(pixel) for each vertex of points 0 .. nCount - 1 (nCount at least 1), in order.
    template <class F>
    void Walk(const CurvePoints& points, int nCount, const AxisPixelMap& xMap, const AxisPixelMap& yMap,
              F onVertex)
    {
        const int nKept = Keep(points, nCount, xMap, yMap);
        for (const CPoint& pixel : m_pixels)
            onVertex(pixel);
        int nLastColumn = m_pixels.empty() ? xMap(points[0].x) : m_pixels.back().x;
        points.ForEachRun(std::max(nKept, 1), nCount,
                          [&](const CurvePoint* pRun, int /*iFirst*/, int nRun)
                          {
                              for (const CurvePoint* pEnd = pRun + nRun; pRun != pEnd; ++pRun)
                              {
                                  const int nColumn = xMap(pRun->x);
                                  if (nColumn == nLastColumn)
                                      continue;
                                  nLastColumn = nColumn;
                                  const CPoint pixel(nColumn, yMap(pRun->y));
                                  Add(pixel, nCount);
                                  onVertex(pixel);
                              }
                          });
    }

private:
    // Takes points 0 .. nCount - 1 under the mappings as the subject and returns how many of them the
    // vertices kept cover: the count of the last walk when only points were added since, else 0 with
    // none kept.
    int Keep(const CurvePoints& points, int nCount, const AxisPixelMap& xMap, const AxisPixelMap& yMap);
    // Keeps the vertex while the vertices number at most a quarter of the points.
    void Add(const CPoint& pixel, int nCount);

    std::vector<CPoint> m_pixels;
    bool m_bComplete = false; // m_pixels holds every vertex of the store's points walked last
    CurvePoints m_points;
    uint64_t m_nClears = 0;
    AxisPixelMap m_xMap = {};
    AxisPixelMap m_yMap = {};
    int m_nCount = 0;
};
