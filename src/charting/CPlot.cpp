/*
 * A chart window keeps its curves, X axes and Y axes in vectors, plus a list of drawn objects such
 * as labels. Curves and axes are added by consecutive index through SetData, and each gets a
 * pointer back to the chart. The object list always starts with the chart's own cursor label,
 * which is a member. DeleteObjects keeps that label and deletes the other objects; labels added
 * through InsertLabel are created on the heap. Selection, visibility and text setters only change
 * state and call Redraw, which invalidates the window without erasing.
 */
#include "charting/CPlot.h"

#include "charting/CurveExtent.h"
#include "framework/CArchive.h"
#include "framework/CBitmap.h"
#include "framework/CResourceException.h"
#include "framework/CWinApp.h"

#include <algorithm>
#include <tuple>

IMPLEMENT_DYNCREATE(CPlot, CWnd)

BEGIN_MESSAGE_MAP(CPlot, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_KEYUP()
ON_WM_SETCURSOR()
ON_COMMAND(ID_PLOT_NO_MODE, OnNoMode)
ON_COMMAND(ID_PLOT_INSERT_LABEL, OnInsertLabel)
ON_COMMAND(ID_PLOT_ZOOM_MODE, OnZoomMode)
ON_COMMAND(ID_PLOT_RESET_ZOOM, OnResetZoom)
ON_COMMAND(ID_PLOT_PAN_MODE, OnPanMode)
ON_COMMAND(ID_PLOT_PROPERTIES, OnProperties)
ON_COMMAND(ID_PLOT_PRINT, OnPrint)
ON_COMMAND(ID_PLOT_LINEAR_TREND, OnLinearTrend)
ON_COMMAND(ID_PLOT_CUBIC_TREND, OnCubicTrend)
ON_COMMAND(ID_PLOT_CURSOR_MODE, OnCursorMode)
ON_COMMAND(ID_PLOT_CHART_PROPERTIES, OnChartProperties)
ON_COMMAND(ID_PLOT_ZOOM_BACK, OnZoomBack)
ON_COMMAND(ID_PLOT_MEASURE_MODE, OnMeasureMode)
ON_COMMAND(ID_PLOT_EDIT_MODE, OnEditMode)
END_MESSAGE_MAP()

const COLORREF PLOT_CURVE_COLORS[12] = {RGB(128, 0, 0), RGB(255, 0, 0), RGB(128, 128, 0), RGB(255, 255, 0),
                                        RGB(0, 128, 0), RGB(0, 255, 0), RGB(0, 128, 128), RGB(0, 255, 255),
                                        RGB(0, 0, 128), RGB(0, 0, 255), RGB(128, 0, 128), RGB(255, 0, 255)};

namespace
{
// Accepts only 0 through size-1, so negative or past-the-end indices are rejected everywhere this
// is used.
template <class T> bool IsIndexOf(const std::vector<T>& items, int i)
{
    return i >= 0 && i < static_cast<int>(items.size());
}

// Marks element i selected and every other one unselected; false for an index outside the list.
template <class T> bool SelectOnly(std::vector<T>& items, int i)
{
    if (!IsIndexOf(items, i))
        return false;
    for (size_t k = 0; k < items.size(); ++k)
        items[k].m_bSelected = static_cast<int>(k) == i;
    return true;
}
} // namespace

CPlot::CPlot()
    : m_crBackground(::GetSysColor(COLOR_APPWORKSPACE)), m_crInnerArea(::GetSysColor(COLOR_APPWORKSPACE)),
      m_crPlotArea(::GetSysColor(COLOR_WINDOW))
{
    // Each chart gets its own copy of the marker painter table that GetMarkerPainter reads.
    std::copy(std::begin(PLOT_MARKER_PAINTERS), std::end(PLOT_MARKER_PAINTERS), m_MarkerPainters);
    m_CursorLabel.m_rcObject.SetRect(100, 100, 200, 175);
    m_CursorLabel.m_bVisible = false;
    m_CursorLabel.m_bCanEdit = false;
    m_CursorLabel.m_bCanDelete = false;
    m_CursorLabel.m_pGraph = this;
    // The cursor label is hidden, cannot be edited or deleted, and always occupies the first slot
    // of m_Objects.
    m_Objects.push_back(&m_CursorLabel);
    RegisterWindowClass();
}

CPlot::~CPlot()
{
    // ResetAll also deletes the heap-owned labels in m_Objects.
    ResetAll();
}

void CPlot::RegisterWindowClass()
{
    WNDCLASSA wc = {};
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    if (::GetClassInfoA(hInstance, CLASS_NAME, &wc))
        return;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = CLASS_NAME;
    // Unlike the slider, a failed registration throws here rather than returning a result.
    if (!::RegisterClassA(&wc))
        AfxThrowResourceException();
}

CPlot* CPlot::ReadFromArchive(CArchive& ar)
{
    return static_cast<CPlot*>(ar.ReadObject(RUNTIME_CLASS(CPlot)));
}

// ---------------------------------------------------------------------------------------------------
// Curves and axes

CPlotDataSerie* CPlot::SetData(const CurvePoints& pData, int nCount, int iCurve, int iXAxis, int iYAxis,
                               bool bFit, bool bCopy, bool bRange)
{
    // Null data or a non-positive count adds nothing and returns null.
    if (pData == nullptr || nCount <= 0)
        return nullptr;
    // Indices are consecutive: one past the last creates the element, further ones are refused.
    if (iCurve < 0 || iCurve > GetCurveCount() || iXAxis < 0 || iXAxis > GetXAxisCount() || iYAxis < 0 ||
        iYAxis > GetYAxisCount())
        return nullptr;
    // Example: with two curves, index 2 appends a new curve coloured PLOT_CURVE_COLORS[2], while
    // index 3 is refused. Colours repeat every 12 curves.
    if (iCurve == GetCurveCount())
    {
        CPlotDataSerie curve;
        curve.m_iIndex = iCurve;
        curve.m_crColor = PLOT_CURVE_COLORS[iCurve % 12];
        m_Curves.push_back(curve);
    }
    CPlotDataSerie& curve = m_Curves[static_cast<size_t>(iCurve)];
    curve.m_iXAxis = iXAxis;
    curve.m_iYAxis = iYAxis;
    if (bCopy)
        curve.CopyData(pData, nCount);
    else
        curve.ReferData(pData, nCount);
    curve.SetAscendingX(false); // unknown for new points until their provider says so
    // An axis index equal to its list size appends a new axis; type 0 marks an X axis and type 1 a
    // Y axis.
    for (auto [pAxes, nIndex, nType] : {std::tuple(&m_XAxes, iXAxis, 0), std::tuple(&m_YAxes, iYAxis, 1)})
        if (nIndex == static_cast<int>(pAxes->size()))
        {
            CPlotAxis axis;
            axis.m_iType = nType;
            axis.m_pGraph = this;
            pAxes->push_back(axis);
        }
    curve.m_pGraph = this;
    // bRange takes precedence over bFit. Without either flag, the axis ranges are left as they
    // were.
    if (bRange)
    {
        double dXMin, dXMax, dYMin, dYMax;
        GetCurveExtent(iCurve, dXMin, dXMax, dYMin, dYMax);
        m_XAxes[static_cast<size_t>(iXAxis)].SetRange(dXMin, dXMax);
        m_YAxes[static_cast<size_t>(iYAxis)].SetRange(dYMin, dYMax);
    }
    else if (bFit)
        FitAxesToCurve(iXAxis, iYAxis, iCurve);
    // The returned pointer points into m_Curves and becomes invalid once a later push_back
    // reallocates the vector or the curve is deleted.
    return &curve;
}

bool CPlot::GetCurveExtent(int iCurve, double& dXMin, double& dXMax, double& dYMin, double& dYMax) const
{
    if (!IsIndexOf(m_Curves, iCurve))
        return false;
    const CPlotDataSerie& curve = m_Curves[static_cast<size_t>(iCurve)];
    const CurvePoints& p = curve.m_pData;
    if (p == nullptr || curve.m_iCount <= 0)
        return false;
    dXMin = dXMax = p[0].x;
    dYMin = dYMax = p[0].y;
    // With ascending X, the extremes are the first and last points, so only Y needs the full scan.
    // Example: points (1,5), (2,3), (4,9) give X 1 to 4 and Y 3 to 9.
    const bool bAscending = curve.IsAscendingX();
    if (bAscending)
        dXMax = p[curve.m_iCount - 1].x;
    for (int i = 1; i < curve.m_iCount; ++i)
    {
        if (!bAscending)
        {
            dXMin = std::min(dXMin, p[i].x);
            dXMax = std::max(dXMax, p[i].x);
        }
        dYMin = std::min(dYMin, p[i].y);
        dYMax = std::max(dYMax, p[i].y);
    }
    return true;
}

void CPlot::FitAxesToCurve(int iXAxis, int iYAxis, int iCurve)
{
    CurveExtent extent;
    if (GetCurveExtent(iCurve, extent.dXMin, extent.dXMax, extent.dYMin, extent.dYMax))
        SetAxesToExtent(iXAxis, iYAxis, extent);
}

void CPlot::SetAxesToExtent(int iXAxis, int iYAxis, const CurveExtent& extent)
{
    if (IsIndexOf(m_XAxes, iXAxis))
        m_XAxes[static_cast<size_t>(iXAxis)].SetRange(extent.dXMin, extent.dXMax);
    if (IsIndexOf(m_YAxes, iYAxis))
        m_YAxes[static_cast<size_t>(iYAxis)].SetRange(extent.dYMin, extent.dYMax);
}

bool CPlot::DeleteCurve(int i)
{
    if (!IsIndexOf(m_Curves, i))
        return false;
    // Later curves shift down and get m_iIndex equal to their new position. For example, deleting
    // curve 1 of 4 turns old curves 2 and 3 into 1 and 2.
    m_LegendEntries.clear();
    m_Curves.erase(m_Curves.begin() + i);
    for (size_t k = static_cast<size_t>(i); k < m_Curves.size(); ++k)
        m_Curves[k].m_iIndex = static_cast<int>(k);
    return true;
}

bool CPlot::DeleteXAxis(int i)
{
    if (!IsIndexOf(m_XAxes, i))
        return false;
    m_XAxes.erase(m_XAxes.begin() + i);
    return true;
}

bool CPlot::DeleteYAxis(int i)
{
    if (!IsIndexOf(m_YAxes, i))
        return false;
    m_YAxes.erase(m_YAxes.begin() + i);
    return true;
}

void CPlot::ResetAll()
{
    m_LegendEntries.clear();
    m_Curves.clear();
    m_XAxes.clear();
    m_YAxes.clear();
    DeleteObjects();
}

void CPlot::DeleteObjects()
{
    // These pointers are cleared first because they may point at objects about to be deleted.
    m_pActiveTracker = nullptr;
    m_pSelectedObject = nullptr;
    for (auto it = m_Objects.begin(); it != m_Objects.end();)
    {
        // The cursor label is a member, so it is kept in the list rather than deleted.
        if (*it == &m_CursorLabel)
        {
            ++it;
            continue;
        }
        delete *it;
        it = m_Objects.erase(it);
    }
}

int CPlot::GetCurveIndex(const CPlotDataSerie* pCurve) const
{
    for (size_t i = 0; i < m_Curves.size(); ++i)
        if (&m_Curves[i] == pCurve)
            return static_cast<int>(i);
    return -1;
}

int CPlot::GetAxisIndex(const CPlotAxis* pAxis) const
{
    // X axes are searched before Y axes, and the index returned is the position within its own
    // list, so the same number can refer to an X axis or a Y axis.
    for (const auto* pAxes : {&m_XAxes, &m_YAxes})
        for (size_t i = 0; i < pAxes->size(); ++i)
            if (&(*pAxes)[i] == pAxis)
                return static_cast<int>(i);
    return -1;
}

CPlotAxis* CPlot::GetXAxisAt(int nAxis)
{
    return IsIndexOf(m_XAxes, nAxis) ? &m_XAxes[static_cast<size_t>(nAxis)] : nullptr;
}

CPlotAxis* CPlot::GetYAxisAt(int nAxis)
{
    return IsIndexOf(m_YAxes, nAxis) ? &m_YAxes[static_cast<size_t>(nAxis)] : nullptr;
}

bool CPlot::GetCurveInfo(int nCurve, PlotCurveInfo& info) const
{
    if (!IsIndexOf(m_Curves, nCurve))
        return false;
    const CPlotDataSerie& curve = m_Curves[static_cast<size_t>(nCurve)];
    info.pData = curve.m_pData;
    info.iCount = curve.m_iCount;
    info.iXAxis = curve.m_iXAxis;
    info.iYAxis = curve.m_iYAxis;
    info.bVisible = curve.m_bVisible;
    info.iMarkerMode = curve.m_iMarkerMode;
    info.iMarkerSymbol = curve.m_iMarkerSymbol;
    info.crColor = curve.m_crColor;
    info.strTitle = curve.m_strTitle;
    return true;
}

MarkerPainter CPlot::GetMarkerPainter(int nSymbol) const
{
    // Returns null for any symbol outside 0 through MARKER_SYMBOL_COUNT-1.
    return nSymbol >= 0 && nSymbol < MARKER_SYMBOL_COUNT ? m_MarkerPainters[nSymbol] : nullptr;
}

void CPlot::SetCurveVisible(int i, bool bVisible)
{
    if (!IsIndexOf(m_Curves, i))
        return;
    m_Curves[static_cast<size_t>(i)].m_bVisible = bVisible;
    Redraw();
}

bool CPlot::SelectCurve(int i)
{
    if (!SelectOnly(m_Curves, i))
        return false;
    Redraw();
    return true;
}

bool CPlot::SelectXAxis(int i)
{
    if (!SelectOnly(m_XAxes, i))
        return false;
    Redraw();
    return true;
}

bool CPlot::SelectYAxis(int i)
{
    if (!SelectOnly(m_YAxes, i))
        return false;
    Redraw();
    return true;
}

void CPlot::SetAxisDecimals(int iAxis, int nDecimals, int nWhich)
{
    // A negative count becomes 4. nWhich 0 sets the X axis, 1 the Y axis and 2 both; any other
    // value changes nothing.
    const unsigned nSafe = nDecimals >= 0 ? static_cast<unsigned>(nDecimals) : 4u;
    if ((nWhich == 0 || nWhich == 2) && IsIndexOf(m_XAxes, iAxis))
        m_XAxes[static_cast<size_t>(iAxis)].SetDecimals(nSafe);
    if ((nWhich == 1 || nWhich == 2) && IsIndexOf(m_YAxes, iAxis))
        m_YAxes[static_cast<size_t>(iAxis)].SetDecimals(nSafe);
}

void CPlot::SetMargins(int nLeft, int nTop, int nRight, int nBottom)
{
    m_iMarginLeft = nLeft;
    m_iMarginTop = nTop;
    m_iMarginRight = nRight;
    m_iMarginBottom = nBottom;
}

CPlotLabel* CPlot::InsertLabel(const CString& strText)
{
    const CPoint ptCentre = m_rcPlot.CenterPoint();
    // The new label is a 100 by 100 square centred on the plot area.
    return InsertLabel(CRect(ptCentre.x - 50, ptCentre.y - 50, ptCentre.x + 50, ptCentre.y + 50), strText);
}

CPlotLabel* CPlot::InsertLabel(const CRect& rect, const CString& strText)
{
    auto pLabel = std::make_unique<CPlotLabel>();
    pLabel->m_rcObject = rect;
    pLabel->m_strText = strText;
    pLabel->m_pGraph = this;
    // The object list takes ownership, and DeleteObjects later deletes it. The push happens before
    // release, so if push_back throws, the unique_ptr still frees the label.
    m_Objects.push_back(pLabel.get());
    return pLabel.release();
}

void CPlot::SetChartText(int nText, const CString& strText)
{
    // Only the two slots 0 and 1 exist; other indices are ignored here and read as an empty
    // string.
    if (nText == 0 || nText == 1)
        m_strChartText[nText] = strText;
}

CString CPlot::GetChartText(int nText) const
{
    return nText == 0 || nText == 1 ? m_strChartText[nText] : CString();
}

void CPlot::Redraw()
{
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CPlot::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The whole client area is invalidated because a new size changes the layout of everything
    // drawn.
    Invalidate(FALSE);
}

BOOL CPlot::OnEraseBkgnd(CDC*)
{
    return TRUE; // painting covers the whole client area
}
