/*
 * Maps Win32 error codes onto CFileException causes and builds the message text from the cause and
 * the file name. Every throw goes through AfxThrowFileException, which throws a heap-allocated
 * exception, so the catcher receives a pointer.
 */
#include "framework/CFileException.h"

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName != nullptr ? lpszFileName : "")
{
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Several system codes share one cause; NO_ERROR maps to none, and any unlisted code maps to
    // genericException.
    switch (lOsError)
    {
        case NO_ERROR:
            return none;
        case ERROR_FILE_NOT_FOUND:
            return fileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_DIRECTORY:
            return badPath;
        case ERROR_TOO_MANY_OPEN_FILES:
            return tooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return accessDenied;
        case ERROR_INVALID_HANDLE:
            return invalidFile;
        case ERROR_CURRENT_DIRECTORY:
            return removeCurrentDir;
        case ERROR_CANNOT_MAKE:
            return directoryFull;
        case ERROR_SEEK:
        case ERROR_NEGATIVE_SEEK:
            return badSeek;
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_NOT_READY:
            return hardIO;
        case ERROR_SHARING_VIOLATION:
            return sharingViolation;
        case ERROR_LOCK_VIOLATION:
            return lockViolation;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return diskFull;
        case ERROR_HANDLE_EOF:
            return endOfFile;
        default:
            return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // The table is indexed by cause, so its order must match the cause values from none to
    // endOfFile.
    static const char* const s_texts[] = {"No error occurred",
                                          "An unspecified error occurred while accessing",
                                          "File not found",
                                          "Invalid path",
                                          "Too many open files while opening",
                                          "Access denied",
                                          "Invalid file handle",
                                          "Cannot remove the current directory",
                                          "Directory full",
                                          "Seek failed",
                                          "Hardware I/O error while accessing",
                                          "Sharing violation",
                                          "Lock violation",
                                          "Disk full while accessing",
                                          "Attempt to read past the end of"};
    // A cause outside none to endOfFile uses the genericException text.
    const char* pszCause =
        m_cause >= none && m_cause <= endOfFile ? s_texts[m_cause] : s_texts[genericException];
    CString strText(pszCause);
    if (!m_strFileName.IsEmpty())
        strText += ": " + m_strFileName;
    return CopyErrorMessage(strText, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    // The exception is allocated with new, so the receiver holds a pointer and owns its lifetime.
    throw new CFileException(cause, lOsError, lpszFileName);
}
