/*
 * Hosts the diagram: a plot window fed from the curve store, a position slider and an interval
 * slider, laid out in bands of the client area. Points arrive through addPoint under the window's
 * lock; showCurve hands the store's blocks to the chart and fits its axes, and setIntervalMode and
 * setXRange turn the store's x span into the axis range and the sliders' positions. Operator
 * slider moves work the other way: they set m_dXMin and m_dXMax, and a timer applies them to the x
 * axis after a delay. The busy, guard and sync flags, each held through FlagScope, keep these
 * paths from feeding back into one another. create must run first: until it has made the chart,
 * calls that touch the chart do nothing.
 */
#include "charting/CGraphicDisplayWnd.h"

#include "charting/CChartPage.h"
#include "charting/CFlatSliderCtrl.h"
#include "charting/CIntervalSlider.h"
#include "charting/CPlot.h"
#include "framework/AfxDib.h"
#include "framework/AfxInitControls.h"
#include "framework/CPaintDC.h"
#include "framework/CSingleLock.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

BEGIN_MESSAGE_MAP(CGraphicDisplayWnd, CWnd)
ON_WM_SIZE()
ON_MESSAGE(WM_SIZING, OnSizing)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_REGISTERED_MESSAGE(RANGE_CHANGED, OnIntervalChange)
ON_MESSAGE(WM_PLOT_ZOOM_CHANGED, OnPlotZoomChanged)
ON_MESSAGE(WM_PLOT_CONTEXT_MENU, OnPlotContextMenu)
ON_MESSAGE(WM_PLOT_CURVE_HOVER, OnPlotCurveHover)
ON_COMMAND(ID_MENU_SELECT, OnMenuSelect)
ON_COMMAND(ID_MENU_ZOOM_IN, zoomMode)
ON_COMMAND(ID_MENU_ZOOM_OUT, resetZoom)
ON_COMMAND(ID_MENU_PAN, panMode)
ON_COMMAND(ID_MENU_CURSOR, cursorMode)
ON_COMMAND(ID_MENU_GRID, OnMenuGrid)
ON_COMMAND(ID_MENU_FIT_X, fitXAxis)
ON_COMMAND(ID_MENU_FIT_Y, fitYAxis)
ON_COMMAND(ID_MENU_LEGEND, OnMenuLegend)
ON_COMMAND(ID_MENU_CURVE_ON_OFF, OnMenuCurveOnOff)
ON_COMMAND(ID_MENU_MEASURE, measureMode)
ON_COMMAND(ID_MENU_RESET, resetMode)
ON_COMMAND(ID_MENU_PROPERTIES, showSettingsPage)
END_MESSAGE_MAP()

