/*
 * Opens a file or address with ShellExecuteExA, or hands the request to a test hook when one is
 * set.
 */
#include "framework/AfxShellOpen.h"

#include <shellapi.h>
#include <utility>

namespace
{
AFX_SHELLOPEN_HOOK& ShellOpenHook()
{
    static AFX_SHELLOPEN_HOOK hook;
    return hook;
}
} // namespace

AFX_SHELLOPEN_HOOK AfxSetShellOpenHook(AFX_SHELLOPEN_HOOK hook)
{
    return std::exchange(ShellOpenHook(), std::move(hook));
}

bool AfxShellOpen(HWND hWndOwner, LPCSTR lpszFile, int nShowCmd, bool bErrorBox)
{
    // A hook replaces the shell entirely, and bErrorBox never reaches it.
    if (ShellOpenHook())
        return ShellOpenHook()(hWndOwner, lpszFile, nShowCmd);
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = bErrorBox ? 0 : SEE_MASK_FLAG_NO_UI;
    info.hwnd = hWndOwner;
    info.lpVerb = "open";
    info.lpFile = lpszFile;
    info.nShow = nShowCmd;
    return ::ShellExecuteExA(&info) != FALSE;
}
