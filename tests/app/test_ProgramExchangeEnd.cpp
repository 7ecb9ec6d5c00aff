// An exchange with the sensor ends whole, however it ends: a serial number typed just before Start, a
// write or a restart the sensor refuses, a typed setting that an exit overtakes, a channel bar pressed while
// the sensor ignores every stop. Afterwards every page can be chosen, the calibration page's buttons are as
// they were, a refusal is told once and the pages show what the sensor holds, a close ends the program
// within its bound, and a setting reaches the sensor outside any stream, at the latest at the next start.
#include "ProgramSensorExchangeFixture.h"

#include "protocol/ProtocolTexts.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_calibration.h"
#include "resources/resource_panel.h"
#include "resources/resource_sensorpages.h"
#include "sensorpages/CDlgSensorInformationQbx.h"

#include <utility>

using namespace program_storage;

namespace
{
// The records a run gets before its Stop (1.5 s at 200 records a second).
constexpr int RECORDS_BEFORE_STOP = 300;
// The records a run gets before a channel bar is pressed in it.
constexpr int RECORDS_BEFORE_BAR = 40;
// The next block write answered with a refusal.
const char* const REFUSE_WRITE = R"({"cmd": "fault", "kind": "nak", "command": "F", "count": 1})";

constexpr SensorField AVERAGING_COUNT = {3, "stator_software_config", "averaging_count"};
} // namespace

class ProgramExchangeEndTest : public ProgramSensorExchangeTest
{
protected:
    // The run Start began records, is stopped and ends: its value file is complete with a row for every
    // record.
    void RecordARun()
    {
        ASSERT_TRUE(WaitForLog("the stream's start", STREAM_START)) << m_program.LastError();
        ASSERT_TRUE(WaitForRecords(RECORDS_BEFORE_STOP))
            << m_program.LastError() << "; status \"" << CProgramHarness::GetText(m_hStatusBar) << "\"";
        ASSERT_NO_FATAL_FAILURE(StopAndCheckEveryRecordIsARow());
    }
    // A refusal is told by its message, answered here.
    void AnswerTheRefusal()
    {
        SCOPED_TRACE("the refusal told");
        AnswerMessage(LangText(IDS_SETTING_REFUSED));
    }
    // The calibration page's uncertainty and delete buttons: enabled or not.
    std::pair<bool, bool> CalibrationButtons()
    {
        HWND hUncertainty = Control(IDC_CALIB_USER_UNCERTAINTY);
        HWND hDelete =
            hUncertainty ? ::GetDlgItem(::GetParent(hUncertainty), IDC_CALIB_USER_DELETE) : nullptr;
        return {::IsWindowEnabled(hUncertainty) != FALSE, ::IsWindowEnabled(hDelete) != FALSE};
    }
    // The calibration page's buttons as they were (the uncertainty button enabled, the delete button as
    // the sensor's calibration has it).
    void ExpectCalibrationButtons(const std::pair<bool, bool>& buttons)
    {
        EXPECT_TRUE(m_program.WaitFor("the calibration page's buttons as before",
                                      CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return CalibrationButtons() == buttons; }))
            << "uncertainty " << CalibrationButtons().first << ", delete " << CalibrationButtons().second;
    }
    // After an exit: the sensor holds channel A's bar as hidden, or the next start gives it that state.
    void ExpectTheBarsStateOnTheSensor()
    {
        if (SensorShows('A') != "0")
        {
            ASSERT_NO_FATAL_FAILURE(StartConnected());
            EXPECT_TRUE(m_program.WaitFor("the bar's state on the sensor",
                                          CProgramHarness::DEFAULT_TIMEOUT_MS,
                                          [&] { return SensorShows('A') == "0"; }))
                << m_program.LastError() << "; the sensor shows channel A: " << SensorShows('A');
        }
    }
};

// ---- A serial number typed and Start pressed within the second ------------------------------------------

struct RunRow
{
    const char* pszName;
    bool bRefused;        // the sensor refuses the serial number's write
    const char* pszShown; // the serial number the settings page and the sensor hold afterwards
};

