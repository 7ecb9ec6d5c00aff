/*
 * Drives a separately started TQ5.exe from a test: it prepares and reads the program's registry
 * settings, starts, attaches to, holds and ends the process, finds its top-level windows and
 * controls, and acts on them with messages, keys and mouse input. Every window lookup filters by
 * m_dwProcessId, so Start or AttachToOtherInstance must come before any query. Controls whose
 * messages carry pointers (list views, trees) are read through a CRemoteBuffer allocated inside
 * the program's process. Failures return false or an empty value and leave their reason in
 * m_strLastError through Fail, and each wait goes through WaitFor, which polls a condition with
 * PumpUntil until it holds or the timeout passes.
 */
#include "support/ProgramHarness.h"

#include "support/PumpUntil.h"

#include <commctrl.h>
#include <tlhelp32.h>
#include <dbt.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <future>
#include <memory>

namespace
{
// Size of every text buffer here, in characters; a text is cut to TEXT_MAX - 1 characters so the
// last byte stays a terminator.
constexpr int TEXT_MAX = 4096;

// The folder of the running test executable, without a trailing backslash.
std::string ModuleFolder()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string str(szPath);
    // Cuts at the last backslash; for "C:\b\tests\t.exe" this gives "C:\b\tests". With no
    // backslash, find_last_of gives npos and the whole path is kept.
    return str.substr(0, str.find_last_of('\\'));
}

// The test programs are in <build>\tests, the program in <build>\src.
std::string ProgramFile()
{
    // One level up from the test folder: "C:\b\tests" becomes "C:\b", and the result is
    // "C:\b\src\TQ5.exe".
    const std::string strTests = ModuleFolder();
    return strTests.substr(0, strTests.find_last_of('\\')) + "\\src\\TQ5.exe";
}

// The registry path, below HKEY_CURRENT_USER, of one section of the program's settings.
std::string SectionPath(const std::string& strSection)
{
    return std::string(CProgramHarness::PROGRAM_KEY) + "\\" + strSection;
}

// Deleter for KeyHolder; unique_ptr never calls it for a null key, so an unopened section needs no
// closing.
struct KeyCloser
{
    void operator()(HKEY__* h) const { ::RegCloseKey(h); }
};
using KeyHolder = std::unique_ptr<HKEY__, KeyCloser>;

// Opens a settings section, or creates it when bCreate is set. The holder is null on any failure,
// so callers test it like a pointer.
KeyHolder OpenSection(const std::string& strSection, bool bCreate)
{
    HKEY hKey = nullptr;
    const std::string strPath = SectionPath(strSection);
    // Creating asks for read and write access, because WriteValue writes through the key; a plain
    // open only reads.
    const LONG lResult = bCreate ? ::RegCreateKeyExA(HKEY_CURRENT_USER, strPath.c_str(), 0, nullptr, 0,
                                                     KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr)
                                 : ::RegOpenKeyExA(HKEY_CURRENT_USER, strPath.c_str(), 0, KEY_READ, &hKey);
    return KeyHolder(lResult == ERROR_SUCCESS ? hKey : nullptr);
}

// Writes one value, creating the section first if it is missing; false when the key cannot be
// opened or the write fails.
bool WriteValue(const std::string& strSection, const std::string& strName, DWORD dwType, const void* pData,
                DWORD dwSize)
{
    KeyHolder key = OpenSection(strSection, true);
    return key && ::RegSetValueExA(key.get(), strName.c_str(), 0, dwType, static_cast<const BYTE*>(pData),
                                   dwSize) == ERROR_SUCCESS;
}

// Reads a value's raw bytes, only when it exists with exactly the type asked for; a value of
// another type counts as missing.
bool ReadValue(const std::string& strSection, const std::string& strName, DWORD dwType,
               std::vector<BYTE>& data)
{
    KeyHolder key = OpenSection(strSection, false);
    DWORD dwFound = 0;
    DWORD dwSize = 0;
    // The first query passes no buffer and learns only the type and the byte count, so the second
    // query can be given a buffer of the right size.
    if (!key ||
        ::RegQueryValueExA(key.get(), strName.c_str(), nullptr, &dwFound, nullptr, &dwSize) !=
            ERROR_SUCCESS ||
        dwFound != dwType)
        return false;
    data.assign(dwSize, 0);
    return ::RegQueryValueExA(key.get(), strName.c_str(), nullptr, &dwFound, data.data(), &dwSize) ==
           ERROR_SUCCESS;
}

// What CollectWindow needs across EnumWindows calls: the process to match, the filters, and the
// matches gathered so far.
struct EnumState
{
    DWORD dwProcessId;
    const CProgramHarness::WindowQuery* pQuery;
    std::vector<HWND> found;
};

// The window class name, cut at 255 characters.
std::string ClassName(HWND hWnd)
{
    char szClass[256] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    return szClass;
}

// EnumWindows callback. A window is kept only when it belongs to the process and passes every
// filter of the query; an empty class or title, a null owner or a false flag sets no limit.
BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    auto* pState = reinterpret_cast<EnumState*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    const CProgramHarness::WindowQuery& q = *pState->pQuery;
    // Reading the title sends WM_GETTEXT, so that check comes after the cheaper process,
    // visibility and class checks in the chain.
    if (dwProcessId != pState->dwProcessId || (q.bVisible && !::IsWindowVisible(hWnd)) ||
        (!q.strClass.empty() && ClassName(hWnd) != q.strClass) ||
        (!q.strTitle.empty() && CProgramHarness::GetText(hWnd) != q.strTitle) ||
        (q.hOwner != nullptr && ::GetWindow(hWnd, GW_OWNER) != q.hOwner) ||
        (q.bHasMenu && ::GetMenu(hWnd) == nullptr))
        return TRUE;
    // Always returns TRUE, so enumeration goes through all windows and every match is collected,
    // not only the first.
    pState->found.push_back(hWnd);
    return TRUE;
}

// EnumChildWindows callback that appends the text of each visible Static control, joined by
// newlines, with empty texts skipped; for texts "Error" and "Retry?" the result is
// "Error\nRetry?".
BOOL CALLBACK CollectStatic(HWND hWnd, LPARAM lParam)
{
    auto* pTexts = reinterpret_cast<std::string*>(lParam);
    const std::string strClass = ClassName(hWnd);
    if (_stricmp(strClass.c_str(), "Static") == 0 && ::IsWindowVisible(hWnd))
    {
        const std::string strText = CProgramHarness::GetText(hWnd);
        if (!strText.empty())
            *pTexts += (pTexts->empty() ? "" : "\n") + strText;
    }
    return TRUE;
}

