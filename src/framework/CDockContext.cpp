/*
 * Moves a control bar between docked and floating placement, and remembers its last docked and
 * floating positions so that ToggleDocking can switch between them. StartDrag runs its own message
 * loop while the bar holds the mouse. Each mouse move goes to Move, which shifts three candidate
 * rectangles and asks the dock site which dock bar would take them. Button up goes to EndDrag,
 * which docks or floats the bar at the final rectangle. DrawTracker keeps a single inverted
 * outline on the screen, recorded in m_rectDrawn, and CancelDrag must erase it before the desktop
 * lock is released.
 */
#include "framework/CDockContext.h"

#include "framework/CDockBar.h"
#include "framework/CFrameWnd.h"
#include "framework/CMiniDockFrameWnd.h"
#include "framework/CModalFreeStep.h"

// The float style starts as top-aligned plus only the bar's CBRS_FLOAT_MULTI bit, and both
// FloatControlBar calls use it.
CDockContext::CDockContext(CControlBar* pBar)
    : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite),
      m_dwMRUFloatStyle(CBRS_ALIGN_TOP | (pBar->m_dwDockStyle & CBRS_FLOAT_MULTI))
{
}

void CDockContext::RememberDockPos()
{
    // Only a bar sitting in a non-floating dock bar is recorded, so the last docked position
    // survives while the bar floats.
    if (m_pBar->m_pDockBar == nullptr || m_pBar->m_pDockBar->m_bFloating)
        return;
    // The dock bar's ID and the bar's screen rectangle let ToggleDocking return to the same dock
    // bar and place.
    m_uMRUDockID = m_pBar->m_pDockBar->GetDlgCtrlID();
    m_pBar->GetWindowRect(m_rectMRUDockPos);
}

void CDockContext::ToggleDocking()
{
    // The dock site may still have been unknown when this context was built, so it is fetched
    // again from the bar.
    if (m_pDockSite == nullptr)
        m_pDockSite = m_pBar->m_pDockSite;
    if (m_pDockSite == nullptr || m_pBar->m_pDockBar == nullptr)
        return;
    if (m_pBar->IsFloating())
    {
        CRect rcFrame;
        // A floating dock bar's parent is its floating frame, and that frame's top-left corner is
        // saved so the next float reopens there.
        m_pBar->m_pDockBar->GetParent()->GetWindowRect(rcFrame);
        m_ptMRUFloatPos = rcFrame.TopLeft();
        m_bMRUFloatPosSet = TRUE;
        CDockBar* pDockBar = m_pDockSite->GetDockBar(m_uMRUDockID);
        // The remembered dock bar is used only if its alignment shares a side with the sides the
        // bar may dock on; otherwise the site finds one.
        if (pDockBar == nullptr || !(pDockBar->m_dwStyle & m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY))
            pDockBar = m_pDockSite->FindDockBarFor(m_pBar);
        if (pDockBar != nullptr)
            m_pDockSite->ReDockControlBar(m_pBar, pDockBar,
                                          m_rectMRUDockPos.IsRectEmpty() ? nullptr : &m_rectMRUDockPos);
        return;
    }
    // When docked, the bar records where it sits before floating, so the next toggle can put it
    // back.
    RememberDockPos();
    CPoint pt = m_ptMRUFloatPos;
    // Until a floating position has been recorded, the bar floats at the top-left of its docked
    // rectangle.
    if (!m_bMRUFloatPosSet)
        pt = m_rectMRUDockPos.TopLeft();
    m_pDockSite->FloatControlBar(m_pBar, pt, m_dwMRUFloatStyle);
}

// --- drag -------------------------------------------------------------------------------------------