namespace
{
// Passed as the caller text to the store's getters.
constexpr LPCSTR kCaller = "CGraphicDisplayWnd";
// Every curve the store can hold is made in the chart at creation.
constexpr int kWarmUpCurves = CDataManager::CURVE_COUNT;

// Sets a flag for the lifetime of the object.
class FlagScope
{
public:
    // The destructor sets false rather than the earlier value, so two scopes over one flag must
    // not nest; each return path still clears it.
    explicit FlagScope(bool& bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    ~FlagScope() { m_bFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_bFlag;
};
} // namespace

// The default window owns a plain store; the other constructor accepts any store, such as one
// whose AllocatePoints is replaced.
CGraphicDisplayWnd::CGraphicDisplayWnd() : CGraphicDisplayWnd(std::make_unique<CDataManager>()) {}

CGraphicDisplayWnd::CGraphicDisplayWnd(std::unique_ptr<CDataManager> pDataManager)
    : m_pDataManager(std::move(pDataManager))
{
}

CGraphicDisplayWnd::~CGraphicDisplayWnd()
{
    // The property window refers to the chart, the chart to the store's points.
    m_pChartPage.reset();
    m_pChart.reset();
    m_pIntervalSlider.reset();
    m_pPosSlider.reset();
    m_pDataManager.reset();
}

// ---------------------------------------------------------------------------------------------------
// Creation and layout

DiagramLayout CGraphicDisplayWnd::ComputeLayout(const CRect& rcWindow, int nPosHeight, int nPosSide,
                                                int nIntervalHeight, int nIntervalSide)
{
    DiagramLayout layout;
    // Example: a window 0..400 high, position slider 20 on side 1, interval slider 30 on any other
    // side: the position band is 0..20, the interval band 370..400 and the chart gets 20..370.
    CRect rcRest = rcWindow;
    // The position slider takes the outer band of its side, the interval slider the next one.
    auto takeBand = [&rcRest](int nHeight, int nSide)
    {
        CRect rcBand = rcRest;
        // Side 1 takes the band from the top; any other value takes it from the bottom.
        if (nSide == 1)
        {
            rcBand.bottom = rcRest.top + nHeight;
            rcRest.top += nHeight;
        }
        else
        {
            rcBand.top = rcRest.bottom - nHeight;
            rcRest.bottom -= nHeight;
        }
        return rcBand;
    };
    layout.rcPosSlider = takeBand(nPosHeight, nPosSide);
    layout.rcIntervalSlider = takeBand(nIntervalHeight, nIntervalSide);
    layout.rcChart = rcRest;
    return layout;
}

void CGraphicDisplayWnd::recalcLayout()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const DiagramLayout layout = ComputeLayout(rcClient, m_nPosSliderHeight, m_nPosSliderSide,
                                               m_nIntervalSliderHeight, m_nIntervalSliderSide);
    const std::pair<CWnd*, const CRect*> children[] = {{m_pChart.get(), &layout.rcChart},
                                                       {m_pPosSlider.get(), &layout.rcPosSlider},
                                                       {m_pIntervalSlider.get(), &layout.rcIntervalSlider}};
    // Children not yet made, or whose window failed, are skipped, so this also runs safely from
    // OnSize before create.
    for (const auto& [pChild, pRect] : children)
        if (pChild != nullptr && pChild->GetSafeHwnd() != nullptr)
            pChild->SetWindowPos(nullptr, pRect->left, pRect->top, pRect->Width(), pRect->Height(),
                                 SWP_NOZORDER);
}

int CGraphicDisplayWnd::getHeightForPlot(int nPlotHeight, const CString& strYTitle)
{
    const int nSliders = m_nPosSliderHeight + m_nIntervalSliderHeight;
    // Without a chart the plot height is taken as the chart's own height.
    return nSliders + (m_pChart ? m_pChart->GetHeightForPlot(nPlotHeight, strYTitle) : nPlotHeight);
}

bool CGraphicDisplayWnd::create(CWnd* pParent, UINT, UINT)
{
    // The parent is recorded even on a second call, which then makes nothing and returns false.
    m_pParent = pParent;
    if (m_pChart)
        return false;
    CRect rcClient;
    GetClientRect(&rcClient);
    const DiagramLayout layout = ComputeLayout(rcClient, m_nPosSliderHeight, m_nPosSliderSide,
                                               m_nIntervalSliderHeight, m_nIntervalSliderSide);
    auto pChart = std::make_unique<CPlot>();
    if (!pChart->Create(CPlot::CLASS_NAME, "", WS_CHILD | WS_VISIBLE, layout.rcChart, this, 0))
        return false;
    m_pChart = std::move(pChart);
    m_pChart->SetPlotAreaColor(m_crPlotArea);
    m_pChart->SetBackgroundColor(m_crBackground);
    m_pChart->SetInnerAreaColor(m_crInnerArea);

    // A dummy series makes x axis 0 and y axis 0; it goes again once they exist.
    static const CurvePoint kDummy[2] = {{0, 0}, {0, 0}};
    // Curve 0 of two points makes x axis 0 and y axis 0; the hover label is added while the curve
    // exists, and deleting the curve leaves both axes.
    m_pChart->SetData(kDummy, 2, 0, 0, 0, true, false, false);
    m_pChart->SetLegendVisible(false);
    insertHoverLabel();
    m_pChart->DeleteCurve(0);
    m_pChart->GetXAxis(0).m_bCurveLegend = false;
    m_pChart->GetYAxis(0).m_bCurveLegend = false;

    // Sliders and settings page come before the curves, since building the curves ends in
    // setIntervalMode, which moves the sliders.
    createSliders(layout);
    createSettingsPage();
    buildCurves();
    GetDefaultCurvePageTexts(m_CurvePageTexts);
    GetDefaultAxisPageTexts(m_AxisPageTexts);
    GetDefaultChartPageTexts(m_ChartPageTexts);
    return true;
}

void CGraphicDisplayWnd::createSliders(const DiagramLayout& layout)
{
    // Common controls are registered before the trackbar class is used.
    AfxInitCommonControls();
    m_pPosSlider = std::make_unique<CFlatSliderCtrl>();
    const DWORD dwPosStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS;
    if (m_pPosSlider->CreateEx(WS_EX_CLIENTEDGE, TRACKBAR_CLASSA, nullptr, dwPosStyle, layout.rcPosSlider,
                               this, ID_POS_SLIDER))
    {
        m_pPosSlider->ShowWindow(SW_SHOW);
        m_pPosSlider->SetNotifyWindow(this);
        m_pPosSlider->SetRange(0, POS_RANGE);
    }
    m_pIntervalSlider = std::make_unique<CIntervalSlider>();
    if (m_pIntervalSlider->Create(WS_CHILD | WS_TABSTOP, layout.rcIntervalSlider, this, ID_INTERVAL_SLIDER))
        m_pIntervalSlider->ShowWindow(SW_SHOW);
}

void CGraphicDisplayWnd::buildCurves()
{
    for (int n = 0; n < kWarmUpCurves; ++n)
    {
        // Each curve gets 30 points (x 0 to 9, three y values each) and is shown with its own y
        // axis and a fit, so that the chart makes its series and y axis.
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 3; ++y)
                addPoint(n, x, y);
        showCurve(n, true, true, true);
    }
    for (int n = 0; n < kWarmUpCurves; ++n)
    {
        // The second pass keeps only y axis 0 visible, sets width 1 and no title, then clears the
        // store, which empties and hides each chart curve.
        showCurve(n, true, false, false);
        setCurveLineWidth(n, 1);
        setYAxisTitle(n, "");
        clearCurve(n);
    }
}

void CGraphicDisplayWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    recalcLayout();
}

LRESULT CGraphicDisplayWnd::OnSizing(WPARAM, LPARAM)
{
    // Default lets the frame change the size first, so the layout uses the new client rectangle.
    const LRESULT lResult = Default();
    recalcLayout();
    return lResult;
}

void CGraphicDisplayWnd::OnPaint()
{
    // Constructing the paint context validates the update region; no drawing is needed.
    CPaintDC dc(this); // the children cover the client area
}

// ---------------------------------------------------------------------------------------------------
CGraphicDisplayHost& CGraphicDisplayHost::None()
{
    // One static instance serves every caller and adds nothing to the base class's handlers.
    struct CNoHost final : CGraphicDisplayHost
    {
    };
    static CNoHost s_none;
    return s_none;
}

// The live path

int CGraphicDisplayWnd::addPoint(int iCurve, double x, double y)
{
    // The lock is held for the store change and the refusal check, so a refusal is reported once,
    // with the count the curve kept.
    CSingleLock lock(&m_Lock, TRUE);
    const int nCount = m_pDataManager->addPoint(iCurve, x, y);
    if (m_pDataManager->takeRefusal())
        m_pHost->OnCurveStoreFull(iCurve, nCount);
    return nCount;
}

void CGraphicDisplayWnd::showCurve(int iCurve, bool bVisible, bool bOwnYAxis, bool bFit)
{
    // Checked before the lock: calls made from inside showCurve, or while setXRange runs, return
    // at once.
    if (m_bBusy)
        return;
    CSingleLock lock(&m_Lock, TRUE);
    FlagScope busy(m_bBusy);
    if (iCurve < 0 || iCurve >= CDataManager::CURVE_COUNT || !m_pChart)
        return;
    const CurvePoints points = m_pDataManager->getCurve(iCurve);
    const int nCount = m_pDataManager->getCount(iCurve, kCaller);
    // The chart takes no curve of no points and would go on drawing the points it had: a curve empty in
    // the store (cleared, or without a block yet) is emptied in the chart here.
    if (nCount == 0 && HasCurve(iCurve))
        m_pChart->GetCurve(iCurve).ReferData(points, 0);
    // The axes take the extent the store keeps as points come, not one walked over every point at each
    // redraw; with the last-index flag set the chart gets one point less, whose extent only the walk gives.
    CurveExtent extent;
    const bool bKept = bFit && !m_pDataManager->isLastIndex() && m_pDataManager->getExtent(iCurve, extent);
    // The chart fits the axes itself only when the store's extent cannot be used; the kept extent
    // is applied only if SetData made the curve.
    if (m_pChart->SetData(points, nCount, iCurve, 0, iCurve, false, false, bFit && !bKept) != nullptr &&
        bKept)
        m_pChart->SetAxesToExtent(0, iCurve, extent);
    if (HasCurve(iCurve))
    {
        CPlotDataSerie& curve = m_pChart->GetCurve(iCurve);
        // A curve that kept more points than the store now has (cleared, being refilled) is not in order.
        curve.SetAscendingX(m_pDataManager->isAscending(iCurve) && curve.m_pData == points &&
                            curve.m_iCount <= nCount);
        curve.m_bMarkers = false;
        curve.m_iMarkerSymbol = 1;
        curve.m_iMarkerSize = 1;
    }
    if (HasYAxis(iCurve))
    {
        CPlotAxis& axis = m_pChart->GetYAxis(iCurve);
        // y axis 0 is always visible; curves 8 and 9 put an own axis on side 1, the others on side
        // 0.
        axis.m_bVisible = iCurve == 0 || bOwnYAxis;
        if (bOwnYAxis)
            axis.m_iSide = iCurve >= 8 ? 1 : 0;
    }
    m_pChart->SetCurveVisible(iCurve, bVisible);
    setIntervalMode(m_iIntervalMode); // while busy this only recomputes the range
}

