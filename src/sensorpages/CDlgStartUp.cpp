/*
 * Runs the start-up search dialog. Showing it closes any open port, sets its texts and asks the
 * frame for a timer that starts the search. The engine is attached in the first OnInitDialog and
 * detached in OnDestroy, and it drives the progress methods through the start-up role. Those
 * methods keep the bar position in m_iProgressPos and, while mirroring is on, draw a per-row
 * percentage in the connection page's list. After a failure, Search again restarts the engine's
 * search in the mode chosen by the checkbox. Exit and closing post WM_CLOSE to the frame.
 */
#include "sensorpages/CDlgStartUp.h"

#include "controls/ControlTexts.h"
#include "framework/CDC.h"
#include "framework/CDataExchange.h"
#include "framework/CWinApp.h"
#include "protocol/CComPort.h"
#include "protocol/ComPortTimers.h"
#include "ports/CPortManGui.h"
#include "resources/resource.h"
#include "sensorpages/CDlgSensorConnection.h"
#include "sensorpages/CSearchProgressList.h"
#include "shell/PointerTable.h"
#include "sensorpages/SensorPageTexts.h"
#include "shell/ProgramInfo.h"
#include "shell/CEnvironment.h"
#include "shell/CPageHost.h"
#include "shell/ShellMessages.h"
#include "shell/ShellTexts.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgStartUp, CDialog)

BEGIN_MESSAGE_MAP(CDlgStartUp, CDialog)
ON_WM_SHOWWINDOW()
ON_WM_CTLCOLOR()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_STARTUP_SEARCH_AGAIN, OnSearchAgain)
ON_BN_CLICKED(IDC_STARTUP_EXIT, OnExit)
ON_BN_CLICKED(IDC_STARTUP_INFO, OnInfo)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_STARTUP_PROGRESS, OnProgressCustomDraw)
END_MESSAGE_MAP()

namespace
{
// Painted behind the dialog and its listed controls by OnCtlColor; both brushes are created in
// this colour.
const COLORREF STARTUP_BACKGROUND = RGB(190, 210, 250);
// A port is split into 29 sub-steps, so a list cell rises by 100/29, about 3.45 percent, per
// sub-step.
constexpr int SUB_STEPS_PER_PORT = 29;
constexpr double CELL_PERCENT_PER_SUB_STEP = 100.0 / SUB_STEPS_PER_PORT;
constexpr int FULL_PERCENT = 100;
// How long after showing the frame's TIMER_START_SEARCH fires, so the search starts from the timer
// rather than inside the show message.
constexpr UINT START_SEARCH_DELAY_MS = 200;
constexpr LPARAM STARTUP_REGISTER_VALUE = 456;
} // namespace

CDlgStartUp::CDlgStartUp(CWnd* pParent, void*)
    : CDialog(IDD_DLG_STARTUP, pParent), m_brDialog(STARTUP_BACKGROUND), m_brControls(STARTUP_BACKGROUND)
{
}

// Destroying an existing window still runs OnDestroy, which detaches the dialog from the engine.
CDlgStartUp::~CDlgStartUp()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void CDlgStartUp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STARTUP_TEXT, m_wndText);
    DDX_Control(pDX, IDC_STARTUP_DEFAULT, m_btnDefault);
    DDX_Control(pDX, IDC_STARTUP_SEARCH_AGAIN, m_btnSearchAgain);
    DDX_Control(pDX, IDC_STARTUP_EXIT, m_btnExit);
    DDX_Control(pDX, IDC_STARTUP_INFO, m_btnInfo);
    DDX_Control(pDX, IDC_STARTUP_PROGRESS, m_ctlProgress);
    DDX_Control(pDX, IDC_STARTUP_SEARCH_ALL, m_chkSearchAll);
}

// Registration, engine attach, language offset and progress list are set only on the first
// initialisation. The logo and the title are set on every one, and the title from IDR_MAINFRAME is
// also sent to the frame.
BOOL CDlgStartUp::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_bFirstInit)
    {
        m_pMainFrame->RegisterPointerDirect(this, STARTUP_REGISTER_VALUE, REGISTER_KIND_DLG_STARTUP);
        m_pMainFrame->GetComPort().COM_AttachStartUp(this);
        m_bEngineAttached = true;
        m_iLanguageOffset = m_pMainFrame->GetLanguageOffset();
        // The connection page's list, once it has registered (a test may have attached another list).
        if (m_pProgressList == nullptr)
            m_pProgressList = m_pMainFrame->GetPointers().pDlgSensorConnection;
        m_bFirstInit = false;
    }
    if (m_wndLogo.CreateFromStatic(GetDlgItem(IDC_STARTUP_LOGO)))
    {
        m_wndLogo.LoadBitmapResource(IDB_LOGO);
        m_wndLogo.SetFitMode(CBitmapViewWnd::FIT_STRETCH);
    }
    CString strTitle;
    strTitle.LoadString(IDR_MAINFRAME);
    SetWindowText(strTitle);
    m_pMainFrame->SendToFrame(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strTitle.GetString()));
    return TRUE;
}