void CDockContext::InitDrag(CPoint ptScreen)
{
    if (m_pDockSite == nullptr)
        m_pDockSite = m_pBar->m_pDockSite;
    // Move measures each step from this point.
    m_ptLast = ptScreen;
    m_bDragging = TRUE;
    m_bMoved = FALSE;
    CRect rcBar;
    m_pBar->GetWindowRect(rcBar);
    // Both docked shapes, horizontal and vertical, are anchored at the bar's current top-left
    // corner, and Move shifts them together.
    m_rectDragHorz = CRect(rcBar.TopLeft(), m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK));
    m_rectDragVert = CRect(rcBar.TopLeft(), m_pBar->CalcDynamicLayout(0, LM_VERTDOCK));
    if (m_pBar->IsFloating())
        m_pBar->m_pDockBar->GetParent()->GetWindowRect(m_rectFrameDrag);
    else
    {
        // A docked bar dragged out is shown with the frame a mini frame would need around the
        // bar's MRU-width floating size.
        const CSize sizeFloat = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
        m_rectFrameDrag = CMiniDockFrameWnd::CalcFrameRect(CRect(rcBar.TopLeft(), sizeFloat));
    }
    // The drop target starts as the current dock bar, or none for a floating bar, so an unmoved
    // drag keeps the bar where it is.
    m_pTargetDockBar = m_pBar->IsFloating() ? nullptr : m_pBar->m_pDockBar;
    m_rectDrawn.SetRectEmpty();
}

void CDockContext::Move(CPoint ptScreen)
{
    if (!m_bDragging)
        return;
    // Example: last point (100,50) and new point (103,48) give delta (3,-2), and all three
    // rectangles shift by that amount.
    const CSize delta = ptScreen - m_ptLast;
    m_ptLast = ptScreen;
    // A zero step neither marks the drag as moved nor redraws, so a click without movement ends in
    // EndDrag with no change.
    if (delta.cx == 0 && delta.cy == 0)
        return;
    m_bMoved = TRUE;
    m_rectDragHorz.OffsetRect(delta);
    m_rectDragVert.OffsetRect(delta);
    m_rectFrameDrag.OffsetRect(delta);
    // Control held down keeps the bar floating.
    m_pTargetDockBar = nullptr;
    // GetKeyState is negative while the key is down, so docking is looked for only when Control is
    // up.
    if (m_pDockSite != nullptr && ::GetKeyState(VK_CONTROL) >= 0)
    {
        const DWORD dwDock = m_pBar->m_dwDockStyle;
        // The horizontal shape is tried first, and the vertical shape only when no dock bar
        // accepts the horizontal one.
        m_pTargetDockBar = m_pDockSite->CanDock(m_rectDragHorz, dwDock & CBRS_ORIENT_HORZ);
        if (m_pTargetDockBar == nullptr)
            m_pTargetDockBar = m_pDockSite->CanDock(m_rectDragVert, dwDock & CBRS_ORIENT_VERT);
    }
    // Redrawing erases the previous outline before drawing the new one, which may change thickness
    // if the target changed.
    DrawTracker(TRUE);
}

