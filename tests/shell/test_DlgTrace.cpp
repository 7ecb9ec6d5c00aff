// The trace window: appending, scrolling, clearing, hiding, layout, hex dumps, system information and
// a picture of it.
#include "shell/CDlgTrace.h"

#include "FakeEnvironmentSource.h"
#include "framework/CWnd.h"
#include "resources/resource.h"
#include "shell/CEnvironment.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Each test gets a fresh 1000 x 700 frame with the trace dialog created from its template as the
// frame's child; the dialog starts hidden.
class Trace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            m_frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, 30, 40, 1000, 700, nullptr, nullptr));
        // An ASSERT here ends the test before its body, so no test runs against a dialog that
        // failed to create.
        ASSERT_TRUE(m_dlg.Create(IDD_DLG_TRACE, &m_frame));
    }
    // The dialog is destroyed first, while its parent window still exists.
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        m_frame.DestroyWindow();
    }

    // Line breaks come back as "\r\n" here, which is what the expected strings below are built
    // with.
    CString Text() const
    {
        CString str;
        m_dlg.m_richEdit.GetWindowText(str);
        return str;
    }
    // The rectangle is converted to the dialog's client coordinates so it can be compared with a
    // layout worked out from the dialog's client rectangle.
    CRect RichEditRect() const
    {
        CRect rc;
        m_dlg.m_richEdit.GetWindowRect(&rc);
        m_dlg.ScreenToClient(&rc);
        return rc;
    }
    // The line holding the character is between the first visible line and the client's bottom.
    bool IsCharVisible(long nChar) const
    {
        POINTL pt{};
        // Rich edit takes a POINTL pointer in wParam and returns the character's top-left in its
        // own client coordinates.
        m_dlg.m_richEdit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), nChar);
        CRect rcClient;
        m_dlg.m_richEdit.GetClientRect(&rcClient);
        // The 8 pixels require part of the line's height to lie inside the client area, not just
        // its top edge.
        return pt.y >= 0 && pt.y + 8 <= rcClient.bottom;
    }

    // m_frame is declared before m_dlg, so it exists when m_dlg is built with its address, and it
    // is destroyed after it.
    CWnd m_frame;
    CDlgTrace m_dlg{&m_frame};
};

// Paints the window's client area and its child controls into the bitmap's context, each control at
// its place (Wine's PrintWindow leaves the children out).
void RenderClientWithChildren(HWND hWnd, HDC hdc)
{
    // The fill with the dialog face colour covers the area nothing paints, so stale bitmap content
    // does not show between the controls.
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    ::FillRect(hdc, &rcClient, ::GetSysColorBrush(COLOR_3DFACE));
    ::SendMessageA(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
    // GW_CHILD followed by GW_HWNDNEXT walks the dialog's direct children only.
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        // Hidden controls would otherwise be printed into the picture.
        if (!::IsWindowVisible(hChild))
            continue;
        // Both corners go from screen to dialog client coordinates: the RECT is passed as two
        // POINTs.
        RECT rc;
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
        // Moving the viewport origin to the control's corner lets the control paint from (0, 0)
        // and still land at its place. Restoring it after each child stops the offsets from adding
        // up.
        POINT ptOld;
        ::SetViewportOrgEx(hdc, rc.left, rc.top, &ptOld);
        ::SendMessageA(hChild, WM_PRINT, reinterpret_cast<WPARAM>(hdc),
                       PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        ::SetViewportOrgEx(hdc, ptOld.x, ptOld.y, nullptr);
    }
}

// For example, TQ5_BUILD_DIR "/build" gives "Z:/build/tests/shell_trace_window.bmp".
CString PicturePath(const char* pszName)
{
    // The build tree, seen through Wine's drive for the Unix root.
    const char* pszBuild = std::getenv("TQ5_BUILD_DIR");
    // A missing, empty or relative value falls back to the temp directory.
    if (pszBuild && *pszBuild == '/')
        return CString("Z:") + pszBuild + "/tests/" + pszName;
    // GetTempPathA returns the directory with a trailing backslash, so the name is appended
    // directly.
    char szTemp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szTemp);
    return CString(szTemp) + pszName;
}
} // namespace

