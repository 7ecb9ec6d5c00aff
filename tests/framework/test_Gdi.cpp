/*
 * Checks the GDI wrappers against real device contexts: drawing into memory bitmaps, what
 * SelectObject hands back, a CDC with separate output and attribute handles, CRectTracker geometry
 * and drawing, the Marlett font, and the CMemDC_Tervane off-screen buffer. MemoryDCTest selects a
 * white 64 x 32 bitmap into a memory context and restores the original bitmap in TearDown;
 * MemDCTest provides a white 100 x 60 CDibCanvas target. Pixel counts use half-open rectangles, so
 * right and bottom edges are excluded.
 */
#include "framework/CBitmap.h"
#include "framework/CBrush.h"
#include "framework/CClientDC.h"
#include "framework/CFont.h"
#include "framework/CMemDC_Tervane.h"
#include "framework/CPen.h"
#include "framework/CRectTracker.h"
#include "framework/CWnd.h"
#include "support/DibCanvas.h"

#include <gtest/gtest.h>

namespace
{
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A memory context with a 64 x 32 screen-compatible bitmap, filled white.
class MemoryDCTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CClientDC screen(nullptr);
        ASSERT_TRUE(m_dc.CreateCompatibleDC(&screen));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&screen, 64, 32));
        // Kept so TearDown can select it back; m_bitmap must not be destroyed while it is still
        // selected into m_dc.
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, 64, 32, kWhite);
    }
    void TearDown() override { m_dc.SelectObject(m_pOldBitmap); }

    int CountPixels(const CRect& rect, COLORREF cr)
    {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                n += m_dc.GetPixel(x, y) == cr;
        return n;
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
} // namespace

