// The program as a whole against the simulated sensor on COM5: start-up search, main window, settings
// written at exit and restored at the next start, a second interface on the sensor's bus.
#include "ProgramTestSupport.h"

#include "protocol/ProtocolTexts.h"

#include <algorithm>

namespace
{
constexpr UINT ID_MODE_MEASURE_DIAGRAM = 10010;
constexpr int IDC_STARTUP_TEXT = 1254;
constexpr int IDC_STARTUP_SEARCH_AGAIN = 1257;
constexpr int IDC_STARTUP_EXIT = 1258;
constexpr int IDC_STARTUP_SEARCH_ALL = 1292;
constexpr int IDC_STARTUP_INFO = 1161;
// The trace window's button that empties it.
constexpr int IDC_BTN_CLEAR_TRACE = 1348;
// The trace line of a search that comes to telling an interface that is not supported.
constexpr const char* UNSUPPORTED_TRACE = "Schnittstelle nicht unterstuetzt: ";
// How long the "one sensor per bus" box is held, and how long no other box may come after it.
constexpr DWORD BOX_HELD_MS = 6000;
constexpr DWORD NO_OTHER_BOX_MS = 30000;

// The trace window: a hidden dialog of the program with the trace's text field.
HWND WaitForTraceWindow(CProgramHarness& program)
{
    CProgramHarness::WindowQuery query = CProgramHarness::Dialog();
    query.bVisible = false;
    HWND hTrace = nullptr;
    program.WaitFor("the trace window", CProgramHarness::DEFAULT_TIMEOUT_MS,
                    [&]
                    {
                        for (HWND hWnd : program.TopWindows(query))
                        {
                            if (::GetDlgItem(hWnd, IDC_RICHEDIT_TRACE) != nullptr)
                                hTrace = hWnd;
                        }
                        return hTrace != nullptr;
                    });
    return hTrace;
}

// Posts a message to the program behind the ones it has posted to itself so far, and waits until it has
// been handled: a box the program had queued is up by then. The message is the pushed look of one of the
// program's buttons, taken back after.
bool PostedMessagesHandled(CProgramHarness& program, HWND hButton)
{
    if (!::PostMessageA(hButton, BM_SETSTATE, TRUE, 0))
        return false;
    const bool bHandled = program.WaitFor(
        "the program's posted messages handled", CProgramHarness::DEFAULT_TIMEOUT_MS,
        [&]
        {
            DWORD_PTR dwState = 0;
            return ::SendMessageTimeoutA(hButton, BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 5000, &dwState) &&
                   (dwState & BST_PUSHED) != 0;
        });
    ::PostMessageA(hButton, BM_SETSTATE, FALSE, 0);
    return bHandled;
}
} // namespace

