// What the sensor did decides how an exchange with it ends. A polled run at one value a second asks a tick
// again after each wait while it has no answer, three times at most, and has a row for each tick answered. A
// refused averaging count shapes no run. A restart refused or ignored after its block was taken leaves the
// block in force from the sensor's next start: the program says so, reads the configuration again and shows
// the block; a close asked meanwhile waits for the read; a request of that read refused is asked again, and
// the next run is as the sensor's blocks hold it. A write any send of which the sensor took is taken.
// A close while a run's start waits behind a write drops the start. A baud rate stored whose restart the
// sensor refuses or ignores is told, and the sensor works on at its old rate.
#include "ConnectionList.h"
#include "ProgramSensorExchangeFixture.h"

#include "SoakProbe.h"
#include "protocol/ProtocolTexts.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_panel.h"
#include "resources/resource_sensorpages.h"
#include "sensorpages/CDlgSensorInformationQbx.h"
#include "support/BuildTreePath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace connection_list;
using namespace program_storage;

namespace
{
// The next restart answered with a refusal and not carried out.
const char* const REFUSE_RESTART = R"({"cmd": "fault", "kind": "nak", "command": "K", "count": 1})";
// A request of a polled run at one value a second that comes sooner than this after its tick's first is that
// tick's sent again.
constexpr double TICK_SECONDS = 0.8;
// A tick's request and its repeats.
constexpr size_t TICK_SENDS = 3;
// The simulator's rate code of one value a second, a polled rate.
constexpr int RATE_CODE_ONE_PER_SECOND = 14;
constexpr int BAUD_IN_USE = 115200;

constexpr SensorField LOWPASS_A = {2, "stator_operation", "lowpass_a"};
constexpr SensorField UNCERTAINTY_A = {130, "rotor_user_calib", "uncertainty_a"};
constexpr SensorField BAUD_CODE = {2, "stator_operation", "baud_code"};
constexpr SensorField AVERAGING = {3, "stator_software_config", "averaging_count"};

// The times of the log's entries at the indexes, a line each.
std::string Times(const std::vector<std::string>& log, const std::vector<size_t>& entries)
{
    std::string strTimes;
    for (size_t n : entries)
        strTimes += CSimClient::FindValue(log[n], "t") + "\n";
    return strTimes;
}
} // namespace

class ProgramOutcomeTest : public ProgramSensorExchangeTest
{
protected:
    // The next message: its text, answered with OK; what it tells named in a failure.
    void AnswerMessageTelling(const char* pszWhat, const std::string& strExpected)
    {
        SCOPED_TRACE(pszWhat);
        AnswerMessage(strExpected);
    }
    // A message left up answered, so that the checks after it can run.
    void AnswerAnyMessage()
    {
        if (HWND hBox = m_program.FindWindow(CProgramHarness::Dialog()))
        {
            EXPECT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
        }
    }
    // Channel A's low-pass filter chosen on the settings page.
    void ChooseLowPassA(const char* pszItem)
    {
        ASSERT_TRUE(ShowSettings()) << m_program.LastError();
        ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_LOWPASS_A), pszItem)) << m_program.LastError();
    }
};

// ---- A polled run asks each tick once ---------------------------------------------------------------------

