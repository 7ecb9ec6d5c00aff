/*
 * Tests the framework's threads and locks. Two worker threads add to one counter under a critical
 * section. A section held by another thread refuses a zero-timeout lock, while the thread that
 * holds it may take it again. A user-interface thread runs until WM_QUIT and exits with
 * ExitInstance's value, and an event set on a worker wakes the main thread. Threads start
 * suspended so m_bAutoDelete can be cleared first, which keeps each thread object and its handle
 * valid for the waits, the exit codes and the final delete.
 */
#include "framework/CCriticalSection.h"
#include "framework/CEvent.h"
#include "framework/CSingleLock.h"
#include "framework/CWinThread.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace
{
struct Shared
{
    CCriticalSection cs;
    CEvent done{FALSE, TRUE};
    int nCount = 0;
};

UINT __cdecl AddMany(LPVOID pParam)
{
    auto* p = static_cast<Shared*>(pParam);
    for (int i = 0; i < 10000; ++i)
    {
        CSingleLock lock(&p->cs, TRUE);
        ++p->nCount;
    }
    return 5;
}

// A user-interface thread with its own message loop, ended by WM_QUIT.
class CLoopThread : public CWinThread
{
    DECLARE_DYNCREATE(CLoopThread)

public:
    BOOL InitInstance() override { return TRUE; }
    int ExitInstance() override { return 9; }
};
IMPLEMENT_DYNCREATE(CLoopThread, CWinThread)
} // namespace

TEST(Thread, WorkerThreadsShareDataUnderACriticalSection)
{
    Shared shared;
    CWinThread* a = AfxBeginThread(AddMany, &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    CWinThread* b = AfxBeginThread(AddMany, &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    a->m_bAutoDelete = FALSE;
    b->m_bAutoDelete = FALSE;
    a->ResumeThread();
    b->ResumeThread();
    HANDLE h[] = {a->m_hThread, b->m_hThread};
    // TRUE waits until both threads have ended, not just the first.
    ASSERT_EQ(::WaitForMultipleObjects(2, h, TRUE, 10000), WAIT_OBJECT_0);
    DWORD dwExit = 0;
    ::GetExitCodeThread(a->m_hThread, &dwExit);
    EXPECT_EQ(dwExit, 5u);
    EXPECT_EQ(shared.nCount, 20000);
    delete a;
    delete b;
}

// A zero timeout only tries: it fails while another thread holds the section, and the holder itself
// takes it again.
TEST(Thread, CriticalSectionWithZeroTimeoutOnlyTries)
{
    struct Holder
    {
        CCriticalSection cs;
        CEvent held{FALSE, TRUE};
        CEvent release{FALSE, TRUE};
    } holder;
    CWinThread* pThread = AfxBeginThread(
        [](LPVOID pv) -> UINT
        {
            auto* p = static_cast<Holder*>(pv);
            CSingleLock lock(&p->cs, TRUE);
            p->held.SetEvent();
            // The worker keeps the section until release is set, and returns 1 if that does not
            // happen within 10 seconds.
            return p->release.Lock(10000) ? 0 : 1;
        },
        &holder, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_TRUE(holder.held.Lock(10000));
    {
        CSingleLock busy(&holder.cs);
        // Lock(0) returns at once and fails, because the worker still holds the section.
        EXPECT_FALSE(busy.Lock(0));
    }
    holder.release.SetEvent();
    ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, 10000), WAIT_OBJECT_0);
    delete pThread;
    CSingleLock outer(&holder.cs);
    ASSERT_TRUE(outer.Lock(0));
    CSingleLock inner(&holder.cs);
    EXPECT_TRUE(inner.Lock(0));
}

TEST(Thread, UserInterfaceThreadRunsItsLoopUntilQuit)
{
    auto* pThread = static_cast<CLoopThread*>(
        AfxBeginThread(RUNTIME_CLASS(CLoopThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    // The thread's queue exists once it has called a message function; retry until the post lands.
    ASSERT_TRUE(WaitUntil([pThread] { return pThread->PostThreadMessage(WM_QUIT, 0, 0) != FALSE; }, 10000));
    ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, 10000), WAIT_OBJECT_0);
    DWORD dwExit = 0;
    ::GetExitCodeThread(pThread->m_hThread, &dwExit);
    EXPECT_EQ(dwExit, 9u);
    delete pThread;
}

TEST(Thread, EventSignalsAcrossThreads)
{
    CEvent evt(FALSE, FALSE);
    CWinThread* p = AfxBeginThread(
        [](LPVOID pv) -> UINT
        {
            static_cast<CEvent*>(pv)->SetEvent();
            return 0;
        },
        &evt);
    ASSERT_NE(p, nullptr);
    // Waits up to 5000 ms for the worker's SetEvent.
    EXPECT_TRUE(evt.Lock(5000));
}
