// The chart control: curves and axes created by SetData with their ranges and colours, the layout of
// y axes and legend, painting of an empty chart, the diagram bitmap with its header and the curves'
// colours where their points are, drawing onto other devices, and the chart archive.
#include "BmpFile.h"
#include "ChartTestSupport.h"
#include "FakePlotHost.h"

#include "charting/CPlot.h"
#include "framework/AfxDib.h"
#include "framework/CArchive.h"
#include "framework/CArchiveException.h"
#include "framework/CBitmap.h"
#include "framework/CClientDC.h"
#include "framework/CFile.h"
#include "framework/CPrintDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Colours the tests paint with and then compare against pixels read back from saved bitmaps and
// device contexts.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// Exposes CPlot's protected measurement list so the archive tests can fill it before saving and
// inspect it after loading.
class TestPlot : public CPlot
{
public:
    using CPlot::m_Measurements;
};

// A 300 by 200 chart shown in a window of its own.
class PlotWindow : public ::testing::Test
{
protected:
    // Every test in this fixture gets a live chart window, because layout, painting and bitmap
    // saving need one.
    void SetUp() override { CreateChartWindow(m_parent, m_plot); }
    void TearDown() override
    {
        // The chart is destroyed before its parent, in the reverse order of creation.
        m_plot.DestroyWindow();
        m_parent.DestroyWindow();
    }
    // Invalidates and paints at once, so the plot rect, axis origins, legend entries and the
    // picture SaveBitmap writes all match the current settings when the call returns.
    void Paint() { m_plot.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
    // With TQ5_CHART_SHOTS set to a folder, writes the chart's bitmap there as <name>.bmp to look at.
    void Shot(const char* lpszName)
    {
        // Without the variable nothing is written, and the result of SaveBitmap is ignored, so
        // shots never change a test's outcome.
        if (const char* lpszFolder = std::getenv("TQ5_CHART_SHOTS"))
        {
            CString strPath;
            // The folder is expected without a trailing separator, since one backslash is added
            // here.
            strPath.Format("%s\\%s.bmp", lpszFolder, lpszName);
            m_plot.SaveBitmap(strPath);
        }
    }
    // Curve i on x axis 0 and y axis nYAxis, from (0, y0) to (10, y1).
    void AddLine(int i, int nYAxis, double y0, double y1, COLORREF cr)
    {
        // The two points live in a heap array kept in m_lines for the fixture's life, because
        // SetData without its copy flag keeps the caller's pointer rather than copying.
        m_lines.push_back(std::make_unique<CurvePoint[]>(2));
        m_lines.back()[0] = {0, y0};
        m_lines.back()[1] = {10, y1};
        // The sixth argument (true) fits the axes to the points and the seventh (false) is the
        // copy flag. Passing the next free index appends a curve, and naming a new y axis creates
        // it.
        CPlotDataSerie* pCurve = m_plot.SetData(m_lines.back().get(), 2, i, 0, nYAxis, true, false, false);
        // An ASSERT in a helper only leaves the helper; the calling test goes on.
        ASSERT_NE(pCurve, nullptr);
        // Colour and width are set after SetData and override the default colour the chart gives
        // by position.
        pCurve->m_crColor = cr;
        pCurve->m_iLineWidth = 3;
    }
    // All three areas are white and the legend is hidden, so any other colour inside the plot
    // comes from a curve.
    void PlainColours()
    {
        m_plot.SetBackgroundColor(kWhite);
        m_plot.SetInnerAreaColor(kWhite);
        m_plot.SetPlotAreaColor(kWhite);
        m_plot.SetLegendVisible(false);
    }
    // Maps a data point to a client pixel, taking x from x axis 0 and y from the given y axis.
    // Tests call it after Paint, once the axes are laid out.
    CPoint PixelOf(double x, double y, int nYAxis = 0)
    {
        return CPoint(m_plot.GetXAxis(0).ValueToPixel({x, y}).x,
                      m_plot.GetYAxis(nYAxis).ValueToPixel({x, y}).y);
    }

    CWnd m_parent;
    TestPlot m_plot;
    // Point arrays that curves reference without copying; they must stay alive while the chart
    // uses them.
    std::vector<std::unique_ptr<CurvePoint[]>> m_lines;
};

// A failed save ends only this helper; the test continues and its later checks show the failure.
void WriteArchive(const CString& strPath, CPlot& plot, UINT nParts)
{
    ASSERT_TRUE(plot.Save(strPath, nParts));
}

ULONGLONG FileLength(const CString& strPath)
{
    // Read-only open; the file is closed when the CFile leaves scope.
    CFile file(strPath, CFile::modeRead);
    return file.GetLength();
}
} // namespace

