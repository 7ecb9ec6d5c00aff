// The data series: one vertex per pixel column, hit segments that touch the plot, inverted colour when
// selected, fill to the plot bottom, the column walk over ascending points that gives the same picture
// and segments as visiting every point, the batched lines of a curve whose x run back and forth that
// give the same picture as one LineTo per vertex, also on repaints while points, axes and store change,
// marker strides, the segment hit test, trends and moving averages, copies and the archive record, also
// of points kept in the curve store's blocks.
#include "ChartCanvas.h"
#include "FakePlotHost.h"

#include "charting/CDataManager.h"
#include "charting/CPlotDataSerie.h"
#include "framework/CArchive.h"
#include "framework/CArchiveException.h"
#include "framework/CFile.h"
#include "framework/CPen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// The checks treat white as the empty canvas: CountOther counts the pixels of a rectangle that
// differ from the given colour, so a count of 0 against kWhite means nothing was drawn there.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Plot (10, 10)-(210, 110): x 0..200 and y 0..100 one pixel per unit, so point (x, y) lies at pixel
// (10 + x, 110 - y).
class SerieTest : public ::testing::Test
{
protected:
    // Each axis gets its graph before SetRange and its length after it, the order SetXRange also
    // keeps; lengths of 200 and 100 pixels match the plot's width and height, which gives one
    // pixel per unit.
    void SetUp() override
    {
        m_host.m_rcPlot.SetRect(10, 10, 210, 110);
        m_x.m_iType = 0;
        m_y.m_iType = 1;
        SetXRange(0, 200);
        m_y.m_pGraph = &m_host;
        m_y.SetRange(0, 100);
        m_y.m_iLength = 100;
        // The host lists one axis of each kind, and every series drawn below is given m_pGraph =
        // &m_host.
        m_host.m_xAxes.push_back(&m_x);
        m_host.m_yAxes.push_back(&m_y);
        m_serie.m_pGraph = &m_host;
    }
    // The cases of a test call this to change the visible x window; the length stays 200 pixels,
    // so a window of 5 units, as 55..60, gives 40 pixels per unit.
    void SetXRange(double dMin, double dMax)
    {
        m_x.m_pGraph = &m_host;
        m_x.SetRange(dMin, dMax);
        m_x.m_iLength = 200;
    }
    // Draws the serie clipped to the plot, as the chart does.
    void Draw(CPlotDataSerie& serie, ChartCanvas& canvas)
    {
        // IntersectClipRect narrows the DC's current clip region, so SaveDC and RestoreDC(-1) undo
        // it after the draw; without them repeated draws on one canvas would keep narrowing it.
        canvas.m_dc.SaveDC();
        canvas.m_dc.IntersectClipRect(m_host.m_rcPlot);
        serie.Draw(&canvas.m_dc);
        canvas.m_dc.RestoreDC(-1);
    }
    // The curve's points drawn by the plain walk with the curve's pen, clipped to the plot: the picture and
    // the hit segments a drawing of the curve is held to.
    std::vector<HitSegment> DrawPlainWalk(const CPlotDataSerie& curve, ChartCanvas& canvas);

    FakePlotHost m_host;
    CPlotAxis m_x, m_y;
    CPlotDataSerie m_serie;
    // The plot plus a 10-pixel margin on every side, so anything that escapes the clip shows when
    // the whole canvas is compared.
    ChartCanvas m_canvas{220, 120};
};

// Compares in order, field by field: the same segments in another order count as different.
bool SameSegments(const std::vector<HitSegment>& a, const std::vector<HitSegment>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2)
            return false;
    return true;
}
} // namespace

TEST_F(SerieTest, OnePointDrawsOnlyAsADot)
{
    // (50, 50) lies at pixel (60, 60).
    const CurvePoint point = {50, 50};
    m_serie.ReferData(&point, 1);
    m_serie.m_crColor = kRed;
    m_serie.m_iLineWidth = 3;
    // In line style a single point has no second vertex to join, so nothing is drawn and no hit
    // segment is kept, even at width 3.
    Draw(m_serie, m_canvas);
    EXPECT_EQ(m_canvas.CountOther(CRect(0, 0, 220, 120), kWhite), 0);
    EXPECT_TRUE(m_serie.GetHitSegments().empty());

    // Draw style 1 draws dots: the 7-pixel square around (60, 60) must show one, and the rows
    // above y = 50 must stay white.
    m_serie.SetDrawStyle(1);
    Draw(m_serie, m_canvas);
    EXPECT_GT(m_canvas.CountOther(CRect(57, 57, 64, 64), kWhite), 0) << "a dot around (60, 60)";
    EXPECT_EQ(m_canvas.CountOther(CRect(0, 0, 220, 50), kWhite), 0);
    EXPECT_TRUE(m_serie.GetHitSegments().empty());

    m_serie.ReferData(nullptr, 0);
    Draw(m_serie, m_canvas); // no points: nothing happens
}

