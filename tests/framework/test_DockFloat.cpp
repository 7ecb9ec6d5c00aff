// Floating frames: floating a bar, docking it back by double click at its placeholder, closing the
// floating frame, the idle update of floating bars, and the program's windows under a box or dialog.
#include "DockTestSupport.h"
#include "TestDialogIds.h"

#include "framework/CColorDialog.h"
#include "framework/CDialog.h"
#include "framework/CDockContext.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CMiniDockFrameWnd.h"
#include "framework/CWinApp.h"
#include "support/ModalScript.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr UINT ID_BAR_A = 401;
constexpr UINT ID_BAR_B = 402;
constexpr UINT ID_BAR_C = 403;

class DockFloatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = CreateDockTestFrame(600, 400);
        ASSERT_NE(m_pFrame, nullptr);
        const UINT ids[] = {ID_BAR_A, ID_BAR_B, ID_BAR_C};
        ASSERT_TRUE(DockRightColumn(m_pFrame, m_bars, ids));
    }
    void TearDown() override
    {
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
    }
    CMiniDockFrameWnd* FloatingFrameOf(CControlBar& bar)
    {
        return bar.IsFloating() ? DYNAMIC_DOWNCAST(CMiniDockFrameWnd, bar.GetParentFrame()) : nullptr;
    }
    static void DoubleClickCaption(CWnd* pFrame)
    {
        CRect rect;
        pFrame->GetWindowRect(rect);
        pFrame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(rect.left + 20, rect.top + 5));
    }
    // Floating frames that lost their bars go at the next idle update.
    int FloatingFrameCount()
    {
        int nCount = 0;
        for (POSITION pos = m_pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        {
            auto* pBar = static_cast<CControlBar*>(m_pFrame->m_listControlBars.GetNext(pos));
            if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating)
                ++nCount;
        }
        return nCount;
    }

    CFrameWnd* m_pFrame = nullptr;
    CDockTestBar m_bars[3];
};

TEST_F(DockFloatTest, ADoubleClickFloatsABarAndOneOnTheFloatingFrameDocksItBackInItsRow)
{
    CDockBar* pRight = m_pFrame->GetDockBar(AFX_IDW_DOCKBAR_RIGHT);
    CRect rcDocked;
    m_bars[1].GetWindowRect(rcDocked);
    m_bars[1].SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    CMiniDockFrameWnd* pMini = FloatingFrameOf(m_bars[1]);
    ASSERT_NE(pMini, nullptr);
    EXPECT_EQ(DockEntries(pRight), (std::vector<UINT>{ID_BAR_A, ID_BAR_B, ID_BAR_C, 0})); // B's placeholder
    EXPECT_EQ(pRight->GetDockedCount(), 2);
    EXPECT_EQ(RectIn(&m_bars[2], pRight).top, RectIn(&m_bars[0], pRight).bottom - 2);
    // The floating frame shows the bar at its floating size, where it was docked, with its title.
    CRect rcMini, rcClient;
    pMini->GetWindowRect(rcMini);
    pMini->GetClientRect(rcClient);
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_EQ(rcMini.TopLeft(), rcDocked.TopLeft());
    EXPECT_EQ(rcClient.Size(), m_bars[1].m_sizeFloat - CSize(4, 4));
    EXPECT_RECT(RectIn(&m_bars[1], &pMini->m_wndDockBar), CRect(CPoint(-2, -2), m_bars[1].m_sizeFloat));
    CString strTitle;
    pMini->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "bar");
    EXPECT_TRUE(m_bars[1].m_dwStyle & CBRS_FLOATING);
    SaveScreenshot(m_pFrame, "dock_floating");

    // Moved, then docked back by a double click on its caption: in its place between A and C.
    pMini->SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    DoubleClickCaption(pMini);
    EXPECT_EQ(m_bars[1].m_pDockBar, pRight);
    EXPECT_EQ(DockEntries(pRight), (std::vector<UINT>{ID_BAR_A, ID_BAR_B, ID_BAR_C, 0}));
    EXPECT_EQ(RectIn(&m_bars[1], pRight).top, RectIn(&m_bars[0], pRight).bottom - 2);
    EXPECT_EQ(RectIn(&m_bars[2], pRight).top, RectIn(&m_bars[1], pRight).bottom - 2);
    EXPECT_FALSE(m_bars[1].m_dwStyle & CBRS_FLOATING);
    EXPECT_EQ(FloatingFrameCount(), 1);
    IdleUpdate(m_pFrame);
    EXPECT_EQ(FloatingFrameCount(), 0);

    // The next double click floats it where it floated last.
    m_bars[1].SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    pMini = FloatingFrameOf(m_bars[1]);
    ASSERT_NE(pMini, nullptr);
    pMini->GetWindowRect(rcMini);
    EXPECT_EQ(rcMini.TopLeft(), CPoint(200, 150));
}

