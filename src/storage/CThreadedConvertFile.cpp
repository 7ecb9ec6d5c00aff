/*
 * Runs a worker thread that waits on a stop event and posts a tick to the notify window at every
 * timeout. Two manual-reset events carry the state. The stop event asks the thread to end. The
 * done event is signalled whenever no thread runs, so Start, Stop and the destructor test and wait
 * on it.
 */
#include "storage/CThreadedConvertFile.h"

#include "framework/CException.h"
#include "framework/CWinThread.h"

#include <exception>

// The done event starts signalled, since no thread runs yet.
CThreadedConvertFile::CThreadedConvertFile(HWND hNotifyWnd, UINT uNotifyMsg, CConvertFileOwner* pOwner)
    : m_pOwner(pOwner), m_hNotifyWnd(hNotifyWnd), m_uNotifyMsg(uNotifyMsg),
      m_hStopEvent(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_hDoneEvent(::CreateEventA(nullptr, TRUE, TRUE, nullptr)),
      m_fnWait([](HANDLE hEvent, DWORD dwInterval) { return ::WaitForSingleObject(hEvent, dwInterval); })
{
}

CThreadedConvertFile::~CThreadedConvertFile()
{
    // The thread uses this object, so it is ended before the events are closed.
    Stop();
    if (m_hStopEvent)
        ::CloseHandle(m_hStopEvent);
    if (m_hDoneEvent)
        ::CloseHandle(m_hDoneEvent);
}

UINT CThreadedConvertFile::Start()
{
    if (m_hStopEvent == nullptr || m_hDoneEvent == nullptr)
        return START_FAILED;
    // An unsignalled done event means a thread still runs; m_bSuperseded makes that thread end
    // without posting its finished event.
    if (::WaitForSingleObject(m_hDoneEvent, 0) != WAIT_OBJECT_0)
    {
        m_bSuperseded = true;
        WaitStopped();
    }
    m_bSuperseded = false;
    ::ResetEvent(m_hStopEvent);
    ::ResetEvent(m_hDoneEvent);
    // The flag is set before the thread starts, so IsRunning is true as soon as Start returns; a
    // failed start sets the done event again so that a later Stop does not wait forever.
    m_bRunning = 1;
    if (AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_LOWEST) == nullptr)
    {
        m_bRunning = 0;
        ::SetEvent(m_hDoneEvent);
        return START_FAILED;
    }
    return 0;
}

void CThreadedConvertFile::Stop()
{
    m_bRunning = 0;
    WaitStopped();
}

bool CThreadedConvertFile::WaitStopped()
{
    // With no thread running this returns at once; it returns true in every case.
    if (m_hDoneEvent != nullptr && ::WaitForSingleObject(m_hDoneEvent, 0) != WAIT_OBJECT_0)
    {
        ::SetEvent(m_hStopEvent);
        // The thread only waits on the stop event and posts: it ends within one wait.
        ::WaitForSingleObject(m_hDoneEvent, INFINITE);
        ::Sleep(10);
    }
    return true;
}

BOOL CThreadedConvertFile::PostEvent(WPARAM wCode, LPARAM lParam)
{
    // Without a window or message nothing is posted, and success is reported.
    if (m_hNotifyWnd == nullptr || m_uNotifyMsg == 0)
        return TRUE;
    return ::PostMessageA(m_hNotifyWnd, m_uNotifyMsg, wCode, lParam);
}

namespace
{
const char* const WORKER_FAILED = "File-pacing worker: unexpected error";
} // namespace

UINT __cdecl CThreadedConvertFile::ThreadProc(LPVOID pParam)
{
    auto* pThis = static_cast<CThreadedConvertFile*>(pParam);
    // The failure's error is taken before the report's own calls change it.
    try
    {
        return pThis->Run();
    }
    catch (CException* e)
    {
        const DWORD dwError = ::GetLastError();
        char szMessage[512] = {};
        if (!e->GetErrorMessage(szMessage, sizeof(szMessage)))
            lstrcpynA(szMessage, WORKER_FAILED, sizeof(szMessage));
        e->Delete();
        return pThis->EndAfterFailure(dwError, szMessage);
    }
    catch (const std::exception& e)
    {
        const DWORD dwError = ::GetLastError();
        return pThis->EndAfterFailure(dwError, e.what());
    }
    catch (...)
    {
        const DWORD dwError = ::GetLastError();
        return pThis->EndAfterFailure(dwError, WORKER_FAILED);
    }
}

// The failure is reported and the thread ends as a stopped one does.
UINT CThreadedConvertFile::EndAfterFailure(DWORD dwError, const char* pszMessage)
{
    ::MessageBoxA(nullptr, pszMessage, "TQ5", MB_OK | MB_ICONEXCLAMATION);
    // EndThread(false) posts the finished event and sets the done event, so a waiting Stop
    // returns.
    EndThread(false);
    return dwError != 0 ? dwError : ERROR_INTERNAL_ERROR;
}

UINT CThreadedConvertFile::Run()
{
    PostEvent(EV_ConvertFileStarted, 0);
    DWORD dwInterval = RECORDING_INTERVAL_MS;
    // A timeout is a tick; a set stop event, or any other wait result, ends the loop.
    while (m_fnWait(m_hStopEvent, dwInterval) == WAIT_TIMEOUT)
    {
        // Once the owner stops recording, the interval stays at 1000 ms for the rest of the run.
        if (m_pOwner != nullptr && !m_pOwner->IsRecordingValues())
            dwInterval = ENDED_INTERVAL_MS;
        // A paused worker keeps its timing but posts no ticks.
        if (m_bPaused == 0)
            PostEvent(EV_Count, 0);
    }
    EndThread(m_bSuperseded);
    return 0;
}

// However the thread ends, it no longer runs (a start that supersedes it sets the flag again once it has
// ended).
void CThreadedConvertFile::EndThread(bool bSuperseded)
{
    // The done event is set last, so a caller waiting in WaitStopped returns only after the
    // finished event has been posted.
    m_bRunning = 0;
    if (!bSuperseded)
        PostEvent(EV_ConvertFileFinished, 0);
    ::SetEvent(m_hDoneEvent);
}
