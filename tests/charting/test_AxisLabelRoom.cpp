// Axis numbers that do not fit are left out: a label is drawn only where it overlaps no title or label
// drawn before it in the same picture, on its own axis or another. The rule as a table, then the diagram
// window as the diagram pane sets it up, drawn at sizes from its smallest to large ones.
#include "ChartTestSupport.h"

#include "charting/CGraphicDisplayWnd.h"
#include "charting/CPlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each rectangle in turn: whether it was taken.
std::vector<bool> Take(const std::vector<CRect>& rects)
{
    std::vector<CRect> taken;
    std::vector<bool> result;
    for (const CRect& rc : rects)
        result.push_back(CPlotAxis::TakeLabelRoom(rc, taken));
    return result;
}
} // namespace

TEST(AxisLabelRoom, ALabelIsTakenOnlyWhereItOverlapsNoneTakenBefore)
{
    struct Case
    {
        const char* lpszWhat;
        std::vector<CRect> rects;
        std::vector<bool> taken;
    };
    const Case cases[] = {
        {"apart", {{0, 0, 30, 13}, {0, 20, 30, 33}, {40, 0, 70, 13}}, {true, true, true}},
        {"touching edges", {{0, 0, 30, 13}, {0, 13, 30, 26}, {30, 0, 60, 13}}, {true, true, true}},
        {"one row over", {{0, 0, 30, 13}, {0, 12, 30, 25}}, {true, false}},
        // A label left out takes no room: the third is measured against the first only.
        {"left out, then one more", {{0, 0, 30, 13}, {0, 8, 30, 21}, {0, 16, 30, 29}}, {true, false, true}},
        {"inside another", {{0, 0, 100, 40}, {10, 10, 20, 20}}, {true, false}},
        {"empty", {{0, 0, 30, 13}, {5, 5, 5, 5}}, {true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.taken, Take(c.rects)) << c.lpszWhat;
}

// The pane's diagram: two curves on own y axes with two-line titles, time along x, automatic scaling;
// before a measurement (the warm-up points: both y axes -1 to 1) and with values.
class AxisLabelsAtEverySize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "labels", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                                      nullptr));
        ASSERT_TRUE(
            m_wnd.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 300), &m_parent, 1209));
        ASSERT_TRUE(m_wnd.create(&m_parent, 1209, 0));
        // As the pane starts: ten zero points on each curve.
        for (int i = 0; i < 10; ++i)
            for (int iCurve : {0, 1})
                m_wnd.addPoint(iCurve, 0.0, 0.0);
        ShowCurves();
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        m_parent.DestroyWindow();
    }
    void ShowCurves()
    {
        for (int iCurve : {0, 1})
        {
            m_wnd.showCurve(iCurve, true, true, true);
            m_wnd.setYAxisAutoScale(iCurve, true);
        }
    }
    // A measurement of 400 points: channel A from 0.72 to 0.80, channel B from -120 to 35.
    void AddValues()
    {
        m_wnd.clearCurve(0);
        m_wnd.clearCurve(1);
        for (int i = 0; i < 400; ++i)
        {
            m_wnd.addPoint(0, i * 0.005, 0.72 + 0.08 * i / 399);
            m_wnd.addPoint(1, i * 0.005, -120 + 155.0 * i / 399);
        }
        m_wnd.setYAxisTitle(0, "Kanal A\n[N\xB7m]");
        m_wnd.setYAxisTitle(1, "Kanal B\n[N\xB7m]");
        m_wnd.setXAxisTitle("Zeit [sek]");
        ShowCurves();
        m_wnd.setXRange(0, 1.995);
    }
    // Draws the diagram at the size; every overlap of two labels of visible axes, and the label count.
    int DrawAt(int cx, int cy, std::vector<std::string>& overlaps)
    {
        m_wnd.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE);
        m_wnd.redrawChart();
        CPlot& chart = *m_wnd.GetChart();
        std::vector<std::pair<std::string, CRect>> labels;
        for (int i = 0; i < chart.GetXAxisCount(); ++i)
            for (const CRect& rc : chart.GetXAxis(i).m_LabelRects)
                labels.push_back({"x" + std::to_string(i), rc});
        for (int i = 0; i < chart.GetYAxisCount(); ++i)
            for (const CRect& rc : chart.GetYAxis(i).m_LabelRects)
                labels.push_back({"y" + std::to_string(i), rc});
        for (size_t a = 0; a < labels.size(); ++a)
            for (size_t b = a + 1; b < labels.size(); ++b)
            {
                CRect rcCommon;
                if (rcCommon.IntersectRect(&labels[a].second, &labels[b].second))
                    overlaps.push_back(labels[a].first + " and " + labels[b].first + " at " +
                                       std::to_string(cx) + " x " + std::to_string(cy));
            }
        return static_cast<int>(labels.size());
    }
    void ExpectApartAtEverySize()
    {
        std::vector<std::string> overlaps;
        for (int cx : {200, 450, 900})
            for (int cy = 50; cy <= 650; cy += 9)
                DrawAt(cx, cy, overlaps);
        for (const std::string& strOverlap : overlaps)
            ADD_FAILURE() << "labels overlap: " << strOverlap;
    }

    CWnd m_parent;
    CGraphicDisplayWnd m_wnd;
};

TEST_F(AxisLabelsAtEverySize, BeforeTheFirstMeasurementNoNumbersOverlap)
{
    ExpectApartAtEverySize();
    // Large enough, each y axis shows -1, 0 and 1 at least.
    std::vector<std::string> overlaps;
    DrawAt(900, 400, overlaps);
    EXPECT_GE(m_wnd.GetChart()->GetYAxis(0).m_LabelRects.size(), 3u);
    EXPECT_GE(m_wnd.GetChart()->GetYAxis(1).m_LabelRects.size(), 3u);
}

TEST_F(AxisLabelsAtEverySize, WithValuesNoNumbersOverlapAndTheSmallestDiagramStillShowsSome)
{
    AddValues();
    ExpectApartAtEverySize();
    std::vector<std::string> overlaps;
    // The bar's smallest diagram window: 200 x 160 less the bar's frame and the pane's margins.
    EXPECT_GE(DrawAt(200 - 19, 160 - 15 - 19, overlaps), 3);
    EXPECT_GE(DrawAt(900, 400, overlaps), 15);
    EXPECT_TRUE(overlaps.empty());
}