TEST_F(DockFloatTest, ClosingTheFloatingFrameHidesTheBarAndShowingTheBarBringsItBack)
{
    m_pFrame->FloatControlBar(&m_bars[0], CPoint(100, 100));
    CMiniDockFrameWnd* pMini = FloatingFrameOf(m_bars[0]);
    ASSERT_NE(pMini, nullptr);
    pMini->SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_bars[0].IsWindowVisible());
    EXPECT_FALSE(pMini->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(pMini->m_hWnd)); // the frame keeps its hidden bar
    IdleUpdate(m_pFrame);
    EXPECT_EQ(FloatingFrameOf(m_bars[0]), pMini);

    m_pFrame->ShowControlBar(&m_bars[0], TRUE, FALSE);
    EXPECT_TRUE(m_bars[0].IsWindowVisible());
    EXPECT_TRUE(pMini->IsWindowVisible());
}

TEST_F(DockFloatTest, FloatingBarsGetTheirIdleUpdateAndFloatingFramesFollowDelayedShows)
{
    m_pFrame->FloatControlBar(&m_bars[2], CPoint(120, 80));
    const int nBefore = m_bars[2].m_nUpdates;
    IdleUpdate(m_pFrame);
    EXPECT_EQ(m_bars[2].m_nUpdates, nBefore + 1);

    m_pFrame->ShowControlBar(&m_bars[2], FALSE, TRUE);
    IdleUpdate(m_pFrame);
    IdleUpdate(m_pFrame);
    EXPECT_FALSE(m_bars[2].IsWindowVisible());
    EXPECT_FALSE(FloatingFrameOf(m_bars[2])->IsWindowVisible());
}

