// CPlotAxis: drawing and the measures taken from the label sizes.
#include "charting/CPlotAxis.h"

#include "charting/CBrushSelector.h"
#include "charting/ChartingConstants.h"
#include "charting/CDCEx.h"
#include "charting/CFontSelector.h"
#include "charting/CPenSelector.h"
#include "charting/CPlotHost.h"
#include "charting/CQuickFont.h"
#include "charting/PlotText.h"
#include "framework/CBrush.h"

#include <algorithm>
#include <cmath>

namespace
{
// On a y axis the loop runs while i <= intervals + 1e-9, on an x axis while i < intervals - 1e-9,
// so a count such as 10.000000000000002 still counts as 10. Example: span 1.0, step 0.1 gives
// ticks i = 0..10 on a y axis and i = 0..9 on an x axis.
constexpr double kTickTolerance = 1e-9; // in steps: an end this close counts as reached
constexpr int kMaxDecades = 400;        // 1e-16 to beyond the largest double

// Intervals the step divides the span into, or -1 when no tick is drawn: a step that is not a positive
// finite number, or one finer than a pixel of the room the ticks have.
double TickIntervals(double dSpan, double dStep, double dRoom)
{
    // The !(dStep > 0) test also refuses NaN. Ticks must lie at least one pixel apart. Example:
    // span 10, step 0.001 and 300 pixels of room give 10000 intervals, more than 300, so -1 and no
    // ticks. A room below one pixel still allows one interval.
    if (!std::isfinite(dStep) || !(dStep > 0) || !std::isfinite(dSpan) || dSpan < 0)
        return -1;
    const double dIntervals = dSpan / dStep;
    return dIntervals <= std::max(dRoom, 1.0) ? dIntervals : -1;
}

CSize MeasureText(CDC* pDC, CFont* pFont, const CString& str)
{
    // The previous font is put back only when the selection returned one.
    CFont* pOld = pDC->SelectObject(pFont);
    const CSize size = GetMultiLineTextExtent(pDC, str);
    if (pOld != nullptr)
        pDC->SelectObject(pOld);
    return size;
}

// The bold Arial on a transparent background in which bands and marker lines write, for one scope.
class MarkTextScope
{
public:
    // m_font is declared before m_select, so it is constructed before the selector that takes its
    // address. The old background mode is kept so the destructor can restore it.
    explicit MarkTextScope(CDCEx* pDC)
        : m_font("Arial", 12, FW_BOLD, false), m_select(&m_font, pDC, true), m_pDC(pDC),
          m_nOldMode(pDC->SetBkMode(TRANSPARENT))
    {
    }
    ~MarkTextScope() { m_pDC->SetBkMode(m_nOldMode); }
    MarkTextScope(const MarkTextScope&) = delete;
    MarkTextScope& operator=(const MarkTextScope&) = delete;

private:
    CQuickFont m_font;
    CFontSelector m_select;
    CDCEx* m_pDC;
    int m_nOldMode;
};

// Keeps v within nLow..nHigh. Example: -50 with 20..220 gives 20. If nLow exceeds nHigh, the
// result is nLow.
int ClampPixel(int v, int nLow, int nHigh)
{
    return std::max(nLow, std::min(v, nHigh));
}
} // namespace

COLORREF CPlotAxis::InnerAreaColor() const
{
    // The background behind opaque tick labels when the context is not monochrome.
    return m_pGraph->GetInnerAreaColor();
}

// ---------------------------------------------------------------------------------------------------
// Measures

int CPlotAxis::GetMaxLabelWidth(CDC* pDC)
{
    // The date format is used so a time axis measures its dates. Example: end labels 50 and 30
    // pixels wide with a tick length of 5 give int(70) + 5 = 75.
    const int nMin = static_cast<int>(MeasureText(pDC, &m_Font, GetLabelText(m_dMin, true)).cx * 1.4);
    const int nMax = static_cast<int>(MeasureText(pDC, &m_Font, GetLabelText(m_dMax, true)).cx * 1.4);
    return std::max(nMin, nMax) + m_iTickLength;
}

int CPlotAxis::GetLabelHeight(CDC* pDC)
{
    // This uses the full range's minimum, not the displayed one, so the height does not change
    // with zooming.
    return MeasureText(pDC, &m_Font, GetLabelText(m_dRangeMin, true)).cy + m_iTickLength;
}

