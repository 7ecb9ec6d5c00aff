// A sensor that goes away and comes back, through the running program: unplugged during the operator's
// search it is found again once it is back, with no key pressed; an arrival with its settled device list
// brings one search, so a Start at once streams on a port nobody closes; the channels of a one-channel
// set-up stay as they were while it is away; the diagnostic log gets one entry for the loss and one for
// the connection again; a Start pressed just after the loss ends in the disconnected status, not the ready
// one; a sensor back that answers the search but not its initialisation opens no box and is connected
// once it answers, with no key pressed; a sensor that streams on after the stop's bound is not connected
// until its line is quiet. The trigger set-up survives the loss and the searches meanwhile,
// and an exit during the loss, and is reset for another sensor; the settings page is not written while the
// program looks for a silent sensor; an unsupported interface plugged in is told once; a polled run whose
// sensor falls silent, with its diagrams stored, leaves one picture.
#include "ProgramTestSupport.h"

#include "controls/CPathBrowseCtrl.h"
#include "controls/ControlTexts.h"
#include "framework/AfxRes.h"
#include "framework/CString.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/ComPortTimers.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_panel.h"
#include "resources/resource_sensorpages.h"
#include "resources/resource_storage.h"
#include "sensorpages/SensorPageTexts.h"
#include "storage/StorageTexts.h"
#include "support/FolderFiles.h"

#include <dbt.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace
{
constexpr int BAR_CHANNEL_B = 125;
// The time the reconnection may take once the sensor is back: on a busy machine the first search may meet
// the sensor still starting up, and the next follows after the watch's first pause.
constexpr DWORD RECONNECT_TIMEOUT_MS = 20000;
// How long the sensor stays away in the diagnostic-log test: several looks of the watch.
constexpr DWORD UNPLUGGED_MS = 10000;
// How long the status must keep telling the loss, and how long a sensor that does not answer its
// initialisation is left alone with no key pressed.
constexpr DWORD STATUS_KEPT_MS = 10000;
constexpr DWORD NOT_ANSWERING_MS = 30000;
// The watch's longest pause between two searches of a port whose sensor does not answer.
constexpr DWORD LONGEST_PAUSE_MS = 30000;
// How long the program is watched while it looks for a sensor that does not answer, or after a message.
constexpr DWORD QUIET_SEARCHES_MS = 60000;

std::string Text(UINT nId)
{
    CString str;
    str.LoadString(nId);
    return str.GetString();
}

// Head lines of the diagnostic log's entries that end with the message.
int CountEntries(const std::string& strLog, const std::string& strMessage)
{
    const std::string strHead = "   \"" + strMessage + "\"\n";
    int n = 0;
    for (size_t pos = strLog.find(strHead); pos != std::string::npos; pos = strLog.find(strHead, pos + 1))
        ++n;
    return n;
}
} // namespace