TEST(Plot, WindowClassIsRegisteredOnce)
{
    // Two controls are constructed, yet the class lookup must still succeed with the
    // redraw-on-resize and double-click styles.
    CPlot first, second;
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(nullptr), CPlot::CLASS_NAME, &wc));
    EXPECT_EQ(wc.style, (UINT)(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
}

TEST(Plot, SetDataCreatesCurvesAndAxesWithTheirRanges)
{
    CPlot plot;
    const CurvePoint points[] = {{2, -1}, {5, 3}, {3, 7}};
    // Null data, zero points and an index past the curve count all return null and add no curve.
    EXPECT_EQ(plot.SetData(nullptr, 3, 0, 0, 0, false, false, true), nullptr);
    EXPECT_EQ(plot.SetData(points, 0, 0, 0, 0, false, false, true), nullptr);
    EXPECT_EQ(plot.SetData(points, 3, 1, 0, 0, false, false, true), nullptr) << "curve index past the count";
    EXPECT_EQ(plot.GetCurveCount(), 0);

    // The first curve creates x axis 0 (type 0) and y axis 0 (type 1). The x range is kept in
    // m_dMin/m_dMax as 2..5, and the y range in m_dRangeMin/m_dRangeMax as -1..7 over the three
    // points.
    CPlotDataSerie* pCurve = plot.SetData(points, 3, 0, 0, 0, false, false, true);
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->m_pData, points);
    EXPECT_EQ(plot.GetXAxisCount(), 1);
    EXPECT_EQ(plot.GetYAxisCount(), 1);
    EXPECT_EQ(plot.GetXAxis(0).m_iType, 0);
    EXPECT_EQ(plot.GetYAxis(0).m_iType, 1);
    EXPECT_EQ(plot.GetXAxis(0).m_dMin, 2);
    EXPECT_EQ(plot.GetXAxis(0).m_dMax, 5);
    EXPECT_EQ(plot.GetYAxis(0).m_dRangeMin, -1);
    EXPECT_EQ(plot.GetYAxis(0).m_dRangeMax, 7);
    EXPECT_EQ(pCurve->m_pGraph, static_cast<CPlotHost*>(&plot));

    // A copied curve of one point: its own points, and the equal bounds widened.
    const CurvePoint single = {4, 4};
    // With the copy flag the curve owns its points. A single point gives equal y bounds of 4,
    // which are widened by one on each side to 3 and 5.
    pCurve = plot.SetData(&single, 1, 1, 0, 1, false, true, true);
    ASSERT_NE(pCurve, nullptr);
    EXPECT_TRUE(pCurve->m_bOwnData);
    EXPECT_NE(pCurve->m_pData, &single);
    EXPECT_EQ(plot.GetYAxis(1).m_dMin, 3);
    EXPECT_EQ(plot.GetYAxis(1).m_dMax, 5);

    // The fit flag alone fits the axes too; an update keeps the curve's number.
    plot.SetData(points, 2, 1, 0, 1, true, false, false);
    EXPECT_EQ(plot.GetCurveCount(), 2);
    EXPECT_EQ(plot.GetYAxis(1).m_dMax, 3);
    EXPECT_EQ(plot.GetCurve(1).m_iIndex, 1);
    EXPECT_EQ(plot.GetCurveIndex(&plot.GetCurve(1)), 1);
    EXPECT_EQ(plot.GetAxisIndex(&plot.GetYAxis(1)), 1);
    // A curve the chart does not hold gives -1.
    CPlotDataSerie stranger;
    EXPECT_EQ(plot.GetCurveIndex(&stranger), -1);
}