// Memory in the program's address space for controls whose messages take pointers.
class CRemoteBuffer
{
public:
    // Opens the process with only the memory rights that Read and Write need, then commits nSize
    // read-write bytes in it. If either step fails, m_pData stays null and IsReady reports false.
    CRemoteBuffer(DWORD dwProcessId, SIZE_T nSize)
        : m_hProcess(
              ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, dwProcessId)),
          m_pData(m_hProcess
                      ? ::VirtualAllocEx(m_hProcess, nullptr, nSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
                      : nullptr)
    {
    }
    // Frees in the reverse order of acquiring: the memory while the process handle is still open,
    // then the handle.
    ~CRemoteBuffer()
    {
        if (m_pData)
            ::VirtualFreeEx(m_hProcess, m_pData, 0, MEM_RELEASE);
        if (m_hProcess)
            ::CloseHandle(m_hProcess);
    }
    CRemoteBuffer(const CRemoteBuffer&) = delete;
    CRemoteBuffer& operator=(const CRemoteBuffer&) = delete;
    bool IsReady() const { return m_pData != nullptr; }
    // An address in the other process; it is valid only there, as a message parameter or for Read
    // and Write.
    BYTE* Address(SIZE_T nOffset = 0) const { return static_cast<BYTE*>(m_pData) + nOffset; }
    bool Write(SIZE_T nOffset, const void* pSource, SIZE_T nSize) const
    {
        // False when the memory was never allocated, so a failed setup shows up as a failed read
        // or write instead of a crash.
        return m_pData && ::WriteProcessMemory(m_hProcess, Address(nOffset), pSource, nSize, nullptr);
    }
    bool Read(SIZE_T nOffset, void* pTarget, SIZE_T nSize) const
    {
        return m_pData && ::ReadProcessMemory(m_hProcess, Address(nOffset), pTarget, nSize, nullptr);
    }

private:
    HANDLE m_hProcess;
    void* m_pData;
};

// Calls visit with each item of the tree, depth first, with its level and text, until visit returns
// false.
void VisitTreeItems(HWND hTree, const CRemoteBuffer& buffer,
                    const std::function<bool(HTREEITEM, int, const std::string&)>& visit)
{
    // Shared by every level of the recursion, so a false from visit ends the sibling loops at all
    // depths.
    bool bGoOn = true;
    // The lambda calls itself through walk, which it captures by reference; the recursion goes as
    // deep as the tree.
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM hItem, int iLevel)
    {
        // Walks one level of siblings. Each item is visited before its children, giving a
        // depth-first, pre-order traversal.
        for (; bGoOn && hItem != nullptr;
             hItem = reinterpret_cast<HTREEITEM>(
                 ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(hItem))))
        {
            // The buffer holds the TVITEMA at offset 0 and the text right after it, so the pszText
            // pointer written into the program's memory points into the same buffer.
            TVITEMA item = {};
            item.mask = TVIF_TEXT;
            item.hItem = hItem;
            item.pszText = reinterpret_cast<LPSTR>(buffer.Address(sizeof(TVITEMA)));
            item.cchTextMax = TEXT_MAX;
            char szText[TEXT_MAX] = {};
            // Reading TEXT_MAX - 1 bytes leaves the last byte of szText zero, so the text always
            // ends. When any step fails, the item is not visited, but its children are still
            // walked.
            if (buffer.Write(0, &item, sizeof(item)) &&
                ::SendMessageA(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(buffer.Address())) &&
                buffer.Read(sizeof(TVITEMA), szText, sizeof(szText) - 1))
                bGoOn = visit(hItem, iLevel, szText);
            walk(reinterpret_cast<HTREEITEM>(
                     ::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(hItem))),
                 iLevel + 1);
        }
    };
    // Starts at the first root item on level 0; an empty tree yields a null root and visit is
    // never called.
    walk(reinterpret_cast<HTREEITEM>(::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0);
}

// The first item (depth first) with the text, or null.
HTREEITEM FindTreeItem(HWND hTree, const CRemoteBuffer& buffer, const std::string& strText)
{
    // Once set, hFound makes visit return false, so the walk stops at the first match and later
    // items with the same text are never looked at.
    HTREEITEM hFound = nullptr;
    VisitTreeItems(hTree, buffer,
                   [&](HTREEITEM hItem, int, const std::string& strItemText)
                   {
                       if (strItemText == strText)
                           hFound = hItem;
                       return hFound == nullptr;
                   });
    return hFound;
}

// Writes 32-bit pixels as a top-down bitmap file. The negative height matches the row order that
// CopyScreen produces.
bool WriteBmp(const std::string& strPath, int cx, int cy, const std::vector<BYTE>& pixels)
{
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = cx;
    info.biHeight = -cy;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    // The pixels come after both headers (14 and 40 bytes), so 100 by 50 pixels give 20000 pixel
    // bytes and a file size of 20054.
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    // The && chain stops at the first failed write. The file is still closed, and a failed close
    // also makes the result false.
    const bool bOk = std::fwrite(&file, sizeof(file), 1, pFile) == 1 &&
                     std::fwrite(&info, sizeof(info), 1, pFile) == 1 &&
                     std::fwrite(pixels.data(), pixels.size(), 1, pFile) == 1;
    return std::fclose(pFile) == 0 && bOk;
}
} // namespace

// ---- Queries ------------------------------------------------------------------------------------------

std::string CProgramHarness::WindowQuery::Describe() const
{
    // Builds the wording for a timeout message from the active filters. For a visible query with
    // class "#32770" and title "Save" the text is: visible top-level window of class "#32770"
    // titled "Save" of TQ5.exe.
    std::string str = bVisible ? "visible top-level window" : "top-level window";
    if (bHasMenu)
        str += " with a menu bar";
    if (!strClass.empty())
        str += " of class \"" + strClass + "\"";
    if (!strTitle.empty())
        str += " titled \"" + strTitle + "\"";
    return str + " of TQ5.exe";
}

// The main frame is matched by its title and its menu bar, not by class.
CProgramHarness::WindowQuery CProgramHarness::MainFrame()
{
    WindowQuery query;
    query.strTitle = "TQ5 Measure - Tervane";
    query.bHasMenu = true;
    return query;
}

// The start-up dialog has the system dialog class and the same title as the main frame; the class
// keeps it apart from the frame.
CProgramHarness::WindowQuery CProgramHarness::StartUpDialog()
{
    WindowQuery query;
    query.strClass = "#32770";
    query.strTitle = "TQ5 Measure - Tervane";
    return query;
}

