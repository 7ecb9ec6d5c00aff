/*
 * Implements a rectangle tracker. It draws a rectangle with an optional outline, hatching and
 * eight square handles, maps a point to a handle or the middle, and sets the matching sizing
 * cursor. It also lets the user move or resize the rectangle with the mouse. Every query first
 * normalizes m_rect, so an inverted rectangle hits and draws like its normalized form. Track runs
 * its own message loop with the mouse captured and redraws a focus rectangle at each step, then
 * either keeps the dragged rectangle or restores the starting one.
 */
#include "framework/CRectTracker.h"

#include "framework/CDC.h"
#include "framework/CModalFreeStep.h"
#include "framework/CWnd.h"

namespace
{
constexpr COLORREF kBlack = RGB(0, 0, 0);
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    // With resizeOutside the handles lie outside the rectangle, so the true rectangle grows by the
    // handle size on every side.
    if ((m_nStyle & resizeOutside) != 0)
        rect.InflateRect(m_nHandleSize, m_nHandleSize);
    *lpTrueRect = rect;
}

CRect CRectTracker::GetHandleRect(int nHandle) const
{
    // Without a resize style there are no handles: every index gives an empty rectangle, which
    // Draw skips and HitTest never hits.
    if ((m_nStyle & (resizeInside | resizeOutside)) == 0 || nHandle < 0 || nHandle > 7)
        return CRect();
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int s = m_nHandleSize;
    // Outside handles sit just beyond the edges, inside handles just within them.
    const bool bOutside = (m_nStyle & resizeOutside) != 0;
    const int xl = bOutside ? rect.left - s : rect.left;
    const int xr = bOutside ? rect.right : rect.right - s;
    const int yt = bOutside ? rect.top - s : rect.top;
    const int yb = bOutside ? rect.bottom : rect.bottom - s;
    // Middle handles are centred: with left 10, right 50 and size 6, xm is (10+50-6)/2 = 27, so
    // the handle spans 27 to 33 around the centre 30.
    const int xm = (rect.left + rect.right - s) / 2;
    const int ym = (rect.top + rect.bottom - s) / 2;
    // Each handle picks column and row 0 (left or top), 1 (middle) or 2 (right or bottom): 0 to 3
    // are the corners clockwise from top-left, and 4 to 7 the midpoints of top, right, bottom and
    // left.
    static constexpr int kX[8] = {0, 2, 2, 0, 1, 2, 1, 0};
    static constexpr int kY[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    const int x[3] = {xl, xm, xr};
    const int y[3] = {yt, ym, yb};
    return CRect(x[kX[nHandle]], y[kY[nHandle]], x[kX[nHandle]] + s, y[kY[nHandle]] + s);
}

void CRectTracker::DrawHatchedBorder(CDC* pDC, const CRect& rect) const
{
    CRect outer;
    GetTrueRect(&outer);
    // When the true rectangle equals the rectangle itself (no outside handles), the hatched band
    // is made one handle size wide around it.
    if (outer == rect)
        outer.InflateRect(m_nHandleSize, m_nHandleSize);
    HBRUSH hHatch = ::CreateHatchBrush(HS_BDIAGONAL, kBlack);
    const HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, hHatch);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // The top and bottom bands span the full outer width and the side bands only the rectangle's
    // height, so each corner is painted once.
    pDC->PatBlt(outer.left, outer.top, outer.Width(), rect.top - outer.top, PATCOPY);
    pDC->PatBlt(outer.left, rect.bottom, outer.Width(), outer.bottom - rect.bottom, PATCOPY);
    pDC->PatBlt(outer.left, rect.top, rect.left - outer.left, rect.Height(), PATCOPY);
    pDC->PatBlt(rect.right, rect.top, outer.right - rect.right, rect.Height(), PATCOPY);
    pDC->SetBkMode(nOldMode);
    ::SelectObject(pDC->m_hDC, hOld);
    ::DeleteObject(hHatch);
}

void CRectTracker::Draw(CDC* pDC) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    // SaveDC and RestoreDC put back the pen, brush and background mode that the drawing below
    // changes.
    const int nSaved = pDC->SaveDC();
    if ((m_nStyle & (solidLine | dottedLine)) != 0)
    {
        // The pen is replaced by a stock pen before it is deleted, since a GDI object must not be
        // deleted while selected into a DC; the hatch brush below is handled the same way.
        HPEN hPen = ::CreatePen((m_nStyle & dottedLine) != 0 ? PS_DOT : PS_SOLID, 1, kBlack);
        ::SelectObject(pDC->m_hDC, hPen);
        ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_BRUSH));
        pDC->SetBkMode(TRANSPARENT);
        pDC->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
        ::SelectObject(pDC->m_hDC, ::GetStockObject(BLACK_PEN));
        ::DeleteObject(hPen);
    }
    if ((m_nStyle & hatchInside) != 0)
    {
        HBRUSH hHatch = ::CreateHatchBrush(HS_BDIAGONAL, kBlack);
        ::SelectObject(pDC->m_hDC, hHatch);
        ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_PEN));
        pDC->SetBkMode(TRANSPARENT);
        // With the null pen Rectangle leaves out the right and bottom edges, so one pixel is added
        // to hatch the whole rectangle.
        pDC->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        ::SelectObject(pDC->m_hDC, ::GetStockObject(WHITE_BRUSH));
        ::DeleteObject(hHatch);
    }
    if ((m_nStyle & hatchedBorder) != 0)
        DrawHatchedBorder(pDC, rect);
    // Handles are drawn last, over the outline and the hatching.
    for (int i = 0; i < 8; ++i)
    {
        const CRect handle = GetHandleRect(i);
        if (!handle.IsRectEmpty())
            pDC->FillSolidRect(handle, kBlack);
    }
    pDC->RestoreDC(nSaved);
}

