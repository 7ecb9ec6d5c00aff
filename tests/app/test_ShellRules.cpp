// Rules of the application shell checked without the running program: the menu texts, the language
// setter, the status prompts and texts, the page cycle, the move limit, the start page's logo
// placement, the port-row names, the restart mutex and the documentation page's storage check.
#include "MenuTexts.h"
#include "RestartMutexOwner.h"
#include "framework/CMenu.h"
#include "resources/resource.h"
#include "app/AppRestart.h"
#include "app/CMainFrame.h"
#include "app/CQbxUsbTq5View.h"
#include "controls/ControlTexts.h"
#include "protocol/Language.h"
#include "storage/CDlgDocumentation.h"
#include "storage/DocumentationStruct.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// CONTROL_TEXTS expands each of its entries through this macro, which keeps only the first
// argument followed by a comma. That lets the same list fill the int array of navigation tree
// items below.
#define TREE_ITEM_ID(name, id) name,

TEST(MainFrameMenu, TextsFollowTheLanguageAndTheDiagnosticAndSpanishCommandsGo)
{
    CMenu menu;
    // Asserted so that the GetSubMenu calls below never run on a menu that did not load.
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    // The third argument true is the variant whose mode submenu comes out with two entries. The
    // call at offset 1000 with false, in the next test, keeps three.
    ASSERT_TRUE(CMainFrame::ApplyMenuTexts(menu, 0, true));
    EXPECT_EQ((std::vector<std::string>{"Datei", "Betriebsart", "Ansicht", "Sprache", "Hilfe"}),
              MenuItemTexts(menu));
    EXPECT_EQ((std::vector<std::string>{"Konfigurationsmodus", "Mess- und Diagrammmodus"}),
              MenuItemTexts(::GetSubMenu(menu, 1)));
    EXPECT_EQ((std::vector<std::string>{"Deutsch", "English", "Francais"}),
              MenuItemTexts(::GetSubMenu(menu, 3)));
    EXPECT_EQ((std::vector<std::string>{"Kanal A", "Kanal B"}),
              MenuItemTexts(::GetSubMenu(::GetSubMenu(menu, 2), 0)));

    // The same menu is relabelled in place. The English texts carry their accelerators after a
    // tab, and the empty string is the separator's text.
    ASSERT_TRUE(CMainFrame::ApplyMenuTexts(menu, 1000, false));
    EXPECT_EQ((std::vector<std::string>{"Save &Measvalue\tCtrl+M", "Save &Diagram\tCtrl+D", "&Print\tCtrl+P",
                                        "", "&Exit\tCtrl+E"}),
              MenuItemTexts(::GetSubMenu(menu, 0)));
    ASSERT_TRUE(CMainFrame::ApplyMenuTexts(menu, 2000, false));
    EXPECT_EQ((std::vector<std::string>{"Allmand", "Anglais", "Francais"}),
              MenuItemTexts(::GetSubMenu(menu, 3)));
    // The French label of the last View entry is expected with "Strg+R" as its accelerator,
    // exactly as written.
    EXPECT_EQ("Rétablir l'a&ffichage\tStrg+R", MenuItemTexts(::GetSubMenu(menu, 2)).back());
}

TEST(MainFrameMenu, WithoutRemovalTheDiagnosticCommandStays)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    CMainFrame::ApplyMenuTexts(menu, 1000, false);
    // Without removal, the mode submenu keeps all three entries, and the language submenu also has
    // three.
    EXPECT_EQ(3, ::GetMenuItemCount(::GetSubMenu(menu, 1)));
    EXPECT_EQ(3, ::GetMenuItemCount(::GetSubMenu(menu, 3)));
}

