// Boxes told by code that must not run a modal loop wait in the queue: they open from the queue's own
// message once no step is on the stack, one at a time and in the order told, a text waiting already is
// not queued twice, and a queued computation runs in turn with them. Listeners hear when the last box
// has been answered. The main window's close waits for the boxes, which it owns; a computation whose
// owner ended under its dialog learns so.
#include "framework/AfxRes.h"
#include "framework/CFrameWnd.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CModalFreeStep.h"
#include "framework/CWinApp.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MessageBoxQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousHook = AfxSetMessageBoxHook(
            [this](HWND hWndOwner, LPCSTR lpszText, LPCSTR, UINT)
            {
                m_hOwner = hWndOwner;
                m_events.push_back(std::string("box ") + lpszText + (Queue().IsInStep() ? " in step" : ""));
                if (m_onBox)
                    m_onBox(lpszText);
                return IDOK;
            });
        m_iListener = Queue().AddIdleListener([this] { m_events.push_back("idle"); });
    }
    void TearDown() override
    {
        PumpUntil([] { return !Queue().IsBusy(); });
        Queue().RemoveIdleListener(m_iListener);
        AfxSetMessageBoxHook(std::move(m_previousHook));
    }
    static CMessageBoxQueue& Queue() { return CMessageBoxQueue::Get(); }
    bool Idle()
    {
        return PumpUntil([] { return !Queue().IsBusy(); });
    }

    std::vector<std::string> m_events;
    std::function<void(const std::string&)> m_onBox;
    HWND m_hOwner = nullptr; // of the last box
    AFX_MSGBOX_HOOK m_previousHook;
    int m_iListener = 0;
};
} // namespace

TEST_F(MessageBoxQueueTest, BoxesOpenAfterTheStepInOrderOnceEachAndThenTheListenersHear)
{
    {
        const CModalFreeStep step;
        AfxPostMessageBox("first");
        AfxPostMessageBox("second");
        AfxPostMessageBox("first");
        EXPECT_TRUE(Queue().IsBusy());
        // A pumping wait inside the step opens nothing.
        PumpFor(50);
        EXPECT_TRUE(m_events.empty());
    }
    ASSERT_TRUE(Idle());
    EXPECT_EQ((std::vector<std::string>{"box first", "box second", "idle"}), m_events);
}

// A box told while one is up waits for it; the queue stays busy until the last is answered, and a
// computation queued between them runs in its turn, its own box included.
TEST_F(MessageBoxQueueTest, OneBoxAtATimeWithQueuedCallsInTheirTurn)
{
    bool bBusyUnderBox = false;
    m_onBox = [&](const std::string& strText)
    {
        bBusyUnderBox = Queue().IsBusy();
        if (strText != "outer")
            return;
        const CModalFreeStep step;
        AfxPostMessageBox("told under the box");
    };
    AfxPostMessageBox("outer");
    Queue().PostCall(this,
                     [this]
                     {
                         m_events.push_back("call");
                         EXPECT_EQ(IDOK, AfxMessageBox("asked by the call", MB_YESNO));
                     });
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(bBusyUnderBox);
    EXPECT_EQ((std::vector<std::string>{"box outer", "call", "box asked by the call",
                                        "box told under the box", "idle"}),
              m_events);
}

TEST_F(MessageBoxQueueTest, TheCallsOfAnOwnerThatEndedAreDropped)
{
    int iCalls = 0;
    const int iOwner = 0;
    Queue().PostCall(&iOwner, [&] { ++iCalls; });
    Queue().PostCall(this, [&] { iCalls += 10; });
    Queue().ForgetCalls(&iOwner);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(10, iCalls);
}

