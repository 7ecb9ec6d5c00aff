// Every request to the sensor takes its turn. A close while an automatically repeating trigger waits for its
// start event, with channel bars pressed during the cycle and after the re-arm, ends the program and the
// sensor gets the bars' state. A Start pressed behind a bar's write whose answer comes late or never starts
// its stream once the answers are in or the write is given up, and the run records every value. A setting
// changed at idle just before Start (a serial number, the low-pass filter, a settings-page field, the
// averaging count, a channel bar) reaches the sensor outside the run. A single shot pressed after a low-pass
// filter change asks the sensor once it is back from its restart and shows its value.
#include "ProgramStorageFixture.h"

#include "framework/AfxRes.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_panel.h"

#include <algorithm>

using namespace program_storage;

namespace
{
// A close ends the program within this bound.
constexpr DWORD CLOSE_BOUND_MS = 15000;
const char* const STREAM_STOP = "\"event\": \"stream_stop\"";
const char* const BOOTED = "\"event\": \"booted\"";
} // namespace

class ProgramRequestTurnsTest : public ProgramStorageTest
{
protected:
    // Each of the log's entries at the indexes lies outside the first stream, from its start to its stop.
    static void CheckOutsideTheRun(const std::vector<std::string>& log, const std::vector<size_t>& indexes)
    {
        const std::vector<size_t> starts = Entries(log, STREAM_START);
        const std::vector<size_t> stops = Entries(log, STREAM_STOP);
        ASSERT_FALSE(starts.empty());
        ASSERT_FALSE(stops.empty());
        for (size_t n : indexes)
        {
            EXPECT_TRUE(n < starts[0] || n > stops[0])
                << "in the run (" << log[starts[0]] << " ... " << log[stops[0]] << "): " << log[n];
        }
    }
};

// ---- A setting changed at idle, Start pressed at once ----------------------------------------------------

enum class SettingWay
{
    SerialNumber,   // typed, the question answered Yes: written a second later
    LowPassFilter,  // written at once, then the sensor restarts
    Decimals,       // a settings-page field written at once
    AveragingCount, // typed (2 to 1): written a second later
    ChannelBar      // View > Channel A
};

struct SettingRow
{
    const char* pszName;
    SettingWay eWay;
    int iBlock; // the block the setting is written in
    const char* pszBlock;
    const char* pszField;
    const char* pszValue; // the field's value on the sensor once the setting is there
};

void PrintTo(const SettingRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramRequestTurnsSettingTest : public ProgramRequestTurnsTest,
                                       public ::testing::WithParamInterface<SettingRow>
{
protected:
    // The sensor as the way needs it, before the program starts.
    void SetUpSensor(SettingWay eWay)
    {
        if (eWay == SettingWay::LowPassFilter)
        {
            // A TK-USB interface of revision 7 has the low-pass filter, and channel B, not offered here:
            // the value file holds channel A alone.
            ASSERT_TRUE(
                m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0, "stator_rev": 7}})"));
            ASSERT_TRUE(m_sim.Command(
                R"({"cmd": "set_block", "block": "stator_software_config", "fields": {"display_b": 2}})"));
        }
        else if (eWay == SettingWay::AveragingCount)
        {
            // Averaging 2 at the start; the typed 1 makes the value file hold every value again.
            ASSERT_TRUE(m_sim.Command(
                R"({"cmd": "set_block", "block": "stator_software_config", "fields": {"averaging_count": 2}})"));
        }
    }
    // The operator's change at idle; the panel in front afterwards.
    void Change(SettingWay eWay)
    {
        if (eWay == SettingWay::ChannelBar)
        {
            ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
            return;
        }
        ASSERT_TRUE(ShowSettings()) << m_program.LastError();
        bool bDone = false;
        switch (eWay)
        {
            case SettingWay::SerialNumber:
                bDone = m_program.SetEditTextAndAnswer(Control(IDC_ADJ_SERIAL_A), "A10002", IDYES);
                break;
            case SettingWay::LowPassFilter:
                bDone = m_program.SelectComboItem(Control(IDC_ADJ_LOWPASS_A), "300 Hz");
                break;
            case SettingWay::Decimals:
                bDone = m_program.SelectComboItem(Control(IDC_ADJ_DECIMALS_A), "3");
                break;
            case SettingWay::AveragingCount:
                bDone = m_program.SetEditText(Control(IDC_ADJ_AVERAGING), "1");
                break;
            case SettingWay::ChannelBar:
                break;
        }
        ASSERT_TRUE(bDone) << m_program.LastError();
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    }
    std::string SensorHolds(const SettingRow& row)
    {
        const std::string strBlock =
            m_sim.Request(std::string(R"({"cmd": "get_block", "block": ")") + row.pszBlock + "\"}");
        return CSimClient::FindValue(CSimClient::FindValue(strBlock, "fields"), row.pszField);
    }
};

