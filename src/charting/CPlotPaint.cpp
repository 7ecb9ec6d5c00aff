// Painting of the chart: areas, legend, axes laid out around the plot, curves, objects, and the copy of
// the last screen image.
#include "charting/CPlot.h"

#include "charting/CDCEx.h"
#include "charting/CFontSelector.h"
#include "charting/CPenSelector.h"
#include "charting/CQuickFont.h"
#include "charting/ChartingConstants.h"
#include "framework/CBitmap.h"
#include "framework/CBrush.h"
#include "framework/CClientDC.h"
#include "framework/CMemDC_Tervane.h"
#include "framework/CPaintDC.h"

#include <algorithm>
#include <optional>

namespace
{
COLORREF AreaColor(const CDCEx* pDC, COLORREF cr)
{
    return pDC->m_bMonochrome ? kWhite : cr;
}

// Entries are numbered from 1: curve 2 titled Temp reads "03 Temp".
CString LegendText(const CPlotDataSerie& curve, int iCurve)
{
    CString str;
    str.Format("%02d %s", iCurve + 1, curve.m_strTitle.GetString());
    return str;
}
} // namespace

void CPlot::OnPaint()
{
    CPaintDC dcPaint(this);
    // A full repaint leaves no XOR cursor on the window to erase.
    m_ptCursorLast = CPoint(-1, -1);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Double buffered, the chart is rendered into a memory DC; otherwise straight into the
    // window's paint DC.
    std::optional<CMemDC_Tervane> memDC;
    if (m_bDoubleBuffered)
        memDC.emplace(&dcPaint, rcClient, rcClient);
    CDCEx dc;
    dc.Attach(m_bDoubleBuffered ? memDC->m_hDC : dcPaint.m_hDC);
    // SaveDC and RestoreDC undo what Render leaves behind, including the clip it sets around the
    // curves.
    const int nSaved = dc.SaveDC();
    dc.ComputeScaleFactors(dc.m_hDC);
    dc.m_bMonochrome = false;
    dc.m_bScaling = false;
    dc.m_bPreview = false;
    Render(&dc, rcClient);
    // The snapshot copies the rendered image before memDC puts it on the window.
    TakeSnapshot(&dc, rcClient);
    dc.RestoreDC(nSaved);
    dc.Detach();
    // memDC copies the image to the window as it ends.
}

void CPlot::Render(CDCEx* pDC, const CRect& rcDraw)
{
    m_LabelRooms.clear();
    pDC->FillSolidRect(rcDraw, AreaColor(pDC, m_crBackground));
    CRect rcInner(rcDraw.left + m_iMarginLeft, rcDraw.top + m_iMarginTop, rcDraw.right - m_iMarginRight,
                  rcDraw.bottom - m_iMarginBottom);
    // The legend goes first because it takes its width off rcInner.
    if (m_bLegendVisible)
        DrawLegend(pDC, rcInner);
    pDC->FillSolidRect(rcInner, AreaColor(pDC, m_crInnerArea));

    int nLeft, nRight;
    LayOutYAxes(pDC, rcInner, nLeft, nRight);
    // X axes stack upward from the inner bottom, each visible one taking its label height plus
    // spacing: with bottom 400, two visible axes of label height 20 and spacing 5 get origins 375
    // and 350, and the plot ends at 350.
    int nBottom = rcInner.bottom;
    for (CPlotAxis& axis : m_XAxes)
    {
        if (axis.m_bVisible)
            nBottom -= axis.GetLabelHeight(pDC) + m_iAxisSpacing;
        axis.m_iOriginY = nBottom;
        axis.m_iOriginX = nLeft;
        axis.m_rcArea = rcInner;
    }
    m_rcPlot.SetRect(nLeft + 1, rcInner.top, nRight, nBottom);
    pDC->FillSolidRect(m_rcPlot, AreaColor(pDC, m_crPlotArea));
    for (CPlotAxis& axis : m_YAxes)
    {
        // Y axes get their vertical origin only now, once the X axes have fixed the plot's bottom.
        axis.m_iOriginY = m_rcPlot.bottom;
        axis.Draw(pDC);
    }
    for (CPlotAxis& axis : m_XAxes)
        axis.Draw(pDC);

    CRect rcClip = m_rcPlot;
    if (pDC->m_bScaling && !pDC->m_bPreview)
        pDC->ScaleRect(rcClip);
    pDC->IntersectClipRect(rcClip);
    for (CPlotDataSerie& curve : m_Curves)
        if (curve.m_bVisible)
            curve.Draw(pDC);
    // Markers go on after all curves so no curve's line covers them.
    for (CPlotDataSerie& curve : m_Curves)
        if (curve.m_bVisible && curve.m_bMarkers)
            curve.DrawMarkers(pDC);
    DrawOverlays(pDC);
    for (CPlotObject* pObject : m_Objects)
        pObject->Draw(pDC);
    if (m_bShowEditValue)
    {
        CQuickFont font("Arial", 13, FW_NORMAL, false);
        CFontSelector selector(&font, pDC, true);
        pDC->SetBkMode(TRANSPARENT);
        CString str;
        str.Format("%.2f", m_dEditValue);
        pDC->TextOut(m_ptMouse.x + 10, m_ptMouse.y, str);
    }
}