namespace
{
struct PolledRow
{
    const char* pszName;
    int iLatencyMs; // of every answer to a value's request: past the reading's wait of 0.2 s
};

void PrintTo(const PolledRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class ProgramOutcomePolledTest : public ProgramOutcomeTest, public ::testing::WithParamInterface<PolledRow>
{
protected:
    // The diagram's time of its last point, as the soak host's probe reads the chart.
    double DiagramTime()
    {
        SoakFigures figures = {};
        EXPECT_TRUE(AskSoakHost(m_program.ProcessId(), figures, "askdiagram")) << "the host's probe";
        return figures.diagram.dXMax;
    }
};

// One value a second, asked for one by one, each answered late by the row's latency; about ten seconds of
// the run. A tick's request goes again after each wait of 0.2 s while unanswered, three times at most; the
// value file has a row for each tick (and the end point), and the diagram's time spans the run's, with no
// message and the sensor never shown disconnected.
TEST_P(ProgramOutcomePolledTest, ARunRecordsEachTickOnceHoweverLateItsAnswer)
{
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                              R"({"rate_code": )" +
                              std::to_string(RATE_CODE_ONE_PER_SECOND) + "}}"));
    // The program's classes with a probe that reads the diagram.
    m_program.SetProgramPath(BuildTreePath("tools/soakhost.exe").GetString());
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(WaitForTheInitialisationsSingleShot());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_EQ(CProgramHarness::GetText(Control(IDC_ADJ_RATE)), "1/sek");
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "delay", "command": "A", "count": "all", "ms": )" +
                              std::to_string(GetParam().iLatencyMs) + "}"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    // Stopped once an answer has come 9 s after the run's first request.
    ASSERT_NO_FATAL_FAILURE(
        WaitUndisturbed("ten seconds of the run",
                        [&]
                        {
                            const std::vector<std::string> log = Log();
                            const std::vector<size_t> requests = Entries(log, Received("A"));
                            const std::vector<size_t> answers = Entries(log, ANSWER_TO_A);
                            return !requests.empty() && !answers.empty() &&
                                   EntryTime(log[answers.back()]) - EntryTime(log[requests[0]]) >= 9.0;
                        }));
    StoppedRun run;
    ASSERT_NO_FATAL_FAILURE(StopTheRun(run));
    const std::vector<std::string>& log = run.log;
    const std::vector<size_t>& requests = run.requests;
    const std::vector<size_t>& answers = run.answers;
    // A tick's first request: the run's first, and each that comes a tick after the last tick's first.
    std::vector<size_t> sends;
    double dTick = 0.0;
    for (size_t n : requests)
    {
        if (sends.empty() || EntryTime(log[n]) - dTick >= TICK_SECONDS)
        {
            sends.push_back(0);
            dTick = EntryTime(log[n]);
        }
        ++sends.back();
    }
    const size_t nTicks = sends.size();
    EXPECT_LE(*std::max_element(sends.begin(), sends.end()), TICK_SENDS)
        << "a tick asked more than thrice; the requests' times:\n"
        << Times(log, requests);
    std::vector<long> rows = RowValues(run.strValues);
    ASSERT_FALSE(rows.empty()) << run.strValues;
    // The last row, the end point, repeats a value.
    rows.pop_back();
    EXPECT_EQ(rows.size(), nTicks) << "a row for each tick answered";
    const double dRunSeconds = EntryTime(log[answers.back()]) - EntryTime(log[requests[0]]);
    EXPECT_NEAR(DiagramTime(), dRunSeconds, 1.5) << "the diagram's time against the run's";
    ExpectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(Outcome, ProgramOutcomePolledTest,
                         ::testing::Values(PolledRow{"Late300", 300}, PolledRow{"Late500", 500},
                                           PolledRow{"Late700", 700}),
                         [](const ::testing::TestParamInfo<PolledRow>& info) { return info.param.pszName; });

// ---- A refused averaging count shapes no run --------------------------------------------------------------

// The diagram's averaging count typed from 1 to 3 and Start pressed within the second, the sensor refusing
// the write: one message tells it, the run has a row for every record the sensor streamed, and the field
// shows the sensor's 1 again.
TEST_F(ProgramOutcomeTest, ARefusedAveragingCountShapesNoRun)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "nak", "command": "F", "count": 1})"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    HWND hAveraging = Control(IDC_ADJ_AVERAGING);
    ASSERT_TRUE(m_program.SetEditText(hAveraging, "3")) << m_program.LastError();
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(AnswerMessageTelling("the write refused", LangText(IDS_SETTING_REFUSED)));
    ASSERT_TRUE(WaitForLog("the stream's start", STREAM_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForRecords(RUN_RECORDS_BEFORE_STOP)) << m_program.LastError();
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    std::string strValues;
    ASSERT_NO_FATAL_FAILURE(WaitForTheValueFile(strValues));

    const int iRecords = RecordsAtLastStop();
    EXPECT_EQ(RowValues(strValues).size(), static_cast<size_t>(iRecords + 1))
        << "a row for each record streamed and the end point";
    EXPECT_NO_FATAL_FAILURE(CheckSuccessiveRows(strValues, iRecords, 0));
    EXPECT_TRUE(m_program.WaitForText(hAveraging, "1")) << m_program.LastError();
    ExpectNoMessage();
}

