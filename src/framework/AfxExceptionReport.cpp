/*
 * Shows a report at once on the application's thread, through the hook or a queued message box.
 * Another thread posts a heap copy of the text to an owner window, and AfxOnExceptionReport passes
 * it back in here on that window's thread.
 */
#include "framework/AfxExceptionReport.h"

#include "framework/CMessageBoxQueue.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

#include <memory>
#include <utility>

namespace
{
AFX_EXCEPTION_REPORT_HOOK& ReportHook()
{
    static AFX_EXCEPTION_REPORT_HOOK s_hook;
    return s_hook;
}

// True only when an application object exists and its recorded thread id is the caller's. With no
// application object, every report takes the posting path.
bool IsApplicationThread()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_nThreadID == ::GetCurrentThreadId();
}

HWND ReportWindow(HWND hWndOwner)
{
    if (hWndOwner != nullptr)
        return hWndOwner;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_pMainWnd != nullptr ? pApp->m_pMainWnd->m_hWnd : nullptr;
}

void ShowReport(const CString& strText)
{
    if (ReportHook())
        ReportHook()(strText);
    else
        AfxPostMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

AFX_EXCEPTION_REPORT_HOOK AfxSetExceptionReportHook(AFX_EXCEPTION_REPORT_HOOK hook)
{
    return std::exchange(ReportHook(), std::move(hook));
}

CString AfxGetExceptionText(const CException* e)
{
    char szText[512] = {};
    if (e == nullptr || !e->GetErrorMessage(szText, sizeof(szText)))
        return CString("No error message is available.");
    return CString(szText);
}

// A report must not throw from the catch block that makes it: a failing report falls back to the
// debugger output.
void AfxReportException(const CString& strText, HWND hWndOwner)
{
    try
    {
        if (IsApplicationThread())
        {
            ShowReport(strText);
            return;
        }
        HWND hWnd = ReportWindow(hWndOwner);
        // The text must outlive this call, since the post is read later. It is released to the
        // receiver only once PostMessageA succeeds; otherwise the unique_ptr frees it.
        auto pText = std::make_unique<CString>(strText);
        if (hWnd != nullptr &&
            ::PostMessageA(hWnd, WM_AFX_EXCEPTIONREPORT, 0, reinterpret_cast<LPARAM>(pText.get())))
        {
            pText.release();
            return;
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
    ::OutputDebugStringA(strText);
}

LRESULT AfxOnExceptionReport(LPARAM lParam)
{
    // Takes back ownership, so the text is freed after the report. If this thread is not the
    // application's, the report is posted on again.
    std::unique_ptr<CString> pText(reinterpret_cast<CString*>(lParam));
    if (pText != nullptr)
        AfxReportException(*pText);
    return 0;
}