TEST(Plot, CurveColoursFollowTheirPosition)
{
    CPlot plot;
    const CurvePoint point = {1, 1};
    // Thirteen curves, each appended at the next index with its default colour.
    for (int i = 0; i < 13; ++i)
        plot.SetData(&point, 1, i, 0, 0, false, false, false);
    // Colours come from a table by position: index 11 is the last distinct entry and index 12
    // repeats index 0, so the cycle is twelve long.
    EXPECT_EQ(plot.GetCurve(0).m_crColor, RGB(128, 0, 0));
    EXPECT_EQ(plot.GetCurve(11).m_crColor, RGB(255, 0, 255));
    EXPECT_EQ(plot.GetCurve(12).m_crColor, RGB(128, 0, 0)) << "the 13th curve starts again";
    // After deleting curve 3 of 13, twelve remain, so index 12 no longer exists. Later curves move
    // down one place and their m_iIndex follows.
    EXPECT_TRUE(plot.DeleteCurve(3));
    EXPECT_FALSE(plot.DeleteCurve(12));
    EXPECT_EQ(plot.GetCurve(3).m_iIndex, 3) << "renumbered";
    // A curve re-added at index 12 gets the colour of position 12, not that of the deleted curve.
    plot.SetData(&point, 1, 12, 0, 0, false, false, false);
    EXPECT_EQ(plot.GetCurve(12).m_crColor, RGB(128, 0, 0));
    plot.SetData(&point, 1, 12, 0, 0, false, false, false);
    // Deleting x axis 0 succeeds even with curves on it. Every curve here uses y axis 0, so y axis
    // 1 does not exist.
    EXPECT_TRUE(plot.DeleteXAxis(0));
    EXPECT_FALSE(plot.DeleteYAxis(1));
}

TEST(Plot, SelectionVisibilityDecimalsAndLabels)
{
    CPlot plot;
    const CurvePoint point = {1, 1};
    plot.SetData(&point, 1, 0, 0, 0, false, false, false);
    plot.SetData(&point, 1, 1, 0, 1, false, false, false);
    // Selection is exclusive: selecting one curve clears the other's flag.
    EXPECT_TRUE(plot.SelectCurve(1));
    EXPECT_FALSE(plot.GetCurve(0).m_bSelected);
    EXPECT_TRUE(plot.GetCurve(1).m_bSelected);
    EXPECT_TRUE(plot.SelectCurve(0));
    EXPECT_FALSE(plot.GetCurve(1).m_bSelected);
    // Only y axes 0 and 1 exist, so index 2 fails.
    EXPECT_FALSE(plot.SelectYAxis(2));
    EXPECT_TRUE(plot.SelectYAxis(1));
    EXPECT_TRUE(plot.GetYAxis(1).m_bSelected);
    plot.SetCurveVisible(1, false);
    plot.SetCurveVisible(7, true); // ignored
    EXPECT_FALSE(plot.GetCurve(1).m_bVisible);

    // The rows run in order on axis 0, and each row starts from the formats the previous one left.
    // nWhich 0 sets x only, 1 sets y only and 2 sets both. The counts 9 and -1 give two decimals,
    // and nWhich 3 leaves both at %5.2f. The default y format is %5.3f.
    struct Case
    {
        int nDecimals, nWhich;
        const char *lpszX, *lpszY;
    } cases[] = {{0, 0, "%5.0f", "%5.3f"}, {3, 1, "%5.0f", "%5.3f"},  {1, 2, "%5.1f", "%5.1f"},
                 {9, 2, "%5.2f", "%5.2f"}, {-1, 2, "%5.2f", "%5.2f"}, {0, 3, "%5.2f", "%5.2f"}};
    for (const Case& c : cases)
    {
        plot.SetAxisDecimals(0, c.nDecimals, c.nWhich);
        EXPECT_EQ(plot.GetXAxis(0).GetFormat(), CString(c.lpszX)) << c.nDecimals << " " << c.nWhich;
        EXPECT_EQ(plot.GetYAxis(0).GetFormat(), CString(c.lpszY)) << c.nDecimals << " " << c.nWhich;
    }

    // A label given no rectangle gets one 100 pixels wide. The object list already holds the
    // cursor label, hence a size of 2.
    CPlotLabel* pLabel = plot.InsertLabel("Spitze");
    EXPECT_EQ(pLabel->m_strText, CString("Spitze"));
    EXPECT_EQ(pLabel->m_rcObject.Width(), 100);
    EXPECT_EQ(plot.GetObjects().size(), 2u);
    plot.InsertLabel(CRect(1, 2, 3, 4), "B");
    // ResetAll removes curves, axes and inserted labels but keeps the cursor label, hidden.
    plot.ResetAll();
    ASSERT_EQ(plot.GetObjects().size(), 1u) << "only the cursor label stays";
    EXPECT_FALSE(plot.GetObjects().front()->m_bVisible);
    EXPECT_EQ(plot.GetCurveCount(), 0);
    EXPECT_EQ(plot.GetXAxisCount(), 0);
}