TEST_F(ProgramTest, FirstStartSearchesWithHiddenMainWindowThenShowsItAndSavesAtExit)
{
    // A two-channel interface whose software configuration shows both channels.
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0}})"));
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", )"
                              R"("fields": {"display_a": 1, "display_b": 1}})"));
    ASSERT_TRUE(m_sim.ClearLog());
    // The sensor keeps its status answers back until the hidden main window has been seen, so no search
    // can have found it before.
    ASSERT_TRUE(m_sim.InjectFault("no_answer", "all", "\"command\": \"B\""));
    ASSERT_TRUE(m_program.Start()) << m_program.LastError();
    HWND hStartUp = m_program.WaitForWindow(CProgramHarness::StartUpDialog());
    ASSERT_TRUE(hStartUp) << m_program.LastError();
    EXPECT_EQ("Suche nach unterstütztem Sensor...",
              CProgramHarness::GetText(::GetDlgItem(hStartUp, IDC_STARTUP_TEXT)));
    CProgramHarness::WindowQuery anyFrame = CProgramHarness::MainFrame();
    anyFrame.bVisible = false;
    HWND hFrame = m_program.FindWindow(anyFrame);
    ASSERT_TRUE(hFrame) << "the main frame exists while the start-up dialog searches";
    HWND hSearchAgain = ::GetDlgItem(hStartUp, IDC_STARTUP_SEARCH_AGAIN);
    ASSERT_TRUE(m_program.WaitForVisible(hSearchAgain, true, START_TIMEOUT_MS)) << m_program.LastError();
    EXPECT_FALSE(CProgramHarness::IsVisible(hFrame)) << "main window shown before a sensor was found";
    ASSERT_TRUE(m_sim.ClearFaults());
    ASSERT_TRUE(m_program.Click(hSearchAgain)) << m_program.LastError();

    ASSERT_TRUE(m_program.WaitForVisible(hFrame, true, START_TIMEOUT_MS)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForVisible(hStartUp, false)) << m_program.LastError();
    EXPECT_TRUE(::IsZoomed(hFrame) == FALSE) << "no maximised placement was stored";
    EXPECT_EQ("TQ5 Measure - Tervane", CProgramHarness::GetText(hFrame));

    // The search asked the interface address 6 for its status with correct check bytes.
    const std::string strLog = m_sim.GetLog();
    EXPECT_NE(std::string::npos,
              strLog.find("\"dir\": \"rx\", \"cmd\": \"B\", \"code\": 66, \"address\": 6, \"own\": "
                          "255, \"data\": \"\", \"check\": \"ok\""))
        << strLog.substr(0, 2000);
    // No settings were stored by this version: the measure configuration comes first.
    EXPECT_EQ("Messeinstellungen", ActivePageCaption(hFrame));

    // Connected: the status bar says so.
    HWND hStatusBar = m_program.FindControl(hFrame, AFX_IDW_STATUS_BAR);
    EXPECT_TRUE(m_program.WaitForText(hStatusBar, "Betriebsbereit. Sensor aktiviert"))
        << m_program.LastError();

    // The operator panel comes with the channel panes the sensor shows and the diagram; the light pane
    // stays hidden while no pass/fail condition is set.
    ASSERT_TRUE(m_program.PostCommand(hFrame, ID_MODE_MEASURE_DIAGRAM)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitFor("the operator panel", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return ActivePageCaption(hFrame) == "Mess- und Diagrammmodus"; }))
        << m_program.LastError();
    for (int iBar : {123, 125, 185, 127})
        EXPECT_TRUE(CProgramHarness::IsVisible(m_program.FindControl(hFrame, iBar))) << "bar " << iBar;
    EXPECT_FALSE(CProgramHarness::IsVisible(m_program.FindControl(hFrame, 122)));
    // Channel A above channel B on the right, the tree on the left.
    RECT rcBars[2] = {};
    const int barIds[2] = {123, 125};
    for (int i = 0; i < 2; ++i)
        ::GetWindowRect(m_program.FindControl(hFrame, barIds[i]), &rcBars[i]);
    EXPECT_EQ(rcBars[0].left, rcBars[1].left);
    EXPECT_LT(rcBars[0].top, rcBars[1].top);
    RECT rcTree = {};
    ::GetWindowRect(m_program.FindControl(hFrame, 10000), &rcTree);
    EXPECT_LT(rcTree.right, rcBars[0].left);
    std::string strShot;
    ASSERT_TRUE(m_program.SaveScreenshot(hFrame, "program_main_window", &strShot)) << m_program.LastError();
    std::printf("screenshot: %s\n", strShot.c_str());

    ASSERT_TRUE(m_program.Close()) << m_program.LastError();
    std::string strVersion;
    EXPECT_TRUE(CProgramHarness::ReadString("DespiteReset", "ApplicationVersion", strVersion));
    EXPECT_EQ("2.05", strVersion);
    for (const char* pszName : {"X", "Y", "CX", "CY", "IsMaximized"})
    {
        DWORD dwValue = 0;
        EXPECT_TRUE(CProgramHarness::ReadInt("AllViewState\\Configs\\WindowPos", pszName, dwValue))
            << pszName;
    }
    DWORD dwValue = 0;
    EXPECT_TRUE(CProgramHarness::ReadInt("AllViewState\\Configs\\SystemInfo", "Monitor_Anzahl", dwValue));
    std::string strPort;
    EXPECT_TRUE(CProgramHarness::ReadString("COM Einstellungen", "000_Name", strPort));
    EXPECT_TRUE(CProgramHarness::ReadInt("COM Einstellungen", "000_State  ID", dwValue));
    EXPECT_TRUE(CProgramHarness::ReadInt("COM Einstellungen", "000_Baudrate", dwValue));
    std::vector<BYTE> record;
    EXPECT_TRUE(CProgramHarness::ReadBinary("DespiteReset", "MeasureAdjustStruct", record));
    EXPECT_EQ(208u, record.size());
    EXPECT_TRUE(CProgramHarness::ReadBinary("DespiteReset", "DocumentationStruct", record));
    EXPECT_EQ(60u, record.size());
    EXPECT_TRUE(CProgramHarness::ReadBinary("DespiteReset", "MeasureDgrmStruct", record));
    EXPECT_EQ(16u, record.size());
    EXPECT_TRUE(CProgramHarness::ReadBinary("AllViewState\\Configs\\TreeState", "TreeCtrlStruct", record));
    EXPECT_EQ(88u, record.size());
    DWORD dwPage = 0;
    EXPECT_TRUE(CProgramHarness::ReadInt("AllViewState\\Configs", "ActivDisplayMenu", dwPage));
    EXPECT_EQ(138u, dwPage);
}

