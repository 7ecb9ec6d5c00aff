// The close gate: a close of the main window waits while anything is under way (a box told, a step, a
// modal loop of the thread, the work the program attached) and is posted again once the last of it has
// ended; the work hears of a close once, after the framework's own waits.
#include "TestDialogIds.h"
#include "framework/CCloseGate.h"
#include "framework/CColorDialog.h"
#include "framework/CDialog.h"
#include "framework/CEdit.h"
#include "framework/CFrameWnd.h"
#include "framework/CMenu.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CMiniDockFrameWnd.h"
#include "framework/CModalFreeStep.h"
#include "framework/CWinApp.h"
#include "framework/CWorkUnderWay.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Work that is under way until the test ends it, and counts the closes it heard of.
class CFakeWork : public CWorkUnderWay
{
public:
    bool IsUnderWay() override { return m_bUnderWay; }
    void OnCloseWaits() override { ++m_iToldClose; }

    bool m_bUnderWay = true;
    int m_iToldClose = 0;
};

// A frame as the application's main window, shown; boxes go to the test's m_onBox.
class CloseGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousHook = AfxSetMessageBoxHook(
            [this](HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
            {
                if (m_onBox)
                    return m_onBox(hWndOwner, lpszText, lpszCaption, nType);
                return ::MessageBoxA(hWndOwner, lpszText, lpszCaption, nType);
            });
        ASSERT_NO_FATAL_FAILURE(CreateMainFrame());
    }
    void TearDown() override
    {
        // An empty one (TearDown run twice) is not put back: a later test's unexpected box would show for
        // real and wait instead of failing.
        AFX_MSGBOX_HOOK previousHook = std::exchange(m_previousHook, nullptr);
        if (previousHook)
            AfxSetMessageBoxHook(std::move(previousHook));
        else
            ADD_FAILURE() << "TearDown has no message box hook to restore";
        CCloseGate::Get().DetachWork(m_work);
        DestroyMainFrame();
    }
    // A test that closes the main frame for each of its rows makes the next row's frame here.
    void CreateMainFrame()
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
        m_pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        m_hFrame = m_pFrame->m_hWnd;
        AfxGetApp()->m_pMainWnd = m_pFrame;
    }
    void DestroyMainFrame()
    {
        if (::IsWindow(m_hFrame))
        {
            AfxGetApp()->m_pMainWnd = nullptr;
            m_pFrame->DestroyWindow();
        }
        // The main frame's close posts WM_QUIT: left queued, it would end the next modal loop.
        MSG msg;
        ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    bool FrameGoes()
    {
        return PumpUntil([&] { return !::IsWindow(m_hFrame); });
    }

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CFakeWork m_work;
    AFX_MSGBOX_HOOK m_onBox;
    AFX_MSGBOX_HOOK m_previousHook;
};

// The loop the thread runs now, by its window, or null: a dialog (a box, a common dialog) owned by hOwner,
// a menu's loop, a move or size.
HWND DialogOwnedBy(HWND hOwner)
{
    struct Search
    {
        HWND hOwner;
        HWND hFound = nullptr;
    } search{hOwner};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam)
        {
            auto* pSearch = reinterpret_cast<Search*>(lParam);
            char szClass[16] = {};
            ::GetClassNameA(hWnd, szClass, sizeof(szClass));
            if (!::IsWindowVisible(hWnd) || ::GetWindow(hWnd, GW_OWNER) != pSearch->hOwner ||
                CString(szClass) != "#32770")
                return TRUE;
            pSearch->hFound = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

GUITHREADINFO ThreadGuiInfo()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetCurrentThreadId(), &info))
        info.flags = 0;
    return info;
}

HWND MenuLoopWindow()
{
    const GUITHREADINFO info = ThreadGuiInfo();
    return (info.flags & GUI_INMENUMODE) ? info.hwndMenuOwner : nullptr;
}

HWND MoveSizeWindow()
{
    const GUITHREADINFO info = ThreadGuiInfo();
    return (info.flags & GUI_INMOVESIZE) ? info.hwndMoveSize : nullptr;
}

