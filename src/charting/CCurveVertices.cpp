/*
 * Reuses the vertices of the last walk when only points were added since, and records new ones
 * only while they stay few.
 */
#include "charting/CCurveVertices.h"

int CCurveVertices::Keep(const CurvePoints& points, int nCount, const AxisPixelMap& xMap,
                         const AxisPixelMap& yMap)
{
    uint64_t nClears = 0;
    const bool bStored = points.GetClears(nClears);
    // Fewer points than last time means the kept vertices could reach past them.
    const bool bKept = bStored && m_bComplete && points == m_points && nClears == m_nClears &&
                       xMap == m_xMap && yMap == m_yMap && nCount >= m_nCount;
    if (!bKept)
        m_pixels.clear();
    const int nKept = bKept ? m_nCount : 0;
    m_bComplete = bStored;
    m_points = points;
    m_nClears = nClears;
    m_xMap = xMap;
    m_yMap = yMap;
    m_nCount = nCount;
    return nKept;
}

void CCurveVertices::Add(const CPoint& pixel, int nCount)
{
    if (!m_bComplete)
        return;
    // With nCount 100, up to 25 vertices are kept; the 26th empties them and stops recording until
    // the next Keep.
    if (m_pixels.size() < static_cast<size_t>(nCount / 4))
    {
        m_pixels.push_back(pixel);
        return;
    }
    m_bComplete = false;
    m_pixels.clear();
}
