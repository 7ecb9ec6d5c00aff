// The browse control: folder and file dialogs answered through the framework's seams (a folder, a file,
// several files, nothing on Cancel), the path shown and kept, the start path of the next dialog, the
// page hook on every change of the path, the browse notification and click, layout by the style bits,
// and the button's picture.
#include "ClientPicture.h"

#include "controls/CPathBrowseCtrl.h"
#include "controls/CPathBrowseHost.h"
#include "framework/AfxFolderDialog.h"
#include "framework/CFileDialog.h"
#include "framework/CWinApp.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The control's id: the parent's BN_CLICKED entry and the dialog-template button both use it.
constexpr UINT ID_BROWSE = 1201;
constexpr DWORD STYLE_DOCUMENTATION = 0xE6; // folder, editable, picture three, flat
constexpr DWORD STYLE_PROGRAMS = 0x66;      // file, editable, picture three, flat
constexpr DWORD STYLE_DEFAULT = 0x0A;       // file, read-only, picture one

// The registered message that carries a browse result; the parent's message map routes it.
const UINT s_nBrowseNotify = CPathBrowseCtrl::GetBrowseNotifyMessage();

// The page's dialog as the control sees it: its parent, with the page hooks.
class CBrowseParent : public CWnd, public CPathBrowseHost
{
public:
    struct Hook
    {
        UINT nNotifyCode;
        std::string strText;
    };
    // Each OnPathBrowseChange call records the notification code and the edit's text at that
    // moment.
    std::vector<Hook> m_hooks;
    // wParam and lParam of each browse notification: the Browse result and the control's address.
    std::vector<std::pair<WPARAM, LPARAM>> m_notifications;
    int m_nClicks = 0;

    // Reads the text when called, so each record shows the path as it was at that change.
    void OnPathBrowseChange(UINT nNotifyCode, CEdit* pEdit) override
    {
        CString strText;
        pEdit->GetWindowText(strText);
        m_hooks.push_back({nNotifyCode, (LPCSTR)strText});
    }

protected:
    afx_msg LRESULT OnBrowseNotify(WPARAM wParam, LPARAM lParam)
    {
        m_notifications.emplace_back(wParam, lParam);
        return 0;
    }
    // Counts the control's BN_CLICKED; the control posts it, so tests pump messages before reading
    // the count.
    afx_msg void OnBrowseClicked() { ++m_nClicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBrowseParent, CWnd)
ON_REGISTERED_MESSAGE(s_nBrowseNotify, OnBrowseNotify)
ON_BN_CLICKED(ID_BROWSE, OnBrowseClicked)
END_MESSAGE_MAP()

// Stands in for the folder dialog's window: records the start selection and the title it is given.
class CFolderDialogStandIn : public CWnd
{
public:
    std::string m_strSelection;

protected:
    // Records the path of BFFM_SETSELECTIONA; the dialog's title is read from this window's text
    // instead.
    afx_msg LRESULT OnSetSelection(WPARAM, LPARAM lParam)
    {
        m_strSelection = reinterpret_cast<LPCSTR>(lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFolderDialogStandIn, CWnd)
ON_MESSAGE(BFFM_SETSELECTIONA, OnSetSelection)
END_MESSAGE_MAP()

// The shell item of an existing folder, as the folder dialog returns it.
PIDLIST_ABSOLUTE FolderItem(LPCSTR lpszPath)
{
    return ::ILCreateFromPathA(lpszPath);
}

// Answers the file dialog as it does after OK: lpszResult is its name buffer ("dir\0a\0b\0\0" for several).
INT_PTR AnswerFiles(CFileDialog& dlg, const char* pResult, size_t cbResult, WORD nFileOffset,
                    DWORD dwFlags = 0)
{
    // Copies cbResult bytes, so the embedded NULs and the final ones are kept; the control's
    // buffer must hold them all.
    std::memcpy(dlg.m_ofn.lpstrFile, pResult, cbResult);
    dlg.m_ofn.nFileOffset = nFileOffset;
    dlg.m_ofn.Flags |= dwFlags;
    // IDOK, as the modal dialog returns on OK.
    return IDOK;
}

class PathBrowse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, "page", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr));
        // The control falls back to the main window when it is created without a parent, as the
        // last test shows.
        AfxGetApp()->m_pMainWnd = &m_parent;
    }
    void TearDown() override
    {
        // The hooks are global and are removed after each test, so none outlives the captures of
        // its lambda.
        AfxSetBrowseForFolderHook(nullptr);
        CFileDialog::SetModalHook(nullptr);
        AfxGetApp()->m_pMainWnd = nullptr;
        m_parent.DestroyWindow();
    }
    void Create(DWORD dwStyleBits, UINT nNotifyCode)
    {
        m_browse.SetHost(m_parent);
        // The control is 300 by 22 pixels, the client size the layout test reckons with.
        ASSERT_TRUE(m_browse.Create(CRect(10, 10, 310, 32), &m_parent, ID_BROWSE, dwStyleBits, nNotifyCode));
    }
    std::string EditText() const
    {
        CString str;
        // GetEdit is not const, hence the cast.
        const_cast<CPathBrowseCtrl&>(m_browse).GetEdit().GetWindowText(str);
        return (LPCSTR)str;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // GetNames is a list of NUL-terminated names ended by an empty one.
        for (const char* p = m_browse.GetNames(); *p; p += std::strlen(p) + 1)
            names.push_back(p);
        return names;
    }

    CBrowseParent m_parent;
    CPathBrowseCtrl m_browse;
};