// A setting changed at idle in one of the ways the program offers, and Start pressed the moment it is
// offered: the run records every value with no message, the setting's write and its answer (and a restart
// it brings) lie outside the run, and the sensor ends up with the setting.
TEST_P(ProgramRequestTurnsSettingTest, StartAtOnceRecordsEveryValueAndTheWriteGoesOutsideTheRun)
{
    const SettingRow& row = GetParam();
    const bool bRestarts = row.eWay == SettingWay::LowPassFilter;
    ASSERT_NO_FATAL_FAILURE(SetUpSensor(row.eWay));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(Change(row.eWay));
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(CheckTheRunRecordsEveryValue());
    EXPECT_TRUE(m_program.WaitFor("the setting on the sensor", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return SensorHolds(row) == row.pszValue; }))
        << m_program.LastError() << "; the sensor holds " << row.pszField << " " << SensorHolds(row);

    const std::vector<std::string> log = Log();
    EXPECT_EQ(Entries(log, BlockWritten(row.iBlock)).size(), 1u) << "the block written once";
    ASSERT_NO_FATAL_FAILURE(CheckOutsideTheRun(log, Entries(log, Received("F"))));
    ASSERT_NO_FATAL_FAILURE(CheckOutsideTheRun(log, Entries(log, "\"answer_to\": \"F\"")));
    if (bRestarts)
    {
        const std::vector<size_t> booted = Entries(log, BOOTED);
        ASSERT_FALSE(booted.empty()) << "no restart";
        EXPECT_GT(Entries(log, STREAM_START)[0], booted[0])
            << "the stream started before the sensor was back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, ProgramRequestTurnsSettingTest,
    ::testing::Values(
        SettingRow{"SerialNumber", SettingWay::SerialNumber, 131, "rotor_operation", "serial_a", "A10002"},
        SettingRow{"LowPassFilter", SettingWay::LowPassFilter, 2, "stator_operation", "lowpass_a", "300"},
        SettingRow{"Decimals", SettingWay::Decimals, 3, "stator_software_config", "decimals_a", "3"},
        SettingRow{"AveragingCount", SettingWay::AveragingCount, 3, "stator_software_config",
                   "averaging_count", "1"},
        SettingRow{"ChannelBar", SettingWay::ChannelBar, 3, "stator_software_config", "display_a", "0"}),
    [](const ::testing::TestParamInfo<SettingRow>& info) { return info.param.pszName; });

// ---- A single shot after a low-pass filter change -------------------------------------------------------

// Channel A's low-pass filter changed (its block written, the sensor restarted), channel A's value changed
// and Single shot pressed: the sensor is asked once it is back, and the pane shows the new value.
TEST_F(ProgramRequestTurnsTest, ASingleShotAfterALowPassFilterChangeAsksTheSensorAndShowsTheValue)
{
    // A TK-USB interface of revision 7 has the low-pass filter.
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0, "stator_rev": 7}})"));
    ASSERT_TRUE(m_sim.SetConstant('A', 1234));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    HWND hValue = m_program.FindControl(Pane('A'), IDC_CHANNEL_VALUE);
    ASSERT_TRUE(m_program.WaitForText(hValue, "1,23 N\xB7m")) << m_program.LastError();

    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_LOWPASS_A), "300 Hz")) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the sensor's restart", "\"event\": \"restart\"")) << m_program.LastError();
    ASSERT_TRUE(m_sim.SetConstant('A', 4321));
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    const size_t nBeforePress = Log().size();
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_SINGLE_SHOT)) << m_program.LastError();

    ASSERT_TRUE(m_program.WaitFor("an \"A\" request after the press and the sensor's greeting",
                                  CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      const std::vector<std::string> log = Log();
                                      const std::vector<size_t> booted = Entries(log, BOOTED);
                                      const std::vector<size_t> requests = Entries(log, Received("A"));
                                      return !booted.empty() && !requests.empty() &&
                                             requests.back() >= nBeforePress && requests.back() > booted[0];
                                  }))
        << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(hValue, "4,32 N\xB7m"))
        << m_program.LastError() << "; the pane shows \"" << CProgramHarness::GetText(hValue) << "\"";
}

// ---- A close while a repeating trigger waits, with a setting pending ------------------------------------

enum class CloseWay
{
    FileExit,
    Window,
    WindowTwice
};

struct CloseRow
{
    const char* pszName;
    CloseWay eWay;
};

