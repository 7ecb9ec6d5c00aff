/*
 * Sizes each sensor page's outer group box to the view it fills, and runs the page hooks around
 * showing and painting. UpdateLayout is the one layout path. OnInitDialog calls it once. OnPaint
 * calls it on each paint of a visible page that asks for it. Both skip it until the frame's
 * initialisation has run.
 */
#include "sensorpages/CSensorPage.h"

#include "measurement/CDlgMeasureDiagram.h"
#include "shell/PointerTable.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSensorPage, CModePage)

BEGIN_MESSAGE_MAP(CSensorPage, CModePage)
ON_WM_SHOWWINDOW()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace
{
constexpr int GROUP_LEFT = 10;
constexpr int GROUP_TOP = 5;
constexpr int GROUP_NARROWER = 19;
constexpr int GROUP_LOWER = 15;
} // namespace

CSensorPage::CSensorPage(UINT nIDTemplate, CWnd* pParent, int iGroupId, CSize sizeMinGroup)
    : CModePage(nIDTemplate, pParent), m_iGroupId(iGroupId), m_sizeMinGroup(sizeMinGroup)
{
}

CRect CSensorPage::GroupRect(const CRect& rcClient, CSize sizeMin)
{
    // Example: a 400 by 300 client with minimum 200 by 100 gives (10, 5, 391, 290). A 150 by 80
    // client gives width 200 and height 100, so the group then reaches past the client.
    const int iWidth = std::max<int>(rcClient.Width() - GROUP_NARROWER, sizeMin.cx);
    const int iHeight = std::max<int>(rcClient.Height() - GROUP_LOWER, sizeMin.cy);
    const int iLeft = rcClient.left + GROUP_LEFT;
    const int iTop = rcClient.top + GROUP_TOP;
    return CRect(iLeft, iTop, iLeft + iWidth, iTop + iHeight);
}

CRect CSensorPage::GetGroupRect() const
{
    return GetControlRect(m_iGroupId);
}

void CSensorPage::UpdateLayout()
{
    CSize sizeView;
    // When FillView returns false, nothing is placed and the group keeps its current rectangle.
    if (FillView(sizeView))
        PlaceControl(m_iGroupId, GroupRect(CRect(0, 0, sizeView.cx, sizeView.cy), m_sizeMinGroup));
}

CDlgMeasureDiagram* CSensorPage::GetPanel() const
{
    return Pointers().pDlgMeasureDiagram;
}

BOOL CSensorPage::OnInitDialog()
{
    CModePage::OnInitDialog();
    // The flag is cleared even when the layout was skipped, so a later call here never lays out
    // and layout is left to OnPaint.
    if (m_bFirstInit)
    {
        if (!IsInitPending())
            UpdateLayout();
        m_bFirstInit = 0;
    }
    return TRUE;
}

// The running measurement stops first; the page then renews its texts when a language change asked for it.
void CSensorPage::OnShowWindow(BOOL bShow, UINT nStatus)
{
    const bool bShownAfterInit = bShow && !IsInitPending();
    if (bShownAfterInit)
    {
        if (CDlgMeasureDiagram* pPanel = GetPanel())
            pPanel->OnBtnMeasureStop();
    }
    CModePage::OnShowWindow(bShow, nStatus);
    if (bShownAfterInit)
        OnPageShown();
}

void CSensorPage::OnPaint()
{
    if (IsLaidOutOnPaint() && !IsInitPending() && IsWindowVisible())
        UpdateLayout();
    Default();
}