TEST_F(PathBrowse, FolderModeReturnsTheChosenFolderAndNothingOnCancel)
{
    Create(STYLE_DOCUMENTATION, 180);
    // The flags reach the dialog as set, which seen.ulFlags checks.
    m_browse.SetFolderDialogFlags(0x141);
    m_browse.SetFolderPrompt("Bitte wählen Sie ein Verzeichnis:");
    BROWSEINFOA seen = {};
    // The hook keeps a copy of the BROWSEINFOA the control fills in and answers with an existing
    // folder.
    AfxSetBrowseForFolderHook(
        [&](BROWSEINFOA& bi)
        {
            seen = bi;
            return FolderItem("C:\\windows");
        });
    EXPECT_EQ(m_browse.Browse(), CPathBrowseCtrl::BROWSE_CHOSEN);
    EXPECT_EQ(seen.hwndOwner, m_parent.m_hWnd);
    EXPECT_STREQ(seen.lpszTitle, "Bitte wählen Sie ein Verzeichnis:");
    EXPECT_EQ(seen.ulFlags, 0x141u);
    // Compared without case, since the path comes back from the shell item.
    EXPECT_STRCASEEQ(EditText().c_str(), "C:\\windows");
    int iStart = -1, iEnd = -1;
    // After a choice the whole text is selected.
    m_browse.GetEdit().GetSel(iStart, iEnd);
    EXPECT_EQ(iStart, 0);
    EXPECT_EQ(iEnd, (int)EditText().size());
    EXPECT_EQ(m_browse.GetNamesCount(), 1);
    EXPECT_EQ(Names(), std::vector<std::string>{EditText()});
    // A folder choice leaves the read-only preference off.
    EXPECT_FALSE(m_browse.GetReadOnlyPref());
    ASSERT_EQ(m_parent.m_hooks.size(), 1u);
    // The hook gets the notification code given to Create, with the edit already showing the
    // chosen path.
    EXPECT_EQ(m_parent.m_hooks[0].nNotifyCode, 180u);
    EXPECT_EQ(m_parent.m_hooks[0].strText, EditText());
    ASSERT_EQ(m_parent.m_notifications.size(), 1u);
    EXPECT_EQ(m_parent.m_notifications[0].first, (WPARAM)CPathBrowseCtrl::BROWSE_CHOSEN);
    EXPECT_EQ(m_parent.m_notifications[0].second, (LPARAM)&m_browse);

    const std::string strChosen = EditText();
    // A null item is the dialog's answer to Cancel.
    AfxSetBrowseForFolderHook([](BROWSEINFOA&) { return PIDLIST_ABSOLUTE(nullptr); });
    EXPECT_EQ(m_browse.Browse(), CPathBrowseCtrl::BROWSE_CANCELLED);
    EXPECT_EQ(EditText(), strChosen);
    EXPECT_EQ(Names(), std::vector<std::string>{strChosen});
    // Cancel keeps the text and names and calls no hook, but still sends a notification.
    EXPECT_EQ(m_parent.m_hooks.size(), 1u);
    ASSERT_EQ(m_parent.m_notifications.size(), 2u);
    EXPECT_EQ(m_parent.m_notifications[1].first, (WPARAM)CPathBrowseCtrl::BROWSE_CANCELLED);
}

