/*
 * One channel's pane shows its value, tare, minimum and maximum fields and offers tare,
 * minimum-reset and maximum-reset buttons acting on pipeline channel m_iChannel (0 is A, any other
 * B). Each field has a ready flag and its own one-shot timer, m_iFirstTimer plus the field:
 * SetFieldText clears the flag and arms the timer, and OnTimer sets the flag again after
 * FIELD_BLOCK_MS. SetHost supplies the pipeline and the language; the first initial update posts
 * the registration message given to the constructor once.
 */
#include "measurement/CChannelPane.h"

#include "controls/CResizableBar.h"
#include "framework/CDataExchange.h"
#include "measurement/CPaneHost.h"
#include "measurement/CMeasureHost.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasurementTexts.h"
#include "resources/resource.h"
#include "shell/CPaneRegistration.h"

IMPLEMENT_DYNAMIC(CChannelPane, CFormView)

BEGIN_MESSAGE_MAP(CChannelPane, CFormView)
ON_BN_CLICKED(IDC_CHANNEL_TARE, OnBtnTara)
ON_BN_CLICKED(IDC_CHANNEL_MIN_RESET, OnBtnMinReset)
ON_BN_CLICKED(IDC_CHANNEL_MAX_RESET, OnBtnMaxReset)
ON_WM_TIMER()
END_MESSAGE_MAP()

CChannelPane::CChannelPane(int iChannel, UINT nRegisterMessage, UINT_PTR iFirstTimer)
    : CFormView(IDD_FORM_CHANNEL), m_iChannel(iChannel), m_nRegisterMessage(nRegisterMessage),
      m_iFirstTimer(iFirstTimer)
{
}

void CChannelPane::SetHost(CPaneHost& host)
{
    m_pPaneHost = &host;
    // The measure host is fetched once here and kept.
    m_pMainFrame = &host.GetMeasureHost();
}

void CChannelPane::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHANNEL_VALUE, m_edValue);
    DDX_Control(pDX, IDC_CHANNEL_TARE_VALUE, m_edTare);
    DDX_Control(pDX, IDC_CHANNEL_MIN_VALUE, m_edMin);
    DDX_Control(pDX, IDC_CHANNEL_MAX_VALUE, m_edMax);
    DDX_Control(pDX, IDC_CHANNEL_TARE, m_btnTara);
    DDX_Control(pDX, IDC_CHANNEL_MIN_RESET, m_btnMinReset);
    DDX_Control(pDX, IDC_CHANNEL_MAX_RESET, m_btnMaxReset);
}

void CChannelPane::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // PostOnce works on a bool, so the BYTE flag is copied into one and written back with whatever
    // PostOnce left in it.
    bool bPending = m_bRegisterPending != 0;
    CPaneRegistration::PostOnce(this, m_nRegisterMessage, bPending);
    m_bRegisterPending = bPending ? 1 : 0;
}

// ---- Fields

BYTE& CChannelPane::ReadyFlag(int iField)
{
    // Any id other than tare, minimum or maximum selects the value field; FieldEdit picks the same
    // way, so flag and edit always agree.
    switch (iField)
    {
        case FIELD_TARE:
            return m_bTareReady;
        case FIELD_MIN:
            return m_bMinReady;
        case FIELD_MAX:
            return m_bMaxReady;
        default:
            return m_bValueReady;
    }
}

CEdit& CChannelPane::FieldEdit(int iField)
{
    switch (iField)
    {
        case FIELD_TARE:
            return m_edTare;
        case FIELD_MIN:
            return m_edMin;
        case FIELD_MAX:
            return m_edMax;
        default:
            return m_edValue;
    }
}

bool CChannelPane::IsFieldReady(int iField)
{
    return ReadyFlag(iField) != 0;
}

void CChannelPane::SetFieldText(int iField, const CString& strText)
{
    // Cleared before the timer is armed, so IsFieldReady answers false until it fires; a new text
    // arms the same timer id again.
    ReadyFlag(iField) = 0;
    SetTimer(m_iFirstTimer + static_cast<UINT_PTR>(iField), FIELD_BLOCK_MS);
    CString strShown;
    // The unit is appended and no type class is given.
    FormatValue(strShown, strText, nullptr, MODE_APPEND_UNIT);
    // Without the edit's window the text is lost, but the flag and timer are still set.
    if (FieldEdit(iField).GetSafeHwnd())
        FieldEdit(iField).SetWindowText(strShown);
}

