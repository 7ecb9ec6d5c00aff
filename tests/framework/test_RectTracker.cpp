/*
 * Tests a rectangle tracker in three ways: its hit test against the handles and the inside, the
 * Dragged arithmetic that moves a rectangle's edges by an offset for a given hit, and Track, which
 * runs its own loop over mouse messages. Each Track test posts the whole drag to the window before
 * calling Track, so the loop finds those messages already queued and returns at once with whether
 * the rectangle changed. The tests also check that mouse capture is released afterwards, and that
 * a box told through the message box queue waits until the track has ended.
 */
#include "framework/CMessageBoxQueue.h"
#include "framework/CRectTracker.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// With resizeOutside the handles sit around the rectangle, so points such as (15,15) and (62,52),
// just outside the edges 20 and 60, hit corners.
constexpr UINT kOutside = CRectTracker::resizeOutside | CRectTracker::hatchedBorder;

// A window whose queue holds the mouse messages a drag would bring.
class TrackerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            m_wnd.CreateEx(0, nullptr, "tracker", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
    }
    void TearDown() override { m_wnd.DestroyWindow(); }
    void Post(UINT nMsg, int x, int y) { ::PostMessageA(m_wnd.m_hWnd, nMsg, 0, MAKELPARAM(x, y)); }

    CWnd m_wnd;
    // The rectangle starts at 40 x 30 with its top left at (20,20), and each fixture test starts
    // afresh from it.
    CRectTracker m_tracker{CRect(20, 20, 60, 50), kOutside};
};
} // namespace

TEST(RectTracker, HitTestFindsHandlesThenTheInside)
{
    const CRectTracker tracker(CRect(20, 20, 60, 50), kOutside);
    const struct
    {
        CPoint point;
        int nHit;
    } cases[] = {
        {{15, 15}, CRectTracker::hitTopLeft},     {{62, 15}, CRectTracker::hitTopRight},
        {{62, 52}, CRectTracker::hitBottomRight}, {{15, 52}, CRectTracker::hitBottomLeft},
        {{38, 15}, CRectTracker::hitTop},         {{62, 33}, CRectTracker::hitRight},
        {{38, 52}, CRectTracker::hitBottom},      {{15, 33}, CRectTracker::hitLeft},
        {{30, 30}, CRectTracker::hitMiddle},      {{100, 100}, CRectTracker::hitNothing},
        {{25, 15}, CRectTracker::hitNothing}, // on the border between two handles
    };
    // The streamed point names the failing case, because the loop gives no other trace.
    for (const auto& c : cases)
        EXPECT_EQ(tracker.HitTest(c.point), c.nHit) << c.point.x << "," << c.point.y;
    // Without handles only the inside counts.
    EXPECT_EQ(CRectTracker(CRect(20, 20, 60, 50), CRectTracker::solidLine).HitTest({21, 21}),
              CRectTracker::hitMiddle);
}

TEST(RectTracker, DragMovesTheInsideAndTheEdgesOfAHandle)
{
    const CRect start(20, 20, 60, 50);
    // A middle hit shifts all four edges by (5,-3), while a handle moves only its own edges:
    // top-left moves left and top, bottom-right moves right and bottom.
    EXPECT_EQ(CRectTracker::Dragged(start, CRectTracker::hitMiddle, 5, -3), CRect(25, 17, 65, 47));
    EXPECT_EQ(CRectTracker::Dragged(start, CRectTracker::hitTopLeft, 5, -3), CRect(25, 17, 60, 50));
    EXPECT_EQ(CRectTracker::Dragged(start, CRectTracker::hitBottomRight, 5, -3), CRect(20, 20, 65, 47));
    EXPECT_EQ(CRectTracker::Dragged(start, CRectTracker::hitRight, 5, -3), CRect(20, 20, 65, 50));
    EXPECT_EQ(CRectTracker::Dragged(start, CRectTracker::hitTop, 5, -3), CRect(20, 17, 60, 50));
}

