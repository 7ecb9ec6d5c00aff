// A view bar's pane frame: it goes with the bar's window (and deletes itself then), and the bar neither
// reads nor deletes it afterwards, whether the bar's parent goes first or the bar is deleted with its
// window alive.
#include "framework/CFrameWnd.h"
#include "shell/CViewBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr UINT BAR_ID = 0xE900;

// Every heap of the process is consistent: nothing was freed twice or written after its release.
bool HeapsValid()
{
    HANDLE aHeaps[64];
    const DWORD nHeaps = ::GetProcessHeaps(64, aHeaps);
    for (DWORD i = 0; i < nHeaps && i < 64; ++i)
    {
        if (!::HeapValidate(aHeaps[i], 0, nullptr))
            return false;
    }
    return true;
}

class ViewBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The parent frame deletes itself with its window.
        m_pParent = new CFrameWnd;
        ASSERT_TRUE(
            m_pParent->Create(nullptr, "view bar parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        m_hParent = m_pParent->GetSafeHwnd();
        m_pBar = std::make_unique<CViewBar>();
        ASSERT_TRUE(
            m_pBar->Create(m_pParent, nullptr, nullptr, "bar", BAR_ID, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_NE(m_pBar->m_pPaneFrame, nullptr);
        m_hPaneFrame = m_pBar->m_pPaneFrame->GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(m_hPaneFrame));
    }
    void TearDown() override
    {
        m_pBar.reset();
        if (::IsWindow(m_hParent))
            m_pParent->DestroyWindow();
    }

    CFrameWnd* m_pParent = nullptr;
    HWND m_hParent = nullptr;
    std::unique_ptr<CViewBar> m_pBar;
    HWND m_hPaneFrame = nullptr;
};
} // namespace

TEST_F(ViewBarTest, ThePaneFrameGoesWithTheParentAndIsNotTouchedAfterwards)
{
    m_pParent->DestroyWindow();
    EXPECT_FALSE(::IsWindow(m_hPaneFrame));
    EXPECT_EQ(m_pBar->m_pPaneFrame, nullptr) << "the bar keeps no pointer to the deleted pane frame";
    EXPECT_EQ(m_pBar->GetPaneView(), nullptr);
    m_pBar.reset();
    EXPECT_TRUE(HeapsValid());
}

TEST_F(ViewBarTest, ABarDeletedWithItsWindowAliveEndsItsPaneFrame)
{
    m_pBar.reset();
    EXPECT_FALSE(::IsWindow(m_hPaneFrame));
    EXPECT_TRUE(::IsWindow(m_hParent));
    EXPECT_TRUE(HeapsValid());
}

TEST(ViewBar, ABarNeverCreatedDeletesItsPaneFrame)
{
    auto pBar = std::make_unique<CViewBar>();
    ASSERT_NE(pBar->m_pPaneFrame, nullptr);
    EXPECT_EQ(pBar->m_pPaneFrame->GetSafeHwnd(), nullptr);
    pBar.reset();
    EXPECT_TRUE(HeapsValid());
}
