// The test printers of the Wine session: a page laid out on a printer's context lands as one PostScript
// page in the printer's file, laid out by the context's pixels per inch (the 600-dpi printer reports a
// print quality of 300); so does the report, with the same geometry on both printers, and nothing when
// its print dialog is cancelled. Each test keeps the page as printer/page-<dpi>.ps in the session's folder
// with printer/page-<dpi>.expect, what its picture must show; cmake/test-printer.sh renders it with
// ghostscript and checks it. The printer's settings orientation is read by the page.
#include "storage/CPage.h"
#include "storage/CPrintRegion.h"
#include "storage/CReportLayout.h"
#include "storage/CReportPrinter.h"
#include "storage/StorageTexts.h"
#include "storage/TableLayout.h"

#include "BuildTreeFiles.h"
#include "TwoColourPicture.h"
#include "support/Occurrences.h"
#include "support/PumpUntil.h"
#include "support/ScriptedMessageBoxes.h"
#include "framework/CDC.h"
#include "framework/CPrintDialog.h"
#include "framework/CWinApp.h"
#include "shell/CEnvironment.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <cstdio>
#include <string>

namespace
{
// A printer available to the tests: the device name used by CreateDC and the print dialog, the
// base name of the file its port writes to, and the resolution LOGPIXELSX must report for it.
struct TestPrinter
{
    const char* lpszName;
    const char* lpszPortFile;
    int nDpi;
};
// The loops visit both printers in this order. The first is also the printer the print dialog must
// open on, as PrintDialogAnswer checks.
const TestPrinter PRINTERS[] = {{"TQ5 Test 300", "port300", 300}, {"TQ5 Test 600", "port600", 600}};

// Port files and kept copies share the session's printer folder, so each kept page lies beside the
// file it was copied from.
CString PrinterFile(const char* lpszName)
{
    return SessionPath(CString("printer/") + lpszName);
}

// The file's bytes become a string unchanged, so PostScript comments can be searched for with
// find.
std::string FileText(const CString& strPath)
{
    const std::vector<BYTE> bytes = ReadBytes(strPath);
    return std::string(bytes.begin(), bytes.end());
}

// What the rendered page must show, in pixels of the whole sheet at the printer's resolution.
class CPageExpectations
{
public:
    // The physical offsets are read once. Every later point, given from the printable corner, is
    // then shifted into whole-sheet pixels. The dpi and sheet-size lines come ahead of any point
    // line.
    CPageExpectations(CDC& dc, int nDpi) : m_nDpi(nDpi)
    {
        m_nOffsetX = dc.GetDeviceCaps(PHYSICALOFFSETX);
        m_nOffsetY = dc.GetDeviceCaps(PHYSICALOFFSETY);
        m_strLines.Format("dpi %d\nsize %d %d\n", nDpi, dc.GetDeviceCaps(PHYSICALWIDTH),
                          dc.GetDeviceCaps(PHYSICALHEIGHT));
    }
    // A point given in inches from the printable area's corner.
    void Expect(const char* lpszWhat, double dX, double dY, COLORREF cr = 0)
    {
        // Inches times dpi, truncated toward zero. At 300 dpi, 2.0 by 1.5 inches gives 600 by 450
        // pixels before the offset is added.
        ExpectAt(lpszWhat, static_cast<int>(dX * m_nDpi), static_cast<int>(dY * m_nDpi), cr);
    }
    // A point given in pixels from the printable area's corner.
    void ExpectAt(const char* lpszWhat, int x, int y, COLORREF cr = 0)
    {
        // Each line holds the kind word, the sheet x and y, then the red, green and blue bytes of
        // cr. The default 0 writes "0 0 0".
        m_strLines.AppendFormat("%s %d %d %d %d %d\n", lpszWhat, m_nOffsetX + x, m_nOffsetY + y,
                                GetRValue(cr), GetGValue(cr), GetBValue(cr));
    }
    // The text is written as raw bytes without a terminating null. The result is whatever
    // WriteBytes returns.
    bool Write(const CString& strPath) const
    {
        return WriteBytes(strPath, std::vector<BYTE>(m_strLines.GetString(),
                                                     m_strLines.GetString() + m_strLines.GetLength()));
    }

private:
    // Scales inch positions in Expect. The offsets below stay 0 only until the constructor reads
    // them from the context.
    int m_nDpi;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    CString m_strLines;
};

// Waits for the printer's file to hold a whole PostScript document.
std::string WaitForPostScript(const CString& strPort)
{
    // The port file is read again on each poll until the "%%EOF" trailer shows the whole document
    // is there. If the limit of 10000 given to PumpUntil runs out, the test fails naming the port,
    // and whatever text was read last is returned.
    std::string strPostScript;
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            strPostScript = FileText(strPort);
            return strPostScript.find("%%EOF") != std::string::npos;
        },
        10000))
        << strPort.GetString();
    return strPostScript;
}

