/*
 * Implements the floating frame. Create picks the frame styles, and CreateFrame registers a window
 * class, makes the tool window and then makes its floating dock bar as a child. It also hands the
 * new window to the lock of any box or dialog that is up on the thread. RecalcLayout sizes the
 * frame around the dock bar's fixed layout and copies the dock bar's text into the caption. It
 * hides the frame while no docked bar is visible and shows it otherwise. Caption clicks and double
 * clicks go to the first hosted bar's dock context, and closing hides the bars through the docking
 * frame.
 */
#include "framework/CMiniDockFrameWnd.h"

#include "framework/CDockContext.h"
#include "framework/CProgramWindowsLock.h"

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
ON_WM_CLOSE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle)
{
    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_BLOCKSYSMENU |
                    FWS_SNAPTOBARS;
    if (!(dwBarStyle & CBRS_SIZE_DYNAMIC))
        dwStyle |= MFS_MOVEFRAME;
    return CreateFrame(pParent, dwStyle, WS_EX_TOOLWINDOW, dwBarStyle);
}

BOOL CMiniDockFrameWnd::CreateFrame(CWnd* pParent, DWORD dwStyle, DWORD dwExStyle, DWORD dwBarStyle)
{
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The MFS_ bits stay in the style's low word, which a window of our own class does not use.
    if (dwStyle & (MFS_4THICKFRAME | MFS_THICKFRAME))
        dwStyle |= WS_THICKFRAME;
    // Made at 100 by 100 at the default position; with the style from Create, which has no
    // WS_VISIBLE, it stays hidden until RecalcLayout sizes it to its bars and shows it.
    if (!CreateEx(dwExStyle, lpszClass, "", dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                  pParent != nullptr ? pParent->m_hWnd : nullptr, nullptr))
        return FALSE;
    // The dock site is the parent only when that is a CFrameWnd; otherwise it is null, and OnClose
    // then hides no bar.
    m_wndDockBar.m_pDockSite = DYNAMIC_DOWNCAST(CFrameWnd, pParent);
    // Left or right alignment gives a left-aligned dock bar and any other alignment a top-aligned
    // one; e.g. CBRS_ALIGN_RIGHT yields CBRS_ALIGN_LEFT.
    const DWORD dwAlign =
        (dwBarStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | dwAlign | (dwBarStyle & CBRS_FLOAT_MULTI),
                             AFX_IDW_DOCKBAR_FLOAT))
    {
        // PostNcDestroy runs here while m_bCreated is still FALSE, so the object is not deleted
        // and stays the caller's to delete.
        DestroyWindow();
        return FALSE;
    }
    // Set only once both windows exist; from now on PostNcDestroy deletes the object when its
    // window goes.
    m_bCreated = TRUE;
    // Made under a box or dialog (the diagram bar floated for a picture): held like the program's others.
    CProgramWindowsLock::HoldMadeWindow(m_hWnd);
    return TRUE;
}

void CMiniDockFrameWnd::PostNcDestroy()
{
    // An object whose creation failed is deleted by its caller, so deleting it here as well would
    // free it twice.
    if (m_bCreated)
        delete this;
}

CControlBar* CMiniDockFrameWnd::GetHostedBar() const
{
    // The first index whose GetDockedControlBar is non-null wins; an empty array gives null.
    for (int i = 0; i < (int)m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i))
            return pBar;
    return nullptr;
}

