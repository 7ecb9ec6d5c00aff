// A slow sensor, whose answers come late but within the program's bound (a write is sent three times, 1 s
// apart, a reading twice more after 0.2 s each), loses no run, value or press. Start, the trigger's arming,
// Single shot or Control pressed right after a channel bar's write whose answers come 1.5 s or 2.5 s late go
// once the last of those answers has come, and do what they do with no message, also when the press's own
// request is answered late. A refusal that comes for a write and for its repeat is told once. A polled run
// with a request answered late records every value the sensor answered. A run started right after a single
// shot records its stream's records, not the single shot's value.
#include "LightColour.h"
#include "ProgramSensorExchangeFixture.h"

#include "protocol/ProtocolTexts.h"
#include "resources/resource.h"
#include "resources/resource_panel.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>

using namespace program_storage;

namespace
{
const char* const REFUSAL = "\"cmd\": \"NAK\"";
const char* const DELAYED = "\"delay_ms\"";

// Channel A's value in a raw-value answer as the log shows it on the wire (every 0x02 after the leading STX
// doubled); none for another frame.
std::optional<long> AnsweredValueA(const std::string& strEntry)
{
    std::istringstream in(CSimClient::FindValue(strEntry, "hex"));
    std::vector<int> frame;
    bool bDoubled = false;
    std::string strByte;
    while (in >> strByte)
    {
        const int iByte = std::stoi(strByte, nullptr, 16);
        if (bDoubled)
        {
            bDoubled = false;
            continue;
        }
        bDoubled = !frame.empty() && iByte == 0x02;
        frame.push_back(iByte);
    }
    if (frame.size() < 11 || frame[1] != 'A')
        return std::nullopt;
    return static_cast<int16_t>(frame[9] << 8 | frame[10]);
}

// The log's entries that hold strNeedle, a line each.
std::string Listed(const std::vector<std::string>& log, const std::string& strNeedle)
{
    std::string strListed;
    for (const std::string& strEntry : log)
    {
        if (strEntry.find(strNeedle) != std::string::npos)
            strListed += strEntry + "\n";
    }
    return strListed;
}

bool Contains(const std::vector<long>& values, long lValue)
{
    return std::find(values.begin(), values.end(), lValue) != values.end();
}
} // namespace

class ProgramSlowSensorTest : public ProgramSensorExchangeTest
{
protected:
    // Once every answer to the bar's write has come: the first log entry holding strNeedle (what the press
    // sent) comes after the last of them.
    void CheckAfterTheWritesAnswers(const std::string& strNeedle, const char* pszWhat)
    {
        ASSERT_NO_FATAL_FAILURE(
            WaitUndisturbed("every answer to the bar's write", [&] { return EveryWriteAnswered(); }));
        const std::vector<std::string> log = Log();
        const std::vector<size_t> found = Entries(log, strNeedle);
        ASSERT_FALSE(found.empty()) << "no " << pszWhat;
        for (size_t n : Entries(log, ANSWER_TO_F))
        {
            EXPECT_LT(n, found[0]) << pszWhat << " went before an answer to the bar's write:\n"
                                   << log[found[0]] << "\n"
                                   << log[n];
        }
    }
};

// ---- A press right after a write whose answers come late --------------------------------------------------

enum class Press
{
    Start,
    Trigger,
    SingleShot,
    Control
};

struct SlowWriteRow
{
    const char* pszName;
    int iLatencyMs; // of every answer to a write
    Press ePress;
    int iPressLatencyMs; // of every answer to the press's own request; 0: on time
};

