/*
 * Appends bytes to a file so that a failed write cuts the file back to its last whole piece before
 * the framework's exception is rethrown. FailureReason turns such an exception into the system's
 * text.
 */
#include "storage/CWholeAppend.h"

#include "framework/CFile.h"
#include "framework/CFileException.h"

namespace
{
// The file back at its last whole piece: the first failure is the one reported, so a second one here
// (the drive gone) leaves the file as it is.
void CutBack(CFile& file, ULONGLONG ullStart, const std::vector<std::size_t>& anEnds)
{
    try
    {
        const ULONGLONG ullLength = file.GetLength();
        const ULONGLONG ullWritten = ullLength > ullStart ? ullLength - ullStart : 0;
        std::size_t nKeep = 0;
        for (const std::size_t nEnd : anEnds)
        {
            // Example: a write from offset 1000 with pieces ending at 40, 80 and 120 that stops at
            // length 1090 has written 90 bytes and keeps 80, so the file is cut to 1080.
            if (nEnd <= ullWritten)
                nKeep = nEnd;
        }
        file.SetLength(ullStart + nKeep);
    }
    catch (CFileException* e)
    {
        e->Delete();
    }
}
} // namespace

void CWholeAppend::Append(CFile& file, const CString& strText)
{
    const std::size_t nSize = static_cast<std::size_t>(strText.GetLength());
    AppendPieces(file, strText.GetString(), nSize, {nSize});
}

void CWholeAppend::AppendPieces(CFile& file, const char* pData, std::size_t nSize,
                                const std::vector<std::size_t>& anEnds)
{
    // An empty append does not touch the file, so it cannot fail.
    if (nSize == 0)
        return;
    // Piece ends count from the file position before the write.
    const ULONGLONG ullStart = file.GetPosition();
    try
    {
        file.Write(pData, static_cast<UINT>(nSize));
    }
    catch (CFileException*)
    {
        CutBack(file, ullStart, anEnds);
        // The same exception object is rethrown to the caller.
        throw;
    }
}

CString CWholeAppend::FailureReason(const CFileException& e)
{
    // A positive OS error is used first; otherwise a full disk becomes ERROR_DISK_FULL, and other
    // causes use the framework's message.
    const DWORD dwError = e.m_lOsError > 0                        ? static_cast<DWORD>(e.m_lOsError)
                          : e.m_cause == CFileException::diskFull ? static_cast<DWORD>(ERROR_DISK_FULL)
                                                                  : 0;
    char szText[512] = {};
    if (dwError != 0 && ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                         dwError, 0, szText, sizeof(szText), nullptr) > 0)
        return CString(szText).TrimRight(" \r\n");
    CString strText;
    e.GetErrorMessage(strText.GetBuffer(512), 512);
    strText.ReleaseBuffer();
    return strText;
}