TEST_F(PlotWindow, EmptyChartFillsItsAreasAndAnEmptyLegendBox)
{
    // Three distinct colours show which area each probe falls in.
    m_plot.SetBackgroundColor(kRed);
    m_plot.SetInnerAreaColor(kGreen);
    m_plot.SetPlotAreaColor(kBlue);
    Paint();
    TempFile file("empty.bmp");
    ASSERT_TRUE(m_plot.SaveBitmap(file.Path()));
    BmpFile bmp(file.Path());
    ASSERT_TRUE(bmp.IsValid());
    EXPECT_EQ(bmp.Pixel(2, 2), kRed);
    EXPECT_EQ(bmp.Pixel(5, 100), kGreen) << "the column left of the plot";
    EXPECT_EQ(bmp.Pixel(100, 100), kBlue);
    // An empty legend box 16 pixels wide at the inner area's top right.
    const CRect rcBox(295 - 10 - 16, 15, 295 - 10, 17);
    EXPECT_EQ(bmp.Pixel(rcBox.left, rcBox.top), kBlack);
    EXPECT_EQ(bmp.Pixel(rcBox.right - 1, rcBox.top), kBlack);
    EXPECT_EQ(bmp.Pixel(rcBox.left - 2, rcBox.top), kRed);
    EXPECT_EQ(m_plot.GetPlotRect().right, 295 - 36);
}

TEST_F(PlotWindow, BitmapHasItsHeaderAndTheCurvesWhereTheirPointsAre)
{
    PlainColours();
    AddLine(0, 0, 0, 10, kRed);
    AddLine(1, 0, 10, 0, kBlue);
    Paint();
    Shot("chart_two_curves");
    TempFile file("chart.bmp");
    ASSERT_TRUE(m_plot.SaveBitmap(file.Path()));
    BmpFile bmp(file.Path());
    ASSERT_TRUE(bmp.IsValid());
    // 32-bit pixels need no row padding: 300 * 200 * 4 = 240000 bytes.
    const DWORD cbPixels = 300 * 200 * 4;
    // A 14-byte file header, a 40-byte info header, four more bytes and the pixels make 240058
    // bytes in all; the pixel offset stored at byte 10 is therefore 58.
    EXPECT_EQ(bmp.Size(), 14u + 40 + 4 + cbPixels);
    // 0x4D42 read little-endian is the BMP signature "BM"; bytes 6 to 9 are the reserved fields
    // and must be zero.
    EXPECT_EQ(bmp.Word(0), 0x4D42);
    EXPECT_EQ(bmp.Dword(2), 14u + 40 + 4 + cbPixels);
    EXPECT_EQ(bmp.Dword(6), 0u);
    EXPECT_EQ(bmp.Dword(10), 58u);
    const BITMAPINFOHEADER& bih = bmp.Header();
    EXPECT_EQ(bih.biSize, 40u);
    EXPECT_EQ(bih.biWidth, 300);
    EXPECT_EQ(bih.biHeight, 200);
    EXPECT_EQ(bih.biPlanes, 1);
    EXPECT_EQ(bih.biBitCount, 32);
    EXPECT_EQ(bih.biCompression, (DWORD)BI_RGB);
    EXPECT_EQ(bih.biSizeImage, cbPixels);
    EXPECT_EQ(bih.biClrUsed, 0u);

    // Red runs from (0,0) to (10,10), so y = x, and blue has y = 10 - x. The probe 5 + (x - 5) / 2
    // gives 3.5 at x = 2 and 6.25 at x = 7.5, which lies on neither line and must stay white.
    for (double x : {2.0, 7.5})
    {
        const CPoint ptRed = PixelOf(x, x);
        const CPoint ptBlue = PixelOf(x, 10 - x);
        EXPECT_EQ(bmp.Pixel(ptRed.x, ptRed.y), kRed) << x;
        EXPECT_EQ(bmp.Pixel(ptBlue.x, ptBlue.y), kBlue) << x;
        const CPoint ptEmpty = PixelOf(x, 5 + (x - 5) / 2);
        EXPECT_EQ(bmp.Pixel(ptEmpty.x, ptEmpty.y), kWhite) << x;
    }
}