class ProgramLostSensorTest : public ConnectedProgramTest
{
protected:
    bool WaitForStatus(UINT nId, DWORD dwTimeoutMs = CProgramHarness::DEFAULT_TIMEOUT_MS)
    {
        return m_program.WaitForText(m_hStatusBar, ProgramText(nId, m_iLanguage), dwTimeoutMs);
    }
    bool ShowPanel()
    {
        return ShowPage(ID_MODE_MEASURE_DIAGRAM, ProgramText(IDS_PAGE_MEASURE_DIAGRAM, m_iLanguage));
    }
    std::string SimState() { return m_sim.GetState(); }
    std::string StatusText() { return CProgramHarness::GetText(m_hStatusBar); }
    // Connected, at the operator panel, then unplugged: the loss shows.
    void UnplugAtThePanel()
    {
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_sim.Unplug());
        ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    }
    // Plugged in again: connected with no key pressed, and no message.
    void ReplugAndExpectConnected()
    {
        ASSERT_TRUE(m_sim.Replug());
        EXPECT_TRUE(WaitForStatus(IDS_STATUS_READY, RECONNECT_TIMEOUT_MS))
            << m_program.LastError() << "; simulator: " << SimState();
        EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "no message";
    }
    // Watches the program for dwMs: false (with what was seen in LastError) at the first look at which
    // the condition does not hold.
    bool HoldsFor(const std::string& strWhat, DWORD dwMs, const std::function<bool()>& condition)
    {
        bool bBroken = false;
        m_program.WaitFor(strWhat, dwMs, [&] { return bBroken = !condition(); });
        return !bBroken;
    }
    // The status answers the simulator held back: three for each initialisation tried.
    int InitialisationsTried() { return CSimClient::CountMember(m_sim.GetLog(), "suppressed", "true") / 3; }
    // Address scans the simulator received (each search scans from bus address 249 down).
    int Scans() { return CSimClient::CountMember(m_sim.GetLog(), "address", "249"); }
    bool ShowSettings() { return ShowPage(ID_MODE_MEASURE_ADJUST, Text(IDS_PAGE_MEASURE_ADJUST)); }
    std::string ItemText(int iId) { return CProgramHarness::GetText(Control(iId)); }
    // Nothing but the disconnected status and no box, for dwMs; what broke it in m_strBroken.
    bool StaysDisconnectedFor(
        DWORD dwMs, const std::function<bool()>& alsoHolds = [] { return true; })
    {
        const std::string strDisconnected = ProgramText(IDS_STATUS_DISCONNECTED, m_iLanguage);
        return HoldsFor("the disconnected status and no message", dwMs,
                        [&]
                        {
                            HWND hBox = m_program.FindWindow(CProgramHarness::Dialog());
                            m_strBroken = "status \"" + StatusText() + "\"" +
                                          (hBox ? "; box \"" + m_program.MessageBoxText(hBox) + "\"" : "");
                            return StatusText() == strDisconnected && hBox == nullptr && alsoHolds();
                        });
    }
    std::string m_strBroken;

    // The trigger set-up of these tests: a start when channel A rises over 0,001 kN·m (the sensor's unit;
    // 1000 counts), a stop after 1234 values.
    struct TriggerField
    {
        int iId;
        std::string strText;
    };
    std::vector<TriggerField> TriggerSetUp()
    {
        return {{IDC_ADJ_START_SOURCE, Text(IDS_CHANNEL_A)},
                {IDC_ADJ_START_DIRECTION, Text(IDS_OVER_RUN)},
                {IDC_ADJ_START_VALUE, "0,001"},
                {IDC_ADJ_STOP_SOURCE, Text(IDS_MEASURE_COUNT)},
                {IDC_ADJ_COUNT, "1234"}};
    }
    void SetUpTrigger()
    {
        for (const TriggerField& field : TriggerSetUp())
        {
            const bool bCombo = field.iId != IDC_ADJ_START_VALUE && field.iId != IDC_ADJ_COUNT;
            ASSERT_TRUE(bCombo ? m_program.SelectComboItem(Control(field.iId), field.strText)
                               : m_program.SetEditText(Control(field.iId), field.strText))
                << m_program.LastError();
        }
    }
    // The first trigger field that does not read as set, as "id: text"; empty when all do.
    std::string TriggerChange()
    {
        for (const TriggerField& field : TriggerSetUp())
        {
            const std::string strShown = ItemText(field.iId);
            if (strShown != field.strText || !CProgramHarness::IsVisible(Control(field.iId)))
                return std::to_string(field.iId) + ": \"" + strShown + "\"";
        }
        return std::string();
    }
};