TEST_F(MemoryDCTest, LinesFillsAndTextLandInTheBitmap)
{
    CPen pen(PS_SOLID, 1, kRed);
    CPen* pOldPen = m_dc.SelectObject(&pen);
    m_dc.MoveTo(0, 5);
    m_dc.LineTo(40, 5);
    m_dc.SelectObject(pOldPen);
    EXPECT_EQ(m_dc.GetPixel(0, 5), kRed);
    EXPECT_EQ(m_dc.GetPixel(39, 5), kRed);
    EXPECT_EQ(m_dc.GetPixel(40, 5), kWhite); // the end point is not drawn
    EXPECT_EQ(m_dc.GetPixel(10, 6), kWhite);

    CBrush brush(kBlue);
    m_dc.FillRect(CRect(50, 10, 60, 20), &brush);
    // FillRect excludes the right and bottom edges: 10 x 10 = 100 blue pixels, and (60, 20) stays
    // white.
    EXPECT_EQ(CountPixels(CRect(50, 10, 60, 20), kBlue), 100);
    EXPECT_EQ(m_dc.GetPixel(60, 20), kWhite);

    m_dc.SetTextColor(RGB(0, 0, 0));
    // Only glyph pixels change; the white behind them is left alone.
    m_dc.SetBkMode(TRANSPARENT);
    CRect rectText(0, 10, 48, 32);
    m_dc.DrawText(CString("Wg"), &rectText, DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_GT(CountPixels(rectText, RGB(0, 0, 0)), 5);
    EXPECT_EQ(CountPixels(CRect(0, 0, 48, 5), RGB(0, 0, 0)), 0);
}

TEST_F(MemoryDCTest, SelectObjectHandsBackThePreviousObjectOfItsOwnClass)
{
    CPen pen1(PS_SOLID, 1, kRed);
    CPen pen2(PS_DOT, 1, kBlue);
    // A fresh context holds the stock black pen, which comes back wrapped in a CPen so it can be
    // reselected.
    CPen* pStock = m_dc.SelectObject(&pen1);
    ASSERT_NE(pStock, nullptr);
    EXPECT_TRUE(pStock->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(pStock->m_hObject, ::GetStockObject(BLACK_PEN));
    EXPECT_EQ(m_dc.SelectObject(&pen2), &pen1); // an attached object comes back as itself
    EXPECT_EQ(m_dc.GetCurrentPen(), &pen2);
    // Reselected so neither local pen is still selected when pen1 and pen2 are destroyed.
    m_dc.SelectObject(pStock);

    // Temporary wrappers let go of their handle when the temporary maps are cleared.
    HBRUSH hBrush = ::CreateSolidBrush(kRed);
    // Creates a temporary wrapper of the handle's own class, held by the temporary map.
    CGdiObject* pTemp = CGdiObject::FromHandle(hBrush);
    EXPECT_TRUE(pTemp->IsKindOf(RUNTIME_CLASS(CBrush)));
    // Destroys the wrapper but must leave the brush itself alive, as GetObjectA shows; the test
    // deletes the handle itself.
    CWnd::DeleteTempMap();
    LOGBRUSH lb = {};
    EXPECT_EQ(::GetObjectA(hBrush, sizeof(lb), &lb), (int)sizeof(lb));
    EXPECT_EQ(lb.lbColor, kRed);
    ::DeleteObject(hBrush);
}

TEST(DeviceContext, StateGoesToBothHandlesQueriesToTheAttributeAndDrawingToTheOutput)
{
    CClientDC screen(nullptr);
    CDC out;
    CDC attrib;
    ASSERT_TRUE(out.CreateCompatibleDC(&screen));
    ASSERT_TRUE(attrib.CreateCompatibleDC(&screen));
    CBitmap bmpOut, bmpAttrib;
    ASSERT_TRUE(bmpOut.CreateCompatibleBitmap(&screen, 16, 16));
    ASSERT_TRUE(bmpAttrib.CreateCompatibleBitmap(&screen, 16, 16));
    CBitmap* pOldOut = out.SelectObject(&bmpOut);
    CBitmap* pOldAttrib = attrib.SelectObject(&bmpAttrib);
    out.FillSolidRect(0, 0, 16, 16, kWhite);
    attrib.FillSolidRect(0, 0, 16, 16, kWhite);

    CDC dc;
    // dc borrows out's handle for output and attrib's for attribute queries; it creates neither.
    ASSERT_TRUE(dc.Attach(out.m_hDC));
    dc.SetAttribDC(attrib.m_hDC);
    dc.SetTextColor(kBlue);
    dc.SetMapMode(MM_LOMETRIC);
    EXPECT_EQ(::GetTextColor(out.m_hDC), kBlue);
    EXPECT_EQ(::GetTextColor(attrib.m_hDC), kBlue);
    EXPECT_EQ(::GetMapMode(out.m_hDC), MM_LOMETRIC);
    // Back to MM_TEXT so logical coordinates equal pixels for the drawing check below.
    dc.SetMapMode(MM_TEXT);

    // Only the attribute handle holds this font: the extent is measured with it.
    CFont big;
    ASSERT_TRUE(big.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    // Selected directly, bypassing dc, so only the attribute handle measures with the 40-pixel
    // font; matching extents prove GetTextExtent asks that handle.
    HGDIOBJ hOldFont = ::SelectObject(attrib.m_hDC, big.m_hObject);
    SIZE sizeAttrib = {};
    ::GetTextExtentPoint32A(attrib.m_hDC, "W", 1, &sizeAttrib);
    EXPECT_EQ(dc.GetTextExtent(CString("W")), CSize(sizeAttrib));
    ::SelectObject(attrib.m_hDC, hOldFont);

    CPen pen(PS_SOLID, 1, kRed);
    CPen* pOldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 3);
    dc.LineTo(10, 3);
    dc.SelectObject(pOldPen);
    EXPECT_EQ(out.GetPixel(5, 3), kRed);
    EXPECT_EQ(attrib.GetPixel(5, 3), kWhite);

    // Detached so dc's destructor leaves out's handle alone.
    dc.Detach();
    out.SelectObject(pOldOut);
    attrib.SelectObject(pOldAttrib);
}

TEST_F(MemoryDCTest, TrackerHandlesAndHatchedBorderLieOutsideTheRectangle)
{
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    CRectTracker tracker(CRect(20, 8, 44, 24), CRectTracker::hatchedBorder | CRectTracker::resizeOutside);
    CRect rcTrue;
    tracker.GetTrueRect(&rcTrue);
    // Handles are 7 pixels and lie outside, so the true rectangle grows 7 on each side: 20 - 7 =
    // 13, 8 - 7 = 1, 44 + 7 = 51, 24 + 7 = 31.
    EXPECT_EQ(rcTrue, CRect(13, 1, 51, 31));
    EXPECT_EQ(tracker.GetHandleRect(0), CRect(13, 1, 20, 8));
    EXPECT_EQ(tracker.GetHandleRect(2), CRect(44, 24, 51, 31));
    EXPECT_EQ(tracker.GetHandleRect(5), CRect(44, 12, 51, 19));

    const COLORREF crText = m_dc.GetTextColor();
    tracker.Draw(&m_dc);
    EXPECT_EQ(CountPixels(CRect(20, 8, 44, 24), kBlack), 0);
    for (int i = 0; i < 8; ++i)
    {
        const CRect handle = tracker.GetHandleRect(i);
        EXPECT_EQ(CountPixels(handle, kBlack), handle.Width() * handle.Height()) << "handle " << i;
    }
    // The strip between the top-left and top-middle handles holds 6 x 7 = 42 pixels; hatching
    // blacks some of them but not all.
    const int nHatch = CountPixels(CRect(21, 1, 27, 8), kBlack); // between two handles
    EXPECT_GT(nHatch, 0);
    EXPECT_LT(nHatch, 42);
    // Row 0 lies outside the true rectangle, which starts at y = 1.
    EXPECT_EQ(CountPixels(CRect(0, 0, 64, 1), kBlack), 0);
    // Draw must restore the text colour and pen it changes.
    EXPECT_EQ(m_dc.GetTextColor(), crText);
    EXPECT_EQ(m_dc.GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));
}

TEST_F(MemoryDCTest, TrackerSolidFrameWithoutHandles)
{
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    CRectTracker tracker(CRect(44, 24, 20, 8), CRectTracker::solidLine); // drawn normalised
    EXPECT_TRUE(tracker.GetHandleRect(0).IsRectEmpty());
    tracker.Draw(&m_dc);
    EXPECT_EQ(m_dc.GetPixel(20, 8), kBlack);
    // (43, 23) is the last pixel inside the normalised half-open rectangle, so the frame reaches
    // it.
    EXPECT_EQ(m_dc.GetPixel(43, 23), kBlack);
    EXPECT_EQ(m_dc.GetPixel(30, 15), kWhite);
    EXPECT_EQ(CountPixels(CRect(0, 0, 64, 8), kBlack), 0);
}

// The caption buttons (minimise, maximise, close) are drawn with the symbol font Marlett; without it
// they read "0", "1", "r".
TEST(Gdi, CaptionButtonSymbolFontIsInstalled)
{
    // GDI substitutes another face when the requested one is missing, so reading back the selected
    // face shows whether Marlett exists.
    HDC hdc = ::GetDC(nullptr);
    HFONT hFont =
        ::CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Marlett");
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    char szFace[LF_FACESIZE] = {};
    ::GetTextFaceA(hdc, LF_FACESIZE, szFace);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hFont);
    ::ReleaseDC(nullptr, hdc);
    EXPECT_STREQ("Marlett", szFace);
}

