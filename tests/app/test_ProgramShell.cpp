// The main frame of the running program against the simulated sensor: menu commands and pages, the
// language switch, the timer table, device changes, the close rules, the trace window's hot key, the
// information box and floating bars under a box.
#include "ProgramTestSupport.h"

#include "app/AppTexts.h"
#include "controls/CPathBrowseCtrl.h"
#include "controls/ControlTexts.h"
#include "framework/CString.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/Language.h"
#include "sensorpages/SensorPageTexts.h"
#include "storage/StorageTexts.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "support/Occurrences.h"

#include <dbt.h>

#include <vector>

namespace
{

std::string Text(UINT nId, int iLanguageOffset = 0)
{
    CString str;
    str.LoadString(nId + static_cast<UINT>(iLanguageOffset));
    return str.GetString();
}

// The status bar's part of a prompt string: the text before its line break and short title.
std::string PromptText(UINT nId, int iLanguageOffset)
{
    const std::string str = Text(nId, iLanguageOffset);
    return str.substr(0, str.find('\n'));
}

// A menu command and the caption its page shows.
struct PageCommand
{
    UINT nCommand;
    UINT nCaptionId;
};
const PageCommand PAGE_COMMANDS[] = {{ID_MODE_SENSOR_CONNECTION, IDS_PAGE_SENSOR_CONNECTION},
                                     {ID_MODE_SENSOR_INFORMATION, IDS_PAGE_SENSOR_INFORMATION},
                                     {ID_MODE_MEASURE_ADJUST, IDS_PAGE_MEASURE_ADJUST},
                                     {ID_MODE_DOCUMENTATION, IDS_PAGE_DOCUMENTATION},
                                     {ID_MODE_SENSOR_CALIBRATION, IDS_PAGE_SENSOR_CALIBRATION},
                                     {ID_MODE_MEASURE_DIAGRAM, IDS_PAGE_MEASURE_DIAGRAM}};

// The caption of a docking bar after a language switch.
std::string ExpectedBarCaption(int iBarId, int iLanguage)
{
    switch (iBarId)
    {
        case 123:
            return Text(IDS_BAR_CHANNEL_A, iLanguage);
        case 125:
            return Text(IDS_BAR_CHANNEL_B, iLanguage);
        case 122:
            return Text(IDS_BAR_LIGHT, iLanguage) + " (" + Text(IDS_FIRST_CONDITION, iLanguage) + ")";
        case 185:
            return Text(IDS_DIAGRAM, iLanguage);
        default:
            return Text(IDS_BAR_NAVIGATION, iLanguage);
    }
}

// The navigation tree as the string table gives it in the language.
std::vector<std::string> ExpectedTree(int iLanguage)
{
    const struct
    {
        int iLevel;
        UINT nId;
    } items[] = {{0, IDS_TREE_FILE},
                 {1, IDS_TREE_SAVE_MEASURED_VALUES},
                 {1, IDS_TREE_SAVE_DIAGRAM},
                 {1, IDS_TREE_PRINT},
                 {1, IDS_EXIT},
                 {0, IDS_TREE_OPERATING_MODE},
                 {1, IDS_TREE_CONFIGURATION_MODE},
                 {2, IDS_TREE_SENSOR_CONNECTION},
                 {2, IDS_TREE_SENSOR_INFORMATION},
                 {2, IDS_TREE_MEASURE_ADJUST},
                 {2, IDS_TREE_DOCUMENTATION},
                 {2, IDS_TREE_SENSOR_CALIBRATION},
                 {1, IDS_TREE_MEASURE_DIAGRAM},
                 {0, IDS_TREE_VIEW},
                 {1, IDS_TREE_DIGITAL_VIEWS},
                 {2, IDS_CHANNEL_A},
                 {2, IDS_CHANNEL_B},
                 {2, IDS_TREE_IO_NIO},
                 {1, IDS_DIAGRAM},
                 {1, IDS_TREE_NAVIGATION_BAR},
                 {1, IDS_TREE_STATUS_BAR},
                 {1, IDS_TREE_RESET_VIEWS},
                 {0, IDS_TREE_LANGUAGE},
                 {1, IDS_TREE_GERMAN},
                 {1, IDS_TREE_ENGLISH},
                 {1, IDS_TREE_FRENCH},
                 {0, IDS_TREE_HELP},
                 {1, IDS_INFO},
                 {1, IDS_ADVICE}};
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back(std::string(2 * item.iLevel, ' ') + Text(item.nId, iLanguage));
    return texts;
}
} // namespace