// Update pressed on the connection page, and the sensor pulled while the search scans its port: the
// search ends without it; plugged in again, it is connected with no key pressed.
TEST_F(ProgramLostSensorTest, UnpluggedDuringTheOperatorsSearchIsConnectedAgainOnceBack)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPage(ID_MODE_SENSOR_CONNECTION, Text(IDS_PAGE_SENSOR_CONNECTION)))
        << m_program.LastError();
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_CONN_REFRESH)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the search's address scan", "\"address\": 249")) << m_program.LastError();
    ASSERT_TRUE(m_sim.Unplug());
    EXPECT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();

    ASSERT_NO_FATAL_FAILURE(ReplugAndExpectConnected());
}

// Lost while idle and back with a device arrival and its settled device list, as Windows reports them:
// the sensor is connected by one search, the search the arrival puts off does not run a second one,
// and a Start pressed at once streams on a port that stays open.
TEST_F(ProgramLostSensorTest, ArrivalAndSettledDevicesBringOneSearchAndStartStreamsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(UnplugAtThePanel());
    ASSERT_TRUE(m_sim.Replug());
    ASSERT_TRUE(m_program.SendDeviceChange(m_hFrame, DBT_DEVICEARRIVAL, "COM5")) << m_program.LastError();
    ASSERT_TRUE(m_program.SendDeviceChange(m_hFrame, DBT_DEVNODES_CHANGED)) << m_program.LastError();
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_READY)) << m_program.LastError();

    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
    // Past the search the arrival put off (2.5 s, and once more after a search it met).
    double dRecordsPerSecond = 0;
    ASSERT_TRUE(m_program.WaitFor(
        "a stream of 6 s", CProgramHarness::DEFAULT_TIMEOUT_MS,
        [&]
        {
            const std::string strStream = CSimClient::FindValue(SimState(), "stream");
            dRecordsPerSecond = std::atof(CSimClient::FindValue(strStream, "records_per_s").c_str());
            const double dRecords = std::atof(CSimClient::FindValue(strStream, "records").c_str());
            return strStream == "null" || (dRecordsPerSecond > 0 && dRecords >= 6 * dRecordsPerSecond);
        }))
        << m_program.LastError();
    const std::string strLog = m_sim.GetLog();
    EXPECT_NE("null", CSimClient::FindValue(SimState(), "stream")) << "the stream runs on\n" << strLog;
    EXPECT_EQ(std::string::npos, strLog.find("\"cmd\": \"B\"")) << "no search or initialisation after the "
                                                                   "connection\n"
                                                                << strLog;
    EXPECT_TRUE(WaitForStatus(IDS_STATUS_MEASURING)) << m_program.LastError();
    EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "no message";
}