void PrintTo(const RunRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramExchangeEndRunTest : public ProgramExchangeEndTest, public ::testing::WithParamInterface<RunRow>
{
};

// A serial number typed, the panel shown and Start pressed at once: the write goes ahead of the run (a
// refusal told by one message). After the run every page can be chosen, the calibration page's buttons are
// as before, and the settings page shows the serial number the sensor holds.
TEST_P(ProgramExchangeEndRunTest, EveryPageCanBeChosenAfterTheRun)
{
    const RunRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(PrepareRun());
    const std::pair<bool, bool> buttons = CalibrationButtons();
    ASSERT_TRUE(buttons.first) << "the uncertainty button disabled before the run";
    if (row.bRefused)
    {
        ASSERT_TRUE(m_sim.Command(REFUSE_WRITE));
    }
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(TypeSerialNumber());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    if (row.bRefused)
    {
        EXPECT_NO_FATAL_FAILURE(AnswerTheRefusal());
    }
    ASSERT_NO_FATAL_FAILURE(RecordARun());

    EXPECT_NO_FATAL_FAILURE(ChooseEveryPage());
    ExpectCalibrationButtons(buttons);
    WaitForTheSerialNumberShown(row.pszShown);
    EXPECT_EQ(SensorHolds(SERIAL_A), row.pszShown);
    ExpectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramExchangeEndRunTest,
                         ::testing::Values(RunRow{"Typed", false, TYPED_SERIAL},
                                           RunRow{"TypedAndRefused", true, SENSOR_SERIAL}),
                         [](const ::testing::TestParamInfo<RunRow>& info) { return info.param.pszName; });

// ---- A low-pass filter's restart the sensor refuses ------------------------------------------------------

enum class AfterRestartRefused
{
    SingleShot, // pressed on the panel: the sensor is asked and the pane shows its value
    Pages,      // every page can be chosen
    Start,      // a run records every value
    BarAndExit  // a channel bar hidden, File > Exit: ends, and the sensor gets the bar's state
};

struct RestartRow
{
    const char* pszName;
    AfterRestartRefused eThen;
};

void PrintTo(const RestartRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramExchangeEndRestartTest : public ProgramExchangeEndTest,
                                      public ::testing::WithParamInterface<RestartRow>
{
protected:
    void SingleShotShowsTheValue()
    {
        ASSERT_TRUE(m_sim.SetConstant('A', 4321));
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        const size_t nBeforePress = Log().size();
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_SINGLE_SHOT)) << m_program.LastError();
        EXPECT_TRUE(m_program.WaitFor("an \"A\" request after the press", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&]
                                      {
                                          const std::vector<size_t> requests = Entries(Log(), Received("A"));
                                          return !requests.empty() && requests.back() >= nBeforePress;
                                      }))
            << m_program.LastError();
        HWND hValue = m_program.FindControl(Pane('A'), IDC_CHANNEL_VALUE);
        EXPECT_TRUE(m_program.WaitForText(hValue, "4,32 N\xB7m")) << m_program.LastError();
    }
    void StartRecordsARun()
    {
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(RecordARun());
        ExpectNoMessage();
    }
    void HideTheBarAndExit()
    {
        // The bars are the measurement layout's: the panel in front.
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForVisible(Pane('A'), true)) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
        ASSERT_NO_FATAL_FAILURE(ExitWithinTheBound());
        ASSERT_NO_FATAL_FAILURE(ExpectTheBarsStateOnTheSensor());
    }
};

