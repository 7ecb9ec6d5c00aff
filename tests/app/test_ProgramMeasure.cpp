// A measurement through the running program against the simulated sensor, driven through its windows:
// the values of a connected sensor on the panes and the panel, a stream started and stopped with its
// curve in the diagram and its fields redrawn at most every 100 ms, polling at 1/s with a control
// switch, the watchdog of a stream that falls silent, the unplugged sensor, the status after a stop,
// minimum and maximum kept across a language switch and a floated pane kept in front of the main window
// through a measurement, never topmost and behind the trace window, the dialogs and the boxes; with
// settings made on the settings page, the pass/fail light, a measurement started by a threshold and ended
// by a count, the programs run at start and stop, and a unit change that takes the tare off; channel B's
// pane drawn whole after channel A's bar is hidden and shown, during a run and at idle.
// Screenshots are kept in build/tests/screenshots and the simulator's logs in the failure messages.
#include "LightColour.h"
#include "ProgramTestSupport.h"

#include "controls/ControlTexts.h"
#include "framework/CString.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/Language.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_panel.h"
#include "support/WaitUntil.h"

#include <dbt.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

namespace
{
constexpr int BAR_CHANNEL_A = 123;
constexpr int BAR_CHANNEL_B = 125;
constexpr int BAR_DIAGRAM = 185;
const int PANE_FIELDS[4] = {IDC_CHANNEL_VALUE, IDC_CHANNEL_TARE_VALUE, IDC_CHANNEL_MIN_VALUE,
                            IDC_CHANNEL_MAX_VALUE};

std::string Text(UINT nId, int iLanguageOffset = LANGUAGE_GERMAN)
{
    CString str;
    str.LoadString(nId + static_cast<UINT>(iLanguageOffset));
    return str.GetString();
}

// The times ("t") of the log's entries that hold strNeedle.
std::vector<double> EntryTimes(const std::string& strLog, const std::string& strNeedle)
{
    std::vector<double> times;
    for (size_t pos = strLog.find(strNeedle); pos != std::string::npos; pos = strLog.find(strNeedle, pos + 1))
    {
        const size_t begin = strLog.rfind('{', pos);
        const size_t t = strLog.find("\"t\": ", begin);
        if (begin != std::string::npos && t != std::string::npos && t < pos)
            times.push_back(std::atof(strLog.c_str() + t + 5));
    }
    return times;
}

// Pixels of the colour that the screen shows in the window.
int CountScreenPixels(HWND hWnd, COLORREF crColour)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    HDC hScreen = ::GetDC(nullptr);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y += 1)
        for (int x = rc.left; x < rc.right; x += 1)
            n += ::GetPixel(hScreen, x, y) == crColour;
    ::ReleaseDC(nullptr, hScreen);
    return n;
}

// The front one of two top-level windows in the system's z-order; null when neither is listed.
HWND FrontOf(HWND hOne, HWND hOther)
{
    for (HWND hWnd = ::GetTopWindow(nullptr); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
    {
        if (hWnd == hOne || hWnd == hOther)
            return hWnd;
    }
    return nullptr;
}

bool IsTopmost(HWND hWnd)
{
    return (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}
} // namespace

class ProgramMeasureTest : public ConnectedProgramTest
{
protected:
    // A torque sensor whose software configuration shows channel A in N·m with two decimals at the rate
    // code given; channel A of 2000 cN·m over 20000 counts: one count is 0.001 N·m.
    void SetUp() override
    {
        ConnectedProgramTest::SetUp();
        ConfigureSensor(6);
    }
    void ConfigureSensor(int iRateCode)
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                                  R"({"unit_index_a": 1, "decimals_a": 2, "rate_code": )" +
                                  std::to_string(iRateCode) + "}}"));
    }
    // The program connected and the operator panel in front.
    void StartOnPanel()
    {
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        m_hPaneA = m_program.FindControl(m_hFrame, BAR_CHANNEL_A);
        ASSERT_TRUE(m_hPaneA);
        ASSERT_TRUE(ShowPage(ID_MODE_MEASURE_DIAGRAM, Text(IDS_PAGE_MEASURE_DIAGRAM)));
    }
    HWND KeyboardFocus()
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(m_hFrame, nullptr), &info);
        return info.hwndFocus;
    }
    std::string PaneField(int iField)
    {
        return CProgramHarness::GetText(m_program.FindControl(m_hPaneA, iField));
    }
    bool WaitForPaneField(int iField, const std::string& strText)
    {
        return m_program.WaitForText(m_program.FindControl(m_hPaneA, iField), strText);
    }
    void Screenshot(const std::string& strName)
    {
        std::string strPath;
        EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, strName, &strPath)) << m_program.LastError();
        std::printf("screenshot: %s\n", strPath.c_str());
    }

    // Floats channel A's pane in front of the main window.
    void FloatPaneA()
    {
        ASSERT_NO_FATAL_FAILURE(StartOnPanel());
        ASSERT_TRUE(m_program.WaitForVisible(m_hPaneA, true)) << m_program.LastError();
        ::SendMessageA(m_hPaneA, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
        m_hFloating = ::GetAncestor(m_hPaneA, GA_ROOT);
        ASSERT_NE(m_hFrame, m_hFloating) << "the pane floats";
        ASSERT_EQ(m_hFrame, ::GetWindow(m_hFloating, GW_OWNER));
        ASSERT_TRUE(m_program.WaitForVisible(m_hFloating, true)) << m_program.LastError();
        ASSERT_EQ(m_hFloating, FrontOf(m_hFloating, m_hFrame)) << "floated";
    }
    // Starts a measurement by click (the button's message or the mouse, both of which move the keyboard
    // focus in the main window) and waits until Stop is enabled.
    void StartBy(bool (CProgramHarness::*click)(HWND))
    {
        ASSERT_TRUE(m_program.WaitFor("Start enabled", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return ::IsWindowEnabled(Control(IDC_PANEL_START)) != FALSE; }))
            << m_program.LastError();
        ASSERT_TRUE((m_program.*click)(Control(IDC_PANEL_START))) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitFor("Stop enabled", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return ::IsWindowEnabled(Control(IDC_PANEL_STOP)) != FALSE; }))
            << m_program.LastError();
    }
    // Stops it by click and waits until its end is complete, once Start has the focus again.
    void StopBy(bool (CProgramHarness::*click)(HWND))
    {
        ASSERT_TRUE((m_program.*click)(Control(IDC_PANEL_STOP))) << m_program.LastError();
        EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitFor("the focus on Start", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return KeyboardFocus() == Control(IDC_PANEL_START); }))
            << m_program.LastError();
    }

    HWND m_hPaneA = nullptr;
    HWND m_hFloating = nullptr; // channel A's pane floated
};