// The window that holds the mouse capture: a scroll bar's tracking holds it from its start to its end.
HWND CaptureWindow()
{
    return ::GetCapture();
}

// A child of hParent of the class given, with a scroll bar whose thumb is a tenth of its range.
HWND CreateScrollingChild(HWND hParent, LPCSTR lpszClass, DWORD dwStyle, int nBar)
{
    const HWND hWnd = ::CreateWindowExA(0, lpszClass, nullptr, WS_CHILD | WS_VISIBLE | dwStyle, 20, 20, 240,
                                        160, hParent, nullptr, nullptr, nullptr);
    const SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 100, 10, 0, 0};
    ::SetScrollInfo(hWnd, nBar, &info, TRUE);
    return hWnd;
}

// The middle of the thumb of hWnd's scroll bar (OBJID_CLIENT: a scroll bar control), on the screen.
POINT ThumbCentre(HWND hWnd, LONG idObject)
{
    SCROLLBARINFO info = {};
    info.cbSize = sizeof(info);
    ::GetScrollBarInfo(hWnd, idObject, &info);
    const RECT& rc = info.rcScrollBar;
    const LONG nThumb = (info.xyThumbTop + info.xyThumbBottom) / 2;
    const bool bVertical = idObject == OBJID_VSCROLL || (::GetWindowLongA(hWnd, GWL_STYLE) & SBS_VERT) != 0;
    return bVertical ? POINT{(rc.left + rc.right) / 2, rc.top + nThumb}
                     : POINT{rc.left + nThumb, (rc.top + rc.bottom) / 2};
}

// Presses the button on the thumb of a scroll bar control: its tracking runs until the button's release.
void PressTheControlsThumb(HWND hBar)
{
    POINT pt = ThumbCentre(hBar, OBJID_CLIENT);
    ::ScreenToClient(hBar, &pt);
    ::SendMessageA(hBar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

// Presses the button on the thumb of hWnd's own vertical scroll bar: its tracking runs until the release.
void PressTheWindowsOwnThumb(HWND hWnd)
{
    const POINT pt = ThumbCentre(hWnd, OBJID_VSCROLL);
    ::SendMessageA(hWnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(pt.x, pt.y));
}

// Releases the mouse button that a scroll bar's tracking follows.
void ReleaseTheButton(HWND hWnd)
{
    ::PostMessageA(hWnd, WM_LBUTTONUP, 0, 0);
}

// Releases the button on hWnd at the first tick of a thread timer, which only a loop dispatches while the
// press runs (the thumb's tracking); remembers the window that held the capture then.
class CReleaseInsideTheTracking
{
public:
    explicit CReleaseInsideTheTracking(HWND hWnd)
    {
        s_hWnd = hWnd;
        s_hCapture = nullptr;
        s_nTimer = ::SetTimer(nullptr, 0, 15, OnTimer);
    }
    ~CReleaseInsideTheTracking() { ::KillTimer(nullptr, s_nTimer); }
    CReleaseInsideTheTracking(const CReleaseInsideTheTracking&) = delete;
    CReleaseInsideTheTracking& operator=(const CReleaseInsideTheTracking&) = delete;

    HWND CaptureInside() const { return s_hCapture; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        ::KillTimer(nullptr, s_nTimer);
        s_hCapture = ::GetCapture();
        ReleaseTheButton(s_hWnd);
    }
    static inline HWND s_hWnd = nullptr;
    static inline HWND s_hCapture = nullptr;
    static inline UINT_PTR s_nTimer = 0;
};

// An EDIT control's own context menu, opened at its top left corner; it returns once the menu has ended.
void OpenTheEditsOwnMenu(HWND hEdit)
{
    RECT rc = {};
    ::GetWindowRect(hEdit, &rc);
    ::SendMessageA(hEdit, WM_CONTEXTMENU, (WPARAM)hEdit, MAKELPARAM(rc.left + 4, rc.top + 4));
}

// A menu bar with one menu, which goes with hWnd.
void GiveMenuBar(HWND hWnd)
{
    CMenu bar, file;
    ASSERT_TRUE(bar.CreateMenu() && file.CreatePopupMenu());
    file.AppendMenu(MF_STRING, 1, "Item");
    bar.AppendMenu(MF_POPUP, (UINT_PTR)file.Detach(), "File");
    ASSERT_TRUE(::SetMenu(hWnd, bar.Detach()));
}

// Escape, posted to the thread: a move or size loop ends on it also when its window has gone meanwhile.
void PostEscapeToTheThread(HWND)
{
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
}

// Drives a modal loop from a thread timer, which the loop dispatches: once findLoop gives the loop's window,
// WM_CLOSE is posted to hFrame; the next tick, which comes once the loop has dispatched the close, ends the
// loop with endLoop.
class CCloseInsideTheModalLoop
{
public:
    CCloseInsideTheModalLoop(HWND hFrame, std::function<HWND()> findLoop, std::function<void(HWND)> endLoop)
    {
        s_hFrame = hFrame;
        s_hLoop = nullptr;
        s_findLoop = std::move(findLoop);
        s_endLoop = std::move(endLoop);
        s_nTimer = ::SetTimer(nullptr, 0, 15, OnTimer);
    }
    ~CCloseInsideTheModalLoop() { ::KillTimer(nullptr, s_nTimer); }
    CCloseInsideTheModalLoop(const CCloseInsideTheModalLoop&) = delete;
    CCloseInsideTheModalLoop& operator=(const CCloseInsideTheModalLoop&) = delete;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_hLoop == nullptr)
        {
            s_hLoop = s_findLoop();
            if (s_hLoop != nullptr)
                ::PostMessageA(s_hFrame, WM_CLOSE, 0, 0);
            return;
        }
        ::KillTimer(nullptr, s_nTimer);
        s_endLoop(s_hLoop);
    }
    static inline HWND s_hFrame = nullptr;
    static inline HWND s_hLoop = nullptr;
    static inline std::function<HWND()> s_findLoop;
    static inline std::function<void(HWND)> s_endLoop;
    static inline UINT_PTR s_nTimer = 0;
};
} // namespace