void CPlot::LayOutYAxes(CDCEx* pDC, CRect& rcInner, int& nLeft, int& nRight)
{
    // Side 2 is resolved in list order, alternating left and right, and written back to the axis:
    // three such axes get 0, 1, 0 and keep those sides on later renders.
    int nNextSide = 0;
    for (CPlotAxis& axis : m_YAxes)
        if (axis.m_iSide == 2)
        {
            axis.m_iSide = nNextSide;
            nNextSide = 1 - nNextSide;
        }
    nLeft = rcInner.left;
    nRight = rcInner.right;
    // All left axes are placed before the right ones; only visible ones take a band, and each
    // origin is the edge after its own band, so the first axis on a side sits nearest the window
    // edge.
    for (int nSide : {0, 1})
        for (CPlotAxis& axis : m_YAxes)
        {
            if (axis.m_iSide != nSide)
                continue;
            // A band fits the widest label or the title plus the arrow, whichever is wider.
            const int nBand = std::max(axis.GetMaxLabelWidth(pDC),
                                       static_cast<int>(axis.GetTitleSize(pDC).cx) + axis.m_iArrowSize);
            if (axis.m_bVisible)
            {
                if (nSide == 0)
                    nLeft += nBand + m_iAxisSpacing;
                else
                    nRight -= nBand + m_iAxisSpacing;
            }
            axis.m_iOriginX = nSide == 0 ? nLeft : nRight;
            axis.m_rcArea = rcInner;
        }
}

void CPlot::DrawLegend(CDCEx* pDC, CRect& rcInner)
{
    CQuickFont font("Arial", 13, FW_NORMAL, false);
    CFontSelector selector(&font, pDC, true);
    int nWidest = 0, nHeight = 0, nRow = 0;
    for (int i = 0; i < GetCurveCount(); ++i)
        if (m_Curves[static_cast<size_t>(i)].m_bVisible)
        {
            const CSize size = pDC->GetTextExtent(LegendText(m_Curves[static_cast<size_t>(i)], i));
            nWidest = std::max(nWidest, static_cast<int>(size.cx));
            nHeight += size.cy;
            nRow = size.cy;
        }
    // The box is the widest entry plus 16 for the symbol column, 10 pixels in from the inner edges
    // and 2 taller than its rows for the frame; rcInner gives up its width plus 20.
    const int W = nWidest + 16;
    CRect rcBox;
    // Sides other than 0 (left) are laid out on the right, the default side.
    if (m_iLegendSide == 0)
    {
        rcBox.SetRect(rcInner.left + 10, rcInner.top + 10, rcInner.left + 10 + W, rcInner.top + 12 + nHeight);
        rcInner.left += W + 20;
    }
    else
    {
        rcBox.SetRect(rcInner.right - 10 - W, rcInner.top + 10, rcInner.right - 10,
                      rcInner.top + 12 + nHeight);
        rcInner.right -= W + 20;
    }
    const COLORREF crWindow = AreaColor(pDC, ::GetSysColor(COLOR_WINDOW));
    {
        CPenSelector pen(kBlack, 1, pDC, PS_SOLID);
        CBrush brush(crWindow);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        pDC->Rectangle(rcBox);
        pDC->SelectObject(pOldBrush);
    }
    rcBox.DeflateRect(1, 1);
    m_LegendEntries.clear();
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(crWindow);
    pDC->SetTextColor(kBlack);
    int k = 0;
    for (int i = 0; i < GetCurveCount(); ++i)
    {
        CPlotDataSerie& curve = m_Curves[static_cast<size_t>(i)];
        if (!curve.m_bVisible)
            continue;
        CRect rcText(rcBox.left + 12, rcBox.top + k * nRow, rcBox.right, rcBox.top + (k + 1) * nRow);
        const CRect rcEntry(rcBox.left, rcText.top, rcBox.right, rcText.bottom);
        // Each row's rectangle is kept with its curve's index, not its row number.
        m_LegendEntries.push_back({rcEntry, i});
        pDC->DrawText(LegendText(curve, i), rcText, DT_LEFT);
        if (curve.m_bSelected)
            pDC->DrawFocusRect(rcEntry);
        const CRect rcSymbol(rcBox.left + 2, rcText.top + 1, rcBox.left + 10, rcText.bottom - 2);
        const COLORREF crCurve = pDC->m_bMonochrome ? kBlack : curve.m_crColor;
        // A curve with markers shows its symbol through the first Y axis, nothing when there is
        // none; otherwise a swatch of its colour.
        if (curve.m_iMarkerMode != 0)
        {
            if (CPlotAxis* pYAxis = GetYAxisAt(0))
                pYAxis->DrawLegendMarker(pDC, rcSymbol.left - 1, rcSymbol.top + 1, curve.m_iMarkerSymbol, 8,
                                         crCurve, true);
        }
        else
            pDC->FillSolidRect(rcSymbol, crCurve);
        ++k;
    }
}