CProgramHarness::WindowQuery CProgramHarness::Dialog(const std::string& strTitle)
{
    WindowQuery query;
    query.strClass = "#32770";
    query.strTitle = strTitle;
    return query;
}

// The members get their defaults from the class definition.
CProgramHarness::CProgramHarness() = default;

CProgramHarness::~CProgramHarness()
{
    // Ends a still running program, so the process never outlives the harness, even when a test
    // stops early.
    Kill();
}

// Always returns false, so a failing path can record its reason and return in one statement:
// return Fail(...).
bool CProgramHarness::Fail(const std::string& strError)
{
    m_strLastError = strError;
    return false;
}

// Waits up to dwTimeoutMs for the condition by means of PumpUntil. On timeout it records what was
// awaited.
bool CProgramHarness::WaitFor(const std::string& strWhat, DWORD dwTimeoutMs,
                              const std::function<bool()>& condition)
{
    if (PumpUntil(condition, dwTimeoutMs))
        return true;
    // The note says whether the program is gone, which tells a crash apart from a slow answer.
    return Fail("timed out after " + std::to_string(dwTimeoutMs) + " ms waiting for " + strWhat +
                (IsRunning() ? "" : " (TQ5.exe is not running)"));
}

// ---- Settings -------------------------------------------------------------------------------------------

std::string CProgramHarness::MakerFolder()
{
    // The maker's folder below the user's local application data; empty when that folder cannot be
    // found.
    char szPath[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, szPath, CSIDL_LOCAL_APPDATA, FALSE))
        return std::string();
    return std::string(szPath) + "\\Tervane";
}

// Resets the program to its first-run state: it deletes the whole settings tree and two bitmap
// files in the maker's folder. Only the registry result decides the return value.
bool CProgramHarness::ClearSettings()
{
    const LONG lResult = ::RegDeleteTreeA(HKEY_CURRENT_USER, PROGRAM_KEY);
    const std::string strFolder = MakerFolder();
    for (const char* pszFile : {"TEMP_TERVANE.bmp", "TEMP_DIAGRAM.bmp"})
        ::DeleteFileA((strFolder + "\\" + pszFile).c_str());
    // A tree that is already missing counts as cleared.
    return lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
}

bool CProgramHarness::WriteInt(const std::string& strSection, const std::string& strName, DWORD dwValue)
{
    // Stored as REG_DWORD, so ReadInt finds it only under that type.
    return WriteValue(strSection, strName, REG_DWORD, &dwValue, sizeof(dwValue));
}

bool CProgramHarness::WriteString(const std::string& strSection, const std::string& strName,
                                  const std::string& strValue)
{
    // The size includes the terminating zero; for "abc" it is 4 bytes.
    return WriteValue(strSection, strName, REG_SZ, strValue.c_str(), static_cast<DWORD>(strValue.size() + 1));
}

bool CProgramHarness::WriteBinary(const std::string& strSection, const std::string& strName,
                                  const std::vector<BYTE>& data)
{
    return WriteValue(strSection, strName, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
}

// Succeeds only for a REG_DWORD of exactly 4 bytes; dwValue is left unchanged on failure.
bool CProgramHarness::ReadInt(const std::string& strSection, const std::string& strName, DWORD& dwValue)
{
    std::vector<BYTE> data;
    if (!ReadValue(strSection, strName, REG_DWORD, data) || data.size() != sizeof(DWORD))
        return false;
    std::memcpy(&dwValue, data.data(), sizeof(dwValue));
    return true;
}

bool CProgramHarness::ReadString(const std::string& strSection, const std::string& strName,
                                 std::string& strValue)
{
    std::vector<BYTE> data;
    if (!ReadValue(strSection, strName, REG_SZ, data))
        return false;
    // The stored bytes include the terminator, so the text is cut at the first zero: "abc\0"
    // becomes "abc". Data without a zero is kept whole.
    strValue.assign(data.begin(), data.end());
    strValue.resize(strValue.find('\0') == std::string::npos ? strValue.size() : strValue.find('\0'));
    return true;
}

bool CProgramHarness::ReadBinary(const std::string& strSection, const std::string& strName,
                                 std::vector<BYTE>& data)
{
    return ReadValue(strSection, strName, REG_BINARY, data);
}

// Opens the section read-only and never creates it, so the check leaves the registry unchanged.
bool CProgramHarness::KeyExists(const std::string& strSection)
{
    return OpenSection(strSection, false) != nullptr;
}

// ---- Process ----------------------------------------------------------------------------------------------

std::string CProgramHarness::ProgramPath()
{
    // Always the default location next to the test folder; m_strProgramPath, which Start prefers,
    // is not taken into account here.
    return ProgramFile();
}

// Only one program runs per harness: any earlier process is ended first, and the previous error is
// cleared.
bool CProgramHarness::Start(const std::string& strArguments)
{
    Kill();
    m_strLastError.clear();
    // The path is quoted so that a folder with spaces stays one argument.
    std::string strCommandLine = "\"" + (m_strProgramPath.empty() ? ProgramFile() : m_strProgramPath) + "\"";
    if (!strArguments.empty())
        strCommandLine += " " + strArguments;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // Wine's process start fails now and then on a busy machine with an internal error, before the program
    // runs a line; that start is tried again, a few times at most.
    DWORD dwError = ERROR_SUCCESS;
    // A failure with any error other than ERROR_INTERNAL_ERROR stops the retries at once. At most
    // START_TRIES attempts are made.
    for (int iTry = 0; iTry < START_TRIES; ++iTry)
    {
        if (::CreateProcessA(nullptr, strCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi))
            break;
        dwError = ::GetLastError();
        if (dwError != ERROR_INTERNAL_ERROR)
            break;
    }
    // pi was zero-initialised and is filled only by a successful CreateProcessA, so a null process
    // handle means every attempt failed. dwError is then the last attempt's error.
    if (pi.hProcess == nullptr)
        return Fail("cannot start " + strCommandLine + " (error " + std::to_string(dwError) + ")");
    ::CloseHandle(pi.hThread);
    // The thread handle is closed right away; only the process handle is kept, for waiting, the
    // exit code and termination.
    m_hProcess = pi.hProcess;
    m_dwProcessId = pi.dwProcessId;
    return true;
}

// A zero-timeout wait: WAIT_TIMEOUT means the process object is not yet signalled, that is, the
// process has not ended.
bool CProgramHarness::IsRunning() const
{
    return m_hProcess != nullptr && ::WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT;
}

// Waits for the process to end and then reads its exit code. The code is read only after the
// process has ended, so it is never the still-active value.
bool CProgramHarness::WaitForExit(DWORD dwTimeoutMs, DWORD* pdwExitCode)
{
    if (m_hProcess == nullptr)
        return Fail("TQ5.exe was not started");
    if (!WaitFor("TQ5.exe to end", dwTimeoutMs, [this] { return !IsRunning(); }))
        return false;
    if (pdwExitCode != nullptr)
        ::GetExitCodeProcess(m_hProcess, pdwExitCode);
    return true;
}

// Closes the program the way a user would, by posting WM_CLOSE to its main frame, and then waits
// for the process to end.
bool CProgramHarness::Close(DWORD dwTimeoutMs)
{
    WindowQuery query = MainFrame();
    // A hidden frame also counts, so a program whose frame is not shown can still be closed this
    // way.
    query.bVisible = false;
    HWND hFrame = FindWindow(query);
    if (hFrame == nullptr)
        return Fail("no main frame of TQ5.exe to close");
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    return WaitForExit(dwTimeoutMs);
}

// Lets go of the process without ending it. m_dwProcessId is kept, so window queries still find
// its windows, and the destructor's Kill then does nothing.
void CProgramHarness::Release()
{
    if (m_hProcess != nullptr)
        ::CloseHandle(m_hProcess);
    m_hProcess = nullptr;
}

// Ends the program forcibly with exit code 1. It waits up to 5 seconds for the end before closing
// the handle, so the next start does not meet the old process.
void CProgramHarness::Kill()
{
    if (m_hProcess == nullptr)
        return;
    if (IsRunning())
    {
        ::TerminateProcess(m_hProcess, 1);
        ::WaitForSingleObject(m_hProcess, 5000);
    }
    ::CloseHandle(m_hProcess);
    m_hProcess = nullptr;
    m_dwProcessId = 0;
}

// Suspends the one thread that owns the window for dwHoldMs, so that the window stops answering,
// and then resumes it. Other threads of the program keep running.
bool CProgramHarness::HoldWindowThread(HWND hWnd, DWORD dwHoldMs)
{
    DWORD dwProcessId = 0;
    const DWORD dwThreadId = ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    // Refuses windows of other processes; a window that no longer exists gives thread id 0.
    if (dwThreadId == 0 || dwProcessId != m_dwProcessId)
        return Fail("the window is not the program's");
    const HANDLE hThread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, dwThreadId);
    if (hThread == nullptr)
        return Fail("the window's thread cannot be opened, error " + std::to_string(::GetLastError()));
    if (::SuspendThread(hThread) == static_cast<DWORD>(-1))
    {
        const DWORD dwError = ::GetLastError();
        ::CloseHandle(hThread);
        return Fail("the window's thread cannot be suspended, error " + std::to_string(dwError));
    }
    // The hold is the caller's stimulus, not a wait for the program.
    ::Sleep(dwHoldMs);
    // The error is read before CloseHandle can change it; it is used only when the resume failed.
    const bool bResumed = ::ResumeThread(hThread) != static_cast<DWORD>(-1);
    const DWORD dwError = ::GetLastError();
    ::CloseHandle(hThread);
    return bResumed || Fail("the window's thread cannot be resumed, error " + std::to_string(dwError));
}

