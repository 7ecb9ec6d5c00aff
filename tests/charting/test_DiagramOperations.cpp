// The diagram window's further operations: properties of missing series and axes, the x decimals by
// span, zooming with the sliders following, CSV export and import, the chart archive, drawing into a
// device, and a picture of cursor mode with a measurement and a tooltip.
#include "DiagramTestWindow.h"
#include "FakePlotHost.h"

#include "charting/CIntervalSlider.h"
#include "charting/CPlotLabel.h"
#include "framework/AfxDib.h"
#include "framework/CBitmap.h"
#include "framework/CClientDC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace
{
// Writes the bytes exactly as given, because a binary stream leaves a lone "\n" as one line feed
// instead of turning it into CR LF; the stream is a temporary, so it is flushed and closed by the
// end of this statement, before anything reads the file.
void WriteText(const CString& strPath, const std::string& strText)
{
    std::ofstream(strPath.GetString(), std::ios::binary) << strText;
}
} // namespace

TEST_F(DiagramWindow, PropertiesOfAMissingSeriesOrAxisAreNotFound)
{
    // Index 12 names no series or axis. The setters are expected to change nothing, and each
    // getter answers with its not-found value: -1 for numbers, false for flags, colour 0 and an
    // empty title. Index -1 is treated the same way.
    m_wnd.setCurveMarkerSize(12, 5);
    m_wnd.setYAxisColor(12, RGB(1, 2, 3));
    EXPECT_EQ(m_wnd.getCurveLineStyle(12), -1);
    EXPECT_EQ(m_wnd.getCurveMarkerSize(12), -1);
    EXPECT_EQ(m_wnd.getCurveMarkerMode(-1), -1);
    EXPECT_FALSE(m_wnd.getCurveMarkersOn(12));
    EXPECT_EQ(m_wnd.getCurveColor(12), 0u);
    EXPECT_EQ(m_wnd.getCurveTitle(12), CString());
    EXPECT_EQ(m_wnd.getYAxisColor(12), 0u);
    EXPECT_FALSE(m_wnd.getYAxisAutoScale(12));

    // Series 1 and the x axis exist, so each value set here must read back unchanged.
    m_wnd.setCurveMarkerSymbol(1, MARKER_DIAMOND);
    m_wnd.setCurveLineStyle(1, PS_DASH);
    m_wnd.setYAxisColor(1, RGB(1, 2, 3));
    m_wnd.setXAxisColor(RGB(4, 5, 6));
    EXPECT_EQ(m_wnd.getCurveMarkerSymbol(1), MARKER_DIAMOND);
    EXPECT_EQ(m_wnd.getCurveLineStyle(1), PS_DASH);
    EXPECT_EQ(m_wnd.getYAxisColor(1), RGB(1, 2, 3));
    EXPECT_EQ(m_wnd.getXAxisColor(), RGB(4, 5, 6));
    EXPECT_EQ(m_wnd.getCurvePercent(3), 100);

    // getXAxisRange fills its arguments as maximum, minimum and step, in that order; the step is
    // not checked here.
    double dMax, dMin, dStep;
    m_wnd.getXAxisRange(dMax, dMin, dStep);
    EXPECT_EQ(dMax, 10);
    EXPECT_EQ(dMin, 0);
}

TEST_F(DiagramWindow, XDecimalsFollowTheSpanOnlyWhenTheChoiceChanges)
{
    CPlotAxis& x = Chart().GetXAxis(0);
    m_wnd.setXAxisDecimalsBySpan(0, 0.5); // a known last choice (2), whatever ran before
    // A span of 0.1 selects three decimals.
    m_wnd.setXAxisDecimalsBySpan(0, 0.1);
    EXPECT_EQ(x.GetFormat(), CString("%5.3f"));
    // The format is overwritten by hand so the next call can show whether the window writes it
    // again. It must not do so, because a span of 0.1 leads to the same choice as before.
    x.m_strFormat = "%5.1f";
    m_wnd.setXAxisDecimalsBySpan(0, 0.1);
    EXPECT_EQ(x.GetFormat(), CString("%5.1f")) << "the same choice changes nothing";
    m_wnd.setXAxisDecimalsBySpan(0, 7);
    EXPECT_EQ(x.GetFormat(), CString("%5.0f"));
    // The format still lands on x axis 0 even though the first argument is 1.
    m_wnd.setXAxisDecimalsBySpan(1, 4);
    EXPECT_EQ(x.GetFormat(), CString("%5.1f"));
}

