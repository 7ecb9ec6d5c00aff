#include "app/AppRestart.h"

#include "framework/AfxStartProcess.h"

#include <cstring>
#include <string>
#include <utility>

HANDLE g_hRestartMutex = nullptr;

namespace
{
const char* const RESTART_OPTION = "--Restart";

bool MutexWasThere()
{
    const DWORD dwError = ::GetLastError();
    return dwError == ERROR_ALREADY_EXISTS || dwError == ERROR_ACCESS_DENIED;
}

// Waits for the mutex and lets it go at once; an owner that ended leaves it abandoned, which counts
// as taken. False when the wait timed out or failed.
bool WaitAndRelease(HANDLE hMutex, DWORD dwTimeoutMs)
{
    const DWORD dwWait = ::WaitForSingleObject(hMutex, dwTimeoutMs);
    if (dwWait != WAIT_OBJECT_0 && dwWait != WAIT_ABANDONED)
        return false;
    ::ReleaseMutex(hMutex);
    return true;
}

// The command line of the prepared restart; empty when none is prepared (or it has been started).
std::string s_strCommandLine;

// A restart that does not start its process lets the mutex go, so a later restart can take it.
void ReleaseOwnedMutex()
{
    ::ReleaseMutex(g_hRestartMutex);
    ::CloseHandle(g_hRestartMutex);
    g_hRestartMutex = nullptr;
}

// This program's path, quoted when it contains blanks, and "--Restart"; empty when the path cannot be had.
std::string BuildCommandLine()
{
    char szPath[MAX_PATH + 1] = {};
    const DWORD dwLength = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    if (dwLength == 0 || dwLength >= MAX_PATH)
        return std::string();
    const bool bQuote = std::strchr(szPath, ' ') != nullptr;
    const std::string strPath(szPath, dwLength);
    return (bQuote ? "\"" + strPath + "\"" : strPath) + " " + RESTART_OPTION;
}
} // namespace

bool IsRestartPrepared()
{
    return g_hRestartMutex != nullptr && !s_strCommandLine.empty();
}

bool IsRestartRequested()
{
    const char* pszCommandLine = ::GetCommandLineA();
    return pszCommandLine != nullptr && std::strstr(pszCommandLine, RESTART_OPTION) != nullptr;
}

bool WaitForPreviousInstance(DWORD dwTimeoutMs)
{
    HANDLE hMutex = ::CreateMutexA(nullptr, FALSE, RESTART_MUTEX_NAME);
    if (hMutex == nullptr)
        hMutex = ::OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, RESTART_MUTEX_NAME);
    if (hMutex == nullptr)
        return true;
    bool bDone = true;
    if (MutexWasThere())
        bDone = WaitAndRelease(hMutex, dwTimeoutMs);
    ::CloseHandle(hMutex);
    return bDone;
}

bool ReleaseRestartMutex()
{
    if (g_hRestartMutex == nullptr)
        return false;
    // A mutex this thread owns is taken again at once and stays owned until the thread has ended.
    const bool bTimedOut = ::WaitForSingleObject(g_hRestartMutex, 0) == WAIT_TIMEOUT;
    if (bTimedOut)
        ::ReleaseMutex(g_hRestartMutex);
    ::CloseHandle(g_hRestartMutex);
    g_hRestartMutex = nullptr;
    return bTimedOut;
}

bool PrepareRestart()
{
    if (IsRestartPrepared())
        return true;
    HANDLE hMutex = ::CreateMutexA(nullptr, TRUE, RESTART_MUTEX_NAME);
    if (hMutex == nullptr)
        return false;
    if (MutexWasThere())
    {
        ::CloseHandle(hMutex);
        return false;
    }
    g_hRestartMutex = hMutex;
    s_strCommandLine = BuildCommandLine();
    if (s_strCommandLine.empty())
        ReleaseOwnedMutex();
    return IsRestartPrepared();
}

bool StartPreparedRestart()
{
    if (!IsRestartPrepared())
        return false;
    const std::string strCommandLine = std::exchange(s_strCommandLine, std::string());
    if (AfxStartProcess(strCommandLine.c_str()))
        return true;
    ReleaseOwnedMutex();
    return false;
}

void GiveUpRestart()
{
    if (!IsRestartPrepared())
        return;
    s_strCommandLine.clear();
    ReleaseOwnedMutex();
}
