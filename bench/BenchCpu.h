// CPU time of this process, of another program and of the session's wineserver, and the machine's load, for
// the benchmarks that judge a share of a core.
#pragma once

#include "framework/AfxWin32.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Kernel and user seconds of this process.
inline double ProcessCpuSeconds()
{
    FILETIME ftCreation, ftExit, ftKernel, ftUser;
    GetProcessTimes(GetCurrentProcess(), &ftCreation, &ftExit, &ftKernel, &ftUser);
    auto toSeconds = [](const FILETIME& ft)
    { return (static_cast<double>(ft.dwHighDateTime) * 4294967296.0 + ft.dwLowDateTime) / 1e7; };
    return toSeconds(ftKernel) + toSeconds(ftUser);
}

// A Linux file read through drive Z:, empty when it cannot be read.
inline std::string LinuxFile(const std::string& strPath)
{
    FILE* pFile = std::fopen(("Z:" + strPath).c_str(), "r");
    if (pFile == nullptr)
        return std::string();
    char achText[1024] = {};
    const size_t nRead = std::fread(achText, 1, sizeof(achText) - 1, pFile);
    std::fclose(pFile);
    return std::string(achText, nRead);
}

// Fields of /proc/<pid>/stat after the name in brackets, from the state on; empty when unknown.
inline std::string ProcStatFields(int iPid)
{
    const std::string strStat = iPid > 0 ? LinuxFile("/proc/" + std::to_string(iPid) + "/stat") : "";
    const size_t nName = strStat.rfind(')');
    return nName == std::string::npos || nName + 2 > strStat.size() ? std::string()
                                                                    : strStat.substr(nName + 2);
}

// User and system CPU seconds of a Linux process, or a negative value when unknown.
inline double LinuxProcessCpuSeconds(int iPid)
{
    // State, then 10 fields, then utime and stime in clock ticks.
    unsigned long long ullUser = 0;
    unsigned long long ullSystem = 0;
    if (std::sscanf(ProcStatFields(iPid).c_str(), "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu",
                    &ullUser, &ullSystem) != 2)
        return -1;
    return static_cast<double>(ullUser + ullSystem) / 100.0;
}

// The first figure of a Linux file (such as the nanoseconds on the CPU in a schedstat file), or a negative
// value when unknown.
inline double LinuxFileNanoseconds(const std::string& strPath)
{
    unsigned long long ullNs = 0;
    return std::sscanf(LinuxFile(strPath).c_str(), "%llu", &ullNs) == 1 ? static_cast<double>(ullNs) / 1e9
                                                                        : -1;
}

// The session's wineserver as a Linux process, or 0 when unknown.
inline int ServerPid()
{
    const char* pszSession = std::getenv("TQ5_SESSION_DIR");
    const char* pszBuild = std::getenv("TQ5_BUILD_DIR");
    if (pszSession == nullptr && pszBuild == nullptr)
        return 0;
    const std::string strSession = pszSession ? pszSession : std::string(pszBuild) + "/wine";
    return std::atoi(LinuxFile(strSession + "/wineserver.pid").c_str());
}

// The wineserver's CPU seconds from /proc, or a negative value when unknown. It has one thread, whose
// scheduler statistics count nanoseconds; the process's count is in clock ticks.
inline double ServerCpuSeconds(int iPid = ServerPid())
{
    const double dSeconds =
        iPid > 0 ? LinuxFileNanoseconds("/proc/" + std::to_string(iPid) + "/schedstat") : -1;
    return dSeconds >= 0 ? dSeconds : LinuxProcessCpuSeconds(iPid);
}

// The Linux process of the newest Windows program started from strPath (its command line as Wine shows
// it, without arguments), or 0: the platform does not report another process's CPU time.
inline int LinuxProcessOf(const std::string& strPath)
{
    int iNewest = 0;
    unsigned long long ullNewestStart = 0;
    WIN32_FIND_DATAA find;
    HANDLE hFind = FindFirstFileA("Z:\\proc\\*", &find);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        const int iPid = std::atoi(find.cFileName);
        const std::string strCommand =
            iPid > 0 ? LinuxFile("/proc/" + std::to_string(iPid) + "/cmdline") : "";
        if (strCommand.empty() || lstrcmpiA(strCommand.c_str(), strPath.c_str()) != 0)
            continue;
        // The start time is field 22 of the stat line, the 20th after the name.
        unsigned long long ullStart = 0;
        std::sscanf(ProcStatFields(iPid).c_str(),
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &ullStart);
        if (iNewest == 0 || ullStart > ullNewestStart)
        {
            iNewest = iPid;
            ullNewestStart = ullStart;
        }
    } while (FindNextFileA(hFind, &find));
    FindClose(hFind);
    return iNewest;
}

// This process as a Linux process (found by its program's path, which Wine shows as its command line), or
// 0 when not found.
inline int LinuxProcessOfThis()
{
    char achModule[MAX_PATH] = {};
    const DWORD dwLength = GetModuleFileNameA(nullptr, achModule, MAX_PATH);
    if (dwLength < 3 || achModule[1] != ':')
        return 0;
    std::string strPath(achModule + 2, dwLength - 2);
    for (char& c : strPath)
        c = c == '\\' ? '/' : c;
    return LinuxProcessOf(strPath);
}

// CPU seconds of a Linux process's threads, from their scheduler statistics in nanoseconds (the platform's
// process times count 10 ms clock ticks), or a negative value when unknown. Threads that have ended are not
// counted: compare figures only over spans in which the threads that work live throughout.
inline double LinuxThreadsCpuSeconds(int iPid)
{
    const std::string strTasks = "/proc/" + std::to_string(iPid) + "/task";
    WIN32_FIND_DATAA find;
    HANDLE hFind = iPid > 0 ? FindFirstFileA(("Z:" + strTasks + "/*").c_str(), &find) : INVALID_HANDLE_VALUE;
    if (hFind == INVALID_HANDLE_VALUE)
        return -1;
    double dSeconds = 0;
    do
    {
        const int iTid = std::atoi(find.cFileName);
        const double dThread =
            iTid > 0 ? LinuxFileNanoseconds(strTasks + "/" + std::to_string(iTid) + "/schedstat") : 0;
        dSeconds += dThread > 0 ? dThread : 0;
    } while (FindNextFileA(hFind, &find));
    FindClose(hFind);
    return dSeconds;
}

// The machine's load: the 1-minute load average from /proc, and the cores.
inline std::string MachineLoad()
{
    const std::string strLoad = LinuxFile("/proc/loadavg");
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return "load average " +
           (strLoad.empty() ? std::string("unknown") : strLoad.substr(0, strLoad.find(' '))) + " on " +
           std::to_string(info.dwNumberOfProcessors) + " cores";
}