TEST_F(ProgramMeasureTest, ConnectedSensorShowsItsScaledValuesAndItsInformation)
{
    ASSERT_TRUE(m_sim.SetConstant('A', 5000));
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    // The value read at the initialisation and the single value after it: 5000 counts of 0.001 N·m.
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_VALUE, "5,00 N·m")) << m_program.LastError();
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_MIN_VALUE, "5,00 N·m")) << m_program.LastError();
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_MAX_VALUE, "5,00 N·m")) << m_program.LastError();
    EXPECT_EQ("Seriennummer: 123456", CProgramHarness::GetText(Control(IDC_PANEL_SERIAL)));
    EXPECT_EQ("Messbereichsendwert ( A ): 20,0 N·m", CProgramHarness::GetText(Control(IDC_PANEL_RANGE)));
    EXPECT_EQ("Messunsicherheit ( A ): 0,1 %", CProgramHarness::GetText(Control(IDC_PANEL_UNCERTAINTY)));
    EXPECT_EQ("Messrate: 200/sek", CProgramHarness::GetText(Control(IDC_PANEL_RATE)));
    EXPECT_EQ(Text(IDS_STATUS_READY), CProgramHarness::GetText(m_hStatusBar));
    // The value request of the initialisation and the single shot 500 ms after it (request and answer each).
    EXPECT_TRUE(
        m_program.WaitFor("the single shot after the initialisation", CProgramHarness::DEFAULT_TIMEOUT_MS,
                          [&] { return CSimClient::CountMember(m_sim.GetLog(), "cmd", "\"A\"") >= 4; }))
        << m_sim.GetLog();
    Screenshot("measure_connected");
}

TEST_F(ProgramMeasureTest, StreamDrawsTheCurveRedrawsFieldsAtMostTenTimesASecondAndStops)
{
    ASSERT_TRUE(m_sim.SetRamp('A', -9000, 7));
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
    // The sensor offers channel A alone: the stream carries it alone.
    EXPECT_NE(std::string::npos, m_sim.GetLog().find("\"channels\": \"A\"")) << m_sim.GetLog();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_MEASURING))) << m_program.LastError();

    // For two seconds each field is watched: its text changes at most every 100 ms.
    HWND hValue = m_program.FindControl(m_hPaneA, IDC_CHANNEL_VALUE);
    std::string strLast = CProgramHarness::GetText(hValue);
    int iChanges = 0;
    const DWORD dwStart = ::GetTickCount();
    WaitUntil(
        [&]
        {
            const std::string strText = CProgramHarness::GetText(hValue);
            iChanges += strText != strLast;
            strLast = strText;
            return ::GetTickCount() - dwStart >= 2000;
        },
        5000);
    EXPECT_GE(iChanges, 5) << "the ramp moves the value";
    EXPECT_LE(iChanges, 21) << "at most ten changes a second";

    // The diagram draws channel A's curve in blue.
    HWND hDiagram = m_program.FindControl(m_hFrame, BAR_DIAGRAM);
    EXPECT_TRUE(m_program.WaitFor("the curve in the diagram", 10000,
                                  [&] { return CountScreenPixels(hDiagram, RGB(0, 0, 255)) > 200; }))
        << m_program.LastError();
    Screenshot("measure_streaming");

    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
    EXPECT_TRUE(WaitForLog("the stream stop", "\"event\": \"stream_stop\"")) << m_program.LastError();
    // The simulator logs the run of 0x02 bytes once it has ended.
    EXPECT_TRUE(WaitForLog("ten stop bytes", "\"event\": \"stop_bytes\", \"count\": 10")) << m_sim.GetLog();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitFor("Start enabled again", 5000,
                                  [&] { return ::IsWindowEnabled(Control(IDC_PANEL_START)) != FALSE; }));
    Screenshot("measure_stopped");
    // The status stays after a language switch, in the new language.
    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_LANGUAGE_ENGLISH));
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY, LANGUAGE_ENGLISH)))
        << m_program.LastError();
}