// The print dialog answered with the printer's context, or cancelled. It opens on the default printer with
// A4 portrait chosen, as the report is laid out.
class PrintDialogAnswer
{
public:
    // Replaces the real dialog with a hook for this object's lifetime. The hook that was installed
    // before is kept and put back by the destructor.
    PrintDialogAnswer(const char* lpszPrinter, bool bOk)
    {
        m_previous = CPrintDialog::SetModalHook(
            [lpszPrinter, bOk](CPrintDialog& dlg) -> INT_PTR
            {
                // The report's own flags must be passed, plus PD_RETURNDC. Without PD_RETURNDC no
                // context would come back to print on.
                EXPECT_EQ(CReportPrinter::PRINT_DIALOG_FLAGS | PD_RETURNDC, dlg.m_pd.Flags);
                // The dialog must open on the default printer, with A4 and portrait both marked as
                // set in dmFields, not merely holding those values.
                const DEVMODEA* pMode = dlg.GetDevMode();
                EXPECT_NE(pMode, nullptr) << "no printer settings for the dialog to open with";
                if (pMode != nullptr)
                {
                    EXPECT_STREQ("TQ5 Test 300", reinterpret_cast<const char*>(pMode->dmDeviceName));
                    EXPECT_EQ(DM_PAPERSIZE | DM_ORIENTATION,
                              pMode->dmFields & (DM_PAPERSIZE | DM_ORIENTATION));
                    EXPECT_EQ(DMPAPER_A4, pMode->dmPaperSize);
                    EXPECT_EQ(DMORIENT_PORTRAIT, pMode->dmOrientation);
                    ::GlobalUnlock(dlg.m_pd.hDevMode);
                }
                // DEVNAMES stores offsets into its own block, so the device name sits at
                // wDeviceOffset bytes from the block's start.
                const auto* pNames = static_cast<const DEVNAMES*>(::GlobalLock(dlg.m_pd.hDevNames));
                EXPECT_NE(pNames, nullptr);
                if (pNames != nullptr)
                {
                    EXPECT_STREQ("TQ5 Test 300",
                                 reinterpret_cast<const char*>(pNames) + pNames->wDeviceOffset);
                    ::GlobalUnlock(dlg.m_pd.hDevNames);
                }
                // A cancelled dialog returns no context, so no document is started and the port
                // file stays absent.
                if (!bOk)
                    return IDCANCEL;
                // The context is made for the printer under test, not the default one the dialog
                // opened on. This is how the 600-dpi printer is reached even though the dialog
                // must show the 300-dpi one. It is stored in m_pd.hDC, where a dialog run with
                // PD_RETURNDC leaves it.
                dlg.m_pd.hDC = ::CreateDCA(nullptr, lpszPrinter, nullptr, nullptr);
                return IDOK;
            });
    }
    ~PrintDialogAnswer() { CPrintDialog::SetModalHook(m_previous); }

private:
    AFX_PRINTDIALOG_HOOK m_previous;
};

// A picture whose left and right halves take crLeft and crRight. Giving both halves the same
// colour makes a solid one, as for the logo.
CString WritePicture(const char* lpszName, int cx, int cy, COLORREF crLeft, COLORREF crRight)
{
    const CString strPath = BuildTreePath(CString("tests/storage_printer_") + lpszName + ".bmp");
    EXPECT_TRUE(WriteTwoColourPicture(strPath, cx, cy, crLeft, crRight));
    return strPath;
}

