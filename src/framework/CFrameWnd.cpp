/*
 * Implements a top-level frame window that creates its menu and first view, routes commands from
 * the view to the frame to the application, and keeps a status-bar prompt in step with menu
 * tracking. Layout and title work can be deferred through m_nIdleFlags and runs in the idle
 * WM_IDLEUPDATECMDUI handler, which also destroys empty floating frames and passes idle updates on
 * to the others. m_listControlBars is the shared registry: sides, docked bars and floating dock
 * bars are all found by walking it and matching control ids. GetDockState and SetDockState turn
 * that layout into CDockState records and back, and the bar-state methods pair them with profile
 * storage. Destroying the main frame clears the application's main window and posts WM_QUIT, and
 * PostNcDestroy deletes the object.
 */
#include "framework/CFrameWnd.h"

#include "framework/AfxBarStyles.h"
#include "framework/AfxIsWineUnmanaged.h"
#include "framework/AfxRes.h"
#include "framework/CControlBar.h"
#include "framework/CCreateContext.h"
#include "framework/CDockBar.h"
#include "framework/CDockContext.h"
#include "framework/CDockState.h"
#include "framework/CDocument.h"
#include "framework/CCloseGate.h"
#include "framework/CMiniDockFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_NCDESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_MENUSELECT()
ON_WM_INITMENUPOPUP()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    // A named menu that fails to load fails the whole creation before any window exists.
    if (lpszMenuName != nullptr && (hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName)) == nullptr)
        return FALSE;
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // Only the exact rectDefault value asks the system for placement; e.g. (10,20,110,220) gives
    // x=10, y=20, cx=100, cy=200.
    const bool bDefault = CRect(rect) == rectDefault;
    const int x = bDefault ? CW_USEDEFAULT : rect.left;
    const int y = bDefault ? CW_USEDEFAULT : rect.top;
    const int cx = bDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = bDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext))
    {
        // On failure the loaded menu is destroyed here; on success it is kept in m_hMenuDefault,
        // which OnDestroy puts back on the window.
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    m_hMenuDefault = hMenu;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    m_nIDHelp = nIDResource;
    CString strFullTitle;
    strFullTitle.LoadString(nIDResource);
    // Only the text before the first newline becomes the title; e.g. "Editor\nDoc" gives "Editor",
    // and a string without a newline is used whole.
    const int nEnd = strFullTitle.Find('\n');
    m_strTitle = nEnd >= 0 ? strFullTitle.Left(nEnd) : strFullTitle;

    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
    // The class uses double clicks, the arrow cursor, the window-colour brush and the icon with
    // the same resource id as the menu and string.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nIDResource));
    const CString strTitle = m_strTitle;
    if (!CreateEx(0, lpszClass, strTitle, dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext))
    {
        // The window (had it been made) took its menu along; the object is gone too.
        if (hMenu != nullptr && ::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    m_hMenuDefault = hMenu;
    // Accelerators come from the same resource id; a missing table stays null, and
    // PreTranslateMessage then translates nothing.
    m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(nIDResource));
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // lpCreateParams carries the CCreateContext given to Create or LoadFrame; a false
    // OnCreateClient aborts creation by returning -1.
    if (!OnCreateClient(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)))
        return -1;
    // The status bar made by a derived OnCreate shows the idle prompt once creation is over.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // With no context or no view class there is nothing to build and creation goes on; otherwise
    // success depends on the first pane view being created.
    return pContext == nullptr || pContext->m_pNewViewClass == nullptr ||
           CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    CWnd* pView = DYNAMIC_DOWNCAST(CWnd, pObject);
    // An object whose class does not derive from CWnd is deleted here, and the view counts as not
    // created.
    if (pView == nullptr)
    {
        delete pObject;
        return nullptr;
    }
    // A view that fails is deleted by its PostNcDestroy.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID,
                       pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    if (GetActiveView() == nullptr)
    {
        // With no active view yet, the first pane found under the frame becomes active without
        // activation notices, but only if it is a CView.
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView)))
            SetActiveView(static_cast<CView*>(pWnd), FALSE);
    }
    if (bMakeVisible)
    {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // The application's show command is used once and only for the main frame; it is reset to
        // -1, so later calls fall back to ActivateFrame's own choice.
        if (pApp != nullptr && pApp->m_pMainWnd == this && pApp->m_nCmdShow != -1)
        {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        // Once the frame is visible, the active view gets an activation notice with itself as both
        // the new and the old view.
        if (m_pViewActive != nullptr)
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means choose: a hidden frame is shown normally, a minimized one restored, and a visible
    // normal one left as it is, with no raising.
    if (nCmdShow == -1)
    {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow == -1)
        return;
    ShowWindow(nCmdShow);
    // Only show commands that activate bring the frame to the top; hiding, minimizing and the
    // no-activate variants leave the z-order alone.
    if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE &&
        nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
        BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Frames without FWS_ADDTOTITLE keep whatever caption they have.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    CString strTitle = m_strTitle;
    // For example, document "Report" and frame title "Editor" give "Report - Editor", while an
    // empty document title leaves just "Editor".
    if (bAddToTitle && pDoc != nullptr && !pDoc->GetTitle().IsEmpty())
        strTitle = pDoc->GetTitle() + " - " + m_strTitle;
    CString strOld;
    GetWindowText(strOld);
    // The caption is set only when it differs, so repeated idle calls leave an unchanged caption
    // untouched.
    if (strOld != strTitle)
        SetWindowText(strTitle);
}

// --- layout ---------------------------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL)
{
    // m_bInRecalcLayout makes any nested call that arrives during repositioning return at once.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // Clearing the idle flag first means a pending delayed layout is met by this pass.
    m_nIdleFlags &= ~idleLayout;
    // Bars with ids 0 to 0xFFFF are placed along the edges, and the remaining client area goes to
    // the child with AFX_IDW_PANE_FIRST.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL)
{
    // This only marks the frame; the layout runs at the next idle WM_IDLEUPDATECMDUI.
    m_nIdleFlags |= idleLayout;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Layout is skipped while the frame is minimized; the WM_SIZE of the restore lays it out
    // again.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (m_nIdleFlags & idleLayout)
        RecalcLayout();
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    // Every pending idle flag counts as handled after this pass.
    m_nIdleFlags = 0;
    // wParam is passed unchanged to each floating frame.
    UpdateFloatingFrames(wParam);
    return 0;
}

// --- view, document and command routing -----------------------------------------------------------

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    // Setting the same view again does nothing and sends no notices.
    if (pViewNew == pViewOld)
        return;
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    // The old view is told first and the new one second, each given both views.
    if (pViewOld != nullptr)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (pViewNew != nullptr)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view (and through it its document) first, then the frame, then the application.
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    // With no application object the command stays unhandled.
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // Focus given to the frame moves on to the active view while that view's window exists.
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages are tried against the frame's accelerator table, and a translated key
    // is consumed.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

// --- menus and status text ------------------------------------------------------------------------

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    // System menus and null menus get no command-UI updates.
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    CCmdUI state;
    state.m_hMenu = pPopupMenu->m_hMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = pPopupMenu->GetMenuItemID((int)state.m_nIndex);
        // Separators (0) and popups (-1) have no command.
        if (state.m_nID == 0 || state.m_nID == (UINT)-1)
            continue;
        // Items without a handler are disabled automatically only when m_bAutoMenuEnable is set
        // and the id is below the system command range starting at 0xF000.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // An update handler may have removed or added items.
        const UINT nCount = pPopupMenu->GetMenuItemCount();
        // The index steps back by the number of items removed, then skips items that still carry
        // the handled id. E.g. with 5 items, an item at index 3 that removes itself leaves 4: the
        // index drops to 2, and the loop's increment lands on 3, the item that was at 4.
        if (nCount < state.m_nIndexMax)
        {
            state.m_nIndex -= state.m_nIndexMax - nCount;
            while (state.m_nIndex < nCount && pPopupMenu->GetMenuItemID((int)state.m_nIndex) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = nCount;
    }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // Flags of 0xFFFF with no menu handle are the system's notice that the menu closed, so the
    // idle prompt comes back.
    if (nFlags == 0xFFFF && hSysMenu == nullptr)
        m_nIDTracking = AFX_IDS_IDLEMESSAGE; // the menu closed
    else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        m_nIDTracking = AFX_IDS_SCFIRST + ((nItemID - 0xF000) >> 4); // a system command
    else
        m_nIDTracking = nItemID;
    // The status bar is updated only when the id differs from the one last shown.
    if (m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    // When no string has this id, rMessage is returned without cutting.
    if (!rMessage.LoadString(nID))
        return;
    // Only the prompt before the first newline is shown; e.g. "Opens a file\nOpen" gives "Opens a
    // file".
    const int nEnd = rMessage.Find('\n');
    if (nEnd >= 0)
        rMessage = rMessage.Left(nEnd);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // The previous id is returned, so a caller can put the earlier prompt back.
    const UINT nIDLast = m_nIDLastMessage;
    if (CWnd* pMessageBar = GetMessageBar())
    {
        CString strMessage;
        LPCSTR lpsz = "";
        // Text in lParam takes precedence over a string id in wParam; when both are zero, the bar
        // is cleared.
        if (lParam != 0)
        {
            lpsz = reinterpret_cast<LPCSTR>(lParam);
        }
        else if (wParam != 0)
        {
            GetMessageString((UINT)wParam, strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz);
    }
    // Ids are recorded even without a status bar, which keeps the change check in OnMenuSelect in
    // step; text set through SetMessageText(LPCSTR) records 0.
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return nIDLast;
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, nID);
}

CWnd* CFrameWnd::GetMessageBar()
{
    // The bar is looked up by the status bar id on each call, so a bar created after the frame is
    // still found.
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

// --- closing --------------------------------------------------------------------------------------

void CFrameWnd::OnClose()
{
    // Closing can be postponed by the gate; otherwise the window is destroyed at once.
    if (DeferCloseWhileUnderWay())
        return;
    CloseFrame();
}

void CFrameWnd::CloseFrame()
{
    DestroyWindow();
}

bool CFrameWnd::DeferCloseWhileUnderWay()
{
    // Only the main frame consults the gate; any other frame closes right away.
    return AfxGetMainWnd() == this && CCloseGate::Get().Defer(m_hWnd);
}

void CFrameWnd::OnDestroy()
{
    // This window is removed from the gate before its handle becomes invalid.
    CCloseGate::Get().Forget(m_hWnd);
    // The default menu goes with the window, also when another one is shown now.
    if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault && ::IsMenu(m_hMenuDefault))
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CWnd::OnDestroy();
}

void CFrameWnd::OnNcDestroy()
{
    CWinApp* pApp = AfxGetApp();
    // The pointer is cleared before the base handler runs, because PostNcDestroy deletes this
    // object right after.
    if (pApp != nullptr && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    CWnd::OnNcDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    // The frame object belongs to its window: no member may be touched after the window's last
    // message.
    delete this;
}

// --- docking ----------------------------------------------------------------------------------------

namespace
{
// Pairs a side's alignment style bit with the control id of that side's dock bar.
struct DockSide
{
    DWORD dwAlign;
    UINT nID;
};
// Top and bottom first, so they span the whole width and the left and right sides fit between them.
constexpr DockSide kDockSides[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                                   {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                                   {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                                   {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};
// How far an empty side reaches into the frame for a bar dragged over it.
constexpr int kDockHotZone = 12;

// A point on some monitor: a stored place off every monitor moves to the primary work area.
CPoint PointOnScreen(CPoint pt)
{
    // MONITOR_DEFAULTTONULL gives null for a point that lies off every monitor; such a point moves
    // to the top-left corner of the primary work area.
    if (::MonitorFromPoint(pt, MONITOR_DEFAULTTONULL) != nullptr)
        return pt;
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    return CPoint(rcWork.left, rcWork.top);
}
} // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    for (const DockSide& side : kDockSides)
    {
        // Each side is created once; sides that already exist are kept, so a repeated call only
        // adds the new sides.
        if (!(dwDockStyle & side.dwAlign) || GetDockBar(side.nID) != nullptr)
            continue;
        auto* pDockBar = new CDockBar;
        // The side's alignment goes into the dock bar's style, which docking later matches against
        // a bar's allowed sides.
        if (pDockBar->Create(this, WS_CHILD | WS_VISIBLE | side.dwAlign, side.nID))
            pDockBar->m_bAutoDelete = TRUE; // deleted with its window from now on
        else
            delete pDockBar;
    }
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // Duplicates are ignored, so each bar appears once in the list.
    if (m_listControlBars.Find(pBar) == nullptr)
        m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    if (POSITION pos = m_listControlBars.Find(pBar))
        m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // Bars without a window are skipped, and the first bar whose control id matches is
        // returned.
        if (pBar->m_hWnd != nullptr && (UINT)pBar->GetDlgCtrlID() == nID)
            return pBar;
    }
    return nullptr;
}

CDockBar* CFrameWnd::GetDockBar(UINT nDockBarID)
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // Only the frame's own sides count: floating dock bars with the same id sit in mini frames
        // and are skipped.
        if (pBar->IsDockBar() && !static_cast<CDockBar*>(pBar)->m_bFloating && pBar->m_hWnd != nullptr &&
            (UINT)pBar->GetDlgCtrlID() == nDockBarID)
            return static_cast<CDockBar*>(pBar);
    }
    return nullptr;
}

CDockBar* CFrameWnd::FindDockBarFor(CControlBar* pBar)
{
    // Sides are tried in top, bottom, left, right order, so a bar allowed on every side goes to
    // the top one.
    for (const DockSide& side : kDockSides)
        if (pBar->m_dwDockStyle & side.dwAlign)
            if (CDockBar* pDockBar = GetDockBar(side.nID))
                return pDockBar;
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    // An id of 0, a side that does not exist, or a side whose alignment the bar does not allow
    // falls back to the first side the bar may use.
    CDockBar* pDockBar = nDockBarID != 0 ? GetDockBar(nDockBarID) : nullptr;
    if (pDockBar == nullptr || !(pDockBar->m_dwStyle & pBar->m_dwDockStyle & CBRS_ALIGN_ANY))
        pDockBar = FindDockBarFor(pBar);
    DockControlBar(pBar, pDockBar, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    // With no suitable side, the bar stays where it is.
    if (pDockBar == nullptr)
        return;
    // A bar docked on purpose forgets the place it left when it floated.
    const UINT nID = pBar->GetDlgCtrlID();
    for (const DockSide& side : kDockSides)
        if (CDockBar* pSide = GetDockBar(side.nID); pSide != nullptr && pSide != pDockBar)
            pSide->RemovePlaceHolder(nID);
    pDockBar->DockControlBar(pBar, lpRect);
    RecalcLayout();
}

void CFrameWnd::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    if (pDockBar == nullptr)
        return;
    // Unlike DockControlBar, the target side places the bar first, and only then do the other
    // sides drop their placeholders for its id.
    pDockBar->ReDockControlBar(pBar, lpRect);
    const UINT nID = pBar->GetDlgCtrlID();
    for (const DockSide& side : kDockSides)
        if (CDockBar* pSide = GetDockBar(side.nID); pSide != nullptr && pSide != pDockBar)
            pSide->RemovePlaceHolder(nID);
    RecalcLayout();
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle)
{
    // m_pFloatingFrameClass lets the frame use another mini frame class; an object that is not a
    // CMiniDockFrameWnd is deleted and nothing is made.
    const CRuntimeClass* pClass =
        m_pFloatingFrameClass != nullptr ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    CObject* pObject = pClass->CreateObject();
    auto* pFrame = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pObject);
    if (pFrame == nullptr)
    {
        delete pObject;
        return nullptr;
    }
    if (!pFrame->Create(this, dwStyle))
    {
        // A frame whose Create failed is deleted here, and the caller gets null.
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    // Only the caller's alignment and multi-bar bits are kept; CBRS_SIZE_DYNAMIC comes from the
    // bar itself.
    dwStyle = (dwStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI)) | (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC);
    CMiniDockFrameWnd* pFrame = nullptr;
    // A bar that already floats alone reuses its mini frame, which is only moved; a docked bar, or
    // one that shares a frame, gets a new frame.
    if (pBar->IsFloating() && pBar->m_pDockBar->GetDockedCount() == 1)
        pFrame = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->m_pDockBar->GetParent());
    const bool bNewFrame = pFrame == nullptr;
    if (bNewFrame && (pFrame = CreateFloatingFrame(dwStyle)) == nullptr)
        return;
    point = PointOnScreen(point);
    // A new frame takes the bar's size before the bar comes in: a frame that keeps its size at the first
    // change after that (the resizable bars' frame) then holds the whole bar at once.
    const CSize sizeNew = bNewFrame ? pFrame->CalcWindowSize(pBar) : CSize();
    pFrame->SetWindowPos(nullptr, point.x, point.y, sizeNew.cx, sizeNew.cy,
                         (bNewFrame ? 0 : SWP_NOSIZE) | SWP_NOZORDER | SWP_NOACTIVATE);
    // A bar that is already in this frame's dock bar is not docked again.
    if (pBar->m_pDockBar != &pFrame->m_wndDockBar)
        pFrame->m_wndDockBar.DockControlBar(pBar);
    pFrame->RecalcLayout();
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    // A floating bar's layout belongs to its mini frame, and a docked bar's to this frame.
    CFrameWnd* pBarFrame = pBar->IsFloating() ? pBar->GetParentFrame() : this;
    if (bDelay)
    {
        // The delayed path only marks the bar and both frames; the idle pass then applies the
        // change.
        pBar->DelayShow(bShow);
        DelayRecalcLayout();
        if (pBarFrame != nullptr)
            pBarFrame->DelayRecalcLayout();
        return;
    }
    // Any pending delayed show or hide is cancelled, so the idle pass cannot undo this immediate
    // change.
    pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                           (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (pBarFrame != nullptr)
        pBarFrame->RecalcLayout();
}

CDockBar* CFrameWnd::CanDock(const CRect& rect, DWORD dwDockStyle)
{
    CDockBar* pBest = nullptr;
    long nBestArea = 0;
    for (const DockSide& side : kDockSides)
    {
        CDockBar* pDockBar = (dwDockStyle & side.dwAlign) ? GetDockBar(side.nID) : nullptr;
        if (pDockBar == nullptr)
            continue;
        CRect rcHot;
        pDockBar->GetWindowRect(rcHot);
        // Each side reaches at least kDockHotZone pixels into the frame, so an empty, flat side
        // still attracts bars; e.g. an empty top side at y=100 reaches to y=112.
        if (side.dwAlign == CBRS_ALIGN_TOP)
            rcHot.bottom = std::max(rcHot.bottom, rcHot.top + kDockHotZone);
        else if (side.dwAlign == CBRS_ALIGN_BOTTOM)
            rcHot.top = std::min(rcHot.top, rcHot.bottom - kDockHotZone);
        else if (side.dwAlign == CBRS_ALIGN_LEFT)
            rcHot.right = std::max(rcHot.right, rcHot.left + kDockHotZone);
        else
            rcHot.left = std::min(rcHot.left, rcHot.right - kDockHotZone);
        CRect rcOverlap;
        // The side with the largest overlap wins, and a tie keeps the side that came first in top,
        // bottom, left, right order.
        if (rcOverlap.IntersectRect(rect, rcHot) && (long)rcOverlap.Width() * rcOverlap.Height() > nBestArea)
        {
            nBestArea = (long)rcOverlap.Width() * rcOverlap.Height();
            pBest = pDockBar;
        }
    }
    return pBest;
}

void CFrameWnd::UpdateFloatingFrames(WPARAM wParam)
{
    CPtrList listEmpty, listFrames;
    // All frames are collected before any is destroyed or updated, so no window changes while the
    // list is being walked.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar->IsDockBar() || !static_cast<CDockBar*>(pBar)->m_bFloating)
            continue;
        CWnd* pFrame = pBar->GetParent();
        (static_cast<CDockBar*>(pBar)->GetDockedCount() == 0 ? listEmpty : listFrames).AddTail(pFrame);
    }
    // Mini frames whose dock bar holds no docked bar are destroyed.
    while (!listEmpty.IsEmpty())
        static_cast<CWnd*>(listEmpty.RemoveHead())->DestroyWindow();
    while (!listFrames.IsEmpty())
    {
        auto* pFrame = static_cast<CWnd*>(listFrames.RemoveHead());
        // Frames that still hold bars get the idle update, as do their permanent descendants.
        pFrame->SendMessage(WM_IDLEUPDATECMDUI, wParam);
        pFrame->SendMessageToPermanentDescendants(WM_IDLEUPDATECMDUI, wParam);
    }
}

namespace
{
// The shown top-level windows of hWndOwner's thread that it owns; topmost ones (tooltips) stay out. The
// thread's own windows only: a walk over every top-level window asks the system for each of them.
std::vector<HWND> ShownOwnedWindowsOf(HWND hWndOwner)
{
    struct Search
    {
        HWND hWndOwner;
        std::vector<HWND> owned;
    } search{hWndOwner, {}};
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(hWndOwner, nullptr),
        [](HWND hWnd, LPARAM lParam)
        {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            if (::GetWindow(hWnd, GW_OWNER) == pSearch->hWndOwner && ::IsWindowVisible(hWnd) &&
                (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0)
                pSearch->owned.push_back(hWnd);
            // Returning TRUE keeps the enumeration going over every window of the thread.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.owned;
}

// The windows in the system's z-order, front to back: the walk ends at the last of them.
std::vector<HWND> FrontToBack(const std::vector<HWND>& windows)
{
    std::vector<HWND> ordered;
    // The walk stops once every listed window has been matched; e.g. with 3 owned windows it ends
    // at the third match instead of going through every top-level window.
    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd != nullptr && ordered.size() < windows.size();
         hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        if (std::find(windows.begin(), windows.end(), hWnd) != windows.end())
            ordered.push_back(hWnd);
    }
    return ordered;
}
} // namespace

void CFrameWnd::KeepOwnedWindowsInFront()
{
    // Nothing happens unless AfxIsWineUnmanaged() holds.
    if (!AfxIsWineUnmanaged())
        return;
    const std::vector<HWND> owned = ShownOwnedWindowsOf(m_hWnd);
    // With no shown owned windows there is nothing to restack, and no spacer is made.
    if (owned.empty())
        return;
    // Each focus change into the frame raises it on the display above the windows it owns (measured under
    // Wine 8: also a change from one window of the frame to another), while Wine's list still shows the order
    // before: it takes the display's order over later. So the order the system reports now cannot tell
    // whether they are still in front, and at each focus change they are not. Wine tells the display of a
    // window's new place only when the window goes to the top of its list (a move to any other place, such
    // as the frame's behind its owned windows, stays unseen there). So each owned window goes to the top,
    // back to front: they keep their order, none becomes topmost, and the display shows them over the frame
    // again. The hidden spacer goes there first, so that an owned window already at the top moves too.
    constexpr UINT nFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ::SetWindowPos(OrderSpacer(), HWND_TOP, 0, 0, 0, 0, nFlags);
    const std::vector<HWND> ordered = FrontToBack(owned);
    // For example, A, B, C from front to back are raised as C, then B, then A, so A ends on top
    // and the order is unchanged.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, nFlags);
}

HWND CFrameWnd::OrderSpacer()
{
    // Owned by the frame, it goes with it; a handle of an earlier window of this object has no owner.
    if (m_hWndOrderSpacer == nullptr || ::GetWindow(m_hWndOrderSpacer, GW_OWNER) != m_hWnd)
        m_hWndOrderSpacer = ::CreateWindowExA(0, "STATIC", nullptr, WS_POPUP, 0, 0, 0, 0, m_hWnd, nullptr,
                                              AfxGetInstanceHandle(), nullptr);
    return m_hWndOrderSpacer;
}

// --- dock state -----------------------------------------------------------------------------------

namespace
{
UINT BarEntryID(const void* pEntry)
{
    // A null entry is saved as 0, which SetDockState turns back into a null entry.
    if (pEntry == nullptr)
        return 0;
    // Placeholders are small ids kept in pointer form, and they are saved with PLACEHOLDER_FLAG
    // set.
    if (CDockBar::IsPlaceHolder(pEntry))
        return (UINT)(UINT_PTR)pEntry | CControlBarInfo::PLACEHOLDER_FLAG;
    auto* pBar = static_cast<const CControlBar*>(pEntry);
    const UINT nID = (UINT)pBar->GetDlgCtrlID();
    // A hidden bar is also saved with the placeholder flag.
    return pBar->IsVisible() ? nID : nID | CControlBarInfo::PLACEHOLDER_FLAG;
}
} // namespace

void CFrameWnd::GetDockState(CDockState& state)
{
    state.Clear();
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        const UINT nID = pBar->m_hWnd != nullptr ? (UINT)pBar->GetDlgCtrlID() : 0;
        // Bars without a window, or with an id of 0 or above 0xFFFF, are not saved.
        if (nID == 0 || nID > 0xFFFF)
            continue;
        auto* pInfo = new CControlBarInfo;
        pInfo->m_nBarID = nID;
        pInfo->m_bVisible = pBar->IsVisible();
        pInfo->m_nMRUWidth = pBar->m_nMRUWidth;
        if (pBar->IsDockBar())
        {
            auto* pDockBar = static_cast<CDockBar*>(pBar);
            pInfo->m_bDockBar = TRUE;
            pInfo->m_bFloating = pDockBar->m_bFloating;
            // The saved row list starts at entry 1 of m_arrBars; entry 0 is skipped.
            for (int i = 1; i < (int)pDockBar->m_arrBars.GetSize(); ++i)
                pInfo->m_arrBarID.Add(BarEntryID(pDockBar->m_arrBars[i]));
        }
        // A floating bar's orientation is read from its floating dock bar, and a docked bar's from
        // its own style.
        pInfo->m_bHorz = pBar->IsFloating() ? (pBar->m_pDockBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0
                                            : (pBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
        // Floating bars and floating dock bars record the screen top-left corner of their mini
        // frame.
        if (pBar->IsFloating() || (pBar->IsDockBar() && pInfo->m_bFloating))
        {
            pInfo->m_bFloating = TRUE;
            CRect rcFrame;
            (pBar->IsDockBar() ? pBar->GetParent() : pBar->m_pDockBar->GetParent())->GetWindowRect(rcFrame);
            pInfo->m_pointPos = rcFrame.TopLeft();
        }
        if (CDockContext* pContext = pBar->m_pDockContext)
        {
            // The drag context's last docking and floating places are saved, so SetDockState can
            // restore them.
            pInfo->m_uMRUDockID = pContext->m_uMRUDockID;
            pInfo->m_rectMRUDockPos = pContext->m_rectMRUDockPos;
            pInfo->m_dwMRUFloatStyle = pContext->m_dwMRUFloatStyle;
            pInfo->m_ptMRUFloatPos = pContext->m_ptMRUFloatPos;
            pInfo->m_bMRUFloatPosSet = pContext->m_bMRUFloatPosSet;
        }
        state.m_arrBarInfo.Add(pInfo);
    }
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    // The sides take their rows from the state: a bar that floats in the state leaves only its
    // placeholder there; ids of bars this frame does not have are dropped.
    std::map<UINT, const CControlBarInfo*> infos;
    // Only records of non-dock bars are indexed, by id; a later record with the same id replaces
    // an earlier one.
    for (int i = 0; i < (int)state.m_arrBarInfo.GetSize(); ++i)
        if (!state.GetBarInfo(i)->m_bDockBar)
            infos[state.GetBarInfo(i)->m_nBarID] = state.GetBarInfo(i);
    std::set<CControlBar*> placed;
    for (int i = 0; i < (int)state.m_arrBarInfo.GetSize(); ++i)
    {
        const CControlBarInfo* pInfo = state.GetBarInfo(i);
        // Records of floating dock bars are not restored; only the frame's own sides get rows.
        CDockBar* pDockBar = pInfo->m_bDockBar && !pInfo->m_bFloating ? GetDockBar(pInfo->m_nBarID) : nullptr;
        if (pDockBar == nullptr)
            continue;
        CPtrArray arrEntries;
        for (int j = 0; j < (int)pInfo->m_arrBarID.GetSize(); ++j)
        {
            // The id is masked to 16 bits, which drops any flag bits above them.
            const UINT nID = pInfo->m_arrBarID[j] & 0xFFFF;
            CControlBar* pBar = nID != 0 ? GetControlBar(nID) : nullptr;
            auto it = infos.find(nID);
            // A stored 0 puts a null entry back into the row.
            if (pInfo->m_arrBarID[j] == 0)
                arrEntries.Add(nullptr);
            else if (pBar == nullptr || pBar->IsDockBar())
                continue;
            else if ((it != infos.end() && it->second->m_bFloating) || placed.count(pBar) != 0)
                arrEntries.Add(reinterpret_cast<void*>((UINT_PTR)nID));
            else
            {
                arrEntries.Add(pBar);
                placed.insert(pBar);
            }
        }
        pDockBar->SetEntries(arrEntries);
    }
    // The bars are then restored in ascending id order, the map's order: first their MRU data,
    // then floating, then visibility.
    for (const auto& entry : infos)
    {
        const CControlBarInfo* pInfo = entry.second;
        CControlBar* pBar = GetControlBar(pInfo->m_nBarID);
        if (pBar == nullptr || pBar->IsDockBar())
            continue;
        pBar->m_nMRUWidth = pInfo->m_nMRUWidth;
        if (CDockContext* pContext = pBar->m_pDockContext)
        {
            pContext->m_uMRUDockID = pInfo->m_uMRUDockID;
            pContext->m_rectMRUDockPos = pInfo->m_rectMRUDockPos;
            // A zero float style in the state keeps the context's current style.
            if (pInfo->m_dwMRUFloatStyle != 0)
                pContext->m_dwMRUFloatStyle = pInfo->m_dwMRUFloatStyle;
            pContext->m_ptMRUFloatPos = pInfo->m_ptMRUFloatPos;
            pContext->m_bMRUFloatPosSet = pInfo->m_bMRUFloatPosSet;
        }
        if (pInfo->m_bFloating)
            FloatControlBar(pBar, pInfo->m_pointPos, pInfo->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        // Visibility is applied at once rather than delayed, then one layout pass follows for the
        // whole frame.
        ShowControlBar(pBar, pInfo->m_bVisible, FALSE);
    }
    RecalcLayout();
}

void CFrameWnd::LoadBarState(LPCSTR lpszProfileName)
{
    CDockState state;
    state.LoadState(lpszProfileName);
    // The loaded state goes through SetDockState, so ids this frame lacks are dropped there.
    SetDockState(state);
}

void CFrameWnd::SaveBarState(LPCSTR lpszProfileName)
{
    CDockState state;
    GetDockState(state);
    state.SaveState(lpszProfileName);
}