TEST_F(Trace, CreatedHiddenAndEmpty)
{
    EXPECT_FALSE(m_dlg.IsWindowVisible());
    EXPECT_EQ(m_dlg.m_bShown, 0);
    EXPECT_EQ(m_dlg.m_pEnvironment, nullptr);
    CString strCaption;
    m_dlg.GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Ausgabefenster");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(m_dlg.m_richEdit.GetNewLineCount(FALSE), 0);
}

// Each call appends one line plus "\r\n" and returns the running line count.
TEST_F(Trace, LinesAreAppendedAsTheyAreAndCounted)
{
    EXPECT_EQ(m_dlg.AddTraceLine("void CComPort::COM_CheckConnectionIfQbxUsbTyp \tBEGIN"), 1);
    EXPECT_EQ(m_dlg.AddTraceLinePtr("iWhatToDo = 3"), 2);
    // A caller's text is never a format: percent signs stay.
    EXPECT_EQ(m_dlg.AddTraceLine("100 %s %n %d"), 3);
    // With a null argument, AddTraceLinePtr writes the dialog's own m_strTraceLine, which is
    // formatted here first.
    m_dlg.m_strTraceLine.Format("\t\t\t m_iZMCOMConfgFlow = %d", 17);
    EXPECT_EQ(m_dlg.AddTraceLinePtr(nullptr), 4);
    m_dlg.m_strTraceLine.Empty();
    // The default argument behaves like nullptr, and an empty m_strTraceLine yields a bare "\r\n".
    EXPECT_EQ(m_dlg.AddTraceLinePtr(), 5); // an empty line still gets its break
    EXPECT_EQ(m_dlg.AddTraceLine("ENDE"), 6);
    EXPECT_EQ(Text(),
              "void CComPort::COM_CheckConnectionIfQbxUsbTyp \tBEGIN\r\niWhatToDo = 3\r\n100 %s %n %d\r\n"
              "\t\t\t m_iZMCOMConfgFlow = 17\r\n\r\nENDE\r\n");
}

TEST_F(Trace, ClearingEmptiesTheTextAndRestartsTheCount)
{
    for (int i = 0; i < 5; ++i)
        m_dlg.AddTraceLine("line");
    // The click is sent as a real button would send it: the BN_CLICKED code and the button's HWND
    // in lParam.
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_CLEAR_TRACE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(m_dlg.GetDlgItem(IDC_BTN_CLEAR_TRACE)->GetSafeHwnd()));
    EXPECT_EQ(Text(), "");
    // A count of 1 shows that the line counter was reset along with the text.
    EXPECT_EQ(m_dlg.AddTraceLine("first again"), 1);
}

TEST_F(Trace, OkCancelAndCloseOnlyHide)
{
    // A command of 0 stands for WM_CLOSE in this loop.
    for (UINT nCmd : {(UINT)IDOK, (UINT)IDCANCEL, 0u})
    {
        m_dlg.ShowWindow(SW_SHOW);
        EXPECT_EQ(m_dlg.m_bShown, 1);
        m_dlg.AddTraceLine("kept");
        if (nCmd)
            m_dlg.SendMessage(WM_COMMAND, nCmd);
        else
            m_dlg.SendMessage(WM_CLOSE);
        // Lets posted messages run before the window's state is checked.
        PumpFor(20);
        // The window and its text survive every round, so the three "kept" lines pile up.
        EXPECT_TRUE(m_dlg.IsWindow());
        EXPECT_FALSE(m_dlg.IsWindowVisible()) << nCmd;
        EXPECT_EQ(m_dlg.m_bShown, 0);
    }
    EXPECT_EQ(Text(), "kept\r\nkept\r\nkept\r\n");
}

TEST_F(Trace, RichEditFollowsTheSizeOnceShown)
{
    const CRect rcTemplate = RichEditRect();
    m_dlg.SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    // While the dialog has never been shown, the template's rectangle stays.
    EXPECT_EQ(RichEditRect(), rcTemplate); // never shown yet: left alone

    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    m_dlg.SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    CRect rcClient;
    m_dlg.GetClientRect(&rcClient);
    // The layout is inset 10 at the left, 45 at the top, 5 at the right and 5 at the bottom. For
    // example, a 784 x 561 client area gives (10, 45, 779, 556).
    EXPECT_EQ(RichEditRect(), CRect(10, 45, 10 + rcClient.Width() - 15, 45 + rcClient.Height() - 50));

    // Sized while hidden again: laid out when shown.
    m_dlg.ShowWindow(SW_HIDE);
    m_dlg.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    m_dlg.GetClientRect(&rcClient);
    EXPECT_EQ(RichEditRect(), CRect(10, 45, 10 + rcClient.Width() - 15, 45 + rcClient.Height() - 50));
}