// The operator floats channel A's pane to watch its value during the run, with the trace window in front
// of it: the pane's floating frame, owned by the main window, stays in front of it when the measurement
// starts (by the button's message and by the mouse), while it runs and once its end is complete; it never
// becomes topmost, and the trace window, another window of the main window's, stays in front of it.
TEST_F(ProgramMeasureTest, AFloatedPaneStaysInFrontOfTheMainWindowThroughAMeasurement)
{
    ASSERT_TRUE(m_sim.SetConstant('A', 1234));
    ASSERT_NO_FATAL_FAILURE(FloatPaneA());
    HWND hTrace = TraceWindow();
    ASSERT_TRUE(hTrace) << m_program.LastError();
    ASSERT_TRUE(ShowTraceWindow(hTrace)) << m_program.LastError();
    // Over the pane, clear of the buttons the mouse clicks.
    RECT rcPane = {};
    ::GetWindowRect(m_hFloating, &rcPane);
    ::SetWindowPos(hTrace, nullptr, rcPane.left + 30, rcPane.top + 30, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(hTrace, FrontOf(hTrace, m_hFloating)) << "shown";

    HWND hPaneFront = nullptr;
    HWND hTraceFront = nullptr;
    const auto inFront = [&]
    {
        hPaneFront = FrontOf(m_hFloating, m_hFrame);
        hTraceFront = FrontOf(hTrace, m_hFloating);
        return hPaneFront == m_hFloating && hTraceFront == hTrace;
    };
    const auto checkOrder = [&](const char* pszWhen)
    {
        SCOPED_TRACE(pszWhen);
        // The focus that moves with Start and its end raises the main window first; the frames come back in
        // front, one by one, once the focused window has had its WM_SETFOCUS, which may be a moment after
        // Stop is enabled. The order counts when it holds across a message the program answered after it.
        m_program.WaitFor("the pane and the trace window in front", CProgramHarness::DEFAULT_TIMEOUT_MS,
                          [&]
                          {
                              DWORD_PTR dwResult = 0;
                              return inFront() &&
                                     ::SendMessageTimeoutA(m_hFrame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                                           CProgramHarness::DEFAULT_TIMEOUT_MS, &dwResult) &&
                                     inFront();
                          });
        EXPECT_EQ(m_hFloating, hPaneFront) << "the pane in front of the main window";
        EXPECT_EQ(hTrace, hTraceFront) << "the trace window in front of the pane";
        EXPECT_FALSE(IsTopmost(m_hFloating)) << "the pane topmost";
        EXPECT_FALSE(IsTopmost(hTrace)) << "the trace window topmost";
    };
    const struct
    {
        const char* pszHow;
        bool (CProgramHarness::*click)(HWND);
    } ways[] = {{"BM_CLICK", &CProgramHarness::Click}, {"mouse", &CProgramHarness::ClickWithMouse}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.pszHow);
        ASSERT_NO_FATAL_FAILURE(StartBy(way.click));
        checkOrder("after Start");
        ASSERT_TRUE(WaitForRecords(20)) << m_program.LastError();
        checkOrder("during the run");
        Screenshot(std::string("measure_floated_pane_running_") + way.pszHow);

        ASSERT_NO_FATAL_FAILURE(StopBy(way.click));
        EXPECT_TRUE(::IsWindowEnabled(Control(IDC_PANEL_START)));
        checkOrder("after the end");
        EXPECT_TRUE(CProgramHarness::IsVisible(m_hFloating));
        EXPECT_TRUE(CProgramHarness::IsVisible(hTrace));
        Screenshot(std::string("measure_floated_pane_ended_") + way.pszHow);
    }
}