CSize CPlotAxis::GetTitleSize(CDC* pDC)
{
    return MeasureText(pDC, &m_TitleFont, m_strTitle);
}

int CPlotAxis::GetFarEndHeight(CDC* pDC, const CString& strTitle)
{
    // An empty title adds nothing, and only one row of curve markers is counted, whatever the
    // curve count. Example: arrow 5, title 16 high and marker size 10 give 10 + 16 + 10 = 36.
    const int nTitle = strTitle.IsEmpty() ? 0 : static_cast<int>(MeasureText(pDC, &m_TitleFont, strTitle).cy);
    return 2 * m_iArrowSize + nTitle + (m_bCurveLegend ? m_iLegendMarkerSize : 0);
}

std::vector<int> CPlotAxis::LegendCurves() const
{
    std::vector<int> curves;
    // A curve is listed when the chart returns its info, it is visible, and its x axis index (for
    // an x axis) or y axis index (for a y axis) equals this axis' index in the chart.
    const int nAxis = m_pGraph->GetAxisIndex(this);
    for (int i = 0; i < m_pGraph->GetCurveCount(); ++i)
    {
        PlotCurveInfo curve;
        if (m_pGraph->GetCurveInfo(i, curve) && curve.bVisible &&
            (IsYAxis() ? curve.iYAxis : curve.iXAxis) == nAxis)
            curves.push_back(i);
    }
    return curves;
}

int CPlotAxis::CurveLegendSize() const
{
    if (!m_bCurveLegend)
        return 0;
    const int n = static_cast<int>(LegendCurves().size());
    const int s = m_iLegendMarkerSize;
    // A y axis sets markers three to a row, an x axis two to a column plus one spare column.
    // Example with s = 10 and 4 curves: y gives 10 * 2 = 20, x gives 10 * (1 + 2) = 30. With no
    // curves, y gives 0 and x gives 10.
    return IsYAxis() ? s * ((n + 2) / 3) : s * (1 + (n + 1) / 2);
}

void CPlotAxis::ReserveFarEnd(CDCEx* pDC, bool bTitleLater)
{
    // The arrow takes twice its size on a y axis and four times on an x axis. The curve-marker
    // block is kept apart in m_dLegendSize, which both drawing paths subtract separately.
    m_dTickSpace = (IsYAxis() ? 2.0 : 4.0) * m_iArrowSize;
    m_dLegendSize = DrawCurveLegend(pDC, false);
    if (!bTitleLater && !m_strTitle.IsEmpty())
    {
        const CSize size = GetTitleSize(pDC);
        m_dTickSpace += IsYAxis() ? size.cy : size.cx;
    }
}

// ---------------------------------------------------------------------------------------------------
// The axis

void CPlotAxis::Draw(CDCEx* pDC)
{
    // DrawLog skips the m_bLinear test and always draws logarithmically.
    DrawVisibleOrMeasure(pDC, m_bLinear ? &CPlotAxis::DrawLinear : &CPlotAxis::DrawLogarithmic);
}

void CPlotAxis::DrawLog(CDCEx* pDC)
{
    DrawVisibleOrMeasure(pDC, &CPlotAxis::DrawLogarithmic);
}

void CPlotAxis::DrawVisibleOrMeasure(CDCEx* pDC, void (CPlotAxis::*pfnDraw)(CDCEx*))
{
    // Cleared first so both lists hold only this drawing's labels, including for a hidden axis,
    // whose ClaimLabelRoom records nothing.
    m_LabelRects.clear();
    m_LabelTexts.clear();
    if (m_bVisible)
    {
        (this->*pfnDraw)(pDC);
        return;
    }
    // The hidden context copies the scale and mode flags, so measures taken while drawing
    // (m_iLength, m_dTickSpace, m_dLegendSize) match what a visible drawing would set.
    CDCEx dcHidden;
    dcHidden.CreateCompatibleDC(pDC);
    dcHidden.m_bScaleComputed = pDC->m_bScaleComputed;
    dcHidden.m_bMonochrome = pDC->m_bMonochrome;
    dcHidden.m_bScaling = pDC->m_bScaling;
    dcHidden.m_bPreview = pDC->m_bPreview;
    dcHidden.m_fScaleX = pDC->m_fScaleX;
    dcHidden.m_fScaleY = pDC->m_fScaleY;
    (this->*pfnDraw)(&dcHidden);
}