// A close dispatched by a modal loop of the thread does not destroy the frame under the loop: it goes on
// once the loop has returned. The loops of dialogs, boxes and common dialogs, of a tracked popup menu (told
// to its owner, or not), of the menu bar and the system menu, of the menu an EDIT control tracks for itself
// (a plain one, and one subclassed as the program's pages do), of a scroll bar's thumb tracking (a scroll bar
// control's, a window's own), and of a move of the frame or of a floating frame.
TEST_F(CloseGateTest, AMainWindowsCloseInsideAModalLoopGoesOnOnceTheLoopHasReturned)
{
    const auto dialogOfTheFrame = [&] { return DialogOwnedBy(m_hFrame); };
    const auto cancelDialog = [](HWND hDialog) { ::PostMessageA(hDialog, WM_COMMAND, IDCANCEL, 0); };
    const auto endMenu = [](HWND) { ::EndMenu(); };
    const auto trackPopup = [&](UINT nFlags)
    {
        CMenu popup;
        ASSERT_TRUE(popup.CreatePopupMenu());
        popup.AppendMenu(MF_STRING, 1, "Item");
        popup.TrackPopupMenu(nFlags, 60, 60, m_pFrame);
    };
    const struct
    {
        const char* pszName;
        std::function<void()> run;
        std::function<HWND()> findLoop;
        std::function<void(HWND)> endLoop;
    } modals[] = {
        {"a dialog's DoModal", [&] { EXPECT_EQ(IDCANCEL, CDialog(IDD_TEST_MODAL, m_pFrame).DoModal()); },
         dialogOfTheFrame, cancelDialog},
        {"a real box",
         [&] { EXPECT_EQ(IDCANCEL, AfxShowMessageBox(m_hFrame, "Under way", "Box", MB_OKCANCEL)); },
         dialogOfTheFrame, cancelDialog},
        {"a common dialog", [&] { EXPECT_EQ(IDCANCEL, CColorDialog(0, 0, m_pFrame).DoModal()); },
         dialogOfTheFrame, cancelDialog},
        {"a popup menu", [&] { trackPopup(TPM_LEFTALIGN | TPM_RIGHTBUTTON); }, MenuLoopWindow, endMenu},
        {"a popup menu that tells nothing", [&] { trackPopup(TPM_NONOTIFY | TPM_RETURNCMD); }, MenuLoopWindow,
         endMenu},
        {"the menu bar's loop",
         [&]
         {
             GiveMenuBar(m_hFrame);
             m_pFrame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
         },
         MenuLoopWindow, [](HWND hWnd) { ::PostMessageA(hWnd, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"the system menu", [&] { m_pFrame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' '); }, MenuLoopWindow,
         endMenu},
        {"a plain EDIT's own menu",
         [&]
         {
             OpenTheEditsOwnMenu(::CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE, 20, 20, 200, 24,
                                                   m_hFrame, nullptr, nullptr, nullptr));
         },
         MenuLoopWindow, endMenu},
        {"a subclassed EDIT's own menu",
         [&]
         {
             CEdit edit;
             ASSERT_TRUE(
                 edit.SubclassWindow(::CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE, 20, 20, 200,
                                                       24, m_hFrame, nullptr, nullptr, nullptr)));
             OpenTheEditsOwnMenu(edit.m_hWnd);
             if (edit.m_hWnd != nullptr)
                 edit.UnsubclassWindow();
         },
         MenuLoopWindow, endMenu},
        {"a scroll bar control's thumb",
         [&] { PressTheControlsThumb(CreateScrollingChild(m_hFrame, "SCROLLBAR", SBS_HORZ, SB_CTL)); },
         CaptureWindow, ReleaseTheButton},
        {"a window's own scroll bar's thumb",
         [&] {
             PressTheWindowsOwnThumb(
                 CreateScrollingChild(m_hFrame, AfxRegisterWndClass(0), WS_VSCROLL, SB_VERT));
         },
         CaptureWindow, ReleaseTheButton},
        {"a move of the frame", [&] { m_pFrame->SendMessage(WM_SYSCOMMAND, SC_MOVE, 0); }, MoveSizeWindow,
         PostEscapeToTheThread},
        {"a move of a floating frame",
         [&]
         {
             auto* pFloating = new CMiniDockFrameWnd;
             if (!pFloating->Create(m_pFrame, CBRS_ALIGN_TOP))
             {
                 delete pFloating;
                 FAIL() << "no floating frame";
             }
             pFloating->ShowWindow(SW_SHOWNOACTIVATE);
             pFloating->SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
         },
         MoveSizeWindow, PostEscapeToTheThread},
    };
    for (const auto& modal : modals)
    {
        SCOPED_TRACE(modal.pszName);
        if (!::IsWindow(m_hFrame))
        {
            ASSERT_NO_FATAL_FAILURE(CreateMainFrame());
        }
        bool bFrameUnderTheLoop = false;
        {
            const CCloseInsideTheModalLoop closer(m_hFrame, modal.findLoop, modal.endLoop);
            modal.run();
            bFrameUnderTheLoop = ::IsWindow(m_hFrame) != FALSE;
        }
        EXPECT_TRUE(bFrameUnderTheLoop) << "the frame went inside the modal loop";
        EXPECT_TRUE(FrameGoes()) << "the close was lost";
        DestroyMainFrame();
    }
}

