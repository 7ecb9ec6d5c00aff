// Painting the live diagram: a diagram window of 800 by 400 pixels shows two curves, sampled at the
// highest stream rate (5000 values per second, so 1 M points are 200 s), as the diagram pane shows
// them. Over time: the whole measurement and the scrolling view of the last 5 seconds, for 100 k, 1 M
// and 10 M points per curve. With a channel on the x axis (x not ascending): 1 M points per curve of
// hysteresis loops, and for comparison x running back every 1000 points, which puts nearly every point
// in a pixel column of its own. Prints the time of one synchronous repaint
// (CGraphicDisplayWnd::redrawChart, median of several) and, with a channel on x, also the paint after
// each change of the x range, which walks all the points again (no goal).
// Goals: a 1 M-point paint under 16 ms over time and with the hysteresis loops, and the scrolling
// view's cost not growing with the number of points (10 M against 100 k points at most 2 times).
#include "BenchClock.h"
#include "BenchDiagram.h"
#include "BenchGoal.h"

#include "charting/CGraphicDisplayWnd.h"
#include "charting/CPlot.h"
#include "framework/AfxWin32.h"

#include <cstdio>
#include <vector>

namespace
{
constexpr double BUDGET_MS = 16.0;
constexpr double GOAL_SCROLL_RATIO = 2.0;
constexpr int REPEATS = 9;

// Median milliseconds of one synchronous repaint.
double PaintMs(CGraphicDisplayWnd& wnd)
{
    std::vector<double> times;
    for (int i = 0; i < REPEATS; ++i)
    {
        const double dStart = BenchNow();
        wnd.redrawChart();
        times.push_back((BenchNow() - dStart) * 1e3);
    }
    return BenchMedian(times);
}

struct Figures
{
    double dWholeMs;
    double dScrollMs = 0;      // over time
    double dRangeChangeMs = 0; // a channel on x
};

// A diagram of nPoints per curve over time, painted whole and as the last 5 s.
Figures MeasureOverTime(CWnd& parent, int nPoints)
{
    CGraphicDisplayWnd wnd;
    CreateFilledDiagram(wnd, parent, nPoints, BenchCurves::OverTime);
    Figures figures;
    wnd.setIntervalMode(0);
    figures.dWholeMs = PaintMs(wnd);
    wnd.setIntervalWidth(5.0);
    figures.dScrollMs = PaintMs(wnd);
    wnd.DestroyWindow();
    return figures;
}

// Median milliseconds of the paint after a change of the x range: widened by half and back in turn.
double RangeChangeMs(CGraphicDisplayWnd& wnd, const BenchXExtent& extent)
{
    const double dWiden = (extent.dMax - extent.dMin) / 2;
    std::vector<double> times;
    for (int i = 0; i < REPEATS; ++i)
    {
        const double dStart = BenchNow();
        wnd.setXRange(extent.dMin, extent.dMax + (i % 2 == 0 ? dWiden : 0)); // paints
        times.push_back((BenchNow() - dStart) * 1e3);
    }
    return BenchMedian(times);
}

// A diagram of nPoints per curve with a channel on x, painted over the whole x range of the points as
// the diagram pane shows it.
Figures MeasureChannelOnX(CWnd& parent, int nPoints, BenchCurves curves)
{
    CGraphicDisplayWnd wnd;
    const BenchXExtent extent = CreateFilledDiagram(wnd, parent, nPoints, curves);
    Figures figures;
    figures.dRangeChangeMs = RangeChangeMs(wnd, extent);
    wnd.setXRange(extent.dMin, extent.dMax);
    figures.dWholeMs = PaintMs(wnd);
    wnd.DestroyWindow();
    return figures;
}
} // namespace

int main()
{
    CWnd parent;
    if (!parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 820, 460, nullptr, nullptr))
        return 1;
    BenchGoals goals;
    // The chart with nothing to draw: axes, grid and areas only.
    const Figures empty = MeasureOverTime(parent, 2);
    std::printf("diagram 800 x 400, two curves, median of %d paints; without points: %.2f ms\n", REPEATS,
                empty.dWholeMs);
    std::printf("over time:\n%12s %14s %18s %14s\n", "points/curve", "whole view ms", "last 5 s view ms",
                "whole/16 ms");
    const int sizes[] = {100'000, 1'000'000, 10'000'000};
    Figures overTime[3];
    for (int k = 0; k < 3; ++k)
    {
        const Figures& f = overTime[k] = MeasureOverTime(parent, sizes[k]);
        std::printf("%12d %14.2f %18.2f %14.2f\n", sizes[k], f.dWholeMs, f.dScrollMs, f.dWholeMs / BUDGET_MS);
    }
    const Figures loops = MeasureChannelOnX(parent, 1'000'000, BenchCurves::Hysteresis);
    const Figures sawtooth = MeasureChannelOnX(parent, 1'000'000, BenchCurves::Sawtooth);
    std::printf("a channel on x, 1 M points per curve, whole view: hysteresis loops %.2f ms; x running back "
                "every 1000 points (no goal) %.2f ms\n",
                loops.dWholeMs, sawtooth.dWholeMs);
    std::printf(
        "the same after each change of the x range (no goal): hysteresis loops %.2f ms; x running back "
        "%.2f ms\n",
        loops.dRangeChangeMs, sawtooth.dRangeChangeMs);
    parent.DestroyWindow();

    goals.AtMost("1 M points over time, whole view", overTime[1].dWholeMs, BUDGET_MS, "ms");
    goals.AtMost("1 M points of hysteresis loops, whole view", loops.dWholeMs, BUDGET_MS, "ms");
    goals.AtMost("scrolling view, 10 M against 100 k points", overTime[2].dScrollMs / overTime[0].dScrollMs,
                 GOAL_SCROLL_RATIO, "times");
    return goals.Finish();
}
