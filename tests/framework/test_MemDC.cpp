// The memory context that collects one paint off-screen: what reaches the target, and when.
#include "framework/CMemDC_Tervane.h"
#include "support/DibCanvas.h"

#include <gtest/gtest.h>

namespace
{
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The target of the memory context: a 100 x 60 bitmap in a context of its own.
class MemDCTest : public ::testing::Test
{
protected:
    // Every test starts from an all-white target, so a count of white shows exactly how much the
    // memory context copied back.
    void SetUp() override { m_target.Fill(kWhite); }
    // 100 x 60 gives the 6000 pixels that the whole-target counts compare against.
    CDibCanvas<CDC> m_target{100, 60, "TQ5_FRAMEWORK_SHOTS"};
};
} // namespace

TEST_F(MemDCTest, ShowsNothingUntilDestroyedThenCopiesTheDrawingRectangle)
{
    CDC& target = m_target.m_dc;
    // The memory bitmap is filled with this background colour, so green marks every copied pixel
    // the test did not paint.
    target.SetBkColor(kGreen);
    {
        CMemDC_Tervane mem(&target, CRect(), CRect(10, 10, 60, 40));
        EXPECT_EQ(mem.GetPixel(10, 10), kGreen);        // filled with the target's background colour
        mem.FillSolidRect(CRect(20, 20, 30, 30), kRed); // same logical coordinates as the target
        // While the memory context lives, the target is untouched.
        EXPECT_EQ(m_target.Count(CRect(0, 0, 100, 60), kWhite), 100 * 60);
    }
    // 50*30=1500 pixels, less the 10*10=100 painted red, come back green.
    EXPECT_EQ(m_target.Count(CRect(10, 10, 60, 40), kGreen), 50 * 30 - 100);
    EXPECT_EQ(m_target.Count(CRect(20, 20, 30, 30), kRed), 100);
    // Only the 6000-1500=4500 pixels outside the drawing rectangle stay white.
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
    EXPECT_EQ(m_target.Count(CRect(0, 0, 100, 60), kRed), 100);
    EXPECT_EQ(m_target.Count(CRect(10, 10, 20, 20), kRed), 100);
}

TEST_F(MemDCTest, SecondFormDrawsOverTheClipBoxLessTheWidthReduction)
{
    CDC& target = m_target.m_dc;
    target.IntersectClipRect(30, 5, 90, 25);
    target.SetBkColor(kGreen);
    {
        CMemDC_Tervane mem(&target, 10);
        // The drawing rectangle is the 60 x 20 clip box, and the bitmap is 10 narrower, at 50 x
        // 20.
        EXPECT_EQ(mem.m_rectDraw, CRect(30, 5, 90, 25));
        BITMAP bm = {};
        mem.m_bitmap.GetBitmap(&bm);
        EXPECT_EQ(bm.bmWidth, 50);
        EXPECT_EQ(bm.bmHeight, 20);
    }
    // So the copy reaches only from x=30 to x=80.
    EXPECT_EQ(m_target.Count(CRect(30, 5, 80, 25), kGreen), 50 * 20);
}

TEST_F(MemDCTest, OnAPrintingContextDrawsDirectlyAndLeavesTheContextAlive)
{
    CDC& target = m_target.m_dc;
    // The flag is set before construction, which is when the memory context chooses to draw
    // directly.
    target.m_bPrinting = TRUE;
    target.SetBkColor(kGreen);
    {
        CMemDC_Tervane mem(&target, CRect(), CRect(0, 0, 40, 40));
        EXPECT_FALSE(mem.m_bOffscreen);
        EXPECT_EQ(mem.m_hDC, target.m_hDC);
        EXPECT_EQ(m_target.Count(CRect(0, 0, 40, 40), kGreen), 1600); // filled at once
        mem.FillSolidRect(CRect(0, 0, 5, 5), kRed);
        EXPECT_EQ(m_target.Pixel(2, 2), kRed);
    }
    target.m_bPrinting = FALSE;
    // The destructor left the target's context usable: it still answers GetDeviceCaps and still
    // takes drawing.
    EXPECT_NE(::GetDeviceCaps(target, HORZRES), 0); // still a live context
    target.FillSolidRect(CRect(50, 50, 51, 51), kRed);
    EXPECT_EQ(m_target.Pixel(50, 50), kRed);
}