TEST_F(DockFloatTest, AFloatingBarDockedElsewhereForgetsItsPlaceholder)
{
    CDockBar* pRight = m_pFrame->GetDockBar(AFX_IDW_DOCKBAR_RIGHT);
    m_bars[0].SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(m_bars[0].IsFloating());
    EXPECT_EQ(m_bars[0].m_pDockContext->m_uMRUDockID, (UINT)AFX_IDW_DOCKBAR_RIGHT);
    m_pFrame->DockControlBar(&m_bars[0], AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(DockEntries(pRight), (std::vector<UINT>{ID_BAR_B, ID_BAR_C, 0}));
    EXPECT_EQ(DockEntries(m_pFrame->GetDockBar(AFX_IDW_DOCKBAR_LEFT)), (std::vector<UINT>{ID_BAR_A, 0}));
    IdleUpdate(m_pFrame);
    EXPECT_EQ(FloatingFrameCount(), 0);
}

// A bar that leaves its floating frame, by any way back to a side, leaves no frame on the screen at once,
// with no idle update in between (a box may keep the program from idling); the idle update then destroys
// the emptied frame.
TEST_F(DockFloatTest, AFloatingFrameEmptiedByItsBarIsHiddenAtOnce)
{
    CRect rcClient;
    m_pFrame->GetClientRect(rcClient);
    m_pFrame->ClientToScreen(rcClient);
    const struct
    {
        const char* pszWay;
        std::function<void(CMiniDockFrameWnd*)> leave;
    } ways[] = {
        {"docked back by a double click on its caption",
         [](CMiniDockFrameWnd* pMini) { DoubleClickCaption(pMini); }},
        {"dragged onto the left side",
         [&](CMiniDockFrameWnd*)
         {
             CDockContext* pContext = m_bars[1].m_pDockContext;
             CRect rcBar;
             m_bars[1].GetWindowRect(rcBar);
             pContext->InitDrag(rcBar.TopLeft() + CSize(5, 5));
             pContext->Move(rcClient.TopLeft() + CSize(5, 55));
             pContext->EndDrag();
         }},
        {"docked on the bottom side",
         [&](CMiniDockFrameWnd*) { m_pFrame->DockControlBar(&m_bars[1], AFX_IDW_DOCKBAR_BOTTOM); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.pszWay);
        m_pFrame->FloatControlBar(&m_bars[1], rcClient.TopLeft() + CSize(200, 150));
        CMiniDockFrameWnd* pMini = FloatingFrameOf(m_bars[1]);
        ASSERT_NE(pMini, nullptr);
        ASSERT_TRUE(pMini->IsWindowVisible());
        way.leave(pMini);
        EXPECT_FALSE(m_bars[1].IsFloating());
        EXPECT_TRUE(m_bars[1].IsWindowVisible());
        EXPECT_FALSE(pMini->IsWindowVisible());
        IdleUpdate(m_pFrame);
        EXPECT_EQ(FloatingFrameCount(), 0);
    }
}

// The windows of order that are top-level windows, front to back.
std::vector<HWND> InZOrder(const std::vector<HWND>& order)
{
    std::vector<HWND> found;
    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        if (std::find(order.begin(), order.end(), hWnd) != order.end())
            found.push_back(hWnd);
    }
    return found;
}

// The system's z-order once the display has done all asked of it so far: a read of the screen is answered
// only then, and the messages that follow tell the program the display's order (Wine takes it over).
std::vector<HWND> InZOrderOnTheDisplay(const std::vector<HWND>& order)
{
    const HDC hdc = ::GetDC(nullptr);
    ::GetPixel(hdc, 0, 0);
    ::ReleaseDC(nullptr, hdc);
    PumpFor(0);
    return InZOrder(order);
}

// A window that takes the keyboard focus may raise its top-level window above all others on the display
// (Wine does, at each focus change, and then takes the display's order over): each focus change into the
// frame, from the frame's popup as after a click into it or from one window of the frame to another, leaves
// a floating frame and the popup shown over it in front of the frame, in their order, neither topmost.
TEST_F(DockFloatTest, TheFramesOwnedWindowsStayInFrontOfItInTheirOrderWhenTheFocusMoves)
{
    m_bars[1].SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    CMiniDockFrameWnd* pMini = FloatingFrameOf(m_bars[1]);
    ASSERT_NE(pMini, nullptr);
    CRect rcMini;
    pMini->GetWindowRect(rcMini);
    CWnd wndPopup;
    ASSERT_TRUE(wndPopup.CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP | WS_CAPTION,
                                  CRect(rcMini.TopLeft() + CSize(20, 20), CSize(200, 120)), m_pFrame, 0));
    wndPopup.ShowWindow(SW_SHOWNOACTIVATE);
    const std::vector<HWND> order = {wndPopup.m_hWnd, pMini->m_hWnd, m_pFrame->m_hWnd};
    ASSERT_EQ(InZOrderOnTheDisplay(order), order);

    const auto checkAfterFocusOn = [&](CWnd* pWnd)
    {
        pWnd->SetFocus();
        ASSERT_EQ(::GetFocus(), pWnd->m_hWnd);
        EXPECT_EQ(InZOrderOnTheDisplay(order), order);
        EXPECT_FALSE(pMini->GetExStyle() & WS_EX_TOPMOST);
        EXPECT_FALSE(wndPopup.GetExStyle() & WS_EX_TOPMOST);
    };
    CWnd* const windowsOfTheFrame[] = {m_pFrame, &m_bars[0], &m_bars[2]};
    for (CWnd* pWnd : windowsOfTheFrame)
    {
        SCOPED_TRACE("inside the frame");
        checkAfterFocusOn(pWnd);
    }
    for (CWnd* pWnd : windowsOfTheFrame)
    {
        SCOPED_TRACE("from the popup");
        wndPopup.SetFocus();
        checkAfterFocusOn(pWnd);
    }
    wndPopup.DestroyWindow();
}