TEST_F(ProgramTest, SecondStartRestoresTheWindowWhereItWas)
{
    HWND hFrame = StartAndWaitForMainWindow();
    ASSERT_TRUE(hFrame) << m_program.LastError() << "; " << m_strStartUpState;
    ASSERT_TRUE(::SetWindowPos(hFrame, nullptr, 120, 90, 1000, 760, SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(WaitForConnected(hFrame)) << m_program.LastError();
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();

    hFrame = StartAndWaitForMainWindow();
    ASSERT_TRUE(hFrame) << m_program.LastError() << "; " << m_strStartUpState;
    RECT rc = {};
    ::GetWindowRect(hFrame, &rc);
    EXPECT_EQ(120, rc.left);
    EXPECT_EQ(90, rc.top);
    EXPECT_EQ(1000, rc.right - rc.left);
    EXPECT_EQ(760, rc.bottom - rc.top);
    ASSERT_TRUE(WaitForConnected(hFrame)) << m_program.LastError();
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();
}

TEST_F(ProgramTest, StoredMaximisedWindowIsShownMaximised)
{
    RunOnce();
    ASSERT_TRUE(CProgramHarness::WriteInt("AllViewState\\Configs\\WindowPos", "IsMaximized", 7));
    HWND hFrame = StartAndWaitForMainWindow();
    ASSERT_TRUE(hFrame) << m_program.LastError() << "; " << m_strStartUpState;
    EXPECT_TRUE(::IsZoomed(hFrame));
    ASSERT_TRUE(WaitForConnected(hFrame)) << m_program.LastError();
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();
}

// A start with a sensor that does not answer: the start-up dialog once the search has failed.
class ProgramWithoutSensorTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(m_sim.InjectFault("no_answer", "all", "\"command\": \"B\""));
        ASSERT_TRUE(m_program.Start()) << m_program.LastError();
        m_hStartUp = m_program.WaitForWindow(CProgramHarness::StartUpDialog());
        ASSERT_TRUE(m_hStartUp) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForVisible(::GetDlgItem(m_hStartUp, IDC_STARTUP_SEARCH_AGAIN), true,
                                             START_TIMEOUT_MS))
            << m_program.LastError();
    }
    HWND m_hStartUp = nullptr;
};

// Without a sensor the dialog stays, offers to search again, and a new search finds the sensor.
TEST_F(ProgramWithoutSensorTest, SearchAgainFindsTheSensorOnceItAnswers)
{
    HWND hStartUp = m_hStartUp;
    HWND hSearchAgain = ::GetDlgItem(hStartUp, IDC_STARTUP_SEARCH_AGAIN);
    EXPECT_EQ("Erneut suchen", CProgramHarness::GetText(hSearchAgain));
    EXPECT_TRUE(CProgramHarness::IsVisible(::GetDlgItem(hStartUp, IDC_STARTUP_INFO)));
    EXPECT_TRUE(CProgramHarness::IsVisible(::GetDlgItem(hStartUp, IDC_STARTUP_SEARCH_ALL)));
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(hStartUp, IDC_STARTUP_SEARCH_ALL), BM_GETCHECK, 0, 0));
    EXPECT_EQ(0u, CProgramHarness::GetText(::GetDlgItem(hStartUp, IDC_STARTUP_TEXT)).find("Es wurde kein"));
    CProgramHarness::WindowQuery anyFrame = CProgramHarness::MainFrame();
    anyFrame.bVisible = false;
    EXPECT_FALSE(CProgramHarness::IsVisible(m_program.FindWindow(anyFrame)));
    std::string strShot;
    EXPECT_TRUE(m_program.SaveScreenshot(hStartUp, "program_startup_search_failed", &strShot))
        << m_program.LastError();
    std::printf("screenshot: %s\n", strShot.c_str());

    // Info names the program's version and the supported sensors.
    ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hStartUp, IDC_STARTUP_INFO))) << m_program.LastError();
    HWND hBox = m_program.WaitForMessageBox();
    ASSERT_TRUE(hBox) << m_program.LastError();
    const std::string strInfo = m_program.MessageBoxText(hBox);
    EXPECT_EQ(0u, strInfo.find("TQ5 (Version 2.05)\n")) << strInfo;
    EXPECT_NE(std::string::npos, strInfo.find("Unterstützte Sensoren:")) << strInfo;
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();

    ASSERT_TRUE(m_sim.ClearFaults());
    ASSERT_TRUE(m_program.Click(hSearchAgain)) << m_program.LastError();
    EXPECT_FALSE(CProgramHarness::IsVisible(hSearchAgain));
    HWND hFrame = m_program.WaitForWindow(CProgramHarness::MainFrame(), START_TIMEOUT_MS);
    ASSERT_TRUE(hFrame) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForVisible(hStartUp, false)) << m_program.LastError();
    // The main window comes at the search's end, before the sensor's initialisation, which refuses a close:
    // the program is closed once the sensor is connected.
    HWND hStatusBar = m_program.FindControl(hFrame, AFX_IDW_STATUS_BAR);
    ASSERT_TRUE(m_program.WaitForText(hStatusBar, ProgramText(IDS_STATUS_READY, LANGUAGE_GERMAN)))
        << m_program.LastError();
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();
}

