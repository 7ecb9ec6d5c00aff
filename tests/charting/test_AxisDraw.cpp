#include "ChartCanvas.h"
#include "FakePlotHost.h"

#include "charting/PlotText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kInner = RGB(192, 192, 192);

// The chart's layout for one y axis on the left and one x axis: inner area (10, 20)-(390, 260), plot
// (60, 20)-(360, 220), both axes starting from the y axis line at x = 59 and the x axis line at y = 220.
class AxisDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.m_rcPlot.SetRect(60, 20, 360, 220);
        m_host.m_crInner = kInner;
        m_host.m_xAxes.push_back(&m_x);
        m_host.m_yAxes.push_back(&m_y);
        for (CPlotAxis* pAxis : {&m_x, &m_y})
        {
            pAxis->m_pGraph = &m_host;
            pAxis->m_iOriginX = 59;
            pAxis->m_iOriginY = 220;
            pAxis->m_rcArea.SetRect(10, 20, 390, 260);
            pAxis->m_iSide = 0;
            pAxis->m_bAutoScale = false;
            pAxis->m_bGrid = false;
            pAxis->m_strTitle.Empty();
            pAxis->m_crGrid = kRed;
            pAxis->m_iGridStyle = PS_SOLID;
            pAxis->SetCurrentRange(0, 10, 2);
        }
        m_x.m_iType = 0;
        m_y.m_iType = 1;
        m_canvas.Fill(kInner);
        m_canvas.m_dc.CDC::FillSolidRect(m_host.m_rcPlot, kWhite);
    }
    int TickRow(CPlotAxis& axis, double v) { return axis.ValueToPixel(CurvePoint{v, v}).y; }
    // x ticks are drawn from the axis origin, the mapping from the plot's left edge one pixel further.
    int TickColumn(double v)
    {
        return m_x.ValueToPixel(CurvePoint{v, v}).x - (m_host.m_rcPlot.left - m_x.m_iOriginX);
    }
    // Text pixels (smoothed edges included) in the band of labels left of the y axis' ticks.
    int LabelInk(int nTop, int nBottom) { return m_canvas.CountOther(CRect(0, nTop, 54, nBottom), kInner); }
    // Draws the y axis with no labels of earlier drawings in the way; the labels it drew.
    std::vector<std::string> DrawYLabels()
    {
        m_host.m_labelRooms.clear();
        m_y.Draw(&m_canvas.m_dc);
        std::vector<std::string> labels;
        for (const CString& str : m_y.m_LabelTexts)
            labels.push_back(str.GetString());
        return labels;
    }

    FakePlotHost m_host;
    CPlotAxis m_x, m_y;
    ChartCanvas m_canvas{400, 280};
};
} // namespace

TEST_F(AxisDrawTest, YAxisTicksAndLabelsSitWhereTheMappingPutsTheirValues)
{
    m_y.Draw(&m_canvas.m_dc);
    m_canvas.Save("axis_y");
    EXPECT_EQ(m_y.m_iLength, 190); // 200 less twice the arrow
    EXPECT_EQ(TickRow(m_y, 10), 30);
    for (double v = 0; v <= 10; v += 2)
    {
        const int nRow = TickRow(m_y, v);
        EXPECT_EQ(m_canvas.Count(CRect(54, nRow, 59, nRow + 1), kRed), 5) << v; // a short tick
        EXPECT_EQ(m_canvas.Count(CRect(60, nRow, 360, nRow + 1), kRed), 0) << v;
        EXPECT_GT(LabelInk(nRow - 8, nRow + 9), 10) << v;  // the maximum is labelled too
        EXPECT_EQ(LabelInk(nRow - 28, nRow - 10), 0) << v; // nothing between the labels
    }
    EXPECT_EQ(m_canvas.Pixel(59, 100), kBlack); // the axis line
    EXPECT_EQ(m_canvas.Pixel(59, 21), kBlack);
    EXPECT_EQ(m_canvas.Pixel(57, 23), kBlack); // the arrowhead
    EXPECT_EQ(m_y.m_rcObject, CRect(54, 20, 64, 220));
}

TEST_F(AxisDrawTest, LabelsAreWrittenOnTheInnerAreaColour)
{
    m_canvas.Fill(kWhite);
    m_y.Draw(&m_canvas.m_dc);
    for (double v = 0; v <= 10; v += 2)
    {
        const int nRow = TickRow(m_y, v);
        EXPECT_GT(m_canvas.Count(CRect(0, nRow - 8, 54, nRow + 9), kInner), 10) << v;
    }
}