TEST(MainFrameLanguage, OnlyGermanEnglishAndFrenchAreTaken)
{
    auto pFrame = std::make_unique<CMainFrame>();
    // A new frame starts at offset 1000.
    EXPECT_EQ(1000, pFrame->GetLanguageOffset());
    // Asking for the offset that is already set returns false.
    EXPECT_FALSE(pFrame->SetLanguage(1000));
    EXPECT_TRUE(pFrame->SetLanguage(0));
    EXPECT_EQ(0, pFrame->GetLanguageOffset());
    // 3000 is not one of 0, 1000 or 2000, so the offset becomes 1000. The call still returns true
    // because the offset changed from 0. The same holds for -5 after 2000.
    EXPECT_TRUE(pFrame->SetLanguage(3000));
    EXPECT_EQ(1000, pFrame->GetLanguageOffset());
    EXPECT_TRUE(pFrame->SetLanguage(2000));
    EXPECT_TRUE(pFrame->SetLanguage(-5));
    EXPECT_EQ(1000, pFrame->GetLanguageOffset());
}

TEST(MainFrameLanguage, PromptsOfTheTreeAndTheCommandsFollowTheLanguage)
{
    auto pFrame = std::make_unique<CMainFrame>();
    pFrame->SetLanguage(LANGUAGE_FRENCH);
    CString strPrompt;
    // GetMessageString serves both command ids and the tree's control id. Each text is expected in
    // the language set just before.
    pFrame->GetMessageString(ID_FILE_EXIT, strPrompt);
    EXPECT_STREQ("Quitter l'application.", strPrompt);
    pFrame->GetMessageString(IDC_NAVI_TREE, strPrompt);
    EXPECT_STREQ("La barre de navigation offre les mêmes fonctions que la barre de menus.", strPrompt);
    pFrame->GetMessageString(ID_VIEW_CHANNEL_A, strPrompt);
    EXPECT_STREQ("Afficher/masquer l'affichage du canal A.", strPrompt);
}

// Whichever item the mouse is over, the tree's prompt is the status text of the string of the item's prompt
// id in the interface language: the string holds that text, a line break and a short title.
TEST(MainFrameLanguage, EveryPromptOfTheTreeIsInTheInterfaceLanguage)
{
    auto pFrame = std::make_unique<CMainFrame>();
    // One value per tree item, taken from CONTROL_TEXTS through TREE_ITEM_ID.
    const int aiItems[] = {CONTROL_TEXTS(TREE_ITEM_ID)};
    for (int iLanguage : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH, LANGUAGE_FRENCH})
    {
        pFrame->SetLanguage(iLanguage);
        for (int iItem : aiItems)
        {
            // Items for which the lookup fails have no prompt id and are skipped.
            if (!pFrame->m_wndNaviTree.LookupPrompt(static_cast<DWORD_PTR>(iItem), TRUE))
                continue;
            // The prompt id is a base id without the language offset. For example, 10004 at offset
            // 1000 loads string 11004, "Exit the application.\nExit", and the prompt expected is
            // "Exit the application.".
            const int iPromptId = pFrame->m_wndNaviTree.GetPromptId();
            CString strString;
            strString.LoadString(static_cast<UINT>(iPromptId + iLanguage));
            const std::string str = strString.GetString();
            const size_t nBreak = str.find('\n');
            // This check comes before the line-break checks, because an empty string would fail
            // them.
            if (iPromptId == 10028)
            {
                EXPECT_TRUE(str.empty()) << "the light bar's item has no prompt text";
                continue;
            }
            // Asserted because the checks below index around the break. Each string must have
            // exactly one break, not at position 0, with a non-empty title after it.
            ASSERT_NE(std::string::npos, nBreak) << iPromptId + iLanguage << ": " << str;
            EXPECT_GT(nBreak, 0u) << iPromptId + iLanguage;
            EXPECT_EQ(std::string::npos, str.find('\n', nBreak + 1)) << iPromptId + iLanguage;
            EXPECT_LT(nBreak + 1, str.size()) << iPromptId + iLanguage << " has no title";
            CString strPrompt;
            // The tree's prompt depends on the item looked up last, so it is read right after
            // LookupPrompt.
            pFrame->GetMessageString(IDC_NAVI_TREE, strPrompt);
            EXPECT_EQ(str.substr(0, nBreak), strPrompt.GetString())
                << "item " << iItem << ", prompt " << iPromptId << ", language " << iLanguage;
        }
    }
}