class ProgramShellTest : public ConnectedProgramTest
{
protected:
    // The window with the program's keyboard focus.
    HWND KeyboardFocus()
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(m_hFrame, nullptr), &info);
        return info.hwndFocus;
    }
    // Starts a stream with the panel's Start button and waits until the simulator sends it.
    void StartStream()
    {
        ASSERT_TRUE(ShowPage(ID_MODE_MEASURE_DIAGRAM, Text(IDS_PAGE_MEASURE_DIAGRAM, m_iLanguage)))
            << m_program.LastError();
        HWND hStart = m_program.FindControl(m_hFrame, IDC_PANEL_START);
        ASSERT_TRUE(m_program.WaitFor("an enabled Start button", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return ::IsWindowEnabled(hStart) != FALSE; }))
            << m_program.LastError();
        ASSERT_TRUE(m_program.Click(hStart)) << m_program.LastError();
        ASSERT_TRUE(
            m_program.WaitFor("a running stream", CProgramHarness::DEFAULT_TIMEOUT_MS,
                              [&] { return CSimClient::FindValue(m_sim.GetState(), "stream") != "null"; }))
            << m_program.LastError();
        EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_MEASURING, m_iLanguage)))
            << m_program.LastError();
    }
};

TEST_F(ProgramShellTest, EachModeCommandShowsItsPage)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    for (const PageCommand& command : PAGE_COMMANDS)
        EXPECT_TRUE(ShowPage(command.nCommand, Text(command.nCaptionId))) << m_program.LastError();
    // The page cycle of Ctrl+Tab starts from the operator panel at the connection page.
    EXPECT_TRUE(m_program.WaitFor("the connection page", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      if (ActivePageCaption(m_hFrame) == Text(IDS_PAGE_SENSOR_CONNECTION))
                                          return true;
                                      m_program.TypeKey(m_hFrame, VK_TAB, true, false);
                                      return false;
                                  }))
        << m_program.LastError();
}

TEST_F(ProgramShellTest, LanguageSwitchRenewsMenuBarsTreeStatusAndPagesInEachLanguage)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPage(ID_MODE_MEASURE_DIAGRAM, Text(IDS_PAGE_MEASURE_DIAGRAM))) << m_program.LastError();
    HWND hTree = m_program.FindControl(m_hFrame, IDC_NAVI_TREE);
    const struct
    {
        UINT nCommand;
        int iLanguage;
        const char* pszShot;
    } switches[] = {{ID_LANGUAGE_ENGLISH, LANGUAGE_ENGLISH, "program_main_window_en"},
                    {ID_LANGUAGE_FRENCH, LANGUAGE_FRENCH, "program_main_window_fr"},
                    {ID_LANGUAGE_GERMAN, LANGUAGE_GERMAN, "program_main_window_de"}};
    for (const auto& change : switches)
    {
        SCOPED_TRACE(change.iLanguage);
        m_iLanguage = change.iLanguage;
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, change.nCommand));
        EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY, m_iLanguage)))
            << m_program.LastError();
        EXPECT_EQ(Text(IDS_PAGE_MEASURE_DIAGRAM, m_iLanguage), ActivePageCaption(m_hFrame));
        for (int iBar : {123, 125, 122, 185, 127})
            EXPECT_EQ(ExpectedBarCaption(iBar, m_iLanguage),
                      CProgramHarness::GetText(m_program.FindControl(m_hFrame, iBar)));
        EXPECT_EQ(ExpectedTree(m_iLanguage), m_program.TreeItemTexts(hTree));
        // A page hidden during the switch shows the new language when it comes to the front.
        EXPECT_TRUE(ShowPage(ID_MODE_MEASURE_ADJUST, Text(IDS_PAGE_MEASURE_ADJUST, m_iLanguage)))
            << m_program.LastError();
        EXPECT_TRUE(ShowPage(ID_MODE_MEASURE_DIAGRAM, Text(IDS_PAGE_MEASURE_DIAGRAM, m_iLanguage)))
            << m_program.LastError();
        EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, change.pszShot)) << m_program.LastError();
    }
}