CRect CDockContext::GetTrackRect() const
{
    // With no target the bar would float, so the outline is the floating frame; otherwise it is
    // the shape matching the target's orientation.
    if (m_pTargetDockBar == nullptr)
        return m_rectFrameDrag;
    return (m_pTargetDockBar->m_dwStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
}

void CDockContext::EndDrag()
{
    if (!m_bDragging)
        return;
    // The outline is erased and dragging stopped before the bar moves, so no inverted outline is
    // left over the repainted windows.
    CancelDrag();
    // An unmoved drag is a plain click and changes nothing.
    if (!m_bMoved || m_pDockSite == nullptr)
        return;
    const CRect rect = GetTrackRect();
    if (m_pTargetDockBar != nullptr)
    {
        // A floating bar being docked saves its frame position for the next time it floats.
        if (m_pBar->IsFloating())
        {
            m_ptMRUFloatPos = m_rectFrameDrag.TopLeft();
            m_bMRUFloatPosSet = TRUE;
        }
        m_pDockSite->DockControlBar(m_pBar, m_pTargetDockBar, &rect);
        return;
    }
    // A bar dropped where nothing docks floats at the outline's corner; RememberDockPos records
    // the docked place only if it was docked.
    RememberDockPos();
    m_ptMRUFloatPos = rect.TopLeft();
    m_bMRUFloatPosSet = TRUE;
    m_pDockSite->FloatControlBar(m_pBar, rect.TopLeft(), m_dwMRUFloatStyle);
}

void CDockContext::CancelDrag()
{
    // After an erase m_rectDrawn is empty, so repeated calls draw nothing more.
    if (!m_rectDrawn.IsRectEmpty())
        DrawTracker(FALSE);
    m_bDragging = FALSE;
}

void CDockContext::StartDrag(CPoint ptScreen)
{
    // Only a pressed button starts a drag (a click sent by a program does not).
    if (::GetKeyState(VK_LBUTTON) >= 0)
        return;
    // The bar holds the mouse and the desktop's drawing is locked until the drag ends: boxes told
    // meanwhile wait for that.
    const CModalFreeStep step;
    // The rectangles must be set before capture, because messages arriving after capture already
    // call Move.
    InitDrag(ptScreen);
    m_pBar->SetCapture();
    ::LockWindowUpdate(::GetDesktopWindow());
    // The loop ends when EndDrag or CancelDrag clears m_bDragging, or when another window takes
    // the mouse capture.
    while (m_bDragging && CWnd::GetCapture() == m_pBar)
    {
        MSG msg;
        // GetMessage returns zero for WM_QUIT, which is posted again so the outer message loop
        // also ends.
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        switch (msg.message)
        {
            // The release point is applied by Move first, so the drop uses the final mouse
            // position.
            case WM_LBUTTONUP:
                Move(msg.pt);
                EndDrag();
                break;
            case WM_MOUSEMOVE:
                Move(msg.pt);
                break;
            // A right click or Escape cancels, and the bar stays where it was.
            case WM_RBUTTONDOWN:
                CancelDrag();
                break;
            case WM_KEYDOWN:
                if (msg.wParam == VK_ESCAPE)
                    CancelDrag();
                break;
            // Other messages, such as paint or timer messages, are dispatched so windows keep
            // working during the drag.
            default:
                ::DispatchMessageA(&msg);
                break;
        }
    }
    // Every way out of the loop erases the outline before the desktop is unlocked.
    CancelDrag();
    ::LockWindowUpdate(nullptr);
    // Capture is released only if the bar still holds it, so a capture taken by another window is
    // kept.
    if (CWnd::GetCapture() == m_pBar)
        ::ReleaseCapture();
}

void CDockContext::DrawTracker(BOOL bShow)
{
    // The tracker is inverted on the screen: drawing the same rectangle again erases it.
    HWND hWndDesktop = ::GetDesktopWindow();
    // DCX_LOCKWINDOWUPDATE allows drawing on the desktop while LockWindowUpdate holds it.
    HDC hDC = ::GetDCEx(hWndDesktop, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr)
        return;
    HGDIOBJ hOld = ::SelectObject(hDC, CControlBar::GetHalftoneBrush());
    // The side strips skip the top and bottom n rows, so corners are not inverted twice and
    // cancelled; for a 100x40 rectangle with n=3, that gives two 100x3 strips and two 3x34 strips.
    auto frame = [hDC](const CRect& rc, int n)
    {
        ::PatBlt(hDC, rc.left, rc.top, rc.Width(), n, PATINVERT);
        ::PatBlt(hDC, rc.left, rc.bottom - n, rc.Width(), n, PATINVERT);
        ::PatBlt(hDC, rc.left, rc.top + n, n, rc.Height() - 2 * n, PATINVERT);
        ::PatBlt(hDC, rc.right - n, rc.top + n, n, rc.Height() - 2 * n, PATINVERT);
    };
    // The old outline is erased with the thickness it was drawn with, since the target and thus
    // the thickness may have changed since then.
    if (!m_rectDrawn.IsRectEmpty())
        frame(m_rectDrawn, m_bDrawnFloating ? 3 : 1);
    m_rectDrawn.SetRectEmpty();
    if (bShow)
    {
        m_rectDrawn = GetTrackRect();
        // A floating outline is 3 pixels thick and a docked one is 1 pixel.
        m_bDrawnFloating = m_pTargetDockBar == nullptr;
        frame(m_rectDrawn, m_bDrawnFloating ? 3 : 1);
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hWndDesktop, hDC);
}