TEST_F(Trace, HoldsMoreThan32KCharacters)
{
    const CString strLine('x', 999);
    for (int i = 0; i < 40; ++i)
        m_dlg.AddTraceLine(strLine);
    // 999 characters plus "\r\n" make 1001 per line, so 40 lines are 40040 characters, above 32K.
    EXPECT_EQ(m_dlg.m_richEdit.GetTextLength(), 40 * 1001);
    EXPECT_EQ(Text().Right(1001), strLine + "\r\n");
}

// Beyond its limit the window keeps the newest lines, whole, and a selection the user made on a line kept
// stays on that line.
TEST_F(Trace, KeepsTheNewestLinesUpToItsLimit)
{
    // Each line is 500 characters. In the window's positions it counts 501, because "\r\n" is one
    // position.
    constexpr int LINE_CHARS = 500;
    constexpr long LINE_POSITIONS = LINE_CHARS + 1; // rich edit positions count a line break as one
    // Enough lines to pass TEXT_KEPT by about twenty lines.
    const int iLines = CDlgTrace::TEXT_KEPT / LINE_CHARS + 20;
    // Each line is "Zeile nnnnn " padded with 'x' to 500 characters. The five digits at offset 6
    // identify the line after the oldest ones are trimmed.
    auto line = [](int i)
    {
        CString str;
        str.Format("Zeile %05d ", i);
        return str + CString('x', LINE_CHARS - str.GetLength());
    };
    for (int i = 0; i < iLines - 1; ++i)
        m_dlg.AddTraceLine(line(i));
    // The number of the line now at the top.
    const int iFirst = std::atoi(Text().Mid(6, 5));
    ASSERT_GT(iFirst, 0) << "the oldest lines went";
    const long nSelected = (iLines - 10 - iFirst) * LINE_POSITIONS;
    m_dlg.m_richEdit.SetSel(nSelected, nSelected + 11);
    ASSERT_EQ(CEnvironment::GetSelectedText(m_dlg.m_richEdit), line(iLines - 10).Left(11));
    // This last line can trigger another trim, which moves every position while the selection must
    // stay on the same text.
    m_dlg.AddTraceLine(line(iLines - 1));

    const CString strText = Text();
    // The text counts 502 characters per line (500 plus "\r\n"), so dividing by 502 and
    // multiplying by 501 gives the kept positions.
    const long nPositions = strText.GetLength() / (LINE_CHARS + 2) * LINE_POSITIONS;
    EXPECT_LE(nPositions, CDlgTrace::TEXT_KEPT);
    // A trim may drop up to TRIM_STEP and then round to a whole line, which is where the lower
    // bound comes from.
    EXPECT_GE(nPositions, CDlgTrace::TEXT_KEPT - CDlgTrace::TRIM_STEP - LINE_POSITIONS);
    // A line cut in the middle would leave 'x' characters at the start.
    EXPECT_EQ(strText.Left(6), "Zeile ") << "whole lines are dropped";
    EXPECT_EQ(strText.Right(LINE_CHARS + 2), line(iLines - 1) + "\r\n");
    EXPECT_EQ(CEnvironment::GetSelectedText(m_dlg.m_richEdit), line(iLines - 10).Left(11));
}

TEST_F(Trace, UserSelectionSurvivesNewLinesAndIsCopiedAsSelected)
{
    for (int i = 0; i < 30; ++i)
    {
        CString str;
        str.Format("Zeile %02d", i);
        m_dlg.AddTraceLine(str);
    }
    // "Zeile 10" up to "Zeile 11" (rich edit positions count a line break as one).
    m_dlg.m_richEdit.SetSel(10 * 9, 11 * 9 + 8);
    m_dlg.AddTraceLine("arrives while the user selects");
    long nStart = 0, nEnd = 0;
    m_dlg.m_richEdit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 90);
    EXPECT_EQ(nEnd, 107);
    // The copied selection carries the break as "\r\n".
    EXPECT_EQ(CEnvironment::GetSelectedText(m_dlg.m_richEdit), "Zeile 10\r\nZeile 11");
    // The new line still goes to the end, although the selection lies elsewhere.
    EXPECT_EQ(Text().Right(32), "arrives while the user selects\r\n");
}