bool CGraphicDisplayWnd::clearCurve(int iCurve)
{
    // The store is cleared first, so showCurve finds a count of 0, empties the chart curve and
    // hides it.
    if (!m_pDataManager->clearCurve(iCurve))
        return false;
    showCurve(iCurve, false, false, false);
    return true;
}

void CGraphicDisplayWnd::setXRange(double a, double b)
{
    if (m_bBusy)
        return;
    FlagScope busy(m_bBusy);
    CSingleLock lock(&m_Lock, TRUE);
    if (!HasXAxis())
        return;
    // The ends are put in order: setXRange(5, 2) gives 2 to 5.
    m_dXMin = std::min(a, b);
    m_dXMax = std::max(a, b);
    m_pChart->GetXAxis(0).SetRange(m_dXMin, m_dXMax);
    updateSliders();
    redrawChart();
}

void CGraphicDisplayWnd::setIntervalMode(int iMode)
{
    m_iIntervalMode = iMode;
    const double dLargest = m_pDataManager->getAbsoluteXMax(kCaller);
    // Without a point there is no x range to show.
    if (dLargest == -DBL_MAX)
        return;
    // Any mode but 1 shows the whole span, from the smallest first x to the largest last x.
    if (iMode != 1)
    {
        m_dXMin = m_pDataManager->getAbsoluteXMin(kCaller);
        m_dXMax = dLargest;
    }
    else if (m_dIntervalWidth > DBL_EPSILON)
    {
        m_dXMax = dLargest;
        m_dXMin = m_dXMax - m_dIntervalWidth;
    }
    setXRange(m_dXMin, m_dXMax);
}