// The channel items of the tree announce the prompts of their view commands in the interface language.
TEST_F(ProgramShellTest, TreeChannelItemsPromptInEnglishAndFrench)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    HWND hTree = m_program.FindControl(m_hFrame, IDC_NAVI_TREE);
    const struct
    {
        UINT nCommand;
        int iLanguage;
    } switches[] = {{ID_LANGUAGE_ENGLISH, LANGUAGE_ENGLISH}, {ID_LANGUAGE_FRENCH, LANGUAGE_FRENCH}};
    const struct
    {
        int iItem;
        UINT nPrompt;
    } channels[] = {{IDS_CHANNEL_A, ID_VIEW_CHANNEL_A}, {IDS_CHANNEL_B, ID_VIEW_CHANNEL_B}};
    for (const auto& change : switches)
    {
        SCOPED_TRACE(change.iLanguage);
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, change.nCommand));
        ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY, change.iLanguage)))
            << m_program.LastError();
        for (const auto& channel : channels)
        {
            ASSERT_TRUE(m_program.HoverTreeItem(hTree, Text(channel.iItem, change.iLanguage)))
                << m_program.LastError();
            EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, PromptText(channel.nPrompt, change.iLanguage)))
                << m_program.LastError() << "; shown: " << CProgramHarness::GetText(m_hStatusBar);
        }
    }
}

// Timers posted as the engine would start them carry the sequences on: a software-configuration write,
// a restart of the sensor, and a new search that ends in a new connection.
TEST_F(ProgramShellTest, TimerTableContinuesTheProtocolSequences)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(m_sim.ClearLog());
    ::PostMessageA(m_hFrame, WM_TIMER, 37, 0);
    EXPECT_TRUE(WaitForLog("the software configuration written", "\"event\": \"block_written\""))
        << m_program.LastError() << "\n"
        << m_sim.GetLog();

    // A restart waits while the write's answers are owed, for its armed timer to fire again: the posted
    // one is posted again each time the program says it waited.
    ASSERT_TRUE(m_sim.ClearLog());
    const std::string strHeldBack = "Neustart wartet auf die Antworten der Wiederholungen";
    size_t nHeldBack = Occurrences(TraceText(), strHeldBack);
    ::PostMessageA(m_hFrame, WM_TIMER, 41, 0);
    EXPECT_TRUE(m_program.WaitFor("the sensor restarted", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      if (m_sim.GetLog().find("\"event\": \"restart\"") != std::string::npos)
                                          return true;
                                      const size_t n = Occurrences(TraceText(), strHeldBack);
                                      if (n > nHeldBack)
                                          ::PostMessageA(m_hFrame, WM_TIMER, 41, 0);
                                      nHeldBack = n; // fewer once the trace dropped its oldest lines
                                      return false;
                                  }))
        << m_program.LastError();
    EXPECT_TRUE(WaitForLog("the sensor's greeting", "\"cmd\": \"HELLO\"")) << m_program.LastError();

    ASSERT_TRUE(m_sim.ClearLog());
    ::PostMessageA(m_hFrame, WM_TIMER, 31, 0);
    EXPECT_TRUE(WaitForLog("the search's address scan", "\"address\": 249")) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitFor("the connection after the search", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return m_sim.GetLog().find("\"cmd\": \"D\"") != std::string::npos; }))
        << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
}

TEST_F(ProgramShellTest, RemovalDuringAStreamStopsItAndAnArrivalTestsTheConnectionAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(StartStream());
    HWND hStart = m_program.FindControl(m_hFrame, IDC_PANEL_START);
    HWND hStop = m_program.FindControl(m_hFrame, IDC_PANEL_STOP);
    EXPECT_TRUE(::IsWindowEnabled(hStop));

    ASSERT_TRUE(m_sim.Unplug());
    ASSERT_TRUE(m_program.SendDeviceChange(m_hFrame, DBT_DEVICEREMOVECOMPLETE, "COM5"))
        << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_DISCONNECTED))) << m_program.LastError();
    EXPECT_FALSE(::IsWindowEnabled(hStart));
    EXPECT_FALSE(::IsWindowEnabled(hStop));
    std::string strShot;
    EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, "program_sensor_lost", &strShot)) << m_program.LastError();

    // The interface comes back: the connection is tested again once the device list has settled.
    ASSERT_TRUE(m_sim.Replug());
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_program.SendDeviceChange(m_hFrame, DBT_DEVICEARRIVAL, "COM5")) << m_program.LastError();
    ASSERT_TRUE(m_program.SendDeviceChange(m_hFrame, DBT_DEVNODES_CHANGED)) << m_program.LastError();
    EXPECT_TRUE(WaitForLog("a status request after the arrival", "\"cmd\": \"B\"")) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitFor("an enabled Start button", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return ::IsWindowEnabled(hStart) != FALSE; }))
        << m_program.LastError();
}