TEST_F(ProgramWithoutSensorTest, ExitClosesTheProgram)
{
    HWND hExit = ::GetDlgItem(m_hStartUp, IDC_STARTUP_EXIT);
    EXPECT_EQ("Beenden", CProgramHarness::GetText(hExit));
    ASSERT_TRUE(m_program.Click(hExit)) << m_program.LastError();
    DWORD dwExitCode = 1;
    ASSERT_TRUE(m_program.WaitForExit(CProgramHarness::DEFAULT_TIMEOUT_MS, &dwExitCode))
        << m_program.LastError();
    EXPECT_EQ(0u, dwExitCode);
}

// Only an interface that is not supported plugged in at the start: the start-up dialog says that no
// supported sensor was found and no message box comes, neither after the first search nor after Search
// again; the main window stays hidden. The trace window (hidden, it collects all the same) shows when the
// search has come to telling the interface; a box told then is up once the program has handled what it had
// posted to itself by that time.
TEST_F(ProgramTest, AnUnsupportedInterfaceAloneAtTheStartIsToldByTheStartUpDialogOnly)
{
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"stator_rev": 5}})"));
    ASSERT_TRUE(m_program.Start()) << m_program.LastError();
    HWND hStartUp = m_program.WaitForWindow(CProgramHarness::StartUpDialog());
    ASSERT_TRUE(hStartUp) << m_program.LastError();
    HWND hSearchAgain = ::GetDlgItem(hStartUp, IDC_STARTUP_SEARCH_AGAIN);
    CProgramHarness::WindowQuery anyFrame = CProgramHarness::MainFrame();
    anyFrame.bVisible = false;
    HWND hTrace = WaitForTraceWindow(m_program);
    ASSERT_TRUE(hTrace) << m_program.LastError();
    for (int iSearch = 1; iSearch <= 2; ++iSearch)
    {
        SCOPED_TRACE(iSearch);
        ASSERT_TRUE(m_program.WaitFor("the search's report of the interface", START_TIMEOUT_MS,
                                      [&]
                                      {
                                          return CProgramHarness::GetLongText(
                                                     ::GetDlgItem(hTrace, IDC_RICHEDIT_TRACE))
                                                     .find(UNSUPPORTED_TRACE) != std::string::npos;
                                      }))
            << m_program.LastError();
        EXPECT_TRUE(CProgramHarness::IsVisible(hSearchAgain));
        EXPECT_EQ(0u,
                  CProgramHarness::GetText(::GetDlgItem(hStartUp, IDC_STARTUP_TEXT)).find("Es wurde kein"));
        ASSERT_TRUE(PostedMessagesHandled(m_program, ::GetDlgItem(hStartUp, IDC_STARTUP_INFO)))
            << m_program.LastError();
        HWND hBox = m_program.WaitForMessageBox(0);
        EXPECT_EQ(nullptr, hBox) << m_program.MessageBoxText(hBox);
        if (hBox != nullptr)
        {
            ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
        }
        EXPECT_FALSE(CProgramHarness::IsVisible(m_program.FindWindow(anyFrame)));
        if (iSearch == 1)
        {
            ASSERT_TRUE(m_program.Click(::GetDlgItem(hTrace, IDC_BTN_CLEAR_TRACE))) << m_program.LastError();
            ASSERT_EQ(CProgramHarness::GetLongText(::GetDlgItem(hTrace, IDC_RICHEDIT_TRACE))
                          .find(UNSUPPORTED_TRACE),
                      std::string::npos);
            ASSERT_TRUE(m_program.Click(hSearchAgain)) << m_program.LastError();
            ASSERT_TRUE(m_program.WaitForVisible(hSearchAgain, false)) << m_program.LastError();
        }
    }
}