namespace
{
// The target of the memory context: a 100 x 60 bitmap in a context of its own.
class MemDCTest : public ::testing::Test
{
protected:
    void SetUp() override { m_target.Fill(kWhite); }
    CDibCanvas<CDC> m_target{100, 60, "TQ5_FRAMEWORK_SHOTS"};
};
} // namespace

TEST_F(MemDCTest, ShowsNothingUntilDestroyedThenCopiesTheDrawingRectangle)
{
    CDC& target = m_target.m_dc;
    target.SetBkColor(kGreen);
    {
        // With an empty copy rectangle, the whole drawing rectangle is copied back when mem is
        // destroyed.
        CMemDC_Tervane mem(&target, CRect(), CRect(10, 10, 60, 40));
        EXPECT_EQ(mem.GetPixel(10, 10), kGreen);        // filled with the target's background colour
        mem.FillSolidRect(CRect(20, 20, 30, 30), kRed); // same logical coordinates as the target
        // Drawing goes off screen, so the target stays all white until then.
        EXPECT_EQ(m_target.Count(CRect(0, 0, 100, 60), kWhite), 100 * 60);
    }
    // 50 x 30 = 1500 copied pixels, less the 100 drawn red, leaves 1400 green.
    EXPECT_EQ(m_target.Count(CRect(10, 10, 60, 40), kGreen), 50 * 30 - 100);
    EXPECT_EQ(m_target.Count(CRect(20, 20, 30, 30), kRed), 100);
    EXPECT_EQ(m_target.Count(CRect(0, 0, 100, 60), kWhite), 100 * 60 - 50 * 30);
}

