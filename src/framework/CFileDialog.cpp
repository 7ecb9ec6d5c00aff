/*
 * Runs the system Open or Save As dialog through an OPENFILENAMEA whose file name, default
 * extension and filter point into members of the object. DoModal sets the owner, holds a
 * CProgramWindowsLock on it for the call and chooses an initial folder when the caller gave none.
 * It then runs either the test hook or the system dialog, and records the chosen file's folder for
 * the whole process. GetStartPosition and GetNextPathName walk the result buffer, using a POSITION
 * as a pointer to the next name in it.
 */
#include "framework/CFileDialog.h"

#include "framework/CProgramWindowsLock.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <utility>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace
{
AFX_FILEDIALOG_HOOK& FileModalHook()
{
    // An empty hook means DoModal shows the real dialog.
    static AFX_FILEDIALOG_HOOK s_hook;
    return s_hook;
}

constexpr std::size_t kFileBufferSize = 65536;

// The folder of the last file chosen in a dialog of this process.
CString& LastFolder()
{
    static CString s_strFolder;
    return s_strFolder;
}

CString DocumentsFolder()
{
    char szPath[MAX_PATH] = "";
    // Returns empty when the Documents folder cannot be found.
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, szPath)))
        return CString();
    return CString(szPath);
}

// The folder part of a path ("C:\a\b.csv" -> "C:\a", "C:\b.csv" -> "C:\"), empty without one.
CString FolderOf(const CString& strPath)
{
    const int iSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    if (iSlash < 0)
        return strPath.GetLength() >= 2 && strPath[1] == ':' ? strPath.Left(2) + "\\" : CString();
    return strPath.Left(iSlash > 0 && strPath[iSlash - 1] == ':' ? iSlash + 1 : iSlash);
}

// A multiple selection is "folder\0name\0name\0\0" with nFileOffset at the first name; a single one
// is the full path with nFileOffset at its file name.
bool IsMultipleSelection(const OPENFILENAMEA& ofn)
{
    // In a multiple selection the character before the first name is a terminator; in a single
    // path it is the separator.
    return (ofn.Flags & OFN_ALLOWMULTISELECT) && ofn.nFileOffset > 0 &&
           ofn.lpstrFile[ofn.nFileOffset - 1] == '\0';
}
} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_fileBuffer(kFileBufferSize, '\0')
{
    m_pParentWnd = pParentWnd;
    m_ofn.lStructSize = sizeof(m_ofn);
    // OFN_EXPLORER is always added to the caller's flags.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = (DWORD)m_fileBuffer.size();
    if (lpszFileName != nullptr)
        std::strncpy(m_fileBuffer.data(), lpszFileName, m_fileBuffer.size() - 2);
    if (lpszDefExt != nullptr)
    {
        m_strDefExt = lpszDefExt;
        // m_strDefExt owns the text that m_ofn points to, for as long as the object lives.
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFilter != nullptr)
    {
        // "a|b|" becomes "a\0b\0" and the string's own terminator ends the list.
        m_strFilter = lpszFilter;
        // Example: "CSV|*.csv" gets a trailing '|' and becomes "CSV\0*.csv\0", ended by the
        // string's own terminator.
        if (m_strFilter.IsEmpty() || m_strFilter[m_strFilter.GetLength() - 1] != '|')
            m_strFilter += '|';
        m_strFilter.Replace('|', '\0');
        m_ofn.lpstrFilter = m_strFilter;
    }
}

AFX_FILEDIALOG_HOOK CFileDialog::SetModalHook(AFX_FILEDIALOG_HOOK hook)
{
    // The previous hook is returned so a caller can put it back.
    return std::exchange(FileModalHook(), std::move(hook));
}

CString CFileDialog::ChooseInitialFolder(LPCSTR pszFileName, LPCSTR pszInitialDir,
                                         const CString& strLastFolder, const CString& strDocuments)
{
    // A non-empty initial folder, or a file name with a folder, leaves the choice to the caller,
    // shown by an empty result.
    if ((pszInitialDir != nullptr && *pszInitialDir != '\0') ||
        (pszFileName != nullptr && !FolderOf(pszFileName).IsEmpty()))
        return CString();
    return strLastFolder.IsEmpty() ? strDocuments : strLastFolder;
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = GetModalOwner();
    const CProgramWindowsLock programWindows(m_ofn.hwndOwner);
    // A pointer left by an earlier DoModal into m_strInitialDir is cleared, so it is not taken as
    // the caller's own folder.
    if (m_bOwnInitialDir)
        m_ofn.lpstrInitialDir = nullptr;
    m_strInitialDir = ChooseInitialFolder(m_ofn.lpstrFile, m_ofn.lpstrInitialDir, LastFolder(),
                                          LastFolder().IsEmpty() ? DocumentsFolder() : CString());
    m_bOwnInitialDir = !m_strInitialDir.IsEmpty();
    if (m_bOwnInitialDir)
        m_ofn.lpstrInitialDir = m_strInitialDir;
    INT_PTR nResult = IDCANCEL;
    if (FileModalHook())
        nResult = FileModalHook()(*this);
    else if (m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn))
        nResult = IDOK;
    // Only a confirmed, non-empty choice updates the shared folder; for a multiple selection the
    // first file gives the folder.
    if (nResult == IDOK && !GetPathName().IsEmpty())
        LastFolder() = FolderOf(GetPathName());
    return nResult;
}

CString CFileDialog::GetPathName() const
{
    POSITION pos = GetStartPosition();
    return pos != nullptr ? GetNextPathName(pos) : CString();
}

POSITION CFileDialog::GetStartPosition() const
{
    if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == '\0')
        return nullptr;
    // The first position is the first name of a multiple selection, or the whole path for a single
    // selection.
    LPSTR pszFirst = IsMultipleSelection(m_ofn) ? m_ofn.lpstrFile + m_ofn.nFileOffset : m_ofn.lpstrFile;
    return reinterpret_cast<POSITION>(pszFirst);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    if (!IsMultipleSelection(m_ofn))
    {
        // A single selection yields one path and then ends the walk.
        pos = nullptr;
        return m_ofn.lpstrFile;
    }
    LPCSTR pszName = reinterpret_cast<LPCSTR>(pos);
    CString strPath = m_ofn.lpstrFile;
    // The folder gets a backslash only if it lacks one, so "C:\" plus "a.csv" gives "C:\a.csv".
    if (strPath.IsEmpty() || strPath[strPath.GetLength() - 1] != '\\')
        strPath += '\\';
    strPath += pszName;
    LPCSTR pszNext = pszName + std::strlen(pszName) + 1;
    // The next name starts after this one's terminator, and an empty name (the double terminator)
    // ends the walk.
    pos = *pszNext != '\0' ? reinterpret_cast<POSITION>(const_cast<char*>(pszNext)) : nullptr;
    return strPath;
}