// Where the report's frame, cells, logo and diagram must show, in the printer's pixels.
void ExpectReport(const CReportLayout& layout, CPageExpectations& expect)
{
    // Frame edges in the layout's centimetres: 2.5 and 19.2 across, 1.7 and 27.7 down.
    const double FRAME_X[2] = {2.5, 19.2};
    const double FRAME_Y[2] = {1.7, 27.7};
    // Each vertical edge is probed at the top, at 10 cm and at the bottom. Each horizontal edge is
    // then probed at 8 cm across.
    for (double dX : FRAME_X)
        for (double dY : {1.7, 10.0, 27.7})
            expect.ExpectAt("dark", layout.X(dX), layout.Y(dY));
    for (double dY : FRAME_Y)
        expect.ExpectAt("dark", layout.X(8.0), layout.Y(dY));
    expect.ExpectAt("dark", layout.X(5.0), layout.Y(3.0));
    expect.ExpectAt("dark", layout.X(16.7), layout.Y(3.0));
    expect.ExpectAt("dark", layout.X(8.0), layout.Y(4.2));
    expect.ExpectAt("light", layout.X(5.0), layout.Y(6.0));
    // The logo is written in this green alone, so any point inside its area must show it.
    expect.ExpectAt("rgb", layout.X(3.75), layout.Y(2.95), RGB(0, 160, 0));
    // The diagram turned counter-clockwise: its left half (red) is the bottom half.
    const CRect rc = layout.GetDiagramRect();
    // Turned a quarter counter-clockwise, the picture's right half (blue) comes to the top. The
    // probes at the centre x, a quarter of the height in from the top and from the bottom, fall
    // well inside each half.
    expect.ExpectAt("rgb", rc.CenterPoint().x, rc.top + rc.Height() / 4, RGB(0, 0, 255));
    expect.ExpectAt("rgb", rc.CenterPoint().x, rc.bottom - rc.Height() / 4, RGB(255, 0, 0));
}

// A 2 by 2 bitmap with one colour per pixel, which shows on paper whether the page keeps the
// picture's orientation.
CString WriteQuadrantBitmap()
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 2, 2);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // The old object is put back before the memory DC is deleted, so the bitmap is no longer
    // selected anywhere when it is saved.
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::SetPixelV(hMem, 0, 0, RGB(255, 0, 0));
    ::SetPixelV(hMem, 1, 0, RGB(0, 160, 0));
    ::SetPixelV(hMem, 0, 1, RGB(0, 0, 255));
    ::SetPixelV(hMem, 1, 1, RGB(255, 255, 0));
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    const CString strPath = BuildTreePath("tests/storage_printer_quadrants.bmp");
    // The handle is deleted only after saving; the saved file is what the page draws from.
    EXPECT_TRUE(CEnvironment::SaveBitmapToFile(nullptr, strPath, hBitmap));
    ::DeleteObject(hBitmap);
    return strPath;
}

