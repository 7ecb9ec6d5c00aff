// The main frame's diagram bar around an output: floated at the size kind's rectangle and given back its
// docked or floating place and its visibility afterwards; kind 3 leaves it where it is; a second sizing
// before the restore keeps the first place. The message of a diagram that cannot be saved.
#include "framework/AfxRes.h"
#include "resources/resource.h"
#include "app/AppTexts.h"
#include "app/CMainFrame.h"
#include "app/TreeCtrlStruct.h"
#include "charting/CGraphicDisplayWnd.h"
#include "framework/AfxDib.h"
#include "storage/CDiagramSizing.h"
#include "storage/StorageTexts.h"
#include "support/ProgramHarness.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/SystemText.h"

#include <gtest/gtest.h>

#include <string>

class DiagramOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame reads the program's stored settings: none, whatever a program run before in this Wine
        // session stored.
        ASSERT_TRUE(CProgramHarness::ClearSettings());
        // The frame deletes itself with its window.
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        m_hFrame = m_pFrame->GetSafeHwnd();
        m_pFrame->SetWindowPos(nullptr, 0, 0, 1200, 900, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pFrame->ShowWindow(SW_SHOWNA);
        m_pFrame->RecalcLayout();
        // As in the running program, where hiding a bar by hand changes its check state.
        m_pFrame->m_bInitPending = FALSE;
    }
    void TearDown() override
    {
        // Without pages the frame saves no settings.
        m_pFrame->m_bInitPending = TRUE;
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
    }
    CRect Expected(int iKind)
    {
        CRect rc;
        CDiagramSizing::OutputRect(iKind, CEnvironment::GetWorkArea(), m_pFrame->GetVirtualWorkArea(),
                                   m_pFrame->m_sEnvReg.rectVirtualWorkArea, rc);
        CDiagramSizing::CutMargin(rc);
        return rc;
    }
    CRect FloatingFrameRect()
    {
        CRect rc;
        m_pFrame->m_wndViewBarDiagram.GetParentFrame()->GetWindowRect(rc);
        return rc;
    }
    UINT DockBarId() { return m_pFrame->m_wndViewBarDiagram.GetDockBarId(); }
    bool IsBarVisible() { return m_pFrame->m_wndViewBarDiagram.IsVisible() != FALSE; }

    CMainFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
};

TEST_F(DiagramOutputTest, AHiddenDockedBarFloatsAtTheKindsRectangleAndIsDockedAndHiddenAgain)
{
    ASSERT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM), DockBarId());
    ASSERT_FALSE(IsBarVisible());
    const int iCheckState = m_pFrame->m_psTreeCtrlStruct->iCheckState[CHECK_STATE_DIAGRAM];
    for (int iKind :
         {CDiagramSizing::SIZE_WORK_AREA, CDiagramSizing::SIZE_NORMAL, CDiagramSizing::SIZE_PRINT})
    {
        SCOPED_TRACE(iKind);
        const CRect rc = m_pFrame->SizeDiagramForOutput(&iKind);
        EXPECT_EQ(Expected(iKind), rc);
        EXPECT_TRUE(IsBarVisible());
        EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT), DockBarId());
        EXPECT_EQ(rc.TopLeft(), FloatingFrameRect().TopLeft());
        EXPECT_EQ(rc.Size(), m_pFrame->m_wndViewBarDiagram.GetFloatSize());

        m_pFrame->RestoreDiagramAfterOutput();
        EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM), DockBarId());
        EXPECT_FALSE(IsBarVisible());
        EXPECT_EQ(iCheckState, m_pFrame->m_psTreeCtrlStruct->iCheckState[CHECK_STATE_DIAGRAM]);
    }
}