// Suspends every thread of the program except the one that owns hKeepRunning, holds them for
// dwHoldMs, and resumes them.
bool CProgramHarness::HoldProgram(DWORD dwHoldMs, HWND hKeepRunning)
{
    // 0 means that no thread is kept running; no real thread has that id.
    const DWORD dwKeepRunning =
        hKeepRunning != nullptr ? ::GetWindowThreadProcessId(hKeepRunning, nullptr) : 0;
    // A thread snapshot lists the threads of all processes, so the loop filters by owner process.
    const HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return Fail("the program's threads cannot be listed, error " + std::to_string(::GetLastError()));
    // A thread that ended since the listing is not held.
    std::vector<HANDLE> held;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = ::Thread32First(hSnapshot, &entry); bMore; bMore = ::Thread32Next(hSnapshot, &entry))
    {
        // Threads that cannot be opened or suspended are skipped; only a hold of none of them
        // counts as a failure.
        if (entry.th32OwnerProcessID != m_dwProcessId || entry.th32ThreadID == dwKeepRunning)
            continue;
        const HANDLE hThread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (hThread != nullptr && ::SuspendThread(hThread) != static_cast<DWORD>(-1))
            held.push_back(hThread);
        else if (hThread != nullptr)
            ::CloseHandle(hThread);
    }
    ::CloseHandle(hSnapshot);
    if (held.empty())
        return Fail("none of the program's threads could be held");
    // The hold is the caller's stimulus, not a wait for the program.
    ::Sleep(dwHoldMs);
    for (const HANDLE hThread : held)
    {
        ::ResumeThread(hThread);
        ::CloseHandle(hThread);
    }
    return true;
}

// Switches the harness to a second TQ5.exe process: the first main frame found in a process other
// than the current one. The old process is not ended.
bool CProgramHarness::AttachToOtherInstance(DWORD dwTimeoutMs)
{
    const DWORD dwOldProcessId = m_dwProcessId;
    DWORD dwNewProcessId = 0;
    WindowQuery query = MainFrame();
    query.bVisible = false;
    const bool bFound = WaitFor("a main frame of another instance of TQ5.exe", dwTimeoutMs,
                                [&]
                                {
                                    // The search walks the top-level windows itself instead of
                                    // calling TopWindows, because the process it looks for is not
                                    // yet known.
                                    EnumState state{0, &query, {}};
                                    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd != nullptr;
                                         hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
                                    {
                                        ::GetWindowThreadProcessId(hWnd, &state.dwProcessId);
                                        // dwProcessId is set to each window's own process, so
                                        // CollectWindow's process check always passes. Only the
                                        // query and the exclusion of the old process decide the
                                        // match.
                                        if (state.dwProcessId != dwOldProcessId)
                                            CollectWindow(hWnd, reinterpret_cast<LPARAM>(&state));
                                        if (!state.found.empty())
                                        {
                                            dwNewProcessId = state.dwProcessId;
                                            return true;
                                        }
                                    }
                                    return false;
                                });
    if (!bFound)
        return false;
    // The new handle carries the rights that the harness's waits, termination and memory access on
    // a program need.
    HANDLE hProcess = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION |
                                        PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                                    FALSE, dwNewProcessId);
    if (hProcess == nullptr)
        return Fail("cannot open the other instance of TQ5.exe (error " + std::to_string(::GetLastError()) +
                    ")");
    // The handle of the old process is released, and only the handle is: that process keeps
    // running.
    if (m_hProcess != nullptr)
        ::CloseHandle(m_hProcess);
    m_hProcess = hProcess;
    m_dwProcessId = dwNewProcessId;
    return true;
}