// A TK-USB interface of revision 7 (it has the low-pass filter, and no channel B here): channel A's filter
// changed, its block taken, and its restart refused. One message tells that the filter is stored and in force
// from the sensor's next start; then the program works on as before: a single shot, the pages, a run, a bar's
// setting and the exit.
TEST_P(ProgramExchangeEndRestartTest, TheProgramWorksOnAfterTheRefusal)
{
    const AfterRestartRefused eThen = GetParam().eThen;
    ASSERT_NO_FATAL_FAILURE(ConfigureLowPassSensor());
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    if (eThen == AfterRestartRefused::Start)
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRun());
    }
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "nak", "command": "K", "count": 1})"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_LOWPASS_A), "300 Hz")) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the restart refused", RESTART_REFUSED)) << m_program.LastError();
    {
        SCOPED_TRACE("the filter stored, in force from the sensor's next start");
        EXPECT_NO_FATAL_FAILURE(AnswerMessage(LangText(IDS_SETTING_STORED_NOT_APPLIED)));
    }

    switch (eThen)
    {
        case AfterRestartRefused::SingleShot:
            ASSERT_NO_FATAL_FAILURE(SingleShotShowsTheValue());
            break;
        case AfterRestartRefused::Pages:
            ASSERT_NO_FATAL_FAILURE(ChooseEveryPage());
            ExpectNoMessage();
            break;
        case AfterRestartRefused::Start:
            ASSERT_NO_FATAL_FAILURE(StartRecordsARun());
            break;
        case AfterRestartRefused::BarAndExit:
            ASSERT_NO_FATAL_FAILURE(HideTheBarAndExit());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramExchangeEndRestartTest,
                         ::testing::Values(RestartRow{"SingleShot", AfterRestartRefused::SingleShot},
                                           RestartRow{"Pages", AfterRestartRefused::Pages},
                                           RestartRow{"Start", AfterRestartRefused::Start},
                                           RestartRow{"BarAndExit", AfterRestartRefused::BarAndExit}),
                         [](const ::testing::TestParamInfo<RestartRow>& info) { return info.param.pszName; });

// ---- A write the sensor refuses at idle ------------------------------------------------------------------

enum class RefusedWrite
{
    Uncertainty, // channel A's measurement uncertainty stored on the calibration page
    SerialNumber // channel A's serial number typed on the settings page
};

struct RefusalRow
{
    const char* pszName;
    RefusedWrite eWrite;
};

void PrintTo(const RefusalRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramExchangeEndRefusalTest : public ProgramExchangeEndTest,
                                      public ::testing::WithParamInterface<RefusalRow>
{
protected:
    void Write(RefusedWrite eWrite)
    {
        if (eWrite == RefusedWrite::Uncertainty)
            StoreUncertainty();
        else
            TypeSerialNumber();
    }
    // What the program shows of the setting is the sensor's own: the factory calibration's 0.1 % on the
    // information page, or the serial number on the settings page.
    void ExpectTheSensorsOwnShown(RefusedWrite eWrite)
    {
        if (eWrite == RefusedWrite::SerialNumber)
        {
            ASSERT_TRUE(ShowSettings()) << m_program.LastError();
            WaitForTheSerialNumberShown(SENSOR_SERIAL);
            return;
        }
        ASSERT_TRUE(ShowPage(ID_MODE_SENSOR_INFORMATION, LangText(IDS_PAGE_SENSOR_INFORMATION)))
            << m_program.LastError();
        HWND hUncertainty = Control(IDC_INFO_UNCERTAINTY_A);
        EXPECT_TRUE(m_program.WaitForText(
            hUncertainty, CDlgSensorInformationQbx::UncertaintyText(0.1, m_iLanguage).GetString()))
            << m_program.LastError();
    }
};

// A two-channel interface; the write refused: one message tells it, every page can be chosen, the
// calibration page's buttons are as before, and the program shows the sensor's own value.
TEST_P(ProgramExchangeEndRefusalTest, IsToldOnceAndThePagesShowTheSensorsOwn)
{
    const RefusedWrite eWrite = GetParam().eWrite;
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0}})"));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    const std::pair<bool, bool> buttons = CalibrationButtons();
    ASSERT_TRUE(buttons.first) << "the uncertainty button disabled before the write";
    ASSERT_TRUE(m_sim.Command(REFUSE_WRITE));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(Write(eWrite));
    ASSERT_TRUE(WaitForLog("the write refused", "\"answer_to\": \"F\"")) << m_program.LastError();
    EXPECT_NO_FATAL_FAILURE(AnswerTheRefusal());

    EXPECT_NO_FATAL_FAILURE(ChooseEveryPage());
    ExpectCalibrationButtons(buttons);
    ASSERT_NO_FATAL_FAILURE(ExpectTheSensorsOwnShown(eWrite));
    ExpectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramExchangeEndRefusalTest,
                         ::testing::Values(RefusalRow{"Uncertainty", RefusedWrite::Uncertainty},
                                           RefusalRow{"SerialNumber", RefusedWrite::SerialNumber}),
                         [](const ::testing::TestParamInfo<RefusalRow>& info) { return info.param.pszName; });