// The simulator's set-up measures channel A only: no Channel B pane while the sensor is away during a
// stream, nor after it is back, and the tree's Channel B item keeps its picture.
TEST_F(ProgramLostSensorTest, OneChannelSetUpShowsNoSecondPaneWhileTheSensorIsAway)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    HWND hPaneB = m_program.FindControl(m_hFrame, BAR_CHANNEL_B);
    HWND hTree = m_program.FindControl(m_hFrame, IDC_NAVI_TREE);
    ASSERT_TRUE(hPaneB && hTree);
    ASSERT_FALSE(CProgramHarness::IsVisible(hPaneB)) << "the set-up offers channel A only";
    const std::string strItemB = ProgramText(IDS_CHANNEL_B, m_iLanguage);
    const int iImageB = m_program.TreeItemImage(hTree, strItemB);
    ASSERT_GE(iImageB, 0) << m_program.LastError();

    bool bPaneBSeen = false;
    int iOtherImage = -1;
    auto waitWatching = [&](const std::string& strWhat, UINT nStatusId)
    {
        const std::string strStatus = ProgramText(nStatusId, m_iLanguage);
        return m_program.WaitFor(strWhat, CProgramHarness::DEFAULT_TIMEOUT_MS,
                                 [&]
                                 {
                                     bPaneBSeen |= CProgramHarness::IsVisible(hPaneB);
                                     const int iImage = m_program.TreeItemImage(hTree, strItemB);
                                     if (iImage != iImageB)
                                         iOtherImage = iImage;
                                     return CProgramHarness::GetText(m_hStatusBar) == strStatus;
                                 });
    };
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
    ASSERT_TRUE(m_sim.Unplug());
    EXPECT_TRUE(waitWatching("the loss", IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    ASSERT_TRUE(m_sim.Replug());
    EXPECT_TRUE(waitWatching("the sensor back", IDS_STATUS_READY)) << m_program.LastError();
    EXPECT_FALSE(bPaneBSeen) << "a Channel B pane appeared";
    EXPECT_EQ(iOtherImage, -1) << "the tree's Channel B item changed its picture";
    EXPECT_FALSE(CProgramHarness::IsVisible(hPaneB));
    EXPECT_EQ(iImageB, m_program.TreeItemImage(hTree, strItemB));
}

// With the diagnostic log on, a sensor away for 10 s leaves one entry of its loss and one of its
// connection again: the program's looks for it meanwhile write nothing.
TEST_F(ProgramLostSensorTest, ALossWritesOneLossEntryAndOneConnectionEntry)
{
    const std::string strLogFile = CProgramHarness::MakerFolder() + "\\Sensors\\123456.txt";
    ::DeleteFileA(strLogFile.c_str());
    ASSERT_TRUE(CProgramHarness::WriteInt("Language", "WriteLogFile", 0));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    std::string strBefore;
    ASSERT_TRUE(m_program.WaitFor("the connection in the log", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] {
                                      return ReadWholeFile(strLogFile, strBefore) &&
                                             CountEntries(strBefore, "Sensor Verbunden") == 1;
                                  }))
        << m_program.LastError();

    ASSERT_TRUE(m_sim.Unplug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    // The sensor stays away while the program keeps looking for it.
    ::Sleep(UNPLUGGED_MS);
    ASSERT_TRUE(m_sim.Replug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_READY, RECONNECT_TIMEOUT_MS)) << m_program.LastError();
    std::string strAfter;
    ASSERT_TRUE(m_program.WaitFor("the connection again in the log", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] {
                                      return ReadWholeFile(strLogFile, strAfter) &&
                                             CountEntries(strAfter, "Sensor Verbunden") >= 2;
                                  }))
        << m_program.LastError();
    EXPECT_EQ(1, CountEntries(strAfter, "Sensor getrennt")) << strAfter;
    EXPECT_EQ(2, CountEntries(strAfter, "Sensor Verbunden")) << strAfter;
}

// Unplugged, and Start pressed at once, as the loss shows (the harness's click reaches the button the
// panel has just disabled, as a click a moment earlier would): the measurement gets no values and its
// box says so, which is fine; the operator answers it after the program's search has found nothing, and
// the status then reads the disconnected text and keeps it. Plugged in again, the sensor is connected
// with no key pressed.
TEST_F(ProgramLostSensorTest, StartPressedJustAfterTheUnplugLeavesTheDisconnectedStatus)
{
    ASSERT_NO_FATAL_FAILURE(UnplugAtThePanel());
    ASSERT_TRUE(m_program.PostClick(Control(IDC_PANEL_START))) << m_program.LastError();
    HWND hBox = m_program.WaitForMessageBox();
    ASSERT_TRUE(hBox) << m_program.LastError() << "; status: " << StatusText();
    const std::string strBox = m_program.MessageBoxText(hBox);
    EXPECT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << "the search ends under the box; " << strBox;
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED, 5000)) << m_program.LastError();
    const std::string strDisconnected = ProgramText(IDS_STATUS_DISCONNECTED, m_iLanguage);
    EXPECT_TRUE(
        HoldsFor("the disconnected status", STATUS_KEPT_MS, [&] { return StatusText() == strDisconnected; }))
        << "the status reads \"" << StatusText() << "\" after the box \"" << strBox << "\"";
    EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "one message";

    ASSERT_NO_FATAL_FAILURE(ReplugAndExpectConnected());
}

