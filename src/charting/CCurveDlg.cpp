/*
 * Property page for one curve of the chart, chosen by index. Loading copies the curve fields into
 * members, fills the fill-target list with every other curve and writes the values to the
 * controls. OnApply writes them back and redraws the chart. The line-style and symbol lists are
 * owner-drawn, and the hatch patterns are previewed as bitmaps in picture controls. The derive
 * commands ask for parameters in a modal dialog, compute new points from the edited curve and
 * append them to the chart as a new curve with a suffixed title.
 */
#include "charting/CCurveDlg.h"

#include "charting/CDCEx.h"
#include "charting/CMovingAvgDlg.h"
#include "charting/CPlot.h"
#include "charting/CPlotDataSerie.h"
#include "charting/CTrendDlg.h"
#include "charting/ChartingConstants.h"
#include "framework/CBrush.h"
#include "framework/CClientDC.h"
#include "framework/CDataExchange.h"
#include "framework/CWinApp.h"
#include "resources/resource_chartdlg.h"

#include <new>

BEGIN_MESSAGE_MAP(CCurveDlg, CChartTabPage)
ON_BN_CLICKED(IDC_APPLY, OnApply)
ON_CBN_SELCHANGE(IDC_PROP_TYPE, OnSettingChanged)
ON_CBN_SELCHANGE(IDC_LINESTYLE, OnSettingChanged)
ON_CBN_SELCHANGE(IDC_SYMBOL, OnSettingChanged)
ON_CBN_SELCHANGE(IDC_FILLTARGET, OnSettingChanged)
ON_CBN_CLOSEUP(IDC_SYMBOL, OnSettingChanged)
ON_EN_CHANGE(IDC_PROP_TITLE, OnSettingChanged)
ON_EN_CHANGE(IDC_PROP_MARKERSIZE, OnSettingChanged)
ON_EN_CHANGE(IDC_LINEWIDTH, OnSettingChanged)
ON_BN_CLICKED(IDC_CBVISIBLE, OnSettingChanged)
ON_BN_CLICKED(IDC_CBFILL, OnSettingChanged)
ON_BN_CLICKED(IDC_CBTRANSPARENT, OnSettingChanged)
ON_BN_CLICKED(IDC_CBMARKER, OnSettingChanged)
ON_BN_CLICKED(IDC_RDSYM, OnSettingChanged)
ON_BN_CLICKED(IDC_MARKERTYPE, OnSettingChanged)
ON_BN_CLICKED(IDC_FILL_HORIZONTAL, OnSettingChanged)
ON_BN_CLICKED(IDC_FILL_VERTICAL, OnSettingChanged)
ON_BN_CLICKED(IDC_FILL_FDIAGONAL, OnSettingChanged)
ON_BN_CLICKED(IDC_FILL_BDIAGONAL, OnSettingChanged)
ON_BN_CLICKED(IDC_FILL_CROSS, OnSettingChanged)
ON_BN_CLICKED(IDC_FILL_DIAGCROSS, OnSettingChanged)
ON_BN_CLICKED(IDC_FILL_SOLID, OnSettingChanged)
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace
{
// Listed in the radio group's order, so the DDX_Radio index is the fill pattern. The first six
// follow the Windows hatch styles from horizontal to diagonal cross, which is why a preview index
// doubles as a hatch style.
constexpr int kFillRadios[] = {IDC_FILL_HORIZONTAL, IDC_FILL_VERTICAL, IDC_FILL_FDIAGONAL,
                               IDC_FILL_BDIAGONAL,  IDC_FILL_CROSS,    IDC_FILL_DIAGCROSS,
                               IDC_FILL_SOLID};
constexpr int kHatchPictures[] = {IDC_FILLPREVIEW_HORIZONTAL, IDC_FILLPREVIEW_VERTICAL,
                                  IDC_FILLPREVIEW_FDIAGONAL,  IDC_FILLPREVIEW_BDIAGONAL,
                                  IDC_FILLPREVIEW_CROSS,      IDC_FILLPREVIEW_DIAGCROSS};
static_assert(std::size(kHatchPictures) == CCurveDlg::HATCH_PREVIEW_COUNT);
constexpr int kLineItemWidth = 100;
constexpr int kItemHeight = 16;
constexpr int kSymbolOffset = 2;
constexpr int kSymbolSize = 10;
// Indexed like kAverages in MakeMovingAverage and like the moving-average dialog's type.
constexpr LPCSTR kAverageNames[] = {"simple", "linear", "exponential", "triangular", "sine weighted"};

enum TrendKind
{
    TREND_LINEAR,
    TREND_CUBIC
};
} // namespace

