/*
 * Implements a movable, resizable text box on the chart that can point at one curve, archived
 * after the base record. Draw paints the connector first, then the background, the border and the
 * text. BeginEdit lays a multi-line edit control over the box on the chart window, and EndEdit
 * copies its text back and destroys it. The label reaches curves and the window only through
 * m_pGraph. So before it joins a chart it draws no connector and cannot be edited.
 */
#include "charting/CPlotLabel.h"

#include "charting/CBrushSelector.h"
#include "charting/CDCEx.h"
#include "charting/CFontSelector.h"
#include "charting/CLabelDlg.h"
#include "charting/CPenSelector.h"
#include "charting/CPlotAxis.h"
#include "charting/CPlotHost.h"
#include "charting/ChartingConstants.h"
#include "framework/CArchive.h"
#include "framework/CMenu.h"

#include <optional>

IMPLEMENT_DYNCREATE(CPlotLabel, CPlotObject)

namespace
{
// These styles are combined with the label's alignment flags in BeginEdit: multi-line, Enter kept
// as a new line, scrolling both ways.
constexpr DWORD kEditStyle =
    WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
} // namespace

CPlotLabel::CPlotLabel() : m_crBackColor(::GetSysColor(COLOR_WINDOW))
{
    m_bCanMove = true;
    m_bCanResize = true;
    m_Font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_CHARACTER_PRECIS, ANTIALIASED_QUALITY, 0, "Arial");
}

void CPlotLabel::SetFont(const LOGFONTA& lf)
{
    // The CFont holds one handle at a time, so the old font is deleted before the new one is
    // created.
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&lf);
}

void CPlotLabel::Serialize(CArchive& ar)
{
    CPlotObject::Serialize(ar);
    LOGFONTA lf = {};
    if (ar.IsStoring())
    {
        m_Font.GetLogFont(&lf);
        ar << m_strText;
        ar.Write(&lf, sizeof(lf));
        ar << static_cast<DWORD>(m_crBackColor) << static_cast<DWORD>(m_crText) << m_bBorder << m_bTransparent
           << m_iAlign << m_iCurve;
    }
    else
    {
        ar >> m_strText;
        ReadLogFont(ar, lf);
        // The colours are read into DWORD locals to match the DWORD casts used when storing, and
        // they are assigned afterwards.
        DWORD crBack, crText;
        ar >> crBack >> crText >> m_bBorder >> m_bTransparent >> m_iAlign >> m_iCurve;
        m_crBackColor = crBack;
        m_crText = crText;
        SetFont(lf);
    }
}

void CPlotLabel::DrawConnector(CDCEx* pDC)
{
    PlotCurveInfo curve;
    // The connector starts at the curve's middle point: index 3 for 7 points, index 4 for 8.
    // Nothing is drawn for an unknown or empty curve, or for a point with no pixel.
    if (!m_pGraph->GetCurveInfo(m_iCurve, curve) || curve.iCount <= 0)
        return;
    CPoint ptFrom;
    if (!CPlotAxis::CurvePointToPixel(*m_pGraph, m_iCurve, curve.pData[curve.iCount / 2], ptFrom))
        return;
    pDC->MoveTo(ptFrom);
    pDC->LineTo(m_rcObject.CenterPoint());
}

void CPlotLabel::Draw(CDCEx* pDC)
{
    if (!m_bVisible)
        return;
    // On a monochrome device the background is forced to white and, further down, the text to
    // black.
    const COLORREF crBack = pDC->m_bMonochrome ? kWhite : m_crBackColor;
    CFontSelector font(&m_Font, pDC, true);
    std::optional<CBrushSelector> brush;
    CGdiObject* pOldBrush = nullptr;
    // A transparent label selects the stock null brush, so Rectangle draws only the border. The
    // old brush is put back at the end.
    if (m_bTransparent)
        pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    else
        brush.emplace(crBack, pDC);
    std::optional<CPenSelector> pen;
    if (m_bBorder)
        pen.emplace(kBlack, 1, pDC, PS_SOLID);

    // The connector is drawn before the fill, so an opaque box covers the line's end at its
    // centre.
    if (m_iCurve != -1)
        DrawConnector(pDC);
    pDC->SetBkMode(OPAQUE);
    if (m_bTransparent)
        pDC->SetBkMode(TRANSPARENT);
    else
        pDC->FillSolidRect(m_rcObject, crBack);
    if (m_bBorder)
        pDC->Rectangle(m_rcObject);
    pDC->SetBkColor(crBack);
    const COLORREF crOldText = pDC->SetTextColor(pDC->m_bMonochrome ? kBlack : m_crText);
    // While the label is being resized, the tracker is drawn over the box.
    if (m_bSizing)
        m_Tracker.Draw(pDC);
    CRect rcText = m_rcObject;
    rcText.DeflateRect(1, 1);
    // During editing the edit control shows the text instead of DrawText.
    if (m_bEditing && m_Edit.GetSafeHwnd() != nullptr)
        m_Edit.ShowWindow(SW_SHOW);
    else
        pDC->DrawText(m_strText, rcText, m_iAlign);
    pDC->SetTextColor(crOldText);
    if (pOldBrush != nullptr)
        pDC->SelectObject(pOldBrush);
}

void CPlotLabel::BeginEdit()
{
    // There is nothing to edit without a chart window. A leftover edit control is destroyed before
    // a new one is made.
    if (!m_bCanEdit || m_pGraph->GetPlotWnd() == nullptr)
        return;
    if (m_Edit.GetSafeHwnd() != nullptr)
        m_Edit.DestroyWindow();
    m_bSizing = false;
    m_bEditing = true;
    CWnd* pChart = m_pGraph->GetPlotWnd();
    CRect rect = m_rcObject;
    rect.DeflateRect(1, 1);
    // The alignment flags go in as edit styles. If creation fails, the label leaves edit mode.
    if (!m_Edit.Create(static_cast<DWORD>(m_iAlign) | kEditStyle, rect, pChart, EDIT_CONTROL_ID))
    {
        m_bEditing = false;
        return;
    }
    m_Edit.SetFont(&m_Font);
    m_Edit.SetWindowText(m_strText);
    m_Edit.ShowWindow(SW_SHOW);
    pChart->Invalidate(TRUE);
    // Focus and a full selection come last, so typing replaces the whole text.
    m_Edit.SetFocus();
    m_Edit.SetSel(0, -1);
}

void CPlotLabel::EndEdit()
{
    if (!m_bCanEdit)
        return;
    if (m_Edit.GetSafeHwnd() != nullptr)
    {
        m_Edit.GetWindowText(m_strText);
        m_Edit.DestroyWindow();
    }
    m_bEditing = false;
}

void CPlotLabel::InvokeProperties()
{
    CWnd* pChart = m_pGraph->GetPlotWnd();
    CMenu menu;
    if (pChart == nullptr || !menu.CreatePopupMenu() ||
        !menu.AppendMenu(MF_STRING, ID_LABEL_PROPERTIES, "Properties"))
        return;
    POINT ptCursor = {};
    ::GetCursorPos(&ptCursor);
    // TPM_RETURNCMD makes the menu return the chosen command instead of posting it. Any other
    // result, including a dismissed menu, ends here.
    if (menu.TrackPopupMenu(TPM_NONOTIFY | TPM_RETURNCMD, ptCursor.x, ptCursor.y, pChart) !=
        static_cast<BOOL>(ID_LABEL_PROPERTIES))
        return;
    CLabelDlg dlg;
    dlg.m_pLabel = this;
    dlg.DoModal();
}
