// CEnvironment: text, number, file, bitmap and registry utilities.
#include "shell/CEnvironment.h"

#include "framework/AfxDib.h"
#include "framework/CWnd.h"

#include <richedit.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The maker's names and the names this build shows in their place (the same in this system).
constexpr const char* COMPANY_NAME = "Tervane Vavizoderad GmbH";
constexpr const char* COMPANY_NAME_CONFIGURED = "Tervane Vavizoderad GmbH";
// Each row is a search text and its replacement, applied in row order by ApplyOemModelNames.
constexpr const char* MODEL_NAMES[3][2] = {
    {"MW-4100", "MW-4100"}, {"QBX-USB", "QBX-USB"}, {"TK-USB", "TK-USB"}};

// Registry paths the tree deletion works on in place, sub-key names included.
constexpr int REG_PATH_CHARS = 520;
constexpr DWORD REG_NAME_CHARS = 260;

// Deletes the key at pszPath under hRoot together with all its sub-keys, using pszPath as a shared
// scratch buffer of REG_PATH_CHARS. Each level appends a backslash and a child name past the
// current end, then puts the terminator back before it returns, so the caller's path ends up
// unchanged. Returns true when the key is gone or never existed.
bool DeleteTreeAt(HKEY hRoot, char* pszPath)
{
    // A key without sub-keys goes in one call; RegDeleteKeyA fails on a key that still has
    // children, and that case falls through to the recursive path.
    if (::RegDeleteKeyA(hRoot, pszPath) == ERROR_SUCCESS)
        return true;
    HKEY hKey = nullptr;
    const LONG lOpen = ::RegOpenKeyExA(hRoot, pszPath, 0, KEY_READ, &hKey);
    // A missing key counts as deleted.
    if (lOpen == ERROR_FILE_NOT_FOUND)
        return true;
    if (lOpen != ERROR_SUCCESS)
        return false;
    const size_t nLen = std::strlen(pszPath);
    size_t nBase = nLen;
    if (nBase == 0 || pszPath[nBase - 1] != '\\')
    {
        if (nBase + 1 < REG_PATH_CHARS)
        {
            pszPath[nBase++] = '\\';
            pszPath[nBase] = '\0';
        }
    }
    for (;;)
    {
        char szName[REG_NAME_CHARS + 1];
        // In and out: the buffer size goes in, and the name's length without its terminator comes
        // out.
        DWORD cchName = REG_NAME_CHARS + 1;
        // Always index 0, because each deleted child shifts the rest down; the loop ends when
        // enumeration fails, normally because no children are left.
        if (::RegEnumKeyExA(hKey, 0, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // The name and its terminator must fit behind the base. A name that is too long, or a
        // child that cannot be deleted, ends the loop, because enumerating index 0 again would
        // return the same child forever.
        if (nBase + cchName >= REG_PATH_CHARS)
            break;
        std::memcpy(pszPath + nBase, szName, cchName + 1);
        if (!DeleteTreeAt(hRoot, pszPath))
            break;
    }
    // Cuts off the appended separator and child name, restoring the caller's path before the final
    // delete; that delete fails if any child remains.
    pszPath[nLen] = '\0';
    ::RegCloseKey(hKey);
    return ::RegDeleteKeyA(hRoot, pszPath) == ERROR_SUCCESS;
}
} // namespace

// ---- Text and number utilities

double CEnvironment::RoundToDecimals(double dValue, int nDecimals)
{
    static const double powers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Outside 0 to 15 decimals the value comes back unrounded.
    if (nDecimals < 0 || nDecimals > 15)
        return dValue;
    // Rounds half upward: 1.25 with 1 decimal gives floor(12.5 + 0.5) / 10 = 1.3, and -2.5 with 0
    // decimals gives floor(-2.0) = -2.
    return std::floor(dValue * powers[nDecimals] + 0.5) / powers[nDecimals];
}

CString CEnvironment::PadRight(const CString& strText, int nLength)
{
    CString strResult = strText;
    // Only pads and never truncates: "ab" to length 4 gives "ab" plus two blanks.
    if (strResult.GetLength() < nLength)
        strResult += CString(' ', nLength - strResult.GetLength());
    return strResult;
}

CString CEnvironment::StripTrailingZeros(const CString& strNumber)
{
    const int iPoint = strNumber.Find('.');
    if (iPoint < 0)
        return strNumber;
    int nLen = strNumber.GetLength();
    // Drops the zeros after the point, then the point itself if nothing is left behind it:
    // "12.500" gives "12.5" and "3.000" gives "3". Text without a point is returned as it is.
    while (nLen - 1 > iPoint && strNumber[nLen - 1] == '0')
        --nLen;
    if (nLen - 1 == iPoint)
        --nLen;
    return strNumber.Left(nLen);
}

bool CEnvironment::RemoveChar(char ch, CString& strText, int* pnCount)
{
    int nCount = 0;
    // The search resumes at i because Delete has shifted the next character into that position.
    for (int i = strText.Find(ch); i >= 0; i = strText.Find(ch, i))
    {
        strText.Delete(i);
        ++nCount;
    }
    if (pnCount)
        *pnCount = nCount;
    return nCount > 0;
}

CString CEnvironment::ReplaceAll(const CString& strText, const CString& strSearch, const CString& strReplace)
{
    if (strSearch.IsEmpty() || strText.IsEmpty())
        return strText;
    CString strResult = strText;
    // The next search starts after the inserted replacement, so a replacement that contains the
    // search text is not expanded again: "aXa" with "a" replaced by "aa" gives "aaXaa".
    for (int i = strResult.Find(strSearch); i >= 0; i = strResult.Find(strSearch, i + strReplace.GetLength()))
        strResult = strResult.Left(i) + strReplace + strResult.Mid(i + strSearch.GetLength());
    return strResult;
}

CString CEnvironment::ApplyOemCompanyName(const CString& strText)
{
    return ReplaceAll(strText, COMPANY_NAME, COMPANY_NAME_CONFIGURED);
}

CString CEnvironment::ApplyOemModelNames(const CString& strText)
{
    CString strResult = strText;
    for (const auto& names : MODEL_NAMES)
        strResult = ReplaceAll(strResult, names[0], names[1]);
    return strResult;
}

CString CEnvironment::DumpString(const CString& strBytes, bool bLineBreak, bool bEnabled, bool bCharMode)
{
    CString strDump;
    if (!bEnabled)
        return strDump;
    for (int i = 0; i < strBytes.GetLength(); ++i)
    {
        const BYTE b = static_cast<BYTE>(strBytes[i]);
        // Each byte takes two columns and a bar. In hex a value under 0x10 gets a leading blank,
        // so 10 shows as " a|". In character mode a zero byte is written as "00|" instead of as a
        // character.
        if (!bCharMode)
            strDump.AppendFormat("%2x|", b);
        else if (b == 0)
            strDump += "00|";
        else
            strDump.AppendFormat("%2c|", b);
    }
    if (bLineBreak)
        strDump += "\n";
    return strDump;
}

CString CEnvironment::GetSelectedText(HWND hWnd)
{
    CString strText;
    if (!::IsWindow(hWnd))
        return strText;
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    CString strClass(szClass);
    if (strClass.MakeLower().Find("richedit") >= 0)
    {
        // Rich edits count a line break as one position: ask the control for the selection itself.
        GETTEXTLENGTHEX gtl{GTL_USECRLF | GTL_PRECISE | GTL_NUMBYTES, CP_ACP};
        // Byte count of the whole text with CRLF line breaks, an upper bound for the selection;
        // gt.cb adds room for the terminator.
        const LRESULT nMax = ::SendMessageA(hWnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gtl), 0);
        if (nMax <= 0)
            return strText;
        GETTEXTEX gt{};
        gt.cb = static_cast<DWORD>(nMax + 1);
        gt.flags = GT_SELECTION | GT_USECRLF;
        gt.codepage = CP_ACP;
        const LRESULT nGot =
            ::SendMessageA(hWnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt),
                           reinterpret_cast<LPARAM>(strText.GetBuffer(static_cast<int>(nMax))));
        // The returned length is clamped to the buffer, and a failed call leaves the text empty.
        strText.ReleaseBuffer(nGot > 0 ? std::min(static_cast<int>(nGot), static_cast<int>(nMax)) : 0);
        return strText;
    }
    // Edits: the positions as full 32-bit values (the packed result stops at 65535).
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    ::SendMessageA(hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    // An empty selection, or a bare caret, returns an empty string.
    if (dwEnd <= dwStart)
        return strText;
    CWnd::FromHandle(hWnd)->GetWindowText(strText);
    return strText.Mid(static_cast<int>(dwStart), static_cast<int>(dwEnd - dwStart));
}

