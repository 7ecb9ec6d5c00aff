// Device-dependent bitmaps as packed bitmaps (information header, colour table and pixel rows in one
// block of global memory) and as BMP files.
#pragma once

#include "framework/AfxWin32.h"

#include <functional>

// The colour table of a packed bitmap: none, or as many entries as the bit count gives (2 to the power of
// the bits per pixel taken modulo 32, none above 256: one entry, left unfilled, at 32 bits per pixel).
enum class AfxDibColourTable
{
    None,
    ByBitCount,
};

// The system palette of a palette display (up to 255 entries) as a logical palette the caller deletes;
// null on other displays.
HPALETTE AfxCreateSystemPalette(HDC hDC);
// The bitmap as a packed bitmap of at least 32 bits per pixel in global memory (the caller frees it),
// read through the screen with the palette selected and realised (null: the default palette). Null for
// bit-field compression, an empty bitmap, no memory, or pixels that cannot be read.
HGLOBAL AfxBitmapToDib(HBITMAP hBitmap, HPALETTE hPalette, AfxDibColourTable table,
                       DWORD dwCompression = BI_RGB);

// What became of a bitmap to be written to a file: written, or not, and then why: the system's error code
// of the file call that failed (open, write, flush, close or the move into place), taken at that call, or
// ERROR_SUCCESS when no file call failed (there was no bitmap to write).
struct AfxDibWriteResult
{
    bool bWritten = false;
    DWORD dwError = ERROR_SUCCESS;
    explicit operator bool() const { return bWritten; }
};
// Writes the packed bitmap behind a BMP file header into a new file in the folder of lpszPath (named so
// that it fits the path limit wherever lpszPath does) and, once it is whole and flushed to the disk, moves
// it to that name, replacing an earlier file. When a call fails, the new file is removed and an earlier
// file of that name stays as it was.
AfxDibWriteResult AfxWriteDib(LPCSTR lpszPath, HGLOBAL hDib, AfxDibColourTable table);
// Converts and writes in one: the palette comes from the device context of hWnd (null: the screen). A
// bitmap that cannot be converted is not written, with no system error.
AfxDibWriteResult AfxSaveBitmapAsDib(HWND hWnd, LPCSTR lpszPath, HBITMAP hBitmap, AfxDibColourTable table);

// A seam for tests: the file calls of AfxWriteDib ask the hook first; an error code it returns makes that
// call fail with it (a close made to fail still closes the file), ERROR_SUCCESS lets the call be made.
// Open, Write, Flush and Close are those of the new file; Move gives it the target's name.
enum class AfxDibFileCall
{
    Open,
    Write,
    Flush,
    Close,
    Move,
};
typedef std::function<DWORD(AfxDibFileCall call)> AFX_DIBFILE_HOOK;
// Replaces the hook (an empty one lets every call be made); returns the previous one.
AFX_DIBFILE_HOOK AfxSetDibFileHook(AFX_DIBFILE_HOOK hook);