// Plugged in again, the sensor answers the search but not the status request that starts its
// initialisation: for 30 s with no key pressed no box comes, and the program keeps trying at its slower
// pace; once the sensor answers again it is connected within the longest pause and 10 s.
TEST_F(ProgramLostSensorTest, ASensorThatAnswersOnlyTheSearchOpensNoBoxAndIsConnectedOnceItAnswers)
{
    ASSERT_NO_FATAL_FAILURE(UnplugAtThePanel());
    ASSERT_TRUE(m_sim.InjectFault("no_answer", "all", R"("command": "B", "spare_scan": true)"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_sim.Replug());
    const std::string strReady = ProgramText(IDS_STATUS_READY, m_iLanguage);
    EXPECT_TRUE(HoldsFor("no message and no ready status", NOT_ANSWERING_MS,
                         [&] {
                             return m_program.FindWindow(CProgramHarness::Dialog()) == nullptr &&
                                    StatusText() != strReady;
                         }))
        << "status: " << StatusText() << "; simulator: " << SimState();
    // Searched again after the first (2 s later), but at the slower pace: after 2, 4, 8 and 16 s, so no
    // more than five times in 30 s.
    const int iTried = InitialisationsTried();
    EXPECT_GE(iTried, 2) << m_sim.GetLog();
    EXPECT_LE(iTried, 5);

    ASSERT_TRUE(m_sim.ClearFaults());
    EXPECT_TRUE(WaitForStatus(IDS_STATUS_READY, LONGEST_PAUSE_MS + 10000))
        << m_program.LastError() << "; simulator: " << SimState();
    EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "no message";
}

// A sensor that ignores every stop, and Stop pressed: after the bound it is told and shown as lost, and for
// as long as it streams on (10 s of the program's quiet searches) it is not shown ready and Start stays
// disabled. Once it takes a stop again, the stop of the program's next search ends the stream, and the
// sensor is connected with no key pressed.
TEST_F(ProgramLostSensorTest, ASensorThatStreamsOnAfterTheBoundIsConnectedOnlyOnceItsLineIsQuiet)
{
    constexpr DWORD STOP_BOUND_MS = STREAM_STOP_REPEAT_MS + STREAM_STOP_GIVE_UP_MS + 3000;
    constexpr DWORD STREAMING_MS = 10000;
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    HWND hStart = Control(IDC_PANEL_START);
    ASSERT_TRUE(m_sim.InjectFault("ignore_stop", "all"));
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForRecords(200)) << m_program.LastError();
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED, STOP_BOUND_MS)) << m_program.LastError();
    HWND hBox = m_program.WaitForMessageBox();
    ASSERT_TRUE(hBox) << m_program.LastError();
    EXPECT_EQ(m_program.MessageBoxText(hBox), Text(IDS_PROTOCOL_ERROR));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();

    const auto streaming = [&] { return CSimClient::FindValue(SimState(), "stream") != "null"; };
    EXPECT_TRUE(StaysDisconnectedFor(STREAMING_MS, [&] { return streaming() && !::IsWindowEnabled(hStart); }))
        << m_strBroken << "; Start " << (::IsWindowEnabled(hStart) ? "enabled" : "disabled")
        << "; simulator: " << SimState();
    EXPECT_GE(Scans(), 2) << "the program kept looking at the port";

    ASSERT_TRUE(m_sim.ClearFaults());
    EXPECT_TRUE(m_program.WaitFor("the stream ended by a search's stop", LONGEST_PAUSE_MS + 10000,
                                  [&] { return !streaming(); }))
        << m_program.LastError();
    EXPECT_TRUE(WaitForStatus(IDS_STATUS_READY, RECONNECT_TIMEOUT_MS))
        << m_program.LastError() << "; simulator: " << SimState();
    EXPECT_TRUE(m_program.WaitFor("Start enabled", RECONNECT_TIMEOUT_MS,
                                  [&] { return ::IsWindowEnabled(hStart) != FALSE; }));
    EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "no message";
}

