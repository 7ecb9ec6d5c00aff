// Appends to an output file in whole pieces (a header, rows, a closing text): a write that fails leaves
// the file with every byte it had before and the pieces written whole; the partial tail is cut back off,
// so that a later append starts on a fresh line. The framework's file exception then passes to the
// caller, which names the file and the system's reason (FailureReason).
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CString.h"

#include <cstddef>
#include <vector>

class CFile;
class CFileException;

class CWholeAppend
{
public:
    // Appends the text as one piece.
    static void Append(CFile& file, const CString& strText);
    // Appends nSize bytes whose pieces end at the offsets anEnds (ascending, the last one nSize).
    static void AppendPieces(CFile& file, const char* pData, std::size_t nSize,
                             const std::vector<std::size_t>& anEnds);
    // The system's text for the failure; a short write (no system error) is a full disk.
    static CString FailureReason(const CFileException& e);
};