// ---- A restart refused or ignored after its block was taken -----------------------------------------------

namespace
{
enum class RestartedSetting
{
    LowPass,    // channel A's low-pass filter, 3000 to 30 Hz on the settings page
    Uncertainty // channel A's measurement uncertainty, 0.25 % on the calibration page
};

// The restart refused at once and not carried out.
const std::vector<const char*> REFUSE_RESTART_AT_ONCE = {REFUSE_RESTART};
// Every restart neither answered nor carried out: the program gives it up after its sends' waits.
const std::vector<const char*> IGNORE_RESTARTS = {
    R"({"cmd": "fault", "kind": "ignore_restart", "count": "all"})"};
// The restart and its repeat refused, each 3.5 s after it went: later than the restart's wait of 3 s.
const std::vector<const char*> REFUSE_RESTART_TWICE_LATE = {
    R"({"cmd": "fault", "kind": "nak", "command": "K", "count": 2})",
    R"({"cmd": "fault", "kind": "delay", "ms": 3500, "command": "K", "count": 2})"};

struct RestartRow
{
    const char* pszName;
    RestartedSetting eSetting;
    std::vector<const char*> faults;
};

void PrintTo(const RestartRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class ProgramOutcomeRestartFixture : public ProgramOutcomeTest
{
protected:
    void Configure(RestartedSetting eSetting)
    {
        if (eSetting == RestartedSetting::LowPass)
        {
            ASSERT_NO_FATAL_FAILURE(ConfigureLowPassSensor());
            return;
        }
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0}})"));
    }
    void Change(RestartedSetting eSetting)
    {
        if (eSetting == RestartedSetting::LowPass)
            ChooseLowPassA("30 Hz");
        else
            StoreUncertainty();
    }
    // The block the sensor took holds the setting, and the page that shows it shows it.
    void ExpectTheSensorsBlockShown(RestartedSetting eSetting)
    {
        if (eSetting == RestartedSetting::LowPass)
        {
            EXPECT_EQ(SensorHolds(LOWPASS_A), "30");
            ASSERT_TRUE(ShowSettings()) << m_program.LastError();
            EXPECT_TRUE(m_program.WaitForText(Control(IDC_ADJ_LOWPASS_A), "30 Hz")) << m_program.LastError();
            return;
        }
        // In ten-thousandths of a percent.
        const std::string strHeld = SensorHolds(UNCERTAINTY_A);
        EXPECT_EQ(strHeld, "2500");
        ASSERT_TRUE(ShowPage(ID_MODE_SENSOR_INFORMATION, LangText(IDS_PAGE_SENSOR_INFORMATION)))
            << m_program.LastError();
        const std::string strShown =
            CDlgSensorInformationQbx::UncertaintyText(std::atoi(strHeld.c_str()) / 10000.0, m_iLanguage)
                .GetString();
        EXPECT_TRUE(m_program.WaitForText(Control(IDC_INFO_UNCERTAINTY_A), strShown))
            << m_program.LastError();
    }
    // The setting changed with the restart's faults set, and the message that the sensor stored it answered.
    void ChangeAndAnswerTheStoredMessage(RestartedSetting eSetting, const std::vector<const char*>& faults)
    {
        ASSERT_NO_FATAL_FAILURE(Configure(eSetting));
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_NO_FATAL_FAILURE(WaitForTheInitialisationsSingleShot());
        for (const char* pszFault : faults)
            ASSERT_TRUE(m_sim.Command(pszFault));
        ASSERT_TRUE(m_sim.ClearLog());
        ASSERT_NO_FATAL_FAILURE(Change(eSetting));
        ASSERT_NO_FATAL_FAILURE(AnswerMessageTelling("the setting stored, not applied",
                                                     LangText(IDS_SETTING_STORED_NOT_APPLIED)));
    }
    // Since the setting was changed: the configuration's reads begun (the status asked), and whether the
    // read has ended (the raw values asked after its status and blocks).
    size_t ReadsBegun() { return Entries(Log(), Received("B")).size(); }
    bool IsReadAgain()
    {
        const std::vector<std::string> log = Log();
        const std::vector<size_t> reads = Entries(log, Received("B"));
        const std::vector<size_t> values = Entries(log, Received("A"));
        return !reads.empty() && !values.empty() && values.back() > reads.front();
    }
};