// Uses the language offset read at the first initialisation; before that the offset is 0.
CString CDlgStartUp::LoadText(UINT nId) const
{
    CString str;
    str.LoadString(nId + m_iLanguageOffset);
    return str;
}

// A missing string leaves the control's text as it is.
void CDlgStartUp::SetControlText(CWnd& wnd, UINT nId)
{
    const CString str = LoadText(nId);
    if (!str.IsEmpty())
        wnd.SetWindowText(str);
}

// Hiding ends the progress display. Showing resets the texts, ticks "search all", closes any open
// port and schedules the search start on the frame timer.
void CDlgStartUp::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow)
    {
        HideSearchProgress();
        return;
    }
    m_btnDefault.SetFocus();
    SetControlText(m_btnExit, IDS_EXIT);
    m_btnExit.ShowWindow(SW_SHOW);
    SetControlText(m_wndText, IDS_STARTUP_SEARCHING);
    m_wndText.ShowWindow(SW_SHOW);
    SetControlText(m_chkSearchAll, IDS_STARTUP_SEARCH_ALL);
    m_chkSearchAll.SetCheck(BST_CHECKED);
    CComPort& port = m_pMainFrame->GetComPort();
    if (port.m_pPort)
        port.m_pPort->ClosePort(false);
    m_pMainFrame->SetFrameTimer(TIMER_START_SEARCH, START_SEARCH_DELAY_MS);
}

// The dialog itself and the five listed controls get the background colour with transparent text.
// Other controls, and calls without a window, keep the base brush.
HBRUSH CDlgStartUp::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd == nullptr)
        return hBrush;
    if (pWnd->GetSafeHwnd() == GetSafeHwnd())
    {
        pDC->SetBkColor(STARTUP_BACKGROUND);
        pDC->SetBkMode(TRANSPARENT);
        return m_brDialog;
    }
    switch (pWnd->GetDlgCtrlID())
    {
        case IDC_STARTUP_TEXT:
        case IDC_STARTUP_SEARCH_AGAIN:
        case IDC_STARTUP_EXIT:
        case IDC_STARTUP_PROGRESS:
        case IDC_STARTUP_SEARCH_ALL:
            pDC->SetBkColor(STARTUP_BACKGROUND);
            pDC->SetTextColor(RGB(0, 0, 0));
            pDC->SetBkMode(TRANSPARENT);
            return m_brControls;
        default:
            return hBrush;
    }
}

