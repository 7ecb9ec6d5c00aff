/*
 * Detects Wine once per process by an export only Wine's ntdll has.
 */
#include "framework/AfxIsWine.h"

#include "framework/AfxWin32.h"

bool AfxIsWine()
{
    static const bool s_bWine =
        ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return s_bWine;
}