TEST_F(SerieTest, DenseCurveHasOneVertexPerPixelColumnFromItsFirstPoint)
{
    // Five points per pixel column, y rising by one per point.
    std::vector<CurvePoint> points;
    // x is i/5, so points 5k..5k+4 share pixel column 10 + k, while y is i.
    for (int i = 0; i < 50; ++i)
        points.push_back({i / 5.0, static_cast<double>(i)});
    m_serie.ReferData(points.data(), (int)points.size());
    Draw(m_serie, m_canvas);
    const auto& segments = m_serie.GetHitSegments();
    // x runs 0..9.8, which covers columns 10..19: ten vertices, nine segments.
    ASSERT_EQ(segments.size(), 9u);
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ(segments[k].x1, 10 + k);
        EXPECT_EQ(segments[k].x2, 11 + k);
        // Column k + 1 starts at point i = 5(k + 1), so y2 = 110 - 5(k + 1); for k = 0 that is
        // point 5 at pixel row 105.
        EXPECT_EQ(segments[k].y2, 110 - 5 * (k + 1)) << "the first point of column " << k + 1;
    }
}

TEST_F(SerieTest, SegmentsTouchingThePlotAreKept)
{
    // Outside (left), inside, outside (right), outside (right).
    const CurvePoint points[] = {{-50, 50}, {10, 50}, {250, 50}, {300, 50}};
    // Pixel x of the points: -40, 20, 260, 310. The first two segments have an end inside the
    // plot, since 20 lies in 10..210; 260..310 has none and is dropped.
    m_serie.ReferData(points, 4);
    Draw(m_serie, m_canvas);
    const auto& segments = m_serie.GetHitSegments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].x1, -40);
    EXPECT_EQ(segments[0].x2, 20);
    EXPECT_EQ(segments[1].x2, 260);
}

TEST_F(SerieTest, SelectedCurveIsDrawnInTheInvertedColour)
{
    const CurvePoint points[] = {{0, 50}, {200, 50}};
    // A grey background lets the white stroke of the selected black curve stand apart from the
    // canvas.
    m_canvas.Fill(kGrey);
    m_serie.ReferData(points, 2);
    m_serie.m_crColor = kBlack;
    m_serie.m_bSelected = true;
    Draw(m_serie, m_canvas);
    // y = 50 lies at pixel row 60; while selected, black is drawn as white.
    EXPECT_EQ(m_canvas.Pixel(100, 60), kWhite);
    m_serie.m_bSelected = false;
    Draw(m_serie, m_canvas);
    EXPECT_EQ(m_canvas.Pixel(100, 60), kBlack);
}

TEST_F(SerieTest, FillToThePlotBottomClosesAlongTheBottom)
{
    // At pixels (30, 100), (110, 60) and (190, 20).
    const CurvePoint points[] = {{20, 10}, {100, 50}, {180, 90}};
    m_serie.ReferData(points, 3);
    m_serie.SetFill(true, -1);
    m_serie.m_bFillTransparent = false;
    m_serie.m_crFill = kRed;
    Draw(m_serie, m_canvas);
    // At x = 110 the curve is at row 60, so row 100 lies under it and row 30 above; columns 25 and
    // 195 lie outside 30..190, where the fill must not reach.
    EXPECT_EQ(m_canvas.Pixel(110, 100), kRed) << "below the curve";
    EXPECT_EQ(m_canvas.Pixel(110, 30), kWhite) << "above it";
    EXPECT_EQ(m_canvas.Pixel(25, 105), kWhite) << "left of the first point";
    EXPECT_EQ(m_canvas.Pixel(195, 105), kWhite) << "right of the last point";
}