// A second interface answering on the bus of the sensor, at address 40.
class ProgramSecondInterfaceTest : public ProgramTest
{
protected:
    // The program started with a fault of the simulator's (or none): its main window, and the one box that
    // asks to take the others off the bus on COM5.
    void StartAndWaitForTheBusBox(const char* pszFault, HWND& hFrame, HWND& hBox)
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set", "extra_addresses": [40]})"));
        if (pszFault != nullptr)
        {
            ASSERT_TRUE(m_sim.Command(pszFault));
        }
        hFrame = StartAndWaitForMainWindow();
        ASSERT_TRUE(hFrame) << m_program.LastError() << "; " << m_strStartUpState;
        hBox = m_program.WaitForMessageBox(START_TIMEOUT_MS);
        ASSERT_TRUE(hBox) << m_program.LastError();
        const std::string strText = m_program.MessageBoxText(hBox);
        EXPECT_EQ(strText.rfind(ProgramText(IDS_ONE_SENSOR_PER_BUS, LANGUAGE_GERMAN), 0), 0u) << strText;
        EXPECT_NE(strText.find("COM5"), std::string::npos) << strText;
    }
};

// The sensor is connected and one box asks to take the others off the bus. The sensor stays connected while
// the box is held for a while and after OK, and no other box comes.
TEST_F(ProgramSecondInterfaceTest, IsToldOnceWhileTheSensorStaysConnected)
{
    HWND hFrame = nullptr;
    HWND hBox = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheBusBox(nullptr, hFrame, hBox));

    HWND hStatusBar = m_program.FindControl(hFrame, AFX_IDW_STATUS_BAR);
    const std::string strConnected = ProgramText(IDS_STATUS_READY, LANGUAGE_GERMAN);
    ASSERT_TRUE(m_program.WaitForText(hStatusBar, strConnected)) << m_program.LastError();
    // Watches for dwMs: the status each second, and the boxes of the program at every look; what broke
    // the watch in strBroken.
    std::string strBroken;
    auto watch = [&](DWORD dwMs, const std::function<bool()>& boxesAsExpected)
    {
        strBroken.clear();
        ULONGLONG tNextStatus = 0;
        m_program.WaitFor("the watch", dwMs,
                          [&]
                          {
                              if (!boxesAsExpected())
                                  return true;
                              if (::GetTickCount64() < tNextStatus)
                                  return false;
                              tNextStatus = ::GetTickCount64() + 1000;
                              const std::string strStatus = CProgramHarness::GetText(hStatusBar);
                              if (strStatus != strConnected)
                                  strBroken = "status \"" + strStatus + "\"";
                              return !strBroken.empty();
                          });
        return strBroken.empty();
    };
    EXPECT_TRUE(watch(BOX_HELD_MS,
                      [&]
                      {
                          const std::vector<HWND> boxes = m_program.TopWindows(CProgramHarness::Dialog());
                          if (boxes.size() == 1 && boxes[0] == hBox)
                              return true;
                          strBroken = "the box held is not the only window: " + std::to_string(boxes.size());
                          return false;
                      }))
        << "under the box: " << strBroken;
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_TRUE(watch(NO_OTHER_BOX_MS,
                      [&]
                      {
                          HWND hOther = m_program.FindWindow(CProgramHarness::Dialog());
                          if (hOther == nullptr)
                              return true;
                          strBroken = "another box: \"" + m_program.MessageBoxText(hOther) + "\"";
                          return false;
                      }))
        << "after OK: " << strBroken;
}

// The sensor's answer to the address scan comes 150 ms late, within its answer wait, after the second
// interface's answer: the sensor is connected, and the box tells of the second interface.
TEST_F(ProgramSecondInterfaceTest, ASensorAnsweringTheScanLateBehindItIsConnected)
{
    HWND hFrame = nullptr;
    HWND hBox = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheBusBox(
        R"({"cmd": "fault", "kind": "delay", "ms": 150, "command": "B", "after": 1, "count": 1})", hFrame,
        hBox));
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_program.FindControl(hFrame, AFX_IDW_STATUS_BAR),
                                      ProgramText(IDS_STATUS_READY, LANGUAGE_GERMAN)))
        << m_program.LastError();
}
