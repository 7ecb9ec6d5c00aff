// The program itself (its application object, here in this process) connected to the simulated sensor,
// which is then unplugged: 500 searches (--searches N) one after another as the operator's Update starts
// them. After a warm-up of 50 searches and every 50 after, the process's resident memory and the bytes in
// use in the program's own heap and in the platform's heaps (each walked block by block). Prints each
// one's growth per search after the warm-up, so that what the program holds and what the platform holds
// are told apart (goal for the resident memory: at most 5 KB per search).
//   bench_app_search_memory [--searches N]
#include "BenchClock.h"
#include "BenchCpu.h"
#include "BenchGoal.h"
#include "app/CMainFrame.h"
#include "app/CQbxUsbTq5App.h"
#include "sensorpages/CDlgSensorConnection.h"
#include "support/HeapUse.h"
#include "support/ProgramHarness.h"
#include "support/SimClient.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{
constexpr int DEFAULT_SEARCHES = 500;
constexpr int WARM_UP_SEARCHES = 50;
constexpr int SAMPLE_EVERY = 50;
constexpr double GOAL_KB_PER_SEARCH = 5.0;
constexpr DWORD STEP_TIMEOUT_MS = 60000;
constexpr DWORD POLL_MS = 20;
const UINT WM_BENCH_STEP = ::RegisterWindowMessageA("bench_app_search_memory.step");

enum Step
{
    STEP_LOOK,
    STEP_SEARCH,
    STEP_CLOSE,
};

// What the user-interface thread found, for the bench's thread.
struct Look
{
    bool bFrame = false;
    bool bReady = false;
    bool bSearching = false;
    long lTraceChars = 0;
};

// The program's application, which also carries out the bench's steps on its own thread.
class CBenchApp : public CQbxUsbTq5App
{
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->hwnd != nullptr || pMsg->message != WM_BENCH_STEP)
            return CQbxUsbTq5App::PreTranslateMessage(pMsg);
        Run(static_cast<Step>(pMsg->wParam));
        ::SetEvent(m_hDone);
        return TRUE;
    }

    HANDLE m_hDone = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    Look m_look;

private:
    void Run(Step step)
    {
        auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
        m_look = Look();
        if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
            return;
        switch (step)
        {
            case STEP_SEARCH:
                if (pFrame->m_sPointer.pDlgSensorConnection != nullptr)
                    pFrame->m_sPointer.pDlgSensorConnection->OnRefresh();
                break;
            case STEP_CLOSE:
                pFrame->PostMessage(WM_CLOSE);
                return;
            default:
                break;
        }
        m_look.bFrame = pFrame->IsWindowVisible() != FALSE;
        m_look.bReady = pFrame->COM_IsSensorReady();
        m_look.bSearching = pFrame->COM_IsSearchRunning();
        m_look.lTraceChars = pFrame->m_dlgTrace.m_richEdit.GetWindowTextLength();
    }
};

CBenchApp theApp;

// One step on the user-interface thread, waited for.
bool RunStep(DWORD dwUiThread, Step step, Look& look)
{
    if (!::PostThreadMessageA(dwUiThread, WM_BENCH_STEP, step, 0) ||
        ::WaitForSingleObject(theApp.m_hDone, STEP_TIMEOUT_MS) != WAIT_OBJECT_0)
        return false;
    look = theApp.m_look;
    return true;
}

bool WaitForLook(DWORD dwUiThread, bool (*pHolds)(const Look&))
{
    const ULONGLONG ullEnd = ::GetTickCount64() + STEP_TIMEOUT_MS;
    Look look;
    while (::GetTickCount64() < ullEnd)
    {
        if (RunStep(dwUiThread, STEP_LOOK, look) && pHolds(look))
            return true;
        ::Sleep(POLL_MS);
    }
    return false;
}

struct Sample
{
    int iSearches;
    long long llResident;
    HeapUse heaps;
    long lTraceChars;
};

// The Linux process of this benchmark: of those whose first argument ends with this program's file name,
// the one with the highest id.
// (Wine's "/proc/self" is the wineserver's.)
int OwnLinuxProcess()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string strName = szPath;
    strName = strName.substr(strName.find_last_of("\\/") + 1);
    int iNewest = 0;
    WIN32_FIND_DATAA find;
    HANDLE hFind = ::FindFirstFileA("Z:\\proc\\*", &find);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        const int iPid = std::atoi(find.cFileName);
        const std::string strCommand =
            iPid > 0 ? LinuxFile("/proc/" + std::to_string(iPid) + "/cmdline") : "";
        const std::string strFirst = strCommand.c_str();
        if (iPid > iNewest && strFirst.size() >= strName.size() &&
            lstrcmpiA(strFirst.c_str() + strFirst.size() - strName.size(), strName.c_str()) == 0)
            iNewest = iPid;
    } while (::FindNextFileA(hFind, &find));
    ::FindClose(hFind);
    return iNewest;
}