// ---- Windows ----------------------------------------------------------------------------------------------

std::vector<HWND> CProgramHarness::TopWindows(const WindowQuery& query) const
{
    // Before a program has been started, or after Kill, m_dwProcessId is 0 and the result is empty
    // without any enumeration.
    EnumState state{m_dwProcessId, &query, {}};
    if (m_dwProcessId != 0)
        ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

// The first match in the order EnumWindows gives, or null when there is none.
HWND CProgramHarness::FindWindow(const WindowQuery& query) const
{
    const std::vector<HWND> found = TopWindows(query);
    return found.empty() ? nullptr : found.front();
}

// Null on timeout; the reason is then in m_strLastError.
HWND CProgramHarness::WaitForWindow(const WindowQuery& query, DWORD dwTimeoutMs)
{
    HWND hFound = nullptr;
    WaitFor("a " + query.Describe(), dwTimeoutMs, [&] { return (hFound = FindWindow(query)) != nullptr; });
    return hFound;
}

bool CProgramHarness::WaitForNoWindow(const WindowQuery& query, DWORD dwTimeoutMs)
{
    return WaitFor("no " + query.Describe() + " to be left", dwTimeoutMs,
                   [&] { return FindWindow(query) == nullptr; });
}

// Searches the whole window tree below hParent. GetDlgItem looks only at direct children, so the
// recursion finds a control that lies inside nested child windows. The first hit in depth-first
// order wins.
HWND CProgramHarness::FindControl(HWND hParent, int iControlId)
{
    if (hParent == nullptr)
        return nullptr;
    if (HWND hChild = ::GetDlgItem(hParent, iControlId))
        return hChild;
    for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        if (HWND hFound = FindControl(hChild, iControlId))
            return hFound;
    }
    return nullptr;
}

HWND CProgramHarness::WaitForControl(HWND hParent, int iControlId, DWORD dwTimeoutMs)
{
    HWND hFound = nullptr;
    WaitFor("control " + std::to_string(iControlId) + " in window \"" + GetText(hParent) + "\"", dwTimeoutMs,
            [&] { return (hFound = FindControl(hParent, iControlId)) != nullptr; });
    return hFound;
}

// The description is built when the wait starts, from the window's text and class at that moment.
bool CProgramHarness::WaitForVisible(HWND hWnd, bool bVisible, DWORD dwTimeoutMs)
{
    return WaitFor("window \"" + GetText(hWnd) + "\" (class " + ClassName(hWnd) + ") to become " +
                       (bVisible ? "visible" : "hidden"),
                   dwTimeoutMs, [&] { return IsVisible(hWnd) == bVisible; });
}

// On timeout, the text the window shows at the end is added to the message.
bool CProgramHarness::WaitForText(HWND hWnd, const std::string& strText, DWORD dwTimeoutMs)
{
    if (WaitFor("the text \"" + strText + "\"", dwTimeoutMs, [&] { return GetText(hWnd) == strText; }))
        return true;
    return Fail(m_strLastError + "; the window shows \"" + GetText(hWnd) + "\"");
}

// The timeout and SMTO_ABORTIFHUNG make a hung program give an empty text within 5 seconds instead
// of blocking the test. The text is cut to TEXT_MAX - 1 characters.
std::string CProgramHarness::GetText(HWND hWnd)
{
    char szText[TEXT_MAX] = {};
    DWORD_PTR dwResult = 0;
    if (hWnd == nullptr ||
        !::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof(szText), reinterpret_cast<LPARAM>(szText),
                               SMTO_ABORTIFHUNG, 5000, &dwResult))
        return std::string();
    return szText;
}

// Has no length cap: it asks for the length first and sizes the buffer to it, plus one for the
// terminator.
std::string CProgramHarness::GetLongText(HWND hWnd)
{
    DWORD_PTR nLength = 0;
    if (hWnd == nullptr ||
        !::SendMessageTimeoutA(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &nLength))
        return std::string();
    std::string strText(nLength + 1, '\0');
    DWORD_PTR nCopied = 0;
    if (!::SendMessageTimeoutA(hWnd, WM_GETTEXT, strText.size(), reinterpret_cast<LPARAM>(strText.data()),
                               SMTO_ABORTIFHUNG, 5000, &nCopied))
        return std::string();
    // WM_GETTEXT returns the number of characters copied, so the result is cut to that count and
    // the terminator is dropped.
    strText.resize(nCopied);
    return strText;
}

bool CProgramHarness::IsVisible(HWND hWnd)
{
    // A window whose parent is hidden also counts as not visible.
    return hWnd != nullptr && ::IsWindowVisible(hWnd);
}

// The click is sent and the call waits until the button's handler returns, or for at most 5
// seconds. PostClick returns before the program handles the click.
bool CProgramHarness::Click(HWND hButton)
{
    if (hButton == nullptr)
        return Fail("no button to click");
    DWORD_PTR dwResult = 0;
    if (!::SendMessageTimeoutA(hButton, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &dwResult))
        return Fail("the button \"" + GetText(hButton) + "\" did not take the click");
    return true;
}

bool CProgramHarness::PostClick(HWND hButton)
{
    if (hButton == nullptr || !::PostMessageA(hButton, BM_CLICK, 0, 0))
        return Fail("cannot click the button \"" + GetText(hButton) + "\"");
    return true;
}

