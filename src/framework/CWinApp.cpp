/*
 * Holds the process's application object and the free functions that reach it. Each constructed
 * CWinApp becomes the current one in s_pApp, and its destructor hands s_pApp back to the one it
 * replaced. AfxWinMain fills in the instance, command line and name, then runs InitApplication,
 * InitInstance and Run under AfxCallGuarded. Each profile call opens
 * HKCU\Software\<key>\<profile>\<section> afresh and closes it through KeyHolder. Every message
 * box passes through AfxShowMessageBox, which locks the program's windows and goes to a
 * replaceable hook when one is set.
 */
#include "framework/CWinApp.h"

#include "framework/AfxExceptionReport.h"
#include "framework/AfxRes.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CPrintDialog.h"
#include "framework/CProgramWindowsLock.h"
#include "framework/CWnd.h"

#include <cstdlib>

#include <memory>
#include <utility>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace
{
// The newest live application. m_pPrevApp keeps the one it replaced, so an inner application hands
// the outer one back when it ends.
CWinApp* s_pApp = nullptr;
// A function-local static is built on its first call, whatever the order in which the program's
// static objects are initialized.
AFX_MSGBOX_HOOK& MessageBoxHook()
{
    static AFX_MSGBOX_HOOK s_hook;
    return s_hook;
}
// When non-empty, replaces whatever key SetRegistryKey is given; this holds for every application
// object in the process.
CString& RegistryKeyOverride()
{
    static CString s_strKey;
    return s_strKey;
}

// Value lengths read from the registry are bounded so a damaged profile cannot exhaust memory.
constexpr DWORD kMaxProfileValue = 1024 * 1024;
} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pPrevApp(s_pApp)
{
    s_pApp = this;
    m_nThreadID = ::GetCurrentThreadId();
    m_bAutoDelete = FALSE;
    if (lpszAppName != nullptr)
        m_strAppName = lpszAppName;
}

CWinApp::~CWinApp()
{
    // Each template was handed over by AddDocTemplate, so the list owns it and the destructor
    // deletes it here.
    for (POSITION pos = m_templateList.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    // These handles are the printer settings taken over in GetPrinterDeviceDefaults or
    // OnFilePrintSetup.
    if (m_hDevMode != nullptr)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr)
        ::GlobalFree(m_hDevNames);
    // The previous application is restored only while this one is still current, so objects
    // destroyed out of order leave s_pApp unchanged.
    if (s_pApp == this)
        s_pApp = m_pPrevApp;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return (int)m_msgCur.wParam;
}

int CWinApp::Run()
{
    // With no main window, a quit message with code 0 is queued before the loop starts, so the
    // loop ends when it reaches that message.
    if (m_pMainWnd == nullptr)
        ::PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT)
{
    HWND hWndOwner = ::GetActiveWindow();
    // The owner is the main window only while it is visible and enabled. Otherwise it is the
    // thread's active window, which may be null, in which case the box has no owner.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr && m_pMainWnd->IsWindowVisible() &&
        m_pMainWnd->IsWindowEnabled())
        hWndOwner = m_pMainWnd->m_hWnd;
    return AfxShowMessageBox(hWndOwner, lpszPrompt, m_strAppName, nType);
}

// --- documents and the command line -------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A null template is ignored rather than stored.
    if (pTemplate != nullptr)
        m_templateList.AddTail(pTemplate);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(rPosition));
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    if (m_templateList.IsEmpty())
        return nullptr;
    // Only the first template opens documents, for a new one (null name) as well as for a file. An
    // empty list gives null.
    return static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(lpszFileName);
}