void PrintTo(const CloseRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramRequestTurnsCloseTest : public ProgramRequestTurnsTest,
                                     public ::testing::WithParamInterface<CloseRow>
{
protected:
    void PostWindowClose() { ASSERT_TRUE(::PostMessageA(m_hFrame, WM_SYSCOMMAND, SC_CLOSE, 0)); }
    // The close asked for; with WindowTwice asked again once the armed run's stream has stopped.
    void Close(CloseWay eWay)
    {
        if (eWay == CloseWay::FileExit)
        {
            ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_APP_EXIT)) << m_program.LastError();
            return;
        }
        ASSERT_NO_FATAL_FAILURE(PostWindowClose());
        if (eWay != CloseWay::WindowTwice)
            return;
        ASSERT_TRUE(m_program.WaitFor("the armed run's stop", CLOSE_BOUND_MS,
                                      [&] { return !m_program.IsRunning() || Events("stream_stop") >= 2; }))
            << m_program.LastError();
        // The program may have ended at the first close.
        ::PostMessageA(m_hFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
};

// Automatic pictures and repeat; channel A's bar hidden while a cycle records, and shown and hidden again
// while the re-armed trigger waits: a close ends the program within its bound, and the sensor has the bar's
// state, written once after the last run. (The simulated sensor offers no channel B.)
TEST_P(ProgramRequestTurnsCloseTest, EndsTheProgramAndTheSensorGetsTheSetting)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(ArmRepeatingTrigger(true));
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_WAIT_FOR_TRIGGER_STOP, REARM_TIMEOUT_MS)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    // Below the start level from now on: the re-armed trigger waits for good.
    ASSERT_TRUE(m_sim.SetConstant('A', 0));
    ASSERT_TRUE(WaitForEvents("stream_start", 2)) << m_program.LastError();
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_WAIT_FOR_TRIGGER_START)) << m_program.LastError();
    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_VIEW_CHANNEL_A)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitForVisible(Pane('A'), true)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));

    const ULONGLONG ullClose = ::GetTickCount64();
    ASSERT_NO_FATAL_FAILURE(Close(GetParam().eWay));
    const DWORD dwSpent = static_cast<DWORD>(::GetTickCount64() - ullClose);
    ASSERT_TRUE(m_program.WaitForExit(CLOSE_BOUND_MS - std::min(dwSpent, CLOSE_BOUND_MS)))
        << m_program.LastError() << "; status \"" << CProgramHarness::GetText(m_hStatusBar) << "\"";

    const std::vector<std::string> log = Log();
    const std::vector<size_t> writes = Entries(log, BlockWritten(3));
    const std::vector<size_t> stops = Entries(log, STREAM_STOP);
    ASSERT_EQ(writes.size(), 1u) << "the bar's state written once";
    ASSERT_FALSE(stops.empty());
    EXPECT_GT(writes[0], stops.back()) << "written before the last run's stop";
    EXPECT_EQ(SensorShows('A'), "0");
}

INSTANTIATE_TEST_SUITE_P(Turns, ProgramRequestTurnsCloseTest,
                         ::testing::Values(CloseRow{"FileExit", CloseWay::FileExit},
                                           CloseRow{"Window", CloseWay::Window},
                                           CloseRow{"WindowTwice", CloseWay::WindowTwice}),
                         [](const ::testing::TestParamInfo<CloseRow>& info) { return info.param.pszName; });

// ---- A Start held behind a bar's write whose answer comes late or never ---------------------------------

struct HeldStartRow
{
    const char* pszName;
    const char* pszFault;     // on the write's answers
    double dStartAfterWriteS; // the earliest stream start after the write: its last answer or its give-up
};

void PrintTo(const HeldStartRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramRequestTurnsHeldStartTest : public ProgramRequestTurnsTest,
                                         public ::testing::WithParamInterface<HeldStartRow>
{
};

// Channel A's bar hidden at idle (its write's answer delayed past the repeat, or never given) and Start
// pressed at once: the stream starts once the write's answers are in or the write is given up, the run
// records every value with no message, no write goes into it, and the sensor ends up with the bar's state.
TEST_P(ProgramRequestTurnsHeldStartTest, StartsOnceTheWriteIsDoneAndRecordsEveryValue)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    ASSERT_TRUE(m_sim.Command(GetParam().pszFault));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_START))) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(CheckTheRunRecordsEveryValue());
    EXPECT_TRUE(m_program.WaitFor("the bar's state on the sensor", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return SensorShows('A') == "0"; }))
        << m_program.LastError();

    const std::vector<std::string> log = Log();
    const std::vector<size_t> writes = Entries(log, Received("F"));
    const std::vector<size_t> answers = Entries(log, "\"answer_to\": \"F\"");
    const std::vector<size_t> starts = Entries(log, STREAM_START);
    ASSERT_FALSE(writes.empty());
    ASSERT_FALSE(starts.empty());
    ASSERT_NO_FATAL_FAILURE(CheckOutsideTheRun(log, writes));
    ASSERT_NO_FATAL_FAILURE(CheckOutsideTheRun(log, answers));
    // 0.1 s for the way of the requests to the simulator and the grain of the program's timers.
    EXPECT_GE(EntryTime(log[starts[0]]) - EntryTime(log[writes[0]]), GetParam().dStartAfterWriteS - 0.1)
        << log[writes[0]] << "\n"
        << log[starts[0]];
}

INSTANTIATE_TEST_SUITE_P(
    Turns, ProgramRequestTurnsHeldStartTest,
    ::testing::Values(
        // Repeated after its 1-s wait and answered at once; the first answer comes 0.5 s after that.
        HeldStartRow{"AnswerLate", R"({"cmd": "fault", "kind": "delay", "ms": 1500, "command": "F"})", 1.5},
        // Given up after three waits of 1 s.
        HeldStartRow{"NeverAnswered", R"({"cmd": "fault", "kind": "no_answer", "count": 3, "command": "F"})",
                     3.0}),
    [](const ::testing::TestParamInfo<HeldStartRow>& info) { return info.param.pszName; });