// A write the sensor never acknowledges is given up: the frame takes the sensor as lost and searches
// for it again.
TEST_F(ProgramShellTest, ASensorThatStopsAnsweringIsSearchedForAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    // The single value read half a second after the initialisation comes first (after the initialisation's
    // own value read, whichever of them the test meets first): a request sent after it awaits its own answer.
    ASSERT_TRUE(
        m_program.WaitFor("the value read after the initialisation", CProgramHarness::DEFAULT_TIMEOUT_MS,
                          [&] { return CSimClient::CountMember(m_sim.GetLog(), "answer_to", "\"A\"") >= 2; }))
        << m_program.LastError();
    ASSERT_TRUE(m_sim.InjectFault("no_answer", "3", "\"command\": \"F\""));
    ASSERT_TRUE(m_sim.ClearLog());
    ::PostMessageA(m_hFrame, WM_TIMER, 37, 0);
    EXPECT_TRUE(m_program.WaitFor("the write given up and a new search", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      const std::string strLog = m_sim.GetLog();
                                      return CSimClient::CountMember(strLog, "cmd", "\"F\"") == 3 &&
                                             strLog.find("\"address\": 249") != std::string::npos;
                                  }))
        << m_program.LastError() << "\n"
        << m_sim.GetLog();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
}

TEST_F(ProgramShellTest, CloseIsRefusedDuringTheInitialisationAndTakenAfterIt)
{
    ASSERT_TRUE(m_program.Start()) << m_program.LastError();
    m_hFrame = WaitForMainWindow();
    ASSERT_TRUE(m_hFrame) << m_program.LastError() << "; " << m_strStartUpState;
    // Slow answers keep the sensor's initialisation going while the close request comes.
    ASSERT_TRUE(m_sim.InjectFault("delay", "all", "\"ms\": 150"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(WaitForLog("the initialisation's status request", "\"cmd\": \"B\"")) << m_program.LastError();
    ASSERT_TRUE(::PostMessageA(m_hFrame, WM_CLOSE, 0, 0));
    m_hStatusBar = m_program.FindControl(m_hFrame, AFX_IDW_STATUS_BAR);
    ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
    EXPECT_TRUE(m_program.IsRunning()) << "closed during the initialisation";
    EXPECT_TRUE(::IsWindow(m_hFrame));
    ASSERT_TRUE(m_sim.ClearFaults());
    EXPECT_TRUE(m_program.Close()) << m_program.LastError();
}

TEST_F(ProgramShellTest, CloseDuringAStreamStopsItFirstThenCloses)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(StartStream());
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(::PostMessageA(m_hFrame, WM_CLOSE, 0, 0));
    ASSERT_TRUE(m_program.WaitForExit()) << m_program.LastError();
    const std::string strLog = m_sim.GetLog();
    EXPECT_NE(std::string::npos, strLog.find("\"event\": \"stream_stop\"")) << strLog;
    EXPECT_EQ("null", CSimClient::FindValue(m_sim.GetState(), "stream"));
}

TEST_F(ProgramShellTest, CtrlShiftTShowsAndHidesTheTraceWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    HWND hTrace = TraceWindow();
    ASSERT_TRUE(hTrace);
    ASSERT_FALSE(CProgramHarness::IsVisible(hTrace));
    ASSERT_TRUE(ShowTraceWindow(hTrace)) << m_program.LastError();
    EXPECT_TRUE(m_program.SaveScreenshot(hTrace, "program_trace_window")) << m_program.LastError();
    // Ctrl+T alone is taken but does nothing: the trace window is still shown once Ctrl+Tab, typed after
    // it, has shown the next page.
    const std::string strPage = ActivePageCaption(m_hFrame);
    ASSERT_TRUE(m_program.TypeKey(m_hFrame, 'T', true, false)) << m_program.LastError();
    ASSERT_TRUE(m_program.TypeKey(m_hFrame, VK_TAB, true, false)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitFor("the next page", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return ActivePageCaption(m_hFrame) != strPage; }))
        << m_program.LastError();
    EXPECT_TRUE(CProgramHarness::IsVisible(hTrace));
    ASSERT_TRUE(m_program.TypeKey(m_hFrame, 'T', true, true)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForVisible(hTrace, false)) << m_program.LastError();
}