TEST_F(SerieTest, ColumnWalkOverAscendingPointsDrawsWhatEveryPointDraws)
{
    // A noisy rising curve of 20,000 points, some x repeated, seen whole and through windows.
    std::vector<CurvePoint> points;
    for (int i = 0; i < 20000; ++i)
        points.push_back({(i / 3) * 0.03, 50 + 40 * std::sin(i * 0.01) + ((i * 7919) % 13) - 6});
    // Windows over the data: the whole 0..200; narrow ones such as 55..60, where neighbouring
    // points lie 1.2 pixels apart; ones reaching past either end of the data; 300..400 with no
    // point in view; and 55.01, which starts between points. Styles 0 and 1 are lines and dots.
    struct Case
    {
        double dMin, dMax;
        int nWidth, nStyle;
    } cases[] = {{0, 200, 1, 0},   {0, 200, 3, 0}, {55, 60, 1, 0},   {55, 60, 5, 0},    {-10, 1, 2, 0},
                 {180, 250, 1, 0}, {55, 60, 2, 1}, {300, 400, 1, 0}, {55.01, 56, 1, 0}, {55.01, 56, 1, 1}};
    for (const Case& c : cases)
    {
        SetXRange(c.dMin, c.dMax);
        ChartCanvas every(220, 120), columns(220, 120);
        CPlotDataSerie all;
        all.m_pGraph = &m_host;
        all.ReferData(points.data(), (int)points.size());
        all.m_iLineWidth = c.nWidth;
        all.SetDrawStyle(c.nStyle);
        // The copy is to draw with all's points and settings; only SetAscendingX differs, so any
        // difference in picture or segments comes from the column walk.
        CPlotDataSerie ascending(all);
        ascending.SetAscendingX(true);
        Draw(all, every);
        Draw(ascending, columns);
        // Something must be drawn exactly when the window starts below 200, the last x being
        // 199.98; for 300..400 both pictures stay empty.
        EXPECT_EQ(every.CountOther(CRect(10, 10, 210, 110), kWhite) > 0, c.dMin < 200) << c.dMin;
        // Only the plot is compared, since both draws are clipped to it.
        EXPECT_EQ(every.CountDifferent(columns, m_host.m_rcPlot), 0)
            << c.dMin << ".." << c.dMax << " width " << c.nWidth;
        EXPECT_TRUE(SameSegments(all.GetHitSegments(), ascending.GetHitSegments()))
            << c.dMin << ".." << c.dMax << ": " << all.GetHitSegments().size() << " against "
            << ascending.GetHitSegments().size();
    }
}

namespace
{
// Curves whose x run back and forth, kept in the curve store's blocks across a block boundary. Curve 0:
// a hysteresis loop as a channel on the x axis draws it, x swept up and down ten times, y lagging
// behind, both with a little noise. Curve 1: x running back every 250 points, y noisy, so that the
// curve seldom runs over its own path.
void FillUnorderedCurves(CDataManager& store, int nPoints)
{
    // Ten periods over the curve: dPhase runs from 0 up to 20π.
    const double dPeriod = nPoints / 10.0;
    for (int i = 0; i < nPoints; ++i)
    {
        const double dPhase = 6.283185307179586 * i / dPeriod;
        // x sweeps -100..100 as -cos, plus a jitter of -0.15..0.15 from the remainder modulo 7;
        // the product is taken in long long because i * 104729 leaves the int range once i passes
        // about 20,500.
        const double x = -std::cos(dPhase) * 100 + ((i * 104729LL) % 7 - 3) * 0.05;
        // x rises while sin ≥ 0, so the rising sweep takes lag +20 and the falling one -20: the
        // two branches of y lie 40 units apart in x, which opens the loop.
        const double dLag = std::sin(dPhase) >= 0 ? 20 : -20;
        // Noise of -1.2..1.2 from the remainder modulo 13.
        const double dNoise = ((i * 7919LL) % 13 - 6) * 0.2;
        store.addPoint(0, x, 50 + 40 * std::tanh((x - dLag) / 30) + dNoise);
        // Curve 1: x climbs from -110 to 114.1 in 250 steps of 0.9 and jumps back; the i·1e-6
        // drift keeps later sweeps off the exact x of earlier ones; y = 50 ± 6.
        store.addPoint(1, (i % 250) * 0.9 - 110 + i * 1e-6, 50 + 5 * dNoise);
    }
}

// The walk every point takes, drawn as it always was: one LineTo per vertex (dots: one Ellipse), the
// segments that touch the plot recorded. The reference the drawing of a series is held to.
std::vector<HitSegment> DrawVertexByVertex(const CurvePoints& points, int nCount, CPlotAxis& x, CPlotAxis& y,
                                           const CRect& rcPlot, int nDrawStyle, int nWidth, CDC& dc)
{
    // Needs nCount ≥ 1, since point 0 is read without a check.
    std::vector<HitSegment> segments;
    // Each axis maps the whole point, and only its own coordinate is kept.
    const auto pixel = [&](int i)
    { return CPoint(x.ValueToPixel(points[i]).x, y.ValueToPixel(points[i]).y); };
    const auto draw = [&](const CPoint& pt, bool bFirst)
    {
        // Dots are circles of radius nWidth around the vertex; lines start with MoveTo at the
        // first vertex and join each later one with LineTo.
        if (nDrawStyle == 1)
            dc.Ellipse(pt.x - nWidth, pt.y - nWidth, pt.x + nWidth, pt.y + nWidth);
        else if (bFirst)
            dc.MoveTo(pt);
        else
            dc.LineTo(pt);
    };
    CPoint last = pixel(0);
    draw(last, true);
    for (int i = 1; i < nCount; ++i)
    {
        const CPoint pt = pixel(i);
        // A point in the column of the last kept vertex is skipped, so of each run within one
        // column only its first point becomes a vertex; a curve that comes back to a column later
        // gives it a new vertex.
        if (pt.x == last.x)
            continue;
        // A segment is kept when either end lies in the plot; PtInRect leaves out the right and
        // bottom edges.
        if (rcPlot.PtInRect(pt) || rcPlot.PtInRect(last))
            segments.push_back({last.x, last.y, pt.x, pt.y});
        // Drawing does not depend on that test: the DC's clip decides what shows.
        draw(pt, false);
        last = pt;
    }
    return segments;
}
} // namespace