TEST_F(PlotWindow, BitmapNeedsAPaintAndAWritablePath)
{
    TempFile file("never.bmp");
    // Not written, and why: no system error without a picture, the open's error without a folder.
    ::SetLastError(ERROR_ACCESS_DENIED);
    const AfxDibWriteResult unpainted = m_plot.SaveBitmap(file.Path());
    EXPECT_FALSE(unpainted.bWritten) << "nothing painted yet";
    EXPECT_EQ(unpainted.dwError, static_cast<DWORD>(ERROR_SUCCESS));
    Paint();
    // After a paint, a missing folder fails at the file open with ERROR_PATH_NOT_FOUND.
    const AfxDibWriteResult noFolder = m_plot.SaveBitmap("Z:\\no such folder\\chart.bmp");
    EXPECT_FALSE(noFolder.bWritten);
    EXPECT_EQ(noFolder.dwError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // A null bitmap and a null DIB are both refused.
    EXPECT_EQ(CPlot::BitmapToDib(nullptr, BI_RGB, nullptr), nullptr);
    EXPECT_FALSE(CPlot::WriteDib(file.Path(), nullptr));

    CClientDC dc(&m_plot);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 4, 4);
    // BI_BITFIELDS is refused, while BI_RGB returns a global block the caller frees with
    // GlobalFree.
    EXPECT_EQ(CPlot::BitmapToDib(bitmap, BI_BITFIELDS, nullptr), nullptr);
    HGLOBAL hDib = CPlot::BitmapToDib(bitmap, BI_RGB, nullptr);
    ASSERT_NE(hDib, nullptr);
    ::GlobalFree(hDib);

    // The window picture comes back as a packed DIB that begins with its info header; the caller
    // locks it, reads, unlocks and frees it.
    hDib = m_plot.GetWindowDib();
    ASSERT_NE(hDib, nullptr);
    const auto* pbi = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(hDib));
    EXPECT_EQ(pbi->biWidth, 300);
    EXPECT_EQ(pbi->biHeight, 200);
    EXPECT_EQ(pbi->biBitCount, 32);
    ::GlobalUnlock(hDib);
    ::GlobalFree(hDib);
}

TEST_F(PlotWindow, YAxesOnEitherSideKeepTheSideTheyWereGiven)
{
    m_plot.SetLegendVisible(false);
    // Curve i goes on y axis i, with ranges up to 10, 20 and 30.
    for (int i = 0; i < 3; ++i)
        AddLine(i, i, 0, 10 * (i + 1), PLOT_CURVE_COLORS[i]);
    Paint();
    // Sides alternate by axis order. Axis 1 sits at the plot's right edge, and on the other side
    // axis 0 lies further out than axis 2.
    EXPECT_EQ(m_plot.GetYAxis(0).m_iSide, 0);
    EXPECT_EQ(m_plot.GetYAxis(1).m_iSide, 1);
    EXPECT_EQ(m_plot.GetYAxis(2).m_iSide, 0);
    Shot("chart_three_y_axes");
    EXPECT_LT(m_plot.GetYAxis(0).m_iOriginX, m_plot.GetYAxis(2).m_iOriginX);
    EXPECT_GT(m_plot.GetYAxis(1).m_iOriginX, m_plot.GetPlotRect().left);
    EXPECT_EQ(m_plot.GetYAxis(1).m_iOriginX, m_plot.GetPlotRect().right);
    // After the deletion the remaining axes move down an index and keep the sides they had.
    ASSERT_TRUE(m_plot.DeleteYAxis(0));
    Paint();
    EXPECT_EQ(m_plot.GetYAxis(0).m_iSide, 1);
    EXPECT_EQ(m_plot.GetYAxis(1).m_iSide, 0);
}

