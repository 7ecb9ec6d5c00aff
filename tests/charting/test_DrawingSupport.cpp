/*
 * Tests the chart's drawing helpers on a small canvas whose context, m_dc, is read back pixel by
 * pixel. The scaling context multiplies coordinates by m_fScaleX and m_fScaleY only while
 * m_bScaling is set, and it works the factors out on first need unless m_bScaleComputed already
 * says they are known. The pen, brush and font selectors put an object into that context and
 * return the previous one when they go out of scope; when printing, they widen solid pens and
 * scale fonts marked for it. The marker painters, the framed box and the alpha fill are checked by
 * where, and in which colour, they paint.
 */
#include "ChartCanvas.h"

#include "charting/CBrushSelector.h"
#include "charting/CFontSelector.h"
#include "charting/CPenSelector.h"
#include "charting/CQuickFont.h"
#include "charting/PlotPainters.h"
#include "framework/CBitmap.h"
#include "framework/CBrush.h"
#include "framework/CPen.h"

#include <gtest/gtest.h>

namespace
{
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Reads the logical pen of whatever pen is currently selected. The struct starts zeroed, so a
// failed read gives zeros instead of garbage.
LOGPEN CurrentPen(CDC& dc)
{
    LOGPEN lp = {};
    ::GetObjectA(::GetCurrentObject(dc, OBJ_PEN), sizeof(lp), &lp);
    return lp;
}

// Reads the font currently selected in the same way, for checking its height and underline.
LOGFONTA CurrentFont(CDC& dc)
{
    LOGFONTA lf = {};
    ::GetObjectA(::GetCurrentObject(dc, OBJ_FONT), sizeof(lf), &lf);
    return lf;
}

// A canvas whose context scales by 6.25 in both directions, as for a 600 dpi printer.
void SetPrinterScale(CDCEx& dc)
{
    // Marking the factors as computed stops the context from working them out from the device,
    // which would overwrite the 6.25 set here.
    dc.m_bScaleComputed = true;
    dc.m_bScaling = true;
    dc.m_fScaleX = dc.m_fScaleY = 6.25f;
}
} // namespace

TEST(DCEx, ScaleFactorIsTheLargerResolutionOverTheSmaller)
{
    struct Case
    {
        int nScreen, nTarget;
        float fFactor;
    };
    // Traced: 600 / 96 = 6.25 and 96 / 48 = 2, so the larger resolution always goes on top. A
    // target of 0 gives 1.
    for (const Case& c : {Case{96, 600, 6.25f}, Case{96, 96, 1.0f}, Case{96, 48, 2.0f}, Case{96, 0, 1.0f}})
        EXPECT_FLOAT_EQ(CDCEx::ScaleFactor(c.nScreen, c.nTarget), c.fFactor) << c.nScreen << " " << c.nTarget;
    // Counts of 2, 16 and 0 count as monochrome; -1 and 256 do not.
    for (int n : {2, 16, 0})
        EXPECT_TRUE(CDCEx::IsMonochromeColorCount(n)) << n;
    for (int n : {-1, 256})
        EXPECT_FALSE(CDCEx::IsMonochromeColorCount(n)) << n;
}

TEST(DCEx, FactorsOfAScreenContextAreOne)
{
    ChartCanvas canvas(10, 10);
    // Cleared so that ScaleRect has to compute the factors. A screen context gives 1 in both
    // directions, so the rectangle stays as it was.
    canvas.m_dc.m_bScaleComputed = false;
    CRect rect(10, 10, 20, 20);
    canvas.m_dc.ScaleRect(rect); // computes the factors on first need
    EXPECT_TRUE(canvas.m_dc.m_bScaleComputed);
    EXPECT_FLOAT_EQ(canvas.m_dc.m_fScaleX, 1.0f);
    EXPECT_FLOAT_EQ(canvas.m_dc.m_fScaleY, 1.0f);
    EXPECT_FALSE(canvas.m_dc.m_bMonochrome);
    EXPECT_EQ(rect, CRect(10, 10, 20, 20));
}

TEST(DCEx, ScaledOperationsMultiplyOnlyWhileScaling)
{
    ChartCanvas canvas(160, 160);
    CDCEx& dc = canvas.m_dc;
    CRect rect(10, 10, 20, 20);
    // The factors are set, but m_bScaling is left as the canvas made it. That is why the fill
    // below is not scaled.
    dc.m_fScaleX = dc.m_fScaleY = 6.25f;
    dc.ScaleRect(rect); // unconditional
    // 10 * 6.25 = 62.5 becomes 62, while 20 * 6.25 = 125 exactly.
    EXPECT_EQ(rect, CRect(62, 62, 125, 125));

    // The 2 x 2 rectangle from (1, 1) to (3, 3) gives exactly 4 red pixels.
    dc.FillSolidRect(CRect(1, 1, 3, 3), kRed); // not scaling yet
    EXPECT_EQ(canvas.Count(CRect(0, 0, 160, 160), kRed), 4);
    dc.m_bScaling = true;
    // 2 * 6.25 = 12.5 truncates to 12 for each value, giving 144 green pixels starting at (12,
    // 12).
    dc.FillSolidRect(2, 2, 2, 2, kGreen); // origin and size scaled apart: (12, 12), 12 x 12
    EXPECT_EQ(canvas.Count(CRect(0, 0, 160, 160), kGreen), 12 * 12);
    EXPECT_EQ(canvas.Pixel(12, 12), kGreen);

    // DT_CALCRECT scales the caller's rectangle and hands back the computed one.
    CRect rcCalc(2, 2, 3, 3);
    dc.DrawText(CString("W"), rcCalc, DT_CALCRECT);
    EXPECT_EQ(rcCalc.left, 12);
    EXPECT_EQ(rcCalc.top, 12);
    EXPECT_GT(rcCalc.Width(), 1);
}