void CGraphicDisplayWnd::setIntervalWidth(double dWidth)
{
    m_dIntervalWidth = dWidth;
    // A new width always switches to mode 1.
    setIntervalMode(1);
}

void CGraphicDisplayWnd::resetZoom()
{
    enterChartMode(&CPlot::OnResetZoom);
}

void CGraphicDisplayWnd::resetMode()
{
    if (!m_pChart)
        return;
    m_pChart->OnNoMode();
    m_pChart->SetInteraction(false);
    redrawChart();
}

// ---------------------------------------------------------------------------------------------------
// Sliders

int CGraphicDisplayWnd::PositionOf(double x, double dLargestX)
{
    // An x half of dLargestX gives POS_RANGE / 2; a result out of range is clamped, and a NaN or
    // infinite one, as from a dLargestX of 0, gives 0.
    const double dPos = x / dLargestX * POS_RANGE;
    if (!std::isfinite(dPos))
        return 0;
    return static_cast<int>(std::clamp(dPos, 0.0, static_cast<double>(POS_RANGE)));
}

void CGraphicDisplayWnd::SetIntervalSliderRange(double dMin, double dMax)
{
    if (!m_pIntervalSlider || m_pIntervalSlider->GetSafeHwnd() == nullptr)
        return;
    // OnIntervalChange ignores range changes that arrive while the guard is set.
    FlagScope guard(m_bSliderGuard);
    m_pIntervalSlider->SetRange(dMin, dMax);
    m_pIntervalSlider->SetVisibleRange(dMin, dMax);
}

void CGraphicDisplayWnd::SetPosSlider(int nPos)
{
    // The position is recorded even when the slider window does not exist.
    m_nPosSliderPos = nPos;
    if (m_pPosSlider && m_pPosSlider->GetSafeHwnd() != nullptr)
        m_pPosSlider->SetPos(nPos);
}

void CGraphicDisplayWnd::updateSliders()
{
    // While sync is set, OnIntervalChange ignores changes and OnHScroll schedules nothing.
    FlagScope sync(m_bSliderSync);
    if (m_pIntervalSlider && m_pIntervalSlider->GetSafeHwnd() != nullptr)
    {
        FlagScope guard(m_bSliderGuard);
        m_pIntervalSlider->SetMinMax(m_dXMin, m_dXMax);
        m_pIntervalSlider->SetRange(m_dXMin, m_dXMax);
        m_pIntervalSlider->SetVisibleRange(m_dXMin, m_dXMax);
    }
    SetPosSlider(PositionOf(m_dXMax, m_pDataManager->getAbsoluteXMax(kCaller)));
}

LRESULT CGraphicDisplayWnd::OnIntervalChange(WPARAM, LPARAM)
{
    // Slider moves made here in code are not taken as the operator's.
    if (m_bSliderGuard || m_bSliderSync || !m_pIntervalSlider)
        return 0;
    m_pIntervalSlider->GetRange(m_dXMin, m_dXMax);
    // The operator's range sets the interval width that later position moves and mode 1 use.
    m_dIntervalWidth = m_dXMax - m_dXMin;
    const double dLargest = m_pDataManager->getAbsoluteXMax(kCaller);
    {
        FlagScope guard(m_bSliderGuard);
        // A largest x below DBL_EPSILON, including -DBL_MAX for no points, is raised to it, so
        // PositionOf never divides by zero or a negative.
        SetPosSlider(PositionOf(m_dXMax, dLargest < DBL_EPSILON ? DBL_EPSILON : dLargest));
    }
    // The range is applied later, by the timer.
    scheduleXRange();
    return 0;
}

void CGraphicDisplayWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const double dLargest = m_pDataManager->getAbsoluteXMax(kCaller);
    // Scrolls while the guard is set, or with no points, leave the range alone and only reach the
    // base handler.
    if (!m_bSliderGuard && m_pPosSlider && m_pPosSlider->GetSafeHwnd() != nullptr && dLargest != -DBL_MAX)
    {
        m_nPosSliderPos = m_pPosSlider->GetPos();
        // Example: position POS_RANGE / 2 with largest x 100 gives a maximum of 50; a width of 20
        // then gives 30 to 50, while no width gives the smallest first x.
        m_dXMax = m_nPosSliderPos * dLargest / POS_RANGE;
        if (m_dIntervalWidth > DBL_EPSILON)
            m_dXMin = std::max(0.0, m_dXMax - m_dIntervalWidth);
        else
            m_dXMin = m_pDataManager->getAbsoluteXMin(kCaller);
        // When the minimum lies above the maximum, the interval slider is not moved.
        if (m_dXMax >= m_dXMin)
            SetIntervalSliderRange(m_dXMin, m_dXMax);
        if (!m_bSliderSync)
            scheduleXRange();
    }
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CGraphicDisplayWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_APPLY_RANGE)
        applyXRange();
    else if (nIDEvent == TIMER_HOVER_DELAY)
        showTooltip();
    else if (nIDEvent == TIMER_TOOLTIP_TIME)
        hideTooltip();
    else
        CWnd::OnTimer(nIDEvent);
}

void CGraphicDisplayWnd::scheduleXRange()
{
    m_bRangeToApply = true;
    // SetTimer with the same ID restarts the wait, so a run of changes is applied once, after a
    // pause of APPLY_RANGE_DELAY.
    SetTimer(TIMER_APPLY_RANGE, APPLY_RANGE_DELAY);
}

void CGraphicDisplayWnd::applyXRange()
{
    // Killing the timer makes each schedule fire once.
    KillTimer(TIMER_APPLY_RANGE);
    // A tick with nothing to apply (the sliders' choice was given up for a zoom) changes nothing.
    if (!std::exchange(m_bRangeToApply, false) || !HasXAxis())
        return;
    // A range of near-zero width is not applied, but the chart is still redrawn.
    if (std::fabs(m_dXMax - m_dXMin) > DBL_EPSILON)
        m_pChart->GetXAxis(0).SetRange(m_dXMin, m_dXMax);
    redrawChart();
}