// The English prompts as they stand, spellings included, each with its item's English title.
TEST(MainFrameLanguage, EnglishPromptsAreTheNavigationTablesTexts)
{
    // Ids 11012 to 11015 are not in this table and are not checked.
    const struct
    {
        UINT nId;
        const char* pszText;
    } prompts[] = {
        {11000, "The navigation bar provides the same functions as the menu bar.\nNavigation Bar"},
        {11001, "Stores the measurement in a .csv file.\nSave Measvalue"},
        {11002, "Stores the measurement in a .bmp file.\nSave Diagram"},
        {11003, "Print-out of diagram from the last measurement.\nPrint"},
        {11004, "Exit the application.\nExit"},
        {11005, "Enables the configuration of different interfaces.\nSensor Connection"},
        {11006, "Displays sensor information.\nSensor Information"},
        {11007, "Measurement adjustment (measured variable, diagram, trigger).\nMeasure Adjust."},
        {11008, "Documentation adjustment (output measured values, output diagram, additional information)."
                "\nDocumentation"},
        {11009, "Carries out a user-adjustment of the physical measured variable torque.\nSensor Adjustment"},
        {11010,
         "Measureing mode: represents the measurement diagram and the keys (Start, Stop, activate Trigger) "
         "as well as the status display.\nMeas./Diagram Mode"},
        {11011, "Error correction and error analysis mode (tests the communication between sensor and "
                "application).\nDiagnostic Mode"},
        {11016, "Show/Hide navigation bar.\nNavigation Bar"},
        {11017, "Show/Hide status bar.\nStatus Bar"},
        {11018, "Sets back windows view to basic setting.\nReset Views"},
        {11019, "Adjust language to german.\nDeutsch"},
        {11020, "Adjust language to english.\nEnglish"},
        {11021, "Adjust language to french.\nFrancais"},
        {11022, "Adjust language to spanish.\nEspanol"},
        {11023, "Displays information of the application.\nInfo"},
        {11024, "Displays references of the application.\nAdvice"},
        {11025, "Show/Hide diagram display.\nDiagram"},
        {11026, "Show/Hide channel A display.\nChannel A"},
        {11027, "Show/Hide channel B display.\nChannel B"},
    };
    // Each id must load, and its text must match character for character, including the title
    // after the line break.
    for (const auto& prompt : prompts)
    {
        CString str;
        EXPECT_TRUE(str.LoadString(prompt.nId)) << prompt.nId;
        EXPECT_STREQ(prompt.pszText, str.GetString()) << prompt.nId;
    }
    CString strCaption;
    // The caption at IDS_DIAGNOSTIC plus the English offset matches the title part of string
    // 11011.
    strCaption.LoadString(IDS_DIAGNOSTIC + LANGUAGE_ENGLISH);
    EXPECT_STREQ("Diagnostic Mode", strCaption.GetString());
}

TEST(MainFrameSettings, PortRowsAreNumberedWithThreeDigits)
{
    // The expected prefix is the number zero-padded to three digits followed by an underscore, so
    // 7 gives "007_". 255 is the largest value tried.
    EXPECT_STREQ("000_", CMainFrame::PortRowPrefix(0));
    EXPECT_STREQ("007_", CMainFrame::PortRowPrefix(7));
    EXPECT_STREQ("042_", CMainFrame::PortRowPrefix(42));
    EXPECT_STREQ("255_", CMainFrame::PortRowPrefix(255));
}

TEST(StartPageLogo, ZoomFollowsTheSmallerSideOfTheView)
{
    struct Case
    {
        int cx, cy;
        double dZoom;
        int x, y;
    };
    // The expected corner is the view's centre less half of 161 times the zoom, truncated. For
    // 1300x1201, the zoom is 1.5*1.3 = 1.95 and 161*1.95/2 = 156.97, which truncates to 156. That
    // gives x = 650-156 = 494 and y = 600-156 = 444. Zoom is chosen by the smaller side: 700, 1200
    // and 1201 in the first three cases.
    const Case cases[] = {
        {1000, 700, 0.9 * 1.3, 406, 256},  // 161 * 1.17 / 2 = 94
        {1300, 1200, 1.1 * 1.3, 535, 485}, // a bound must be exceeded: 1200 gives the factor of 1000
        {1300, 1201, 1.5 * 1.3, 494, 444}, // 156
        {300, 25, 0.0005 * 1.3, 150, 12},  // below every bound
        {0, 0, 0.0005 * 1.3, 0, 0},
    };
    for (const Case& c : cases)
    {
        const CQbxUsbTq5View::LogoPlacement placement = CQbxUsbTq5View::CalcLogoPlacement(c.cx, c.cy);
        EXPECT_DOUBLE_EQ(c.dZoom, placement.dZoom) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.x, placement.x) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.y, placement.y) << c.cx << "x" << c.cy;
    }
}