// The frame, the application's main window, with two floating bars, the second disabled, and a popup of
// the frame shown, as the chart's property window is.
class ProgramWindowsTest : public DockFloatTest
{
protected:
    void SetUp() override
    {
        DockFloatTest::SetUp();
        AfxGetApp()->m_pMainWnd = m_pFrame;
        m_pFrame->FloatControlBar(&m_bars[0], CPoint(100, 100));
        m_pFrame->FloatControlBar(&m_bars[1], CPoint(300, 100));
        m_floating[0] = FloatingFrameOf(m_bars[0]);
        m_floating[1] = FloatingFrameOf(m_bars[1]);
        ASSERT_NE(m_floating[0], nullptr);
        ASSERT_NE(m_floating[1], nullptr);
        ASSERT_NE(m_floating[0], m_floating[1]);
        m_floating[1]->EnableWindow(FALSE);
        ASSERT_TRUE(m_popup.CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP | WS_CAPTION,
                                     CRect(50, 300, 250, 400), m_pFrame, 0));
        m_popup.ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        if (m_popup.m_hWnd != nullptr)
            m_popup.DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        DockFloatTest::TearDown();
    }
    // "+" for an enabled window, "-" for a disabled one: the frame, the floating frames, the popup, the
    // third bar's floating frame while it floats, and the dialog hDialog while it is there.
    std::string States(HWND hDialog = nullptr)
    {
        std::string str;
        for (CWnd* pWnd : {static_cast<CWnd*>(m_pFrame), m_floating[0], m_floating[1], &m_popup})
            str += pWnd->IsWindowEnabled() ? '+' : '-';
        if (CWnd* pFloating = FloatingFrameOf(m_bars[2]))
            str += pFloating->IsWindowEnabled() ? '+' : '-';
        if (::IsWindow(hDialog))
            str += ::IsWindowEnabled(hDialog) ? '+' : '-';
        return str;
    }

    CWnd* m_floating[2] = {};
    CWnd m_popup;
};

// Clicks the middle of hWnd with the mouse, as an operator does: the controls of a disabled window do
// not get the click.
void ClickWithTheMouse(HWND hWnd)
{
    CRect rect;
    ::GetWindowRect(hWnd, rect);
    const CPoint pt = rect.CenterPoint();
    ::SetCursorPos(pt.x, pt.y);
    INPUT inputs[2] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_MOUSE;
        input.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    EXPECT_EQ(::SendInput(2, inputs, sizeof(INPUT)), 2u);
}

// Runs fn once from the next timer message a loop of this thread dispatches (a dialog's, a box's): after
// the script's step that asked for it has returned, so fn may run a modal loop the script answers.
std::function<void()> g_fnFromTheLoop;

void CALLBACK RunFromTheLoopTimer(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    std::exchange(g_fnFromTheLoop, nullptr)();
}

void RunFromTheLoop(std::function<void()> fn)
{
    g_fnFromTheLoop = std::move(fn);
    EXPECT_NE(::SetTimer(nullptr, 0, 0, RunFromTheLoopTimer), 0u);
}