TEST_F(DiagramWindow, AZoomOnTheChartMovesTheIntervalSlider)
{
    m_wnd.zoomMode();
    // The drag runs from the value point (2, 9) to (6, 1), so its x extent is 2 to 6.
    const CPoint from = PixelOf(0, 2, 9), to = PixelOf(0, 6, 1);
    // Press, move with the button held, then release. The zoom rectangle exists only between the
    // press and the release.
    SendToChart(WM_LBUTTONDOWN, MK_LBUTTON, from);
    SendToChart(WM_MOUSEMOVE, MK_LBUTTON, to);
    SendToChart(WM_LBUTTONUP, 0, to);
    double dMin, dMax;
    // The slider follows the zoom only once messages are processed, so the messages are pumped
    // until its upper end drops below the full 10. PumpUntil returns false if that never happens.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            m_wnd.GetIntervalSlider()->GetRange(dMin, dMax);
            return dMax < 10;
        }));
    // The slider's interval must match the axis's current range exactly. The values come from
    // pixels, so they are only near 2 and 6.
    EXPECT_DOUBLE_EQ(dMin, Chart().GetXAxis(0).m_dMin);
    EXPECT_DOUBLE_EQ(dMax, Chart().GetXAxis(0).m_dMax);
    EXPECT_NEAR(dMin, 2, 0.1);
    EXPECT_NEAR(dMax, 6, 0.1);
}

TEST_F(DiagramWindow, ExportWritesTwoColumnsPerSeriesUpToTheLastWithPoints)
{
    // Both series are emptied first so that only the points added here are exported.
    m_wnd.clearCurve(0);
    m_wnd.clearCurve(1);
    // Series 0 gets (0, 0), (1, 10) and (2, 20), three points. Series 1 gets (x, -x) for x = 0 to
    // 4, five points.
    for (int i = 0; i < 5; ++i)
    {
        if (i < 3)
            m_wnd.addPoint(0, i, 10 * i);
        m_wnd.addPoint(1, i, -i);
    }
    m_wnd.showCurve(0, true, false, false);
    m_wnd.showCurve(1, true, false, false);
    TempFile file("export.csv");
    // The separator ";" goes between every cell, and each line ends in CR LF after a header of X
    // and Y per series.
    ASSERT_TRUE(m_wnd.exportCsv(file.Path(), ";"));
    // The shorter series leaves its cells empty: lengths 3, 3, 5, 5.
    std::ifstream in(file.Path().GetString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "X1;Y1;X2;Y2\r\n0;0;0;0\r\n1;10;1;-1\r\n2;20;2;-2\r\n;;3;-3\r\n;;4;-4\r\n");
    in.close();

    // Imported again, the longer curve keeps all its points and the shorter gets no empty cells.
    ASSERT_TRUE(m_wnd.importCsv(file.Path(), ";"));
    // The empty cells of the last two rows add nothing, so series 0 comes back with its 3 points.
    EXPECT_EQ(m_wnd.getCurvePointCount(0), 3);
    EXPECT_EQ(m_wnd.getCurvePointCount(1), 5);
    EXPECT_EQ(m_wnd.getCurveY(1, 4), -4);
}

