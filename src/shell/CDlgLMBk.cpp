/*
 * Paints the start page in one background colour, shared by its brush, by OnCtlColor and by the
 * logo window. LayoutLogo places a bitmap logo and scales it.
 */
#include "shell/CDlgLMBk.h"

#include "framework/CDC.h"
#include "framework/CRect.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CDlgLMBk, CModePage)

BEGIN_MESSAGE_MAP(CDlgLMBk, CModePage)
ON_WM_CTLCOLOR()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace
{
const COLORREF START_PAGE_BACKGROUND = RGB(190, 210, 250);
}

CDlgLMBk::CDlgLMBk(CWnd* pParent) : CModePage(IDD_DLG_LMBK, pParent), m_brBackground(START_PAGE_BACKGROUND) {}

void CDlgLMBk::LayoutLogo(int x, int y, double dZoom)
{
    // The logo window is built from the static placeholder only once. Until that succeeds every
    // call returns early; after it, calls only change the zoom and the origin.
    if (m_bFirstLayout && GetSafeHwnd() && m_wndLogo.CreateFromStatic(GetDlgItem(IDC_PICTURE_LOGO)))
    {
        m_wndLogo.SetBackgroundBrush(&m_brBackground);
        m_wndLogo.LoadBitmapResource(IDB_LOGO);
        m_wndLogo.SetFitMode(CBitmapViewWnd::FIT_NATURAL);
        m_bFirstLayout = false;
    }
    if (m_bFirstLayout)
        return;
    m_wndLogo.SetZoom(dZoom);
    m_wndLogo.SetOrigin(x, y);
}

HBRUSH CDlgLMBk::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CModePage::OnCtlColor(pDC, pWnd, nCtlColor);
    // Only the dialog itself and static controls get the page background; other controls keep the
    // base brush.
    if (nCtlColor != CTLCOLOR_DLG && nCtlColor != CTLCOLOR_STATIC)
        return hBrush;
    pDC->SetBkColor(START_PAGE_BACKGROUND);
    // Transparent mode lets static texts show the brush behind them.
    pDC->SetBkMode(TRANSPARENT);
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_PICTURE_LOGO)
        pDC->SetTextColor(RGB(0, 0, 0));
    return m_brBackground;
}

// Lays the logo out for the current size of the view, the page's parent.
void CDlgLMBk::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd* pView = GetParent();
    if (bShow && pView != nullptr && pView->GetSafeHwnd())
    {
        CRect rcView;
        pView->GetClientRect(rcView);
        pView->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcView.Width(), rcView.Height()));
    }
    CModePage::OnShowWindow(bShow, nStatus);
}