int CPlot::GetHeightForPlot(int nPlotHeight, const CString& strYTitle)
{
    CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    // Follows Render's layout: margins, the plot height and one label band per visible X axis,
    // plus the tallest far end of any Y axis for the given title.
    int nHeight = m_iMarginTop + m_iMarginBottom + nPlotHeight;
    for (CPlotAxis& axis : m_XAxes)
        if (axis.m_bVisible)
            nHeight += axis.GetLabelHeight(&dc) + m_iAxisSpacing;
    int nFarEnd = 0;
    for (CPlotAxis& axis : m_YAxes)
        nFarEnd = std::max(nFarEnd, axis.GetFarEndHeight(&dc, strYTitle));
    return nHeight + nFarEnd;
}

void CPlot::TakeSnapshot(CDCEx* pDC, const CRect& rcDraw)
{
    auto pSnapshot = std::make_unique<CBitmap>();
    CDC dcCopy;
    // On failure the old snapshot is dropped, so no stale image outlives a render.
    if (!pSnapshot->CreateCompatibleBitmap(pDC, rcDraw.Width(), rcDraw.Height()) ||
        !dcCopy.CreateCompatibleDC(pDC))
    {
        m_pSnapshot.reset();
        return;
    }
    CBitmap* pOld = dcCopy.SelectObject(pSnapshot.get());
    dcCopy.BitBlt(0, 0, rcDraw.Width(), rcDraw.Height(), pDC, 0, 0, SRCCOPY);
    dcCopy.SelectObject(pOld);
    m_pSnapshot = std::move(pSnapshot);
}

void CPlot::DrawToDC(CDC* pDC)
{
    RenderOnTarget(pDC->m_hDC, pDC->m_hAttribDC,
                   CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES)));
}

LRESULT CPlot::OnPrintClient(WPARAM wParam, LPARAM)
{
    // WM_PRINTCLIENT passes the target DC in wParam; it is drawn at client size.
    const HDC hDC = reinterpret_cast<HDC>(wParam);
    CRect rcClient;
    GetClientRect(&rcClient);
    RenderOnTarget(hDC, hDC, rcClient);
    return 0;
}

void CPlot::RenderOnTarget(HDC hDC, HDC hAttribDC, const CRect& rcDraw)
{
    CDCEx dc;
    dc.Attach(hDC);
    dc.SetAttribDC(hAttribDC);
    dc.ComputeScaleFactors(hAttribDC);
    dc.m_bMonochrome = false;
    dc.m_bScaling = false;
    dc.m_bPreview = false;
    // While m_pTargetDC is set, DrawOverlays keeps the screen cursor position; no snapshot is
    // taken here, so the last screen image stays.
    m_pTargetDC = &dc;
    m_rcPrint = rcDraw;
    const int nSaved = dc.SaveDC();
    Render(&dc, m_rcPrint);
    dc.RestoreDC(nSaved);
    m_pTargetDC = nullptr;
    dc.Detach();
}