TEST(DCEx, PolygonIsScaledOnACopy)
{
    ChartCanvas canvas(80, 80);
    SetPrinterScale(canvas.m_dc);
    // Scaled by 6.25, the triangle becomes (0, 0), (50, 0), (0, 50). Point (45, 3) lies inside
    // because 45 + 3 < 50, while (45, 45) lies outside.
    POINT pts[3] = {{0, 0}, {8, 0}, {0, 8}};
    // The selector puts a red brush in place for the polygon's fill.
    CBrushSelector brush(kRed, &canvas.m_dc);
    canvas.m_dc.Polygon(pts, 3);
    EXPECT_EQ(pts[1].x, 8);
    EXPECT_EQ(canvas.Pixel(45, 3), kRed); // inside the triangle up to 50
    EXPECT_EQ(canvas.Pixel(3, 45), kRed);
    EXPECT_EQ(canvas.Pixel(45, 45), kWhite);
}

TEST(Selectors, RestoreThePreviousObjectsInReverseOrder)
{
    ChartCanvas canvas(20, 20);
    CDCEx& dc = canvas.m_dc;
    const HGDIOBJ hPen = ::GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ hBrush = ::GetCurrentObject(dc, OBJ_BRUSH);
    const HGDIOBJ hFont = ::GetCurrentObject(dc, OBJ_FONT);
    CQuickFont font("Arial", 20, FW_BOLD, true);
    {
        // The three selectors are destroyed in reverse order of construction. Each one puts back
        // the object it replaced, so once the scope closes the original three are selected again.
        CPenSelector pen(kRed, 3, &dc, PS_SOLID);
        CBrushSelector brush(kGreen, HS_CROSS, &dc);
        CFontSelector select(&font, &dc, true);
        EXPECT_EQ(CurrentPen(dc).lopnColor, kRed);
        EXPECT_EQ(CurrentPen(dc).lopnWidth.x, 3);
        LOGBRUSH lb = {};
        ::GetObjectA(::GetCurrentObject(dc, OBJ_BRUSH), sizeof(lb), &lb);
        EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
        EXPECT_EQ(lb.lbColor, kGreen);
        // Without scaling, the font's own handle is selected rather than a scaled copy.
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), font.m_hObject); // not scaling: the font itself
        EXPECT_EQ(CurrentFont(dc).lfUnderline, 1);
    }
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), hPen);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BRUSH), hBrush);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), hFont);
}

TEST(Selectors, PrintingWidensSolidPensAndScalesMarkedFonts)
{
    ChartCanvas canvas(20, 20);
    CDCEx& dc = canvas.m_dc;
    SetPrinterScale(dc);
    {
        // When printing, a solid pen of width 1 becomes 6, which is 6.25 truncated. A dashed pen
        // keeps width 1.
        CPenSelector pen(kRed, 1, &dc, PS_SOLID);
        EXPECT_EQ(CurrentPen(dc).lopnWidth.x, 6);
    }
    {
        CPenSelector pen(kRed, 1, &dc, PS_DASH);
        EXPECT_EQ(CurrentPen(dc).lopnWidth.x, 1);
    }
    CQuickFont font("Arial", 13, FW_NORMAL, false);
    {
        CFontSelector select(&font, &dc, true);
        EXPECT_EQ(CurrentFont(dc).lfHeight, 75); // (13 - 1) * 6.25
    }
    {
        // With false as the third argument, the font is selected as it is, even while printing.
        CFontSelector select(&font, &dc, false);
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), font.m_hObject);
    }
}

TEST(QuickFont, CreatesTheFontAsAsked)
{
    // A negative height is kept as given. The font is created antialiased, and a LOGFONT copied
    // from it builds an equal font.
    CQuickFont font("Arial", -17, FW_BOLD, true);
    LOGFONTA lf = {};
    ASSERT_NE(font.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -17);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    CQuickFont copy(lf);
    LOGFONTA lfCopy = {};
    copy.GetLogFont(&lfCopy);
    EXPECT_EQ(lfCopy.lfHeight, -17);
}