TEST_F(MemDCTest, ACopyRectangleLimitsWhatIsCopiedBack)
{
    CDC& target = m_target.m_dc;
    target.SetBkColor(kGreen);
    {
        CMemDC_Tervane mem(&target, CRect(10, 10, 20, 20), CRect(0, 0, 100, 60));
        mem.FillSolidRect(CRect(0, 0, 100, 60), kRed);
    }
    // All 100 red pixels lie inside the copy rectangle, so nothing beyond it was copied.
    EXPECT_EQ(m_target.Count(CRect(0, 0, 100, 60), kRed), 100);
    EXPECT_EQ(m_target.Count(CRect(10, 10, 20, 20), kRed), 100);
}

TEST_F(MemDCTest, SecondFormDrawsOverTheClipBoxLessTheWidthReduction)
{
    CDC& target = m_target.m_dc;
    // The clip box becomes the drawing rectangle of the second form.
    target.IntersectClipRect(30, 5, 90, 25);
    target.SetBkColor(kGreen);
    {
        CMemDC_Tervane mem(&target, 10);
        EXPECT_EQ(mem.m_rectDraw, CRect(30, 5, 90, 25));
        BITMAP bm = {};
        mem.m_bitmap.GetBitmap(&bm);
        // The reduction of 10 narrows the 60-pixel clip width to 50.
        EXPECT_EQ(bm.bmWidth, 50);
        EXPECT_EQ(bm.bmHeight, 20);
    }
    // Only columns 30 to 79 are copied back.
    EXPECT_EQ(m_target.Count(CRect(30, 5, 80, 25), kGreen), 50 * 20);
}

TEST_F(MemDCTest, OnAPrintingContextDrawsDirectlyAndLeavesTheContextAlive)
{
    CDC& target = m_target.m_dc;
    // Makes CMemDC_Tervane draw straight into the target; it is reset before the target is reused.
    target.m_bPrinting = TRUE;
    target.SetBkColor(kGreen);
    {
        CMemDC_Tervane mem(&target, CRect(), CRect(0, 0, 40, 40));
        EXPECT_FALSE(mem.m_bOffscreen);
        EXPECT_EQ(mem.m_hDC, target.m_hDC);
        // 40 x 40 = 1600 pixels filled at construction, directly on the target.
        EXPECT_EQ(m_target.Count(CRect(0, 0, 40, 40), kGreen), 1600); // filled at once
        mem.FillSolidRect(CRect(0, 0, 5, 5), kRed);
        EXPECT_EQ(m_target.Pixel(2, 2), kRed);
    }
    target.m_bPrinting = FALSE;
    // mem's destructor must not delete the shared handle, so the target still answers and draws.
    EXPECT_NE(::GetDeviceCaps(target, HORZRES), 0); // still a live context
    target.FillSolidRect(CRect(50, 50, 51, 51), kRed);
    EXPECT_EQ(m_target.Pixel(50, 50), kRed);
}