// The test page, in inches from the printable corner: frame, a black box, a rule, a heading, a checked
// tick box, a table, the quadrant bitmap and a light grey region with a caption.
void LayOutTestPage(CPage& page, int nDpi, CPageExpectations& expect)
{
    // Zeroing offsetX makes the In-coordinates start at the printable corner, as CPageExpectations
    // assumes. Otherwise the centring offset that the orientation test measures would shift every
    // point.
    page.m_state.offsetX = 0;
    // The In-calls take the vertical position first (top, left, bottom, right), while Expect takes
    // x first. So the black box spans 1 to 3 inches across and 1 to 2 down: (2.0, 1.5) lies inside
    // it and (2.0, 2.25) lies below it.
    page.DrawRectangleIn(0.5, 0.5, 10.5, 7.5, 2, 0, 0);
    page.DrawRectangleIn(1.0, 1.0, 2.0, 3.0, 1, PRINT_FILL_BLACK, 0);
    expect.Expect("dark", 2.0, 1.5);
    expect.Expect("light", 2.0, 2.25);
    expect.Expect("dark", 0.5, 5.0); // the frame's left edge
    // A horizontal rule 2.5 inches down, from 1 to 7 inches across, probed at 4 inches across.
    page.DrawLineIn(2.5, 1.0, 2.5, 7.0, 3, 0);
    expect.Expect("dark", 4.0, 2.5);
    page.FormatAtExIn(3.0, 1.0, PRINT_TEXT_BOLD | PRINT_TEXT_SINGLELINE, 24, "TQ5 Testseite %d dpi", nDpi);
    page.DrawTickBoxIn("Kanal A", TRUE, 3.8, 1.0, 14, 0, 2, 0, PRINT_TEXT_SINGLELINE);

    // In inches with equal widths, three columns between 1 and 7 inches across are 2 inches each.
    // Only the first two columns get titles.
    TableLayout table;
    table.inInches = 1;
    table.equalWidths = 1;
    table.top = 4.5;
    table.left = 1.0;
    table.right = 7.0;
    table.columns = 3;
    table.rows = 3;
    table.pointSize = 10;
    table.lineWidth = 2;
    table.headerHeight = 1;
    table.linesPerRow = 1;
    table.headerFill = PRINT_FILL_DARKGRAY;
    table.drawFrame = 1;
    table.drawColumnLines = 1;
    table.drawRowLines = 1;
    table.rowLineInterval = 1;
    table.columnSpecs[0].title = "Kanal";
    table.columnSpecs[1].title = "Wert";
    page.AddTable(table);
    page.FormatInCell(table, 0, 0, 0, PRINT_TEXT_DEFAULT, "A");
    page.FormatInCell(table, 0, 1, 0, PRINT_TEXT_DEFAULT, "%.2f N·m", 12.5);

    // The bitmap spans 1 to 3 inches across and 6.5 to 8.5 down, so each source pixel covers one
    // square inch. Each probe sits at a square's centre: pixel (0,0), which is red, maps to x 1.5,
    // y 7.0.
    EXPECT_TRUE(page.DrawBitmapFileIn(6.5, 1.0, 8.5, 3.0, WriteQuadrantBitmap()));
    expect.Expect("rgb", 1.5, 7.0, RGB(255, 0, 0));
    expect.Expect("rgb", 2.5, 7.0, RGB(0, 160, 0));
    expect.Expect("rgb", 1.5, 8.0, RGB(0, 0, 255));
    expect.Expect("rgb", 2.5, 8.0, RGB(255, 255, 0));

    // ASSERT_NE returns from this function on a null region, leaving the rest of the page unlaid.
    CPrintRegion* pRegion = page.AddRegionIn(6.5, 4.0, 8.5, 7.0, PRINT_FILL_LIGHTGRAY);
    ASSERT_NE(pRegion, nullptr);
    pRegion->Caption("Bereich", 12, PRINT_TEXT_BOLD, 0);
    pRegion->Outline();
    page.FormatInRegionIn(pRegion, 0.2, 0.2, PRINT_TEXT_DEFAULT, 10, "Text im Bereich");
    // The region spans 4 to 7 inches across and 6.5 to 8.5 down. The probe at x 6.5, y 8.3 lies
    // far from the text placed 0.2 inches inside its corner.
    expect.Expect("rgb", 6.5, 8.3, RGB(192, 192, 192));
}
} // namespace

TEST(TestPrinter, APagePrintedThroughThePageModelLandsAsOnePostScriptPageAtThePrintersResolution)
{
    for (const TestPrinter& printer : PRINTERS)
    {
        // Deleting first keeps WaitForPostScript from finding an earlier run's "%%EOF".
        const CString strPort = PrinterFile(CString(printer.lpszPortFile) + ".ps");
        ::DeleteFileA(strPort);
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, printer.lpszName, nullptr, nullptr))
            << printer.lpszName << " is missing: the Wine session adds it when it makes the prefix";
        dc.m_bPrinting = TRUE;
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), printer.nDpi);
        // The expectations take the physical offsets from the same context the page is printed on.
        CPageExpectations expect(dc, printer.nDpi);
        CString strTitle;
        strTitle.Format("TQ5 Testseite %d", printer.nDpi);
        ASSERT_GT(dc.StartDoc(strTitle), 0);
        ASSERT_GT(dc.StartPage(), 0);
        {
            // The page covers HORZRES by VERTRES, the printable area only. This is why the
            // expectations add the physical offsets.
            CPage page(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES), &dc, CPage::MAP_TEXT);
            EXPECT_EQ(page.m_pixelsPerInchX, printer.nDpi);
            LayOutTestPage(page, printer.nDpi, expect);
        }
        ASSERT_GT(dc.EndPage(), 0);
        ASSERT_GT(dc.EndDoc(), 0);
        dc.DeleteDC();

        const std::string strPostScript = WaitForPostScript(strPort);
        // rfind with position 0 can only match at the start, so the document must begin with this
        // header.
        EXPECT_EQ(strPostScript.rfind("%!PS-Adobe-3.0", 0), 0u);
        EXPECT_NE(strPostScript.find("%%Title: " + std::string(strTitle)), std::string::npos);
        EXPECT_NE(strPostScript.find("%%Pages: 1"), std::string::npos);
        EXPECT_EQ(Occurrences(strPostScript, "%%Page: "), 1u);
        // The device pixels are scaled to points by 72/dpi on both axes, for example "72 300 div
        // 72 300 div scale". Finding this exactly once shows a single page set up at the context's
        // resolution.
        const std::string strScale = "72 " + std::to_string(printer.nDpi) + " div";
        EXPECT_EQ(Occurrences(strPostScript, strScale + " " + strScale + " scale"), 1u);

        // Copied under page-<dpi> because later tests delete the port file before printing again.
        const CString strKept = PrinterFile(CString("page-") + std::to_string(printer.nDpi).c_str());
        EXPECT_TRUE(::CopyFileA(strPort, strKept + ".ps", FALSE));
        EXPECT_TRUE(expect.Write(strKept + ".expect"));
    }
}