CCurveDlg::CCurveDlg() : CChartTabPage(IDD_CURVE_PAGE) {}

CPlotDataSerie* CCurveDlg::GetCurve() const
{
    if (m_pChart == nullptr || !m_pChart->HasCurve(m_iCurve))
        return nullptr;
    return &m_pChart->GetCurve(m_iCurve);
}

// The list skips the edited curve, so curves after it move up one entry. Example: with 4 curves
// and curve 1 edited, the list holds curves 0, 2 and 3. Target 2 gives entry 1, target 0 gives
// entry 0, and target 1 itself or any out-of-range target gives -1 for no target.
int CCurveDlg::FillTargetEntry(int iTarget, int iEdited, int nCurves)
{
    if (iTarget < 0 || iTarget == iEdited || iTarget >= nCurves)
        return -1;
    return iTarget < iEdited ? iTarget : iTarget - 1;
}

// This is the inverse of FillTargetEntry, so entry 1 with curve 1 edited gives curve 2, and -1
// stays -1.
int CCurveDlg::FillTargetCurve(int iEntry, int iEdited)
{
    if (iEntry < 0)
        return -1;
    return iEntry < iEdited ? iEntry : iEntry + 1;
}

CString CCurveDlg::PolynomialText(const CPolynomialSolver& solver)
{
    // Terms run from the constant upward and skip zero coefficients; every index but the last is
    // followed by a plus and a line break. For example, coefficients 1, 0 and 2.5 give
    // "f(x)=1.0000e+00*X^0+", a line break, then "2.5000e+00*X^2".
    CString strText = "f(x)=";
    for (int i = 0; i < solver.m_iCoeffCount; ++i)
    {
        if (solver.m_dCoeff[i] == 0)
            continue;
        CString strTerm;
        strTerm.Format("%5.4e*X^%d", solver.m_dCoeff[i], i);
        strText += strTerm;
        if (i != solver.m_iCoeffCount - 1)
            strText += "+\n";
    }
    return strText;
}

// ---------------------------------------------------------------------------------------------------
// Exchange and loading

void CCurveDlg::DoDataExchange(CDataExchange* pDX)
{
    CChartTabPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILLTARGET, m_cbFillTarget);
    DDX_Control(pDX, IDC_SPIN_LINEWIDTH, m_spinLineWidth);
    DDX_Control(pDX, IDC_SPIN_MARKERSIZE, m_spinMarkerSize);
    DDX_Control(pDX, IDC_SYMBOL, m_cbSymbol);
    DDX_Control(pDX, IDC_PROP_COLOR, m_btnColor);
    DDX_Control(pDX, IDC_PROP_TYPE, m_cbDrawType);
    DDX_Control(pDX, IDC_LINESTYLE, m_cbLineStyle);
    DDX_CBIndex(pDX, IDC_PROP_TYPE, m_iDrawType);
    ExchangeInt(pDX, IDC_LINEWIDTH, m_iLineWidth, 1, 5);
    DDX_CBIndex(pDX, IDC_LINESTYLE, m_iLineStyle);
    DDX_Check(pDX, IDC_CBMARKER, m_bMarkers);
    DDX_Check(pDX, IDC_CBVISIBLE, m_bVisible);
    DDX_Check(pDX, IDC_CBFILL, m_bFill);
    DDX_Radio(pDX, IDC_FILL_HORIZONTAL, m_iFillPattern);
    DDX_Check(pDX, IDC_CBTRANSPARENT, m_bTransparent);
    DDX_Text(pDX, IDC_PROP_TITLE, m_strTitle);
    // Mode 1 is the one that enables the symbol list in ApplyEnableRules.
    DDX_Radio(pDX, IDC_MARKERTYPE, m_iMarkerMode);
    DDX_CBIndex(pDX, IDC_SYMBOL, m_iSymbol);
    ExchangeInt(pDX, IDC_PROP_MARKERSIZE, m_iMarkerSize, 1, 20);
    // This exchanges the list entry, not the curve number; FillTargetCurve converts it back.
    DDX_CBIndex(pDX, IDC_FILLTARGET, m_iFillTargetEntry);
}

