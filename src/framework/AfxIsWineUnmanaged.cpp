#include "framework/AfxIsWineUnmanaged.h"

#include "framework/AfxIsWine.h"
#include "framework/AfxWin32.h"

#include <cstring>
#include <string>

namespace
{
// The X11 driver's "Managed" setting under the key of HKEY_CURRENT_USER into bManaged, when it is there.
bool ReadWineManagedSetting(const std::string& strKey, bool& bManaged)
{
    char szValue[16] = {};
    DWORD cbValue = sizeof(szValue);
    if (::RegGetValueA(HKEY_CURRENT_USER, strKey.c_str(), "Managed", RRF_RT_REG_SZ, nullptr, szValue,
                       &cbValue) != ERROR_SUCCESS)
        return false;
    bManaged = szValue[0] == '\0' || std::strchr("nNfF0", szValue[0]) == nullptr;
    return true;
}

bool ReadWineUnmanaged()
{
    if (!AfxIsWine())
        return false;
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    const char* pszSlash = std::strrchr(szPath, '\\');
    const std::string strProgram = pszSlash != nullptr ? pszSlash + 1 : szPath;
    // The program's own setting goes before the one for all; windows are managed by default.
    bool bManaged = true;
    if (!ReadWineManagedSetting("Software\\Wine\\AppDefaults\\" + strProgram + "\\X11 Driver", bManaged))
        ReadWineManagedSetting("Software\\Wine\\X11 Driver", bManaged);
    return !bManaged;
}
} // namespace

bool AfxIsWineUnmanaged()
{
    static const bool s_bUnmanaged = ReadWineUnmanaged();
    return s_bUnmanaged;
}
