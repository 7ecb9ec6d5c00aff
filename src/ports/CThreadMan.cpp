/*
 * Keeps one high-priority worker thread that waits for a quit signal or a start request. On a
 * request with a port set, it acknowledges the request and runs that port's reader, then waits
 * again. The events and port pointer both sides use sit in a block shared through std::shared_ptr,
 * and the thread holds its own reference to it.
 */
#include "ports/CThreadMan.h"

#include "framework/CEvent.h"
#include "framework/CWinThread.h"
#include "ports/CEventPair.h"
#include "ports/CPort.h"

#include <atomic>

namespace
{
constexpr DWORD THREAD_END_MS = 10000;
}

struct CThreadMan::CState
{
    // Manual reset and initially clear: once set it stays set, so the thread still sees it at its
    // next wait.
    CEvent m_quitEvent{FALSE, TRUE};
    CEventPair m_startPair;
    std::atomic<CPort*> m_pPort{nullptr};
};

CThreadMan::CThreadMan() : m_pState(std::make_shared<CState>())
{
    // The thread's reference travels on the heap and is freed here unless AfxBeginThread
    // succeeded; only then is it released to the thread.
    auto pThreadState = std::make_unique<std::shared_ptr<CState>>(m_pState);
    m_pThread = AfxBeginThread(&CThreadMan::ThreadProc, pThreadState.get(), THREAD_PRIORITY_HIGHEST, 0,
                               CREATE_SUSPENDED);
    if (m_pThread == nullptr)
        return;
    pThreadState.release();
    // Set while the thread is still suspended, so the CWinThread object and m_hThread outlive the
    // thread's end for the waits and the delete.
    m_pThread->m_bAutoDelete = FALSE;
    m_pThread->ResumeThread();
}

// A thread that does not end in time is left running with its state; its object is not freed under it.
CThreadMan::~CThreadMan()
{
    if (EndThread(THREAD_END_MS))
        delete m_pThread;
}

bool CThreadMan::EndThread(DWORD dwTimeout)
{
    if (m_pThread == nullptr)
        return true;
    m_pState->m_quitEvent.SetEvent();
    return WaitForSingleObject(m_pThread->m_hThread, dwTimeout) == WAIT_OBJECT_0;
}

void CThreadMan::SetPort(CPort* pPort)
{
    m_pState->m_pPort = pPort;
}

HANDLE CThreadMan::GetThreadHandle() const
{
    return m_pThread != nullptr ? m_pThread->m_hThread : nullptr;
}

bool CThreadMan::StartReading(DWORD dwTimeout)
{
    if (m_pState->m_pPort == nullptr || m_pThread == nullptr)
        return false;
    m_pState->m_startPair.Request();
    HANDLE ahWait[2] = {m_pState->m_startPair.GetAckEvent(), m_pThread->m_hThread};
    // The thread handle is in the set so a thread that has already ended answers at once: it
    // yields WAIT_OBJECT_0 + 1 and thus false.
    return WaitForMultipleObjects(2, ahWait, FALSE, dwTimeout) == WAIT_OBJECT_0;
}

UINT CThreadMan::ThreadProc(LPVOID pParam)
{
    const std::unique_ptr<std::shared_ptr<CState>> pOwned(static_cast<std::shared_ptr<CState>*>(pParam));
    CState& state = **pOwned;
    // Quit comes first because the wait reports the lowest signalled index, so quit wins over a
    // pending request.
    HANDLE ahWait[2] = {state.m_quitEvent, state.m_startPair.GetRequestEvent()};
    for (;;)
    {
        DWORD dwWait = WaitForMultipleObjects(2, ahWait, FALSE, INFINITE);
        if (dwWait == WAIT_OBJECT_0)
            return 0;
        if (dwWait != WAIT_OBJECT_0 + 1)
            return GetLastError();
        CPort* pPort = state.m_pPort;
        if (pPort == nullptr)
            continue;
        state.m_startPair.Acknowledge();
        pPort->RunReader();
    }
}
