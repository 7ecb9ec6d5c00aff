// Bitmaps as packed bitmaps and BMP files: every byte of the file, for bitmaps of the screen's depth, of
// fewer bits per pixel and of an odd width, with and without the colour table, also at the path limit.
#include "framework/AfxDib.h"
#include "support/DibFileFailure.h"
#include "support/FolderFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
enum class Kind
{
    Screen,
    Rgb24,
    Mono,
};

COLORREF PixelColour(Kind kind, int x, int y)
{
    if (kind == Kind::Mono)
        return (x + y) % 2 != 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return RGB(x * 20, y * 30, (x ^ y) * 17);
}

HBITMAP MakeBitmap(Kind kind, int cx, int cy)
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = nullptr;
    if (kind == Kind::Screen)
        hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    else if (kind == Kind::Mono)
        hBitmap = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    else
    {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* pBits = nullptr;
        hBitmap = ::CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    }
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            ::SetPixel(hDC, x, y, PixelColour(kind, x, y));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

template <typename T> void Append(std::vector<BYTE>& bytes, const T& value)
{
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// The BMP file: 14-byte file header, 40-byte information header, nEntries unfilled colour-table entries,
// then 32-bit pixels blue, green, red, 0, rows from bottom to top.
std::vector<BYTE> ExpectedFile(Kind kind, int cx, int cy, DWORD nEntries)
{
    const DWORD cbImage = static_cast<DWORD>(cx * cy * 4);
    const DWORD cbHeaders = 14 + 40 + 4 * nEntries;
    std::vector<BYTE> bytes;
    Append(bytes, BITMAPFILEHEADER{0x4D42, cbHeaders + cbImage, 0, 0, cbHeaders});
    Append(bytes, BITMAPINFOHEADER{40, cx, cy, 1, 32, BI_RGB, cbImage, 0, 0, 0, 0});
    bytes.resize(cbHeaders, 0);
    for (int y = cy - 1; y >= 0; --y)
        for (int x = 0; x < cx; ++x)
        {
            const COLORREF cr = PixelColour(kind, x, y);
            Append(bytes, RGBQUAD{GetBValue(cr), GetGValue(cr), GetRValue(cr), 0});
        }
    return bytes;
}

std::string TempPath(const char* pszName)
{
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    return std::string(szTemp) + pszName;
}

// A target of 255 characters with a short name, in a folder of 247 (within the 248 a folder may have): it
// fits the path limit with its own name, not with a longer one beside it.
constexpr size_t LONG_FOLDER = 247;
std::string LongFolder(const char* pszPrefix)
{
    std::string strFolder = TempPath(pszPrefix);
    strFolder.resize(LONG_FOLDER, 'x');
    ::CreateDirectoryA(strFolder.c_str(), nullptr);
    return strFolder;
}
std::string LongTarget()
{
    return LongFolder("tq5_framework_dib_long_") + "\\abc.bmp";
}

std::vector<BYTE> ReadFileBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(Dib, FilesHoldTheHeadersTheColourTableAndThePixelsBottomUp)
{
    struct Case
    {
        Kind kind;
        int cx, cy;
    };
    const Case bitmaps[] = {
        {Kind::Screen, 10, 10}, {Kind::Screen, 7, 5}, {Kind::Rgb24, 13, 7}, {Kind::Mono, 9, 3}};
    const std::string targets[] = {TempPath("tq5_framework_dib.bmp"), LongTarget()};
    ASSERT_EQ(targets[1].size(), 255u);
    // A file of another save beside the long target, with the shortest name one may take.
    const std::string strLongFolder = targets[1].substr(0, LONG_FOLDER);
    const std::string strOther = strLongFolder + "\\~";
    ASSERT_TRUE(WriteWholeFile(strOther, "another save's file"));
    for (const Case& c : bitmaps)
    {
        HBITMAP hBitmap = MakeBitmap(c.kind, c.cx, c.cy);
        ASSERT_NE(hBitmap, nullptr);
        for (AfxDibColourTable table : {AfxDibColourTable::None, AfxDibColourTable::ByBitCount})
            for (const std::string& strPath : targets)
            {
                const DWORD nEntries = table == AfxDibColourTable::None ? 0 : 1;
                SCOPED_TRACE(std::to_string(c.cx) + " x " + std::to_string(c.cy) + ", entries " +
                             std::to_string(nEntries) + ", " + strPath);
                const AfxDibWriteResult saved = AfxSaveBitmapAsDib(nullptr, strPath.c_str(), hBitmap, table);
                ASSERT_TRUE(saved) << saved.dwError;
                EXPECT_EQ(ReadFileBytes(strPath), ExpectedFile(c.kind, c.cx, c.cy, nEntries));

                HGLOBAL hDib = AfxBitmapToDib(hBitmap, nullptr, table);
                ASSERT_NE(hDib, nullptr);
                ::DeleteFileA(strPath.c_str());
                ASSERT_TRUE(AfxWriteDib(strPath.c_str(), hDib, table));
                ::GlobalFree(hDib);
                EXPECT_EQ(ReadFileBytes(strPath), ExpectedFile(c.kind, c.cx, c.cy, nEntries));
            }
        ::DeleteObject(hBitmap);
    }
    for (const std::string& strPath : targets)
        ::DeleteFileA(strPath.c_str());
    // The other save's file is left as it was, and nothing else.
    EXPECT_EQ(FolderFiles(strLongFolder, "*"), std::vector<std::string>{strOther});
    EXPECT_EQ(ReadWholeFile(strOther), "another save's file");
    ::DeleteFileA(strOther.c_str());
    ::RemoveDirectoryA(strLongFolder.c_str());
}

TEST(Dib, NothingIsWrittenWithoutABitmapOrAFolder)
{
    HBITMAP hBitmap = MakeBitmap(Kind::Screen, 4, 4);
    const AfxDibColourTable table = AfxDibColourTable::None;
    EXPECT_EQ(AfxBitmapToDib(nullptr, nullptr, table), nullptr);
    EXPECT_EQ(AfxBitmapToDib(hBitmap, nullptr, table, BI_BITFIELDS), nullptr);
    const std::string strPath = TempPath("tq5_framework_dib_none.bmp");
    EXPECT_FALSE(AfxWriteDib(strPath.c_str(), nullptr, table));
    EXPECT_FALSE(AfxSaveBitmapAsDib(nullptr, strPath.c_str(), nullptr, table));
    EXPECT_EQ(::GetFileAttributesA(strPath.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(AfxSaveBitmapAsDib(nullptr, "C:\\no_such_dir_tq5\\x.bmp", hBitmap, table));
    ::DeleteObject(hBitmap);
}

// A bitmap that is not written says why: the error code of the file call that failed (open, write, flush,
// close or the move into place), taken at that call whatever the thread's last error is afterwards, or
// none when there was no bitmap and no file call was made. No file is left open.
TEST(Dib, ABitmapNotWrittenGivesTheErrorOfTheFileCallThatFailed)
{
    struct Case
    {
        const char* pszCase;
        AfxDibFileCall failing;
        DWORD dwInjected; // ERROR_SUCCESS: the call is made
        bool bBitmap;
        const char* pszFolder;
        DWORD dwExpected;
    };
    const Case cases[] = {
        {"open fails", AfxDibFileCall::Open, ERROR_SHARING_VIOLATION, true, "", ERROR_SHARING_VIOLATION},
        {"write fails", AfxDibFileCall::Write, ERROR_DISK_FULL, true, "", ERROR_DISK_FULL},
        {"flush fails", AfxDibFileCall::Flush, ERROR_IO_DEVICE, true, "", ERROR_IO_DEVICE},
        {"close fails", AfxDibFileCall::Close, ERROR_WRITE_FAULT, true, "", ERROR_WRITE_FAULT},
        {"move fails", AfxDibFileCall::Move, ERROR_ACCESS_DENIED, true, "", ERROR_ACCESS_DENIED},
        {"no such folder", AfxDibFileCall::Open, ERROR_SUCCESS, true, "no_such_dir_tq5\\",
         ERROR_PATH_NOT_FOUND},
        {"no bitmap", AfxDibFileCall::Open, ERROR_SUCCESS, false, "", ERROR_SUCCESS},
    };
    HBITMAP hBitmap = MakeBitmap(Kind::Screen, 4, 4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        const std::string strPath = TempPath(c.pszFolder) + "tq5_framework_dib_failing.bmp";
        AfxDibWriteResult result;
        {
            DibFileFailure failure(c.failing, c.dwInjected);
            ::SetLastError(DibFileFailure::MISLEADING_ERROR);
            result = AfxSaveBitmapAsDib(nullptr, strPath.c_str(), c.bBitmap ? hBitmap : nullptr,
                                        AfxDibColourTable::None);
        }
        EXPECT_FALSE(result.bWritten);
        EXPECT_EQ(result.dwError, c.dwExpected);
        EXPECT_TRUE(::DeleteFileA(strPath.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND ||
                    ::GetLastError() == ERROR_PATH_NOT_FOUND)
            << "left open: " << ::GetLastError();
    }
    ::DeleteObject(hBitmap);
}

// Beside a long target every short name is taken (by files of crashed or other saves): the save fails,
// leaves the earlier picture and the other files as they were, and gives the cause of the open that really
// failed (the path too long for the process's own name), not that of a name passed over.
TEST(Dib, WithEveryShortNameBesideALongTargetTakenTheSaveGivesTheCauseOfTheFailedOpen)
{
    struct Case
    {
        const char* pszName;
        int nTaken; // "~", "~0", "~1", ...: every name the save may try
    };
    const Case cases[] = {{"ab", 11}, {"abc.bmp", 100}};
    HBITMAP hBitmap = MakeBitmap(Kind::Screen, 4, 4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const std::string strFolder = LongFolder("tq5_framework_dib_taken_");
        const std::string strTarget = strFolder + "\\" + c.pszName;
        ASSERT_TRUE(WriteWholeFile(strTarget, "earlier picture"));
        std::vector<std::string> files{strTarget};
        for (int i = 0; i < c.nTaken; ++i)
        {
            files.push_back(strFolder + (i == 0 ? "\\~" : "\\~" + std::to_string(i - 1)));
            ASSERT_TRUE(WriteWholeFile(files.back(), "taken"));
        }
        std::sort(files.begin(), files.end());

        ::SetLastError(DibFileFailure::MISLEADING_ERROR);
        const AfxDibWriteResult result =
            AfxSaveBitmapAsDib(nullptr, strTarget.c_str(), hBitmap, AfxDibColourTable::None);
        EXPECT_FALSE(result.bWritten);
        EXPECT_EQ(result.dwError, (DWORD)ERROR_FILENAME_EXCED_RANGE);
        EXPECT_EQ(ReadWholeFile(strTarget), "earlier picture");
        EXPECT_EQ(FolderFiles(strFolder, "*"), files);
        for (const std::string& strFile : files)
            ::DeleteFileA(strFile.c_str());
        ::RemoveDirectoryA(strFolder.c_str());
    }
    ::DeleteObject(hBitmap);
}