// However the close of the main window is asked (told in the step with the boxes, by the exit command,
// or while the first box is up), it waits: both boxes are shown with the live frame as their owner, in
// order, and the frame goes once the second has been answered.
TEST_F(MessageBoxQueueTest, TheMainWindowsCloseWaitsUntilEveryBoxToldHasBeenAnswered)
{
    const struct
    {
        const char* pszHow;
        UINT nMessage;
        WPARAM wParam;
        bool bUnderFirstBox;
    } closes[] = {
        {"WM_CLOSE told in the step", WM_CLOSE, 0, false},
        {"exit command told in the step", WM_COMMAND, ID_APP_EXIT, false},
        {"WM_CLOSE under the first box", WM_CLOSE, 0, true},
    };
    for (const auto& c : closes)
    {
        SCOPED_TRACE(c.pszHow);
        m_events.clear();
        auto* pFrame = new CFrameWnd;
        ASSERT_TRUE(pFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        AfxGetApp()->m_pMainWnd = pFrame;
        const HWND hFrame = pFrame->m_hWnd;
        m_onBox = [&](const std::string& strText)
        {
            m_events.back() += m_hOwner == hFrame && ::IsWindow(hFrame) ? " owned by the frame" : " not";
            if (c.bUnderFirstBox && strText == "first")
                ::PostMessageA(hFrame, c.nMessage, c.wParam, 0);
            // As the box's own loop does: what is posted meanwhile is handled under it.
            PumpFor(0);
        };
        {
            const CModalFreeStep step;
            AfxPostMessageBox("first");
            AfxPostMessageBox("second");
            if (!c.bUnderFirstBox)
                ::PostMessageA(hFrame, c.nMessage, c.wParam, 0);
        }
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hFrame); }));
        EXPECT_EQ((std::vector<std::string>{"box first owned by the frame", "box second owned by the frame",
                                            "idle"}),
                  m_events);
        EXPECT_EQ(nullptr, AfxGetApp()->m_pMainWnd);
        if (::IsWindow(hFrame))
        {
            AfxGetApp()->m_pMainWnd = nullptr;
            pFrame->DestroyWindow();
        }
    }
}

// A close asked for inside a step goes on once the outermost step has ended; one that waits for queued
// calls goes on when they are forgotten, inside a step or not, and the listeners hear that the queue is
// idle. The close is taken up once: the frame goes, and nothing else runs.
TEST_F(MessageBoxQueueTest, TheMainWindowsCloseWaitsForTheStepItComesInAndForForgottenCalls)
{
    const struct
    {
        const char* pszHow;
        bool bCallWaiting;
        bool bForgetInStep;
    } closes[] = {
        {"WM_CLOSE inside nested steps", false, false},
        {"calls forgotten inside a step", true, true},
        {"calls forgotten outside a step", true, false},
    };
    const int iOwner = 0;
    for (const auto& c : closes)
    {
        SCOPED_TRACE(c.pszHow);
        m_events.clear();
        auto* pFrame = new CFrameWnd;
        ASSERT_TRUE(pFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
        AfxGetApp()->m_pMainWnd = pFrame;
        const HWND hFrame = pFrame->m_hWnd;
        if (c.bCallWaiting)
        {
            Queue().PostCall(&iOwner, [this] { m_events.push_back("call"); });
            ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
        }
        {
            const CModalFreeStep outer;
            {
                const CModalFreeStep inner;
                if (!c.bCallWaiting)
                    ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
                if (c.bForgetInStep)
                    Queue().ForgetCalls(&iOwner);
            }
            PumpFor(0);
            EXPECT_TRUE(::IsWindow(hFrame));
        }
        if (c.bCallWaiting && !c.bForgetInStep)
            Queue().ForgetCalls(&iOwner);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hFrame); }));
        EXPECT_EQ(c.bCallWaiting ? std::vector<std::string>{"idle"} : std::vector<std::string>{}, m_events);
        if (::IsWindow(hFrame))
        {
            AfxGetApp()->m_pMainWnd = nullptr;
            pFrame->DestroyWindow();
        }
    }
}

// A call whose owner ends under its dialog learns so once the dialog returns, and goes no further; the
// end of another owner changes nothing, and the next call starts afresh.
TEST_F(MessageBoxQueueTest, ACallWhoseOwnerEndedUnderItsDialogGoesNoFurther)
{
    const int iOwner = 0;
    const int iOther = 0;
    const struct
    {
        const char* pszEnded;
        const void* pEnded;
        bool bGoesOn;
    } cases[] = {{"its owner", &iOwner, false}, {"nobody", nullptr, true}, {"another owner", &iOther, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszEnded);
        m_onBox = [&](const std::string&)
        {
            if (c.pEnded != nullptr)
                Queue().ForgetCalls(c.pEnded);
        };
        bool bWentOn = false;
        Queue().PostCall(&iOwner,
                         [&]
                         {
                             AfxMessageBox("question", MB_YESNO);
                             if (!Queue().IsCallOwnerGone())
                                 bWentOn = true;
                         });
        ASSERT_TRUE(Idle());
        EXPECT_EQ(c.bGoesOn, bWentOn);
    }
}