TEST_F(PathBrowse, FolderDialogStartsAtThePreviousPathOrTheTypedOne)
{
    Create(STYLE_DOCUMENTATION, 181);
    // The file dialog's title also serves as the folder dialog's, as the window text check shows.
    m_browse.SetFileDialogTitle("Diagramme");
    m_browse.SetPathText("C:\\Messung\\Diagramme");
    CFolderDialogStandIn dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    AfxSetBrowseForFolderHook(
        [&](BROWSEINFOA& bi)
        {
            // Calls the control's callback as the open dialog would; the callback sets the start
            // selection and the title on dialog.
            bi.lpfn(dialog.m_hWnd, BFFM_INITIALIZED, 0, bi.lParam);
            return PIDLIST_ABSOLUTE(nullptr);
        });
    struct Case
    {
        const char *pszTyped, *pszStart;
    } cases[] = {{nullptr, "C:\\Messung\\Diagramme"},
                 {"c:\\MESSUNG\\diagramme", "C:\\Messung\\Diagramme"}, // letter case alone is no edit
                 {"D:\\Bilder", "D:\\Bilder"}};
    for (const Case& c : cases)
    {
        if (c.pszTyped != nullptr)
            m_browse.GetEdit().SetWindowText(c.pszTyped);
        // Cleared so that each case shows the selection of its own Browse.
        dialog.m_strSelection.clear();
        EXPECT_EQ(m_browse.Browse(), CPathBrowseCtrl::BROWSE_CANCELLED);
        EXPECT_EQ(dialog.m_strSelection, c.pszStart);
        CString strTitle;
        dialog.GetWindowText(strTitle);
        EXPECT_EQ(strTitle, "Diagramme");
    }
    dialog.DestroyWindow();
}

