// The diagram pane's redraw during a long stream: a diagram window of 800 by 400 pixels with two curves
// over time, filled to 100 k, 1 M, 3 M and 10 M points per curve (at the highest stream rate, 10 M points
// are 33 minutes), then redrawn as the pane redraws it every 200 ms while the stream goes on: 1000 new
// points per curve, each curve shown again with its axes fitted (CGraphicDisplayWnd::showCurve), and the
// view of the last 5 s (setIntervalWidth, which repaints). Prints the median time of each of the two
// steps over several redraws.
// Goal: a redraw's cost does not grow with the points held (10 M against 100 k points at most 2 times).
#include "BenchClock.h"
#include "BenchCpu.h"
#include "BenchDiagram.h"
#include "BenchGoal.h"

#include "charting/CGraphicDisplayWnd.h"
#include "framework/AfxWin32.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
constexpr double GOAL_RATIO = 2.0;
constexpr int REDRAWS = 25;
// New points per curve between two redraws: 200 ms at the highest stream rate.
constexpr int POINTS_PER_REDRAW = 1000;
constexpr double SCROLL_WIDTH_S = 5.0;

struct Figures
{
    double dShowMs;
    double dViewMs;
};

// Median milliseconds of the two steps of a redraw with nPoints per curve held.
Figures MeasureRedraws(CWnd& parent, int nPoints)
{
    CGraphicDisplayWnd wnd;
    CreateFilledDiagram(wnd, parent, nPoints, BenchCurves::OverTime);
    wnd.setIntervalWidth(SCROLL_WIDTH_S);
    std::vector<double> show;
    std::vector<double> view;
    int i = nPoints;
    for (int k = 0; k < REDRAWS; ++k)
    {
        for (const int iEnd = i + POINTS_PER_REDRAW; i < iEnd; ++i)
        {
            wnd.addPoint(0, i / BENCH_STREAM_RATE, std::sin(i * 0.001));
            wnd.addPoint(1, i / BENCH_STREAM_RATE, (i % 5000) * 0.0002);
        }
        const double dStart = BenchNow();
        wnd.showCurve(0, true, true, true);
        wnd.showCurve(1, true, true, true);
        const double dShown = BenchNow();
        wnd.setIntervalWidth(SCROLL_WIDTH_S);
        show.push_back((dShown - dStart) * 1e3);
        view.push_back((BenchNow() - dShown) * 1e3);
    }
    wnd.DestroyWindow();
    return {BenchMedian(show), BenchMedian(view)};
}
} // namespace

int main()
{
    CWnd parent;
    if (!parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 820, 460, nullptr, nullptr))
        return 1;
    BenchGoals goals;
    std::printf("diagram 800 x 400, two curves over time, %d new points per curve before each redraw, median "
                "of %d redraws; %s\n",
                POINTS_PER_REDRAW, REDRAWS, MachineLoad().c_str());
    std::printf("%12s %16s %18s %12s\n", "points/curve", "show curves ms", "last 5 s view ms", "redraw ms");
    const int sizes[] = {100'000, 1'000'000, 3'000'000, 10'000'000};
    std::vector<double> redraws;
    for (int nPoints : sizes)
    {
        const Figures f = MeasureRedraws(parent, nPoints);
        redraws.push_back(f.dShowMs + f.dViewMs);
        std::printf("%12d %16.3f %18.3f %12.3f\n", nPoints, f.dShowMs, f.dViewMs, redraws.back());
    }
    parent.DestroyWindow();
    goals.AtMost("redraw, 10 M against 100 k points", redraws.back() / redraws.front(), GOAL_RATIO, "times");
    return goals.Finish();
}