TEST_F(DiagramWindow, ExportWithoutPointsWritesNothing)
{
    m_wnd.clearCurve(0);
    m_wnd.clearCurve(1);
    TempFile file("empty.csv");
    // With no points to write, exportCsv returns false. GetFileAttributesA answering
    // INVALID_FILE_ATTRIBUTES shows that no file was created at all.
    EXPECT_FALSE(m_wnd.exportCsv(file.Path(), ","));
    EXPECT_EQ(::GetFileAttributesA(file.Path()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(m_wnd.exportCsv("C:\\no such folder\\x.csv", ",")) << "nor to a place it cannot write";
}

TEST_F(DiagramWindow, ImportSkipsOnlyThePairOfAnUnreadableCell)
{
    TempFile file("import.csv");
    // Traced: row "1;10;5;50" gives (1, 10) and (5, 50). In "2;abc;6;60" only series 0's pair is
    // dropped, so (6, 60) is kept. "3;30;;" gives (3, 30) and leaves series 1 as it is. That makes
    // two points per series.
    WriteText(file.Path(), "X1;Y1;X2;Y2\n1;10;5;50\n2;abc;6;60\n3;30;;\n");
    ASSERT_TRUE(m_wnd.importCsv(file.Path(), ";"));
    ASSERT_EQ(m_wnd.getCurvePointCount(0), 2);
    EXPECT_EQ(m_wnd.getCurveX(0, 1), 3);
    EXPECT_EQ(m_wnd.getCurveY(0, 1), 30);
    EXPECT_EQ(m_wnd.getCurvePointCount(1), 2);
    // Importing a series also makes it visible.
    EXPECT_TRUE(Chart().GetCurve(1).m_bVisible);
    double dMin, dMax;
    // The x range runs from the smallest imported x, 1, to the largest, 6.
    m_wnd.GetXRange(dMin, dMax);
    EXPECT_EQ(dMin, 1);
    EXPECT_EQ(dMax, 6);

    // A header followed by a row without a single number yields no points, so the import fails.
    WriteText(file.Path(), "X1;Y1\nx;y\n");
    EXPECT_FALSE(m_wnd.importCsv(file.Path(), ";"));
    EXPECT_FALSE(m_wnd.importCsv("C:\\no such folder\\x.csv", ";"));
}

TEST_F(DiagramWindow, SavingThenLoadingTheChartRestoresItAndKeepsTheCurves)
{
    Chart().SetLegendVisible(true);
    Chart().SetPlotAreaColor(RGB(250, 250, 200));
    // The label text holds a non-ASCII character, so the archive has to carry it through
    // unchanged.
    CPlotLabel* pNote = Chart().InsertLabel(CRect(50, 40, 120, 70), "Prüfling 7");
    m_wnd.measureMode();
    SendToChart(WM_LBUTTONDOWN, MK_LBUTTON, PixelOf(0, 2, 2));
    SendToChart(WM_MOUSEMOVE, MK_LBUTTON, PixelOf(0, 8, 2));
    SendToChart(WM_LBUTTONUP, 0, PixelOf(0, 8, 2));
    TempFile file("chart.archive");
    ASSERT_TRUE(m_wnd.saveChart(file.Path()));

    // These values are changed after saving, so only a real restore brings the saved ones back.
    Chart().SetLegendVisible(false);
    Chart().SetPlotAreaColor(RGB(0, 0, 0));
    pNote->m_strText = "changed";
    ASSERT_TRUE(m_wnd.loadChart(file.Path()));
    EXPECT_TRUE(Chart().IsLegendVisible());
    EXPECT_EQ(Chart().GetPlotAreaColor(), RGB(250, 250, 200));
    const auto& objects = Chart().GetObjects();
    ASSERT_EQ(objects.size(), 3u); // cursor label, hover label, the note
    EXPECT_EQ(static_cast<CPlotLabel*>(objects.back())->m_strText, CString("Prüfling 7"));
    // The hover label the window uses must be the second object of the list read back, not one
    // kept from before the load.
    EXPECT_EQ(m_wnd.getHoverLabel(), *std::next(objects.begin()));
    // Loading keeps the curves as they were: ten curves, ten y axes and the 11 points of curve 1.
    EXPECT_EQ(Chart().GetCurveCount(), 10);
    EXPECT_EQ(Chart().GetYAxisCount(), 10);
    EXPECT_EQ(m_wnd.getCurvePointCount(1), 11);
    EXPECT_EQ(Chart().GetYAxis(1).m_dMax, 10);
    EXPECT_FALSE(m_wnd.loadChart("C:\\no such folder\\chart.archive"));

    // The tooltip shows in the label read back.
    m_wnd.resetMode();
    // Interaction is switched on and the hover delay is set short. The pointer is moved to the
    // same spot twice, and then the messages are pumped until the hover label shows.
    Chart().SetInteraction(true);
    m_wnd.setHoverDelay(1);
    SendToChart(WM_MOUSEMOVE, 0, PixelOf(0, 5, 2));
    SendToChart(WM_MOUSEMOVE, 0, PixelOf(0, 5, 2));
    EXPECT_TRUE(PumpUntil([&] { return m_wnd.getHoverLabel()->m_bVisible; }));
}

TEST_F(DiagramWindow, DrawingIntoADeviceShowsTheChart)
{
    // A null window gives the screen's context. The memory context and the 400 x 260 bitmap are
    // made compatible with it.
    CClientDC screen(nullptr);
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 400, 260));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // The bitmap is filled with black first, so any pixel the chart does not paint stays black and
    // cannot pass as grey or white.
    dc.FillSolidRect(0, 0, 400, 260, RGB(0, 0, 0));
    m_wnd.drawToDC(&dc, PRF_CLIENT);
    const CPoint inPlot = PixelOf(0, 4.37, 3.71); // off the grid lines
    // The plot area is white and the surrounding background is 0x7F7F7F, the colour creation gives
    // the chart.
    EXPECT_EQ(dc.GetPixel(inPlot.x, inPlot.y), RGB(255, 255, 255)) << "the plot area";
    EXPECT_EQ(dc.GetPixel(2, 2), COLORREF(0x7F7F7F)) << "the background";

    // A print preview: output and attribute devices apart, so no document is started.
    CDC attrib;
    ASSERT_TRUE(attrib.CreateCompatibleDC(&screen));
    dc.FillSolidRect(0, 0, 400, 260, RGB(0, 0, 0));
    // The attribute context is set apart from the output context only for this call, and the next
    // line puts it back to the output context's own handle.
    dc.SetAttribDC(attrib.m_hDC);
    m_wnd.printChartRect(&dc, 0, 0, 400, 260);
    dc.SetAttribDC(dc.m_hDC);
    EXPECT_EQ(dc.GetPixel(2, 2), COLORREF(0x7F7F7F));
    // The original bitmap is selected back in, because GDI cannot delete a bitmap while it is
    // still selected into a context.
    dc.SelectObject(pOld);

    // The returned global memory starts with a BITMAPINFOHEADER, and the caller must unlock and
    // free it. Its width of 400 matches the window's width.
    HGLOBAL hDib = m_wnd.getWindowDib();
    ASSERT_NE(hDib, nullptr);
    const auto* pHeader = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(hDib));
    EXPECT_EQ(pHeader->biWidth, 400);
    ::GlobalUnlock(hDib);
    ::GlobalFree(hDib);
}