TEST_F(AxisDrawTest, GridLinesCrossThePlotExceptAtTheOrigin)
{
    m_y.m_bGrid = true;
    m_y.Draw(&m_canvas.m_dc);
    const int nRow = TickRow(m_y, 2);
    EXPECT_EQ(m_canvas.Count(CRect(54, nRow, 360, nRow + 1), kRed), 360 - 54 - 1); // less the axis line
    EXPECT_EQ(m_canvas.Count(CRect(60, 220, 360, 221), kRed), 0); // the origin's tick stays short
    EXPECT_EQ(m_canvas.Count(CRect(54, 220, 59, 221), kRed), 5);
}

TEST_F(AxisDrawTest, XAxisLeavesItsMaximumUnlabelled)
{
    m_x.Draw(&m_canvas.m_dc);
    m_canvas.Save("axis_x");
    // Far end: four arrow lengths and one empty curve-marker column of 10 pixels.
    EXPECT_EQ(m_x.m_dTickSpace, 20);
    EXPECT_EQ(m_x.m_dLegendSize, 10);
    EXPECT_EQ(m_x.m_iLength, 350 - 59 - 20);
    for (double v = 0; v <= 8; v += 2)
    {
        const int nColumn = TickColumn(v);
        EXPECT_EQ(m_canvas.Count(CRect(nColumn, 221, nColumn + 1, 226), kRed), 5) << v;
        EXPECT_GT(m_canvas.CountOther(CRect(nColumn - 20, 226, nColumn + 21, 250), kInner), 10) << v;
    }
    const int nMax = TickColumn(10);
    EXPECT_EQ(m_canvas.Count(CRect(nMax, 221, nMax + 1, 226), kRed), 0);
    EXPECT_EQ(m_canvas.CountOther(CRect(nMax - 10, 226, nMax + 11, 250), kInner), 0);
    EXPECT_EQ(m_canvas.Pixel(200, 220), kBlack);
    EXPECT_EQ(m_canvas.Pixel(346, 218), kBlack); // the arrowhead before x = 350
}

TEST_F(AxisDrawTest, AnInvisibleAxisMeasuresButDrawsNothing)
{
    for (CPlotAxis* pAxis : {&m_x, &m_y})
    {
        CPlotAxis visible = *pAxis;
        visible.Draw(&m_canvas.m_dc);
        m_canvas.Fill(kInner);
        pAxis->m_bVisible = false;
        pAxis->m_strTitle = "Title";
        visible.m_strTitle = "Title";
        visible.Draw(&m_canvas.m_dc);
        m_canvas.Fill(kInner);
        pAxis->Draw(&m_canvas.m_dc);
        EXPECT_EQ(m_canvas.CountOther(CRect(0, 0, 400, 280), kInner), 0);
        EXPECT_EQ(pAxis->m_iLength, visible.m_iLength);
        EXPECT_EQ(pAxis->m_dTickSpace, visible.m_dTickSpace);
        EXPECT_EQ(pAxis->m_dLegendSize, visible.m_dLegendSize);
        EXPECT_EQ(pAxis->m_rcObject, visible.m_rcObject);
    }
}

TEST_F(AxisDrawTest, StepsThatCannotBeDrawnGiveNoTicks)
{
    for (double dStep : {0.0, -2.0, double(NAN), double(INFINITY), 1e-300, 0.001})
    {
        m_canvas.Fill(kInner);
        m_y.m_dStep = dStep;
        m_y.Draw(&m_canvas.m_dc); // returns; 0.001 would be ten thousand ticks on 190 pixels
        EXPECT_EQ(LabelInk(0, 280), 0) << dStep;
        EXPECT_EQ(m_canvas.Count(CRect(0, 0, 400, 280), kRed), 0) << dStep;
        EXPECT_EQ(m_canvas.Pixel(59, 100), kBlack) << dStep;
    }
}

TEST_F(AxisDrawTest, TitleTakesRoomAtTheFarEnd)
{
    m_y.m_strTitle = "N";
    const CSize size = m_y.GetTitleSize(&m_canvas.m_dc);
    m_y.Draw(&m_canvas.m_dc);
    EXPECT_EQ(m_y.m_dTickSpace, 10 + size.cy);
    EXPECT_EQ(m_y.m_iLength, 190 - size.cy);
    EXPECT_GT(m_canvas.Count(CRect(54 - size.cx, 20, 54, 20 + size.cy), kBlack), 3);
    EXPECT_EQ(TickRow(m_y, 10), 20 + 10 + size.cy);
}

