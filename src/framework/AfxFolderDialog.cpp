/*
 * Shows the shell's folder browser, or a test hook in its place. A CProgramWindowsLock for the
 * owner window lives for the whole call.
 */
#include "framework/AfxFolderDialog.h"

#include "framework/CProgramWindowsLock.h"

#include <utility>

namespace
{
AFX_BROWSEFOLDER_HOOK& BrowseHook()
{
    static AFX_BROWSEFOLDER_HOOK s_hook;
    return s_hook;
}
} // namespace

PIDLIST_ABSOLUTE AfxBrowseForFolder(BROWSEINFOA& bi)
{
    const CProgramWindowsLock programWindows(bi.hwndOwner);
    if (BrowseHook())
        return BrowseHook()(bi);
    return ::SHBrowseForFolderA(&bi);
}

AFX_BROWSEFOLDER_HOOK AfxSetBrowseForFolderHook(AFX_BROWSEFOLDER_HOOK hook)
{
    return std::exchange(BrowseHook(), std::move(hook));
}
