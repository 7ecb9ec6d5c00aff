/*
 * Walks FindFirstFileA and FindNextFileA one match ahead. m_next holds the match not yet reported,
 * and FindNextFile copies it into m_found before fetching the following one. So its result says
 * whether another match remains, while the current match can still be read. Every accessor reads
 * m_found, which is valid only after a FindNextFile call.
 */
#include "framework/CFileFind.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasFound = false;
    m_bHasNext = false;
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD)
{
    // Starting a new search first closes the previous one and clears its state.
    Close();
    const CString strPattern(pstrName != nullptr ? pstrName : "*.*");
    m_hFind = ::FindFirstFileA(strPattern, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    // The first match waits in m_next until FindNextFile reports it.
    m_bHasNext = true;
    const int nSlash = std::max(strPattern.ReverseFind('\\'), strPattern.ReverseFind('/'));
    // The root is the pattern up to its last separator, so "C:\dir\*.txt" gives "C:\dir"; without
    // a separator, GetFilePath returns the bare name.
    m_strRoot = nSlash >= 0 ? strPattern.Left(nSlash) : CString();
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_bHasNext)
        return FALSE;
    m_found = m_next;
    m_bHasFound = true;
    // Returns FALSE once the match just moved to is the last one, while m_found still holds it.
    m_bHasNext = ::FindNextFileA(m_hFind, &m_next) != FALSE;
    return m_bHasNext;
}

CString CFileFind::GetFileName() const
{
    return m_bHasFound ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    if (!m_bHasFound)
        return CString();
    return m_strRoot.IsEmpty() ? GetFileName() : m_strRoot + "\\" + GetFileName();
}

CString CFileFind::GetFileTitle() const
{
    const CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    // Unlike CFile, a leading dot is not treated as an extension, so ".profile" keeps its whole
    // name.
    return nDot > 0 ? strName.Left(nDot) : strName;
}

ULONGLONG CFileFind::GetLength() const
{
    return m_bHasFound ? (ULONGLONG(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    return GetFoundTime(m_found.ftLastWriteTime, refTime);
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const
{
    return GetFoundTime(m_found.ftCreationTime, refTime);
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const
{
    return GetFoundTime(m_found.ftLastAccessTime, refTime);
}

BOOL CFileFind::GetFoundTime(const FILETIME& ft, CTime& refTime) const
{
    if (!m_bHasFound || (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0))
        return FALSE;
    refTime = CTime(ft);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    return m_bHasFound && (m_found.dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const
{
    const char* p = m_found.cFileName;
    // True only for the "." and ".." directory entries.
    return IsDirectory() && p[0] == '.' && (p[1] == '\0' || (p[1] == '.' && p[2] == '\0'));
}