TEST(TestPrinter, TheOrientationOfThePrinterSettingsDecidesHowThePageIsCentred)
{
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof(pd);
    // A zeroed PRINTDLGA with only its size set, which the application fills with the default
    // printer's settings.
    ASSERT_TRUE(AfxGetApp()->GetPrinterDeviceDefaults(&pd));
    auto* pMode = static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode));
    ASSERT_NE(pMode, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(pMode->dmDeviceName), "TQ5 Test 300");
    // Both orientations are applied to the same locked settings in turn. Setting DM_ORIENTATION in
    // dmFields marks dmOrientation as meaning something to CreateDC.
    for (const short nOrientation : {DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT})
    {
        pMode->dmOrientation = nOrientation;
        pMode->dmFields |= DM_ORIENTATION;
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, reinterpret_cast<LPCSTR>(pMode->dmDeviceName), nullptr, pMode));
        dc.m_bPrinting = TRUE;
        const int nWidth = dc.GetDeviceCaps(HORZRES);
        CPage page(0, 0, nWidth, dc.GetDeviceCaps(VERTRES), &dc, CPage::MAP_TEXT);
        EXPECT_EQ(page.m_orientation, nOrientation);
        // Printable: 11.19 inches in landscape, 7.76 in portrait.
        const double dOffset = nOrientation == DMORIENT_LANDSCAPE ? (nWidth - 10.5 * 300) / 2 : 0.0;
        EXPECT_NEAR(page.m_state.offsetX, dOffset, 1.0);
    }
    ::GlobalUnlock(pd.hDevMode);
}

TEST(TestPrinter, TheReportIsOnePageNamedMessenWithTheSameGeometryOnBothPrinters)
{
    ReportContent content;
    content.strHeadline = "Prüfstand 3";
    content.strComment = "Kommentar zur Messung";
    content.strAddress = "Tervane, Musterstraße 1";
    // A single-colour 20 by 20 picture, so ExpectReport can probe any point of the logo's area for
    // green.
    content.strLogoFile = WritePicture("logo", 20, 20, RGB(0, 160, 0), RGB(0, 160, 0));
    for (const TestPrinter& printer : PRINTERS)
    {
        SCOPED_TRACE(printer.lpszName);
        const CString strPort = PrinterFile(CString(printer.lpszPortFile) + ".ps");
        ::DeleteFileA(strPort);
        content.strDiagramFile = WritePicture("diagram", 300, 200, RGB(255, 0, 0), RGB(0, 0, 255));
        // Records each message box instead of showing it. Exactly one box, the paper note, is
        // expected on a clean print.
        ScriptedMessageBoxes boxes;
        PrintDialogAnswer answer(printer.lpszName, true);
        CReportPrinter report;
        EXPECT_EQ(CReportPrinter::PRINTED, report.Print(nullptr, content, 0))
            << report.m_strError.GetString();
        EXPECT_TRUE(report.m_strError.IsEmpty()) << report.m_strError.GetString();
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_STREQ(CReportPrinter::PAPER_NOTE, boxes.Calls()[0].strText);
        // The report takes its resolution from the context the dialog returned, so this confirms
        // the 600-dpi printer was used.
        EXPECT_EQ(printer.nDpi, report.m_iResolution);

        const std::string strPostScript = WaitForPostScript(strPort);
        EXPECT_NE(strPostScript.find("%%Title: Messen"), std::string::npos);
        EXPECT_NE(strPostScript.find("%%Pages: 1"), std::string::npos);
        EXPECT_EQ(Occurrences(strPostScript, "%%Page: "), 1u);

        // A fresh context on the same printer gives the same HORZRES and VERTRES the report laid
        // out with. The layout rebuilt from them therefore gives the points the report drew at.
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, printer.lpszName, nullptr, nullptr));
        CPageExpectations expect(dc, printer.nDpi);
        ExpectReport(CReportLayout(printer.nDpi, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)),
                     expect);
        dc.DeleteDC();
        const CString strKept = PrinterFile(CString("page-report-") + std::to_string(printer.nDpi).c_str());
        EXPECT_TRUE(::CopyFileA(strPort, strKept + ".ps", FALSE));
        EXPECT_TRUE(expect.Write(strKept + ".expect"));
    }
}

