#include "framework/AfxDib.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr DWORD FILE_HEADER_SIZE = sizeof(BITMAPFILEHEADER);
static_assert(FILE_HEADER_SIZE == 14);

DWORD ColourTableEntries(AfxDibColourTable table, WORD wBitCount)
{
    if (table == AfxDibColourTable::None)
        return 0;
    const DWORD n = 1u << (wBitCount % 32);
    return n > 256 ? 0 : n;
}

DWORD RowBytes(LONG nWidth, WORD wBitCount)
{
    return ((static_cast<DWORD>(nWidth) * wBitCount + 31) & ~31u) / 8;
}

// A global block that frees itself unless released.
struct GlobalBlock
{
    HGLOBAL h = nullptr;
    ~GlobalBlock()
    {
        if (h != nullptr)
            ::GlobalFree(h);
    }
    HGLOBAL Release() { return std::exchange(h, nullptr); }
};

// The screen's device context with a palette selected and realised for as long as it lives.
class CScreenWithPalette
{
public:
    explicit CScreenWithPalette(HPALETTE hPalette) : m_hDC(::GetDC(nullptr))
    {
        if (hPalette == nullptr)
            hPalette = static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
        m_hOldPalette = ::SelectPalette(m_hDC, hPalette, FALSE);
        ::RealizePalette(m_hDC);
    }
    ~CScreenWithPalette()
    {
        ::SelectPalette(m_hDC, m_hOldPalette, FALSE);
        ::ReleaseDC(nullptr, m_hDC);
    }
    CScreenWithPalette(const CScreenWithPalette&) = delete;
    CScreenWithPalette& operator=(const CScreenWithPalette&) = delete;
    HDC m_hDC;

private:
    HPALETTE m_hOldPalette = nullptr;
};

// Lets the system fill in the header (and image size) of hBitmap; an image size still 0 is computed.
bool FillHeader(HDC hDC, HBITMAP hBitmap, BITMAPINFOHEADER* pbi)
{
    if (::GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(pbi->biHeight), nullptr,
                    reinterpret_cast<BITMAPINFO*>(pbi), DIB_RGB_COLORS) == 0)
        return false;
    if (pbi->biSizeImage == 0)
    {
        pbi->biSizeImage = RowBytes(pbi->biWidth, pbi->biBitCount) * static_cast<DWORD>(pbi->biHeight);
        if (pbi->biCompression != BI_RGB)
            pbi->biSizeImage = pbi->biSizeImage * 3 / 2;
    }
    return true;
}

AFX_DIBFILE_HOOK& DibFileHook()
{
    static AFX_DIBFILE_HOOK s_hook;
    return s_hook;
}

// The error code the hook makes the call fail with; ERROR_SUCCESS: the call is made.
DWORD InjectedError(AfxDibFileCall call)
{
    return DibFileHook() ? DibFileHook()(call) : ERROR_SUCCESS;
}

// Each file call gives ERROR_SUCCESS or its own error code, read at once: later calls may change the
// thread's last error. A short write is a full disk.
DWORD WriteWhole(HANDLE hFile, const void* pData, DWORD cbData)
{
    if (const DWORD dwInjected = InjectedError(AfxDibFileCall::Write))
        return dwInjected;
    DWORD cbWritten = 0;
    if (!::WriteFile(hFile, pData, cbData, &cbWritten, nullptr))
        return ::GetLastError();
    return cbWritten == cbData ? ERROR_SUCCESS : ERROR_DISK_FULL;
}

DWORD FlushFile(HANDLE hFile)
{
    if (const DWORD dwInjected = InjectedError(AfxDibFileCall::Flush))
        return dwInjected;
    return ::FlushFileBuffers(hFile) ? ERROR_SUCCESS : ::GetLastError();
}

DWORD CloseFile(HANDLE hFile)
{
    const DWORD dwInjected = InjectedError(AfxDibFileCall::Close);
    if (!::CloseHandle(hFile))
        return ::GetLastError();
    return dwInjected;
}

// Names tried for the new file before the save gives up: files left by a run that ended in the middle of a
// save, or being written by another save, are passed over.
constexpr unsigned NEW_FILE_NAMES = 64;

// The process and a count of its files make a name no other save of this process takes.
std::string OwnName()
{
    static std::atomic<unsigned> s_nFiles{0};
    char szName[32];
    std::snprintf(szName, sizeof(szName), "~dib%lx-%x.tmp", ::GetCurrentProcessId(), s_nFiles++);
    return szName;
}