TEST_F(PlotWindow, InvisibleYAxisTakesAPositionButNoBand)
{
    m_plot.SetLegendVisible(false);
    AddLine(0, 0, 0, 10, kRed);
    AddLine(1, 1, 0, 10, kBlue);
    // Both axes are moved to side 0 by hand after creation, overriding the alternation.
    m_plot.GetYAxis(1).m_iSide = 0;
    Paint();
    const int nWithBoth = m_plot.GetPlotRect().left;
    // A hidden axis still gets an origin, the same one as axis 0, but no band. The plot then
    // starts one pixel right of that origin.
    m_plot.GetYAxis(1).m_bVisible = false;
    Paint();
    EXPECT_LT(m_plot.GetPlotRect().left, nWithBoth);
    EXPECT_EQ(m_plot.GetYAxis(1).m_iOriginX, m_plot.GetYAxis(0).m_iOriginX);
    EXPECT_EQ(m_plot.GetPlotRect().left, m_plot.GetYAxis(0).m_iOriginX + 1);
}

TEST_F(PlotWindow, LegendOnTheLeftMovesThePlotByItsWidth)
{
    AddLine(0, 0, 0, 10, kRed);
    m_plot.GetCurve(0).m_strTitle = "Kanal A";
    m_plot.SetLegendVisible(false);
    Paint();
    const int nWithout = m_plot.GetPlotRect().left;
    m_plot.SetLegendVisible(true);
    m_plot.SetLegendSide(0);
    Paint();
    ASSERT_EQ(m_plot.GetLegendEntries().size(), 1u);
    // The legend box is the entry width plus 2; the plot's left edge moves by that plus a further
    // 20 pixels compared with no legend.
    const int W = m_plot.GetLegendEntries()[0].rcEntry.Width() + 2;
    EXPECT_EQ(m_plot.GetPlotRect().left, nWithout + W + 20);
    EXPECT_EQ(m_plot.GetLegendEntries()[0].iCurve, 0);

    Shot("chart_legend_left");
    // The entry's symbol shows the curve colour.
    TempFile file("legend.bmp");
    ASSERT_TRUE(m_plot.SaveBitmap(file.Path()));
    BmpFile bmp(file.Path());
    const CRect& rcEntry = m_plot.GetLegendEntries()[0].rcEntry;
    // The probe sits 5 pixels in and 3 down inside the entry, where the symbol is drawn in the
    // curve's colour.
    EXPECT_EQ(bmp.Pixel(rcEntry.left + 5, rcEntry.top + 3), kRed);
}