void CPlotAxis::DrawLinear(CDCEx* pDC)
{
    // AutoScale runs before m_dSpan is taken, because it can change m_dMin, m_dMax and m_dStep.
    if (m_bAutoScale)
        AutoScale(pDC);
    m_dSpan = m_dMax - m_dMin;
    ReserveFarEnd(pDC, false);
    const CRect rcPlot = PlotRect();
    int nTop = 0, nRight = 0;
    double dRoom, dFirst;
    if (IsYAxis())
    {
        // The y axis runs upward from m_iOriginY to nTop, just below the curve-marker rows. Its
        // ticks may use the pixels in between less the far-end space.
        nTop = static_cast<int>(m_rcArea.top + m_dLegendSize);
        m_iLength = rcPlot.bottom - static_cast<int>(rcPlot.top + m_dTickSpace + m_dLegendSize);
        dRoom = m_iOriginY - nTop - m_dTickSpace;
        dFirst = m_iOriginY;
    }
    else
    {
        // The x axis ends left of the marker columns, and its length is the tick room itself.
        nRight = static_cast<int>(rcPlot.right - m_dLegendSize);
        dRoom = nRight - m_iOriginX - m_dTickSpace;
        m_iLength = static_cast<int>(dRoom);
        dFirst = m_iOriginX;
    }
    // Bands and marker lines come first so that markers, title, ticks and the axis line are drawn
    // over them.
    DrawColorRanges(pDC);
    DrawAxisMarkers(pDC);
    m_dLegendSize = DrawCurveLegend(pDC, true);
    // The opaque background set here is what the title and tick labels are written on.
    pDC->SetBkColor(pDC->m_bMonochrome ? kWhite : InnerAreaColor());
    pDC->SetBkMode(OPAQUE);
    DrawTitle(pDC, nTop, nRight);

    // A y axis labels its maximum, an x axis does not. A label that reads as the one before it (a step
    // that is no whole number of the last digits shown) is left out.
    const double dStep = LabelStep(m_dStep);
    const double dIntervals = TickIntervals(m_dSpan, dStep, dRoom);
    if (dIntervals >= 0)
    {
        // Example: room 300, span 10, step 2 give 5 intervals 60 pixels apart. A y axis draws i =
        // 0..5 up to origin - 300, an x axis only i = 0..4. A span of 0 gives spacing 0, so a y
        // axis draws one tick at the origin and an x axis none.
        const double dSpacing = dIntervals > 0 ? dRoom / dIntervals : 0;
        const double dDirection = IsYAxis() ? -1 : 1;
        CString strPrevious;
        for (int i = 0; IsYAxis() ? i <= dIntervals + kTickTolerance : i < dIntervals - kTickTolerance; ++i)
        {
            const CString strLabel = GetLabelText(m_dMin + i * dStep, !IsYAxis());
            // A repeated text is passed as empty, so DrawTick draws the tick and grid line without
            // a label.
            DrawTick(pDC, strLabel != strPrevious ? strLabel : CString(), dFirst + dDirection * i * dSpacing);
            strPrevious = strLabel;
        }
    }
    DrawAxisLine(pDC, nTop, nRight);
}