std::vector<HitSegment> SerieTest::DrawPlainWalk(const CPlotDataSerie& curve, ChartCanvas& canvas)
{
    // The clip is not restored, because each canvas given here is drawn on once.
    canvas.m_dc.IntersectClipRect(m_host.m_rcPlot);
    CPen pen;
    // A pen of the curve's style and width, coloured black.
    EXPECT_TRUE(pen.CreatePen(curve.m_iLineStyle, curve.m_iLineWidth, RGB(0, 0, 0)));
    CPen* pOld = canvas.m_dc.SelectObject(&pen);
    std::vector<HitSegment> segments =
        DrawVertexByVertex(curve.m_pData, curve.m_iCount, m_x, m_y, m_host.m_rcPlot, curve.GetDrawStyle(),
                           curve.m_iLineWidth, canvas.m_dc);
    // The old pen goes back before pen is destroyed at the end of the scope.
    canvas.m_dc.SelectObject(pOld);
    return segments;
}

TEST_F(SerieTest, UnorderedCurveDrawsWhatOneLineToPerVertexDraws)
{
    CDataManager store;
    // BLOCK_POINTS + 4000 points put each curve across a block boundary of the store.
    const int nPoints = CDataManager::BLOCK_POINTS + 4000;
    FillUnorderedCurves(store, nPoints);
    // Width 0 draws a one-pixel pen. Under R2_NOTXORPEN a black pixel drawn twice turns white
    // again, so any overlap has to repeat exactly as in the walk. PS_DASH makes the dash pattern
    // part of the picture, draw style 1 draws dots, and the -5..8 and 40..300 windows cut through
    // the loops.
    struct Case
    {
        int iCurve;
        double dMin, dMax;
        int nWidth, nLineStyle, nRop, nDrawStyle;
    } cases[] = {
        {0, -110, 110, 1, PS_SOLID, R2_COPYPEN, 0},   {0, -110, 110, 0, PS_SOLID, R2_COPYPEN, 0},
        {0, -5, 8, 1, PS_SOLID, R2_COPYPEN, 0},       {0, 40, 300, 1, PS_SOLID, R2_COPYPEN, 0},
        {0, -110, 110, 1, PS_SOLID, R2_NOTXORPEN, 0}, {0, -110, 110, 3, PS_SOLID, R2_COPYPEN, 0},
        {0, -5, 8, 1, PS_DASH, R2_COPYPEN, 0},        {0, -5, 8, 2, PS_SOLID, R2_COPYPEN, 1},
        {1, -110, 110, 1, PS_SOLID, R2_COPYPEN, 0},   {1, -50, 0, 1, PS_SOLID, R2_COPYPEN, 0},
    };
    for (const Case& c : cases)
    {
        SetXRange(c.dMin, c.dMax);
        ChartCanvas serie(220, 120), reference(220, 120);
        CPlotDataSerie curve;
        curve.m_pGraph = &m_host;
        curve.ReferData(store.getCurve(c.iCurve), nPoints);
        curve.m_iLineWidth = c.nWidth;
        curve.m_iLineStyle = c.nLineStyle;
        curve.SetDrawStyle(c.nDrawStyle);
        // Both canvases get the same raster operation before drawing.
        serie.m_dc.SetROP2(c.nRop);
        Draw(curve, serie);

        reference.m_dc.SetROP2(c.nRop);
        const std::vector<HitSegment> segments = DrawPlainWalk(curve, reference);

        // The first case's picture is saved under the given name.
        if (&c == &cases[0])
            serie.Save("serie_hysteresis_loops");
        // The reference must draw more than 100 pixels in the plot, so two empty pictures cannot
        // pass as equal.
        EXPECT_GT(reference.CountOther(m_host.m_rcPlot, kWhite), 100) << c.dMin;
        // The whole canvas is compared, so anything drawn outside the plot also counts.
        EXPECT_EQ(serie.CountDifferent(reference, CRect(0, 0, 220, 120)), 0)
            << "curve " << c.iCurve << ", " << c.dMin << ".." << c.dMax << " width " << c.nWidth << " style "
            << c.nLineStyle << " rop " << c.nRop;
        EXPECT_TRUE(SameSegments(curve.GetHitSegments(), segments))
            << c.dMin << ".." << c.dMax << ": " << curve.GetHitSegments().size() << " against "
            << segments.size();
    }
}