TEST_F(PlotWindow, DrawsOntoOtherDevices)
{
    PlainColours();
    m_plot.SetBackgroundColor(kGrey);
    AddLine(0, 0, 0, 10, kRed);
    Paint();
    // Taken from the window layout before any printing, for comparison with the rect print.
    const CPoint ptOnScreen = PixelOf(5, 5);

    // A preview: output and attribute devices apart, no document, the same layout at screen resolution.
    CClientDC screen(nullptr);
    // The first pass prints into a 300 by 200 rect, which must reproduce the window layout so the
    // red probe matches. The second pass prints over a screen-sized bitmap, and only the corner is
    // checked.
    for (bool bWhole : {false, true})
    {
        CDC output, attrib;
        output.CreateCompatibleDC(&screen);
        attrib.CreateCompatibleDC(&screen);
        const int cx = bWhole ? screen.GetDeviceCaps(HORZRES) : 300;
        const int cy = bWhole ? screen.GetDeviceCaps(VERTRES) : 200;
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, cx, cy));
        CBitmap* pOld = output.SelectObject(&bitmap);
        // Separate output and attribute devices, as in a print preview.
        output.SetAttribDC(attrib.m_hDC);
        if (bWhole)
            m_plot.PrintTo(&output);
        else
            m_plot.PrintToRect(&output, 0, 0, 300, 200);
        // The output DC becomes its own attribute device again before its pixels are read.
        output.SetAttribDC(output.m_hDC);
        EXPECT_EQ(output.GetPixel(1, 1), kGrey) << bWhole;
        if (!bWhole)
        {
            EXPECT_EQ(output.GetPixel(ptOnScreen.x, ptOnScreen.y), kRed);
        }
        // The old bitmap is reselected so the bitmap is no longer selected when it is destroyed at
        // the end of the loop body.
        output.SelectObject(pOld);
    }

    // A caller's device over its whole resolution.
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    ASSERT_TRUE(
        bitmap.CreateCompatibleBitmap(&screen, screen.GetDeviceCaps(HORZRES), screen.GetDeviceCaps(VERTRES)));
    CBitmap* pOld = memory.SelectObject(&bitmap);
    // DrawToDC lays the chart out over the whole device, and afterwards the chart's plot rect
    // reflects that size.
    m_plot.DrawToDC(&memory);
    EXPECT_EQ(memory.GetPixel(1, 1), kGrey);
    EXPECT_GT(m_plot.GetPlotRect().Width(), 1000) << "laid out over the device";
    memory.SelectObject(pOld);
}

TEST_F(PlotWindow, PrintingAsksForAPrinterAndGivesUpWithoutADocument)
{
    int nAsked = 0;
    // The hook replaces the modal print dialog. Cancelling shows that ID_PLOT_PRINT asks exactly
    // once and then stops.
    AFX_PRINTDIALOG_HOOK old = CPrintDialog::SetModalHook(
        [&](CPrintDialog&)
        {
            ++nAsked;
            return (INT_PTR)IDCANCEL;
        });
    m_plot.SendMessage(WM_COMMAND, ID_PLOT_PRINT);
    EXPECT_EQ(nAsked, 1);
    // A device that cannot start a document: nothing is drawn, the device is released.
    CPrintDialog::SetModalHook(
        [&](CPrintDialog& dlg)
        {
            ++nAsked;
            // A memory DC is handed back as the printer device.
            dlg.m_pd.hDC = ::CreateCompatibleDC(nullptr);
            return (INT_PTR)IDOK;
        });
    m_plot.OnPrint();
    EXPECT_EQ(nAsked, 2);
    // The previous hook is restored so later tests get the usual dialog.
    CPrintDialog::SetModalHook(old);
}

TEST_F(PlotWindow, ArchiveOfSettingsAloneHasFiftyOneBytesAndEmptiesTheChart)
{
    TempFile file("settings.plt");
    m_plot.SetBackgroundColor(kRed);
    m_plot.SetLegendSide(0);
    m_plot.SetSnapRange(7);
    // Settings alone make a 51-byte file, whatever the chart holds.
    WriteArchive(file.Path(), m_plot, PLOT_ARCHIVE_SETTINGS);
    EXPECT_EQ(FileLength(file.Path()), 51u);

    TestPlot other;
    // This also adds a curve to m_plot after the save, so the file is unchanged; its points are
    // reused for other.
    AddLine(0, 0, 0, 1, kBlue);
    other.SetData(m_lines.back().get(), 2, 0, 0, 0, false, false, false);
    other.InsertLabel("weg");
    // Loading replaces other's curves, axes and inserted label, leaving only the cursor label.
    ASSERT_TRUE(other.Load(file.Path()));
    EXPECT_EQ(other.GetBackgroundColor(), kRed);
    EXPECT_EQ(other.GetLegendSide(), 0);
    EXPECT_EQ(other.GetSnapRange(), 7);
    EXPECT_EQ(other.GetCurveCount(), 0);
    EXPECT_EQ(other.GetXAxisCount(), 0);
    EXPECT_EQ(other.GetObjects().size(), 1u);
    // A parts mask of 0 writes nothing and returns false.
    EXPECT_FALSE(other.Save(file.Path(), 0));
    EXPECT_FALSE(other.Load("Z:\\no such folder\\x.plt"));
}