TEST_F(PathBrowse, FileModeReturnsOneOrSeveralFilesAndNothingOnCancel)
{
    Create(STYLE_PROGRAMS, 311);
    // The filter's parts are separated by '|'; STREQ on lpstrFilter stops at the first NUL, so its
    // first part must be the description alone.
    m_browse.SetFileFilter("Executables (*.bat,*.exe)|*.bat;*.exe||");
    m_browse.SetFileDialogTitle("Startprogramm");
    m_browse.SetPathText("C:\\Tools\\alt.bat");
    CFileDialog::SetModalHook(
        [&](CFileDialog& dlg)
        {
            EXPECT_TRUE(dlg.IsOpenFileDialog());
            // The dialog opens at the current path.
            EXPECT_STREQ(dlg.m_ofn.lpstrFile, "C:\\Tools\\alt.bat");
            EXPECT_STREQ(dlg.m_ofn.lpstrTitle, "Startprogramm");
            EXPECT_STREQ(dlg.m_ofn.lpstrFilter, "Executables (*.bat,*.exe)");
            EXPECT_TRUE(dlg.m_ofn.Flags & OFN_ALLOWMULTISELECT);
            EXPECT_EQ(dlg.m_ofn.hwndOwner, m_parent.m_hWnd);
            static const char szOne[] = "C:\\Tools\\start.bat";
            return AnswerFiles(dlg, szOne, sizeof(szOne), 9);
        });
    EXPECT_EQ(m_browse.Browse(), CPathBrowseCtrl::BROWSE_CHOSEN);
    EXPECT_EQ(EditText(), "C:\\Tools\\start.bat");
    EXPECT_EQ(m_browse.GetNamesCount(), 1);
    EXPECT_EQ(m_parent.m_hooks.back().nNotifyCode, 311u);
    EXPECT_EQ(m_parent.m_hooks.back().strText, "C:\\Tools\\start.bat");

    CFileDialog::SetModalHook(
        [](CFileDialog& dlg)
        {
            // The directory and the names are separated by NULs, which the control splits into
            // full paths.
            static const char szSeveral[] = "C:\\Tools\0a.exe\0b.bat\0";
            // OFN_READONLY in the answer turns on the read-only preference.
            return AnswerFiles(dlg, szSeveral, sizeof(szSeveral), 9, OFN_READONLY);
        });
    EXPECT_EQ(m_browse.Browse(), CPathBrowseCtrl::BROWSE_CHOSEN);
    EXPECT_EQ(m_browse.GetNamesCount(), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C:\\Tools\\a.exe", "C:\\Tools\\b.bat"}));
    // Each sizeof counts its NUL: 15 + 15, plus 1 for the list's closing NUL, makes 31 bytes.
    EXPECT_EQ(m_browse.GetNamesLength(), (int)(sizeof("C:\\Tools\\a.exe") + sizeof("C:\\Tools\\b.bat") + 1));
    // The edit shows the first name.
    EXPECT_EQ(EditText(), "C:\\Tools\\a.exe");
    EXPECT_TRUE(m_browse.GetReadOnlyPref());

    CFileDialog::SetModalHook([](CFileDialog&) { return (INT_PTR)IDCANCEL; });
    // Cancel keeps the names of the last choice.
    EXPECT_EQ(m_browse.Browse(), CPathBrowseCtrl::BROWSE_CANCELLED);
    EXPECT_EQ(EditText(), "C:\\Tools\\a.exe");
    EXPECT_EQ(m_browse.GetNamesCount(), 2);
}

TEST_F(PathBrowse, ASecondBrowseWhileADialogIsOpenReturnsAtOnce)
{
    Create(STYLE_PROGRAMS, 312);
    int nDialogs = 0;
    int nInner = 0;
    // The inner Browse runs while the outer one's dialog is open.
    CFileDialog::SetModalHook(
        [&](CFileDialog&)
        {
            ++nDialogs;
            nInner = m_browse.Browse();
            return (INT_PTR)IDCANCEL;
        });
    EXPECT_EQ(m_browse.Browse(), CPathBrowseCtrl::BROWSE_CANCELLED);
    EXPECT_EQ(nDialogs, 1);
    // The inner call opened no dialog and reports Cancel.
    EXPECT_EQ(nInner, CPathBrowseCtrl::BROWSE_CANCELLED);
}

TEST_F(PathBrowse, ClickEnterAndSpaceBrowseAndPostTheClick)
{
    // Notification code 0.
    Create(STYLE_PROGRAMS, 0);
    int nDialogs = 0;
    CFileDialog::SetModalHook(
        [&](CFileDialog&)
        {
            ++nDialogs;
            return (INT_PTR)IDCANCEL;
        });
    const CPoint ptButton = m_browse.GetButtonRect().CenterPoint();
    // The button's centre, in the control's client coordinates.
    const LPARAM lButton = MAKELPARAM(ptButton.x, ptButton.y);
    m_browse.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lButton);
    EXPECT_TRUE(m_browse.IsPressed());
    m_browse.SendMessage(WM_LBUTTONUP, 0, lButton);
    EXPECT_FALSE(m_browse.IsPressed());
    EXPECT_EQ(nDialogs, 1);

    MSG msg = {m_browse.GetEdit().m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // The control consumes Enter in the edit and browses.
    EXPECT_TRUE(m_browse.PreTranslateMessage(&msg));
    EXPECT_EQ(nDialogs, 2);
    // Pressing Space shows the button down, and the release browses.
    m_browse.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(m_browse.IsPressed());
    m_browse.SendMessage(WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(nDialogs, 3);
    // Each of the three browses posts a click, which only arrives while messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return m_parent.m_nClicks == 3; }));
    // No notification id: no browse notification.
    EXPECT_TRUE(m_parent.m_notifications.empty());

    // Released outside the button: no dialog.
    m_browse.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lButton);
    // (2, 2) lies outside the button.
    m_browse.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(nDialogs, 3);
}

TEST_F(PathBrowse, TypingCallsThePageHookOnEveryKeystrokeAReadOnlyFieldOnlyOnBrowse)
{
    Create(STYLE_PROGRAMS, 312);
    // lParam 1 is the repeat count of one keystroke.
    m_browse.GetEdit().SendMessage(WM_CHAR, 'C', 1);
    m_browse.GetEdit().SendMessage(WM_CHAR, ':', 1);
    ASSERT_EQ(m_parent.m_hooks.size(), 2u);
    EXPECT_EQ(m_parent.m_hooks[0].strText, "C");
    EXPECT_EQ(m_parent.m_hooks[1].strText, "C:");
    EXPECT_EQ(m_parent.m_hooks[1].nNotifyCode, 312u);
    // GetCurrentPath follows the typed text.
    EXPECT_EQ(m_browse.GetCurrentPath(), "C:");

    CPathBrowseCtrl readOnly;
    readOnly.SetHost(m_parent);
    // 0x8A is STYLE_DEFAULT plus the bit that also separates STYLE_DOCUMENTATION from
    // STYLE_PROGRAMS; its Browse goes through the folder hook.
    ASSERT_TRUE(readOnly.Create(CRect(10, 40, 310, 62), &m_parent, 1202, 0x8A, 220));
    m_parent.m_hooks.clear();
    // A read-only edit takes no typing, so no hook is called.
    readOnly.GetEdit().SendMessage(WM_CHAR, 'C', 1);
    EXPECT_TRUE(m_parent.m_hooks.empty());
    AfxSetBrowseForFolderHook([](BROWSEINFOA&) { return FolderItem("C:\\windows"); });
    EXPECT_EQ(readOnly.Browse(), CPathBrowseCtrl::BROWSE_CHOSEN);
    // Browse still calls the hook once, with this control's code 220.
    ASSERT_EQ(m_parent.m_hooks.size(), 1u);
    EXPECT_EQ(m_parent.m_hooks[0].nNotifyCode, 220u);
}

// The text is selected while the field has the focus and no longer once the focus has left it; the
// selection timer does one step after each change of the focus and stops.
TEST_F(PathBrowse, TheTextIsSelectedWhileTheFieldHasTheFocusOneTimerStepPerChange)
{
    Create(STYLE_PROGRAMS, 0);
    // Shown so that the edits can take the focus.
    m_parent.ShowWindow(SW_SHOW);
    CEdit& edit = m_browse.GetEdit();
    edit.SetWindowText("C:\\windows");
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 310, 62), &m_parent, 1202));
    auto selection = [&]
    {
        DWORD dwStart = 0;
        DWORD dwEnd = 0;
        edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        return std::make_pair(dwStart, dwEnd);
    };
    // C:\windows is 10 characters long.
    const auto whole = std::make_pair(DWORD(0), DWORD(10));
    // Two rounds show that the behaviour repeats on each change of focus.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        edit.SetFocus();
        EXPECT_TRUE(PumpUntil([&] { return selection() == whole; })) << "round " << iRound;
        other.SetFocus();
        // Once the focus has left, start and end meet.
        EXPECT_TRUE(PumpUntil([&] { return selection().first == selection().second; })) << "round " << iRound;
        // KillTimer fails because the selection timer has already stopped itself.
        EXPECT_FALSE(::KillTimer(m_browse.GetSafeHwnd(), CPathBrowseCtrl::TIMER_SELECTION));
    }
    other.DestroyWindow();
}