TEST(Restart, NewInstanceGoesOnOnlyAfterTheOldOneHasEnded)
{
    // Requires that nothing else holds the restart mutex when the test starts.
    EXPECT_TRUE(WaitForPreviousInstance(0)) << "nobody holds the mutex";
    RestartMutexOwner owner;
    // A 50 ms wait must time out while the owner is still alive.
    EXPECT_FALSE(WaitForPreviousInstance(50)) << "the old instance still runs";
    // Ending the owner on a second thread lets the long wait below see the release, whether it
    // comes before or during the wait. The join makes sure the thread has finished with owner
    // before owner is destroyed at the end of the scope.
    std::thread ender([&owner] { owner.End(); });
    EXPECT_TRUE(WaitForPreviousInstance(30000));
    ender.join();
}

// A restart asked while another holds the mutex is refused without waiting for the other's end, and leaves
// nothing held: once the other has ended, a restart can be prepared.
TEST(Restart, RestartDuringAnotherRestartStartsNothing)
{
    RestartMutexOwner owner;
    EXPECT_FALSE(PrepareRestart());
    EXPECT_FALSE(IsRestartMutexFree()) << "refused while the other restart still runs";
    EXPECT_FALSE(IsRestartPrepared());
    EXPECT_FALSE(StartPreparedRestart()) << "nothing prepared to start";
    // After the refused preparation the global handle stays null.
    EXPECT_EQ(nullptr, g_hRestartMutex);
    EXPECT_FALSE(ReleaseRestartMutex()) << "no mutex held";
    owner.End();
    // Once the other owner has ended, preparing succeeds. GiveUpRestart must then leave the mutex
    // free again.
    EXPECT_TRUE(PrepareRestart());
    GiveUpRestart();
    EXPECT_TRUE(IsRestartMutexFree());
}

// The window table of a frame without its window: registration fills a slot only while it is empty;
// the calibration dialogs' slots follow the dialog that exists.
class MainFrameRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two real 10x10 popup windows are created, so registration sees created windows, unlike
        // the zero-filled block used below.
        for (CWnd& wnd : m_windows)
            ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "registrant", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr));
    }
    // The frame object is built without creating its window.
    std::unique_ptr<CMainFrame> m_pFrame = std::make_unique<CMainFrame>();
    CWnd m_windows[2];
};

TEST_F(MainFrameRegistration, FirstRegistrationOfAKindStays)
{
    // The call returns false, yet it fills the slot for kind 1229.
    EXPECT_FALSE(m_pFrame->RegisterPointer(&m_windows[0], 999, 1229))
        << "no initialisation without the pages";
    EXPECT_EQ(&m_windows[0], m_pFrame->m_sPointer.pDlgCalibMsgDoCalib);
    // A second window of kind 1229 does not replace the first.
    m_pFrame->RegisterPointer(&m_windows[1], 999, 1229);
    EXPECT_EQ(&m_windows[0], m_pFrame->m_sPointer.pDlgCalibMsgDoCalib);
    // A window of the wrong kind, a kind without a slot and a pointer that is no window change nothing.
    m_pFrame->RegisterPointer(&m_windows[1], 999, 1026);
    EXPECT_EQ(nullptr, m_pFrame->m_sPointer.pDlgSensorConnection);
    m_pFrame->RegisterPointer(&m_windows[1], 999, 4711);
    // A zero-filled block the size of a CWnd that was never created, standing for a pointer with
    // no window behind it. alignas keeps the cast pointer aligned for CWnd, and static keeps the
    // block alive past the call.
    alignas(CWnd) static unsigned char s_notAWindow[sizeof(CWnd)] = {};
    m_pFrame->RegisterPointer(reinterpret_cast<CWnd*>(s_notAWindow), 999, 1230);
    EXPECT_EQ(nullptr, m_pFrame->m_sPointer.pDlgCalibMsgGetValueZero);
}