void PrintTo(const SlowWriteRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramSlowSensorWriteTest : public ProgramSlowSensorTest,
                                   public ::testing::WithParamInterface<SlowWriteRow>
{
protected:
    static int ButtonId(Press ePress)
    {
        constexpr int BUTTON_IDS[] = {IDC_PANEL_START, IDC_PANEL_TRIGGER, IDC_PANEL_SINGLE_SHOT,
                                      IDC_PANEL_CTRL};
        return BUTTON_IDS[static_cast<int>(ePress)];
    }
    // The command of the press's own request.
    static const char* RequestOf(Press ePress)
    {
        constexpr const char* COMMANDS[] = {"Z", "Z", "A", "E"};
        return COMMANDS[static_cast<int>(ePress)];
    }
    // What the press needs; the panel in front afterwards.
    void Prepare(Press ePress)
    {
        if (ePress == Press::Start)
        {
            ASSERT_NO_FATAL_FAILURE(PrepareRun());
            return;
        }
        if (ePress == Press::Trigger)
        {
            ASSERT_TRUE(SetSawtooth());
            ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
            ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
            ASSERT_NO_FATAL_FAILURE(SetUpCycleTrigger());
        }
        else if (ePress == Press::SingleShot)
        {
            ASSERT_TRUE(m_sim.SetConstant('A', 4321));
        }
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    }
    // The press did what it does, after the last answer to the bar's write.
    void CheckThePress(const SlowWriteRow& row)
    {
        switch (row.ePress)
        {
            case Press::Start:
                ASSERT_NO_FATAL_FAILURE(CheckTheRunRecordsEveryValue());
                ASSERT_NO_FATAL_FAILURE(CheckAfterTheWritesAnswers(STREAM_START, "the stream's start"));
                break;
            case Press::Trigger:
            {
                std::string strValues;
                ASSERT_NO_FATAL_FAILURE(WaitForTheValueFile(strValues));
                ASSERT_NO_FATAL_FAILURE(CheckCycleRows(strValues));
                ASSERT_NO_FATAL_FAILURE(CheckAfterTheWritesAnswers(STREAM_START, "the armed stream's start"));
                break;
            }
            case Press::SingleShot:
            {
                HWND hValue = m_program.FindControl(Pane('A'), IDC_CHANNEL_VALUE);
                ASSERT_NO_FATAL_FAILURE(
                    WaitUndisturbed("the single shot's value",
                                    [&] { return CProgramHarness::GetText(hValue) == "4,32 N\xB7m"; }));
                ASSERT_NO_FATAL_FAILURE(
                    CheckAfterTheWritesAnswers(Received("A"), "the single shot's request"));
                // A request answered after its wait is sent again.
                if (row.iPressLatencyMs > 0)
                    break;
                const std::vector<std::string> log = Log();
                EXPECT_EQ(Entries(log, Received("A")).size(), 1u)
                    << "one request for the press:\n"
                    << Listed(log, Received("A")) << Listed(log, ANSWER_TO_A) << Listed(log, ANSWER_TO_F);
                break;
            }
            case Press::Control:
            {
                HWND hLed = Control(IDC_PANEL_LED_CTRL);
                ASSERT_NO_FATAL_FAILURE(WaitUndisturbed("the control signal on",
                                                        [&]
                                                        {
                                                            return LightAtCentre(hLed) == Light::RED &&
                                                                   CSimClient::FindValue(m_sim.GetState(),
                                                                                         "control") == "true";
                                                        }));
                ASSERT_NO_FATAL_FAILURE(
                    CheckAfterTheWritesAnswers(Received("E"), "the control signal's request"));
                break;
            }
        }
    }
};

// Every answer to a write comes late by the row's latency, within the bound of its three sends: channel A's
// bar hidden at idle and the row's button pressed at once; in some rows the press's own request is answered
// late too. The press's request goes once the write's last answer has come, and does what it does with no
// message and no loss: Start's and the arming's runs record their values, the single shot's value shows, the
// control signal is on; the sensor holds the bar's state.
TEST_P(ProgramSlowSensorWriteTest, APressRightAfterASlowWriteGoesOnceItsAnswersHaveCome)
{
    const SlowWriteRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(WaitForTheInitialisationsSingleShot());
    ASSERT_NO_FATAL_FAILURE(Prepare(row.ePress));
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "delay", "command": "F", "count": "all", "ms": )" +
                              std::to_string(row.iLatencyMs) + "}"));
    if (row.iPressLatencyMs > 0)
    {
        ASSERT_TRUE(m_sim.Command(
            std::string(R"({"cmd": "fault", "kind": "delay", "count": "all", "command": ")") +
            RequestOf(row.ePress) + R"(", "ms": )" + std::to_string(row.iPressLatencyMs) + "}"));
    }
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_TRUE(ClickEnabled(ButtonId(row.ePress))) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(CheckThePress(row));
    EXPECT_EQ(SensorShows('A'), "0");
    EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "no message";
}