BOOL CCurveDlg::OnInitDialog()
{
    CChartTabPage::OnInitDialog();
    FillList(m_cbDrawType, {"Line", "Scatter"});
    m_cbLineStyle.ResetContent();
    for (int i = 0; i < kPenStyleCount; ++i)
        m_cbLineStyle.AddString("");
    // The previews are drawn once, before the first load.
    CreateHatchPreviews();
    LoadFromCurve();
    return TRUE;
}

void CCurveDlg::LoadFromCurve()
{
    const CPlotDataSerie* pCurve = GetCurve();
    if (pCurve == nullptr || m_hWnd == nullptr)
        return;
    const CPlotDataSerie& curve = *pCurve;
    m_cbFillTarget.ResetContent();
    m_cbSymbol.ResetContent();
    // The symbol items are empty because the list is owner-drawn; the index is passed to the
    // chart's marker painter.
    for (int i = 0; i < MARKER_SYMBOL_COUNT; ++i)
        m_cbSymbol.AddString("");
    const int nCurves = m_pChart->GetCurveCount();
    for (int n = 0; n < nCurves; ++n)
        if (n != m_iCurve)
            m_cbFillTarget.AddString(NumberedTitle(n, m_pChart->GetCurve(n).m_strTitle));
    m_spinMarkerSize.SetRange(1, 20);
    m_spinLineWidth.SetRange(1, 5);

    m_iDrawType = curve.m_iDrawStyle;
    m_iLineWidth = curve.m_iLineWidth;
    m_btnColor.SetColor(curve.m_crColor);
    m_iLineStyle = curve.m_iLineStyle;
    m_bVisible = curve.m_bVisible;
    m_bMarkers = curve.m_bMarkers;
    m_bFill = curve.m_bFill;
    m_iFillPattern = curve.m_iFillStyle;
    m_bTransparent = curve.m_bFillTransparent;
    m_strTitle = curve.m_strTitle;
    m_iMarkerMode = curve.m_iMarkerMode;
    m_iMarkerSize = curve.m_iMarkerSize;
    m_iSymbol = curve.m_iMarkerSymbol;
    m_iFillTargetEntry = FillTargetEntry(curve.m_sFillTarget, m_iCurve, nCurves);
    ApplyEnableRules();
    UpdateData(FALSE);
}

void CCurveDlg::ApplyEnableRules()
{
    for (int nID : kFillRadios)
        EnableControl(nID, m_bFill);
    EnableControl(IDC_CBTRANSPARENT, m_bFill);
    EnableControl(IDC_FILLTARGET, m_bFill);
    EnableControl(IDC_MARKERTYPE, m_bMarkers);
    EnableControl(IDC_RDSYM, m_bMarkers);
    EnableControl(IDC_SYMBOL, m_bMarkers && m_iMarkerMode == 1);
}

void CCurveDlg::CreateHatchPreviews()
{
    // The memory DC is compatible with the page's screen DC; if it cannot be made, no preview is
    // drawn.
    CClientDC dcWindow(this);
    CDC dcMem;
    if (!dcMem.CreateCompatibleDC(&dcWindow))
        return;
    for (int i = 0; i < HATCH_PREVIEW_COUNT; ++i)
    {
        CWnd* pPicture = GetDlgItem(kHatchPictures[i]);
        if (pPicture == nullptr)
            continue;
        // A picture takes the size of its bitmap as its window size: the layout stays as it is.
        CRect rcWindow;
        pPicture->GetWindowRect(&rcWindow);
        const CRect rc(0, 0, rcWindow.Width(), rcWindow.Height());
        CBrush brush;
        // Index i is used as the hatch style. An empty picture or a failed bitmap or brush skips
        // only that preview.
        if (rc.IsRectEmpty() || !m_bmpHatch[i].CreateCompatibleBitmap(&dcWindow, rc.Width(), rc.Height()) ||
            !brush.CreateHatchBrush(i, RGB(0, 0, 0)))
            continue;
        CBitmap* pOld = dcMem.SelectObject(&m_bmpHatch[i]);
        // The white fill and white background colour show through the gaps between the black hatch
        // lines.
        dcMem.SetBkColor(RGB(255, 255, 255));
        dcMem.FillSolidRect(rc, RGB(255, 255, 255));
        dcMem.FillRect(rc, &brush);
        // The bitmap is deselected before it is handed over, because a bitmap still selected into
        // a DC cannot be used elsewhere.
        dcMem.SelectObject(pOld);
        // The picture shows the bitmap by its handle, so the bitmap lives on in m_bmpHatch for as
        // long as the page.
        pPicture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                              reinterpret_cast<LPARAM>(m_bmpHatch[i].GetSafeHandle()));
    }
}