class ProgramOutcomeRestartTest : public ProgramOutcomeRestartFixture,
                                  public ::testing::WithParamInterface<RestartRow>
{
};

// The setting written and acknowledged, the restart that puts it in force refused or ignored: one message
// says the sensor stored it for its next start, the configuration is read again once, every page can be
// chosen, and the program shows the sensor's block. No press is lost after it: a channel bar hidden and
// File > Exit at once, the program ends within the close's bound and the sensor holds the bar's state.
TEST_P(ProgramOutcomeRestartTest, ShowsWhatTheSensorHolds)
{
    const RestartRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(ChangeAndAnswerTheStoredMessage(row.eSetting, row.faults));
    ASSERT_TRUE(m_program.WaitFor("the configuration read again", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return IsReadAgain(); }))
        << m_program.LastError();

    EXPECT_NO_FATAL_FAILURE(ChooseEveryPage());
    ASSERT_NO_FATAL_FAILURE(ExpectTheSensorsBlockShown(row.eSetting));
    EXPECT_EQ(ReadsBegun(), 1u) << "read once";
    ExpectNoMessage();
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_NO_FATAL_FAILURE(ExitWithinTheBound());
    EXPECT_EQ(SensorShows('A'), "0") << "channel A's bar as hidden on the sensor";
}

INSTANTIATE_TEST_SUITE_P(
    Outcome, ProgramOutcomeRestartTest,
    ::testing::Values(RestartRow{"LowPass", RestartedSetting::LowPass, REFUSE_RESTART_AT_ONCE},
                      RestartRow{"Uncertainty", RestartedSetting::Uncertainty, REFUSE_RESTART_AT_ONCE},
                      RestartRow{"LowPassIgnored", RestartedSetting::LowPass, IGNORE_RESTARTS},
                      RestartRow{"UncertaintyIgnored", RestartedSetting::Uncertainty, IGNORE_RESTARTS},
                      RestartRow{"LowPassRefusedTwiceLate", RestartedSetting::LowPass,
                                 REFUSE_RESTART_TWICE_LATE}),
    [](const ::testing::TestParamInfo<RestartRow>& info) { return info.param.pszName; });

// ---- A close during the configuration read again ----------------------------------------------------------

namespace
{
struct RereadCloseRow
{
    const char* pszName;
    RestartedSetting eSetting;
    bool bAveragingTyped; // the diagram's averaging count typed during the read, before File > Exit
};

void PrintTo(const RereadCloseRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class ProgramOutcomeRereadCloseTest : public ProgramOutcomeRestartFixture,
                                      public ::testing::WithParamInterface<RereadCloseRow>
{
};

// The restart refused; the configuration is read again with every block's answer 0.5 s late. File > Exit
// asked while it is read (after an averaging count typed, in one row) waits for the read and for the count's
// write, and the program ends within the close's bound: nothing asked is dropped.
TEST_P(ProgramOutcomeRereadCloseTest, WaitsForTheReadAndCloses)
{
    const RereadCloseRow& row = GetParam();
    const char* const pszLateBlocks =
        R"({"cmd": "fault", "kind": "delay", "ms": 500, "command": "D", "count": "all"})";
    ASSERT_NO_FATAL_FAILURE(ChangeAndAnswerTheStoredMessage(row.eSetting, {REFUSE_RESTART, pszLateBlocks}));
    // On the settings page in front: the page switch waits for the read.
    if (row.bAveragingTyped)
    {
        ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_AVERAGING), "3")) << m_program.LastError();
    }
    ASSERT_FALSE(IsReadAgain()) << "the read still under way";
    ASSERT_NO_FATAL_FAILURE(ExitWithinTheBound());
    EXPECT_TRUE(IsReadAgain()) << "the close waited for the read";
    if (row.bAveragingTyped)
    {
        EXPECT_EQ(SensorHolds(AVERAGING), "3") << "the close waited for the count's write";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcome, ProgramOutcomeRereadCloseTest,
    ::testing::Values(RereadCloseRow{"LowPass", RestartedSetting::LowPass, false},
                      RereadCloseRow{"Uncertainty", RestartedSetting::Uncertainty, false},
                      RereadCloseRow{"LowPassAndAnAveragingCount", RestartedSetting::LowPass, true}),
    [](const ::testing::TestParamInfo<RereadCloseRow>& info) { return info.param.pszName; });