TEST_F(AxisDrawTest, CurveMarkerBlockGrowsByRowsOfThree)
{
    const std::vector<CurvePoint> points = {{0, 0}, {1, 1}};
    for (int i = 0; i < 3; ++i)
        m_host.AddCurve(points, 0, RGB(0, 0, 50 + 60 * i));
    m_host.AddCurve(points, 1); // another y axis
    m_host.AddCurve(points, 0);
    m_host.m_curves.back().bVisible = false;
    m_y.Draw(&m_canvas.m_dc);
    EXPECT_EQ(m_y.m_dLegendSize, 10);
    // Left of the axis line, outward: curve 0 centred on the line, curve 1 one marker further left.
    EXPECT_EQ(m_canvas.Pixel(54, 20), RGB(0, 0, 50));
    EXPECT_EQ(m_canvas.Pixel(44, 20), RGB(0, 0, 110));
    EXPECT_EQ(m_canvas.Pixel(34, 20), RGB(0, 0, 170));

    m_host.AddCurve(points, 0, kGreen);
    m_canvas.Fill(kInner);
    m_y.Draw(&m_canvas.m_dc);
    EXPECT_EQ(m_y.m_dLegendSize, 20);
    EXPECT_EQ(m_canvas.Pixel(54, 30), kGreen); // the fourth marker begins the second row
    m_canvas.Save("axis_legend");

    m_x.Draw(&m_canvas.m_dc); // every curve is on x axis 0: ceil(5 / 2) columns and one more
    EXPECT_EQ(m_x.m_dLegendSize, 40);
    m_x.m_bCurveLegend = false;
    m_x.Draw(&m_canvas.m_dc);
    EXPECT_EQ(m_x.m_dLegendSize, 0);
}

TEST_F(AxisDrawTest, LegendMarkerNumbersContrastWithTheirSquare)
{
    struct Case
    {
        COLORREF crSquare, crDigits;
        bool bMonochrome;
    };
    for (const Case& c : {Case{RGB(255, 255, 0), kBlack, false}, Case{kBlue, kWhite, false},
                          Case{RGB(0, 0, 255), kWhite, true}})
    {
        m_canvas.Fill(kInner);
        m_canvas.m_dc.m_bMonochrome = c.bMonochrome;
        m_y.DrawLegendMarker(&m_canvas.m_dc, 100, 100, 0, 20, c.crSquare, false);
        const CRect square(100, 100, 120, 120);
        const COLORREF crFill = c.bMonochrome ? kBlack : c.crSquare;
        const COLORREF crOther = c.crDigits == kBlack ? kWhite : kBlack;
        EXPECT_GT(m_canvas.Count(square, c.crDigits), 5) << c.crSquare; // the digit "1"
        EXPECT_GT(m_canvas.Count(square, crFill), 200) << c.crSquare;
        if (crOther != crFill)
        {
            EXPECT_EQ(m_canvas.Count(square, crOther), 0) << c.crSquare;
        }
        EXPECT_EQ(m_canvas.CountOther(CRect(0, 0, 400, 100), kInner), 0);
    }
    m_canvas.m_dc.m_bMonochrome = false;
    m_y.DrawLegendMarker(&m_canvas.m_dc, 200, 100, MARKER_DIAMOND, 20, kRed, true); // a symbol
    EXPECT_EQ(m_canvas.Pixel(210, 110), kRed);
    EXPECT_EQ(m_canvas.Pixel(201, 101), kInner);
}

TEST_F(AxisDrawTest, MarkerLinesAndBandsInsideTheRangeOnly)
{
    m_y.SetAxisMarker(0, 4, kGreen, PS_SOLID);
    m_y.SetAxisMarker(1, 20, kGreen, PS_SOLID);         // outside 0..10: nothing
    m_y.SetColorRange(0, 6, 8, kBlue, kRed, "Zone", 6); // two colours: only the label
    m_y.SetColorRange(1, 8, 9, kBlue, kBlue, "", 6);    // one colour: filled
    m_y.SetColorRange(2, 9, 8, kBlue, kBlue, "", 6);    // from above to: not drawn
    m_y.Draw(&m_canvas.m_dc);
    m_canvas.Save("axis_marks");
    const int nMarker = TickRow(m_y, 4);
    EXPECT_EQ(m_canvas.Count(CRect(60, nMarker, 360, nMarker + 1), kGreen), 300);
    EXPECT_EQ(m_canvas.Count(CRect(0, 0, 400, 280), kGreen), 300);
    const int nTop6 = TickRow(m_y, 8), nBottom6 = TickRow(m_y, 6);
    EXPECT_GT(m_canvas.Count(CRect(62, nTop6 + 2, 358, nBottom6 - 2), kBlack), 10); // "Zone"
    const int nTop8 = TickRow(m_y, 9), nBottom8 = TickRow(m_y, 8);
    EXPECT_EQ(m_canvas.Count(CRect(0, 0, 400, 280), kBlue), 300 * (nBottom8 - nTop8));
}