// ---------------------------------------------------------------------------------------------------
// Changes and Apply

void CCurveDlg::OnSettingChanged()
{
    if (!IsShownPage())
        return;
    UpdateData(TRUE);
    EnableApply(TRUE);
    ApplyEnableRules();
}

void CCurveDlg::OnApply()
{
    CPlotDataSerie* pCurve = GetCurve();
    if (pCurve == nullptr)
        return;
    CPlotDataSerie& curve = *pCurve;
    UpdateData(TRUE);
    curve.m_iDrawStyle = m_iDrawType;
    curve.m_iLineWidth = m_iLineWidth;
    curve.m_crColor = m_btnColor.GetShownColor();
    curve.m_iLineStyle = m_iLineStyle;
    curve.m_bVisible = m_bVisible;
    curve.m_bMarkers = m_bMarkers;
    curve.SetFill(m_bFill, -1);
    curve.m_iFillStyle = m_iFillPattern;
    curve.m_bFillTransparent = m_bTransparent;
    curve.m_strTitle = m_strTitle;
    curve.m_iMarkerMode = m_iMarkerMode;
    curve.m_iMarkerSize = m_iMarkerSize;
    curve.m_iMarkerSymbol = m_iSymbol;
    // The list entry is mapped back to a chart curve index, and -1 means no target.
    curve.m_sFillTarget = static_cast<short>(FillTargetCurve(m_iFillTargetEntry, m_iCurve));
    InvalidateChart();
    EnableApply(FALSE);
}

// ---------------------------------------------------------------------------------------------------
// Owner-drawn lists

void CCurveDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Line-style items are 100 pixels wide and symbol items 16; both are 16 pixels high.
    if (nIDCtl == IDC_LINESTYLE)
        lpMeasureItemStruct->itemWidth = kLineItemWidth;
    else if (nIDCtl == IDC_SYMBOL)
        lpMeasureItemStruct->itemWidth = kItemHeight;
    else
    {
        CChartTabPage::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
        return;
    }
    lpMeasureItemStruct->itemHeight = kItemHeight;
}

void CCurveDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int iItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nIDCtl == IDC_LINESTYLE)
    {
        if (iItem >= 0 && iItem < kPenStyleCount)
            DrawPenStyleItem(*lpDrawItemStruct, iItem);
    }
    else if (nIDCtl == IDC_SYMBOL)
    {
        if (iItem >= 0 && iItem < MARKER_SYMBOL_COUNT)
            DrawSymbolItem(*lpDrawItemStruct);
    }
    else
        CChartTabPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CCurveDlg::DrawSymbolItem(const DRAWITEMSTRUCT& dis)
{
    // The item index selects the marker painter. Without a chart or a painter, only the background
    // is drawn.
    const MarkerPainter pPainter = m_pChart != nullptr ? m_pChart->GetMarkerPainter(dis.itemID) : nullptr;
    CDCEx dc;
    dc.Attach(dis.hDC);
    // The DC belongs to the list control, so its state is saved and restored, and it is detached
    // rather than deleted.
    const int nSaved = dc.SaveDC();
    const CRect rcItem(dis.rcItem);
    dc.FillSolidRect(rcItem, ::GetSysColor((dis.itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const COLORREF crSymbol =
        (dis.itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_INACTIVEBORDER) : RGB(0, 0, 0);
    if (pPainter != nullptr)
        pPainter(rcItem.left + kSymbolOffset, rcItem.top + kSymbolOffset, kSymbolSize, crSymbol, 0, &dc);
    dc.RestoreDC(nSaved);
    dc.Detach();
}

// ---------------------------------------------------------------------------------------------------
// Derived curves

int CCurveDlg::DeriveCurve(const DeriveFn& compute, int nExtra, const CString& strSuffix)
{
    // Returns the new curve's index, or -1 when there is no curve, the computation yields nothing,
    // the chart refuses the data or memory runs out. nExtra points are added to the source's point
    // count.
    CPlotDataSerie* pSource = GetCurve();
    if (pSource == nullptr)
        return -1;
    try
    {
        std::unique_ptr<CurvePoint[]> pPoints = compute(*pSource);
        if (!pPoints)
            return -1;
        // Adding a curve moves the chart's curves: what is needed of the source is taken first.
        const int nCount = pSource->m_iCount + nExtra;
        const int iXAxis = pSource->m_iXAxis;
        const int iYAxis = pSource->m_iYAxis;
        const CString strTitle = pSource->m_strTitle + strSuffix;
        // The new curve is appended after all existing curves.
        const int iNew = m_pChart->GetCurveCount();
        CPlotDataSerie* pNew =
            m_pChart->SetData(pPoints.get(), nCount, iNew, iXAxis, iYAxis, true, true, false);
        if (pNew == nullptr)
            return -1;
        pNew->m_strTitle = strTitle;
        return iNew;
    }
    catch (const std::bad_alloc&)
    {
        AfxMessageBox("Not enough memory for the new curve.", MB_ICONEXCLAMATION);
        return -1;
    }
}

void CCurveDlg::MakeMovingAverage()
{
    const CPlotDataSerie* pCurve = GetCurve();
    if (pCurve == nullptr)
        return;
    CMovingAvgDlg dlg(this);
    // The window may span at most half the points; for example, 101 points allow a window of 50.
    dlg.m_iMaxWindowSize = pCurve->m_iCount / 2;
    // A cancelled dialog or a type outside the name table derives nothing.
    if (dlg.DoModal() != IDOK || dlg.m_iType < 0 || dlg.m_iType >= static_cast<int>(std::size(kAverageNames)))
        return;
    using Average = std::unique_ptr<CurvePoint[]> (CPlotDataSerie::*)(int);
    // Kept in the same order as kAverageNames, so one index picks both the method and the title
    // suffix.
    static constexpr Average kAverages[] = {
        &CPlotDataSerie::GetSimpleMovingAverage, &CPlotDataSerie::GetLinearMovingAverage,
        &CPlotDataSerie::GetExponentialMovingAverage, &CPlotDataSerie::GetTriangularMovingAverage,
        &CPlotDataSerie::GetSineMovingAverage};
    const Average pAverage = kAverages[dlg.m_iType];
    const int nWindow = dlg.m_iWindowSize;
    // For example, type 2 appends " AVG, exponential" to the source title.
    DeriveCurve([pAverage, nWindow](CPlotDataSerie& curve) { return (curve.*pAverage)(nWindow); }, 0,
                CString(" AVG, ") + kAverageNames[dlg.m_iType]);
}

void CCurveDlg::MakeTrend(int iKind)
{
    if (GetCurve() == nullptr)
        return;
    CTrendDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // The extension adds this many points both to the computed trend and to the new curve's point
    // count.
    const int nExtra = dlg.m_iExtension;
    DeriveCurve(
        [iKind, nExtra](CPlotDataSerie& curve)
        { return iKind == TREND_LINEAR ? curve.GetLinearTrend(nExtra) : curve.GetCubicTrend(nExtra); },
        nExtra, iKind == TREND_LINEAR ? " Trend (lin.)" : " Trend (cub.)");
}

void CCurveDlg::MakeLinearTrend()
{
    MakeTrend(TREND_LINEAR);
}

void CCurveDlg::MakeCubicTrend()
{
    MakeTrend(TREND_CUBIC);
}

void CCurveDlg::MakePolynomialTrend()
{
    if (GetCurve() == nullptr)
        return;
    CTrendDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    const int nDegree = dlg.m_iMaxDegree;
    const int nExtra = dlg.m_iExtension;
    CString strFormula;
    // The formula is written through the captured reference only when the fit returns points.
    auto fit = [nDegree, nExtra, &strFormula](CPlotDataSerie& curve)
    {
        auto pPoints = curve.GetPolynomialTrend(nDegree, nExtra);
        if (pPoints)
            strFormula = PolynomialText(curve.m_Solver);
        return pPoints;
    };
    if (DeriveCurve(fit, nExtra, " Trend (poly.) ") < 0)
        return;
    // The label starts as a 10 x 10 box at (200, 200), and DT_CALCRECT grows it to fit the
    // formula; without a DC it stays 10 x 10.
    CRect rcLabel(200, 200, 210, 210);
    if (CDC* pDC = m_pChart->GetDC())
    {
        pDC->DrawText(strFormula, rcLabel, DT_CALCRECT);
        m_pChart->ReleaseDC(pDC);
    }
    // Reached only when the trend curve was added.
    m_pChart->InsertLabel(rcLabel, strFormula);
}