CRect CMiniDockFrameWnd::CalcFrameRect(const CRect& rcBar)
{
    // The bars of a floating frame reach 2 pixels beyond its client area on every side.
    CRect rect(rcBar);
    // Deflating undoes the 2-pixel overhang before the border is added: a bar at (0,0)-(100,50)
    // becomes (2,2)-(98,48), which AdjustWindowRectEx then grows by the caption and the sizing
    // frame.
    rect.DeflateRect(2, 2);
    ::AdjustWindowRectEx(&rect, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    return rect;
}

CSize CMiniDockFrameWnd::CalcWindowSize(CControlBar* pBar) const
{
    const BOOL bHorz = (m_wndDockBar.m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // The bar is measured in the dock bar's orientation at its most recently used floating width.
    const CSize sizeBar = pBar->CalcDynamicLayout(-1, LM_MRUWIDTH | (bHorz ? LM_HORZ : 0));
    // Non-client extent is window size minus client size: a 120x90 window with a 100x60 client and
    // a 104x64 bar gives 120-100+104-4 = 120 by 90-60+64-4 = 90.
    CRect rcWindow, rcClient;
    GetWindowRect(rcWindow);
    GetClientRect(rcClient);
    // The bar reaches 2 pixels beyond the client area on every side.
    return CSize(rcWindow.Width() - rcClient.Width() + sizeBar.cx - 4,
                 rcWindow.Height() - rcClient.Height() + sizeBar.cy - 4);
}

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    // The flag keeps a nested call, made while this one resizes or shows the frame, from laying
    // out again; without a dock bar window there is nothing to lay out.
    if (m_bInRecalcLayout || m_wndDockBar.m_hWnd == nullptr)
        return;
    m_bInRecalcLayout = TRUE;
    // Clearing idleLayout marks the pending idle-time layout as done.
    m_nIdleFlags &= ~idleLayout;
    if (m_wndDockBar.GetDockedVisibleCount() == 0)
    {
        if (IsWindowVisible())
            ShowWindow(SW_HIDE);
    }
    else
    {
        // The dock bar sits at the client origin at its fixed size, horizontal when its style has
        // CBRS_ORIENT_HORZ.
        const CSize size =
            m_wndDockBar.CalcFixedLayout(FALSE, (m_wndDockBar.m_dwStyle & CBRS_ORIENT_HORZ) != 0);
        m_wndDockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rcWindow, rcClient;
        GetWindowRect(rcWindow);
        GetClientRect(rcClient);
        // The frame is resized only when its client area differs, keeping the non-client margins:
        // a 120x90 window with a 100x60 client and a 150x60 dock bar becomes 170x90.
        if (rcClient.Size() != size)
            SetWindowPos(nullptr, 0, 0, rcWindow.Width() - rcClient.Width() + size.cx,
                         rcWindow.Height() - rcClient.Height() + size.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The caption mirrors the dock bar's text and is set only when it differs.
        CString strTitle, strOld;
        m_wndDockBar.GetWindowText(strTitle);
        GetWindowText(strOld);
        if (strTitle != strOld)
            SetWindowText(strTitle);
        // Shown without activation, so the window active before keeps the activation.
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNOACTIVATE);
    }
    m_bInRecalcLayout = FALSE;
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing a floating frame hides its bars; the frame follows them.
    CFrameWnd* pDockSite = m_wndDockBar.m_pDockSite;
    // The base handler is never called, so the frame is hidden rather than destroyed: RecalcLayout
    // below hides it once no docked bar is visible.
    for (int i = 0; i < (int)m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i); pBar != nullptr && pDockSite != nullptr)
            pDockSite->ShowControlBar(pBar, FALSE, FALSE);
    RecalcLayout();
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    CControlBar* pBar = GetHostedBar();
    // A press on the caption starts the hosted bar's drag instead of the default handling; other
    // hits, or a bar without a dock context, go to the base class.
    if (nHitTest == HTCAPTION && pBar != nullptr && pBar->m_pDockContext != nullptr)
    {
        pBar->m_pDockContext->StartDrag(point);
        return;
    }
    CFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    CControlBar* pBar = GetHostedBar();
    // A caption double click goes to ToggleDocking of the first bar's dock context; without one
    // the base class handles it.
    if (nHitTest == HTCAPTION && pBar != nullptr && pBar->m_pDockContext != nullptr)
    {
        pBar->m_pDockContext->ToggleDocking();
        return;
    }
    CFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}
