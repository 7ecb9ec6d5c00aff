/*
 * Sets up and tears down the program around a single-document template of document, frame and
 * view. Startup keeps the main window hidden and, when a restart was requested, first waits for
 * the earlier instance. It then reads the command line and swaps the frame's resource menu for an
 * owner-drawn one. Shutdown releases the restart mutex after the framework's own exit work.
 * Status-pane timer messages are kept from starting idle processing, and the About and version
 * commands open modal dialogs.
 */
#include "app/CQbxUsbTq5App.h"

#include "framework/AfxInitControls.h"
#include "framework/AfxRes.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CDialog.h"
#include "framework/CSingleDocTemplate.h"
#include "resources/resource.h"
#include "app/AppRestart.h"
#include "shell/CDlgInfo.h"
#include "app/CMainFrame.h"
#include "app/CQbxUsbTq5Doc.h"
#include "app/CQbxUsbTq5View.h"

IMPLEMENT_DYNAMIC(CQbxUsbTq5App, CWinApp)

BEGIN_MESSAGE_MAP(CQbxUsbTq5App, CWinApp)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_VERSIONSNUMMERN, OnVersionNumbers)
END_MESSAGE_MAP()

CQbxUsbTq5App::CQbxUsbTq5App() : CWinApp("TQ5") {}

BOOL CQbxUsbTq5App::InitApplication()
{
    // The main window's first show command is set to hidden before the base initialisation runs.
    m_nCmdShow = SW_HIDE;
    return CWinApp::InitApplication();
}

BOOL CQbxUsbTq5App::InitInstance()
{
    // A wait that times out only warns the user; startup continues either way.
    if (IsRestartRequested() && !WaitForPreviousInstance(RESTART_WAIT_MS))
        AfxMessageBox("The previous instance of the program has not ended; this instance starts anyway.",
                      MB_OK | MB_ICONWARNING);
    SetRegistryKey(IDS_REGISTRY_KEY);
    // Called after SetRegistryKey, so the four-entry recent-file list is read from under that key.
    LoadStdProfileSettings(4);
    AfxInitRichEdit2();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQbxUsbTq5Doc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQbxUsbTq5View)));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // For a plain command line this creates the frame, document and view; a FALSE result ends the
    // program before any menu is swapped.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    // The owner-drawn menu replaces the resource menu, also as the menu the framework restores.
    // absent: a command line that made no frame.
    if (CMainFrame* pFrame = GetMainFrame())
    {
        if (HMENU hMenu = pFrame->CreateOwnerDrawnMenu())
        {
            HMENU hOld = pFrame->GetMenuHandle();
            ::SetMenu(pFrame->m_hWnd, hMenu);
            // The old menu is destroyed only after the new one is attached, so the window never
            // holds a destroyed menu.
            if (hOld != nullptr)
                ::DestroyMenu(hOld);
            pFrame->m_hMenuDefault = hMenu;
        }
    }
    return TRUE;
}

int CQbxUsbTq5App::ExitInstance()
{
    const int iExitCode = CWinApp::ExitInstance();
    // The base class's exit code is kept and returned after the mutex is released.
    ReleaseRestartMutex();
    return iExitCode;
}

// The frame's status-pane timers refresh the status bar themselves: they are no reason for the idle update.
BOOL CQbxUsbTq5App::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_TIMER && m_pMainWnd != nullptr && pMsg->hwnd == m_pMainWnd->m_hWnd &&
        CMainFrame::IsStatusPaneTimer(pMsg->wParam))
        return FALSE;
    return CWinApp::IsIdleMessage(pMsg);
}

CMainFrame* CQbxUsbTq5App::GetMainFrame() const
{
    // Null when there is no main window or when it is not a CMainFrame.
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

void CQbxUsbTq5App::OnAppAbout()
{
    CDlgInfo dlg;
    // absent: the frame has gone (the command comes during the close).
    if (CMainFrame* pFrame = GetMainFrame())
        dlg.m_iLanguageOffset = pFrame->GetLanguageOffset();
    dlg.DoModal();
}

void CQbxUsbTq5App::OnVersionNumbers()
{
    CDialog dlg(IDD_DLG_VERSIONSNUMMERN);
    dlg.DoModal();
}