TEST_F(AxisDrawTest, LogarithmicAxisTicksEveryValueAndLabelsTheDecades)
{
    m_y.m_bLinear = FALSE;
    m_y.SetRange(1, 1000);
    m_y.Draw(&m_canvas.m_dc);
    m_canvas.Save("axis_log");
    EXPECT_EQ(TickRow(m_y, 1), 220);
    EXPECT_EQ(TickRow(m_y, 1000), 30);
    for (double d : {1.0, 10.0, 100.0})
        for (int k = 1; k <= 9; ++k)
        {
            const int nRow = TickRow(m_y, k * d);
            EXPECT_EQ(m_canvas.Count(CRect(54, nRow, 59, nRow + 1), kRed), 5) << k * d;
            if (k == 1)
            {
                EXPECT_GT(LabelInk(nRow - 8, nRow + 9), 10) << d;
            }
        }
    const int nFive = TickRow(m_y, 50);
    EXPECT_EQ(LabelInk(nFive - 3, nFive + 4), 0);
    const int nTop = TickRow(m_y, 1000); // a y axis labels its top decade
    EXPECT_EQ(m_canvas.Count(CRect(54, nTop, 59, nTop + 1), kRed), 5);
    EXPECT_GT(LabelInk(nTop - 8, nTop + 9), 10);
}

TEST_F(AxisDrawTest, LabelMeasures)
{
    m_y.SetRange(-1000, 10);
    m_y.SetCurrentRange(0, 10, 2);
    CDC& dc = m_canvas.m_dc;
    CFont* pOld = dc.SelectObject(&m_y.m_Font);
    const int nWide = GetMultiLineTextExtent(&dc, "-1000.000").cx;
    const int nMin = GetMultiLineTextExtent(&dc, "0.000").cx;
    const int nMax = GetMultiLineTextExtent(&dc, "10.000").cx;
    const int nHeight = GetMultiLineTextExtent(&dc, "-1000.000").cy;
    dc.SelectObject(pOld);
    EXPECT_GT(nWide, nMax);
    // The displayed ends' labels for the width, the full range's minimum for the height.
    EXPECT_EQ(m_y.GetMaxLabelWidth(&dc), static_cast<int>(std::max(nMin, nMax) * 1.4) + 5);
    EXPECT_EQ(m_y.GetLabelHeight(&dc), nHeight + 5);
}

namespace
{
// A label that reads as a value below zero though it shows zero ("-0", "-0.00").
bool IsSignedZero(const std::string& str)
{
    return str.size() > 1 && str[0] == '-' && str.find_first_not_of("0.", 1) == std::string::npos;
}
} // namespace

