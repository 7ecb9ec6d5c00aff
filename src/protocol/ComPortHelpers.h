// Helpers that the engine's sources share.
#pragma once

#include "framework/CString.h"

// The byte at iIndex of a frame kept in a string.
inline BYTE ByteAt(const CString& str, int iIndex)
{
    return static_cast<BYTE>(str.GetAt(iIndex));
}

// The index of a frame's first data byte: a block answer's block number, a refusal's reason.
constexpr int INDEX_FRAME_DATA = 5;

// A frame's first data byte, 0 when it has none.
inline BYTE FrameDataByte(const CString& strFrame)
{
    return strFrame.GetLength() > INDEX_FRAME_DATA ? ByteAt(strFrame, INDEX_FRAME_DATA) : 0;
}

// A text of the string table.
inline CString LoadText(UINT uiId)
{
    CString str;
    str.LoadString(uiId);
    return str;
}