// Clicks the middle of the window with real mouse input, so the click goes through the system's
// input path and lands on whatever window is at that point of the screen.
bool CProgramHarness::ClickWithMouse(HWND hWnd)
{
    RECT rc = {};
    if (hWnd == nullptr || !::GetWindowRect(hWnd, &rc))
        return Fail("no window to click");
    // Absolute mouse positions run from 0 to 65535 over the primary screen.
    const int cxScreen = std::max(2, ::GetSystemMetrics(SM_CXSCREEN));
    const int cyScreen = std::max(2, ::GetSystemMetrics(SM_CYSCREEN));
    INPUT inputs[3] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_MOUSE;
        // Converts screen pixels to the 0..65535 range, computed left to right in integers. A
        // centre x of 640 on a screen 1280 wide gives 640 * 65535 / 1279 = 32792. The max with 2
        // keeps the divisor above zero.
        input.mi.dx = (rc.left + rc.right) / 2 * 65535 / (cxScreen - 1);
        input.mi.dy = (rc.top + rc.bottom) / 2 * 65535 / (cyScreen - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    if (::SendInput(3, inputs, sizeof(INPUT)) != 3)
        return Fail("the mouse click could not be given");
    return true;
}

// wParam is the command id with a zero high word, as a menu sends it. The post returns before the
// program handles the command.
bool CProgramHarness::PostCommand(HWND hWnd, UINT nId)
{
    if (hWnd == nullptr || !::PostMessageA(hWnd, WM_COMMAND, nId, 0))
        return Fail("cannot post command " + std::to_string(nId));
    return true;
}

bool CProgramHarness::BringToFront(HWND hWnd)
{
    if (hWnd == nullptr)
        return Fail("no window to bring to the front");
    // Asked again while it is not in front: an activation of the program's own still under way (a window it
    // shows) can come after the first asking.
    return WaitFor("the window to come to the front", DEFAULT_TIMEOUT_MS,
                   [hWnd]
                   {
                       // Checks first and asks only while the window is not yet in front. The wait
                       // ends as soon as one check finds the window there.
                       if (::GetForegroundWindow() == hWnd)
                           return true;
                       ::SetForegroundWindow(hWnd);
                       return false;
                   });
}

// The keys go to the foreground window, so the target is first brought to the front. A failure of
// m_keyboard is passed on with its own reason.
bool CProgramHarness::SendKeys(HWND hWnd, const std::vector<KeyStroke>& keys)
{
    if (!BringToFront(hWnd))
        return false;
    if (!m_keyboard.Type(hWnd, keys))
        return Fail(m_keyboard.LastError());
    // A sent message is handled before the keys are read: the answer shows that the program answers, not
    // that it has read them. A window the keys have closed (Enter in a message box) answers no more.
    DWORD_PTR dwResult = 0;
    // When the WM_NULL gets no answer, this counts as a failure only while the window still
    // exists.
    if (!::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, DEFAULT_TIMEOUT_MS, &dwResult) &&
        ::IsWindow(hWnd))
        return Fail("the program did not answer after the keys");
    return true;
}

// Each key appears twice, first with false and then with true. The modifiers are nested around the
// main key: Ctrl, Shift, key, key, Shift, Ctrl.
bool CProgramHarness::TypeKey(HWND hWnd, WORD wVirtualKey, bool bCtrl, bool bShift)
{
    std::vector<KeyStroke> keys;
    if (bCtrl)
        keys.push_back({VK_CONTROL, false});
    if (bShift)
        keys.push_back({VK_SHIFT, false});
    keys.push_back({wVirtualKey, false});
    keys.push_back({wVirtualKey, true});
    if (bShift)
        keys.push_back({VK_SHIFT, true});
    if (bCtrl)
        keys.push_back({VK_CONTROL, true});
    return SendKeys(hWnd, keys);
}

bool CProgramHarness::SendKeysElsewhere(const std::vector<KeyStroke>& keys)
{
    return m_keyboard.TypeElsewhere(keys) || Fail(m_keyboard.LastError());
}

// Sends WM_DEVICECHANGE as the system would. With a port name it carries a port broadcast record;
// with an empty name it carries none and lParam is 0.
bool CProgramHarness::SendDeviceChange(HWND hWnd, UINT nEventType, const std::string& strPort)
{
    if (hWnd == nullptr)
        return Fail("no window for the device change");
    std::vector<BYTE> broadcast;
    if (!strPort.empty())
    {
        // DEV_BROADCAST_PORT_A already ends in a one-character name array. Adding the name's
        // length therefore leaves room for its terminator: "COM3" copies 5 bytes, into a buffer 4
        // bytes longer than the struct.
        broadcast.assign(sizeof(DEV_BROADCAST_PORT_A) + strPort.size(), 0);
        auto* pPort = reinterpret_cast<DEV_BROADCAST_PORT_A*>(broadcast.data());
        pPort->dbcp_size = static_cast<DWORD>(broadcast.size());
        pPort->dbcp_devicetype = DBT_DEVTYP_PORT;
        std::memcpy(pPort->dbcp_name, strPort.c_str(), strPort.size() + 1);
    }
    DWORD_PTR dwResult = 0;
    if (!::SendMessageTimeoutA(hWnd, WM_DEVICECHANGE, nEventType,
                               broadcast.empty() ? 0 : reinterpret_cast<LPARAM>(broadcast.data()),
                               SMTO_ABORTIFHUNG, DEFAULT_TIMEOUT_MS, &dwResult))
        return Fail("the program did not take the device change " + std::to_string(nEventType));
    return true;
}

// ---- Message boxes
// ------------------------------------------------------------------------------------------

HWND CProgramHarness::WaitForMessageBox(DWORD dwTimeoutMs)
{
    // A message box is a dialog-class window of the program. The check on control 1254 tells it
    // apart from the start-up dialog, which has the same class.
    HWND hFound = nullptr;
    WaitFor("a message box of TQ5.exe", dwTimeoutMs,
            [&]
            {
                // The assignment in the return always yields true, because hWnd is not null; it
                // records the box and ends the wait.
                for (HWND hWnd : TopWindows(Dialog()))
                {
                    // A message box has no control of the start-up dialog.
                    if (::GetDlgItem(hWnd, 1254) == nullptr)
                        return (hFound = hWnd) != nullptr;
                }
                return false;
            });
    return hFound;
}

// EnumChildWindows reaches every descendant, so the result is the visible, non-empty static texts
// of the box joined by newlines.
std::string CProgramHarness::MessageBoxText(HWND hBox)
{
    std::string strText;
    ::EnumChildWindows(hBox, CollectStatic, reinterpret_cast<LPARAM>(&strText));
    return strText;
}

// Presses a button by posting the BN_CLICKED command. The test thread does not wait for what the
// handler does, and only the box's destruction counts as success.
bool CProgramHarness::AnswerMessageBox(HWND hBox, int iButtonId, DWORD dwTimeoutMs)
{
    HWND hButton = ::GetDlgItem(hBox, iButtonId);
    if (hButton == nullptr)
        return Fail("the message box \"" + MessageBoxText(hBox) + "\" has no button " +
                    std::to_string(iButtonId));
    ::PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(iButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
    return WaitFor("the message box to close", dwTimeoutMs, [hBox] { return !::IsWindow(hBox); });
}

// ---- List controls
// --------------------------------------------------------------------------------------------

// ---- Combo boxes and edit fields
// ----------------------------------------------------------------------------

std::vector<std::string> CProgramHarness::ComboItemTexts(HWND hCombo)
{
    // A null combo box gives a count of 0 and an empty list.
    std::vector<std::string> texts;
    const LRESULT lCount = hCombo ? ::SendMessageA(hCombo, CB_GETCOUNT, 0, 0) : 0;
    // Asked in the wide form: Wine returns an item text asked across processes as UTF-16 to both forms.
    for (LRESULT i = 0; i < lCount; ++i)
    {
        wchar_t szWide[TEXT_MAX] = {};
        char szText[TEXT_MAX] = {};
        // The length check keeps an item that is too long from overflowing szWide. Such an item,
        // and one that cannot be read, stays an empty string, so list positions still match the
        // combo box's item indices.
        if (::SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < TEXT_MAX &&
            ::SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(szWide)) >
                0)
            ::WideCharToMultiByte(CP_ACP, 0, szWide, -1, szText, TEXT_MAX - 1, nullptr, nullptr);
        texts.emplace_back(szText);
    }
    return texts;
}

