/*
 * A slider window lets the user pick an interval [left, right] inside a range [min, max]. It draws
 * two thumbs with arrows, a white bar between them, and optionally a highlighted visible
 * sub-range. Values are stored negated and swapped while inverted mode is on; Store converts both
 * ways. Paint computes the thumb size, the track width and the thumb rectangles, and the mouse and
 * keyboard handlers rely on those values, so they only map positions correctly after a first
 * paint. Every bound change made by NormalizeRange, dragging or the arrow keys is reported to the
 * parent with the registered RANGE_CHANGED message.
 */
#include "charting/CIntervalSlider.h"

#include "framework/CBrush.h"
#include "framework/CMemDC_Tervane.h"
#include "framework/CPaintDC.h"
#include "framework/CPen.h"
#include "framework/CResourceException.h"
#include "framework/CWinApp.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The message number comes from a registered string, so every module that registers the same
// string gets the same number. wParam is 0 for the left bound, 1 for the right bound and 2 for the
// whole interval.
const UINT RANGE_CHANGED =
    ::RegisterWindowMessageA("RANGE_CHANGED{6F1D2B7E-93A4-4C0B-8E15-2B7C94D0A3F1}CIntervalSlider");

BEGIN_MESSAGE_MAP(CIntervalSlider, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF kVisibleRange = RGB(255, 255, 150);
// These values index the parts array in OnLButtonDown and are also sent as wParam while dragging.
enum TrackMode
{
    TRACK_LEFT = 0,
    TRACK_RIGHT = 1,
    TRACK_INTERVAL = 2
};
} // namespace

CIntervalSlider::CIntervalSlider()
{
    // A failed class registration makes construction throw a CResourceException.
    if (!RegisterWindowClass())
        AfxThrowResourceException();
}

BOOL CIntervalSlider::RegisterWindowClass()
{
    WNDCLASSA wc = {};
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    // If the class is already registered, for example by an earlier slider, the function succeeds
    // without registering again.
    if (::GetClassInfoA(hInstance, CLASS_NAME, &wc))
        return TRUE;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = CLASS_NAME;
    return ::RegisterClassA(&wc) != 0;
}

BOOL CIntervalSlider::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                             CCreateContext* pContext)
{
    return CWnd::Create(nullptr, "", dwStyle, rect, pParentWnd, nID, pContext);
}

// ---------------------------------------------------------------------------------------------------
// Values

void CIntervalSlider::Store(double a, double b, double& dLow, double& dHigh) const
{
    // Inverted, a = 2 and b = 5 are stored as -5 and -2. Applying Store again gives back 2 and 5.
    dLow = m_bInverted ? -b : a;
    dHigh = m_bInverted ? -a : b;
}

void CIntervalSlider::SetMinMax(double dMin, double dMax)
{
    // Reversed bounds are swapped, so (10, 0) becomes the range 0 to 10 before the interval is
    // clamped into it.
    if (dMin > dMax)
        std::swap(dMin, dMax);
    Store(dMin, dMax, m_dMin, m_dMax);
    NormalizeRange();
    Redraw();
}

void CIntervalSlider::SetRange(double dLeft, double dRight)
{
    Store(dLeft, dRight, m_dLeft, m_dRight);
    NormalizeRange();
    Redraw();
}

void CIntervalSlider::GetRange(double& dLeft, double& dRight) const
{
    // Negating and swapping is its own inverse.
    Store(m_dLeft, m_dRight, dLeft, dRight);
}

void CIntervalSlider::SetVisibleRange(double dMin, double dMax)
{
    Store(dMin, dMax, m_dVisibleMin, m_dVisibleMax);
    NormalizeVisibleRange();
    Redraw();
}

void CIntervalSlider::SetShowVisibleRange(BOOL bShow)
{
    if (bShow != m_bShowVisibleRange)
        Redraw();
    m_bShowVisibleRange = bShow;
}

void CIntervalSlider::SetVerticalMode(BOOL bVertical)
{
    // m_bHorizontal equal to bVertical means the current orientation differs from the request. For
    // example, a horizontal slider asked to become vertical flips, and the same request again does
    // nothing.
    if (m_bHorizontal == bVertical)
    {
        m_bHorizontal = !bVertical;
        Redraw();
    }
}