// ---- File, bitmap and registry utilities

bool CEnvironment::FileExists(LPCSTR lpszPath)
{
    WIN32_FIND_DATAA fd;
    // A path with wildcards counts as existing when any entry matches, and directories match too.
    HANDLE hFind = ::FindFirstFileA(lpszPath, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(hFind);
    return true;
}

bool CEnvironment::RemoveFile(LPCSTR lpszPath)
{
    return ::DeleteFileA(lpszPath) != FALSE;
}

bool CEnvironment::SaveBitmapToFile(CWnd* pWnd, LPCSTR lpszPath, HBITMAP hBitmap)
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    return AfxSaveBitmapAsDib(hWnd, lpszPath, hBitmap, AfxDibColourTable::None).bWritten;
}

bool CEnvironment::DeleteRegistryTree(HKEY hRoot, LPCSTR lpszSubKey)
{
    char szPath[REG_PATH_CHARS];
    // An empty path would name the root itself.
    if (!lpszSubKey || !*lpszSubKey || std::strlen(lpszSubKey) >= REG_PATH_CHARS)
        return false;
    // The length check above leaves room for the terminator, and the local copy gives DeleteTreeAt
    // a writable buffer to extend.
    std::strcpy(szPath, lpszSubKey);
    return DeleteTreeAt(hRoot, szPath);
}