TEST_F(MainFrameRegistration, AnEndedCalibrationDialogFreesItsSlot)
{
    m_pFrame->RegisterPointer(&m_windows[0], 999, 1230);
    // Unregistering a window that does not occupy the slot leaves the slot as it was.
    m_pFrame->UnregisterPointer(&m_windows[1]);
    EXPECT_EQ(&m_windows[0], m_pFrame->m_sPointer.pDlgCalibMsgGetValueZero)
        << "another dialog's end frees nothing";
    m_pFrame->UnregisterPointer(&m_windows[0]);
    EXPECT_EQ(nullptr, m_pFrame->m_sPointer.pDlgCalibMsgGetValueZero);
    // Once freed, the slot takes the next window of its kind.
    m_pFrame->RegisterPointer(&m_windows[1], 999, 1230);
    EXPECT_EQ(&m_windows[1], m_pFrame->m_sPointer.pDlgCalibMsgGetValueZero);
}

TEST(MainFrameLanguage, DateAndNumberTextsFollowTheLanguage)
{
    auto pFrame = std::make_unique<CMainFrame>();
    pFrame->SetLanguage(0);
    // Offset 0 gives day.month.year and offset 1000 gives month/day/year, both padded with one
    // space each side. Offset 0 turns a decimal point into a comma, and 1000 turns a comma into a
    // point.
    EXPECT_STREQ(" 05.03.2014 ", pFrame->FormatDate(5, 3, 2014));
    EXPECT_STREQ("1,5", pFrame->LocalizeDecimalSeparator("1.5"));
    pFrame->SetLanguage(1000);
    EXPECT_STREQ(" 03/05/2014 ", pFrame->FormatDate(5, 3, 2014));
    EXPECT_STREQ("1.5", pFrame->LocalizeDecimalSeparator("1,5"));
}

TEST(MainFramePages, HotKeysCycleThroughSixPages)
{
    // 133→202→135→136→137→138 and back to 133 forms the six-page cycle. Pages outside it (131,
    // 139, 0) go to 133.
    const int next[][2] = {{133, 202}, {202, 135}, {135, 136}, {136, 137}, {137, 138},
                           {138, 133}, {131, 133}, {139, 133}, {0, 133}};
    for (const auto& step : next)
        EXPECT_EQ(step[1], CMainFrame::GetNextModePage(step[0])) << step[0];
    // The reverse cycle runs 133→138→…→202→133. The outside pages 131 and 139 also go to 133, not
    // to 138.
    const int previous[][2] = {{133, 138}, {138, 137}, {137, 136}, {136, 135},
                               {135, 202}, {202, 133}, {131, 133}, {139, 133}};
    for (const auto& step : previous)
        EXPECT_EQ(step[1], CMainFrame::GetPreviousModePage(step[0])) << step[0];
}