TEST_F(SerieTest, RepaintsDrawWhatOneLineToPerVertexDrawsWhilePointsAxesAndStoreChange)
{
    // One curve painted again and again, a repaint drawing from what the paint before it found where that
    // still holds, while its points, its axes and the store change: each paint is held to the plain walk
    // over what the curve then shows. Curve 0 holds the loops, curve 2 as many points of x rising from
    // -100 to 110 and running back every 3000 points: another picture, which also seldom leaves its
    // pixel column from one point to the next in the whole view.
    CDataManager store;
    // nCount changes between steps, and the lambdas capture it by reference, so showStore uses its
    // value at each call.
    int nCount = CDataManager::BLOCK_POINTS + 4000;
    FillUnorderedCurves(store, nCount);
    const auto addRamps = [&]
    {
        for (int i = 0; i < nCount; ++i)
            store.addPoint(2, (i % 3000) * 0.07 - 100, 50 + 30 * std::sin(i * 0.005));
    };
    addRamps();
    CPlotDataSerie curve;
    curve.m_pGraph = &m_host;
    int iCurve = 0;
    // ReferData runs only in the steps that call showStore or refer the array; the other steps
    // change what the same reference shows, or only the axes.
    const auto showStore = [&] { curve.ReferData(store.getCurve(iCurve), nCount); };
    std::vector<CurvePoint> array;
    struct Step
    {
        const char* lpszWhat;
        double dMin, dMax;
        std::function<void()> change;
    } steps[] = {
        {"first paint", -110, 110, showStore},
        {"the same again", -110, 110, [] {}},
        {"points added", -110, 110,
         [&]
         {
             for (int i = 0; i < 3000; ++i)
                 store.addPoint(0, 90 - i * 0.06, 20 + i % 40);
             nCount += 3000;
             showStore();
         }},
        {"the points added no longer shown", -110, 110,
         [&]
         {
             // The store keeps those 3000 points; only the count shown shrinks back.
             nCount -= 3000;
             showStore();
         }},
        {"y range changed", -110, 110, [&] { m_y.SetRange(20, 80); }},
        {"another curve of the store, as many points", -110, 110,
         [&]
         {
             iCurve = 2;
             showStore();
         }},
        {"cleared and filled with the loops under the same reference", -110, 110,
         [&]
         {
             // The curve is not referred again: the same CurvePoints now show curve 0's loops, so
             // what the previous paint found no longer holds.
             store.clearCurve(2);
             // loops reads the first nCount points of curve 0, which still holds 3000 more after
             // them.
             const CurvePoints loops = store.getCurve(0);
             for (int i = 0; i < nCount; ++i)
                 store.addPoint(2, loops[i].x, loops[i].y);
         }},
        {"all freed and filled again", -110, 110,
         [&]
         {
             // deleteAll frees every curve, including curve 2 that the series refers to, before
             // curve 2 is refilled and referred again.
             store.deleteAll();
             addRamps();
             showStore();
         }},
        {"x range changed", -5, 8, [] {}},
        {"the same again", -5, 8, [] {}},
        {"drawn as dots", -5, 8,
         [&]
         {
             curve.SetDrawStyle(1);
             curve.m_iLineWidth = 2;
         }},
        {"points of an array", -110, 110,
         [&]
         {
             curve.SetDrawStyle(0);
             curve.m_iLineWidth = 1;
             // The array is filled completely before ReferData, so it is not reallocated while the
             // curve points into it; ForEachRun hands over the points one contiguous run at a
             // time.
             array.clear();
             curve.m_pData.ForEachRun(
                 0, nCount, [&](const CurvePoint* p, int, int n) { array.insert(array.end(), p, p + n); });
             curve.ReferData(array.data(), nCount);
         }},
        {"the array changed in place", -110, 110,
         [&]
         {
             // x is negated without calling ReferData, so each ramp now falls from 100 to -109.93
             // in the same memory.
             for (CurvePoint& point : array)
                 point.x = -point.x;
         }},
    };
    for (const Step& step : steps)
    {
        // The x range is set before each change, while the y range that "y range changed" sets
        // stays 20..80 for every later step.
        SetXRange(step.dMin, step.dMax);
        step.change();
        ChartCanvas serie(220, 120), reference(220, 120);
        Draw(curve, serie);
        const std::vector<HitSegment> segments = DrawPlainWalk(curve, reference);
        // As in the previous test, the reference must show more than 100 pixels and the series
        // must match it over the whole canvas.
        EXPECT_GT(reference.CountOther(m_host.m_rcPlot, kWhite), 100) << step.lpszWhat;
        EXPECT_EQ(serie.CountDifferent(reference, CRect(0, 0, 220, 120)), 0) << step.lpszWhat;
        EXPECT_TRUE(SameSegments(curve.GetHitSegments(), segments))
            << step.lpszWhat << ": " << curve.GetHitSegments().size() << " against " << segments.size();
    }
}

