// The system's own text of an error code, as a message names the cause of a failure.
#pragma once

#include "framework/AfxWin32.h"

#include <string>

inline std::string SystemText(DWORD dwError)
{
    char szText[512] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError, 0, szText,
                     sizeof(szText), nullptr);
    std::string strText = szText;
    strText.erase(strText.find_last_not_of(" \r\n") + 1);
    return strText;
}