// After measurements with a floated pane, a dialog the operator opens and a box the program tells during
// the next run come in front of the pane.
TEST_F(ProgramMeasureTest, DialogsAndBoxesComeInFrontOfAFloatedPane)
{
    ASSERT_TRUE(m_sim.SetConstant('A', 1234));
    ASSERT_NO_FATAL_FAILURE(FloatPaneA());
    ASSERT_NO_FATAL_FAILURE(StartBy(&CProgramHarness::ClickWithMouse));
    ASSERT_TRUE(WaitForRecords(20)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(StopBy(&CProgramHarness::Click));
    EXPECT_FALSE(IsTopmost(m_hFloating));

    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_FILE_SAVE_MEASURED_VALUES)) << m_program.LastError();
    HWND hSave = m_program.WaitForMessageBox();
    ASSERT_TRUE(hSave) << m_program.LastError();
    EXPECT_EQ(hSave, FrontOf(hSave, m_hFloating)) << "Save as in front of the pane";
    ASSERT_TRUE(m_program.AnswerMessageBox(hSave, IDCANCEL)) << m_program.LastError();

    // The sensor falls silent during the next run: the program tells so once the watchdog ends the run.
    ASSERT_NO_FATAL_FAILURE(StartBy(&CProgramHarness::ClickWithMouse));
    ASSERT_TRUE(WaitForRecords(20)) << m_program.LastError();
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "restart", "hello": false})"));
    HWND hBox = m_program.WaitForMessageBox(10000);
    ASSERT_TRUE(hBox) << m_program.LastError();
    EXPECT_EQ(Text(IDS_PROTOCOL_ERROR), m_program.MessageBoxText(hBox));
    EXPECT_EQ(hBox, FrontOf(hBox, m_hFloating)) << "the box in front of the pane";
    EXPECT_FALSE(IsTopmost(m_hFloating));
    EXPECT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
}

TEST_F(ProgramMeasureTest, PollingAtOnePerSecondAsksOncePerTickAndAControlSwitchTakesATicksPlace)
{
    ASSERT_NO_FATAL_FAILURE(ConfigureSensor(14)); // 1/s, polled
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    EXPECT_EQ("Messrate: 1/sek", CProgramHarness::GetText(Control(IDC_PANEL_RATE)));
    // The single shot 500 ms after the initialisation, which on a busy machine can come after "ready", is
    // not one of the ticks.
    ASSERT_TRUE(
        m_program.WaitFor("the single shot after the initialisation", CProgramHarness::DEFAULT_TIMEOUT_MS,
                          [&] { return CSimClient::CountMember(m_sim.GetLog(), "answer_to", "\"A\"") >= 2; }))
        << m_sim.GetLog();
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    const std::string strRequestA = "\"dir\": \"rx\", \"cmd\": \"A\"";
    ASSERT_TRUE(m_program.WaitFor("three requests", 10000,
                                  [&] { return EntryTimes(m_sim.GetLog(), strRequestA).size() >= 3; }));
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_CTRL)) << m_program.LastError();
    const std::string strRequestE = "\"dir\": \"rx\", \"cmd\": \"E\"";
    ASSERT_TRUE(m_program.WaitFor("the control switch and two requests after it", 10000,
                                  [&]
                                  {
                                      const std::string strLog = m_sim.GetLog();
                                      const std::vector<double> e = EntryTimes(strLog, strRequestE);
                                      const std::vector<double> a = EntryTimes(strLog, strRequestA);
                                      return !e.empty() && !a.empty() && a.back() > e.front() + 1.5;
                                  }));
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
    const std::string strLog = m_sim.GetLog();
    const std::vector<double> switches = EntryTimes(strLog, strRequestE);
    ASSERT_EQ(1u, switches.size()) << strLog;
    // The acknowledged switch is followed by one request of the protocol's own for the new value; every
    // other request is a tick's.
    std::vector<double> ticks;
    int iAfterSwitch = 0;
    for (double t : EntryTimes(strLog, strRequestA))
    {
        const bool bAnswerToSwitch = t > switches.front() && t < switches.front() + 0.5;
        iAfterSwitch += bAnswerToSwitch;
        if (!bAnswerToSwitch)
            ticks.push_back(t);
    }
    EXPECT_EQ(1, iAfterSwitch) << strLog;
    ticks.push_back(switches.front());
    std::sort(ticks.begin(), ticks.end());
    // One request a second, the switch in the place of one.
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR(1.0, ticks[i] - ticks[i - 1], 0.25)
            << "between requests " << i - 1 << " and " << i << "\n"
            << strLog;
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
}

TEST_F(ProgramMeasureTest, StreamThatFallsSilentEndsWithTheProtocolErrorAfter800Ms)
{
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
    // The sensor restarts without greeting: no record comes any more.
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "restart", "hello": false})"));
    const DWORD dwSilent = ::GetTickCount();
    HWND hBox = m_program.WaitForMessageBox(10000);
    const DWORD dwElapsed = ::GetTickCount() - dwSilent;
    ASSERT_TRUE(hBox) << m_program.LastError();
    EXPECT_EQ(Text(IDS_PROTOCOL_ERROR), m_program.MessageBoxText(hBox));
    EXPECT_GE(dwElapsed, 700u);
    EXPECT_LE(dwElapsed, 3000u);
    EXPECT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
}