BOOL CDlgStartUp::PreTranslateMessage(MSG* pMsg)
{
    // Escape never closes the dialog.
    if (pMsg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgStartUp::PostCloseToFrame()
{
    m_pMainFrame->PostToFrame(WM_CLOSE, 0, 0);
}

// Detaches only if OnInitDialog attached, so the engine keeps no pointer to a destroyed dialog.
void CDlgStartUp::OnDestroy()
{
    if (m_bEngineAttached)
    {
        m_pMainFrame->GetComPort().COM_AttachStartUp(nullptr);
        m_bEngineAttached = false;
    }
    CDialog::OnDestroy();
}

void CDlgStartUp::StartUp_Hide()
{
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

// Default lets the dialog handle the close first; then the frame is asked to close as well.
void CDlgStartUp::OnClose()
{
    Default();
    PostCloseToFrame();
}

void CDlgStartUp::OnExit()
{
    PostCloseToFrame();
}

// The retry controls stay hidden while the new search runs, and ShowSearchFailed brings them back.
// A ticked box searches all ports; otherwise the ordinary search runs.
void CDlgStartUp::OnSearchAgain()
{
    SetControlText(m_wndText, IDS_STARTUP_SEARCHING);
    m_btnSearchAgain.ShowWindow(SW_HIDE);
    m_btnInfo.ShowWindow(SW_HIDE);
    m_chkSearchAll.ShowWindow(SW_HIDE);
    const int iMode = m_chkSearchAll.GetCheck() == BST_CHECKED ? CHECK_SEARCH_ALL_PORTS : CHECK_SEARCH;
    m_pMainFrame->GetComPort().COM_CheckConnectionIfQbxUsbTyp(iMode);
}

void CDlgStartUp::OnInfo()
{
    CString strText;
    strText.Format("TQ5 (%s %s)\n%s\n\n%s", LoadText(IDS_VERSION).GetString(), APPLICATION_VERSION,
                   NOTICE_LINE,
                   CEnvironment::ApplyOemModelNames(LoadText(IDS_SUPPORTED_SENSORS)).GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
}

// Leaves all drawing of the bar to the control itself.
void CDlgStartUp::OnProgressCustomDraw(NMHDR*, LRESULT* pResult)
{
    *pResult = CDRF_DODEFAULT;
}

// The range is set again along with every position.
void CDlgStartUp::ApplyProgress()
{
    if (!m_ctlProgress.GetSafeHwnd())
        return;
    m_ctlProgress.SetRange32(0, m_iProgressRange);
    m_ctlProgress.SetPos(m_iProgressPos);
}

// A count of 0 or less is treated as 1, so the step sizes stay finite. For example, 4 ports give
// 100/(29*4) ≈ 0.862 per sub-step and 25 per port.
void CDlgStartUp::InitSearchProgress(int nPorts)
{
    m_iPortCount = nPorts > 0 ? nPorts : 1;
    m_iPortsDone = 0;
    m_iSubSteps = 0;
    m_iRowUnderTest = -1;
    if (m_ctlProgress.GetSafeHwnd())
        m_ctlProgress.ShowWindow(SW_SHOW);
    m_bSearching = true;
    m_iProgressPos = 0;
    m_dStepPerSubStep = 100.0 / (SUB_STEPS_PER_PORT * m_iPortCount);
    m_dStepPerPort = SUB_STEPS_PER_PORT * m_dStepPerSubStep;
    m_iProgressRange = 100;
    ApplyProgress();
}

void CDlgStartUp::AdvanceSearchProgress(int iKind)
{
    double dStep = 0.0;
    if (iKind == 0)
    {
        ++m_iSubSteps;
        dStep = m_dStepPerSubStep;
    }
    else if (iKind == 1)
        dStep = m_dStepPerPort;
    // The bar holds whole positions: the fraction is lost at every step.
    m_iProgressPos = static_cast<int>(m_iProgressPos + dStep);
    // For example, with one port each sub-step adds about 3.45, so the position reads 3, 6, 9 and
    // so on.
    ApplyProgress();
    // The list cell follows the count of sub-steps rather than the bar. After 29 sub-steps it
    // reaches 100, which is also the cap.
    if (m_bMirrorToList && IsValidListRow(m_iRowUnderTest))
        m_pProgressList->SetRowProgress(
            m_iRowUnderTest,
            std::min(FULL_PERCENT, static_cast<int>(m_iSubSteps * CELL_PERCENT_PER_SUB_STEP)));
}

void CDlgStartUp::SetSearchedPort(int iRow)
{
    // iRow is the count of ports still left. With 4 ports and iRow 3 the position becomes (4-3)*25
    // = 25. Since iRow equals the port count gives 0, the position stays unchanged.
    const int iPos = static_cast<int>((m_iPortCount - iRow) * m_dStepPerPort);
    if (iPos > 0)
        m_iProgressPos = iPos;
    ApplyProgress();
    if (m_bMirrorToList)
    {
        // The port just finished, then the port now under test.
        if (iRow + 1 < m_iPortCount && IsValidListRow(iRow + 1))
            m_pProgressList->SetRowProgress(iRow + 1, std::min(FULL_PERCENT, m_iProgressPos * m_iPortCount));
        // An iRow at or beyond the port count leaves the row under test as it was.
        if (iRow < m_iPortCount)
        {
            m_iRowUnderTest = iRow;
            if (IsValidListRow(iRow))
                m_pProgressList->BeginRowProgress(iRow);
        }
    }
    // The sub-step count restarts for the next port.
    ++m_iPortsDone;
    m_iSubSteps = 0;
}

void CDlgStartUp::HideSearchProgress()
{
    if (m_ctlProgress.GetSafeHwnd())
        m_ctlProgress.ShowWindow(SW_HIDE);
    m_bSearching = false;
    if (!m_bMirrorToList)
        return;
    // Ends progress on every row below the port count. Mirroring then stops, so a later search
    // mirrors only after SetListProgress is called again.
    for (int iRow = 0; iRow < m_iPortCount; ++iRow)
    {
        if (IsValidListRow(iRow))
            m_pProgressList->EndRowProgress(iRow);
    }
    m_bMirrorToList = false;
}

bool CDlgStartUp::IsValidListRow(int iRow) const
{
    return m_pProgressList != nullptr && iRow >= 0 && iRow < m_pProgressList->GetProgressRowCount();
}

// Ends the progress, then offers a new search by showing the controls that OnSearchAgain hid.
void CDlgStartUp::ShowSearchFailed()
{
    HideSearchProgress();
    SetControlText(m_wndText, IDS_STARTUP_NOT_FOUND);
    SetControlText(m_btnSearchAgain, IDS_STARTUP_SEARCH_AGAIN);
    m_btnSearchAgain.ShowWindow(SW_SHOW);
    m_btnInfo.ShowWindow(SW_SHOW);
    m_chkSearchAll.ShowWindow(SW_SHOW);
}