// Ctrl and Shift held on the keyboard while it goes from the trace window back to the main window still make
// Ctrl+Shift+T there.
TEST_F(ProgramShellTest, CtrlShiftTHeldAcrossAnActivationChangeHidesTheTraceWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    HWND hTrace = TraceWindow();
    ASSERT_TRUE(hTrace);
    ASSERT_TRUE(
        m_program.SendKeys(m_hFrame, {{VK_CONTROL, false}, {VK_SHIFT, false}, {'T', false}, {'T', true}}))
        << m_program.LastError();
    ASSERT_TRUE(m_program.WaitFor("the trace window shown in front", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  { return ::GetForegroundWindow() == hTrace && ::IsWindowVisible(hTrace); }))
        << m_program.LastError();
    ASSERT_TRUE(
        m_program.SendKeys(m_hFrame, {{'T', false}, {'T', true}, {VK_SHIFT, true}, {VK_CONTROL, true}}))
        << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForVisible(hTrace, false)) << m_program.LastError();
}

// The frame's hot keys work with the trace window in front: Ctrl+Shift+T typed there hides it.
TEST_F(ProgramShellTest, CtrlShiftTTypedInTheTraceWindowHidesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    HWND hTrace = TraceWindow();
    ASSERT_TRUE(hTrace);
    ASSERT_TRUE(ShowTraceWindow(hTrace)) << m_program.LastError();
    ASSERT_TRUE(m_program.TypeKey(hTrace, 'T', true, true)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForVisible(hTrace, false)) << m_program.LastError();
}

// Ctrl and Shift pressed in a field of the program and let go in another X client's window are up when the
// operator clicks back into the field: the letters of hot keys typed there are letters ('e' does not end
// the program, 's' and 't' do not vanish, 't' does not show the trace window).
TEST_F(ProgramShellTest, CtrlAndShiftLetGoInAnotherClientsWindowAreUpBackInTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPage(ID_MODE_MEASURE_ADJUST, Text(IDS_PAGE_MEASURE_ADJUST))) << m_program.LastError();
    HWND hField = m_program.FindControl(m_program.FindControl(m_hFrame, IDC_ADJ_START_PROGRAM),
                                        CPathBrowseCtrl::ID_EDIT);
    ASSERT_TRUE(hField);
    ASSERT_TRUE(m_program.SetEditText(hField, "")) << m_program.LastError();
    ASSERT_TRUE(m_program.ClickWithMouse(hField)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitFor("the keyboard in the field", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return KeyboardFocus() == hField; }))
        << m_program.LastError();
    ASSERT_TRUE(m_program.SendKeys(m_hFrame, {{VK_CONTROL, false}, {VK_SHIFT, false}}))
        << m_program.LastError();
    ASSERT_TRUE(m_program.SendKeysElsewhere({{VK_SHIFT, true}, {VK_CONTROL, true}})) << m_program.LastError();
    ASSERT_TRUE(m_program.ClickWithMouse(hField)) << m_program.LastError();
    ASSERT_TRUE(m_program.SendKeys(
        m_hFrame, {{'S', false}, {'S', true}, {'E', false}, {'E', true}, {'T', false}, {'T', true}}))
        << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(hField, "set")) << m_program.LastError();
    EXPECT_TRUE(m_program.IsRunning());
    EXPECT_FALSE(CProgramHarness::IsVisible(TraceWindow()));
}

// Ctrl and Shift let go under a message box, whose own loop reads them, are up for the main window's next
// key: Tab then moves the focus, it does not show the previous page. Ctrl+Shift+T typed after it shows,
// once the trace window is shown, that Tab was read.
TEST_F(ProgramShellTest, CtrlAndShiftLetGoUnderAMessageBoxAreUpForTheNextKey)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    HWND hTrace = TraceWindow();
    ASSERT_TRUE(hTrace);
    // Ctrl+Shift+L: the logging switch's box; Enter closes it after the releases.
    ASSERT_TRUE(
        m_program.SendKeys(m_hFrame, {{VK_CONTROL, false}, {VK_SHIFT, false}, {'L', false}, {'L', true}}))
        << m_program.LastError();
    HWND hBox = m_program.WaitForMessageBox();
    ASSERT_TRUE(hBox) << m_program.LastError();
    ASSERT_TRUE(m_program.SendKeys(
        hBox, {{VK_SHIFT, true}, {VK_CONTROL, true}, {VK_RETURN, false}, {VK_RETURN, true}}))
        << m_program.LastError();
    ASSERT_TRUE(m_program.WaitFor("the box closed", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return !::IsWindow(hBox); }))
        << m_program.LastError();
    const std::string strPage = ActivePageCaption(m_hFrame);
    ASSERT_TRUE(m_program.SendKeys(m_hFrame, {{VK_TAB, false}, {VK_TAB, true}})) << m_program.LastError();
    ASSERT_TRUE(ShowTraceWindow(hTrace)) << m_program.LastError();
    EXPECT_EQ(strPage, ActivePageCaption(m_hFrame));
}