// A tare applied goes with the sensor: the Tara button says again that none is applied.
TEST_F(ProgramMeasureTest, UnpluggedSensorShowsDashesInEveryField)
{
    ASSERT_TRUE(m_sim.SetConstant('A', 1234));
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    ASSERT_TRUE(WaitForPaneField(IDC_CHANNEL_VALUE, "1,23 N·m")) << m_program.LastError();
    HWND hTara = m_program.FindControl(m_hPaneA, IDC_CHANNEL_TARE);
    ASSERT_TRUE(m_program.Click(hTara)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitForText(hTara, Text(IDS_TARE_OFF))) << m_program.LastError();
    ASSERT_TRUE(m_sim.Unplug());
    ASSERT_TRUE(m_program.SendDeviceChange(m_hFrame, DBT_DEVICEREMOVECOMPLETE, "COM5"))
        << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_DISCONNECTED))) << m_program.LastError();
    for (int iField : PANE_FIELDS)
        EXPECT_TRUE(WaitForPaneField(iField, "---")) << m_program.LastError();
    EXPECT_EQ(Text(IDS_TARE_ON), CProgramHarness::GetText(hTara));
    EXPECT_EQ("Seriennummer: n.a.", CProgramHarness::GetText(Control(IDC_PANEL_SERIAL)));
    Screenshot("measure_unplugged");
}

// The sensor is lost without a device-change message (its line hangs up, as a pty or a failing USB adapter
// gives), during a stream and then while nothing is measured, and comes back each time: the loss is shown
// as for an unplugged sensor, without a message, and the program finds the sensor again by itself. Then
// Start streams, Stop ends the stream, and one close request ends the program.
TEST_F(ProgramMeasureTest, LineLostIsALostSensorFoundAgainOnceItAnswers)
{
    auto loseAndFindAgain = [&](const std::string& strWhen)
    {
        ASSERT_TRUE(m_sim.Unplug());
        EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_DISCONNECTED)))
            << strWhen << ": " << m_program.LastError();
        for (int iField : PANE_FIELDS)
            EXPECT_TRUE(WaitForPaneField(iField, "---")) << strWhen << ": " << m_program.LastError();
        EXPECT_FALSE(::IsWindowEnabled(Control(IDC_PANEL_START))) << strWhen << ": no start without a sensor";
        EXPECT_NE(nullptr, KeyboardFocus()) << strWhen << ": the keys still reach the program";
        Screenshot("measure_line_lost");
        ASSERT_TRUE(m_sim.Replug());
        EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY), START_TIMEOUT_MS))
            << strWhen << ": " << m_program.LastError();
        ASSERT_TRUE(WaitForPaneField(IDC_CHANNEL_VALUE, "1,23 N·m"))
            << strWhen << ": " << m_program.LastError();
        EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << strWhen << ": no message";
        EXPECT_NE(nullptr, KeyboardFocus()) << strWhen << ": the keys reach the program again";
    };
    ASSERT_TRUE(m_sim.SetConstant('A', 1234));
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    ASSERT_TRUE(WaitForPaneField(IDC_CHANNEL_VALUE, "1,23 N·m")) << m_program.LastError();
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(loseAndFindAgain("during a stream"));
    ASSERT_NO_FATAL_FAILURE(loseAndFindAgain("with nothing measured"));

    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    EXPECT_TRUE(WaitForLog("the stream start after the losses", "\"event\": \"stream_start\"", 10000))
        << m_program.LastError() << "\n"
        << m_sim.GetLog();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_MEASURING), 10000))
        << m_program.LastError();
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY), 10000)) << m_program.LastError();
    EXPECT_TRUE(m_program.Close(10000)) << "one close request ends the program: " << m_program.LastError();
}

TEST_F(ProgramMeasureTest, MinimumAndMaximumSurviveALanguageSwitchInTheNewFormat)
{
    ASSERT_TRUE(m_sim.SetConstant('A', 3000));
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    ASSERT_TRUE(WaitForPaneField(IDC_CHANNEL_MAX_VALUE, "3,00 N·m")) << m_program.LastError();
    ASSERT_TRUE(m_sim.SetConstant('A', 6000));
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_SINGLE_SHOT)) << m_program.LastError();
    ASSERT_TRUE(WaitForPaneField(IDC_CHANNEL_MAX_VALUE, "6,00 N·m")) << m_program.LastError();
    EXPECT_EQ("3,00 N·m", PaneField(IDC_CHANNEL_MIN_VALUE));

    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_LANGUAGE_ENGLISH));
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY, LANGUAGE_ENGLISH)))
        << m_program.LastError();
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_MAX_VALUE, "6.00 N·m")) << m_program.LastError();
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_MIN_VALUE, "3.00 N·m")) << m_program.LastError();
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_VALUE, "6.00 N·m")) << m_program.LastError();
    Screenshot("measure_english");
}