// ---- A refused request of the configuration read again ---------------------------------------------------

namespace
{
struct RereadRefusalRow
{
    const char* pszName;
    const char* pszRefusal; // of the status requests from the read again on
    bool bLost;             // refused at every send: the read cannot finish
};

void PrintTo(const RereadRefusalRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class ProgramOutcomeRereadRefusalTest : public ProgramOutcomeRestartFixture,
                                        public ::testing::WithParamInterface<RereadRefusalRow>
{
protected:
    // The blocks the sensor was asked for since the setting was changed, each once, in the order first asked.
    std::vector<long> BlocksAsked()
    {
        std::vector<long> blocks;
        const std::vector<std::string> log = Log();
        for (size_t n : Entries(log, Received("D")))
        {
            const long lBlock = std::strtol(CSimClient::FindValue(log[n], "data").c_str(), nullptr, 16);
            if (std::find(blocks.begin(), blocks.end(), lBlock) == blocks.end())
                blocks.push_back(lBlock);
        }
        return blocks;
    }
};

// Channel A's low-pass filter changed, its restart ignored at every send, and the status request of the
// configuration read again refused. Refused once, it is asked again and every block is read: the next run is
// set up as the sensor's blocks hold it (channel A alone, in N·m with two decimals, no moving average), so
// its file says so and has a row for each record streamed. Refused at every send, the read cannot finish: the
// sensor is shown disconnected, with no block read and no message but the one of the stored setting.
TEST_P(ProgramOutcomeRereadRefusalTest, TheNextRunIsAsTheSensorsBlocksHoldIt)
{
    const RereadRefusalRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        ChangeAndAnswerTheStoredMessage(RestartedSetting::LowPass, {IGNORE_RESTARTS[0], row.pszRefusal}));
    if (row.bLost)
    {
        const std::string strDisconnected = LangText(IDS_STATUS_DISCONNECTED);
        HWND hBox = nullptr;
        ASSERT_TRUE(m_program.WaitFor("the sensor shown disconnected", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&]
                                      {
                                          hBox = m_program.FindWindow(CProgramHarness::Dialog());
                                          return hBox != nullptr ||
                                                 CProgramHarness::GetText(m_hStatusBar) == strDisconnected;
                                      }))
            << m_program.LastError();
        ASSERT_EQ(hBox, nullptr) << "a message: " << m_program.MessageBoxText(hBox);
        EXPECT_TRUE(BlocksAsked().empty()) << "no block read without the status";
        return;
    }
    ASSERT_TRUE(m_program.WaitFor("the configuration read again", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return IsReadAgain(); }))
        << m_program.LastError();
    EXPECT_GE(ReadsBegun(), 2u) << "the status asked again";
    EXPECT_EQ(BlocksAsked(), (std::vector<long>{0, 1, 2, 3, 128, 129, 130, 131})) << "every block read";

    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream's start", STREAM_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForRecords(RUN_RECORDS_BEFORE_STOP)) << m_program.LastError();
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    std::string strValues;
    ASSERT_NO_FATAL_FAILURE(WaitForTheValueFile(strValues));
    const std::string strNoMovingAverage = "\r\n" + LangText(IDS_HEADER_MOVING_AVERAGE) + ":;1;1\r\n";
    EXPECT_NE(strValues.find(strNoMovingAverage), std::string::npos) << "no moving average:\n" << strValues;
    EXPECT_NO_FATAL_FAILURE(CheckSuccessiveRows(strValues, RecordsAtLastStop(), 0));
    ExpectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(
    Outcome, ProgramOutcomeRereadRefusalTest,
    ::testing::Values(RereadRefusalRow{"StatusRefusedOnce",
                                       R"({"cmd": "fault", "kind": "nak", "command": "B", "count": 1})",
                                       false},
                      RereadRefusalRow{"StatusRefusedAtEverySend",
                                       R"({"cmd": "fault", "kind": "nak", "command": "B", "count": "all"})",
                                       true}),
    [](const ::testing::TestParamInfo<RereadRefusalRow>& info) { return info.param.pszName; });