TEST_F(ProgramShellTest, InformationBoxShowsTheVersionAndTheNoteItsLanguage)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_HELP_INFO));
    HWND hInfo = m_program.WaitForWindow(CProgramHarness::Dialog(Text(IDS_INFO)));
    ASSERT_TRUE(hInfo) << m_program.LastError();
    EXPECT_EQ("Version 2.05", CProgramHarness::GetText(::GetDlgItem(hInfo, IDC_INFO_VERSION)));
    EXPECT_TRUE(m_program.SaveScreenshot(hInfo, "program_information_box")) << m_program.LastError();
    ASSERT_TRUE(m_program.AnswerMessageBox(hInfo, IDOK)) << m_program.LastError();

    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_LANGUAGE_FRENCH));
    ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY, LANGUAGE_FRENCH)))
        << m_program.LastError();
    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_HELP_ADVICE));
    HWND hNote = m_program.WaitForWindow(CProgramHarness::Dialog(Text(IDS_ADVICE, LANGUAGE_FRENCH)));
    ASSERT_TRUE(hNote) << m_program.LastError();
    // French shows the English conditions and the international addresses.
    EXPECT_EQ("www.tervane.com", CProgramHarness::GetText(::GetDlgItem(hNote, IDC_ADVICE_WEB)));
    HWND hText = ::GetDlgItem(hNote, IDC_ADVICE_TEXT);
    EXPECT_EQ(0u, CProgramHarness::GetText(hText).find("License Conditions"));
    EXPECT_EQ(0, ::SendMessageA(hText, EM_GETFIRSTVISIBLELINE, 0, 0)) << "the text shows from its first line";
    EXPECT_TRUE(m_program.SaveScreenshot(hNote, "program_note_window")) << m_program.LastError();
    EXPECT_TRUE(m_program.AnswerMessageBox(hNote, IDOK)) << m_program.LastError();
}

// A floating channel pane is disabled with the frame while a box or modal dialog of the frame is up,
// and enabled again when it has gone.
TEST_F(ProgramShellTest, AFloatingChannelPaneIsDisabledUnderABoxAndEnabledAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    HWND hBar = m_program.FindControl(m_hFrame, 123);
    ASSERT_EQ(Text(IDS_CHANNEL_A), CProgramHarness::GetText(hBar));
    // The measuring page shows the channel panes.
    ASSERT_TRUE(ShowPage(ID_MODE_MEASURE_DIAGRAM, Text(IDS_PAGE_MEASURE_DIAGRAM))) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitForVisible(hBar, true)) << m_program.LastError();
    ::SendMessageA(hBar, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
    HWND hFloating = ::GetAncestor(hBar, GA_ROOT);
    ASSERT_NE(m_hFrame, hFloating);
    ASSERT_EQ(m_hFrame, ::GetWindow(hFloating, GW_OWNER));
    ASSERT_TRUE(m_program.WaitForVisible(hFloating, true)) << m_program.LastError();
    ASSERT_TRUE(::IsWindowEnabled(hFloating));

    // The question of the views' reset (cancelled) and the information dialog.
    const struct
    {
        UINT nCommand;
        std::string strTitle;
        int iAnswer;
    } modals[] = {{ID_VIEW_RESET, "TQ5", IDCANCEL}, {ID_HELP_INFO, Text(IDS_INFO), IDOK}};
    for (const auto& modal : modals)
    {
        SCOPED_TRACE(modal.strTitle);
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, modal.nCommand)) << m_program.LastError();
        HWND hBox = m_program.WaitForWindow(CProgramHarness::Dialog(modal.strTitle));
        ASSERT_TRUE(hBox) << m_program.LastError();
        EXPECT_FALSE(::IsWindowEnabled(m_hFrame));
        EXPECT_FALSE(::IsWindowEnabled(hFloating));
        ASSERT_TRUE(m_program.AnswerMessageBox(hBox, modal.iAnswer)) << m_program.LastError();
        EXPECT_TRUE(m_program.WaitFor("the floating pane enabled", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return ::IsWindowEnabled(hFloating) != FALSE; }))
            << m_program.LastError();
    }
    EXPECT_TRUE(m_program.IsRunning());
}