TEST_F(DiagramWindow, CursorModeWithAMeasurementAndATooltipIsPainted)
{
    m_wnd.setCurveColor(0, RGB(0, 0, 255));
    m_wnd.setCurveColor(1, RGB(0, 160, 0));
    m_wnd.setCurveTitle(0, "Drehmoment");
    m_wnd.setCurveTitle(1, "Kraft");
    m_wnd.setXAxisTitle("s");
    m_wnd.measureMode();
    // The measurement runs from a point taken on y axis index 1 to (3, 2) on index 0.
    SendToChart(WM_LBUTTONDOWN, MK_LBUTTON, PixelOf(1, 8, 8));
    SendToChart(WM_MOUSEMOVE, MK_LBUTTON, PixelOf(0, 3, 2));
    SendToChart(WM_LBUTTONUP, 0, PixelOf(0, 3, 2));
    // Cursor mode is switched on after the measurement, so the measurement and the cursor are
    // painted together.
    m_wnd.cursorMode();
    m_wnd.setHoverDelay(1);
    // The tooltip time is set large so the hover label stays up while the checks below run.
    m_wnd.setTooltipTime(60000);
    // The pointer is set 4 pixels below curve 0's point (6, 2). The assertion further down expects
    // the cursor to have snapped onto that point.
    const CPoint onCurve = PixelOf(0, 6, 2) + CPoint(0, 4);
    SendToChart(WM_MOUSEMOVE, 0, onCurve);
    SendToChart(WM_MOUSEMOVE, 0, onCurve);
    ASSERT_TRUE(PumpUntil([&] { return m_wnd.getHoverLabel()->m_bVisible; }));
    m_wnd.redrawChart();
    // Only when TQ5_CHART_SHOTS names a folder is the painted chart saved there for viewing;
    // otherwise nothing is written.
    if (const char* lpszFolder = std::getenv("TQ5_CHART_SHOTS"))
    {
        CString strPath;
        strPath.Format("%s\\diagram_cursor.bmp", lpszFolder);
        EXPECT_TRUE(m_wnd.saveBitmap(strPath));
    }
    // The cursor snapped onto the first curve and its label lists it; the tooltip sits at the pointer.
    EXPECT_EQ(Chart().GetMousePosition(), PixelOf(0, 6, 2));
    // The first chart object is the cursor label.
    const CString& strCursor = static_cast<CPlotLabel*>(Chart().GetObjects().front())->m_strText;
    EXPECT_NE(strCursor.Find(" X[01] : "), -1);
    EXPECT_NE(strCursor.Find(" Y[01] : "), -1);
    EXPECT_EQ(strCursor.Find(" Y[02] : "), -1) << "y axis 2 is hidden";
    EXPECT_NE(strCursor.Find(" Drehmoment[01] : "), -1);
    EXPECT_EQ(m_wnd.getHoverLabel()->m_rcObject.TopLeft(), PixelOf(0, 6, 2));
    // The measurement's red dimension lines and arrows (no curve is red).
    CClientDC dc(&Chart());
    int nRed = 0;
    // The rectangle runs from the pixel of (0, 10) at the top left to that of (10, 0) at the
    // bottom right.
    const CRect rcPlot(PixelOf(0, 0, 10), PixelOf(0, 10, 0));
    // Every pixel is compared with pure red. Any match must come from the measurement, since
    // neither curve is red.
    for (int y = rcPlot.top; y < rcPlot.bottom; y += 1)
        for (int x = rcPlot.left; x < rcPlot.right; x += 1)
            nRed += dc.GetPixel(x, y) == RGB(255, 0, 0);
    EXPECT_GT(nRed, 20);
}