// Any box or modal dialog of the program disables the frame, all its floating frames and its other
// windows shown (a popup, a dialog under it) while it is up, whichever of its windows owns it (a docked
// bar, a floating bar, a popup of the frame), also through a nested box, and enables again only those
// that were enabled before; the activation goes back to the window that had it. A popup shown and a
// floating frame made under a box are held the same. A box told to the queue in a dialog's loop (a real
// box) is owned by that dialog and holds it: an operator's click on the dialog's OK under the box is not
// taken, and after the answer the dialog is enabled and active again. No box is given a disabled owner,
// and a real box given one (which enables its owner when it ends) leaves it disabled.
TEST_F(ProgramWindowsTest, ABoxOrDialogOfAnyOfTheFramesWindowsDisablesAllTheProgramsOtherWindows)
{
    // Under the outer box or dialog: the states, a nested box of the frame, the states after it.
    std::vector<std::string> seen;
    HWND hDialog = nullptr;
    HWND hPrompt = nullptr; // the dialog's own prompt, a real box owned by it
    auto nameOf = [&](HWND hWnd)
    {
        return hWnd == hDialog            ? "the dialog"
               : hWnd == hPrompt          ? "the prompt"
               : hWnd == m_pFrame->m_hWnd ? "the frame"
                                          : "another window";
    };
    auto underModal = [&]
    {
        seen.push_back(States(hDialog));
        m_pFrame->MessageBox("nested");
        seen.push_back(States(hDialog));
    };
    AFX_MSGBOX_HOOK previousHook = AfxSetMessageBoxHook(
        [&](HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
        {
            const CString strText(lpszText);
            if (strText == "real" || strText == "queued")
                return ::MessageBoxA(hWndOwner, lpszText, lpszCaption, nType);
            if (strText == "outer")
                underModal();
            else
                seen.push_back(States(hDialog));
            return IDOK;
        });
    CColorDialog::SetModalHook(
        [&](CColorDialog&)
        {
            underModal();
            return IDCANCEL;
        });
    auto dialogOf = [&](CWnd* pOwner)
    {
        ModalScript script;
        script.Then("Modal",
                    [&](HWND hDlg)
                    {
                        underModal();
                        ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
                    });
        CDialog dlg(IDD_TEST_MODAL, pOwner);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Done());
    };
    // The dialog tells a box to the queue; under the box an operator clicks the dialog's OK, then answers
    // the box; then the dialog is cancelled.
    auto queuedBoxInDialogOf = [&](CWnd* pOwner)
    {
        HWND hBox = nullptr;
        ModalScript script;
        script.Then("Modal",
                    [&](HWND hDlg)
                    {
                        hDialog = hDlg;
                        ::SetWindowPos(hDlg, nullptr, 900, 600, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                        AfxPostMessageBox("queued");
                    });
        script.Then(AfxGetAppName(),
                    [&](HWND hWnd)
                    {
                        hBox = hWnd;
                        EXPECT_STREQ(nameOf(::GetWindow(hBox, GW_OWNER)), "the dialog");
                        underModal();
                        ::SetWindowPos(hBox, nullptr, 1400, 100, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                        ClickWithTheMouse(::GetDlgItem(hDialog, IDOK));
                    });
        // The next tick comes after the click's messages: the box's loop has handled them.
        script.Then(AfxGetAppName(), [&](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); });
        script.Then("Modal",
                    [&](HWND hDlg)
                    {
                        EXPECT_FALSE(::IsWindow(hBox));
                        EXPECT_EQ(States(hDlg), "----+");
                        EXPECT_STREQ(nameOf(::GetActiveWindow()), "the dialog");
                        ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
                    });
        CDialog dlg(IDD_TEST_MODAL, pOwner);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "the click under the box was taken";
        EXPECT_TRUE(script.Done());
    };
    // A real box of the frame while the popup is active: the activation goes back to the popup after it.
    auto realBoxWhileThePopupIsActive = [&]
    {
        m_popup.SetActiveWindow();
        ModalScript script;
        script.Then(AfxGetAppName(),
                    [&](HWND hBox)
                    {
                        underModal();
                        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                    });
        EXPECT_EQ(m_pFrame->MessageBox("real"), IDOK);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(::GetActiveWindow(), m_popup.m_hWnd) << "the activation is not back on the popup";
    };
    // In a dialog of the frame, a real box of the frame, which the dialog disabled: the frame stays
    // disabled after it. A bar floated in the box's loop stays disabled until the dialog has gone too;
    // then it is docked again.
    auto realBoxOfTheFrameInADialog = [&](bool bFloatTheThirdBar)
    {
        ModalScript script;
        script.Then("Modal",
                    [&](HWND hDlg)
                    {
                        hDialog = hDlg;
                        RunFromTheLoop(
                            [&]
                            {
                                m_pFrame->MessageBox("real");
                                seen.push_back(States(hDialog));
                                ::PostMessageA(hDialog, WM_COMMAND, IDCANCEL, 0);
                            });
                    });
        script.Then(AfxGetAppName(),
                    [&](HWND hBox)
                    {
                        if (bFloatTheThirdBar)
                            m_pFrame->FloatControlBar(&m_bars[2], CPoint(500, 300));
                        underModal();
                        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                    });
        CDialog dlg(IDD_TEST_MODAL, m_pFrame);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Done());
        if (bFloatTheThirdBar)
        {
            seen.push_back(States());
            m_pFrame->DockControlBar(&m_bars[2], AFX_IDW_DOCKBAR_RIGHT);
        }
    };
    // In a dialog of the frame, the dialog's own prompt (not a box of the program, as a common dialog's)
    // is up when a box is told to the queue: the box is owned by the prompt; after its answer the frame
    // and the dialog under the prompt are still disabled.
    auto queuedBoxUnderThePromptOfADialog = [&]
    {
        ModalScript script;
        script.Then("Modal",
                    [&](HWND hDlg)
                    {
                        hDialog = hDlg;
                        RunFromTheLoop(
                            [&]
                            {
                                ::MessageBoxA(hDialog, "replace?", "prompt", MB_OKCANCEL);
                                seen.push_back(States(hDialog));
                                ::PostMessageA(hDialog, WM_COMMAND, IDCANCEL, 0);
                            });
                    });
        script.Then("prompt",
                    [&](HWND hWnd)
                    {
                        hPrompt = hWnd;
                        AfxPostMessageBox("queued");
                    });
        script.Then(AfxGetAppName(),
                    [&](HWND hBox)
                    {
                        EXPECT_STREQ(nameOf(::GetWindow(hBox, GW_OWNER)), "the prompt");
                        underModal();
                        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                    });
        script.Then("prompt",
                    [&](HWND hWnd)
                    {
                        seen.push_back(States(hDialog));
                        ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
                    });
        CDialog dlg(IDD_TEST_MODAL, m_pFrame);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Done());
        hPrompt = nullptr;
    };
    // The popup hidden when a real box of the frame comes; in the box's loop it is shown and the third
    // bar floated; after the answer the bar is docked again.
    auto popupShownAndBarFloatedInARealBox = [&]
    {
        m_popup.ShowWindow(SW_HIDE);
        ModalScript script;
        script.Then(AfxGetAppName(),
                    [&](HWND hBox)
                    {
                        m_popup.ShowWindow(SW_SHOWNOACTIVATE);
                        m_pFrame->FloatControlBar(&m_bars[2], CPoint(500, 300));
                        underModal();
                        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                    });
        EXPECT_EQ(m_pFrame->MessageBox("real"), IDOK);
        EXPECT_TRUE(script.Done());
        seen.push_back(States());
        m_pFrame->DockControlBar(&m_bars[2], AFX_IDW_DOCKBAR_RIGHT);
    };
    // A dialog disables its owner's window itself; a hook standing in for a box or a common dialog
    // leaves the owner's window as it is, which the system's box would disable, and which the nested box
    // of the frame holds.
    const struct
    {
        const char* pszName;
        std::function<void()> run;
        const char* pszUnder;
        const char* pszUnderNested;
        std::vector<std::string> after = {}; // seen after the inner box, in the dialog
    } modals[] = {
        {"message box of a docked bar", [&] { m_bars[2].MessageBox("outer"); }, "+---", "+---"},
        {"modal dialog of a docked bar", [&] { dialogOf(&m_bars[2]); }, "----", "----"},
        {"modal dialog of a floating bar", [&] { dialogOf(&m_bars[0]); }, "----", "----"},
        {"modal dialog of a popup", [&] { dialogOf(&m_popup); }, "----", "----"},
        {"colour dialog of a popup", [&] { CColorDialog(0, 0, &m_popup).DoModal(); }, "---+", "----"},
        {"message box of a popup", [&] { m_popup.MessageBox("outer"); }, "---+", "----"},
        {"real message box of the frame, the popup active", realBoxWhileThePopupIsActive, "----", "----"},
        {"queued box in a modal dialog of the frame", [&] { queuedBoxInDialogOf(m_pFrame); }, "-----",
         "-----"},
        {"queued box in a modal dialog of a floating bar", [&] { queuedBoxInDialogOf(&m_bars[0]); }, "-----",
         "-----"},
        {"queued box in a modal dialog of a popup", [&] { queuedBoxInDialogOf(&m_popup); }, "-----", "-----"},
        {"real box of the disabled frame in a modal dialog of the frame",
         [&] { realBoxOfTheFrameInADialog(false); },
         "-----",
         "-----",
         {"----+"}},
        {"queued box under the own prompt of a modal dialog of the frame",
         queuedBoxUnderThePromptOfADialog,
         "-----",
         "-----",
         {"-----", "----+"}},
        {"popup shown and bar floated in a real box of the frame",
         popupShownAndBarFloatedInARealBox,
         "-----",
         "-----",
         {"++-++"}},
        {"bar floated in a real box in a modal dialog of the frame",
         [&] { realBoxOfTheFrameInADialog(true); },
         "------",
         "------",
         {"-----+", "++-++"}},
    };
    for (const auto& modal : modals)
    {
        SCOPED_TRACE(modal.pszName);
        seen.clear();
        hDialog = nullptr;
        modal.run();
        std::vector<std::string> expected{modal.pszUnder, modal.pszUnderNested, modal.pszUnder};
        expected.insert(expected.end(), modal.after.begin(), modal.after.end());
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(States(), "++-+");
    }
    CColorDialog::SetModalHook(nullptr);
    AfxSetMessageBoxHook(std::move(previousHook));
}
} // namespace
