/*
 * Prints the one-page measurement report. Print shows a paper note and then the print dialog,
 * preset to the default printer in A4 portrait, and warns about an unreadable logo. It then hands
 * the dialog's printer context to PrintOn, which sizes a CReportLayout from the context's
 * resolution and printable area and wraps one page in StartDoc and EndDoc. On that page DrawReport
 * draws the frame, the header texts, the logo and the turned diagram. A failure in a part of the
 * page does not stop the print: each one is appended to m_strError, which every Print clears
 * first.
 */
#include "storage/CReportPrinter.h"

#include "controls/CPictureBitmap.h"
#include "framework/CDC.h"
#include "framework/CFont.h"
#include "framework/CPrintDialog.h"
#include "framework/CWinApp.h"
#include "shell/CDateTimeText.h"
#include "shell/CEnvironment.h"
#include "storage/CBmpFileReader.h"
#include "storage/CPage.h"
#include "storage/CReportLayout.h"
#include "storage/StorageTexts.h"

#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

const char* const CReportPrinter::PAPER_NOTE =
    "Im folgenden Druckerdialog wählen sie bitte DINA4 und Hochformat !";
const char* const CReportPrinter::DOCUMENT_NAME = "Messen";

namespace
{
// The language slots of the date and time texts.
constexpr int SLOT_GERMAN = 0;
constexpr int SLOT_ENGLISH = 1000;
constexpr int SLOT_FRENCH = 2000;
constexpr int SLOT_SPANISH = 3000;

// The frame and the header cells, in centimetres.
constexpr double FRAME_LEFT = 2.5;
constexpr double FRAME_RIGHT = 19.2;
constexpr double FRAME_TOP = 1.7;
constexpr double FRAME_BOTTOM = 27.7;
constexpr double HEADER_BOTTOM = 4.2;
// The header runs from 1.7 to 4.2 cm down, and these two lines split it into three cells: 2.5 to
// 5.0 cm for the logo, 5.0 to 16.7 cm for the texts and 16.7 to 19.2 cm for the date.
constexpr double CELL_LINES[2] = {5.0, 16.7};
// CENTRE is the middle of the text cell, (5.0 + 16.7) / 2 = 10.85, and DATE_CENTRE is the middle
// of the date cell, (16.7 + 19.2) / 2 = 17.95.
constexpr double CENTRE = 10.85;
constexpr double DATE_CENTRE = 17.95;

// A font of the report: the context's current font in "Courier New" at the layout's height and weight.
bool CreateReportFont(CDC& dc, const CReportLayout& layout, CReportLayout::ReportFont font, CFont& result)
{
    LOGFONTA lf = {};
    // The current font's LOGFONT is the base, so every field not set below keeps the context's
    // value; with no current font, or one that cannot be read, the function returns false and
    // result stays empty.
    CFont* pCurrent = dc.GetCurrentFont();
    if (pCurrent == nullptr || pCurrent->GetLogFont(&lf) == 0)
        return false;
    ::lstrcpynA(lf.lfFaceName, "Courier New", LF_FACESIZE);
    // A width of 0 lets the font mapper choose the width that matches the height's aspect.
    lf.lfWidth = 0;
    lf.lfHeight = layout.FontHeight(font);
    lf.lfWeight = layout.FontWeight(font);
    return result.CreatePointFontIndirect(&lf) != FALSE;
}

// The printer's settings (its driver's defaults) with A4 portrait chosen; null when the printer or its
// settings cannot be read.
HGLOBAL PortraitA4Settings(HANDLE hPrinter, LPSTR lpszPrinter)
{
    // Called with no buffers and mode 0, the function returns the size the driver's DEVMODE needs;
    // zero or less means the settings cannot be read.
    const LONG lSize = ::DocumentPropertiesA(nullptr, hPrinter, lpszPrinter, nullptr, nullptr, 0);
    // GHND gives a movable, zeroed block, the kind of memory the print dialog takes as hDevMode.
    HGLOBAL hDevMode = lSize > 0 ? ::GlobalAlloc(GHND, static_cast<SIZE_T>(lSize)) : nullptr;
    auto* pDevMode = hDevMode != nullptr ? static_cast<DEVMODEA*>(::GlobalLock(hDevMode)) : nullptr;
    // DM_OUT_BUFFER fills the block with the driver's current settings.
    bool bRead = pDevMode != nullptr && ::DocumentPropertiesA(nullptr, hPrinter, lpszPrinter, pDevMode,
                                                              nullptr, DM_OUT_BUFFER) == IDOK;
    if (bRead)
    {
        // dmFields tells the driver which members to take; without these two flags it would ignore
        // the new paper size and orientation.
        pDevMode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
        pDevMode->dmPaperSize = DMPAPER_A4;
        pDevMode->dmOrientation = DMORIENT_PORTRAIT;
        // Passing the block both in and out lets the driver merge the change with its other
        // settings and write the result back.
        bRead = ::DocumentPropertiesA(nullptr, hPrinter, lpszPrinter, pDevMode, pDevMode,
                                      DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
    }
    if (pDevMode != nullptr)
        ::GlobalUnlock(hDevMode);
    // GlobalFree returns null on success, so a failed read also returns null.
    if (!bRead && hDevMode != nullptr)
        hDevMode = ::GlobalFree(hDevMode);
    return hDevMode;
}

// The printer's driver, name and port as the print dialog takes them.
HGLOBAL PrinterNames(HANDLE hPrinter)
{
    DWORD dwNeeded = 0;
    ::GetPrinterA(hPrinter, 2, nullptr, 0, &dwNeeded);
    // The first GetPrinterA, called with no buffer, only reports in dwNeeded the size of
    // PRINTER_INFO_2 with its strings; the second call fills the buffer.
    std::vector<BYTE> info(dwNeeded);
    if (dwNeeded == 0 || !::GetPrinterA(hPrinter, 2, info.data(), dwNeeded, &dwNeeded))
        return nullptr;
    const auto* pInfo = reinterpret_cast<const PRINTER_INFO_2A*>(info.data());
    // A null name is stored as an empty string, so each offset still points at a terminated
    // string.
    const std::string names[] = {pInfo->pDriverName ? pInfo->pDriverName : "",
                                 pInfo->pPrinterName ? pInfo->pPrinterName : "",
                                 pInfo->pPortName ? pInfo->pPortName : ""};
    // The block is the DEVNAMES header of four WORDs followed by the three terminated names, and
    // the offsets count bytes from the block's start. Example: with names of 8, 10 and 4
    // characters, the offsets are 8, 17 and 28 and the block is 33 bytes.
    size_t nSize = sizeof(DEVNAMES);
    for (const std::string& strName : names)
        nSize += strName.size() + 1;
    HGLOBAL hNames = ::GlobalAlloc(GHND, nSize);
    auto* pNames = hNames != nullptr ? static_cast<DEVNAMES*>(::GlobalLock(hNames)) : nullptr;
    if (pNames == nullptr)
        return hNames != nullptr ? ::GlobalFree(hNames) : nullptr;
    WORD* const offsets[] = {&pNames->wDriverOffset, &pNames->wDeviceOffset, &pNames->wOutputOffset};
    size_t nOffset = sizeof(DEVNAMES);
    for (int i = 0; i < 3; ++i)
    {
        *offsets[i] = static_cast<WORD>(nOffset);
        std::memcpy(reinterpret_cast<char*>(pNames) + nOffset, names[i].c_str(), names[i].size() + 1);
        nOffset += names[i].size() + 1;
    }
    // DN_DEFAULTPRN marks the names as those of the default printer.
    pNames->wDefault = DN_DEFAULTPRN;
    ::GlobalUnlock(hNames);
    return hNames;
}

// The dialog opens on the default printer with A4 portrait chosen, as the report is laid out; without a
// default printer it chooses as it would.
void ChoosePortraitA4(PRINTDLGA& pd)
{
    // dwLength counts characters. With no default printer, or a printer that cannot be opened, the
    // dialog is left with its own choice.
    char szPrinter[256] = {};
    DWORD dwLength = sizeof(szPrinter);
    HANDLE hPrinter = nullptr;
    if (!::GetDefaultPrinterA(szPrinter, &dwLength) || !::OpenPrinterA(szPrinter, &hPrinter, nullptr))
        return;
    HGLOBAL hDevMode = PortraitA4Settings(hPrinter, szPrinter);
    // The names are only fetched once the settings have been, so the two handles are set together
    // or not at all; a settings block without names is freed.
    HGLOBAL hNames = hDevMode != nullptr ? PrinterNames(hPrinter) : nullptr;
    ::ClosePrinter(hPrinter);
    if (hNames == nullptr)
    {
        if (hDevMode != nullptr)
            ::GlobalFree(hDevMode);
        return;
    }
    pd.hDevMode = hDevMode;
    pd.hDevNames = hNames;
}
} // namespace

// content is taken by value, so the date and time that PrintOn writes into it stay in this copy.
CReportPrinter::Result CReportPrinter::Print(CWnd* pOwner, ReportContent content, int iLanguageOffset)
{
    m_strError.Empty();
    AfxMessageBox(PAPER_NOTE, MB_OK);
    CPrintDialog dlg(FALSE, PRINT_DIALOG_FLAGS, pOwner);
    ChoosePortraitA4(dlg.m_pd);
    if (dlg.DoModal() != IDOK)
        return CANCELLED;
    // The logo is tried before drawing so the user is warned once; the page is still printed, and
    // DrawReport records the logo again if it cannot be drawn.
    if (!CBmpFileReader().Load(content.strLogoFile))
        ReportUnreadableLogo(content.strLogoFile, iLanguageOffset);
    CDC dc;
    // After Attach, dc holds the dialog's printer context, which is deleted after PrintOn whatever
    // PrintOn returns.
    if (!dc.Attach(dlg.GetPrinterDC()))
    {
        AddError("the print dialog gave no printer context");
        return FAILED;
    }
    dc.m_bPrinting = TRUE;
    const Result result = PrintOn(dc, pOwner, content, iLanguageOffset);
    dc.DeleteDC();
    return result;
}

CReportPrinter::Result CReportPrinter::PrintOn(CDC& dc, CWnd* pOwner, ReportContent& content,
                                               int iLanguageOffset)
{
    // Laid out by the context's pixels per inch: a printer's settings may name another print quality.
    m_iResolution = dc.GetDeviceCaps(LOGPIXELSX);
    if (m_iResolution <= 0)
    {
        AddError("the printer context has no resolution");
        return FAILED;
    }
    // HORZRES and VERTRES give the printable area in device pixels; the layout converts the
    // centimetre positions into pixels of this context.
    const int iWidth = dc.GetDeviceCaps(HORZRES);
    const int iHeight = dc.GetDeviceCaps(VERTRES);
    const CReportLayout layout(m_iResolution, iWidth, iHeight);
    // A failed StartDoc or StartPage is only recorded; the page is still drawn, and EndPage
    // decides whether the print fails.
    if (dc.StartDoc(DOCUMENT_NAME) <= 0)
        AddSystemError("StartDoc");
    bool bPageEnded = false;
    {
        // The page lives only in this block, so it is destroyed after EndPage and before EndDoc or
        // AbortDoc.
        CPage page(0, 0, iWidth, iHeight, &dc, CPage::MAP_TEXT);
        if (dc.StartPage() <= 0)
            AddSystemError("StartPage");
        page.m_state.offsetX = 0;
        // The date and time are taken as the page is drawn and are written into content for
        // DrawTexts.
        const CDateTimeText dateTime(SLOT_GERMAN, SLOT_ENGLISH, SLOT_FRENCH, SLOT_SPANISH, iLanguageOffset, 0,
                                     true);
        content.strDate = dateTime.m_strDate;
        content.strTime = dateTime.m_strTime;
        DrawReport(page, layout, content, pOwner);
        bPageEnded = dc.EndPage() > 0;
    }
    if (!bPageEnded)
    {
        AddSystemError("EndPage");
        // AbortDoc drops the spooled job, so no half-drawn page is printed.
        dc.AbortDoc();
        return FAILED;
    }
    if (dc.EndDoc() <= 0)
    {
        AddSystemError("EndDoc");
        return FAILED;
    }
    // PRINTED can come with errors in m_strError: a font, logo or diagram that failed leaves its
    // part of the page empty.
    return PRINTED;
}

void CReportPrinter::DrawReport(CPage& page, const CReportLayout& layout, const ReportContent& content,
                                CWnd* pPaletteWnd)
{
    CDC& dc = *page.m_state.pDC;
    DrawFrame(dc, layout);
    DrawTexts(dc, layout, content);
    // DrawBitmapFile takes top, left, bottom and right, so the logo spans 1.85 to 4.05 cm down and
    // 2.65 to 4.85 cm across. That keeps a margin of 0.15 cm inside every line of the logo cell.
    if (!page.DrawBitmapFile(layout.Y(1.85), layout.X(2.65), layout.Y(4.05), layout.X(4.85),
                             content.strLogoFile))
        AddError("the logo " + content.strLogoFile + " cannot be read");
    DrawDiagram(page, layout, content.strDiagramFile, pPaletteWnd);
}

void CReportPrinter::DrawFrame(CDC& dc, const CReportLayout& layout)
{
    // The fifth point repeats the first, so Polyline closes the frame.
    const POINT frame[5] = {{layout.X(FRAME_LEFT), layout.Y(FRAME_TOP)},
                            {layout.X(FRAME_RIGHT), layout.Y(FRAME_TOP)},
                            {layout.X(FRAME_RIGHT), layout.Y(FRAME_BOTTOM)},
                            {layout.X(FRAME_LEFT), layout.Y(FRAME_BOTTOM)},
                            {layout.X(FRAME_LEFT), layout.Y(FRAME_TOP)}};
    dc.Polyline(frame, 5);
    // Each divider runs only from the frame's top to the header's bottom line.
    for (double dX : CELL_LINES)
    {
        dc.MoveTo(layout.X(dX), layout.Y(FRAME_TOP));
        dc.LineTo(layout.X(dX), layout.Y(HEADER_BOTTOM));
    }
    dc.MoveTo(layout.X(FRAME_LEFT), layout.Y(HEADER_BOTTOM));
    dc.LineTo(layout.X(FRAME_RIGHT), layout.Y(HEADER_BOTTOM));
}

void CReportPrinter::DrawTexts(CDC& dc, const CReportLayout& layout, const ReportContent& content)
{
    // The entries hold references to content's strings, which outlive the loop.
    const struct
    {
        CReportLayout::ReportFont font;
        double dX;
        double dY;
        const CString& strText;
    } texts[] = {{CReportLayout::FONT_HEADLINE, CENTRE, 2.1, content.strHeadline},
                 {CReportLayout::FONT_TEXT, CENTRE, 3.4, content.strComment},
                 {CReportLayout::FONT_TEXT, CENTRE, 27.0, content.strAddress},
                 {CReportLayout::FONT_DATE, DATE_CENTRE, 2.5, content.strDate},
                 {CReportLayout::FONT_DATE, DATE_CENTRE, 3.2, content.strTime}};
    // fonts[i] is made for ReportFont i and later indexed by text.font, which holds only while the
    // three fonts' values are 0, 1 and 2.
    CFont fonts[3];
    for (int i = 0; i < 3; ++i)
    {
        // A font that cannot be made adds one error; its texts are drawn in whatever font is
        // selected at that point.
        if (!CreateReportFont(dc, layout, static_cast<CReportLayout::ReportFont>(i), fonts[i]))
            AddError("the report's fonts cannot be made");
    }
    // With TA_CENTER each X is the middle of its text and with TA_TOP each Y is its top; the old
    // alignment is restored at the end.
    const UINT nAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
    CFont* pOldFont = nullptr;
    for (const auto& text : texts)
    {
        CFont* pPrevious = fonts[text.font].m_hObject ? dc.SelectObject(&fonts[text.font]) : nullptr;
        // Only the first successful selection returns the context's own font, since later ones
        // return report fonts, so that first one is kept to restore.
        if (pOldFont == nullptr)
            pOldFont = pPrevious;
        dc.TextOut(layout.X(text.dX), layout.Y(text.dY), text.strText);
    }
    // If no report font was made, nothing was selected and nothing is restored.
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    dc.SetTextAlign(nAlign);
}

void CReportPrinter::DrawDiagram(CPage& page, const CReportLayout& layout, const CString& strFile,
                                 CWnd* pPaletteWnd)
{
    CPictureBitmap picture(RGB(255, 255, 255));
    if (!picture.LoadImageFile(strFile))
    {
        // The area stays empty; the rest of the page is printed.
        AddError("the diagram " + strFile + " cannot be read");
        return;
    }
    // The file is replaced by the turned picture, and the page is drawn from that file; a failed
    // turn or save leaves the diagram's area empty.
    if (!picture.Rotate(270, FALSE) ||
        !CEnvironment::SaveBitmapToFile(pPaletteWnd, strFile, static_cast<HBITMAP>(picture.m_hObject)))
    {
        AddError("the turned diagram cannot be written to " + strFile);
        return;
    }
    // The rectangle comes from the layout in device pixels and is passed as top, left, bottom,
    // right.
    const CRect rc = layout.GetDiagramRect();
    if (!page.DrawBitmapFile(rc.top, rc.left, rc.bottom, rc.right, strFile))
        AddError("the turned diagram " + strFile + " cannot be read");
}

// The report is printed all the same, with the logo's cell left empty.
void CReportPrinter::ReportUnreadableLogo(const CString& strFile, int iLanguageOffset)
{
    CString strFormat;
    // The message of each language sits at the string id plus the language offset.
    strFormat.LoadString(IDS_REPORT_LOGO_UNREADABLE + static_cast<UINT>(iLanguageOffset));
    CString strText;
    strText.Format(strFormat, strFile.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONWARNING);
}

void CReportPrinter::AddError(const CString& strError)
{
    // Errors are joined with "; ", so "A" followed by "B" gives "A; B".
    m_strError += (m_strError.IsEmpty() ? CString() : CString("; ")) + strError;
}

void CReportPrinter::AddSystemError(LPCSTR lpszCall)
{
    CString strError;
    // The last system error is read while the text is formatted, before AddError's own calls can
    // change it.
    strError.Format("%s failed (error %lu)", lpszCall, ::GetLastError());
    AddError(strError);
}
