/*
 * Wraps a Win32 file handle. Open turns the mode, share and create flags into CreateFileA
 * arguments and stores the full path used in error reports. Read, write, seek, length and position
 * calls go straight to the handle, and on failure they throw a CFileException built from
 * GetLastError. The destructor closes the handle only when m_bCloseOnDelete is set, which Open
 * does. Static members query, rename and remove files by name.
 */
#include "framework/CFile.h"

#include "framework/CFileException.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace
{
DWORD AccessOf(UINT nOpenFlags)
{
    // Any value of the two low mode bits other than write or read-write gives read access.
    switch (nOpenFlags & 3)
    {
        case CFile::modeWrite:
            return GENERIC_WRITE;
        case CFile::modeReadWrite:
            return GENERIC_READ | GENERIC_WRITE;
        default:
            return GENERIC_READ;
    }
}

DWORD ShareOf(UINT nOpenFlags)
{
    // Share values that are not matched, such as exclusive, give 0, which denies all sharing.
    switch (nOpenFlags & 0x70)
    {
        case CFile::shareDenyWrite:
            return FILE_SHARE_READ;
        case CFile::shareDenyRead:
            return FILE_SHARE_WRITE;
        case CFile::shareDenyNone:
            return FILE_SHARE_READ | FILE_SHARE_WRITE;
        default:
            return 0;
    }
}

DWORD CreationOf(UINT nOpenFlags)
{
    // Without modeCreate the file must exist; with it, modeNoTruncate opens or creates the file
    // and keeps its contents, and otherwise the file is truncated or created.
    if (!(nOpenFlags & CFile::modeCreate))
        return OPEN_EXISTING;
    return (nOpenFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

CString FullPathOf(LPCSTR lpszFileName)
{
    char szFull[MAX_PATH];
    LPSTR pszPart = nullptr;
    // GetFullPathNameA returns the needed size when the buffer is too small, so n >= MAX_PATH
    // means overflow; then, or on failure, the name is kept as given.
    const DWORD n = ::GetFullPathNameA(lpszFileName, MAX_PATH, szFull, &pszPart);
    return n > 0 && n < MAX_PATH ? CString(szFull) : CString(lpszFileName);
}
} // namespace

CFile::CFile(HANDLE hFile) : m_hFile(hFile) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    // The throwing form of Open: a failure becomes an exception carrying the cause, the system
    // error and the name as given.
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Opening again first closes the previous handle without throwing.
    if (m_hFile != hFileNull)
        Abort();
    // The full path is stored before the attempt, so it is kept even when the open fails.
    m_strFileName = FullPathOf(lpszFileName);
    // The handle is inheritable unless modeNoInherit is set.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, !(nOpenFlags & modeNoInherit)};
    HANDLE hFile = ::CreateFileA(lpszFileName, AccessOf(nOpenFlags), ShareOf(nOpenFlags), &sa,
                                 CreationOf(nOpenFlags), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        if (pError != nullptr)
        {
            const LONG lError = (LONG)::GetLastError();
            pError->m_lOsError = lError;
            pError->m_cause = CFileException::OsErrorToException(lError);
            // The error holds the name as the caller passed it, not the full path.
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const
{
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    DWORD nRead = 0;
    // A zero count skips ReadFile and returns 0; at end of file ReadFile succeeds and reads 0
    // bytes.
    if (nCount > 0 && !::ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        ThrowLastError();
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    DWORD nWritten = 0;
    if (nCount == 0)
        return;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
        ThrowLastError();
    // A short write counts as a full disk, with -1 as the system error.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER liOff;
    liOff.QuadPart = lOff;
    LARGE_INTEGER liNew = {};
    // nFrom is passed straight to SetFilePointerEx as the move method.
    if (!::SetFilePointerEx(m_hFile, liOff, &liNew, nFrom))
        ThrowLastError();
    return (ULONGLONG)liNew.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER liSize = {};
    if (!::GetFileSizeEx(m_hFile, &liSize))
        ThrowLastError();
    return (ULONGLONG)liSize.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // The position is left at the new length after truncating or extending.
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile))
        ThrowLastError();
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER liZero = {};
    LARGE_INTEGER liPos = {};
    // Moving by zero from the current position reads the position without changing it.
    if (!::SetFilePointerEx(m_hFile, liZero, &liPos, FILE_CURRENT))
        ThrowLastError();
    return (ULONGLONG)liPos.QuadPart;
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !::FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close()
{
    HANDLE hFile = m_hFile;
    // The member is cleared before CloseHandle, so the object is closed even if the close fails
    // and throws.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (hFile != hFileNull && !::CloseHandle(hFile))
        ThrowLastError();
}

void CFile::Abort()
{
    // Abort ignores a failing close and never throws, which suits the destructor and reopening.
    if (m_hFile != hFileNull)
        ::CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const
{
    // ReverseFind gives -1 when there is no separator, so Mid(0) returns the whole name;
    // "C:\a\b.txt" gives "b.txt".
    const int nSlash = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(nSlash + 1);
}

CString CFile::GetFileTitle() const
{
    const CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty title.
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    return GetStatus(m_strFileName, rStatus);
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (lpszFileName == nullptr || !::GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    // A time the file system does not keep is 0.
    rStatus.m_ctime = CTime(data.ftCreationTime);
    rStatus.m_mtime = CTime(data.ftLastWriteTime);
    rStatus.m_atime = CTime(data.ftLastAccessTime);
    // The high and low size halves are joined into one 64-bit size.
    rStatus.m_size = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // Only the low six attribute bits are kept in the byte.
    rStatus.m_attribute = (BYTE)(data.dwFileAttributes & 0x3F);
    ::lstrcpynA(rStatus.m_szFullName, FullPathOf(lpszFileName), MAX_PATH);
    return TRUE;
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    // A failed rename or delete throws, naming the old or deleted file.
    if (!::MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (!::DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}