void CPlotAxis::DrawLogarithmic(CDCEx* pDC)
{
    if (m_bAutoScale)
        AutoScale(pDC);
    m_dSpan = m_dMax - m_dMin;
    // An x axis takes its title's width only when drawing it.
    ReserveFarEnd(pDC, !IsYAxis());
    const CRect rcPlot = PlotRect();
    int nTop = 0, nRight = 0;
    if (IsYAxis())
    {
        nTop = static_cast<int>(m_rcArea.top + m_dLegendSize);
        // Unlike the linear path, an x axis here measures its length from the plot's left edge,
        // not from the origin.
        m_iLength = rcPlot.bottom - static_cast<int>(rcPlot.top + m_dTickSpace + m_dLegendSize);
    }
    else
    {
        nRight = static_cast<int>(rcPlot.right - m_dLegendSize);
        m_iLength = static_cast<int>(rcPlot.right - m_dTickSpace - m_dLegendSize) - rcPlot.left;
    }
    DrawColorRanges(pDC);
    DrawAxisMarkers(pDC);
    m_dLegendSize = DrawCurveLegend(pDC, true);
    pDC->SetBkColor(pDC->m_bMonochrome ? kWhite : InnerAreaColor());
    pDC->SetBkMode(OPAQUE);
    DrawTitle(pDC, nTop, nRight);
    // The title width joins m_dTickSpace only after m_iLength is set, so the length does not
    // include it.
    if (!IsYAxis() && !m_strTitle.IsEmpty())
        m_dTickSpace += GetTitleSize(pDC).cx;

    // Every value of a decade in range gets a tick, the decade's first a label. As on a linear axis, a
    // y axis also labels a maximum that is a whole decade, an x axis does not.
    if (m_dMin > 0 && m_dMax > 0 && std::isfinite(m_dMin) && std::isfinite(m_dMax))
    {
        // Example: min 3, max 250 give d = 1 and dEnd = 1000. Decades 1, 10 and 100 are walked:
        // ticks 3..9, 10..90, 100 and 200, with labels at 10 and 100. If max were 1000, a y axis
        // would then also label 1000.
        const double dEnd = std::pow(10.0, std::ceil(std::log10(m_dMax)));
        double d = std::pow(10.0, std::floor(std::log10(m_dMin)));
        // kMaxDecades bounds the loop for extreme ranges such as a minimum of 1e-300.
        for (int nDecade = 0; d < dEnd && nDecade < kMaxDecades; d *= 10, ++nDecade)
        {
            for (int k = 1; k < 10; ++k)
                DrawLogTick(pDC, k * d, k == 1);
        }
        if (IsYAxis() && dEnd <= m_dMax)
            DrawLogTick(pDC, dEnd, true);
    }
    DrawAxisLine(pDC, nTop, nRight);
}

void CPlotAxis::DrawLogTick(CDCEx* pDC, double dValue, bool bLabel)
{
    if (dValue < m_dMin || dValue > m_dMax)
        return;
    // Both coordinates carry the value, so the same call serves an x or a y axis.
    const CPoint pt = ValueToPixel(CurvePoint{dValue, dValue});
    DrawTick(pDC, bLabel ? GetLabelText(dValue, true) : CString(), IsYAxis() ? pt.y : pt.x);
}

void CPlotAxis::DrawTitle(CDCEx* pDC, int nTop, int nRight)
{
    // The title is drawn before the ticks. Its rectangle, entered in the chart's label rooms for a
    // visible axis, then keeps tick labels off it.
    if (m_strTitle.IsEmpty())
        return;
    const CSize size = GetTitleSize(pDC);
    CFontSelector font(&m_TitleFont, pDC, true);
    CRect rect;
    UINT nFormat = DT_LEFT;
    // An x title sits right-aligned below the ticks and ends at nRight. A y title sits at nTop
    // beside the axis, on the label side.
    if (!IsYAxis())
        rect.SetRect(nRight - size.cx, m_iOriginY + m_iTickLength, nRight,
                     m_iOriginY + m_iTickLength + size.cy);
    else if (!IsLeft())
        rect.SetRect(m_iOriginX + m_iTickLength, nTop, m_iOriginX + m_iTickLength + size.cx, nTop + size.cy);
    else
    {
        rect.SetRect(m_iOriginX - size.cx - m_iTickLength, nTop, m_iOriginX - m_iTickLength, nTop + size.cy);
        nFormat = DT_RIGHT;
    }
    pDC->DrawText(m_strTitle, rect, nFormat);
    std::vector<CRect>* pRooms = m_pGraph->GetLabelRooms();
    if (m_bVisible && pRooms != nullptr)
        pRooms->push_back(rect);
}