// A stream at 5000 records per second for TQ5_SOAK_SECONDS (default 5): the program keeps its window
// answering and ends the stream cleanly. The figures (longest and 99th-percentile answer to a WM_NULL sent
// every 100 ms) are printed for the record, not judged here.
TEST_F(ProgramMeasureTest, StreamAt5000PerSecondKeepsTheWindowAnswering)
{
    const char* pszSeconds = std::getenv("TQ5_SOAK_SECONDS");
    const DWORD dwSeconds = pszSeconds ? static_cast<DWORD>(std::atoi(pszSeconds)) : 5;
    ASSERT_NO_FATAL_FAILURE(ConfigureSensor(0)); // 5000/s, offered at 230400 baud
    ASSERT_TRUE(
        m_sim.Command(R"({"cmd": "set_block", "block": "stator_operation", "fields": {"baud_code": 16}})"));
    ASSERT_TRUE(m_sim.SetRateMode("230400"));
    ASSERT_TRUE(m_sim.SetRamp('A', -9000, 1));
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    EXPECT_EQ("Messrate: 5000/sek", CProgramHarness::GetText(Control(IDC_PANEL_RATE)));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();

    const DWORD dwStart = ::GetTickCount();
    std::vector<DWORD> answers;
    DWORD dwNextProbe = dwStart;
    WaitUntil(
        [&]
        {
            const DWORD dwNow = ::GetTickCount();
            if (dwNow >= dwNextProbe)
            {
                DWORD_PTR dwResult = 0;
                const DWORD dwSent = ::GetTickCount();
                EXPECT_TRUE(::SendMessageTimeoutA(m_hFrame, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &dwResult));
                answers.push_back(::GetTickCount() - dwSent);
                dwNextProbe = dwSent + 100;
            }
            return dwNow - dwStart >= dwSeconds * 1000;
        },
        dwSeconds * 1000 + 10000);

    ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
    EXPECT_TRUE(WaitForLog("the stream stop", "\"event\": \"stream_stop\"")) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
    const std::string strLog = m_sim.GetLog();
    EXPECT_EQ(std::string::npos, strLog.find("stream_gap"));
    std::sort(answers.begin(), answers.end());
    ASSERT_FALSE(answers.empty());
    std::printf(
        "soak %lu s: %s records sent, %zu probes, answer p99 %lu ms, longest %lu ms\n", dwSeconds,
        CSimClient::FindValue(strLog.substr(strLog.find("\"event\": \"stream_stop\"")), "records").c_str(),
        answers.size(), answers[answers.size() * 99 / 100], answers.back());
    Screenshot("measure_soak");
}

namespace
{
bool FileExists(const std::string& strPath)
{
    return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}
} // namespace

class ProgramMeasureSettingsTest : public ProgramMeasureTest
{
protected:
    bool ShowSettings() { return ShowPage(ID_MODE_MEASURE_ADJUST, Text(IDS_PAGE_MEASURE_ADJUST)); }
    bool ShowPanel() { return ShowPage(ID_MODE_MEASURE_DIAGRAM, Text(IDS_PAGE_MEASURE_DIAGRAM)); }
    // A measurement of a moment: started, a few records streamed, stopped and ended.
    void MeasureBriefly()
    {
        ASSERT_TRUE(m_sim.ClearLog());
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
        // A tenth of a second of records at 200/s, so that the measurement has values to judge.
        ASSERT_TRUE(WaitForRecords(20)) << m_program.LastError();
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_READY))) << m_program.LastError();
    }
    void SetLimits(const char* pszLower, const char* pszUpper)
    {
        ASSERT_TRUE(ShowSettings()) << m_program.LastError();
        ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_MEASURAND1), Text(IDS_CHANNEL_A)))
            << m_program.LastError();
        ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_LOWER1), pszLower)) << m_program.LastError();
        ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_UPPER1), pszUpper)) << m_program.LastError();
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    }
};

TEST_F(ProgramMeasureSettingsTest, LimitsOnTheSettingsPageGiveAGreenOrARedLight)
{
    ASSERT_TRUE(m_sim.SetConstant('A', 5000)); // 5,00 N·m
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    HWND hLight = m_program.FindControl(m_hFrame, BAR_LIGHT);
    struct Case
    {
        const char* pszLower;
        const char* pszUpper;
        Light light;
    };
    for (const Case& c : {Case{"4", "6", Light::GREEN}, Case{"6", "8", Light::RED}})
    {
        SCOPED_TRACE(std::string(c.pszLower) + " .. " + c.pszUpper);
        ASSERT_NO_FATAL_FAILURE(SetLimits(c.pszLower, c.pszUpper));
        ASSERT_NO_FATAL_FAILURE(MeasureBriefly());
        ASSERT_TRUE(m_program.WaitForVisible(hLight, true)) << m_program.LastError();
        EXPECT_TRUE(m_program.WaitFor("the light", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return LightAtCentre(hLight) == c.light; }))
            << m_program.LastError();
        Screenshot(c.light == Light::GREEN ? "measure_light_green" : "measure_light_red");
    }
    // Without a condition no evaluation lights the pane: it goes grey at the start and stays so.
    ASSERT_NO_FATAL_FAILURE(SetLimits("", ""));
    ASSERT_NO_FATAL_FAILURE(MeasureBriefly());
    EXPECT_TRUE(!CProgramHarness::IsVisible(hLight) || LightAtCentre(hLight) == Light::GREY);
}