void CIntervalSlider::SetInvertedMode(BOOL bInverted)
{
    if (bInverted != m_bInverted)
    {
        m_bInverted = bInverted;
        // Copies are needed because each bound is rewritten from its partner. Negating and
        // swapping every pair keeps the values callers see through GetRange unchanged.
        const double dLeft = m_dLeft, dMin = m_dMin, dVisibleMin = m_dVisibleMin;
        m_dLeft = -m_dRight;
        m_dRight = -dLeft;
        m_dMin = -m_dMax;
        m_dMax = -dMin;
        m_dVisibleMin = -m_dVisibleMax;
        m_dVisibleMax = -dVisibleMin;
    }
    Redraw();
}

void CIntervalSlider::Redraw()
{
    // Does nothing before the window exists, so setters may be called before Create.
    if (m_hWnd != nullptr)
        Invalidate();
}

void CIntervalSlider::Notify(WPARAM wParam)
{
    if (m_hWnd == nullptr)
        return;
    // SendMessage is synchronous, so the parent handles the change before the slider continues,
    // for example before the drag redraw.
    if (const HWND hParent = ::GetParent(m_hWnd))
        ::SendMessageA(hParent, RANGE_CHANGED, wParam, 0);
}

void CIntervalSlider::NormalizeRange()
{
    // Only a bound that had to move can push the other one: an interval given in reverse order inside
    // the range stays as it is.
    if (m_dMin > m_dLeft)
    {
        // Example: with min 0, left -3 and right -1, left moves to 0 and sends 0. Since left is
        // then above right, right also becomes 0 and sends 1.
        m_dLeft = m_dMin;
        Notify(0);
        if (m_dLeft > m_dRight)
        {
            m_dRight = m_dLeft;
            Notify(1);
        }
    }
    if (m_dMax < m_dRight)
    {
        m_dRight = m_dMax;
        Notify(1);
        if (m_dRight < m_dLeft)
        {
            m_dLeft = m_dRight;
            Notify(0);
        }
    }
}

void CIntervalSlider::NormalizeVisibleRange()
{
    // The visible range is ordered first and then clamped into [min, max], so it never ends up
    // reversed.
    if (m_dVisibleMin > m_dVisibleMax)
        std::swap(m_dVisibleMin, m_dVisibleMax);
    if (m_dMin > m_dVisibleMin)
    {
        m_dVisibleMin = m_dMin;
        m_dVisibleMax = std::max(m_dVisibleMax, m_dVisibleMin);
    }
    if (m_dMax < m_dVisibleMax)
    {
        m_dVisibleMax = m_dMax;
        m_dVisibleMin = std::min(m_dVisibleMin, m_dVisibleMax);
    }
}

int CIntervalSlider::ValueToPixel(double v) const
{
    const double dSpan = m_dMax - m_dMin;
    // Example: with min 0, max 10 and track width 200, v = 2.5 gives 50.5, which truncates to
    // pixel 50. The 0.5 makes the truncation round.
    const double d = (v - m_dMin) / dSpan * m_nTrackWidth + 0.5;
    // A zero span or a non-finite result maps to pixel 0. Otherwise the result is clamped to 0
    // through the track width.
    if (dSpan == 0 || !std::isfinite(d))
        return 0;
    return std::clamp(static_cast<int>(d), 0, std::max(0, m_nTrackWidth));
}

double CIntervalSlider::TrackShare(double p) const
{
    // Returns 0 until Paint has set a positive track width.
    return m_nTrackWidth > 0 ? p / m_nTrackWidth : 0.0;
}

// ---------------------------------------------------------------------------------------------------
// Painting

CRect CIntervalSlider::Oriented(int a0, int c0, int a1, int c1) const
{
    // a runs along the slider and c across it; vertical mode swaps them into x and y.
    return m_bHorizontal ? CRect(a0, c0, a1, c1) : CRect(c0, a0, c1, a1);
}

CPoint CIntervalSlider::OrientedPoint(int a, int c) const
{
    return m_bHorizontal ? CPoint(a, c) : CPoint(c, a);
}

void CIntervalSlider::OnPaint()
{
    CPaintDC dcPaint(this);
    CMemDC_Tervane dc(&dcPaint, 0);
    dc.SetMapMode(MM_TEXT);
    Paint(&dc);
}