// The trigger set up on the settings page, then the sensor unplugged and back answering only the search's
// address scan for 60 s, so that the program's quiet searches run: every trigger field reads as set all the
// while, and once the sensor answers again and is connected with no key pressed, and the next triggered
// measurement starts at the level and stops at the count. A sensor with another serial number connected
// then resets the trigger to off.
TEST_F(ProgramLostSensorTest, TheTriggerSetUpSurvivesALossAndIsResetForAnotherSensor)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(SetUpTrigger());
    ASSERT_EQ(TriggerChange(), "");
    ASSERT_TRUE(m_sim.Unplug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    EXPECT_EQ(TriggerChange(), "") << "at the loss";

    ASSERT_TRUE(m_sim.InjectFault("no_answer", "all", R"("command": "B", "spare_scan": true)"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_sim.Replug());
    std::string strChange;
    EXPECT_TRUE(StaysDisconnectedFor(QUIET_SEARCHES_MS,
                                     [&]
                                     {
                                         strChange = TriggerChange();
                                         return strChange.empty();
                                     }))
        << m_strBroken << "; trigger field " << strChange;
    EXPECT_GE(InitialisationsTried(), 2) << "quiet searches ran";
    ASSERT_TRUE(m_sim.ClearFaults());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_READY, LONGEST_PAUSE_MS + 10000))
        << m_program.LastError() << "; simulator: " << SimState();
    EXPECT_EQ(TriggerChange(), "") << "connected again";

    // A ramp from -3000 counts rising 10 a record crosses 1000 at the stream's 400th record; 1234 values
    // later the count ends the recording and the stream: the records the stream took until its stop.
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.SetRamp('A', -3000, 10));
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_TRIGGER)) << m_program.LastError();
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_WAIT_FOR_TRIGGER_STOP)) << m_program.LastError();
    const std::string strRecording = ProgramText(IDS_STATUS_WAIT_FOR_TRIGGER_STOP, m_iLanguage);
    std::string strState;
    ASSERT_TRUE(m_program.WaitFor("the end of the recording and the stream", 30000,
                                  [&]
                                  {
                                      strState = SimState();
                                      return StatusText() != strRecording &&
                                             CSimClient::FindValue(strState, "stream") == "null";
                                  }))
        << m_program.LastError() << "; simulator: " << strState;
    const std::string strStream = CSimClient::FindValue(strState, "last_stream");
    const int iRecords = std::atoi(CSimClient::FindValue(strStream, "records").c_str());
    // A few values read before the stream take samples of the ramp; the stop takes a moment to arrive.
    EXPECT_GE(iRecords, 400 + 1234 - 100) << strStream;
    EXPECT_LE(iRecords, 400 + 1234 + 200) << strStream;

    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(m_sim.Unplug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    ASSERT_TRUE(
        m_sim.Command(R"({"cmd": "set_block", "block": "stator_header", "fields": {"serial_no": 654321}})"));
    ASSERT_TRUE(m_sim.Replug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_READY, RECONNECT_TIMEOUT_MS)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(Control(IDC_ADJ_STOP_SOURCE), Text(IDS_STOP_SOURCE_OFF)))
        << m_program.LastError();
    EXPECT_EQ(ItemText(IDC_ADJ_START_SOURCE), Text(IDS_START_SOURCE_OFF));
    EXPECT_FALSE(CProgramHarness::IsVisible(Control(IDC_ADJ_COUNT)));
    EXPECT_FALSE(CProgramHarness::IsVisible(Control(IDC_ADJ_START_VALUE)));
}