// The hook is the page the control lies on, whatever the main window is.
TEST_F(PathBrowse, ThePageHookIsTheControlsParent)
{
    CBrowseParent mainWindow;
    ASSERT_TRUE(
        mainWindow.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    AfxGetApp()->m_pMainWnd = &mainWindow;
    // m_parent stays the control's parent while mainWindow is the main window.
    Create(STYLE_PROGRAMS, 311);
    m_browse.GetEdit().SendMessage(WM_CHAR, 'C', 1);
    EXPECT_EQ(m_parent.m_hooks.size(), 1u);
    EXPECT_TRUE(mainWindow.m_hooks.empty());
    // The main window goes back to m_parent before mainWindow is destroyed, as TearDown expects.
    AfxGetApp()->m_pMainWnd = &m_parent;
    mainWindow.DestroyWindow();
}

TEST_F(PathBrowse, StyleBitsLayTheButtonOutAndRemakeTheEditKeepingItsText)
{
    Create(STYLE_DEFAULT, 0);
    const CRect rcClient(0, 0, 300, 22);
    // Default style: a 27-pixel button on the right of the 300 by 22 client, with the edit filling
    // the rest.
    EXPECT_EQ(m_browse.GetButtonRect(), CRect(300 - 27, 0, 300, 22));
    EXPECT_EQ(m_browse.GetEditRect(), CRect(0, 0, 300 - 27, 22));
    // A 16 by 16 content rectangle, 5 pixels into the button and 3 down.
    EXPECT_EQ(m_browse.GetContentRect(), CRect(273 + 5, 3, 273 + 5 + 16, 19));
    m_browse.SetPathText("C:\\Tools\\start.bat");
    EXPECT_TRUE(m_browse.GetEdit().GetStyle() & ES_READONLY);

    // An editable style remakes the edit without ES_READONLY, keeps its text and places it over
    // the edit rectangle.
    m_browse.SetStyleBits(STYLE_PROGRAMS);
    EXPECT_FALSE(m_browse.GetEdit().GetStyle() & ES_READONLY);
    EXPECT_EQ(EditText(), "C:\\Tools\\start.bat");
    CRect rcEdit;
    m_browse.GetEdit().GetWindowRect(rcEdit);
    m_browse.ScreenToClient(rcEdit);
    EXPECT_EQ(rcEdit, m_browse.GetEditRect());

    // PBS_BUTTON_LEFT moves the button to x 0..27.
    m_browse.SetStyleBits(STYLE_PROGRAMS | PBS_BUTTON_LEFT);
    EXPECT_EQ(m_browse.GetButtonRect(), CRect(0, 0, 27, 22));
    EXPECT_EQ(m_browse.GetEditRect(), CRect(27, 0, 300, 22));
    // Resizing to 200 by 30 lays the parts out again.
    m_browse.MoveWindow(10, 10, 200, 30);
    EXPECT_EQ(m_browse.GetEditRect(), CRect(27, 0, 200, 30));
}

// A button of a dialog template: its text becomes the caption, which sizes the button.
TEST_F(PathBrowse, AnAttachedButtonTakesItsTextAsCaption)
{
    // A plain 300 by 22 button with a caption, made as a dialog template would make it.
    HWND hButton = ::CreateWindowExA(0, "BUTTON", "Durchsuchen...", WS_CHILD | WS_VISIBLE, 10, 10, 300, 22,
                                     m_parent.m_hWnd, (HMENU)(UINT_PTR)ID_BROWSE, nullptr, nullptr);
    // The style bits are set before SubclassWindow.
    m_browse.SetStyleBits(PBS_EDITABLE);
    ASSERT_TRUE(m_browse.SubclassWindow(hButton));
    // The caption leaves the window text, which is empty after subclassing.
    EXPECT_EQ(m_browse.GetWindowTextLength(), 0);
    // The caption makes the button wider than 27 pixels, still ending at the right edge, 300.
    EXPECT_GT(m_browse.GetButtonRect().Width(), 27);
    EXPECT_EQ(m_browse.GetButtonRect().right, 300);
    // One tool, the button.
    EXPECT_EQ(m_browse.GetToolTip().GetToolCount(), 1);
    m_browse.SetButtonTip("Verzeichnis wählen");
    char szTip[80] = {};
    TOOLINFOA ti = {};
    // TTTOOLINFOA_V2_SIZE covers the fields this query uses.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = m_browse.m_hWnd;
    ti.uId = CPathBrowseCtrl::ID_TOOL;
    ti.lpszText = szTip;
    m_browse.GetToolTip().SendMessage(TTM_GETTEXTA, sizeof(szTip), (LPARAM)&ti);
    EXPECT_STREQ(szTip, "Verzeichnis wählen");
}

TEST_F(PathBrowse, TheButtonShowsItsPictureAndFrame)
{
    Create(STYLE_DEFAULT, 0);
    const CRect rcContent = m_browse.GetContentRect();
    const CRect rcButton = m_browse.GetButtonRect();
    // Captures the control's client area under the given name.
    CClientPicture picture(m_browse.m_hWnd, "browse_picture1");
    // Picture one: a yellow folder with a black outline.
    EXPECT_EQ(picture.At(rcContent.left + 4, rcContent.top + 7), RGB(255, 255, 0));
    EXPECT_EQ(picture.At(rcContent.left + 1, rcContent.top + 7), RGB(0, 0, 0));
    // A raised frame: highlight at the top left, dark shadow at the bottom right.
    EXPECT_EQ(picture.At(rcButton.left, rcButton.top), ::GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(picture.At(rcButton.right - 1, rcButton.bottom - 1), ::GetSysColor(COLOR_3DDKSHADOW));

    m_browse.EnableWindow(FALSE);
    // Disabling the control disables its edit too.
    EXPECT_FALSE(m_browse.GetEdit().IsWindowEnabled());
    CClientPicture disabled(m_browse.m_hWnd, "browse_disabled");
    // Disabled, the picture is drawn in white and grey.
    EXPECT_EQ(disabled.At(rcContent.left + 4, rcContent.top + 7), RGB(255, 255, 255));
    EXPECT_EQ(disabled.At(rcContent.left + 1, rcContent.top + 7), RGB(128, 128, 128));
    m_browse.EnableWindow(TRUE);

    // Flat: no frame until the pointer is over the button.
    m_browse.SetStyleBits(STYLE_PROGRAMS);
    // rcContent and rcButton, taken earlier, still apply: the button stays on the right.
    CClientPicture flat(m_browse.m_hWnd, "browse_flat");
    EXPECT_EQ(flat.At(rcButton.left, rcButton.top), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(flat.At(rcContent.left + 7, rcContent.top + 7), RGB(0, 255, 255)); // picture three's lens
}

TEST_F(PathBrowse, CreateWithoutParentNeedsTheMainWindow)
{
    AfxGetApp()->m_pMainWnd = nullptr;
    // With no parent and no main window, Create fails and leaves no window.
    EXPECT_FALSE(m_browse.Create(CRect(0, 0, 100, 20), nullptr, ID_BROWSE, STYLE_DEFAULT, 0));
    EXPECT_EQ(m_browse.m_hWnd, nullptr);
    AfxGetApp()->m_pMainWnd = &m_parent;
    EXPECT_TRUE(m_browse.Create(CRect(0, 0, 100, 20), nullptr, ID_BROWSE, STYLE_DEFAULT, 0));
    // Once there is a main window, it becomes the parent.
    EXPECT_EQ(m_browse.GetParent(), &m_parent);
}
} // namespace
