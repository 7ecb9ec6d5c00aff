/*
 * Picks the screen rectangle the diagram bar uses for a given size kind, trims a margin from it,
 * and works out a default height for the docked bar, all as stateless static helpers.
 */
#include "storage/CDiagramSizing.h"

#include "shell/CEnvironment.h"

#include <algorithm>

namespace
{
// The print size's width over its height.
constexpr double PRINT_ASPECT = 1.40625;
} // namespace

bool CDiagramSizing::OutputRect(int iKind, const CRect& rcWork, const CRect& rcVirtualWork,
                                const CRect& rcStartVirtualWork, CRect& rc)
{
    switch (iKind)
    {
        case SIZE_ALL_MONITORS:
            rc = rcVirtualWork;
            return true;
        case SIZE_WORK_AREA:
            rc = rcWork;
            return true;
        case SIZE_NORMAL:
        {
            // Right and bottom are coordinates, not sizes.
            const bool bLandscape = rcWork.Height() > 0 && rcWork.Width() / rcWork.Height() >= 1;
            // Width / height uses integer division, so 1280 x 1024 gives 1 (landscape) and 1024 x
            // 1280 gives 0, and an empty height counts as portrait.
            rc = CRect(rcWork.left, rcWork.top, bLandscape ? 800 : 700, bLandscape ? 700 : 800);
            return true;
        }
        case SIZE_PRINT:
            // The height follows from the width, e.g. a width of 1440 gives 1024, and the
            // rectangle is then clamped into the start-up virtual work area.
            rc = CRect(rcWork.left, rcWork.top, rcWork.Width(),
                       static_cast<int>(rcWork.Width() / PRINT_ASPECT));
            CEnvironment::ClampRectToArea(rc, rcStartVirtualWork.left, rcStartVirtualWork.top,
                                          rcStartVirtualWork.right, rcStartVirtualWork.bottom);
            return true;
        default:
            return false;
    }
}

void CDiagramSizing::CutMargin(CRect& rc)
{
    const int iWidth = rc.Width();
    const int iHeight = rc.Height();
    const int iMargin = static_cast<int>(iWidth * 0.025);
    // A rectangle taller than wide gives a quotient of 0, which counts as 1.
    const int iQuotient = iHeight > 0 && iWidth / iHeight > 0 ? iWidth / iHeight : 1;
    rc.right -= iMargin;
    // Width 1000 and height 500 give a margin of 25, a quotient of 2, and 12 taken off the bottom.
    rc.bottom -= iMargin / iQuotient;
}

int CDiagramSizing::DefaultDockedHeight(int nForPlot, int nSpare, int nMinimum)
{
    // For example, nForPlot 150, nSpare 90 and nMinimum 100 give 100; with nSpare 200 the result
    // is 150.
    return std::max(nMinimum, std::min(nForPlot, nSpare));
}