// An exit while the sensor is away keeps the sensor the trigger set-up was made for: the same sensor
// plugged in and the program started again, the set-up reads as set; another sensor after the next exit
// during a loss sets the trigger back to off.
TEST_F(ProgramLostSensorTest, TheTriggerSetUpSurvivesAnExitDuringALossAndIsResetForAnotherSensor)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(SetUpTrigger());
    const auto exitWhileUnplugged = [this]
    {
        ASSERT_TRUE(m_sim.Unplug());
        ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_APP_EXIT)) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForExit()) << m_program.LastError();
        std::string strPort;
        DWORD dwSerialNo = 0;
        EXPECT_TRUE(CProgramHarness::ReadString("DespiteReset", "LastUsedComPort", strPort));
        EXPECT_EQ(strPort.rfind("COM5", 0), 0u) << strPort;
        EXPECT_TRUE(CProgramHarness::ReadInt("DespiteReset", "LastUsedSerialNo", dwSerialNo));
        EXPECT_NE(dwSerialNo, 0u);
    };
    const auto startAtTheSettings = [this]
    {
        ASSERT_TRUE(m_sim.Replug());
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    };
    ASSERT_NO_FATAL_FAILURE(exitWhileUnplugged());
    ASSERT_NO_FATAL_FAILURE(startAtTheSettings());
    EXPECT_EQ(TriggerChange(), "") << "the same sensor after an exit during its loss";

    ASSERT_NO_FATAL_FAILURE(exitWhileUnplugged());
    ASSERT_TRUE(
        m_sim.Command(R"({"cmd": "set_block", "block": "stator_header", "fields": {"serial_no": 654321}})"));
    ASSERT_NO_FATAL_FAILURE(startAtTheSettings());
    EXPECT_EQ(ItemText(IDC_ADJ_STOP_SOURCE), Text(IDS_STOP_SOURCE_OFF));
    EXPECT_EQ(ItemText(IDC_ADJ_START_SOURCE), Text(IDS_START_SOURCE_OFF));
    EXPECT_FALSE(CProgramHarness::IsVisible(Control(IDC_ADJ_COUNT)));
}

// The settings page in front while the program looks for a sensor whose port is back but that answers
// nothing: for 60 s of quiet searches, a count half typed ("0100") stays as typed and a choice made in the
// rate list without its notification stays chosen (a refill of the page would write "100" and choose the
// stored rate again), and the status reads the loss throughout.
TEST_F(ProgramLostSensorTest, TheSettingsPageIsNotWrittenWhileTheProgramLooksForASilentSensor)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_STOP_SOURCE), Text(IDS_MEASURE_COUNT)))
        << m_program.LastError();
    ASSERT_TRUE(m_sim.Unplug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    ASSERT_TRUE(m_sim.InjectFault("no_answer", "all"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_sim.Replug());

    HWND hCount = Control(IDC_ADJ_COUNT);
    HWND hRate = Control(IDC_ADJ_RATE);
    ASSERT_TRUE(m_program.SetEditText(hCount, "0100")) << m_program.LastError();
    const LRESULT lStoredRate = ::SendMessageA(hRate, CB_GETCURSEL, 0, 0);
    const WPARAM wOtherRate = lStoredRate == 0 ? 1 : 0;
    ASSERT_NE(::SendMessageA(hRate, CB_SETCURSEL, wOtherRate, 0), CB_ERR);
    EXPECT_TRUE(StaysDisconnectedFor(QUIET_SEARCHES_MS,
                                     [&]
                                     {
                                         return CProgramHarness::GetText(hCount) == "0100" &&
                                                ::SendMessageA(hRate, CB_GETCURSEL, 0, 0) ==
                                                    static_cast<LRESULT>(wOtherRate);
                                     }))
        << m_strBroken << "; count \"" << CProgramHarness::GetText(hCount) << "\"; rate item "
        << ::SendMessageA(hRate, CB_GETCURSEL, 0, 0);
    EXPECT_GE(Scans(), 3) << "quiet searches ran";
}

// An interface that is not supported, plugged in where the sensor was (a device arrival, no key pressed):
// the program says once why it does not use it, and for the next 60 s, while it keeps looking at the port,
// no other box comes and the status reads the loss.
TEST_F(ProgramLostSensorTest, AnUnsupportedInterfacePluggedInIsToldOnce)
{
    ASSERT_NO_FATAL_FAILURE(UnplugAtThePanel());
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"stator_rev": 5}})"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_sim.Replug());
    ASSERT_TRUE(m_program.SendDeviceChange(m_hFrame, DBT_DEVICEARRIVAL, "COM5")) << m_program.LastError();
    HWND hBox = m_program.WaitForMessageBox();
    ASSERT_TRUE(hBox) << m_program.LastError() << "; status: " << StatusText();
    const std::string strBox = m_program.MessageBoxText(hBox);
    EXPECT_EQ(strBox.rfind(Text(IDS_SENSOR_NOT_SUPPORTED), 0), 0u) << strBox;
    EXPECT_EQ(strBox.substr(strBox.rfind('\n') + 1), "Fehlercode: 01 (Typ5") << strBox;
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    const int iScans = Scans();
    EXPECT_TRUE(StaysDisconnectedFor(QUIET_SEARCHES_MS)) << m_strBroken;
    EXPECT_GE(Scans(), iScans + 2) << "the program kept looking at the port";
}