void CPlotAxis::DrawTick(CDCEx* pDC, const CString& strLabel, double dPos)
{
    // The pixel is truncated toward zero. The label rectangle is computed from the unrounded dPos.
    const int nPos = static_cast<int>(dPos);
    if (!strLabel.IsEmpty())
    {
        const CSize size = MeasureText(pDC, &m_Font, strLabel);
        const int w = size.cx, h = size.cy;
        CRect rect;
        UINT nFormat = DT_CENTER;
        // Example: a 30-pixel label at dPos 100 on an x axis spans 85..115 below the tick. On a y
        // axis it is centred vertically and placed outside the tick.
        if (!IsYAxis())
            rect.SetRect(static_cast<int>(dPos - w / 2), m_iOriginY + m_iTickLength,
                         static_cast<int>(w / 2 + dPos), m_iOriginY + m_iTickLength + h);
        else if (IsLeft())
        {
            rect.SetRect(m_iOriginX - w - m_iTickLength, static_cast<int>(dPos - h / 2),
                         m_iOriginX - m_iTickLength, static_cast<int>(h / 2 + dPos));
            nFormat = DT_RIGHT;
        }
        else
        {
            rect.SetRect(m_iOriginX + m_iTickLength, static_cast<int>(dPos - h / 2),
                         m_iOriginX + m_iTickLength + w, static_cast<int>(h / 2 + dPos));
            nFormat = DT_LEFT;
        }
        // A label that would overlap another is dropped, but its tick and grid line are still
        // drawn.
        if (ClaimLabelRoom(rect, strLabel))
        {
            CFontSelector font(&m_Font, pDC, true);
            pDC->DrawText(strLabel, rect, nFormat);
        }
    }

    // The tick stays at its axis; the grid line crosses the plot only, since the numbers of another axis
    // may lie between this axis and the plot. The origin gets no grid line: it would cover the other axis.
    const CRect rcPlot = PlotRect();
    // Ticks share the grid's pen. The transparent mode keeps dotted or dashed gaps free of the
    // opaque label background.
    CPenSelector pen(m_crGrid, 1, pDC, m_iGridStyle);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    if (IsYAxis())
    {
        // The tick points away from the plot, to the same side as the labels.
        pDC->MoveTo(m_iOriginX + (IsLeft() ? -m_iTickLength : m_iTickLength), nPos);
        pDC->LineTo(m_iOriginX, nPos);
        if (m_bGrid && nPos != m_iOriginY)
        {
            pDC->MoveTo(rcPlot.left, nPos);
            pDC->LineTo(rcPlot.right, nPos);
        }
    }
    else
    {
        pDC->MoveTo(nPos, m_iOriginY + m_iTickLength);
        pDC->LineTo(nPos, m_iOriginY);
        if (m_bGrid && nPos != m_iOriginX)
        {
            pDC->MoveTo(nPos, rcPlot.bottom);
            // The x grid line runs up to the top of m_rcArea rather than the plot's top.
            pDC->LineTo(nPos, m_rcArea.top);
        }
    }
    pDC->SetBkMode(nOldMode);
}

bool CPlotAxis::ClaimLabelRoom(const CRect& rect, const CString& strLabel)
{
    // A hidden axis accepts every label and records none, so it blocks nothing on the chart.
    if (!m_bVisible)
        return true;
    std::vector<CRect>* pRooms = m_pGraph->GetLabelRooms();
    // With a chart list, labels compete with every title and label already drawn there. Otherwise
    // they compete only with this axis' own.
    std::vector<CRect>& taken = pRooms != nullptr ? *pRooms : m_LabelRects;
    if (!TakeLabelRoom(rect, taken))
        return false;
    // When taken is m_LabelRects, TakeLabelRoom has already appended, so a second push is avoided.
    // Texts are always pushed, keeping both lists index-aligned.
    if (&taken != &m_LabelRects)
        m_LabelRects.push_back(rect);
    m_LabelTexts.push_back(strLabel);
    return true;
}

bool CPlotAxis::TakeLabelRoom(const CRect& rc, std::vector<CRect>& taken)
{
    for (const CRect& rcTaken : taken)
    {
        CRect rcCommon;
        // IntersectRect reports only a non-empty intersection.
        if (rcCommon.IntersectRect(&rc, &rcTaken))
            return false;
    }
    taken.push_back(rc);
    return true;
}

void CPlotAxis::DrawAxisLine(CDCEx* pDC, int nTop, int nRight)
{
    {
        CPenSelector pen(m_crColor, 1, pDC, PS_SOLID);
        pDC->MoveTo(m_iOriginX, m_iOriginY);
        if (IsYAxis())
        {
            pDC->LineTo(m_iOriginX, nTop);
            DrawArrow(pDC, m_iOriginX, nTop, 1, m_iArrowSize);
        }
        else
        {
            pDC->LineTo(nRight, m_iOriginY);
            DrawArrow(pDC, nRight, m_iOriginY, 2, m_iArrowSize);
        }
    }
    // A 10-pixel-wide band along the axis serves as its hit area and focus rectangle.
    if (IsYAxis())
        m_rcObject.SetRect(m_iOriginX - 5, nTop, m_iOriginX + 5, m_iOriginY);
    else
        m_rcObject.SetRect(m_iOriginX, m_iOriginY - 5, nRight, m_iOriginY + 5);
    if (m_bSelected)
        pDC->DrawFocusRect(m_rcObject);
}