TEST(TraceFormat, HexDumpAndByte)
{
    // The dump is three tabs, the byte count in a width of 3, a colon and a space. Each byte
    // follows as lowercase hex in a width of 2 and a '|', with '\n' only when the flag is true.
    // For example, 0x02 gives " 2|".
    EXPECT_EQ(CDlgTrace::FormatHexDump(CString("\x02\x41\xFF", 3), true), "\t\t\t  3:  2|41|ff|\n");
    // The length constructor keeps the embedded zero byte, which prints as " 0|".
    EXPECT_EQ(CDlgTrace::FormatHexDump(CString("\x00\x10", 2), false), "\t\t\t  2:  0|10|");
    // The prefix is 8 characters and each byte adds 3: 40 bytes give 128, so nothing is cut at
    // that size.
    EXPECT_EQ(CDlgTrace::FormatHexDump(CString('\x7E', 40), false).GetLength(), 8 + 40 * 3);
    EXPECT_EQ(CDlgTrace::FormatHexByte(0xFF), "ff|");
    EXPECT_EQ(CDlgTrace::FormatHexByte(0x0A), " a|");
}

TEST_F(Trace, SystemInformationLines)
{
    // A separator is two tabs and 216 dashes.
    const CString strDash = CString("\t\t") + CString('-', 216);
    const CString strFrame = "\r\n\r\n" + strDash + "\r\n\t\tSystem Informationen\r\n" + strDash + "\r\n";
    const CString strClosing = "\r\n" + strDash + "\r\n\r\n\r\n";
    m_dlg.DumpSystemInfo(nullptr);
    EXPECT_EQ(Text(), strFrame + strClosing);
    // The frame has 5 breaks and the closing 4, which makes 9.
    EXPECT_EQ(m_dlg.m_richEdit.GetNewLineCount(FALSE), 9);

    // One 1920 x 1080 monitor with a 1920 x 1040 work area, and a user name written with a capital
    // letter.
    FakeEnvironmentSource fake;
    fake.SetMonitors({CRect(0, 0, 1920, 1080)}, CRect(0, 0, 1920, 1040));
    fake.m_env["USERNAME"] = CString("Tester");
    CEnvironment env;
    env.SetDecimalSeparatorIds(0, 1);
    env.SetColumnSeparatorIds(0, 1, 2, 3, 4);
    env.CollectSystemInfo(nullptr, nullptr);
    // BN_CLICKED is 0, so the bare ID makes the same wParam as a click.
    m_dlg.SendMessage(WM_COMMAND, IDC_BTN_CLEAR_TRACE);
    m_dlg.DumpSystemInfo(&env);
    EXPECT_EQ(m_dlg.m_pEnvironment, &env);
    // The stored pointer is reused, so the text now holds two dumps.
    m_dlg.DumpSystemInfo(nullptr); // keeps the environment it has
    EXPECT_EQ(m_dlg.m_pEnvironment, &env);

    const CString strText = Text();
    // The first dump starts the text, with the processor count right after the frame.
    EXPECT_EQ(strText.Find(strFrame + "\t\tm_sEnvReg.iNumberOfProcessors\t\t= "), 0);
    CRect rcFrame;
    m_frame.GetWindowRect(&rcFrame);
    CRect rcClient;
    m_frame.GetClientRect(&rcClient);
    CString strWindow, strClient;
    // Every field is %4d. A frame at (30, 40) of 1000 x 700 would read "(  30|  40|1000| 700)".
    strWindow.Format(
        "\t\tm_sEnvReg.rectVirtualScreen\t\t\t= (   0|   0|1920|1080)\r\n\t\trectWindow\t\t\t\t= "
        "(%4d|%4d|%4d|%4d)\r\n",
        (int)rcFrame.left, (int)rcFrame.top, rcFrame.Width(), rcFrame.Height());
    strClient.Format("\t\trectClient\t\t\t\t\t= (   0|   0|%4d|%4d)\r\n\t\tm_sEnvReg.strVersionOS",
                     rcClient.Width(), rcClient.Height());
    EXPECT_GE(strText.Find(strWindow), 0) << strWindow;
    EXPECT_GE(strText.Find(strClient), 0) << strClient;
    // The dump shows the user name in lower case.
    EXPECT_GE(strText.Find("\t\tm_sEnvReg.strUserName\t\t\t= tester\r\n"), 0);
    // Sections of the dump are set apart by blank lines, hence the three breaks before these
    // entries.
    EXPECT_GE(strText.Find("\r\n\r\n\r\n\t\tm_sEnvReg.strLocaleDecimalSeparator\t\t= ','\r\n"), 0);
    EXPECT_GE(strText.Find("\r\n\r\n\r\n\t\tm_strPathApplicationWhereExecuted\t\t= "), 0);
    EXPECT_GE(strText.Find("\t\tm_strPathUserNameOwnFiles\t\t\t= "), 0);
}