// ---- A setting typed, then File > Exit within the second ------------------------------------------------

enum class TypedSetting
{
    SerialNumber,  // the question answered Yes: written a second after typing
    AveragingCount // 2 to 1: written a second after typing
};

struct TypedRow
{
    const char* pszName;
    TypedSetting eSetting;
    SensorField field;
    const char* pszValue; // the field's value on the sensor once the setting is there
};

void PrintTo(const TypedRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class ProgramExchangeEndExitTest : public ProgramExchangeEndTest,
                                   public ::testing::WithParamInterface<TypedRow>
{
protected:
    void Type(TypedSetting eSetting)
    {
        if (eSetting == TypedSetting::SerialNumber)
        {
            TypeSerialNumber();
            return;
        }
        ASSERT_TRUE(ShowSettings()) << m_program.LastError();
        ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_AVERAGING), "1")) << m_program.LastError();
    }
};

// The setting typed and File > Exit at once: the program ends within the close's bound, and the sensor
// holds the typed value, its block written once before the end.
TEST_P(ProgramExchangeEndExitTest, TheTypedSettingIsWrittenBeforeTheEnd)
{
    const TypedRow& row = GetParam();
    // Averaging 2 at the start: the typed 1 is a change.
    ASSERT_TRUE(m_sim.Command(
        R"({"cmd": "set_block", "block": "stator_software_config", "fields": {"averaging_count": 2}})"));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(Type(row.eSetting));
    ASSERT_NO_FATAL_FAILURE(ExitWithinTheBound());
    EXPECT_EQ(SensorHolds(row.field), row.pszValue);
    EXPECT_EQ(Entries(Log(), BlockWritten(row.field.iBlock)).size(), 1u) << "the block written once";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProgramExchangeEndExitTest,
    ::testing::Values(TypedRow{"SerialNumber", TypedSetting::SerialNumber, SERIAL_A, TYPED_SERIAL},
                      TypedRow{"AveragingCount", TypedSetting::AveragingCount, AVERAGING_COUNT, "1"}),
    [](const ::testing::TestParamInfo<TypedRow>& info) { return info.param.pszName; });

// ---- A bar's setting while the sensor ignores every stop ------------------------------------------------

using ProgramExchangeEndStreamTest = ProgramExchangeEndTest;

// The sensor ignores every stop; channel A's bar hidden during a run, then File > Exit: the program ends
// within the close's bound, and no write reaches the sensor while it streams. Started again with a sensor
// that takes its stop, the program gives it the bar's state once it is connected.
TEST_F(ProgramExchangeEndStreamTest, NoWriteGoesToAStreamingSensorAndTheNextStartGivesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "ignore_stop", "count": "all"})"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream's start", STREAM_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForRecords(RECORDS_BEFORE_BAR)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_NO_FATAL_FAILURE(ExitWithinTheBound());

    ASSERT_NE(CSimClient::FindValue(m_sim.GetState(), "stream"), "null") << "the stream stopped";
    const std::vector<std::string> log = Log();
    const std::vector<size_t> starts = Entries(log, STREAM_START);
    ASSERT_FALSE(starts.empty());
    for (size_t n : Entries(log, Received("F")))
    {
        EXPECT_LT(n, starts[0]) << "written while the sensor streams: " << log[n];
    }

    ASSERT_TRUE(m_sim.ClearFaults());
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    EXPECT_TRUE(m_program.WaitFor("the bar's state on the sensor", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return SensorShows('A') == "0"; }))
        << m_program.LastError() << "; the sensor shows channel A: " << SensorShows('A');
    EXPECT_FALSE(CProgramHarness::IsVisible(Pane('A'))) << "the bar as pressed";
}
