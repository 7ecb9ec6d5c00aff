/*
 * Base behaviour of the calibration message dialogs. The host is taken from the page at the first
 * initialization. A registration is posted to the frame on every initialization and removed on
 * destroy. On each showing the dialog is placed from the page's stored rectangle and its texts are
 * filled, unless the page host is still initializing. Texts are looked up by adding the page's
 * language offset to the id. Edit fields are read through a temporary attached CEdit and a filter.
 * Progress comes from the page's range and position.
 */
#include "sensorpages/CCalibMsgDialog.h"

#include "framework/CEdit.h"
#include "framework/CProgressCtrl.h"
#include "measurement/CEditInputAdapter.h"
#include "measurement/CMeasureAdjustHelpers.h"
#include "protocol/CComPort.h"
#include "resources/resource_calibration.h"
#include "sensorpages/CCalibHost.h"
#include "sensorpages/CDlgSensorCalibration.h"
#include "shell/CPageHost.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CCalibMsgDialog, CDialog)

BEGIN_MESSAGE_MAP(CCalibMsgDialog, CDialog)
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace
{
// Sent as the lParam of every registration message.
constexpr LPARAM REGISTER_LPARAM = 999;
} // namespace

CCalibMsgDialog::CCalibMsgDialog(UINT nIDTemplate, CDlgSensorCalibration* pPage, UINT nRegisterMessage)
    : CDialog(nIDTemplate, pPage), m_pPage(pPage), m_nRegisterMessage(nRegisterMessage)
{
}

BOOL CCalibMsgDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The host is fetched once; until then m_pMainFrame points at CCalibHost::None(), so calls
    // made before this do nothing.
    if (m_bFirstInit)
    {
        m_pMainFrame = &m_pPage->GetCalibHost();
        m_bFirstInit = 0;
    }
    // Every showing enters the dialog in the frame's table again: its slot was freed when it last closed.
    if (m_nRegisterMessage != 0)
        m_pPage->GetPageHost().PostToFrame(m_nRegisterMessage, reinterpret_cast<WPARAM>(this),
                                           REGISTER_LPARAM);
    return TRUE;
}

void CCalibMsgDialog::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // Hiding, or a showing while the page host is still initializing, neither moves the dialog nor
    // refills its texts.
    if (!bShow || m_pPage->GetPageHost().IsInitPending())
        return;
    Place();
    FillTexts();
}

void CCalibMsgDialog::OnDestroy()
{
    m_pPage->GetPageHost().UnregisterPointer(this);
    CDialog::OnDestroy();
}

BOOL CCalibMsgDialog::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Only dialogs that keep the wait cursor check the frame; returning TRUE stops the default
    // handling from replacing the cursor.
    if (KeepsWaitCursor() && m_pMainFrame->IsWaitCursorOn())
    {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CCalibMsgDialog::Place()
{
    const Placement placement = GetPlacement();
    if (placement == Placement::Never)
        return;
    // m_bFirstDlgShow on the page is consumed by the first such dialog, so that dialog alone keeps
    // the system's position and later ones are placed.
    if (placement == Placement::NotOnFirstShow && m_pPage->m_bFirstDlgShow == 1)
    {
        m_pPage->m_bFirstDlgShow = 0;
        return;
    }
    // Nothing stored yet: the dialog stays where the system put it rather than shrink to nothing.
    const CRect& rc = m_pPage->m_rcMsgDlg;
    if (rc.IsRectEmpty())
        return;
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCalibMsgDialog::StorePosition()
{
    GetWindowRect(m_pPage->m_rcMsgDlg);
}

int CCalibMsgDialog::GetLanguage() const
{
    return m_pPage->GetLanguageOffset();
}

CComPort& CCalibMsgDialog::Engine() const
{
    return m_pPage->Engine();
}

CString CCalibMsgDialog::LoadText(UINT nId, bool& bAllFound)
{
    CString str;
    // The language offset shifts the id, so each language's strings lie at the same distance from
    // the base id; with an offset of 0 the base id itself is loaded.
    if (str.LoadString(nId + static_cast<UINT>(GetLanguage())))
        m_strLookup = str;
    else
        bAllFound = false;
    return m_strLookup;
}

void CCalibMsgDialog::SetItemText(int iControl, UINT nId, bool& bAllFound)
{
    SetDlgItemText(iControl, LoadText(nId, bAllFound));
}

void CCalibMsgDialog::SetCaption(UINT nId, bool& bAllFound)
{
    SetWindowText(LoadText(nId, bAllFound));
}

double CCalibMsgDialog::GetEditValue(int iControl, BYTE& bBusy, const char* pszAllowed)
{
    auto* pEdit = static_cast<CEdit*>(GetDlgItem(iControl));
    if (pEdit == nullptr)
        return 0.0;
    CEdit edit;
    // A temporary CEdit wraps the control's handle for the input adapter and is detached before it
    // goes out of scope, so the window stays with the dialog.
    edit.Attach(pEdit->GetSafeHwnd());
    CEditInputAdapter input(edit);
    CString strText = CMeasureAdjustHelpers::FilterEditText(input, bBusy, pszAllowed, GetLanguage());
    edit.Detach();
    // std::atof reads only "." as the decimal point, so "12,5" is turned into "12.5" and gives
    // 12.5.
    strText.Replace(',', '.');
    return std::atof(strText);
}

void CCalibMsgDialog::UpdateProgressBar()
{
    if (CWnd* pBar = GetDlgItem(IDC_CALIB_PROGRESS))
    {
        // PBM_SETRANGE32 takes the low bound in wParam and the high bound in lParam, so the bar
        // runs from 0 to m_iProgressRange.
        pBar->SendMessage(PBM_SETRANGE32, 0, m_pPage->m_iProgressRange);
        pBar->SendMessage(PBM_SETPOS, static_cast<WPARAM>(m_pPage->m_iProgressPos));
    }
}

void CCalibMsgDialog::ShowItem(int iControl, bool bShow)
{
    if (CWnd* pItem = GetDlgItem(iControl))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