TEST_F(Trace, PictureShowsTheNewestLines)
{
    m_dlg.SetWindowPos(nullptr, 50, 50, 720, 420, SWP_NOZORDER | SWP_NOACTIVATE);
    m_dlg.ShowWindow(SW_SHOWNOACTIVATE);
    long nNewest = 0;
    for (int i = 1; i <= 80; ++i)
    {
        CString str;
        str.Format("%02d: --> BOOL CMainFrame::OnDeviceChange(UINT nID = %6i, DWORD lParam = %i)  BEGIN", i,
                   32768, i);
        // The text length counts each "\r\n" as two characters, while rich edit positions count
        // one. Subtracting the i - 1 breaks so far gives the start of the line about to be added.
        // For example, two earlier lines of 80 characters give 164 - 2 = 162.
        nNewest = m_dlg.m_richEdit.GetTextLength() - (i - 1); // rich edit positions: one per line break
        m_dlg.AddTraceLine(str);
        // Every new line has to be scrolled into view as it arrives.
        EXPECT_TRUE(IsCharVisible(nNewest)) << "line " << i;
    }
    // Repaints the dialog and all its children now, so the rich edit's scrolled content is on
    // screen before the capture.
    m_dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);

    // The client area's picture.
    CRect rcClient;
    m_dlg.GetClientRect(&rcClient);
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdcMem = ::CreateCompatibleDC(hdcScreen);
    // The bitmap covers the dialog's client area, in the screen's format.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hdcScreen, rcClient.Width(), rcClient.Height());
    HGDIOBJ hOld = ::SelectObject(hdcMem, hBitmap);
    RenderClientWithChildren(m_dlg, hdcMem);

    // Dark text pixels on the newest line and on the lines above it, inside the rich edit.
    const CRect rcEdit = RichEditRect();
    POINTL ptNewest{};
    m_dlg.m_richEdit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&ptNewest), nNewest);
    // The top of the newest line, in the bitmap's coordinates.
    const int yNewest = rcEdit.top + 2 + ptNewest.y;
    // Counts pixels whose red part is below 100 in rows y0 up to y1. The columns start 4 pixels
    // inside the rich edit and stop 30 short of its right edge.
    auto darkPixels = [&](int y0, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = rcEdit.left + 4; x < rcEdit.right - 30; ++x)
                if (GetRValue(::GetPixel(hdcMem, x, y)) < 100)
                    ++n;
        return n;
    };
    EXPECT_GT(darkPixels(yNewest, yNewest + 12), 50);
    EXPECT_GT(darkPixels(rcEdit.top + 4, yNewest), 500); // earlier lines above it
    ::SelectObject(hdcMem, hOld);
    ::DeleteDC(hdcMem);
    ::ReleaseDC(nullptr, hdcScreen);

    const CString strPath = PicturePath("shell_trace_window.bmp");
    // hBitmap was selected out of the memory DC before this, so it can be saved and then deleted.
    EXPECT_TRUE(CEnvironment::SaveBitmapToFile(&m_dlg, strPath, hBitmap)) << strPath;
    ::DeleteObject(hBitmap);
}