LRESULT CGraphicDisplayWnd::OnPlotZoomChanged(WPARAM, LPARAM)
{
    if (!HasXAxis())
        return 0;
    double dStep;
    // The step is read but not used.
    m_pChart->GetXAxis(0).GetRange(m_dXMin, m_dXMax, dStep);
    // The sliders now stand for the zoomed range. A range they chose before the zoom and not yet applied
    // is given up: applied now, it would be the zoomed range, taken as the axis' full range.
    m_bRangeToApply = false;
    SetIntervalSliderRange(m_dXMin, m_dXMax);
    if (m_pIntervalSlider && m_pIntervalSlider->GetSafeHwnd() != nullptr)
        m_pIntervalSlider->Invalidate();
    SetPosSlider(PositionOf(m_dXMax, m_pDataManager->getAbsoluteXMax(kCaller)));
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Reading back and redrawing

int CGraphicDisplayWnd::getCurvePointCount(int iCurve)
{
    CSingleLock lock(&m_Lock, TRUE);
    // The chart's count, which can be below the store's until showCurve passes the points on, or
    // under the last-index flag.
    return HasCurve(iCurve) ? m_pChart->GetCurve(iCurve).m_iCount : 0;
}

double CGraphicDisplayWnd::getCurveX(int iCurve, int iPoint)
{
    return HasCurve(iCurve) ? m_pChart->GetCurve(iCurve).GetX(iPoint) : 0.0;
}

double CGraphicDisplayWnd::getCurveY(int iCurve, int iPoint)
{
    return HasCurve(iCurve) ? m_pChart->GetCurve(iCurve).GetY(iPoint) : 0.0;
}

int CGraphicDisplayWnd::getStoredPointCount(int iCurve)
{
    CSingleLock lock(&m_Lock, TRUE);
    return m_pDataManager->getCount(iCurve, kCaller);
}

CurvePoints CGraphicDisplayWnd::getStoredPoints(int iCurve, int& nCount)
{
    CSingleLock lock(&m_Lock, TRUE);
    // Count and points are read under one lock, so they belong to the same state of the curve.
    nCount = m_pDataManager->getCount(iCurve, kCaller);
    return m_pDataManager->getCurve(iCurve);
}

AfxDibWriteResult CGraphicDisplayWnd::saveBitmap(LPCSTR lpszFileName)
{
    // With no chart a default result is returned and nothing is written.
    return m_pChart ? m_pChart->SaveBitmap(lpszFileName) : AfxDibWriteResult{};
}

void CGraphicDisplayWnd::redrawChart()
{
    if (!m_pChart || m_pChart->GetSafeHwnd() == nullptr)
        return;
    // Invalidate without erasing, then paint at once by sending WM_PAINT rather than waiting for
    // the queue.
    m_pChart->Invalidate(FALSE);
    m_pChart->SendMessage(WM_PAINT);
}

bool CGraphicDisplayWnd::HasXAxis() const
{
    return m_pChart && m_pChart->GetXAxisCount() > 0;
}

bool CGraphicDisplayWnd::HasCurve(int iCurve) const
{
    return m_pChart && m_pChart->HasCurve(iCurve);
}

bool CGraphicDisplayWnd::HasYAxis(int iAxis) const
{
    return m_pChart && iAxis >= 0 && iAxis < m_pChart->GetYAxisCount();
}

// ---------------------------------------------------------------------------------------------------
// Chart properties

int CGraphicDisplayWnd::setCurveLineWidth(int iCurve, int nWidth)
{
    // Returns 0 for a negative index or no chart, the chart's curve count when it has no such
    // curve, and 1 once the width is set.
    if (iCurve < 0 || !m_pChart)
        return 0;
    if (!HasCurve(iCurve))
        return m_pChart->GetCurveCount();
    m_pChart->GetCurve(iCurve).m_iLineWidth = nWidth;
    redrawChart();
    return 1;
}

void CGraphicDisplayWnd::setCurveTitle(int iCurve, const CString& strTitle)
{
    if (!HasCurve(iCurve))
        return;
    m_pChart->GetCurve(iCurve).m_strTitle = strTitle;
    redrawChart();
}

void CGraphicDisplayWnd::setCurveColor(int iCurve, COLORREF crColor)
{
    if (!HasCurve(iCurve))
        return;
    m_pChart->GetCurve(iCurve).m_crColor = crColor;
    redrawChart();
}

void CGraphicDisplayWnd::setYAxisAutoScale(int iAxis, bool bOn)
{
    if (!HasYAxis(iAxis))
        return;
    m_pChart->GetYAxis(iAxis).m_bAutoScale = bOn;
    redrawChart();
}

void CGraphicDisplayWnd::setYAxisFormat(int iAxis, const CString& strFormat)
{
    if (!HasYAxis(iAxis))
        return;
    m_pChart->GetYAxis(iAxis).m_strFormat = strFormat;
    redrawChart();
}

void CGraphicDisplayWnd::setYAxisTitle(int iAxis, const CString& strTitle)
{
    if (!HasYAxis(iAxis))
        return;
    m_pChart->GetYAxis(iAxis).m_strTitle = strTitle;
    redrawChart();
}

void CGraphicDisplayWnd::setXAxisTitle(const CString& strTitle)
{
    if (!HasXAxis())
        return;
    m_pChart->GetXAxis(0).m_strTitle = strTitle;
    redrawChart();
}