TEST(SerieRules, MarkerStrideFollowsThePlotWidth)
{
    // By the cases, mode 7 keeps a stride of 1 even for 200 points; on 800 pixels, 30 points keep
    // stride 1, while 10, 19 and 40 points get 2.
    struct Case
    {
        int nWidth, nSize, nCount, nMode, nStride;
    } cases[] = {
        {800, 10, 200, 0, 10}, {800, 10, 30, 0, 1},  {800, 10, 10, 0, 2}, {800, 10, 19, 0, 2},
        {800, 10, 40, 0, 2},   {800, 10, 200, 7, 1}, {30, 10, 200, 0, 2}, {800, 10, 20000, 4, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlotDataSerie::MarkerStride(c.nWidth, c.nSize, c.nCount, c.nMode), c.nStride)
            << c.nCount << " points, mode " << c.nMode;
}

TEST_F(SerieTest, MarkersSitOnTheirPoints)
{
    // At pixels (60, 60) and (160, 90); each checked square spans 11 pixels around one of them.
    const CurvePoint points[] = {{50, 50}, {150, 20}};
    m_serie.ReferData(points, 2);
    m_serie.m_bMarkers = true;
    m_serie.m_iMarkerMode = 1;
    m_serie.m_iMarkerSymbol = 0;
    m_serie.m_iMarkerSize = 8;
    m_serie.m_crColor = kRed;
    m_host.m_iMode = 7; // every point while editing
    // DrawMarkers draws straight onto the canvas, without the plot clip that Draw sets.
    m_serie.DrawMarkers(&m_canvas.m_dc);
    EXPECT_GT(m_canvas.CountOther(CRect(55, 55, 66, 66), kWhite), 10);
    EXPECT_GT(m_canvas.CountOther(CRect(155, 85, 166, 96), kWhite), 10);
    m_canvas.Fill(kWhite);
    // Marker size 0 draws nothing.
    m_serie.m_iMarkerSize = 0;
    m_serie.DrawMarkers(&m_canvas.m_dc);
    EXPECT_EQ(m_canvas.CountOther(CRect(0, 0, 220, 120), kWhite), 0);
}

TEST(SerieRules, SegmentHitTestAcceptsHalfTheLineWidth)
{
    // Horizontal from (0, 0) to (100, 0) and tested at x = 50, so y is the distance to the line.
    const HitSegment segment = {0, 0, 100, 0};
    // By the cases, widths 1 and 2 accept distance 1 but not 2, width 7 accepts 3 but not 4, and
    // width 0 still hits on the line.
    struct Case
    {
        int y, nWidth;
        bool bHit;
    } cases[] = {{1, 1, true}, {2, 1, false}, {1, 2, true}, {-2, 2, false},
                 {3, 7, true}, {4, 7, false}, {0, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CPlotDataSerie::HitTestSegment(segment, 50, c.y, c.nWidth), c.bHit)
            << c.y << " " << c.nWidth;
    EXPECT_FALSE(CPlotDataSerie::HitTestSegment({5, 5, 5, 5}, 5, 5, 3)) << "a segment without length";
}

TEST(SerieTrends, TrendsAndAveragesFollowTheirFormulas)
{
    CPlotDataSerie serie;
    // y = 4x - 2 at x spaced 0.5.
    const CurvePoint rising[] = {{1, 2}, {1.5, 4}, {2, 6}};
    serie.ReferData(rising, 3);
    // Two points beyond the data: the spacing of 0.5 continues x to 2.5 and 3, where the line
    // gives 8 and 10, so y = 2(j + 1).
    auto linear = serie.GetLinearTrend(2);
    const double linearX[] = {1, 1.5, 2, 2.5, 3};
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_DOUBLE_EQ(linear[j].x, linearX[j]) << j;
        EXPECT_DOUBLE_EQ(linear[j].y, 2.0 * (j + 1)) << j;
    }
    // y = c k³ fits k³ exactly.
    const CurvePoint cubes[] = {{0, 1}, {1, 8}, {2, 27}};
    serie.ReferData(cubes, 3);
    // The points are y = (x + 1)³, so the point beyond, x = 3, gives 4³ = 64.
    auto cubic = serie.GetCubicTrend(1);
    EXPECT_DOUBLE_EQ(cubic[3].y, 64.0);
    EXPECT_DOUBLE_EQ(cubic[3].x, 3.0);
    // A parabola over its own x values, continued by the last spacing.
    const CurvePoint parabola[] = {{0, 1}, {1, 2}, {2, 5}, {3, 10}};
    serie.ReferData(parabola, 4);
    // The data is y = x² + 1; the solver reports three coefficients, and the next x, 4, gives 17
    // up to rounding.
    auto poly = serie.GetPolynomialTrend(3, 1);
    ASSERT_TRUE(poly);
    EXPECT_EQ(serie.m_Solver.m_iCoeffCount, 3);
    EXPECT_DOUBLE_EQ(poly[4].x, 4.0);
    EXPECT_NEAR(poly[4].y, 17.0, 1e-9);
    const CurvePoint flat[] = {{2, 1}, {2, 2}, {2, 3}};
    // Every x is the same, so no polynomial fits and the trend is null.
    serie.ReferData(flat, 3);
    EXPECT_FALSE(serie.GetPolynomialTrend(2, 0)) << "singular fit";

    // y = 3x at x = 0..4.
    const CurvePoint steps[] = {{0, 0}, {1, 3}, {2, 6}, {3, 9}, {4, 12}};
    serie.ReferData(steps, 5);
    // EMA(3) puts a weight of 0.5 on the new value: 1.5 = 0.5·3, then 3.75 = 0.5·6 + 0.5·1.5, and
    // so on. From point 2 on, the linear average of 2 weighs the newest value 2 and the one before
    // it 1: (2·6 + 3)/3 = 5.
    struct Average
    {
        std::unique_ptr<CurvePoint[]> points;
        std::vector<double> y;
    } averages[] = {
        {serie.GetSimpleMovingAverage(3), {0, 3, 4.5, 6, 9}},
        {serie.GetExponentialMovingAverage(1), {0, 3, 6, 9, 12}},
        {serie.GetExponentialMovingAverage(3), {0, 1.5, 3.75, 6.375, 9.1875}},
        {serie.GetLinearMovingAverage(2), {0, 3, 5, 8, 11}},
        {serie.GetTriangularMovingAverage(2), {0, 3, 4.5, 7.5, 10.5}},
        {serie.GetSineMovingAverage(1), {0, 3, 6, 9, 12}},
    };
    for (size_t a = 0; a < std::size(averages); ++a)
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NEAR(averages[a].points[i].y, averages[a].y[i], 1e-12)
                << "average " << a << " point " << i;
            // x is copied from the data, which here equals the index.
            EXPECT_EQ(averages[a].points[i].x, i);
        }
    // Period 0 gives no result, and neither does an empty series.
    EXPECT_FALSE(serie.GetSimpleMovingAverage(0));
    serie.ReferData(nullptr, 0);
    EXPECT_FALSE(serie.GetLinearTrend(1));
    EXPECT_DOUBLE_EQ(CPlotDataSerie::TriangularWeight(3, 1, 2), 4.0 / 3);
    EXPECT_EQ(CPlotDataSerie::TriangularWeight(0, 1, 2), 0.0);
}

