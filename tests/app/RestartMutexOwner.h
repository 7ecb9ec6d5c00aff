// Another instance holds the restart mutex: a thread that owns it, as the instance that asked for the
// restart does until its user-interface thread ends.
#pragma once

#include "app/AppRestart.h"

#include <thread>

class RestartMutexOwner
{
public:
    RestartMutexOwner()
        : m_thread(
              [this]
              {
                  HANDLE hMutex = ::CreateMutexA(nullptr, TRUE, RESTART_MUTEX_NAME);
                  ::SetEvent(m_hOwned);
                  ::WaitForSingleObject(m_hRelease, 30000);
                  ::CloseHandle(hMutex); // the thread ends owning it: the mutex is abandoned
              })
    {
        ::WaitForSingleObject(m_hOwned, 30000);
    }
    ~RestartMutexOwner()
    {
        End();
        ::CloseHandle(m_hOwned);
        ::CloseHandle(m_hRelease);
    }
    RestartMutexOwner(const RestartMutexOwner&) = delete;
    RestartMutexOwner& operator=(const RestartMutexOwner&) = delete;
    void End()
    {
        ::SetEvent(m_hRelease);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    HANDLE m_hOwned = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_hRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread m_thread;
};

// No thread holds the restart mutex, the calling one included (asked from a thread of its own).
inline bool IsRestartMutexFree()
{
    bool bFree = false;
    std::thread asker([&bFree] { bFree = WaitForPreviousInstance(0); });
    asker.join();
    return bFree;
}
