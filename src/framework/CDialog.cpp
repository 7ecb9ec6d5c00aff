/*
 * Makes dialog windows from templates. CreateDlgWindow hooks the object to the window during
 * CreateDialogParamA, so its message map handles the creation messages while AfxDlgProc stays the
 * system-side procedure. DoModal picks a top-level owner, locks the program's windows and disables
 * the owner. It then creates the window and runs RunModalLoop until EndDialog clears
 * m_bContinueModal; EndModal hides the dialog, gives the owner back its state and activation, and
 * destroys the window. OnInitDialog and OnOK go through UpdateData, and OnCommand drops control
 * notifications while UpdateData fills the controls.
 */
#include "framework/CDialog.h"

#include "framework/AfxExceptionReport.h"

#include "framework/AfxInitControls.h"
#include "framework/CDataExchange.h"
#include "framework/CProgramWindowsLock.h"
#include "framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace
{
// The dialog procedure behind the object's window procedure: everything not in the object's map gets
// the system's default dialog handling; WM_INITDIALOG lets the system set the first focus.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT nMsg, WPARAM, LPARAM)
{
    return nMsg == WM_INITDIALOG;
}

// Climbs parents while the window has WS_CHILD, giving the first one that is not a child; a null
// window gives null.
HWND TopLevelOf(HWND hWnd)
{
    while (hWnd != nullptr && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return hWnd;
}
} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

BOOL CDialog::CreateDlgWindow(CWnd* pWnd, LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    // Nothing is created for a null object, an object that already has a window, or a missing
    // template.
    if (pWnd == nullptr || pWnd->m_hWnd != nullptr || lpszTemplateName == nullptr)
        return FALSE;
    AfxInitCommonControls();
    // The hook is set just before the creation call and removed right after it, whether or not
    // creation succeeded.
    AfxHookWindowCreate(pWnd);
    HWND hWnd = ::CreateDialogParamA(AfxGetResourceHandle(), lpszTemplateName,
                                     pParentWnd ? pParentWnd->m_hWnd : nullptr, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    // A window that failed during its creation passed WM_NCDESTROY, where AfxWndProc detached the
    // object (and a self-deleting object is gone): it is not touched here.
    return hWnd != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    return CreateDlgWindow(this, lpszTemplateName, pParentWnd);
}

HWND CDialog::GetModalOwner() const
{
    // The owner is the parent's window, else the main window, climbed to its top-level window; a
    // dialog whose parent is a child control is thus owned by that control's frame.
    HWND hWnd = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    if (hWnd == nullptr)
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        hWnd = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    }
    return TopLevelOf(hWnd);
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd != nullptr || m_lpszTemplateName == nullptr)
        return -1;
    HWND hWndOwner = GetModalOwner();
    // The lock lives until DoModal returns, so it covers EndModal's clean-up as well.
    CProgramWindowsLock lock(hWndOwner);
    // Only an owner that was enabled on entry is disabled and enabled again later, so an owner
    // already disabled by an outer modal layer stays disabled.
    const BOOL bEnableOwner = hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner);
    if (bEnableOwner)
        ::EnableWindow(hWndOwner, FALSE);

    m_bModal = TRUE;
    m_bContinueModal = TRUE;
    m_nModalResult = -1;
    // ContinueModal is checked after creation because OnInitDialog may already have ended the
    // dialog (a failed UpdateData ends it with -1); then the loop is skipped and the result
    // stands.
    if (CreateDlgWindow(this, m_lpszTemplateName, CWnd::FromHandle(hWndOwner)) && ContinueModal())
    {
        lock.SetModalWindow(m_hWnd);
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }
    // Runs on every path, failed creation included, so the owner always gets back the state it
    // had.
    EndModal(hWndOwner, bEnableOwner);
    return m_nModalResult;
}