// ---- A write any send of which the sensor took ------------------------------------------------------------

namespace
{
struct TakenWriteRow
{
    const char* pszName;
    std::vector<const char*> faults; // of the answers to the write and to its repeat
};

void PrintTo(const TakenWriteRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

// The write refused 1.3 s late; its repeat stored and acknowledged 1.3 s after it went.
const std::vector<const char*> REFUSED_THEN_TAKEN = {
    R"({"cmd": "fault", "kind": "nak", "command": "F", "count": 1})",
    R"({"cmd": "fault", "kind": "delay", "ms": 1300, "command": "F", "count": 2})"};
// The write stored and acknowledged 1.3 s late; its repeat refused 1.3 s after it went.
const std::vector<const char*> TAKEN_THEN_REFUSED = {
    R"({"cmd": "fault", "kind": "nak", "command": "F", "after": 1})",
    R"({"cmd": "fault", "kind": "delay", "ms": 1300, "command": "F", "count": 2})"};
} // namespace

class ProgramOutcomeTakenWriteTest : public ProgramOutcomeTest,
                                     public ::testing::WithParamInterface<TakenWriteRow>
{
};

// Channel A's serial number typed; each answer comes 1.3 s late, after the program's wait of 1 s, so the
// write is sent twice, and the sensor takes one send and refuses the other. No message; the settings page and
// the sensor hold the typed serial number, and every page can be chosen.
TEST_P(ProgramOutcomeTakenWriteTest, IsShownAsTheSensorHoldsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    for (const char* pszFault : GetParam().faults)
        ASSERT_TRUE(m_sim.Command(pszFault));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(TypeSerialNumber());
    const auto everyAnswer = [&]
    { return Entries(Log(), Received("F")).size() >= 2 && EveryWriteAnswered(); };
    EXPECT_NO_FATAL_FAILURE(WaitUndisturbed("every answer to the write and to its repeat", everyAnswer));
    AnswerAnyMessage();
    ASSERT_TRUE(m_program.WaitFor("every answer to the write and to its repeat",
                                  CProgramHarness::DEFAULT_TIMEOUT_MS, everyAnswer))
        << m_program.LastError();

    EXPECT_NO_FATAL_FAILURE(ChooseEveryPage());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    WaitForTheSerialNumberShown(TYPED_SERIAL);
    EXPECT_EQ(SensorHolds(SERIAL_A), TYPED_SERIAL);
    ExpectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(Outcome, ProgramOutcomeTakenWriteTest,
                         ::testing::Values(TakenWriteRow{"RefusedThenTaken", REFUSED_THEN_TAKEN},
                                           TakenWriteRow{"TakenThenRefused", TAKEN_THEN_REFUSED}),
                         [](const ::testing::TestParamInfo<TakenWriteRow>& info)
                         { return info.param.pszName; });

// ---- A close while a run's start waits behind a write -----------------------------------------------------

// Channel A's bar hidden at idle, its write and the write's repeat each answered 1.5 s late; Start pressed
// meanwhile, and File > Exit while the run's start waits for those answers. The start is dropped, and the
// run it began ends (0.8 s later) before the write's answer comes: no run goes to the sensor, the write's
// answer is still the write's, the program ends within the close's bound and the sensor holds the bar's
// state.
TEST_F(ProgramOutcomeTest, ACloseWhileAStartWaitsBehindAWriteDropsTheStart)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(WaitForTheInitialisationsSingleShot());
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    ASSERT_TRUE(
        m_sim.Command(R"({"cmd": "fault", "kind": "delay", "ms": 1500, "command": "F", "count": 2})"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_TRUE(WaitForLog("the bar's write", Received("F"))) << m_program.LastError();
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(Entries(Log(), ANSWER_TO_F).empty()) << "the write still unanswered";
    ASSERT_NO_FATAL_FAILURE(ExitWithinTheBound());
    EXPECT_TRUE(Entries(Log(), Received("Z")).empty()) << "no run's start went";
    EXPECT_EQ(SensorShows('A'), "0");
}

// ---- A baud rate stored whose restart the sensor refuses or ignores ---------------------------------------

namespace
{
struct BaudRow
{
    const char* pszName;
    const char* pszFault; // what the sensor does with every restart
};

void PrintTo(const BaudRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class ProgramOutcomeBaudRateTest : public ProgramOutcomeTest, public ::testing::WithParamInterface<BaudRow>
{
protected:
    // The message that the sensor works on at the rate in use.
    std::string StoredNotApplied()
    {
        char szText[512] = {};
        std::snprintf(szText, sizeof(szText), LangText(IDS_BAUDRATE_STORED_NOT_APPLIED).c_str(), BAUD_IN_USE);
        return szText;
    }
};

// The connected row's baud rate changed from 115200 to 230400 on the sensor-connection page; the sensor takes
// the block and refuses or ignores its restart, so it works on at 115200. One message tells it, the sensor
// is connected again, its row shows the rate in use, and the sensor's block holds the new rate's code.
TEST_P(ProgramOutcomeBaudRateTest, ARestartNotCarriedOutIsToldAndTheSensorWorksOn)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPage(ID_MODE_SENSOR_CONNECTION, LangText(IDS_PAGE_SENSOR_CONNECTION)))
        << m_program.LastError();
    HWND hList = Control(IDC_CONN_LIST);
    ASSERT_TRUE(hList);
    const auto cellOfRate = [&]
    {
        const int iRow = RowOfPort(m_program, hList, "[COM5]");
        return iRow < 0 ? std::string() : m_program.ListCellText(hList, iRow, COL_BAUDRATE);
    };
    ASSERT_TRUE(m_program.WaitFor("the sensor's row at 115,2k", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return cellOfRate() == "115,2k"; }))
        << m_program.LastError() << "; \"" << cellOfRate() << "\"";
    ASSERT_TRUE(m_sim.Command(GetParam().pszFault));
    ASSERT_TRUE(m_sim.ClearLog());
    HWND hCombo = OpenBaudRateCombo(m_program, hList, RowOfPort(m_program, hList, "[COM5]"));
    ASSERT_TRUE(hCombo) << m_program.LastError();
    ChooseNextBaudRate(hCombo);
    EXPECT_NO_FATAL_FAILURE(AnswerMessageTelling("the baud rate stored, not applied", StoredNotApplied()));

    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, LangText(IDS_STATUS_READY))) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitFor("the sensor's row at the rate in use", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return cellOfRate() == "115,2k"; }))
        << m_program.LastError() << "; \"" << cellOfRate() << "\"";
    EXPECT_EQ(CSimClient::FindValue(m_sim.GetState(), "line_rate"), std::to_string(BAUD_IN_USE));
    EXPECT_EQ(SensorHolds(BAUD_CODE), "16");
    ExpectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(
    Outcome, ProgramOutcomeBaudRateTest,
    ::testing::Values(BaudRow{"Refused",
                              R"({"cmd": "fault", "kind": "nak", "command": "K", "count": "all"})"},
                      BaudRow{"Ignored", R"({"cmd": "fault", "kind": "ignore_restart", "count": "all"})"}),
    [](const ::testing::TestParamInfo<BaudRow>& info) { return info.param.pszName; });