TEST_F(DiagramOutputTest, AFloatingBarReturnsToItsFloatingRectangleEvenAfterASecondSizing)
{
    CViewBarDiagram& bar = m_pFrame->m_wndViewBarDiagram;
    m_pFrame->ShowControlBar(&bar, TRUE, FALSE);
    m_pFrame->FloatControlBar(&bar, CPoint(100, 50), CBRS_ALIGN_TOP);
    bar.SetFloatRect(CRect(100, 50, 500, 350));
    ASSERT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT), DockBarId());
    const CRect rcBefore = FloatingFrameRect();

    int iKind = CDiagramSizing::SIZE_WORK_AREA;
    m_pFrame->SizeDiagramForOutput(&iKind);
    iKind = CDiagramSizing::SIZE_NORMAL;
    m_pFrame->SizeDiagramForOutput(&iKind);
    EXPECT_EQ(Expected(iKind).TopLeft(), FloatingFrameRect().TopLeft());
    m_pFrame->RestoreDiagramAfterOutput();
    EXPECT_EQ(rcBefore, FloatingFrameRect());
    EXPECT_EQ(CSize(400, 300), bar.GetFloatSize());
    EXPECT_TRUE(IsBarVisible());
    // A restore without a sizing changes nothing.
    m_pFrame->RestoreDiagramAfterOutput();
    EXPECT_EQ(rcBefore, FloatingFrameRect());
}

TEST_F(DiagramOutputTest, KindThreeLeavesTheBarWhereItIsButShowsAHiddenOneForTheOutput)
{
    int iKind = CDiagramSizing::SIZE_WINDOW;
    EXPECT_EQ(CRect(), m_pFrame->SizeDiagramForOutput(&iKind));
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM), DockBarId());
    EXPECT_TRUE(IsBarVisible());
    m_pFrame->RestoreDiagramAfterOutput();
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM), DockBarId());
    EXPECT_FALSE(IsBarVisible());
}

namespace
{
std::string Text(UINT nId, int iLanguageOffset)
{
    CString str;
    str.LoadString(nId + static_cast<UINT>(iLanguageOffset));
    return str.GetString();
}
} // namespace

// A diagram that cannot be saved names the file and why: the system's reason for the error code of the
// file call that failed, whatever the thread's last error is by the time the message is made; when no
// file call failed (a diagram window without its chart: no picture to convert), that the diagram could not
// be converted, with no system reason. The diagram pane's tests show which call's code it is given.
TEST_F(DiagramOutputTest, TheSaveFailureNamesTheCauseOfTheCallThatFailed)
{
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    const std::string strFile = std::string(szTemp) + "tq5_app_diagram_not_saved.bmp";
    CGraphicDisplayWnd withoutChart;
    const AfxDibWriteResult notConverted = withoutChart.saveBitmap(strFile.c_str());
    ASSERT_FALSE(notConverted.bWritten);
    ASSERT_EQ(notConverted.dwError, static_cast<DWORD>(ERROR_SUCCESS));
    struct Case
    {
        const char* pszCase;
        DWORD dwError;
    };
    const Case cases[] = {
        {"open", ERROR_SHARING_VIOLATION}, {"write", ERROR_DISK_FULL},
        {"close", ERROR_WRITE_FAULT},      {"move into place", ERROR_ACCESS_DENIED},
        {"no system call", ERROR_SUCCESS},
    };
    const int iLanguage = m_pFrame->m_iLanguageOffset;
    std::string strBefore = Text(IDS_FILE_CANNOT_OPEN, iLanguage);
    strBefore.erase(strBefore.find_last_not_of(' ') + 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        ScriptedMessageBoxes boxes;
        ::SetLastError(ERROR_INVALID_HANDLE);
        m_pFrame->ReportBitmapNotWritten(strFile.c_str(), c.dwError);
        const std::string strReason = c.dwError != ERROR_SUCCESS ? Text(IDS_FILE_SAVE_FAILED_END, iLanguage) +
                                                                       " " + SystemText(c.dwError)
                                                                 : Text(IDS_DIAGRAM_NOT_CONVERTED, iLanguage);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(std::string(boxes.Calls()[0].strText), strBefore + " '" + strFile + "' " + strReason);
    }
}