TEST_F(ProgramMeasureSettingsTest, UnitChangedOnTheSettingsPageShowsTheValueInItAtOnceWithoutTheTare)
{
    ASSERT_TRUE(m_sim.SetConstant('A', 5000));
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    ASSERT_TRUE(WaitForPaneField(IDC_CHANNEL_VALUE, "5,00 N·m")) << m_program.LastError();
    ASSERT_TRUE(m_program.Click(m_program.FindControl(m_hPaneA, IDC_CHANNEL_TARE))) << m_program.LastError();
    ASSERT_TRUE(WaitForPaneField(IDC_CHANNEL_VALUE, "0,00 N·m")) << m_program.LastError();
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_TARE_VALUE, "5,00 N·m")) << m_program.LastError();
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_UNIT_A), "cN·m")) << m_program.LastError();
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_VALUE, "500,00 cN·m")) << m_program.LastError();
    EXPECT_TRUE(WaitForPaneField(IDC_CHANNEL_TARE_VALUE, "0,00 cN·m")) << m_program.LastError();
}

TEST_F(ProgramMeasureSettingsTest, ThresholdStartsTheMeasurementAndTheCountStopsIt)
{
    ASSERT_TRUE(m_sim.SetRamp('A', -3000, 10)); // -3 N·m rising 2 N·m a second at 200/s
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_START_SOURCE), Text(IDS_CHANNEL_A)))
        << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_START_DIRECTION), Text(IDS_OVER_RUN)))
        << m_program.LastError();
    ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_START_VALUE), "1")) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_STOP_SOURCE), "Anzahl Messungen"))
        << m_program.LastError();
    ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_COUNT), "200")) << m_program.LastError();
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();

    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_TRIGGER)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
    HWND hLed = Control(IDC_PANEL_LED_TRIGGER);
    EXPECT_TRUE(m_program.WaitFor("the green trigger LED", 10000,
                                  [&] { return LightAtCentre(hLed) == Light::GREEN; }))
        << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_WAIT_FOR_TRIGGER_STOP)))
        << m_program.LastError();
    Screenshot("measure_trigger_recording");
    // 200 values at 200/s: the count ends the recording; the trigger stays armed for the next one or is off.
    EXPECT_TRUE(
        m_program.WaitFor("the end by the count", 10000, [&] { return LightAtCentre(hLed) != Light::GREEN; }))
        << m_program.LastError();
    Screenshot("measure_trigger_done");
}

TEST_F(ProgramMeasureSettingsTest, ProgramsRunAtStartAndStopButNotWhenTheSettingsPageIsShown)
{
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    const std::string strBase =
        std::string(szTemp) + "tq5_programs_" + std::to_string(::GetCurrentProcessId());
    const std::string strStartMarker = strBase + "_started.txt";
    const std::string strStopMarker = strBase + "_stopped.txt";
    auto writeBatch = [](const std::string& strPath, const std::string& strMarker)
    {
        FILE* pFile = std::fopen(strPath.c_str(), "w");
        ASSERT_TRUE(pFile);
        std::fprintf(pFile, "@echo ran> \"%s\"\r\n", strMarker.c_str());
        std::fclose(pFile);
    };
    writeBatch(strBase + "_start.bat", strStartMarker);
    writeBatch(strBase + "_stop.bat", strStopMarker);
    ::DeleteFileA(strStartMarker.c_str());
    ::DeleteFileA(strStopMarker.c_str());

    // The programs are read with a stored settings record of this version.
    ASSERT_NO_FATAL_FAILURE(RunOnce());
    ASSERT_TRUE(
        CProgramHarness::WriteString("DespiteReset", "PartOfMeasureStartAddProg", strBase + "_start.bat"));
    ASSERT_TRUE(
        CProgramHarness::WriteString("DespiteReset", "PartOfMeasureStopAddProg", strBase + "_stop.bat"));
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();

    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitFor("the start marker", 10000, [&] { return FileExists(strStartMarker); }));
    EXPECT_FALSE(FileExists(strStopMarker)) << "showing the settings page ran the stop program";
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitFor("the stop marker", 10000, [&] { return FileExists(strStopMarker); }));
    for (const char* pszSuffix : {"_start.bat", "_stop.bat", "_started.txt", "_stopped.txt"})
        ::DeleteFileA((strBase + pszSuffix).c_str());
}

// ---- Channel A's bar hidden and shown

struct ChannelBarCase
{
    const char* pszName;
    bool bDuringARun;
};

