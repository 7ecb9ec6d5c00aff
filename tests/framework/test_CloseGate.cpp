// The close gate: a close of the main window waits while anything is under way (a box told, a step, a
// modal loop of the thread, the work the program attached) and is posted again once the last of it has
// ended; the work hears of a close once, after the framework's own waits.
#include "TestDialogIds.h"
#include "framework/CCloseGate.h"
#include "framework/CColorDialog.h"
#include "framework/CDialog.h"
#include "framework/CFrameWnd.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CModalFreeStep.h"
#include "framework/CWinApp.h"
#include "framework/CWorkUnderWay.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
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

// A frame as the application's main window, shown.
class CloseGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
        m_pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        m_hFrame = m_pFrame->m_hWnd;
        AfxGetApp()->m_pMainWnd = m_pFrame;
        m_previousHook = AfxSetMessageBoxHook(
            [this](HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
            {
                if (m_onBox)
                    return m_onBox(hWndOwner, lpszText, lpszCaption, nType);
                return ::MessageBoxA(hWndOwner, lpszText, lpszCaption, nType);
            });
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(std::move(m_previousHook));
        CCloseGate::Get().DetachWork(m_work);
        if (::IsWindow(m_hFrame))
        {
            AfxGetApp()->m_pMainWnd = nullptr;
            m_pFrame->DestroyWindow();
        }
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

// Once a modal window of the thread owned by hOwner is shown: WM_CLOSE is posted to hFrame and then
// IDCANCEL to the modal window, so the modal loop handles the close before it ends.
class CCloseInsideTheModalLoop
{
public:
    CCloseInsideTheModalLoop(HWND hFrame, HWND hOwner)
    {
        s_hFrame = hFrame;
        s_hOwner = hOwner;
        s_nTimer = ::SetTimer(nullptr, 0, 15, OnTimer);
    }
    ~CCloseInsideTheModalLoop() { ::KillTimer(nullptr, s_nTimer); }
    CCloseInsideTheModalLoop(const CCloseInsideTheModalLoop&) = delete;
    CCloseInsideTheModalLoop& operator=(const CCloseInsideTheModalLoop&) = delete;

private:
    static BOOL CALLBACK CloseUnderModal(HWND hWnd, LPARAM)
    {
        char szClass[16] = {};
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        if (!::IsWindowVisible(hWnd) || ::GetWindow(hWnd, GW_OWNER) != s_hOwner ||
            CString(szClass) != "#32770")
            return TRUE;
        ::KillTimer(nullptr, s_nTimer);
        ::PostMessageA(s_hFrame, WM_CLOSE, 0, 0);
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        return FALSE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        ::EnumThreadWindows(::GetCurrentThreadId(), CloseUnderModal, 0);
    }
    static inline HWND s_hFrame = nullptr;
    static inline HWND s_hOwner = nullptr;
    static inline UINT_PTR s_nTimer = 0;
};
} // namespace

// A close dispatched by the loop of a dialog, of a real box or of a common dialog does not destroy the
// frame under the loop: it goes on once the loop has returned.
TEST_F(CloseGateTest, AMainWindowsCloseInsideAModalLoopGoesOnOnceTheLoopHasReturned)
{
    const struct
    {
        const char* pszName;
        std::function<INT_PTR()> run;
    } modals[] = {
        {"a dialog's DoModal", [&] { return CDialog(IDD_TEST_MODAL, m_pFrame).DoModal(); }},
        {"a real box", [&] { return (INT_PTR)AfxShowMessageBox(m_hFrame, "Under way", "Box", MB_OKCANCEL); }},
        {"a common dialog", [&] { return CColorDialog(0, 0, m_pFrame).DoModal(); }},
    };
    for (const auto& modal : modals)
    {
        SCOPED_TRACE(modal.pszName);
        if (!::IsWindow(m_hFrame))
            SetUp();
        bool bFrameUnderTheLoop = false;
        {
            const CCloseInsideTheModalLoop closer(m_hFrame, m_hFrame);
            EXPECT_EQ(IDCANCEL, modal.run());
            bFrameUnderTheLoop = ::IsWindow(m_hFrame) != FALSE;
        }
        EXPECT_TRUE(bFrameUnderTheLoop) << "the frame went inside the modal loop";
        EXPECT_TRUE(FrameGoes()) << "the close was lost";
        TearDown();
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
