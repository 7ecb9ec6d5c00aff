/*
 * Stores each curve's points in blocks reached through a table allocated once per curve, so
 * appending never moves a stored point. addPoint adds a block when the count reaches capacity, and
 * keeps the extent, last x and order flag as it goes. A failed allocation is recorded once for
 * takeRefusal. clearCurve and deleteAll raise a per-curve clears count, which getCurve hands out
 * by address so that views of the points can tell they were emptied.
 */
#include "charting/CDataManager.h"

#include <cfloat>
#include <limits>

namespace
{
constexpr uint32_t kMaxCount = std::numeric_limits<int>::max();
// Blocks needed for INT_MAX points, rounded up: with blocks of 4 points, 10 points would need (10
// + 3) / 4 = 3.
constexpr uint32_t kMaxBlocks = (kMaxCount + CDataManager::BLOCK_POINTS - 1) / CDataManager::BLOCK_POINTS;
} // namespace

CDataManager::~CDataManager()
{
    deleteAll();
}

void CDataManager::deleteAll()
{
    for (Curve& curve : m_curves)
    {
        for (uint32_t k = 0; k < curve.nBlocks; ++k)
            std::free(curve.ppBlocks[k]);
        // Assigning a fresh Curve frees the table through its deleter and zeroes everything, so
        // the clears count is saved and raised across it.
        const uint64_t nClears = curve.nClears + 1;
        curve = Curve();
        curve.nClears = nClears;
    }
}

CurvePoint* CDataManager::AllocatePoints(size_t nPoints)
{
    return static_cast<CurvePoint*>(std::malloc(nPoints * sizeof(CurvePoint)));
}

int CDataManager::addPoint(int iCurve, double x, double y)
{
    if (!IsValid(iCurve))
        return -1;
    Curve& curve = m_curves[iCurve];
    const uint32_t n = curve.nCount;
    // A block is added only when the count exactly fills the blocks held; the first point of a new
    // curve (0 of 0) takes the table and the first block.
    if (n == curve.nBlocks * static_cast<uint32_t>(BLOCK_POINTS) && !AddBlock(curve))
        return Refuse(curve);
    // The comparison is written negated so that a NaN, which compares false, also sets the flag.
    if (n > 0 && !(x >= curve.dLastX)) // a NaN x ends the order too
        curve.bDescending = true;
    const CurvePoint point{x, y};
    // The first point after a clear restarts the extent, so a cleared curve keeps no stale extent.
    if (n == 0)
        curve.extent = CurveExtent::Of(point);
    else
        curve.extent.Take(point);
    At(curve, n) = point;
    curve.dLastX = x;
    curve.nCount = n + 1;
    return static_cast<int>(n + 1);
}

bool CDataManager::AddBlock(Curve& curve)
{
    // Refusing at INT_MAX keeps the table index within kMaxBlocks and the int count returned by
    // addPoint from overflowing.
    if (curve.nCount == kMaxCount) // counts are returned as int
        return false;
    if (!curve.ppBlocks)
    {
        // Zeroed pages: only the part of the table in use is ever touched.
        curve.ppBlocks.reset(static_cast<CurvePoint**>(std::calloc(kMaxBlocks, sizeof(CurvePoint*))));
        if (!curve.ppBlocks)
            return false;
    }
    CurvePoint* pBlock = AllocatePoints(BLOCK_POINTS);
    if (pBlock == nullptr)
        return false;
    curve.ppBlocks[curve.nBlocks++] = pBlock;
    return true;
}

int CDataManager::Refuse(const Curve& curve)
{
    // Only None becomes Pending; Taken stays until clearCurve resets it, so later refusals report
    // nothing more until then.
    if (m_refusal == Refusal::None)
        m_refusal = Refusal::Pending;
    return static_cast<int>(curve.nCount);
}

bool CDataManager::takeRefusal()
{
    if (m_refusal != Refusal::Pending)
        return false;
    m_refusal = Refusal::Taken;
    return true;
}

bool CDataManager::clearCurve(int iCurve)
{
    if (!IsValid(iCurve))
        return false;
    // The blocks and the table stay for refilling; raising nClears tells views holding the points
    // that the old ones are gone.
    m_curves[iCurve].nCount = 0;
    m_curves[iCurve].bDescending = false;
    ++m_curves[iCurve].nClears;
    m_refusal = Refusal::None;
    return true;
}

int CDataManager::getCount(int iCurve, LPCSTR /*lpszCaller*/) const
{
    if (!IsValid(iCurve))
        return 0;
    const int n = static_cast<int>(m_curves[iCurve].nCount);
    // With the flag set, a count of 5 gives 4, the last index; an empty curve gives 0.
    return m_bLastIndex && n != 0 ? n - 1 : n;
}

double CDataManager::getAbsoluteXMin(LPCSTR /*lpszCaller*/) const
{
    double dMin = DBL_MAX;
    for (const Curve& curve : m_curves)
        if (curve.nCount > 0 && At(curve, 0).x < dMin)
            dMin = At(curve, 0).x;
    return dMin;
}

double CDataManager::getAbsoluteXMax(LPCSTR /*lpszCaller*/) const
{
    // The last point itself, whatever the last-index flag says: never a read past the count.
    double dMax = -DBL_MAX;
    for (const Curve& curve : m_curves)
    {
        if (curve.nCount > 0 && At(curve, curve.nCount - 1).x > dMax)
            dMax = At(curve, curve.nCount - 1).x;
    }
    return dMax;
}

bool CDataManager::getExtent(int iCurve, CurveExtent& extent) const
{
    if (!IsValid(iCurve) || m_curves[iCurve].nCount == 0)
        return false;
    extent = m_curves[iCurve].extent;
    return true;
}

CurvePoints CDataManager::getCurve(int iCurve) const
{
    if (!IsValid(iCurve) || m_curves[iCurve].nBlocks == 0)
        return {};
    // The clears count goes by address, so a view made now sees later clears and deleteAll.
    return CurvePoints::FromBlocks(m_curves[iCurve].ppBlocks.get(), &m_curves[iCurve].nClears);
}

uint32_t CDataManager::getCapacity(int iCurve) const
{
    return IsValid(iCurve) ? m_curves[iCurve].nBlocks * static_cast<uint32_t>(BLOCK_POINTS) : 0;
}

bool CDataManager::isAscending(int iCurve) const
{
    return IsValid(iCurve) && !m_curves[iCurve].bDescending;
}