void PrintTo(const ChannelBarCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// A two-channel interface whose software configuration shows both channels, with steady values: nothing
// but the layout has the panes drawn again.
class ProgramMeasureChannelBarTest : public ProgramMeasureTest,
                                     public ::testing::WithParamInterface<ChannelBarCase>
{
protected:
    void SetUp() override
    {
        ProgramMeasureTest::SetUp();
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0}})"));
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", )"
                                  R"("fields": {"display_a": 1, "display_b": 1}})"));
        ASSERT_TRUE(m_sim.SetConstant('A', 1234));
        ASSERT_TRUE(m_sim.SetConstant('B', 1234));
    }
    // The control of the pane is shown inside the bar and the screen draws it there: a blank client shows
    // the pane's background alone, one colour.
    static bool IsDrawnInBar(HWND hControl, HWND hBar)
    {
        RECT rcControl = {}, rcBar = {}, rcInside = {};
        ::GetWindowRect(hControl, &rcControl);
        ::GetWindowRect(hBar, &rcBar);
        std::vector<BYTE> pixels;
        if (!CProgramHarness::IsVisible(hControl) || !::IntersectRect(&rcInside, &rcControl, &rcBar) ||
            !::EqualRect(&rcInside, &rcControl) || !CProgramHarness::CopyScreen(rcControl, pixels))
            return false;
        for (size_t i = 4; i < pixels.size(); i += 4)
        {
            if (!std::equal(pixels.begin() + i, pixels.begin() + i + 3, pixels.begin()))
                return true;
        }
        return false;
    }
    // Whether a window of the bar's awaits painting.
    static bool AwaitsPainting(HWND hBar)
    {
        BOOL bAwaits = ::GetUpdateRect(hBar, nullptr, FALSE);
        ::EnumChildWindows(
            hBar,
            [](HWND hWnd, LPARAM lParam)
            {
                *reinterpret_cast<BOOL*>(lParam) |= ::GetUpdateRect(hWnd, nullptr, FALSE);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&bAwaits));
        return bAwaits != FALSE;
    }
    // Waits until the bar is in its place, its windows are painted and the screen shows its pane's value
    // field and buttons; a time-out names what is missing.
    bool WaitForPaneDrawn(HWND hBar, const std::function<bool(const RECT&)>& placed)
    {
        static const struct
        {
            int iId;
            const char* pszName;
        } controls[] = {{IDC_CHANNEL_VALUE, "value field"},
                        {IDC_CHANNEL_TARE, "Tara"},
                        {IDC_CHANNEL_MIN_RESET, "min Reset"},
                        {IDC_CHANNEL_MAX_RESET, "max Reset"}};
        std::string strMissing;
        const bool bDrawn = m_program.WaitFor(
            "the pane drawn in its place", CProgramHarness::DEFAULT_TIMEOUT_MS,
            [&]
            {
                RECT rcBar = {};
                ::GetWindowRect(hBar, &rcBar);
                strMissing = !placed(rcBar) ? " its place" : AwaitsPainting(hBar) ? " its painting" : "";
                if (!strMissing.empty())
                    return false;
                for (const auto& control : controls)
                {
                    if (!IsDrawnInBar(m_program.FindControl(hBar, control.iId), hBar))
                        strMissing += std::string(" ") + control.pszName;
                }
                return strMissing.empty();
            });
        if (!bDrawn)
            ADD_FAILURE() << "missing:" << strMissing;
        return bDrawn;
    }
};

// Channel A's bar hidden by the View menu: channel B's pane, alone in the column, moves up and is drawn
// there; shown again: B's pane moves back under A's and is drawn whole there, its value field and buttons
// with it, not left as its caption over an empty client.
TEST_P(ProgramMeasureChannelBarTest, ChannelBsPaneIsWholeAfterChannelAsBarIsHiddenAndShown)
{
    ASSERT_NO_FATAL_FAILURE(StartOnPanel());
    HWND hPaneB = Control(BAR_CHANNEL_B);
    ASSERT_TRUE(WaitForPaneDrawn(hPaneB, [](const RECT&) { return true; })) << m_program.LastError();
    if (GetParam().bDuringARun)
    {
        ASSERT_NO_FATAL_FAILURE(StartBy(&CProgramHarness::Click));
    }
    RECT rcFirst = {};
    ::GetWindowRect(hPaneB, &rcFirst);

    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_VIEW_CHANNEL_A)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitForVisible(m_hPaneA, false)) << m_program.LastError();
    ASSERT_TRUE(WaitForPaneDrawn(hPaneB, [&](const RECT& rc) { return rc.top < rcFirst.top; }))
        << "channel A's bar hidden: " << m_program.LastError();

    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_VIEW_CHANNEL_A)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitForVisible(m_hPaneA, true)) << m_program.LastError();
    const auto underA = [&](const RECT& rc)
    {
        RECT rcA = {};
        ::GetWindowRect(m_hPaneA, &rcA);
        return rc.top > rcA.top;
    };
    ASSERT_TRUE(WaitForPaneDrawn(hPaneB, underA)) << "channel A's bar shown again: " << m_program.LastError();
    if (GetParam().bDuringARun)
    {
        EXPECT_TRUE(::IsWindowEnabled(Control(IDC_PANEL_STOP))) << "the run goes on";
    }
    Screenshot(std::string("measure_channel_bar_shown_") + GetParam().pszName);
}

INSTANTIATE_TEST_SUITE_P(When, ProgramMeasureChannelBarTest,
                         ::testing::Values(ChannelBarCase{"DuringARun", true},
                                           ChannelBarCase{"AtIdle", false}),
                         [](const ::testing::TestParamInfo<ChannelBarCase>& info)
                         { return std::string(info.param.pszName); });