INSTANTIATE_TEST_SUITE_P(Slow, ProgramSlowSensorWriteTest,
                         ::testing::Values(SlowWriteRow{"Start1500", 1500, Press::Start, 0},
                                           SlowWriteRow{"Trigger1500", 1500, Press::Trigger, 0},
                                           SlowWriteRow{"SingleShot1500", 1500, Press::SingleShot, 0},
                                           SlowWriteRow{"Control1500", 1500, Press::Control, 0},
                                           SlowWriteRow{"Start2500", 2500, Press::Start, 0},
                                           SlowWriteRow{"Trigger2500", 2500, Press::Trigger, 0},
                                           SlowWriteRow{"SingleShot2500", 2500, Press::SingleShot, 0},
                                           SlowWriteRow{"Control2500", 2500, Press::Control, 0},
                                           SlowWriteRow{"Start1500Z300", 1500, Press::Start, 300},
                                           SlowWriteRow{"SingleShot1500A300", 1500, Press::SingleShot, 300},
                                           SlowWriteRow{"Control1500E300", 1500, Press::Control, 300}),
                         [](const ::testing::TestParamInfo<SlowWriteRow>& info)
                         { return info.param.pszName; });

// ---- A refusal that comes for a write and for its repeat --------------------------------------------------

// Channel A's bar hidden, the sensor refusing the write 1.5 s late: the write goes again after its wait, and
// both are refused. One message tells it; once the second refusal has come, a single shot (whose answer
// comes after it) shows its value with no second message, and the bar shows what the sensor holds.
TEST_F(ProgramSlowSensorTest, ARefusalOfAWriteSentTwiceIsToldOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(WaitForTheInitialisationsSingleShot());
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "nak", "command": "F", "count": "all"})"));
    ASSERT_TRUE(
        m_sim.Command(R"({"cmd": "fault", "kind": "delay", "ms": 1500, "command": "F", "count": "all"})"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(LangText(IDS_SETTING_REFUSED)));
    ASSERT_TRUE(m_program.WaitFor(
        "both refusals sent", CProgramHarness::DEFAULT_TIMEOUT_MS,
        [&]
        {
            const std::vector<std::string> log = Log();
            const std::vector<size_t> answers = Entries(log, ANSWER_TO_F);
            return std::count_if(answers.begin(), answers.end(),
                                 [&](size_t n) { return log[n].find(REFUSAL) != std::string::npos; }) >= 2;
        }))
        << m_program.LastError();

    // Only a request sent from now on gets this value.
    ASSERT_TRUE(m_sim.SetConstant('A', 4321));
    HWND hSingleShot = Control(IDC_PANEL_SINGLE_SHOT);
    HWND hValue = m_program.FindControl(Pane('A'), IDC_CHANNEL_VALUE);
    HWND hBox = nullptr;
    ASSERT_TRUE(m_program.WaitFor("Single shot offered, or a second message",
                                  CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      hBox = m_program.FindWindow(CProgramHarness::Dialog());
                                      return hBox != nullptr || ::IsWindowEnabled(hSingleShot);
                                  }))
        << m_program.LastError();
    ASSERT_EQ(hBox, nullptr) << "a second message: " << m_program.MessageBoxText(hBox);
    ASSERT_TRUE(m_program.Click(hSingleShot)) << m_program.LastError();
    ASSERT_TRUE(
        m_program.WaitFor("the single shot's value, or a second message", CProgramHarness::DEFAULT_TIMEOUT_MS,
                          [&]
                          {
                              hBox = m_program.FindWindow(CProgramHarness::Dialog());
                              return hBox != nullptr || CProgramHarness::GetText(hValue) == "4,32 N\xB7m";
                          }))
        << m_program.LastError();
    EXPECT_EQ(hBox, nullptr) << "a second message: " << m_program.MessageBoxText(hBox);
    EXPECT_TRUE(m_program.WaitForVisible(Pane('A'), true)) << m_program.LastError();
    EXPECT_EQ(SensorShows('A'), "1");
}

// ---- A polled run with a request answered late ------------------------------------------------------------