TEST(SerieData, CopiesShareReferencedPointsAndDuplicateOwnedOnes)
{
    const CurvePoint points[] = {{1, 2}, {3, 4}};
    CPlotDataSerie referring;
    // ReferData keeps the caller's array, so the copy points at points too.
    referring.ReferData(points, 2);
    referring.m_strTitle = "Kanal A";
    CPlotDataSerie copy(referring);
    EXPECT_EQ(copy.m_pData, points);
    EXPECT_EQ(copy.m_strTitle, CString("Kanal A"));

    CPlotDataSerie owning;
    // CopyData takes its own copy, marked by m_bOwnData.
    owning.CopyData(points, 2);
    EXPECT_TRUE(owning.m_bOwnData);
    EXPECT_NE(owning.m_pData, points);
    CPlotDataSerie ownCopy;
    // Assigning an owning series gives the target its own copy of the points.
    ownCopy = owning;
    EXPECT_TRUE(ownCopy.m_bOwnData);
    EXPECT_NE(ownCopy.m_pData, owning.m_pData);
    EXPECT_EQ(ownCopy.GetY(1), 4.0);
    // Indices outside 0..m_iCount-1 read as 0.
    EXPECT_EQ(ownCopy.GetY(2), 0.0);
    EXPECT_EQ(ownCopy.GetX(-1), 0.0);
    ownCopy.ResetTrendRange();
    // The trend range ends at the last point, index 1 of 2.
    EXPECT_EQ(ownCopy.m_iLast, 1);

    PlotSerieProperties props;
    ownCopy.GetProperties(props);
    EXPECT_EQ(props.iCount, 2);
    EXPECT_EQ(props.byValid, 1);
    // The title was never set here, and the properties report it as a single space.
    EXPECT_STREQ(props.szTitle, " ");
}