void CPlotAxis::DrawArrow(CDCEx* pDC, int x, int y, int nDirection, int s)
{
    // The arrow is s lines one pixel apart that narrow to a tip. Direction 0 points left with its
    // tip at x, 1 points up with its tip at y, 2 points right ending at x, and 3 points down from
    // y. Any other direction draws nothing.
    for (int i = 0; i < s; ++i)
    {
        switch (nDirection)
        {
            case 0:
                pDC->MoveTo(x + i, y - i);
                pDC->LineTo(x + i, y + i);
                break;
            case 1:
                pDC->MoveTo(x - i, y + i);
                pDC->LineTo(x + i, y + i);
                break;
            case 2:
                pDC->MoveTo(x - s + i, y - (s - i));
                pDC->LineTo(x - s + i, y + (s - i));
                break;
            case 3:
                pDC->MoveTo(x - (s - i), y + i);
                pDC->LineTo(x + (s - i), y + i);
                break;
            default:
                return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Curve markers, marker lines, bands

int CPlotAxis::DrawCurveLegend(CDCEx* pDC, bool bDraw)
{
    if (!m_bCurveLegend)
        return 0;
    // Measuring skips painting. The size is returned either way, from the curve count.
    if (bDraw)
    {
        const std::vector<int> curves = LegendCurves();
        const int s = m_iLegendMarkerSize;
        const CRect rcPlot = PlotRect();
        for (int k = 0; k < static_cast<int>(curves.size()); ++k)
        {
            PlotCurveInfo curve;
            m_pGraph->GetCurveInfo(curves[k], curve);
            int x, y;
            if (IsYAxis())
            {
                // Example: with s = 10, curve k = 4 is in column 1 (c = 10) and row 1. A left axis
                // puts it at x = origin - 10 - 5 and y = top + 10.
                const int c = s * (k % 3);
                x = (IsLeft() ? m_iOriginX - c : m_iOriginX + c) - s / 2;
                y = m_rcArea.top + s * (k / 3);
            }
            else
            {
                // x axis markers fill columns leftward from the plot's right edge, two per column,
                // the second 10 pixels lower when s = 10.
                x = rcPlot.right - s * (1 + k / 2);
                y = m_iOriginY + s * (k % 2) - s / 2;
            }
            // With a marker mode set, the curve's symbol index is passed, so a mode other than 1
            // shows a square numbered with that symbol plus one rather than the curve index plus
            // one.
            const int n = curve.iMarkerMode != 0 ? curve.iMarkerSymbol : curves[k];
            DrawLegendMarker(pDC, x, y, n, s, curve.crColor, curve.iMarkerMode == 1);
        }
    }
    return CurveLegendSize();
}

void CPlotAxis::DrawLegendMarker(CDCEx* pDC, int x, int y, int n, int nSize, COLORREF crColor, bool bSymbol)
{
    if (bSymbol)
    {
        // Without a painter from the chart, nothing is drawn for a symbol.
        const MarkerPainter pfnPaint = m_pGraph->GetMarkerPainter(n);
        if (pfnPaint != nullptr)
            pfnPaint(x, y, nSize, crColor, 0, pDC);
        return;
    }
    CRect rect(x, y, x + nSize, y + nSize);
    pDC->FillSolidRect(rect, pDC->m_bMonochrome ? kBlack : crColor);
    CString strNumber;
    strNumber.Format("%d", n + 1);
    CQuickFont font("Arial", nSize, 100, false);
    CFontSelector select(&font, pDC, true);
    // Blue counts half: a dark blue square takes white digits.
    const int nBright = std::max({int{GetRValue(crColor)}, int{GetGValue(crColor)}, GetBValue(crColor) / 2});
    const COLORREF crText = pDC->m_bMonochrome || nBright <= 128 ? kWhite : kBlack;
    const COLORREF crOldText = pDC->SetTextColor(crText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(strNumber, rect, DT_CENTER);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOldText);
}

void CPlotAxis::DrawAxisMarkers(CDCEx* pDC)
{
    if (m_AxisMarkers.empty())
        return;
    MarkTextScope text(pDC);
    const CRect rcPlot = PlotRect();
    for (const AxisMarker& marker : m_AxisMarkers)
    {
        // The pen takes each marker's own colour, width and style. Markers whose pixel falls
        // outside the plot are skipped.
        CPenSelector pen(marker.crColor, marker.sPenWidth, pDC, marker.iPenStyle);
        const CPoint pt = ValueToPixel(CurvePoint{marker.dValue, marker.dValue});
        const bool bY = IsYAxis();
        if (bY ? (pt.y < rcPlot.top || pt.y > rcPlot.bottom) : (pt.x < rcPlot.left || pt.x > rcPlot.right))
            continue;
        if (bY)
        {
            pDC->MoveTo(rcPlot.left, pt.y);
            pDC->LineTo(rcPlot.right, pt.y);
        }
        else
        {
            pDC->MoveTo(pt.x, rcPlot.bottom);
            pDC->LineTo(pt.x, rcPlot.top);
        }
        // The marker's own font replaces the bold Arial for its value and label.
        CQuickFont markerFont(marker.lfFont);
        CFontSelector selectMarker(&markerFont, pDC, true);
        if (marker.byShowValue != 0)
        {
            int x = bY ? rcPlot.left : pt.x;
            int y = bY ? pt.y : rcPlot.bottom;
            // Only the value's text origin is scaled here. The y axis label's rectangle is passed
            // to DrawText unscaled.
            if (pDC->m_bScaling)
                pDC->ScaleXY(x, y);
            pDC->TextOut(x, y, GetLabelText(marker.dValue, true));
        }
        if (marker.strLabel.IsEmpty())
            continue;
        // The extent of "W" serves as one character cell for placing the label beside the line.
        const CSize sizeW = pDC->GetTextExtent(CString("W"));
        if (bY)
        {
            CRect rect(rcPlot.left, pt.y - sizeW.cy, rcPlot.right, pt.y);
            rect.NormalizeRect();
            pDC->DrawText(marker.strLabel, rect, DT_RIGHT | DT_SINGLELINE);
        }
        else
        {
            CRect rect(pt.x, rcPlot.top + sizeW.cy, pt.x + sizeW.cx, rcPlot.bottom);
            rect.NormalizeRect();
            if (pDC->m_bScaling)
                pDC->ScaleRect(rect);
            pDC->TextOut(rect.left - sizeW.cy, rect.top + sizeW.cx, marker.strLabel);
        }
    }
}

void CPlotAxis::DrawColorRanges(CDCEx* pDC)
{
    if (m_ColorRanges.empty())
        return;
    MarkTextScope text(pDC);
    const CRect rcPlot = PlotRect();
    for (const AxisColorRange& range : m_ColorRanges)
    {
        // Bands with from not below to, including NaN ends, are skipped.
        if (!(range.dFrom < range.dTo))
            continue;
        const CPoint ptFrom = ValueToPixel(CurvePoint{range.dFrom, range.dFrom});
        const CPoint ptTo = ValueToPixel(CurvePoint{range.dTo, range.dTo});
        CRect band;
        // A larger value maps to a smaller pixel y, so the to end gives the top. Both ends are
        // clamped into the plot.
        if (IsYAxis())
            band.SetRect(rcPlot.left, ClampPixel(ptTo.y, rcPlot.top, rcPlot.bottom), rcPlot.right,
                         ClampPixel(ptFrom.y, rcPlot.top, rcPlot.bottom));
        else
            band.SetRect(ClampPixel(ptFrom.x, rcPlot.left, rcPlot.right), rcPlot.top,
                         ClampPixel(ptTo.x, rcPlot.left, rcPlot.right), rcPlot.bottom);
        if (range.iStyle == 6)
        {
            CBrush brush;
            if (range.crColor == range.crColor2 && brush.CreateSolidBrush(range.crColor))
                pDC->FillRect(band, &brush);
        }
        else
        {
            // A hatched band is drawn as a rectangle outlined in its colour and filled with the
            // hatch brush.
            CPenSelector pen(range.crColor, 1, pDC, PS_SOLID);
            CBrushSelector brush(range.crColor, range.iStyle, pDC);
            pDC->Rectangle(band);
        }
        if (range.szLabel[0] != '\0')
        {
            CRect rcLabel = band;
            // The label is written 2 pixels inside the band's edges.
            rcLabel.DeflateRect(2, 2);
            pDC->DrawText(CString(range.szLabel), rcLabel, 0);
        }
    }
}