// Ten values a second, asked for one by one; during the run the sensor answers one request 0.4 s late, after
// the program's wait of 0.2 s, so that it asks again. Every value the sensor answered from the run's first
// row to its last is a row, the late one included, once, and no row holds a value the sensor did not send.
TEST_F(ProgramSlowSensorTest, APolledRunRecordsEveryValueTheSensorAnswered)
{
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                              R"({"unit_index_a": 1, "decimals_a": 2, "rate_code": 13}})"));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(
        WaitUndisturbed("five answers in the run", [&] { return Entries(Log(), ANSWER_TO_A).size() >= 5; }));
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "delay", "ms": 400, "command": "A"})"));
    ASSERT_NO_FATAL_FAILURE(WaitUndisturbed("the late answer and five after it",
                                            [&]
                                            {
                                                const std::vector<std::string> log = Log();
                                                const std::vector<size_t> answers = Entries(log, ANSWER_TO_A);
                                                const auto late = std::find_if(
                                                    answers.begin(), answers.end(),
                                                    [&](size_t n)
                                                    { return log[n].find(DELAYED) != std::string::npos; });
                                                return answers.end() - late > 5;
                                            }));
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    std::string strValues;
    ASSERT_NO_FATAL_FAILURE(WaitForTheValueFile(strValues));
    std::vector<long> rows = RowValues(strValues);
    ASSERT_GE(rows.size(), 10u);
    // The last row, the end point, repeats a value.
    rows.pop_back();

    std::vector<long> sent;
    long lLate = 0;
    for (const std::string& strEntry : Log())
    {
        const std::optional<long> oValue = AnsweredValueA(strEntry);
        if (!oValue || strEntry.find(ANSWER_TO_A) == std::string::npos)
            continue;
        sent.push_back(*oValue);
        if (strEntry.find(DELAYED) != std::string::npos)
            lLate = *oValue;
    }
    for (long lRow : rows)
    {
        EXPECT_TRUE(Contains(sent, lRow)) << "a row the sensor did not send: " << RampValueText(lRow);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), lRow), 1) << "rows of " << RampValueText(lRow);
    }
    EXPECT_TRUE(Contains(rows, lLate)) << "the late answer's value " << RampValueText(lLate) << " is no row";
    // The run's answers: from the first recorded to the last recorded, in the order the sensor sent them.
    std::vector<size_t> positions;
    for (long lRow : rows)
    {
        const auto value = std::find(sent.begin(), sent.end(), lRow);
        if (value != sent.end())
            positions.push_back(static_cast<size_t>(value - sent.begin()));
    }
    ASSERT_FALSE(positions.empty());
    const auto [first, last] = std::minmax_element(positions.begin(), positions.end());
    for (size_t n = *first; n <= *last; ++n)
    {
        EXPECT_TRUE(Contains(rows, sent[n]))
            << "the answer " << RampValueText(sent[n]) << ", sent during the run, is no row";
    }
}

// ---- Start right after a single shot ----------------------------------------------------------------------

struct SingleShotRow
{
    const char* pszName;
    int iAnswerDelayMs; // of the single shot's answer
};

void PrintTo(const SingleShotRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramSlowSensorSingleShotTest : public ProgramSlowSensorTest,
                                        public ::testing::WithParamInterface<SingleShotRow>
{
};

// Single shot pressed, its answer on time or late by the row's delay (within the reading's wait), and Start
// pressed once its request has reached the sensor: the run's rows are its stream's records, every one of
// them, and the single shot's value (the ramp's first, which no record has) is no row.
TEST_P(ProgramSlowSensorSingleShotTest, AStartRightAfterASingleShotRecordsTheStreamsRecordsOnly)
{
    const SingleShotRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(WaitForTheInitialisationsSingleShot());
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    if (row.iAnswerDelayMs > 0)
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "delay", "command": "A", "ms": )" +
                                  std::to_string(row.iAnswerDelayMs) + "}"));
    }
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_SINGLE_SHOT)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the single shot's request", Received("A"))) << m_program.LastError();
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_START))) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(CheckTheRunRecordsEveryValue());

    const std::vector<std::string> log = Log();
    const std::vector<size_t> answers = Entries(log, ANSWER_TO_A);
    ASSERT_FALSE(answers.empty()) << "the single shot not answered";
    const std::optional<long> oSingleShot = AnsweredValueA(log[answers[0]]);
    ASSERT_TRUE(oSingleShot) << log[answers[0]];
    const std::vector<std::string> files = FolderFiles(m_strFolder, "TAB*.csv");
    ASSERT_EQ(files.size(), 1u);
    const std::vector<long> rows = RowValues(ReadWholeFile(files[0]));
    EXPECT_FALSE(Contains(rows, *oSingleShot))
        << "the single shot's value " << RampValueText(*oSingleShot) << " is a row";
}

INSTANTIATE_TEST_SUITE_P(Slow, ProgramSlowSensorSingleShotTest,
                         ::testing::Values(SingleShotRow{"AnswerOnTime", 0}, SingleShotRow{"Answer100", 100},
                                           SingleShotRow{"Answer150", 150}),
                         [](const ::testing::TestParamInfo<SingleShotRow>& info)
                         { return info.param.pszName; });