void CIntervalSlider::Paint(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Example: a 220 by 20 horizontal client gives a thumb width of 15 and a track of 190 pixels.
    const int nAcross = m_bHorizontal ? rcClient.Height() : rcClient.Width();
    const int nAlong = m_bHorizontal ? rcClient.Width() : rcClient.Height();
    const int a = nAcross * 3 / 4;
    // These are stored for the mouse and keyboard handlers, which convert pixels back into values.
    m_nArrowWidth = a;
    m_nTrackWidth = nAlong - 2 * a;

    CGdiObject* pOldBrush = pDC->SelectStockObject(GRAY_BRUSH);
    CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    pDC->Rectangle(rcClip);

    // Pixel offsets lie within the track. The left thumb covers x1 to x1+a, the right thumb x2+a
    // to x2+2a, and the bar lies between them.
    const int x1 = ValueToPixel(m_dLeft);
    const int x2 = ValueToPixel(m_dRight);
    // The thumb being dragged is drawn without a bevel so that it looks pressed.
    const bool bLeftDragged = m_bTracking && m_nTrackMode == TRACK_LEFT;
    const bool bRightDragged = m_bTracking && m_nTrackMode == TRACK_RIGHT;
    DrawThumb(pDC, x1, x1 + a, nAcross, !bLeftDragged, m_rectLeft);
    DrawThumb(pDC, x2 + a, x2 + 2 * a, nAcross, !bRightDragged, m_rectRight);

    pDC->SelectStockObject(BLACK_BRUSH);
    const int h = nAcross;
    // Both triangles point inward: the left tip is at x1+2a/3 and the right tip at x2+a+a/3.
    const POINT leftArrow[3] = {OrientedPoint(x1 + a / 3, h / 3), OrientedPoint(x1 + a / 3, 2 * h / 3),
                                OrientedPoint(x1 + 2 * a / 3, h / 2)};
    const POINT rightArrow[3] = {OrientedPoint(x2 + a + 2 * a / 3, h / 3),
                                 OrientedPoint(x2 + a + 2 * a / 3, 2 * h / 3),
                                 OrientedPoint(x2 + a + a / 3, h / 2)};
    pDC->Polygon(leftArrow, 3);
    pDC->Polygon(rightArrow, 3);

    const CRect rcInterval = Oriented(x1 + a + 1, 1, x2 + a, h - 1);
    pDC->SelectStockObject(WHITE_BRUSH);
    pDC->SelectStockObject(NULL_PEN);
    pDC->Rectangle(rcInterval);
    // The visible range is drawn only where it overlaps the interval, and it is cut to the x1 to
    // x2 span.
    if (m_bShowVisibleRange && m_dRight > m_dVisibleMin && m_dLeft < m_dVisibleMax)
    {
        const int x3 = ValueToPixel(m_dVisibleMin);
        const int x4 = ValueToPixel(m_dVisibleMax);
        pDC->FillSolidRect(Oriented(std::max(x3, x1) + a, 1, std::min(x4, x2) + a, h - 1), kVisibleRange);
    }
    if (::GetFocus() == m_hWnd)
    {
        CRect rcFocus = rcInterval;
        rcFocus.DeflateRect(3, 3);
        pDC->DrawFocusRect(rcFocus);
    }
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void CIntervalSlider::DrawThumb(CDC* pDC, int a0, int a1, int nLength, bool bBevel, CRect& rectStored)
{
    CRect rect = Oriented(a0, 0, a1, nLength);
    CBrush brush(::GetSysColor(COLOR_BTNFACE));
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->SelectStockObject(BLACK_PEN);
    pDC->Rectangle(rect);
    pDC->SelectObject(pOld);
    if (bBevel)
    {
        rect.left += 1;
        rect.top += 1;
        rect.right -= 2;
        rect.bottom -= 2;
        CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        CPen* pOldPen = pDC->SelectObject(&highlight);
        pDC->MoveTo(rect.left, rect.bottom);
        pDC->LineTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.top);
        pDC->SelectObject(&shadow);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->SelectObject(pOldPen);
    }
    // The stored rectangle, inset when bevelled, is what OnLButtonDown hit-tests against.
    rectStored = rect;
}

// ---------------------------------------------------------------------------------------------------
// Mouse and keyboard