// Narrow ranges at 0 to 4 decimals, scaled automatically for ten ticks: the step is never finer than the
// last digit shown, so no two neighbouring labels read the same, and zero is written without a sign. A
// wide range keeps the step it had.
TEST_F(AxisDrawTest, NarrowRangesGiveLabelsThatAllReadDifferently)
{
    using Labels = std::vector<std::string>;
    struct Case
    {
        const char* lpszWhat;
        double dMin, dMax;            // set with SetRange, which widens an empty range by 1 each way
        std::vector<Labels> expected; // by decimals; empty: the rules only
    };
    const auto wide = [](const char* lpszFormat)
    {
        Labels labels;
        for (int v = 0; v <= 40; v += 5)
            labels.push_back(CPlotAxis::FormatLabel(lpszFormat, v).GetString());
        return labels;
    };
    const Case cases[] = {
        {"before the first measurement", 0, 0, {{"-1", "0", "1"}}},
        {"a constant 500000", 500000, 500000, {{"499999", "500000", "500001"}}},
        {"narrower than one step",
         5.00001,
         5.00004,
         // a positive minimum off the steps is lowered by one step more (RoundRange)
         {{"4", "5", "6"},
          {"4.9", "5.0", "5.1"},
          {"4.99", "5.00", "5.01"},
          {"4.999", "5.000", "5.001"},
          {"4.9999", "5.0000", "5.0001"}}},
        {"narrow about zero",
         -0.00002,
         0.00003,
         {{"-1", "0", "1"},
          {"-0.1", "0.0", "0.1"},
          {"-0.01", "0.00", "0.01"},
          {"-0.001", "0.000", "0.001"},
          {"-0.0001", "0.0000", "0.0001"}}},
        {"a slow drift", 0.7213, 0.7261, {}},
        {"wide", 0, 37, {wide("%0.0f"), wide("%0.1f"), wide("%0.2f"), wide("%0.3f"), wide("%0.4f")}},
    };
    m_y.m_bAutoScale = true;
    for (const Case& c : cases)
        for (int nDecimals = 0; nDecimals <= 4; ++nDecimals)
        {
            SCOPED_TRACE(std::string(c.lpszWhat) + ", decimals " + std::to_string(nDecimals));
            m_y.m_strFormat.Format("%%0.%df", nDecimals); // as the diagram pane sets it
            m_y.SetRange(c.dMin, c.dMax);
            const int nLabel = m_y.GetLabelHeight(&m_canvas.m_dc);
            m_host.m_rcPlot.top = m_y.m_rcArea.top = 220 - 2 * m_y.m_iArrowSize - 10 * nLabel;
            const Labels labels = DrawYLabels();
            EXPECT_GE(m_y.m_dStep, std::pow(10.0, -nDecimals) * (1 - 1e-9));
            EXPECT_GE(labels.size(), 2u);
            for (size_t i = 0; i < labels.size(); ++i)
            {
                EXPECT_FALSE(IsSignedZero(labels[i])) << labels[i];
                if (i > 0)
                {
                    EXPECT_NE(labels[i - 1], labels[i]);
                }
            }
            if (static_cast<size_t>(nDecimals) < c.expected.size())
            {
                EXPECT_EQ(c.expected[nDecimals], labels);
            }
        }
}

// A step set by hand (zoom, pan, the axis page) is drawn no finer than the last digit shown either, and a
// label that would read as its neighbour is left out.
TEST_F(AxisDrawTest, StepsSetByHandAreNoFinerThanTheDigitsShown)
{
    m_y.m_strFormat = "%0.0f";
    m_y.SetCurrentRange(-2, 2, 0.25);
    EXPECT_EQ((std::vector<std::string>{"-2", "-1", "0", "1", "2"}), DrawYLabels());
    // Ticks on halves: however the last ties round, no two neighbours read the same.
    m_y.SetCurrentRange(0.5, 6.5, 1);
    const std::vector<std::string> labels = DrawYLabels();
    EXPECT_GE(labels.size(), 4u);
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_NE(labels[i - 1], labels[i]);
}

// With two y axes on the left, the outer axis' grid lines cross the plot only, not the inner axis'
// numbers between the two axes; its ticks stay at its own axis.
TEST_F(AxisDrawTest, GridLinesOfAnOuterAxisLeaveTheInnerAxisNumbersFree)
{
    m_y.m_strFormat = "%0.0f"; // numbers narrow enough for both bands
    CPlotAxis inner = m_y;
    m_host.m_yAxes.push_back(&inner);
    m_y.m_iOriginX = 29; // the outer axis, its numbers left of x = 24
    m_y.m_bGrid = true;
    inner.m_crGrid = kBlue;
    inner.Draw(&m_canvas.m_dc);
    m_y.Draw(&m_canvas.m_dc);
    m_canvas.Save("axis_grid_two_left");
    for (double v = 2; v <= 10; v += 2)
    {
        const int nRow = TickRow(m_y, v);
        EXPECT_EQ(m_canvas.Count(CRect(24, nRow, 29, nRow + 1), kRed), 5) << v;    // the outer tick
        EXPECT_EQ(m_canvas.Count(CRect(29, nRow, 60, nRow + 1), kRed), 0) << v;    // the inner numbers
        EXPECT_EQ(m_canvas.Count(CRect(60, nRow, 360, nRow + 1), kRed), 300) << v; // the plot
        EXPECT_GT(m_canvas.CountOther(CRect(30, nRow - 8, 54, nRow + 9), kInner), 10) << v; // its number
    }
}