TEST(SerieData, StoredPointsAcrossBlocksAreCopiedAndArchivedWhole)
{
    CDataManager store;
    // Five points past one block, so the points lie in two blocks of the store.
    const int nPoints = CDataManager::BLOCK_POINTS + 5;
    for (int i = 0; i < nPoints; ++i)
        store.addPoint(0, i, -0.5 * i);
    CPlotDataSerie referring;
    referring.ReferData(store.getCurve(0), nPoints);
    CPlotDataSerie copy;
    // CopyData gets the block-backed points and must gather all of them, including those past the
    // boundary.
    copy.CopyData(referring.m_pData, nPoints);
    TempFile file("stored.bin");
    {
        // Both objects end with the scope, the archive first, before the file is opened for
        // reading.
        CFile out(file.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        referring.Serialize(ar);
    }
    CPlotDataSerie loaded;
    {
        CFile in(file.Path(), CFile::modeRead);
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    // Both the copy and the loaded series must hold every point with its y.
    for (const CPlotDataSerie* pSerie : {&copy, &loaded})
    {
        ASSERT_EQ(pSerie->m_iCount, nPoints);
        for (int i = 0; i < nPoints; ++i)
            ASSERT_EQ(pSerie->GetY(i), -0.5 * i) << i;
    }
}

TEST(SerieData, ArchiveKeepsPointsAndSettingsAndRefusesAShortRecord)
{
    const CurvePoint points[] = {{1, 2}, {3, 4}, {5, -6}};
    CPlotDataSerie serie;
    serie.ReferData(points, 3);
    serie.m_iXAxis = 0;
    serie.m_iYAxis = 4;
    serie.m_iLineWidth = 3;
    serie.m_iMarkerSymbol = 5;
    serie.m_bMarkers = true;
    serie.m_sFillTarget = -1;
    serie.m_crFill = RGB(1, 2, 3);
    serie.m_strTitle = "Kraft";
    serie.m_iDrawStyle = 1;
    serie.m_crColor = kRed;
    TempFile file("serie.bin");
    {
        CFile out(file.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        serie.Serialize(ar);
        // Close writes out the archive's buffer, so GetLength counts the whole record.
        ar.Close();
        // Base record 27, count 4, points 48, eleven ints 44, three bytes, short, colour, title 6, style 4.
        EXPECT_EQ(out.GetLength(), 27u + 4 + 48 + 44 + 3 + 2 + 4 + 6 + 4);
    }
    CPlotDataSerie loaded;
    {
        CFile in(file.Path(), CFile::modeRead);
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    // The loaded points belong to the series, though the saved series only referred to its array.
    EXPECT_TRUE(loaded.m_bOwnData);
    ASSERT_EQ(loaded.m_iCount, 3);
    EXPECT_EQ(loaded.GetY(2), -6.0);
    EXPECT_EQ(loaded.m_iYAxis, 4);
    EXPECT_EQ(loaded.m_iLineWidth, 3);
    EXPECT_EQ(loaded.m_iMarkerSymbol, 5);
    EXPECT_TRUE(loaded.m_bMarkers);
    EXPECT_EQ(loaded.m_sFillTarget, -1);
    EXPECT_EQ(loaded.m_crFill, RGB(1, 2, 3));
    EXPECT_EQ(loaded.m_strTitle, CString("Kraft"));
    EXPECT_EQ(loaded.m_iDrawStyle, 1);
    EXPECT_EQ(loaded.m_crColor, kRed);

    // A count the file does not hold.
    {
        // A record with the base object's fields and a count of 1,000,000,000, but no points.
        CFile out(file.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        CPlotObject base;
        base.Serialize(ar);
        ar << 1000000000;
        ar.Close();
    }
    CFile in(file.Path(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    // Loading must fail with an end-of-file exception; reaching the next line means it did not
    // throw.
    try
    {
        loaded.Serialize(ar);
        ADD_FAILURE() << "no exception";
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        // The exception is caught by pointer and freed with Delete, as the framework's exceptions
        // are.
        e->Delete();
    }
}