void CIntervalSlider::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    Redraw();
    if (!m_bTracking)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        // The middle part is the gap between the two thumbs. The loop tests the left thumb, then
        // the right thumb, then the middle, and the first hit wins.
        const CRect rcMiddle = m_bHorizontal
                                   ? CRect(m_rectLeft.right + 1, 0, m_rectRight.left - 1, rcClient.bottom)
                                   : CRect(0, m_rectLeft.bottom + 1, m_rectLeft.right, m_rectRight.top - 1);
        const CRect* parts[3] = {&m_rectLeft, &m_rectRight, &rcMiddle};
        for (int nMode = TRACK_LEFT; nMode <= TRACK_INTERVAL; ++nMode)
            if (parts[nMode]->PtInRect(point))
            {
                m_bTracking = TRUE;
                m_nTrackMode = nMode;
                // The offset from the part's centre is kept so that dragging moves the part
                // without first jumping its centre to the pointer.
                const CSize offset = point - parts[nMode]->CenterPoint();
                m_ptClickOffset = CPoint(offset.cx, offset.cy);
                // Capture keeps mouse moves arriving even when the pointer leaves the slider.
                SetCapture();
                break;
            }
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CIntervalSlider::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTracking)
    {
        // p is where the grabbed part's centre should be. The cases below subtract that part's
        // centre offset: a/2 for the left thumb, 3a/2 for the right thumb, and a for the bar.
        const int p = m_bHorizontal ? point.x - m_ptClickOffset.x : point.y - m_ptClickOffset.y;
        const double dSpan = m_dMax - m_dMin;
        const int a = m_nArrowWidth;
        WPARAM wParam = TRACK_INTERVAL;
        if (m_nTrackMode == TRACK_LEFT)
        {
            // Example: with min 0, max 100, track 200 and a = 10, p = 105 gives (105-5)/200 = 0.5,
            // so left becomes 50, then is clamped to no more than right and no less than min.
            m_dLeft = m_dMin + TrackShare(p - a / 2) * dSpan;
            if (m_dRight <= m_dLeft)
                m_dLeft = m_dRight;
            if (m_dMin >= m_dLeft)
                m_dLeft = m_dMin;
            wParam = 0;
        }
        else if (m_nTrackMode == TRACK_RIGHT)
        {
            const double dBefore = m_dRight;
            m_dRight = m_dMin + TrackShare(p - 3 * a / 2) * dSpan;
            if (m_dLeft >= m_dRight)
                m_dRight = m_dLeft;
            if (m_dMax <= m_dRight)
                m_dRight = m_dMax;
            // The right thumb reports 1 only when its value changed; otherwise wParam 0 is sent.
            wParam = m_dRight != dBefore ? 1 : 0;
        }
        else
        {
            // The interval keeps its width and is shifted back inside [min, max] when either end
            // passes a limit.
            const double dWidth = m_dRight - m_dLeft;
            const double c = m_dMin + TrackShare(p - a) * dSpan;
            m_dLeft = c - dWidth / 2;
            m_dRight = c + dWidth / 2;
            if (m_dMin >= m_dLeft)
            {
                m_dLeft = m_dMin;
                m_dRight = m_dMin + dWidth;
            }
            if (m_dMax <= m_dRight)
            {
                m_dRight = m_dMax;
                m_dLeft = m_dMax - dWidth;
            }
        }
        // The parent is notified on every move while tracking, even if no value changed.
        Notify(wParam);
        Redraw();
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CIntervalSlider::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking)
    {
        m_bTracking = FALSE;
        ::ReleaseCapture();
        Redraw();
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CIntervalSlider::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const UINT nIncrease = m_bHorizontal ? VK_RIGHT : VK_DOWN;
    const UINT nDecrease = m_bHorizontal ? VK_LEFT : VK_UP;
    const bool bArrow = nChar == nIncrease || nChar == nDecrease;
    // Keys other than the two arrows along the slider, any arrow with Ctrl held, and any key
    // before the first paint all go to the default handling.
    if (!bArrow || ::GetKeyState(VK_CONTROL) < 0 || m_nTrackWidth <= 0)
    {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // dStep is the value of one track pixel. For example, a range of 0 to 100 over 200 pixels
    // gives 0.5.
    const double dStep = (m_dMax - m_dMin) / m_nTrackWidth;
    if (dStep == 0)
    {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Both bounds are rounded to pixel indices. For example, left 10 with a step of 0.5 gives 20,
    // and the Right key makes it 21, which is 10.5.
    int l = static_cast<int>((m_dLeft - m_dMin) / dStep + 0.5);
    int r = static_cast<int>((m_dRight - m_dMin) / dStep + 0.5);
    const int nDelta = nChar == nIncrease ? 1 : -1;
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
    // With Shift held, only the right bound moves, which widens or narrows the interval.
    if (!bShift)
        l += nDelta;
    r += nDelta;
    // A move past either track end is refused, but the notification and redraw still follow.
    if (l >= 0 && r <= m_nTrackWidth)
    {
        m_dLeft = m_dMin + l * dStep;
        m_dRight = m_dMin + r * dStep;
    }
    Notify(bShift ? 0 : 2);
    Redraw();
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CIntervalSlider::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Redraw();
}

void CIntervalSlider::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Redraw();
}

UINT CIntervalSlider::OnGetDlgCode()
{
    // Asking for arrow keys stops the dialog manager from using them for focus moves, so OnKeyDown
    // receives them.
    return DLGC_WANTARROWS;
}
