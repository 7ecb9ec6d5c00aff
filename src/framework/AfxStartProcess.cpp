/*
 * Starts a command line as a new process with CreateProcessA, or hands it to a test hook when one
 * is set.
 */
#include "framework/AfxStartProcess.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
AFX_STARTPROCESS_HOOK& StartProcessHook()
{
    static AFX_STARTPROCESS_HOOK hook;
    return hook;
}
} // namespace

AFX_STARTPROCESS_HOOK AfxSetStartProcessHook(AFX_STARTPROCESS_HOOK hook)
{
    return std::exchange(StartProcessHook(), std::move(hook));
}

bool AfxStartProcess(LPCSTR lpszCommandLine)
{
    if (StartProcessHook())
        return StartProcessHook()(lpszCommandLine);
    // CreateProcessA may write into the command line.
    std::vector<char> commandLine(lpszCommandLine, lpszCommandLine + std::strlen(lpszCommandLine) + 1);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // With no application name, the program is the command line's first token. Both returned
    // handles are closed at once, so the process runs on with nothing kept to wait on.
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}