// VmRSS of the Linux process in bytes; -1 when unknown.
long long ResidentBytes(int iPid)
{
    const std::string strStatus = LinuxFile("/proc/" + std::to_string(iPid) + "/status");
    const size_t nAt = strStatus.find("VmRSS:");
    return nAt == std::string::npos ? -1 : std::atoll(strStatus.c_str() + nAt + 6) * 1024;
}

Sample TakeSample(int iSearches, int iPid, const Look& look)
{
    return Sample{iSearches, ResidentBytes(iPid), WalkHeaps(), look.lTraceChars};
}

void PrintSample(const Sample& s)
{
    std::printf("after %3d searches: resident %7.2f MB, program heap %7.2f MB in %lld blocks, platform heaps "
                "%7.2f MB in %lld blocks, trace %ld characters\n",
                s.iSearches, s.llResident / 1048576.0, s.heaps.llProgramBytes / 1048576.0,
                s.heaps.llProgramBlocks, s.heaps.llPlatformBytes / 1048576.0, s.heaps.llPlatformBlocks,
                s.lTraceChars);
    std::fflush(stdout);
}

struct Result
{
    bool bRan = false;
    Sample warm = {};
    Sample last = {};
    double dSecondsPerSearch = 0;
};

// The bench's thread: the connection, the unplug, the searches and the samples; then the program closes.
void Drive(DWORD dwUiThread, int iSearches, Result& result)
{
    CSimClient sim;
    Look look;
    auto close = [&] { RunStep(dwUiThread, STEP_CLOSE, look); };
    if (!sim.Connect() || !sim.Reset())
    {
        std::printf("sensor simulator not reachable (SENSORSIM_PORT)\n");
        return close();
    }
    if (!WaitForLook(dwUiThread, [](const Look& l) { return l.bFrame && l.bReady && !l.bSearching; }))
    {
        std::printf("the program did not connect to the simulated sensor\n");
        return close();
    }
    if (!sim.Unplug() || !WaitForLook(dwUiThread, [](const Look& l) { return !l.bReady && !l.bSearching; }))
    {
        std::printf("the program did not notice the unplugged sensor\n");
        return close();
    }
    const int iPid = OwnLinuxProcess();
    RunStep(dwUiThread, STEP_LOOK, look);
    PrintSample(TakeSample(0, iPid, look));
    double dStart = 0;
    for (int i = 1; i <= iSearches; ++i)
    {
        if (!RunStep(dwUiThread, STEP_SEARCH, look) ||
            !WaitForLook(dwUiThread, [](const Look& l) { return !l.bSearching; }))
        {
            std::printf("search %d did not end\n", i);
            return close();
        }
        if (i == WARM_UP_SEARCHES || i % SAMPLE_EVERY == 0 || i == iSearches)
        {
            RunStep(dwUiThread, STEP_LOOK, look);
            const Sample sample = TakeSample(i, iPid, look);
            PrintSample(sample);
            if (i == WARM_UP_SEARCHES)
            {
                result.warm = sample;
                dStart = BenchNow();
            }
            result.last = sample;
        }
    }
    result.dSecondsPerSearch = (BenchNow() - dStart) / std::max(1, iSearches - WARM_UP_SEARCHES);
    result.bRan = true;
    sim.Replug();
    close();
}
} // namespace

int main(int argc, char** argv)
{
    int iSearches = DEFAULT_SEARCHES;
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp(argv[i], "--searches") == 0)
            iSearches = std::max(WARM_UP_SEARCHES + 1, std::atoi(argv[++i]));
    }
    std::printf("machine: %s\n", MachineLoad().c_str());
    if (!CProgramHarness::ClearSettings())
        std::printf("the settings could not be cleared\n");
    Result result;
    const DWORD dwUiThread = ::GetCurrentThreadId();
    std::thread driver([&] { Drive(dwUiThread, iSearches, result); });
    // The program reads the process's command line: the benchmark's own arguments are no files to open.
    __argc = 1;
    AfxWinMain(::GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
    driver.join();

    BenchGoals goals;
    goals.Holds("the searches ran", result.bRan);
    if (!result.bRan)
        return goals.Finish();
    const double dSearches = result.last.iSearches - result.warm.iSearches;
    auto perSearchKb = [dSearches](long long llFrom, long long llTo)
    { return (llTo - llFrom) / 1024.0 / dSearches; };
    std::printf("%.0f searches after the warm-up, %.2f s each\n", dSearches, result.dSecondsPerSearch);
    std::printf(
        "growth per search: program heap %.2f KB (%.1f blocks), platform heaps %.2f KB (%.1f blocks)\n",
        perSearchKb(result.warm.heaps.llProgramBytes, result.last.heaps.llProgramBytes),
        (result.last.heaps.llProgramBlocks - result.warm.heaps.llProgramBlocks) / dSearches,
        perSearchKb(result.warm.heaps.llPlatformBytes, result.last.heaps.llPlatformBytes),
        (result.last.heaps.llPlatformBlocks - result.warm.heaps.llPlatformBlocks) / dSearches);
    goals.AtMost("resident memory's growth per search",
                 perSearchKb(result.warm.llResident, result.last.llResident), GOAL_KB_PER_SEARCH, "KB");
    return goals.Finish();
}