// The nth of the names for a path too long for the process's own: "~", "~0", "~1", ...
std::string ShortName(unsigned n)
{
    return n == 0 ? "~" : "~" + std::to_string(n - 1);
}

// A file made new in the folder of lpszPath (so the move into place is a rename within the folder), never
// one that was there. Its name is the process's own; where the path is too long for that, the first free
// short name that is no longer than the target's own, so that it fits wherever the target does. The
// handle and its path, or INVALID_HANDLE_VALUE and the error code of the last open that failed for another
// reason than a name taken (a name taken only when every open found its name taken).
HANDLE CreateFileBeside(LPCSTR lpszPath, std::string& strBeside, DWORD& dwError)
{
    dwError = InjectedError(AfxDibFileCall::Open);
    if (dwError != ERROR_SUCCESS)
        return INVALID_HANDLE_VALUE;
    dwError = ERROR_FILE_EXISTS;
    const std::string strPath = lpszPath;
    const size_t nNameStart = strPath.find_last_of("\\/:") + 1; // 0 without a folder
    bool bShort = false;
    for (unsigned nTry = 0, nShort = 0; nTry < NEW_FILE_NAMES; ++nTry)
    {
        const std::string strName = bShort ? ShortName(nShort++) : OwnName();
        if (bShort && strName.size() > strPath.size() - nNameStart)
            break;
        strBeside = strPath.substr(0, nNameStart) + strName;
        const HANDLE hFile = ::CreateFileA(strBeside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile != INVALID_HANDLE_VALUE)
            return hFile;
        // A name taken is passed over; any other failure is the cause, and ends the tries but for the
        // process's own name being too long, which the short names follow.
        const DWORD dwOpen = ::GetLastError();
        if (dwOpen == ERROR_FILE_EXISTS)
            continue;
        dwError = dwOpen;
        if (dwOpen != ERROR_FILENAME_EXCED_RANGE || bShort)
            break;
        bShort = true;
    }
    return INVALID_HANDLE_VALUE;
}

// The file header, then the packed bitmap, on the disk before the file is closed; the error code of the
// first call that failed.
DWORD WriteAndClose(HANDLE hFile, const BITMAPFILEHEADER& bfh, const void* pPacked, DWORD cbPacked)
{
    DWORD dwError = WriteWhole(hFile, &bfh, FILE_HEADER_SIZE);
    if (dwError == ERROR_SUCCESS)
        dwError = WriteWhole(hFile, pPacked, cbPacked);
    if (dwError == ERROR_SUCCESS)
        dwError = FlushFile(hFile);
    const DWORD dwClose = CloseFile(hFile);
    return dwError != ERROR_SUCCESS ? dwError : dwClose;
}

// Gives the whole file the name of lpszPath, in one step that replaces an earlier file of that name.
DWORD MoveIntoPlace(LPCSTR lpszWhole, LPCSTR lpszPath)
{
    if (const DWORD dwInjected = InjectedError(AfxDibFileCall::Move))
        return dwInjected;
    return ::MoveFileExA(lpszWhole, lpszPath, MOVEFILE_REPLACE_EXISTING) ? ERROR_SUCCESS : ::GetLastError();
}

// The BMP file, written beside its target and put in place once whole: a failure leaves an earlier file of
// that name as it was. The error code of the first call that failed.
DWORD WriteBmpFile(LPCSTR lpszPath, const BITMAPFILEHEADER& bfh, const void* pPacked, DWORD cbPacked)
{
    std::string strBeside;
    DWORD dwError = ERROR_SUCCESS;
    const HANDLE hFile = CreateFileBeside(lpszPath, strBeside, dwError);
    if (hFile == INVALID_HANDLE_VALUE)
        return dwError;
    dwError = WriteAndClose(hFile, bfh, pPacked, cbPacked);
    if (dwError == ERROR_SUCCESS)
        dwError = MoveIntoPlace(strBeside.c_str(), lpszPath);
    // What was written goes; the failure reported is the one above.
    if (dwError != ERROR_SUCCESS)
        ::DeleteFileA(strBeside.c_str());
    return dwError;
}
} // namespace

AFX_DIBFILE_HOOK AfxSetDibFileHook(AFX_DIBFILE_HOOK hook)
{
    return std::exchange(DibFileHook(), std::move(hook));
}