// Selects the first item with exactly that text. The position in ComboItemTexts is the combo box
// index, because that list keeps one entry per item.
bool CProgramHarness::SelectComboItem(HWND hCombo, const std::string& strText)
{
    const std::vector<std::string> texts = ComboItemTexts(hCombo);
    const auto it = std::find(texts.begin(), texts.end(), strText);
    if (it == texts.end())
        return Fail("the combo box has no item \"" + strText + "\"");
    const WPARAM wIndex = static_cast<WPARAM>(it - texts.begin());
    DWORD_PTR dwResult = 0;
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // send is sent to the parent by hand, after the selection is set.
    const WPARAM wCommand = MAKEWPARAM(::GetDlgCtrlID(hCombo), CBN_SELCHANGE);
    if (!::SendMessageTimeoutA(hCombo, CB_SETCURSEL, wIndex, 0, SMTO_ABORTIFHUNG, 5000, &dwResult) ||
        !::SendMessageTimeoutA(::GetParent(hCombo), WM_COMMAND, wCommand, reinterpret_cast<LPARAM>(hCombo),
                               SMTO_ABORTIFHUNG, DEFAULT_TIMEOUT_MS, &dwResult))
        return Fail("the program did not take the choice \"" + strText + "\"");
    return true;
}

// WM_SETTEXT is sent and the call waits until the program has handled the change, or until the
// timeout.
bool CProgramHarness::SetEditText(HWND hEdit, const std::string& strText)
{
    DWORD_PTR dwResult = 0;
    if (hEdit == nullptr ||
        !::SendMessageTimeoutA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()),
                               SMTO_ABORTIFHUNG, DEFAULT_TIMEOUT_MS, &dwResult))
        return Fail("the program did not take the text \"" + strText + "\"");
    return true;
}

bool CProgramHarness::SetEditTextAndAnswer(HWND hEdit, const std::string& strText, int iButtonId,
                                           std::string* pstrQuestion)
{
    // Sets a field whose change handler opens a message box, answers that box with iButtonId, and
    // optionally returns the box's text in pstrQuestion.
    if (hEdit == nullptr)
        return Fail("no field for the text \"" + strText + "\"");
    // The change's handler asks inside the WM_SETTEXT: it is sent from another thread while this one answers.
    std::future<LRESULT> typed = std::async(
        std::launch::async,
        [hEdit, strText]
        {
            // Runs on its own thread, and the send blocks there until the handler returns; the
            // handler returns only after the box is answered below.
            DWORD_PTR dwResult = 0;
            return ::SendMessageTimeoutA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()),
                                         SMTO_ABORTIFHUNG, DEFAULT_TIMEOUT_MS, &dwResult);
        });
    HWND hBox = WaitForMessageBox();
    if (hBox != nullptr && pstrQuestion != nullptr)
        *pstrQuestion = MessageBoxText(hBox);
    // Without a box there is nothing to answer, and the WaitFor timeout message stays as the
    // reason.
    const bool bAnswered = hBox != nullptr && AnswerMessageBox(hBox, iButtonId);
    // get() waits for the sending thread in every case, so the send has ended before the function
    // returns.
    const bool bTaken = typed.get() != 0;
    return bAnswered && (bTaken || Fail("the program did not take the text \"" + strText + "\""));
}

// -1 for a null list, so that a missing control differs from an empty list (0).
int CProgramHarness::ListRowCount(HWND hList)
{
    return hList ? static_cast<int>(::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0)) : -1;
}

// The list's LVITEMA and its text buffer are placed in the program's memory, because the list
// reads and writes them in its own process. The item is at offset 0 and the text follows it.
std::string CProgramHarness::ListCellText(HWND hList, int iRow, int iColumn)
{
    CRemoteBuffer buffer(m_dwProcessId, sizeof(LVITEMA) + TEXT_MAX);
    if (!buffer.IsReady() || hList == nullptr)
    {
        Fail("cannot reach the list of TQ5.exe");
        return std::string();
    }
    LVITEMA item = {};
    item.iSubItem = iColumn;
    item.pszText = reinterpret_cast<LPSTR>(buffer.Address(sizeof(LVITEMA)));
    item.cchTextMax = TEXT_MAX;
    char szText[TEXT_MAX] = {};
    // Reading TEXT_MAX - 1 bytes keeps the last byte of szText zero, so the text always ends. A
    // failed step gives an empty text without recording an error.
    if (buffer.Write(0, &item, sizeof(item)) &&
        ::SendMessageA(hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(iRow),
                       reinterpret_cast<LPARAM>(buffer.Address())) >= 0 &&
        buffer.Read(sizeof(LVITEMA), szText, sizeof(szText) - 1))
        return szText;
    return std::string();
}

// Gets a cell's bounds in the list's client coordinates, through memory in the program's process.
bool CProgramHarness::ListCellRect(HWND hList, int iRow, int iColumn, RECT& rcCell)
{
    CRemoteBuffer buffer(m_dwProcessId, sizeof(RECT));
    if (!buffer.IsReady() || hList == nullptr)
        return Fail("cannot reach the list of TQ5.exe");
    // LVM_GETSUBITEMRECT reads its inputs from the rectangle it fills: the kind of rectangle in
    // left and the column in top.
    RECT rc = {LVIR_BOUNDS, iColumn, 0, 0};
    if (!buffer.Write(0, &rc, sizeof(rc)) ||
        !::SendMessageA(hList, LVM_GETSUBITEMRECT, static_cast<WPARAM>(iRow),
                        reinterpret_cast<LPARAM>(buffer.Address())) ||
        !buffer.Read(0, &rcCell, sizeof(rcCell)))
        return Fail("the list has no cell " + std::to_string(iRow) + "/" + std::to_string(iColumn));
    return true;
}