TEST_F(PlotWindow, ArchiveKeepsCurvesAxesMeasurementsAndObjects)
{
    TempFile file("whole.plt");
    // Only the cursor label: an object count of 0 and nothing after it.
    WriteArchive(file.Path(), m_plot, PLOT_ARCHIVE_OBJECTS);
    // With only the cursor label present, the objects part alone comes to 12 bytes.
    EXPECT_EQ(FileLength(file.Path()), 12u);

    AddLine(0, 0, 1, 2, kRed);
    AddLine(1, 1, 3, -4, kBlue);
    m_plot.GetCurve(1).m_strTitle = "Kanal B";
    m_plot.GetYAxis(1).m_strTitle = "N";
    m_plot.InsertLabel(CRect(10, 20, 30, 40), "Notiz");
    // Added directly through the exposed member, since no public call here creates a measurement.
    m_plot.m_Measurements.push_back({0, 1, 1, 0});
    WriteArchive(file.Path(), m_plot, PLOT_ARCHIVE_SETTINGS | PLOT_ARCHIVE_CURVES | PLOT_ARCHIVE_OBJECTS);

    TestPlot loaded;
    // Loaded measurements are appended after this preset entry rather than replacing it.
    loaded.m_Measurements.push_back({9, 9, 9, 9});
    ASSERT_TRUE(loaded.Load(file.Path()));
    ASSERT_EQ(loaded.GetCurveCount(), 2);
    // Loaded curves own copies of their points and point back to the loading chart, as loaded
    // labels do.
    EXPECT_TRUE(loaded.GetCurve(1).m_bOwnData);
    EXPECT_EQ(loaded.GetCurve(1).GetY(1), -4.0);
    EXPECT_EQ(loaded.GetCurve(1).m_crColor, kBlue);
    EXPECT_EQ(loaded.GetCurve(1).m_strTitle, CString("Kanal B"));
    EXPECT_EQ(loaded.GetCurve(1).m_pGraph, static_cast<CPlotHost*>(&loaded));
    EXPECT_EQ(loaded.GetXAxisCount(), 1);
    ASSERT_EQ(loaded.GetYAxisCount(), 2);
    EXPECT_EQ(loaded.GetYAxis(1).GetTitle(), CString("N"));
    ASSERT_EQ(loaded.m_Measurements.size(), 2u) << "the stored ones stay";
    EXPECT_EQ(loaded.m_Measurements[1].iEndCurve, 1);
    ASSERT_EQ(loaded.GetObjects().size(), 2u);
    auto* pLabel = DYNAMIC_DOWNCAST(CPlotLabel, loaded.GetObjects().back());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->m_strText, CString("Notiz"));
    EXPECT_EQ(pLabel->m_pGraph, static_cast<CPlotHost*>(&loaded));

    // A file cut short: false, and what was read stays.
    {
        CFile cut(file.Path(), CFile::modeReadWrite);
        // Dropping the last 30 bytes cuts into the tail of the archive. Load returns false but
        // keeps the two curves it had already read.
        cut.SetLength(cut.GetLength() - 30);
    }
    TestPlot partial;
    EXPECT_FALSE(partial.Load(file.Path()));
    EXPECT_EQ(partial.GetCurveCount(), 2);
}

TEST(Plot, ReadFromArchiveAcceptsOnlyACharts)
{
    TempFile file("object.bin");
    {
        CPlot plot;
        CPlotLabel label;
        CFile out(file.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        // A chart followed by a label, each written as a whole object.
        ar.WriteObject(&plot);
        ar.WriteObject(&label);
        ar.Close();
    }
    CFile in(file.Path(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    // The first object is a chart and is returned as a new object owned here.
    std::unique_ptr<CPlot> pPlot(CPlot::ReadFromArchive(ar));
    EXPECT_NE(pPlot, nullptr);
    try
    {
        // The second object is a label, so ReadFromArchive throws a CArchiveException pointer,
        // which is released with Delete.
        std::unique_ptr<CPlot> pOther(CPlot::ReadFromArchive(ar));
        ADD_FAILURE() << "a label was taken for a chart";
    }
    catch (CArchiveException* e)
    {
        e->Delete();
    }
}