// A window that goes inside its own menu or move loop is told no end of it: the loop ends with the window
// all the same, and a close of the main window afterwards goes on at once.
TEST_F(CloseGateTest, AWindowGoneInsideItsOwnLoopLeavesNothingThatHoldsTheClose)
{
    const struct
    {
        const char* pszName;
        UINT nCommand;
        std::function<HWND()> findLoop;
        std::function<void(HWND)> endLoop;
    } loops[] = {
        {"its menu bar's loop", SC_KEYMENU, MenuLoopWindow, [](HWND) { ::EndMenu(); }},
        {"its move", SC_MOVE, MoveSizeWindow, PostEscapeToTheThread},
    };
    for (const auto& loop : loops)
    {
        SCOPED_TRACE(loop.pszName);
        auto* pOther = new CFrameWnd;
        ASSERT_TRUE(pOther->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW, CRect(80, 80, 380, 280)));
        const HWND hOther = pOther->m_hWnd;
        GiveMenuBar(hOther);
        pOther->ShowWindow(SW_SHOWNOACTIVATE);
        {
            // Not the main window: its close goes on inside its loop.
            const CCloseInsideTheModalLoop closer(hOther, loop.findLoop, loop.endLoop);
            ::SendMessageA(hOther, WM_SYSCOMMAND, loop.nCommand, 0);
        }
        EXPECT_FALSE(::IsWindow(hOther));
        PumpFor(0);
    }
    ::SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(m_hFrame)) << "a loop of a window gone holds the close";
}

