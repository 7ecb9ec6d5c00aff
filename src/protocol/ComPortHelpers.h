// Helpers that the engine's sources share.
#pragma once

#include "framework/CString.h"

// The byte at iIndex of a frame kept in a string.
inline BYTE ByteAt(const CString& str, int iIndex)
{
    return static_cast<BYTE>(str.GetAt(iIndex));
}

// A text of the string table.
inline CString LoadText(UINT uiId)
{
    CString str;
    str.LoadString(uiId);
    return str;
}