HPALETTE AfxCreateSystemPalette(HDC hDC)
{
    if ((::GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE) == 0)
        return nullptr;
    constexpr UINT ENTRIES = 255;
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + ENTRIES * sizeof(PALETTEENTRY));
    auto* pLogPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries =
        static_cast<WORD>(::GetSystemPaletteEntries(hDC, 0, ENTRIES, pLogPalette->palPalEntry));
    return pLogPalette->palNumEntries != 0 ? ::CreatePalette(pLogPalette) : nullptr;
}

HGLOBAL AfxBitmapToDib(HBITMAP hBitmap, HPALETTE hPalette, AfxDibColourTable table, DWORD dwCompression)
{
    BITMAP bm{};
    if (dwCompression == BI_BITFIELDS || hBitmap == nullptr || ::GetObjectA(hBitmap, sizeof(bm), &bm) == 0 ||
        bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return nullptr;
    const int nPlaneBits = bm.bmPlanes * bm.bmBitsPixel;
    const WORD wBitCount = static_cast<WORD>(nPlaneBits >= 32 ? nPlaneBits : bm.bmPlanes * 32);
    const DWORD cbHeader = sizeof(BITMAPINFOHEADER) + ColourTableEntries(table, wBitCount) * sizeof(RGBQUAD);
    CScreenWithPalette screen(hPalette);

    GlobalBlock dib{::GlobalAlloc(GHND, cbHeader)};
    if (dib.h == nullptr)
        return nullptr;
    auto* pbi = static_cast<BITMAPINFOHEADER*>(::GlobalLock(dib.h));
    *pbi = {sizeof(BITMAPINFOHEADER), bm.bmWidth, bm.bmHeight, 1, wBitCount, dwCompression, 0, 0, 0, 0, 0};
    const bool bFilled = FillHeader(screen.m_hDC, hBitmap, pbi);
    const BITMAPINFOHEADER bi = *pbi;
    ::GlobalUnlock(dib.h);
    if (!bFilled)
        return nullptr;
    HGLOBAL hLarger = ::GlobalReAlloc(dib.h, cbHeader + bi.biSizeImage, GMEM_MOVEABLE);
    if (hLarger == nullptr)
        return nullptr;
    dib.h = hLarger;
    pbi = static_cast<BITMAPINFOHEADER*>(::GlobalLock(dib.h));
    *pbi = bi;
    const int nLines = ::GetDIBits(screen.m_hDC, hBitmap, 0, static_cast<UINT>(bi.biHeight),
                                   reinterpret_cast<BYTE*>(pbi) + cbHeader,
                                   reinterpret_cast<BITMAPINFO*>(pbi), DIB_RGB_COLORS);
    ::GlobalUnlock(dib.h);
    return nLines == bi.biHeight ? dib.Release() : nullptr;
}

AfxDibWriteResult AfxWriteDib(LPCSTR lpszPath, HGLOBAL hDib, AfxDibColourTable table)
{
    if (hDib == nullptr)
        return {};
    const auto* pbi = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(hDib));
    if (pbi == nullptr)
        return {};
    const DWORD cbHeader = pbi->biSize + ColourTableEntries(table, pbi->biBitCount) * sizeof(RGBQUAD);
    const DWORD cbPacked = cbHeader + pbi->biSizeImage;
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42; // "BM"
    bfh.bfSize = FILE_HEADER_SIZE + cbPacked;
    bfh.bfOffBits = FILE_HEADER_SIZE + cbHeader;
    const DWORD dwError = WriteBmpFile(lpszPath, bfh, pbi, cbPacked);
    ::GlobalUnlock(hDib);
    return {dwError == ERROR_SUCCESS, dwError};
}

AfxDibWriteResult AfxSaveBitmapAsDib(HWND hWnd, LPCSTR lpszPath, HBITMAP hBitmap, AfxDibColourTable table)
{
    const HDC hDC = ::GetDC(hWnd);
    const HPALETTE hPalette = AfxCreateSystemPalette(hDC);
    ::ReleaseDC(hWnd, hDC);
    GlobalBlock dib{AfxBitmapToDib(hBitmap, hPalette, table)};
    if (hPalette != nullptr)
        ::DeleteObject(hPalette);
    return AfxWriteDib(lpszPath, dib.h, table);
}