// A scroll bar's tracking that has ended holds nothing: when its window takes the capture again (an edit's
// selection, a drag), a close of the main window goes on at once, under that capture.
TEST_F(CloseGateTest, AScrollBarsTrackingThatHasEndedHoldsNoClose)
{
    const struct
    {
        const char* pszName;
        LPCSTR lpszClass;
        DWORD dwStyle;
        int nBar;
        void (*press)(HWND);
    } bars[] = {
        {"a scroll bar control", "SCROLLBAR", SBS_HORZ, SB_CTL, PressTheControlsThumb},
        {"a window's own scroll bar", AfxRegisterWndClass(0), WS_VSCROLL, SB_VERT, PressTheWindowsOwnThumb},
    };
    for (const auto& bar : bars)
    {
        SCOPED_TRACE(bar.pszName);
        if (!::IsWindow(m_hFrame))
        {
            ASSERT_NO_FATAL_FAILURE(CreateMainFrame());
        }
        const HWND hWnd = CreateScrollingChild(m_hFrame, bar.lpszClass, bar.dwStyle, bar.nBar);
        {
            const CReleaseInsideTheTracking release(hWnd);
            bar.press(hWnd);
            ASSERT_EQ(hWnd, release.CaptureInside()) << "no tracking held the capture";
        }
        ASSERT_EQ(nullptr, ::GetCapture()) << "the tracking did not end";
        ::SetCapture(hWnd);
        ::SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
        const bool bGoneUnderTheCapture = !::IsWindow(m_hFrame);
        ::ReleaseCapture();
        EXPECT_TRUE(bGoneUnderTheCapture) << "the ended tracking held the close";
        EXPECT_TRUE(FrameGoes()) << "the close was lost";
        DestroyMainFrame();
    }
}

// The attached work hears of the close once the framework's waits are over (here: a box told before), and
// only once, also when the close is asked again; the close goes on when the work has ended and says so.
TEST_F(CloseGateTest, TheWorkUnderWayHearsOfTheCloseOnceAndTheCloseGoesOnAtItsEnd)
{
    CCloseGate::Get().AttachWork(m_work);
    int iToldUnderBox = -1;
    m_onBox = [&](HWND, LPCSTR, LPCSTR, UINT)
    {
        // Asked again under the box, as the exit command would.
        ::SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
        iToldUnderBox = m_work.m_iToldClose;
        return IDOK;
    };
    {
        const CModalFreeStep step;
        AfxPostMessageBox("Told before the close");
        ::SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(PumpUntil([&] { return m_work.m_iToldClose > 0; })) << "the work never heard of the close";
    EXPECT_EQ(0, iToldUnderBox) << "the work heard of the close under the box";
    ::SendMessageA(m_hFrame, WM_CLOSE, 0, 0);
    PumpFor(0);
    EXPECT_TRUE(::IsWindow(m_hFrame)) << "the close went on while the work was under way";
    EXPECT_EQ(1, m_work.m_iToldClose);

    m_work.m_bUnderWay = false;
    CCloseGate::Get().Settle();
    EXPECT_TRUE(FrameGoes()) << "the close was lost";
}