TEST(MainFrameStatus, StorageProgressGivesTheRateInKilobytesOrMegabytes)
{
    struct Case
    {
        double dProgress, dRate;
        bool bMeasured;
        int iLanguage;
        const char* pszText;
    };
    // The rate is in kilobytes per second. 500 and above is shown as megabytes with one decimal
    // (500 → "0.5 MB"), and 499 stays "499 KB". Offsets 0 and 2000 use a decimal comma. The
    // percentage is right-aligned to two places ("wait  5 %"), and 100 takes three. Without a
    // measured rate the speed part is left out.
    const Case cases[] = {
        {42, 1000, true, 1000, "wait 42 %  speed: 1.0 MB/sec)"},
        {42, 500, true, 1000, "wait 42 %  speed: 0.5 MB/sec)"},
        {42, 1000, true, 0, "wait 42 %  speed: 1,0 MB/sec)"},
        {42, 1000, true, 2000, "wait 42 %  speed: 1,0 MB/sec)"},
        {5, 499, true, 1000, "wait  5 %  speed: 499 KB/sec)"},
        {100, 499, false, 1000, "wait 100 %)"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszText, CMainFrame::FormatStorageProgress("wait", "speed", "sec", c.dProgress,
                                                                  c.dRate, c.bMeasured, c.iLanguage));
}

TEST(MainFrameMove, AWindowStaysOnItsMonitorsAndKeepsItsSize)
{
    // The left monitor is 1600x1200 at the origin. The right one is 1280x1024, starting at (1600,
    // 100). The span is their union.
    const CRect rcLeft(0, 0, 1600, 1200);
    const CRect rcRight(1600, 100, 2880, 1124);
    const CRect rcSpan(0, 0, 2880, 1200);
    struct Case
    {
        const char* pszWhat;
        CRect rcWindow;
        double dShare0, dShare1;
        int iBest;
        bool bMoved;
        CRect rcExpected;
    };
    // A window is shifted by the amount it overruns, keeping its size. For example, (2500, 200,
    // 3300, 900) overruns the right edge 2880 by 420, so it becomes (2080, 200, 2880, 900). One
    // larger than its monitor is pinned to the monitor's top left corner and still overruns the
    // other edges.
    const Case cases[] = {
        {"inside", CRect(100, 100, 900, 800), 100, 0, 0, false, CRect(100, 100, 900, 800)},
        {"across both monitors", CRect(1200, 50, 2000, 750), 50, 50, 0, false, CRect(1200, 50, 2000, 750)},
        {"off the left edge", CRect(-300, 100, 500, 800), 100, 0, 0, true, CRect(0, 100, 800, 800)},
        {"below the only monitor it touches", CRect(100, 900, 900, 1600), 100, 0, 0, true,
         CRect(100, 500, 900, 1200)},
        {"right part off the second monitor", CRect(2500, 200, 3300, 900), 0, 100, 1, true,
         CRect(2080, 200, 2880, 900)},
        {"larger than its monitor keeps the top left corner", CRect(-50, -50, 1750, 1350), 100, 0, 0, true,
         CRect(0, 0, 1800, 1400)},
    };
    for (const Case& c : cases)
    {
        CRect rc = c.rcWindow;
        EXPECT_EQ(c.bMoved,
                  CMainFrame::LimitMoveRect(rc, rcLeft, rcRight, rcSpan, c.dShare0, c.dShare1, c.iBest))
            << c.pszWhat;
        EXPECT_EQ(c.rcExpected, rc) << c.pszWhat;
    }
}

TEST(DocumentationPage, AutomaticStorageNeedsItsDirectoryAndPrefix)
{
    DocumentationStruct docu = {};
    const CString strDirs[3] = {"C:\\mw", "C:\\io", "C:\\dm"};
    const CString strPrefixes[3] = {"mw", "io", "dm"};
    EXPECT_TRUE(CDlgDocumentation::IsAutoStorageComplete(docu, strDirs, strPrefixes));
    const CString strNone[3] = {"", "", ""};
    // With nothing selected, empty directories and prefixes still count as complete.
    EXPECT_TRUE(CDlgDocumentation::IsAutoStorageComplete(docu, strNone, strNone)) << "nothing stored";
    for (int i = 0; i < 3; ++i)
    {
        // Each pass selects exactly one kind by setting its iSelected to 2. Only that kind's
        // directory or prefix is emptied, so each failure is traced to the selected kind.
        DocumentationStruct selected = {};
        (i == 0   ? selected.sAutoStorageMW.iSelected
         : i == 1 ? selected.sAutoStorageIONIO.iSelected
                  : selected.sAutoStorageDM.iSelected) = 2;
        CString strDirsMissing[3] = {strDirs[0], strDirs[1], strDirs[2]};
        strDirsMissing[i].Empty();
        CString strPrefixMissing[3] = {strPrefixes[0], strPrefixes[1], strPrefixes[2]};
        strPrefixMissing[i].Empty();
        // The selected kind passes with its own directory and prefix set. It fails when either one
        // is empty.
        EXPECT_TRUE(CDlgDocumentation::IsAutoStorageComplete(selected, strDirs, strPrefixes)) << i;
        EXPECT_FALSE(CDlgDocumentation::IsAutoStorageComplete(selected, strDirsMissing, strPrefixes)) << i;
        EXPECT_FALSE(CDlgDocumentation::IsAutoStorageComplete(selected, strDirs, strPrefixMissing)) << i;
    }
}