CString CChannelPane::GetFieldText(int iField) const
{
    CString str;
    // The const_cast only serves the non-const FieldEdit; the edit is only read.
    CEdit& edit = const_cast<CChannelPane*>(this)->FieldEdit(iField);
    if (edit.GetSafeHwnd())
        edit.GetWindowText(str);
    return str;
}

void CChannelPane::OnTimer(UINT_PTR nIDEvent)
{
    // Ids outside m_iFirstTimer to m_iFirstTimer plus FIELD_MAX belong to the base class.
    if (nIDEvent < m_iFirstTimer || nIDEvent > m_iFirstTimer + FIELD_MAX)
    {
        CFormView::OnTimer(nIDEvent);
        return;
    }
    // Each field's timer fires once, and the offset from m_iFirstTimer names the field made ready.
    KillTimer(nIDEvent);
    ReadyFlag(static_cast<int>(nIDEvent - m_iFirstTimer)) = 1;
}

CString CChannelPane::FormatValue(CString& strOut, const CString& strValue, const char* pcTypeClass,
                                  int iMode, CString* pstrValue, CString* pstrUnit, int* piUnitStringId,
                                  int* piUnitCode, int* piDecimals, double* pdFactor)
{
    // The result is stored in strOut and also returned.
    strOut = FormatByTypeClass(m_iChannel, strValue, pcTypeClass, iMode, pstrValue, pstrUnit, piUnitStringId,
                               piUnitCode, piDecimals, pdFactor);
    return strOut;
}

// ---- Buttons

void CChannelPane::OnBtnTara()
{
    CValuePipeline& pipeline = m_pPaneHost->GetPipeline();
    BYTE& bTareOff = pipeline.m_sChannel[m_iChannel].bTareOff;
    // Each click toggles the flag, shows the caption for the new state, then has the pipeline tare
    // channel A or B.
    bTareOff = bTareOff ? 0 : 1;
    ShowTareCaption(bTareOff != 0);
    m_iChannel == 0 ? pipeline.OnTaraA() : pipeline.OnTaraB();
}

void CChannelPane::ShowTareCaption(bool bTareOff)
{
    CString strCaption;
    const int iLanguage = m_pPaneHost->GetMeasureHost().GetLanguageOffset();
    // The caption changes only when its string loads and the button has a window.
    if (strCaption.LoadString(static_cast<UINT>((bTareOff ? IDS_TARE_ON : IDS_TARE_OFF) + iLanguage)) &&
        m_btnTara.GetSafeHwnd())
        m_btnTara.SetWindowText(strCaption);
}

void CChannelPane::OnBtnMinReset()
{
    m_iChannel == 0 ? m_pPaneHost->GetPipeline().ResetMinA() : m_pPaneHost->GetPipeline().ResetMinB();
}

void CChannelPane::OnBtnMaxReset()
{
    m_iChannel == 0 ? m_pPaneHost->GetPipeline().ResetMaxA() : m_pPaneHost->GetPipeline().ResetMaxB();
}

void CChannelPane::RemoveTare()
{
    // Only a flag at 0 is toggled by OnBtnTara, which sets it to 1 and updates the caption;
    // otherwise nothing changes.
    if (m_pPaneHost->GetPipeline().m_sChannel[m_iChannel].bTareOff == 0)
        OnBtnTara();
}

void CChannelPane::EnableButtons(bool bEnable)
{
    for (CButton* pButton : {&m_btnTara, &m_btnMinReset, &m_btnMaxReset})
    {
        // Buttons without a window are skipped.
        if (pButton->GetSafeHwnd())
            pButton->EnableWindow(bEnable);
    }
}

// ---- Keys

BOOL CChannelPane::PreTranslateMessage(MSG* pMsg)
{
    // Alt pressed while the pane floats takes the focus from the pane; the message still reaches
    // the base class.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_MENU && CResizableBar::IsInFloatingBar(this))
        m_pPaneHost->TakeFocusFromPane();
    return CFormView::PreTranslateMessage(pMsg);
}