TEST_F(TrackerWindowTest, TrackFollowsTheMouseUntilTheButtonIsReleased)
{
    Post(WM_MOUSEMOVE, 35, 30);
    Post(WM_MOUSEMOVE, 45, 40);
    Post(WM_LBUTTONUP, 50, 42);
    // The release at (50,42) is offset (20,12) from the press at (30,30), which gives 20+20=40,
    // 20+12=32, 60+20=80 and 50+12=62. The release point, not the last move, decides the result.
    EXPECT_TRUE(m_tracker.Track(&m_wnd, CPoint(30, 30)));
    EXPECT_EQ(m_tracker.m_rect, CRect(40, 32, 80, 62));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(TrackerWindowTest, ResizingPastTheOppositeEdgeIsNormalisedUnlessInversionIsAllowed)
{
    Post(WM_LBUTTONUP, 80, 33); // the left handle dragged beyond the right edge
    EXPECT_TRUE(m_tracker.Track(&m_wnd, CPoint(15, 33)));
    // The left edge is moved by 80-15=65 to 85, past the right edge at 60, and normalising swaps
    // the two edges to 60..85.
    EXPECT_EQ(m_tracker.m_rect, CRect(60, 20, 85, 50));

    m_tracker.m_rect.SetRect(20, 20, 60, 50);
    Post(WM_LBUTTONUP, 80, 33);
    // With inversion allowed, the same drag keeps left 85 and right 60.
    EXPECT_TRUE(m_tracker.Track(&m_wnd, CPoint(15, 33), TRUE));
    EXPECT_EQ(m_tracker.m_rect, CRect(85, 20, 60, 50));
}

TEST_F(TrackerWindowTest, EscapeOrNoMovementOrAMissLeavesTheRectangle)
{
    Post(WM_MOUSEMOVE, 45, 40);
    ::PostMessageA(m_wnd.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    // Escape cancels the drag and returns FALSE, putting the rectangle back even after the move.
    EXPECT_FALSE(m_tracker.Track(&m_wnd, CPoint(30, 30)));
    EXPECT_EQ(m_tracker.m_rect, CRect(20, 20, 60, 50));

    Post(WM_LBUTTONUP, 30, 30);
    // A release at the press point means no movement, so Track returns FALSE.
    EXPECT_FALSE(m_tracker.Track(&m_wnd, CPoint(30, 30)));
    EXPECT_FALSE(m_tracker.Track(&m_wnd, CPoint(120, 120))); // returns at once, nothing queued
    EXPECT_EQ(m_tracker.m_rect, CRect(20, 20, 60, 50));
    EXPECT_EQ(::GetCapture(), nullptr);
}

// The track's loop holds the mouse: a box waiting when it starts opens once it has ended.
TEST_F(TrackerWindowTest, ABoxWaitingWhenTheTrackStartsOpensAfterIt)
{
    std::vector<std::string> boxes;
    AFX_MSGBOX_HOOK previous = AfxSetMessageBoxHook(
        [&](HWND, LPCSTR lpszText, LPCSTR, UINT)
        {
            boxes.push_back(std::string(lpszText) +
                            (::GetCapture() == m_wnd.m_hWnd ? " in the track" : " after it"));
            return IDOK;
        });
    AfxPostMessageBox("told");
    Post(WM_MOUSEMOVE, 35, 30);
    Post(WM_LBUTTONUP, 50, 42);
    EXPECT_TRUE(m_tracker.Track(&m_wnd, CPoint(30, 30)));
    EXPECT_EQ(boxes, std::vector<std::string>{});
    // Only the pumping after Track lets the queued box open.
    EXPECT_TRUE(PumpUntil([&] { return !boxes.empty() && !CMessageBoxQueue::Get().IsBusy(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{"told after it"});
    AfxSetMessageBoxHook(std::move(previous));
}