int CRectTracker::HitTest(CPoint point) const
{
    // Handles are tested before the body, in index order, so a handle overlapping the rectangle
    // wins; the result is a handle index 0 to 7, hitMiddle or hitNothing.
    for (int i = 0; i < 8; ++i)
        if (GetHandleRect(i).PtInRect(point))
            return i;
    CRect rect = m_rect;
    rect.NormalizeRect();
    return rect.PtInRect(point) ? hitMiddle : hitNothing;
}

BOOL CRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const
{
    if (nHitTest != HTCLIENT || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    // The cursor position comes in screen coordinates and is converted, since the rectangle and
    // handles are in the window's client coordinates.
    pWnd->ScreenToClient(&point);
    const int nHit = HitTest(point);
    if (nHit == hitNothing)
        return FALSE;
    // Corners get diagonal cursors and edge midpoints vertical or horizontal ones, in the handle
    // order of GetHandleRect.
    static const LPCSTR kCursors[9] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                       IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};
    ::SetCursor(::LoadCursorA(nullptr, kCursors[nHit]));
    return TRUE;
}

CRect CRectTracker::Dragged(const CRect& rcStart, int nHit, int dx, int dy)
{
    CRect rect = rcStart;
    // A move offsets every edge; a handle moves only the edges it touches: hitTopLeft dragged by
    // (5,-3) on (10,10)-(50,40) gives (15,7)-(50,40).
    if (nHit == hitMiddle)
    {
        rect.OffsetRect(dx, dy);
        return rect;
    }
    const bool bLeft = nHit == hitTopLeft || nHit == hitBottomLeft || nHit == hitLeft;
    const bool bRight = nHit == hitTopRight || nHit == hitBottomRight || nHit == hitRight;
    const bool bTop = nHit == hitTopLeft || nHit == hitTopRight || nHit == hitTop;
    const bool bBottom = nHit == hitBottomLeft || nHit == hitBottomRight || nHit == hitBottom;
    // Edges may cross and invert the rectangle; Track normalizes it afterwards unless bAllowInvert
    // is set.
    rect.left += bLeft ? dx : 0;
    rect.right += bRight ? dx : 0;
    rect.top += bTop ? dy : 0;
    rect.bottom += bBottom ? dy : 0;
    return rect;
}

void CRectTracker::DrawTrackerFrame(CWnd* pWnd, const CRect& rect)
{
    CRect frame = rect;
    frame.NormalizeRect();
    const HWND hWnd = pWnd->GetSafeHwnd();
    // DrawFocusRect inverts the pixels, so drawing the same frame a second time erases it.
    const HDC hDC = ::GetDC(hWnd);
    ::DrawFocusRect(hDC, &frame);
    ::ReleaseDC(hWnd, hDC);
}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert)
{
    const int nHit = HitTest(point);
    if (nHit == hitNothing || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    const HWND hWnd = pWnd->GetSafeHwnd();
    // Each step is computed from the start rectangle, which is also restored on cancel.
    const CRect rcStart = m_rect;
    // The window holds the mouse until the track ends: boxes told meanwhile wait for that.
    const CModalFreeStep step;
    ::SetCapture(hWnd);
    bool bCancel = false;
    bool bShown = false;
    for (bool bDone = false; !bDone && !bCancel;)
    {
        MSG msg;
        // A quit message or an error ends the track as cancelled; WM_QUIT is posted again so that
        // the outer loop still sees it.
        const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        if (bGot <= 0)
        {
            if (bGot == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            bCancel = true;
            break;
        }
        const bool bOwn = msg.hwnd == hWnd;
        // Offsets are taken from the start point, so each step replaces the last; LOWORD and
        // HIWORD are cast to short so that positions left of or above the client area stay
        // negative under capture.
        if (bOwn && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP))
        {
            // The old frame is drawn again to erase it before the new one is drawn.
            if (bShown)
                DrawTrackerFrame(pWnd, m_rect);
            m_rect = Dragged(rcStart, nHit, static_cast<short>(LOWORD(msg.lParam)) - point.x,
                             static_cast<short>(HIWORD(msg.lParam)) - point.y);
            bDone = msg.message == WM_LBUTTONUP;
            // After the release no frame is left on screen.
            bShown = !bDone;
            if (bShown)
                DrawTrackerFrame(pWnd, m_rect);
        }
        else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
                 (bOwn && msg.message == WM_RBUTTONDOWN))
            bCancel = true;
        else
            ::DispatchMessageA(&msg);
        // Escape or a right click on the window cancels; other messages are dispatched so the
        // program keeps running; losing the capture during the drag also cancels.
        bCancel = bCancel || (!bDone && ::GetCapture() != hWnd);
    }
    if (bShown)
        DrawTrackerFrame(pWnd, m_rect);
    // The capture is released only while this window still holds it, so another window's capture
    // is left alone.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    if (bCancel)
    {
        m_rect = rcStart;
        return FALSE;
    }
    // Without bAllowInvert, a rectangle dragged inside out is turned back to normal form; the
    // result is TRUE only when it differs from the start.
    if (!bAllowInvert)
        m_rect.NormalizeRect();
    return m_rect != rcStart;
}