void CWinApp::OnFileNew()
{
    OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // Index 0 is the program itself. Each later argument goes to ParseParam with its leading '-'
    // or '/' removed. For example, "app.exe /p doc.txt" gives ParseParam("p", TRUE, FALSE), then
    // ParseParam("doc.txt", FALSE, TRUE).
    for (int i = 1; i < __argc; ++i)
    {
        const char* pszParam = __argv[i];
        const BOOL bFlag = pszParam[0] == '-' || pszParam[0] == '/';
        rCmdInfo.ParseParam(bFlag ? pszParam + 1 : pszParam, bFlag, i == __argc - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand)
    {
        case CCommandLineInfo::FileNew:
            // The application's map decides what a new document is (normally CWinApp::OnFileNew).
            if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
                OnFileNew();
            // The new document counts as a success only if a main window exists afterwards.
            return m_pMainWnd != nullptr;
        case CCommandLineInfo::FileOpen:
            // The file must open and a main window must exist; OpenDocumentFile returns null when
            // there is no template.
            return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr && m_pMainWnd != nullptr;
        case CCommandLineInfo::FileNothing:
            return TRUE;
        default:
            // No other shell command is carried out here, and each one reports failure.
            return FALSE;
    }
}

BOOL CWinApp::GetPrinterDeviceDefaults(tagPDA* pPrintDlg)
{
    // The default printer is looked up only on the first call; later calls reuse the stored
    // handles.
    if (m_hDevNames == nullptr)
    {
        // The default printer, without showing the dialog.
        CPrintDialog dlg(TRUE, PD_RETURNDEFAULT);
        const bool bFound = dlg.DoModal() == IDOK && dlg.m_pd.hDevNames != nullptr;
        if (bFound)
        {
            // The handles move into the application and are cleared in the dialog's structure, so
            // only the application holds them until its destructor frees them.
            m_hDevMode = dlg.m_pd.hDevMode;
            m_hDevNames = dlg.m_pd.hDevNames;
            dlg.m_pd.hDevMode = nullptr;
            dlg.m_pd.hDevNames = nullptr;
        }
        if (!bFound)
            return FALSE;
    }
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(TRUE);
    // The dialog starts from the current settings. Whatever handles it leaves in m_pd afterwards
    // become the application's.
    dlg.m_pd.hDevMode = m_hDevMode;
    dlg.m_pd.hDevNames = m_hDevNames;
    dlg.DoModal();
    // The settings stay the application's whatever the operator chose.
    m_hDevMode = dlg.m_pd.hDevMode;
    m_hDevNames = dlg.m_pd.hDevNames;
    dlg.m_pd.hDevMode = nullptr;
    dlg.m_pd.hDevNames = nullptr;
}

// --- profile --------------------------------------------------------------------------------------

void CWinApp::SetRegistryKeyOverride(LPCSTR lpszRegistryKey)
{
    RegistryKeyOverride() = lpszRegistryKey ? lpszRegistryKey : "";
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    const CString& strOverride = RegistryKeyOverride();
    // A non-empty override wins. An override set with null is empty and lets the application's own
    // key through.
    m_strRegistryKey = strOverride.IsEmpty() ? CString(lpszRegistryKey) : strOverride;
    // The profile name defaults to the application name, and only when none was set before.
    if (m_strProfileName.IsEmpty())
        m_strProfileName = m_strAppName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString strKey;
    strKey.LoadString(nIDRegistryKey);
    SetRegistryKey(strKey);
}

HKEY CWinApp::GetAppRegistryKey()
{
    // With no registry key set, every profile read returns its default and every write fails.
    if (m_strRegistryKey.IsEmpty())
        return nullptr;
    CString strPath = "Software\\" + m_strRegistryKey + "\\" + m_strProfileName;
    HKEY hKey = nullptr;
    // RegCreateKeyExA creates any missing part of the path, so even a read leaves the keys in
    // place. The caller closes the returned key.
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, strPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr)
        return nullptr;
    HKEY hSectionKey = nullptr;
    if (::RegCreateKeyExA(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                          nullptr, &hSectionKey, nullptr) != ERROR_SUCCESS)
        hSectionKey = nullptr;
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

namespace
{
struct KeyCloser
{
    // unique_ptr calls its deleter only for a non-null pointer, so RegCloseKey never gets a null
    // key.
    void operator()(HKEY__* h) const { ::RegCloseKey(h); }
};
using KeyHolder = std::unique_ptr<HKEY__, KeyCloser>;
} // namespace

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    KeyHolder key(GetSectionKey(lpszSection));
    if (!key)
        return (UINT)nDefault;
    DWORD dwValue = 0;
    DWORD dwType = 0;
    DWORD dwCount = sizeof(dwValue);
    // Only a REG_DWORD of exactly four bytes counts. A missing value, another type or a failed
    // open returns nDefault, converted to UINT, so a default of -1 comes back as 0xFFFFFFFF.
    if (::RegQueryValueExA(key.get(), lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue),
                           &dwCount) != ERROR_SUCCESS ||
        dwType != REG_DWORD || dwCount != sizeof(dwValue))
        return (UINT)nDefault;
    return (UINT)dwValue;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    const CString strDefault(lpszDefault ? lpszDefault : "");
    KeyHolder key(GetSectionKey(lpszSection));
    if (!key)
        return strDefault;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    // The first query asks only for the size, which is checked against kMaxProfileValue before any
    // buffer is made.
    if (::RegQueryValueExA(key.get(), lpszEntry, nullptr, &dwType, nullptr, &dwCount) != ERROR_SUCCESS ||
        (dwType != REG_SZ && dwType != REG_EXPAND_SZ) || dwCount > kMaxProfileValue)
        return strDefault;
    CString strValue;
    // The buffer holds one byte more than reported, for the zero written after the data. For
    // example, "abcd" stored with its zero gives dwCount 5, a 6-byte buffer, p[5] = 0 and a length
    // of 4.
    char* p = strValue.GetBuffer((int)dwCount + 1);
    if (::RegQueryValueExA(key.get(), lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(p), &dwCount) !=
        ERROR_SUCCESS)
    {
        // A value that grew between the two queries makes the second one fail, and the default is
        // returned.
        strValue.ReleaseBuffer(0);
        return strDefault;
    }
    // The stored text need not end with a zero byte.
    p[dwCount] = '\0';
    strValue.ReleaseBuffer();
    return strValue;
}

BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    KeyHolder key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    // Only REG_BINARY within the size bound is read; any other case leaves *ppData null and
    // *pBytes 0.
    if (::RegQueryValueExA(key.get(), lpszEntry, nullptr, &dwType, nullptr, &dwCount) != ERROR_SUCCESS ||
        dwType != REG_BINARY || dwCount > kMaxProfileValue)
        return FALSE;
    // An empty value still gets a one-byte block, so a successful call always yields a non-null
    // *ppData, even when *pBytes is 0.
    auto data = std::make_unique<BYTE[]>(dwCount > 0 ? dwCount : 1);
    if (::RegQueryValueExA(key.get(), lpszEntry, nullptr, &dwType, data.get(), &dwCount) != ERROR_SUCCESS)
        return FALSE;
    *ppData = data.release();
    *pBytes = dwCount;
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    KeyHolder key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    // A negative value is stored as its two's-complement bit pattern, so -1 is written as
    // 0xFFFFFFFF.
    const DWORD dwValue = (DWORD)nValue;
    return ::RegSetValueExA(key.get(), lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                            sizeof(dwValue)) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (lpszEntry == nullptr)
    {
        // No entry: the whole section goes.
        KeyHolder appKey(GetAppRegistryKey());
        // RegDeleteTreeA removes the section key with all its values and subkeys. It fails when no
        // registry key is set.
        return appKey && ::RegDeleteTreeA(appKey.get(), lpszSection) == ERROR_SUCCESS;
    }
    KeyHolder key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    // A null value deletes that one entry.
    if (lpszValue == nullptr)
        return ::RegDeleteValueA(key.get(), lpszEntry) == ERROR_SUCCESS;
    // The size counts the terminating zero, so "abc" is written as 4 bytes.
    return ::RegSetValueExA(key.get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                            (DWORD)lstrlenA(lpszValue) + 1) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    KeyHolder key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    return ::RegSetValueExA(key.get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Only the count is stored here; nothing is read from the profile.
    m_nMaxMRU = nMaxMRU;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const
{
    // A null instance selects a system cursor, such as IDC_ARROW.
    return ::LoadCursorA(nullptr, lpszCursorName);
}

// --- globals --------------------------------------------------------------------------------------

CWinApp* AfxGetApp()
{
    return s_pApp;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    // The calling thread's main window comes before the application's.
    if (pThread != nullptr && pThread->GetMainWnd() != nullptr)
        return pThread->GetMainWnd();
    return s_pApp != nullptr ? s_pApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    if (s_pApp != nullptr && s_pApp->m_hInstance != nullptr)
        return s_pApp->m_hInstance;
    // Until AfxWinMain stores the instance, or when there is no application, the executable's own
    // module handle is used.
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

LPCSTR AfxGetAppName()
{
    // With no application the name is the empty string, never null.
    return s_pApp != nullptr ? (LPCSTR)s_pApp->m_strAppName : "";
}

AFX_MSGBOX_HOOK AfxSetMessageBoxHook(AFX_MSGBOX_HOOK hook)
{
    // The previous hook is returned so the caller can put it back; an empty function restores the
    // real dialog.
    return std::exchange(MessageBoxHook(), std::move(hook));
}

int AfxShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    // The box disables its owner; the program's other windows go with it (also around a test's hook).
    const CProgramWindowsLock lock(hWndOwner);
    if (MessageBoxHook())
        return MessageBoxHook()(hWndOwner, lpszText, lpszCaption, nType);
    return ::MessageBoxA(hWndOwner, lpszText, lpszCaption, nType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (s_pApp != nullptr)
        return s_pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // With no application the box has an empty caption and the active window as owner.
    return AfxShowMessageBox(::GetActiveWindow(), lpszText, "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // A help ID left at -1 becomes the prompt's own ID.
    return AfxMessageBox(strPrompt, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    // The name comes from the constructor, else from the AFX_IDS_APP_TITLE string, else from the
    // executable's file name. For example, C:\Tools\Edit.exe gives Edit. A name whose only dot is
    // its first character keeps that dot, because nDot is then 0.
    if (pApp->m_strAppName.IsEmpty())
        pApp->m_strAppName.LoadString(AFX_IDS_APP_TITLE);
    if (pApp->m_strAppName.IsEmpty())
    {
        char szPath[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
        CString strName(szPath);
        strName = strName.Mid(strName.ReverseFind('\\') + 1);
        const int nDot = strName.ReverseFind('.');
        pApp->m_strAppName = nDot > 0 ? strName.Left(nDot) : strName;
    }
    // A start that throws is reported and ends the program as a failed start; the message loop reports
    // what its messages throw and goes on.
    BOOL bStarted = FALSE;
    // InitInstance runs only after InitApplication succeeds. bThrew is true when either of them
    // threw.
    const bool bThrew = !AfxCallGuarded([&] { bStarted = pApp->InitApplication() && pApp->InitInstance(); });
    if (!bStarted)
    {
        int nResult = -1;
        AfxCallGuarded(
            [&]
            {
                // A failed start still destroys a main window that exists and runs ExitInstance,
                // each under the guard.
                if (pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd != nullptr)
                    pApp->m_pMainWnd->DestroyWindow();
                nResult = pApp->ExitInstance();
            });
        // A start that threw returns -1 whatever ExitInstance gave; a start that simply returned
        // FALSE returns ExitInstance's code.
        return bThrew ? -1 : nResult;
    }
    int nResult = -1;
    // This is Run's exit code, or -1 if Run itself threw.
    AfxCallGuarded([&] { nResult = pApp->Run(); });
    return nResult;
}