// A logo file of random bytes is named in a message in the interface language after the print dialog;
// the report is printed all the same, without the logo.
TEST(TestPrinter, AnUnreadableLogoIsNamedInAMessageAndTheReportIsPrintedWithoutIt)
{
    ReportContent content;
    content.strLogoFile = BuildTreePath("tests/storage_report_damaged_logo.bmp");
    // The first two bytes carry the bitmap signature, so the file looks like a bitmap from its
    // start alone.
    std::vector<BYTE> junk(4000);
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<BYTE>(i * 7919 % 251);
    junk[0] = 'B';
    junk[1] = 'M';
    ASSERT_TRUE(WriteBytes(content.strLogoFile, junk));
    content.strDiagramFile = WritePicture("diagram", 300, 200, RGB(255, 0, 0), RGB(0, 0, 255));
    const CString strPort = PrinterFile("port300.ps");
    ::DeleteFileA(strPort);
    ScriptedMessageBoxes boxes;
    PrintDialogAnswer answer("TQ5 Test 300", true);
    CReportPrinter report;
    // The third argument shifts string ids: the message format is loaded from
    // IDS_REPORT_LOGO_UNREADABLE + 1000 and must match the box's text exactly.
    EXPECT_EQ(CReportPrinter::PRINTED, report.Print(nullptr, content, 1000));
    // The paper note comes first, then the logo message after the dialog.
    ASSERT_EQ(2u, boxes.Calls().size());
    CString strFormat;
    strFormat.LoadString(IDS_REPORT_LOGO_UNREADABLE + 1000);
    CString strExpected;
    strExpected.Format(strFormat, content.strLogoFile.GetString());
    EXPECT_STREQ(strExpected, boxes.Calls()[1].strText);
    EXPECT_NE(-1, boxes.Calls()[1].strText.Find("storage_report_damaged_logo.bmp"));
    EXPECT_EQ(0, boxes.Calls()[1].strText.Find("The print logo"));
    // PRINTED is still returned, but m_strError keeps a note of the lost logo.
    EXPECT_NE(-1, report.m_strError.Find("the logo")) << report.m_strError.GetString();
    const std::string strPostScript = WaitForPostScript(strPort);
    EXPECT_EQ(Occurrences(strPostScript, "%%Page: "), 1u);
    ::DeleteFileA(content.strLogoFile);
}

TEST(TestPrinter, ACancelledPrintDialogPrintsNothing)
{
    const CString strPort = PrinterFile("port300.ps");
    ::DeleteFileA(strPort);
    ScriptedMessageBoxes boxes;
    PrintDialogAnswer answer("TQ5 Test 300", false);
    CReportPrinter report;
    // With the dialog cancelled, Print returns CANCELLED. Only one box was shown.
    EXPECT_EQ(CReportPrinter::CANCELLED, report.Print(nullptr, ReportContent(), 0));
    EXPECT_EQ(1u, boxes.Calls().size());
    // No context was received, so the resolution stays 0 and no port file is written.
    EXPECT_EQ(0, report.m_iResolution);
    EXPECT_FALSE(CEnvironment::FileExists(strPort));
}