// A polled run (rate code 13) on the RS485 interface, its diagrams stored by their own index into a folder,
// and the sensor stops answering: the no-values box, read until the status tells the loss, answered; once
// the search after the loss has looked at the port and the picture is stored, the folder holds that one
// picture of the measurement.
TEST_F(ProgramLostSensorTest, APolledRunWhoseSensorFallsSilentStoresOnePicture)
{
    const std::string strFolder = "C:\\tq5lost_pictures";
    for (const std::string& strFile : FolderFiles(strFolder, "*"))
        ::DeleteFileA(strFile.c_str());
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0}})"));
    ASSERT_TRUE(m_sim.Command(
        R"({"cmd": "set_block", "block": "stator_software_config", "fields": {"rate_code": 13}})"));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPage(ID_MODE_DOCUMENTATION, Text(IDS_TREE_DOCUMENTATION))) << m_program.LastError();
    HWND hPage = ::GetParent(Control(IDC_DOCU_GROUP));
    HWND hFolder = ::GetDlgItem(m_program.FindControl(hPage, IDC_DOCU_DM_DIR), CPathBrowseCtrl::ID_EDIT);
    ASSERT_TRUE(m_program.SetEditText(hFolder, strFolder)) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(m_program.FindControl(hPage, IDC_DOCU_DM_AUTO),
                                          Text(IDS_DOCU_DIAGRAM_INDEXED)))
        << m_program.LastError();

    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("a value polled", "\"answer_to\": \"A\"")) << m_program.LastError();
    ASSERT_TRUE(m_sim.InjectFault("no_answer", "all"));
    HWND hBox = m_program.WaitForMessageBox();
    ASSERT_TRUE(hBox) << m_program.LastError() << "; status: " << StatusText();
    EXPECT_EQ(m_program.MessageBoxText(hBox), Text(IDS_NO_VALUES_RECEIVED));
    EXPECT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_TRUE(WaitForLog("the search after the loss", "\"address\": 249")) << m_program.LastError();
    // The picture is stored by a timer of its own, which a busy machine may run after the search began.
    EXPECT_TRUE(m_program.WaitFor("the measurement's picture", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return !FolderFiles(strFolder, "*.bmp").empty(); }))
        << m_program.LastError();

    std::string strPictures;
    for (const std::string& strFile : FolderFiles(strFolder, "*.bmp"))
    {
        strPictures += strFile.substr(strFile.size() - 8) + " ";
        ::DeleteFileA(strFile.c_str());
    }
    ::RemoveDirectoryA(strFolder.c_str());
    EXPECT_EQ(strPictures, "0000.bmp ") << "one picture of the measurement";
    EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "one message";
}