// Presses and releases the left button at the cell's centre, in client coordinates as the
// rectangle is. Both messages are sent, so the program has handled both before the call returns.
bool CProgramHarness::ClickListCell(HWND hList, int iRow, int iColumn)
{
    RECT rc = {};
    if (!ListCellRect(hList, iRow, iColumn, rc))
        return false;
    const LPARAM lPoint = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::SendMessageA(hList, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    ::SendMessageA(hList, WM_LBUTTONUP, 0, lPoint);
    return true;
}

// Posts a double-click near the left end of the row, so the call returns before the program reacts
// to it.
bool CProgramHarness::DoubleClickListRow(HWND hList, int iRow)
{
    RECT rc = {};
    if (!ListCellRect(hList, iRow, 0, rc))
        return false;
    // Column 0's bounds span the whole row: the point lies in its own text.
    const LPARAM lPoint = MAKELPARAM(rc.left + 8, (rc.top + rc.bottom) / 2);
    if (!::PostMessageA(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, lPoint) ||
        !::PostMessageA(hList, WM_LBUTTONUP, 0, lPoint))
        return Fail("the double-click could not be posted");
    return true;
}

// The tree's texts in depth-first order, each indented by two spaces per level: a child of a root
// item is "  Name", a grandchild "    Name". Empty when the tree cannot be reached.
std::vector<std::string> CProgramHarness::TreeItemTexts(HWND hTree)
{
    std::vector<std::string> texts;
    CRemoteBuffer buffer(m_dwProcessId, sizeof(TVITEMA) + TEXT_MAX);
    if (!buffer.IsReady() || hTree == nullptr)
    {
        Fail("cannot reach the tree of TQ5.exe");
        return texts;
    }
    VisitTreeItems(hTree, buffer,
                   [&](HTREEITEM, int iLevel, const std::string& strText)
                   {
                       texts.push_back(std::string(2 * iLevel, ' ') + strText);
                       return true;
                   });
    return texts;
}

// Moves the mouse over the first item with the text by posting WM_MOUSEMOVE at the centre of its
// text rectangle.
bool CProgramHarness::HoverTreeItem(HWND hTree, const std::string& strText)
{
    CRemoteBuffer buffer(m_dwProcessId, sizeof(TVITEMA) + TEXT_MAX);
    if (!buffer.IsReady() || hTree == nullptr)
        return Fail("cannot reach the tree of TQ5.exe");
    const HTREEITEM hFound = FindTreeItem(hTree, buffer, strText);
    if (hFound == nullptr)
        return Fail("no tree item \"" + strText + "\"");
    ::SendMessageA(hTree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hFound));
    // TVM_GETITEMRECT takes the item in the rectangle it fills; wParam TRUE: the text's rectangle.
    RECT rc = {};
    // The item handle goes into the first bytes of the rectangle before the rectangle is copied
    // into the program's memory, which is where TVM_GETITEMRECT looks for it.
    std::memcpy(&rc, &hFound, sizeof(hFound));
    if (!buffer.Write(0, &rc, sizeof(rc)) ||
        !::SendMessageA(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address())) ||
        !buffer.Read(0, &rc, sizeof(rc)))
        return Fail("no rectangle for the tree item \"" + strText + "\"");
    const LPARAM lPoint = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    return ::PostMessageA(hTree, WM_MOUSEMOVE, 0, lPoint) || Fail("cannot post to the tree");
}

// The index of the item's image, or -1 when the tree, the item or its data cannot be reached. The
// comma expressions record the reason and then return -1.
int CProgramHarness::TreeItemImage(HWND hTree, const std::string& strText)
{
    CRemoteBuffer buffer(m_dwProcessId, sizeof(TVITEMA) + TEXT_MAX);
    if (!buffer.IsReady() || hTree == nullptr)
        return Fail("cannot reach the tree of TQ5.exe"), -1;
    TVITEMA item = {};
    item.mask = TVIF_IMAGE;
    // FindTreeItem uses the same buffer; its contents are overwritten by the TVITEMA written at
    // offset 0 below.
    item.hItem = FindTreeItem(hTree, buffer, strText);
    if (item.hItem == nullptr)
        return Fail("no tree item \"" + strText + "\""), -1;
    if (!buffer.Write(0, &item, sizeof(item)) ||
        !::SendMessageA(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(buffer.Address())) ||
        !buffer.Read(0, &item, sizeof(item)))
        return Fail("no image of the tree item \"" + strText + "\""), -1;
    return item.iImage;
}

// ---- Screenshots
// ----------------------------------------------------------------------------------------------

bool CProgramHarness::CopyScreen(const RECT& rcScreen, std::vector<BYTE>& pixels)
{
    // The size of the rectangle; an empty or inverted rectangle copies nothing and leaves pixels
    // unchanged.
    const int cx = rcScreen.right - rcScreen.left;
    const int cy = rcScreen.bottom - rcScreen.top;
    if (cx <= 0 || cy <= 0)
        return false;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = cx;
    // A top-down 32-bit section, so rows start at the top and are cx * 4 bytes each with no
    // padding. 100 by 50 pixels give 20000 bytes.
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    // When the section could not be created, no copy is made and the result is false.
    const bool bCopied =
        hBitmap && ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rcScreen.left, rcScreen.top, SRCCOPY);
    ::GdiFlush();
    if (bCopied)
        pixels.assign(static_cast<BYTE*>(pBits),
                      static_cast<BYTE*>(pBits) + static_cast<size_t>(cx) * cy * 4);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return bCopied;
}

// Saves the window as it appears on screen to screenshots\<strName>.bmp next to the test
// executable, replacing a file of that name, and optionally returns the path.
bool CProgramHarness::SaveScreenshot(HWND hWnd, const std::string& strName, std::string* pstrPath)
{
    if (hWnd == nullptr)
        return Fail("no window to take a screenshot of");
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::RedrawWindow(hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // The program paints what the raise exposed while the test waits for its message queue to be idle.
    DWORD_PTR dwResult = 0;
    ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &dwResult);
    // The size is taken after the raise and the repaint, so the copied area is the window's
    // current outer rectangle.
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return Fail("the window to take a screenshot of has no size");
    std::vector<BYTE> pixels;
    if (!CopyScreen(rc, pixels))
        return Fail("cannot copy the screen");
    // CreateDirectoryA also fails when the folder already exists; only the later write decides
    // success.
    const std::string strFolder = ModuleFolder() + "\\screenshots";
    ::CreateDirectoryA(strFolder.c_str(), nullptr);
    const std::string strPath = strFolder + "\\" + strName + ".bmp";
    if (!WriteBmp(strPath, cx, cy, pixels))
        return Fail("cannot write " + strPath);
    if (pstrPath != nullptr)
        *pstrPath = strPath;
    return true;
}