void CDialog::EndModal(HWND hWndOwner, BOOL bEnableOwner)
{
    m_bModal = FALSE;
    m_bContinueModal = FALSE;
    // Taken before the window is hidden, since hiding may move activation elsewhere.
    const bool bWasActive = m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd;
    if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // The owner is enabled before the dialog goes, so that activation returns to it.
    if (bEnableOwner && ::IsWindow(hWndOwner))
        ::EnableWindow(hWndOwner, TRUE);
    if (bWasActive && hWndOwner != nullptr && ::IsWindow(hWndOwner))
        ::SetActiveWindow(hWndOwner);
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CDialog::RunModalLoop()
{
    CWinThread* pThread = AfxGetThread();
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG msg;
    while (ContinueModal())
    {
        // Idle work runs only while bIdle is set and the queue is empty; OnModalIdle is called
        // with a rising count until it returns FALSE, after which GetMessageA blocks until a
        // message comes.
        if (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            BOOL bMore = FALSE;
            AfxCallGuarded([&] { bMore = OnModalIdle(lIdleCount++); });
            bIdle = bMore;
            continue;
        }
        // GetMessageA returns 0 only for WM_QUIT; its exit code in msg.wParam is posted again so
        // the outer loop also ends.
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            // The application is quitting: leave this loop and let the outer one see WM_QUIT.
            ::PostQuitMessage((int)msg.wParam);
            m_nModalResult = -1;
            return;
        }
        AfxCallGuarded(
            [&]
            {
                // With no thread object, pre-translation starts from the dialog's own window
                // instead.
                const BOOL bTaken = pThread != nullptr ? pThread->PreTranslateMessage(&msg)
                                                       : WalkPreTranslateTree(m_hWnd, &msg);
                if (!bTaken)
                {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
            });
        // A message the thread counts as worth an idle pass (any message, without a thread object)
        // restarts idle processing at count 0.
        if (pThread == nullptr || pThread->IsIdleMessage(&msg))
        {
            bIdle = TRUE;
            lIdleCount = 0;
        }
    }
}

BOOL CDialog::OnModalIdle(LONG lCount)
{
    // The application's idle update keeps the main window's panes current while the dialog runs.
    CWinThread* pThread = AfxGetThread();
    // Only the first idle pass runs the application's idle work; every pass sends WM_KICKIDLE, and
    // idling goes on while the dialog answers nonzero.
    if (lCount == 0 && pThread != nullptr)
        pThread->OnIdle(0);
    return ContinueModal() && SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lCount) != 0;
}

void CDialog::EndDialog(int nResult)
{
    if (!m_bModal)
    {
        if (m_hWnd != nullptr)
            ShowWindow(SW_HIDE);
        return;
    }
    // A second EndDialog before the loop has ended keeps the first result: OnOK then OnCancel in
    // the same message still returns IDOK.
    if (!m_bContinueModal)
        return;
    m_nModalResult = nResult;
    m_bContinueModal = FALSE;
    // Wakes the loop when the call came from outside a dispatched message.
    if (m_hWnd != nullptr)
        PostMessage(WM_NULL);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    // A failure ends the dialog with -1 before its loop starts; DoModal's ContinueModal check then
    // skips the loop.
    if (!UpdateData(FALSE))
    {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // When UpdateData(TRUE) fails the dialog stays open, with no result set.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only notifications from controls (lParam is their window) are dropped, and only while this
    // dialog is the lockout window; menu and accelerator commands pass.
    if (lParam != 0 && AfxGetLockoutNotifyWindow() == m_hWnd)
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Only key messages reach IsDialogMessageA, so mouse and other messages are dispatched
    // normally; TRUE means the message was used for navigation.
    if (m_hWnd == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    // WM_NEXTDLGCTL with lParam TRUE takes wParam as the control's handle; a null control does
    // nothing.
    if (pWndCtrl != nullptr)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::NextDlgCtrl() const
{
    // With lParam 0, wParam 0 moves the focus to the next tab stop and wParam 1 (PrevDlgCtrl) to
    // the previous one.
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}