namespace
{
class MarkerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_canvas.Fill(kWhite); }
    // Returns the smallest rectangle, with exclusive right and bottom, that covers every non-white
    // pixel in area. It starts inverted at (1000, 1000, -1, -1), so an area with no painted pixels
    // comes back as that inverted rectangle.
    CRect Bounds(const CRect& area) const
    {
        CRect rc(1000, 1000, -1, -1);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (m_canvas.Pixel(x, y) != kWhite)
                    rc.SetRect(std::min<LONG>(rc.left, x), std::min<LONG>(rc.top, y),
                               std::max<LONG>(rc.right, x + 1), std::max<LONG>(rc.bottom, y + 1));
        return rc;
    }
    ChartCanvas m_canvas{200, 40};
};
} // namespace

TEST_F(MarkerTest, EveryPainterDrawsWithinItsSquareInTheMarkerColour)
{
    for (int n = 0; n < MARKER_SYMBOL_COUNT; ++n)
    {
        // Markers sit 24 pixels apart. The checked area from x - 4 to x + 21 catches overshoot
        // without reaching the previous marker, which ends by x - 24 + 17 = x - 7.
        const int x = 5 + n * 24;
        PLOT_MARKER_PAINTERS[n](x, 10, 16, kRed, 0, &m_canvas.m_dc);
        const CRect bounds = Bounds(CRect(x - 4, 0, x + 21, 40));
        // Rectangle and ellipse leave out their right and bottom edges; the outlines of the polygons
        // and the cross's wide pen reach the far corner (x + s, y + s).
        const int nSlack = n == MARKER_SQUARE || n == MARKER_CIRCLE ? 0 : 1;
        EXPECT_GE(bounds.left, x - nSlack) << n;
        EXPECT_GE(bounds.top, 10 - nSlack) << n;
        EXPECT_LE(bounds.right, x + 16 + nSlack) << n;
        EXPECT_LE(bounds.bottom, 26 + nSlack) << n;
        // At least 21 red pixels inside the 16 x 16 square show that the painter used the marker
        // colour.
        EXPECT_GT(m_canvas.Count(CRect(x, 10, x + 16, 26), kRed), 20) << n;
    }
    m_canvas.Save("markers");
    // The left triangle's right edge lies at x + s - 1, the right triangle's tip at x + s.
    EXPECT_EQ(Bounds(CRect(5 + 4 * 24 - 4, 0, 5 + 4 * 24 + 21, 40)).right, 5 + 4 * 24 + 16);
    EXPECT_EQ(Bounds(CRect(5 + 6 * 24 - 4, 0, 5 + 6 * 24 + 21, 40)).right, 5 + 6 * 24 + 17);
}

TEST_F(MarkerTest, MonochromeContextsPaintInBlack)
{
    // With the context marked monochrome, the painters ignore red. The square fills all 16 x 16 =
    // 256 of its pixels in black.
    m_canvas.m_dc.m_bMonochrome = true;
    DrawMarkerSquare(5, 10, 16, kRed, 0, &m_canvas.m_dc);
    DrawMarkerCross(40, 10, 16, kRed, 0, &m_canvas.m_dc);
    DrawMarkerTriangleUp(70, 10, 16, kRed, 0, &m_canvas.m_dc);
    EXPECT_EQ(m_canvas.Count(CRect(0, 0, 200, 40), kRed), 0);
    EXPECT_EQ(m_canvas.Count(CRect(5, 10, 21, 26), kBlack), 256);
    EXPECT_GT(m_canvas.Count(CRect(40, 10, 57, 27), kBlack), 20);
}

TEST_F(MarkerTest, ADiamondOfSizeOneDegenerates)
{
    // At size 1 the diamond covers at most 2 x 2 pixels, starting at (20, 20).
    DrawMarkerDiamond(20, 20, 1, kRed, 0, &m_canvas.m_dc);
    const CRect bounds = Bounds(CRect(0, 0, 200, 40));
    EXPECT_LE(bounds.Width(), 2);
    EXPECT_LE(bounds.Height(), 2);
    EXPECT_EQ(bounds.left, 20);
    EXPECT_EQ(bounds.top, 20);
}

TEST_F(MarkerTest, FramedBoxAndAlphaFill)
{
    // With 6 as the last argument, the box is filled red inside a black frame. With 0, the inside
    // stays white.
    DrawFramedBox(&m_canvas.m_dc, CRect(5, 5, 25, 25), kRed, kBlack, 6);
    EXPECT_EQ(m_canvas.Pixel(15, 15), kRed);
    EXPECT_EQ(m_canvas.Pixel(25, 25), kBlack); // the frame runs through the corners
    EXPECT_EQ(m_canvas.Pixel(5, 15), kBlack);
    DrawFramedBox(&m_canvas.m_dc, CRect(35, 5, 55, 25), kRed, kBlack, 0); // frame only
    EXPECT_EQ(m_canvas.Pixel(45, 15), kWhite);

    // Black at alpha 128 over white gives about 255 * (255 - 128) / 255 ≈ 127 per channel. The
    // pixel just right of the rectangle stays white.
    FillRectAlpha(&m_canvas.m_dc, CRect(100, 5, 120, 25), RGB(0, 0, 0), 128);
    const COLORREF cr = m_canvas.Pixel(110, 15);
    EXPECT_NEAR(GetRValue(cr), 127, 2);
    EXPECT_EQ(m_canvas.Pixel(121, 15), kWhite);
}
