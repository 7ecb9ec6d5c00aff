/*
 * A dialog edits one CPlotLabel: border, background colour, alignment, linked curve, transparency,
 * and font with text colour. OnInitDialog copies the label into members and combo boxes; OnApply
 * and OnOK copy them back and repaint the chart. Every control change only enables the Apply
 * button, except the font choice, which OnFont writes to the label at once. m_pLabel must be set
 * before the dialog opens; while it is null, the controls stay unfilled and nothing is applied.
 */
#include "charting/CLabelDlg.h"

#include "charting/CPlotHost.h"
#include "charting/CPlotLabel.h"
#include "charting/ColorPickMessages.h"
#include "framework/CDataExchange.h"
#include "framework/CFontDialog.h"
#include "resources/resource_chartdlg.h"

BEGIN_MESSAGE_MAP(CLabelDlg, CDialog)
ON_BN_CLICKED(IDC_APPLY, OnApply)
ON_BN_CLICKED(IDC_LABELFONT, OnFont)
ON_BN_CLICKED(IDC_LABELBORDER, OnSettingChanged)
ON_BN_CLICKED(IDC_LABELTRANSPARENT, OnSettingChanged)
ON_CBN_SELCHANGE(IDC_LABELALIGN, OnSettingChanged)
ON_CBN_SELCHANGE(IDC_LABELCURVE, OnSettingChanged)
ON_MESSAGE(WM_COLORPICK_CHANGED, OnColourChanged)
END_MESSAGE_MAP()

CLabelDlg::CLabelDlg(CWnd* pParent) : CDialog(IDD_LABEL_PROPERTIES, pParent) {}

void CLabelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LABELCURVE, m_cbCurve);
    DDX_Control(pDX, IDC_PROP_COLOR, m_btnBackColor);
    DDX_Control(pDX, IDC_LABELALIGN, m_cbAlign);
    DDX_Check(pDX, IDC_LABELBORDER, m_bBorder);
    DDX_CBIndex(pDX, IDC_LABELALIGN, m_iAlign);
    DDX_CBIndex(pDX, IDC_LABELCURVE, m_iCurve);
    DDX_Check(pDX, IDC_LABELTRANSPARENT, m_bTransparent);
}

BOOL CLabelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pLabel == nullptr)
        return TRUE;
    m_bBorder = m_pLabel->m_bBorder;
    m_btnBackColor.SetColor(m_pLabel->m_crBackColor);
    m_cbAlign.ResetContent();
    for (LPCSTR lpszAlign : {"Left", "Centered", "Right"})
        m_cbAlign.AddString(lpszAlign);
    m_iAlign = m_pLabel->m_iAlign;
    m_bTransparent = m_pLabel->m_bTransparent;
    m_cbCurve.ResetContent();
    const CPlotHost& chart = *m_pLabel->m_pGraph;
    PlotCurveInfo curve;
    // Each curve becomes an entry such as "01 Title". The loop stops at the first index for which
    // GetCurveInfo returns false.
    for (int n = 0; chart.GetCurveInfo(n, curve); ++n)
    {
        CString strEntry;
        strEntry.Format("%02d %s", n + 1, (LPCSTR)curve.strTitle);
        m_cbCurve.AddString(strEntry);
    }
    m_iCurve = m_pLabel->m_iCurve;
    // The combo lists are filled before this call so that the stored selection indices exist in
    // them.
    UpdateData(FALSE);
    return TRUE;
}

void CLabelDlg::OnApply()
{
    if (m_pLabel == nullptr)
        return;
    UpdateData(TRUE);
    m_pLabel->m_bBorder = m_bBorder;
    m_pLabel->m_crBackColor = m_btnBackColor.GetShownColor();
    m_pLabel->m_iAlign = m_iAlign;
    m_pLabel->m_iCurve = m_iCurve;
    m_pLabel->m_bTransparent = m_bTransparent;
    // The plot window may be absent, in which case the label is changed without a repaint.
    if (CWnd* pChart = m_pLabel->m_pGraph->GetPlotWnd())
        pChart->Invalidate(TRUE);
    // Apply stays disabled until OnSettingChanged runs again.
    GetDlgItem(IDC_APPLY)->EnableWindow(FALSE);
}

void CLabelDlg::OnOK()
{
    OnApply();
    CDialog::OnOK();
}

void CLabelDlg::OnFont()
{
    CFontDialog dlg(nullptr, CF_EFFECTS | CF_SCREENFONTS, nullptr, this);
    if (m_pLabel == nullptr || dlg.DoModal() != IDOK)
        return;
    LOGFONTA lf;
    dlg.GetCurrentFont(&lf);
    // The font and text colour reach the label here, before Apply; Apply only repaints.
    m_pLabel->SetFont(lf);
    m_pLabel->m_crText = dlg.GetColor();
    OnSettingChanged();
}

void CLabelDlg::OnSettingChanged()
{
    GetDlgItem(IDC_APPLY)->EnableWindow(TRUE);
}

LRESULT CLabelDlg::OnColourChanged(WPARAM, LPARAM)
{
    OnSettingChanged();
    return 0;
}
