// A channel bar shown or hidden while a run is under way shows at once and reaches the sensor once, between
// runs: never inside a run's start (a Start pressed the moment it is offered waits for the write's answer
// and records every value), also when an armed trigger is switched off before its start event and the
// program is closed, after a loss to the same sensor once it is back, and after an exit with the sensor
// away once it is connected at the next start. A setting the sensor refuses is told, and the bar shows what
// the sensor holds.
#include "ProgramStorageFixture.h"

#include "protocol/ProtocolTexts.h"
#include "resources/resource.h"

#include <utility>

using namespace program_storage;

namespace
{
constexpr int RECORDS_BEFORE_STOP = 40;
// A lost sensor's port is looked at every 2 s; its search and initialisation follow.
constexpr DWORD RECONNECT_TIMEOUT_MS = 20000;
} // namespace

using ProgramPendingSettingTest = ProgramStorageTest;

// Automatic values and pictures; channel A's bar hidden while a run records; Stop; Start the moment it is
// offered, while the last run's picture still waits: the bar's write goes out once between the runs, the
// new stream starts after its answer, and the new run records every value.
TEST_F(ProgramPendingSettingTest, AStartOfferedAtOnceWaitsForTheBarsWriteAndRecordsEveryValue)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
    ASSERT_NO_FATAL_FAILURE(ChooseIndexedPictures(m_strFolder));
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForRecords(RECORDS_BEFORE_STOP)) << m_program.LastError();
    const std::vector<std::string> firstFiles = FolderFiles(m_strFolder, "TAB*.csv");
    ASSERT_EQ(firstFiles.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(PressTheMomentItIsOffered(IDC_PANEL_START, CProgramHarness::DEFAULT_TIMEOUT_MS));

    ASSERT_TRUE(WaitForStatus(IDS_STATUS_MEASURING)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitFor(
        "the second stream", CProgramHarness::DEFAULT_TIMEOUT_MS,
        [&] {
            return Entries(CSimClient::LogEntries(m_sim.GetLog()), "\"event\": \"stream_start\"").size() == 2;
        }))
        << m_program.LastError();
    ASSERT_TRUE(WaitForRecords(RECORDS_BEFORE_STOP)) << m_program.LastError();
    EXPECT_EQ(CProgramHarness::GetText(m_hStatusBar), LangText(IDS_STATUS_MEASURING)) << "the run goes on";
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();

    std::string strSecond;
    ASSERT_TRUE(m_program.WaitFor("the second run's file", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      for (const std::string& strFile : FolderFiles(m_strFolder, "TAB*.csv"))
                                      {
                                          if (strFile != firstFiles[0])
                                              strSecond = strFile;
                                      }
                                      return !strSecond.empty();
                                  }));
    std::string strValues;
    ASSERT_TRUE(WaitForEndText(strSecond, strValues)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(CheckSuccessiveRows(strValues, RecordsAtLastStop(), 0));
    EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "no message";

    const std::vector<std::string> log = CSimClient::LogEntries(m_sim.GetLog());
    const std::vector<size_t> stops = Entries(log, "\"event\": \"stream_stop\"");
    const std::vector<size_t> starts = Entries(log, "\"event\": \"stream_start\"");
    const std::vector<size_t> writes = Entries(log, BlockWritten(3));
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_GE(stops.size(), 1u);
    ASSERT_EQ(writes.size(), 1u) << "the bar written once";
    EXPECT_GT(writes[0], stops[0]) << "written during the first run";
    EXPECT_LT(writes[0], starts[1]) << "written inside the second run";
    EXPECT_EQ(SensorShows('A'), "0");
    EXPECT_FALSE(CProgramHarness::IsVisible(Pane('A')));
}

// The trigger armed with automatic pictures; channel A's bar hidden while it waits; the trigger switched
// off before its start event; the program closed: the sensor has the bar's state, and the next start shows
// the bar as hidden.
TEST_F(ProgramPendingSettingTest, ABarSetWhileATriggerWaitsReachesTheSensorOnceTheTriggerIsOff)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseIndexedPictures(m_strFolder));
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    for (const auto& [iId, strItem] : {std::pair{IDC_ADJ_START_SOURCE, LangText(IDS_CHANNEL_A)},
                                       std::pair{IDC_ADJ_START_DIRECTION, LangText(IDS_OVER_RUN)}})
    {
        ASSERT_TRUE(m_program.SelectComboItem(Control(iId), strItem)) << m_program.LastError();
    }
    ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_START_VALUE), "1")) << m_program.LastError();
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.SetConstant('A', 0));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_TRIGGER)) << m_program.LastError();
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_WAIT_FOR_TRIGGER_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream", "\"event\": \"stream_start\"")) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_TRIGGER)) << m_program.LastError();
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();

    const std::vector<std::string> log = CSimClient::LogEntries(m_sim.GetLog());
    const std::vector<size_t> writes = Entries(log, BlockWritten(3));
    const std::vector<size_t> stops = Entries(log, "\"event\": \"stream_stop\"");
    ASSERT_EQ(writes.size(), 1u) << "the bar's state written once";
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_GT(writes[0], stops[0]) << "written while the trigger was armed";
    EXPECT_EQ(SensorShows('A'), "0");

    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    EXPECT_FALSE(CProgramHarness::IsVisible(Pane('A')))
        << "the bar hidden as pressed, not back as the sensor had it";
}

// Channel A's bar hidden in a run's tail (the sensor ignores the first stop), the sensor pulled before the
// stop is sent again and plugged in again: the bar stays hidden and the sensor back gets its state.
TEST_F(ProgramPendingSettingTest, ABarSetInARunsTailReachesTheSensorBackAfterALoss)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "ignore_stop", "count": 1})"));
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_TRUE(WaitForRecords(RECORDS_BEFORE_STOP)) << m_program.LastError();
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stop ignored", "\"event\": \"stop_ignored\"")) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_TRUE(m_sim.Unplug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    EXPECT_EQ(m_sim.GetLog().find(BlockWritten(3)), std::string::npos) << "written in the run's tail";

    ASSERT_TRUE(m_sim.Replug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_READY, RECONNECT_TIMEOUT_MS)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the bar's state written", BlockWritten(3))) << m_program.LastError();
    EXPECT_EQ(SensorShows('A'), "0");
    EXPECT_FALSE(CProgramHarness::IsVisible(Pane('A'))) << "the bar as set";
}

// How the setting stored at the exit is found by the next start.
struct StoredAtTheExit
{
    const char* pszName;
    bool bDamaged;
};

void PrintTo(const StoredAtTheExit& stored, std::ostream* pOut)
{
    *pOut << stored.pszName;
}

class ProgramPendingSettingExitTest : public ProgramPendingSettingTest,
                                      public ::testing::WithParamInterface<StoredAtTheExit>
{
};

// Channel A's bar hidden with the sensor unplugged, File > Exit, the sensor plugged in, a new start: the
// sensor gets the setting and the bar stays hidden. A stored setting found damaged is nothing pending: no
// message, the sensor keeps its own and the bar shows it. Either way nothing is left stored after the exit.
TEST_P(ProgramPendingSettingExitTest, ASettingPressedWithTheSensorAwayOutlivesAnExit)
{
    const StoredAtTheExit& stored = GetParam();
    const char* const pszValue = "PendingSoftwareConfig";
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.Unplug());
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_DISCONNECTED)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_FILE_EXIT)) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitForExit()) << m_program.LastError();
    if (stored.bDamaged)
    {
        std::vector<BYTE> record;
        ASSERT_TRUE(CProgramHarness::ReadBinary("DespiteReset", pszValue, record)) << "stored at the exit";
        ASSERT_GT(record.size(), 60u);
        record[60] ^= 0x5A;
        ASSERT_TRUE(CProgramHarness::WriteBinary("DespiteReset", pszValue, record));
    }

    ASSERT_TRUE(m_sim.Replug());
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    if (!stored.bDamaged)
    {
        EXPECT_TRUE(WaitForLog("the bar's state written", BlockWritten(3))) << m_program.LastError();
        EXPECT_EQ(SensorShows('A'), "0");
    }
    EXPECT_EQ(CProgramHarness::IsVisible(Pane('A')), stored.bDamaged)
        << "the bar as pressed, or the sensor's own";
    EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "no message";
    // The close waits for a write under way.
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();
    const std::vector<std::string> log = CSimClient::LogEntries(m_sim.GetLog());
    EXPECT_EQ(Entries(log, BlockWritten(3)).size(), stored.bDamaged ? 0u : 1u);
    std::vector<BYTE> left;
    EXPECT_FALSE(CProgramHarness::ReadBinary("DespiteReset", pszValue, left)) << "nothing pending is stored";
}

INSTANTIATE_TEST_SUITE_P(Records, ProgramPendingSettingExitTest,
                         ::testing::Values(StoredAtTheExit{"Intact", false},
                                           StoredAtTheExit{"Damaged", true}),
                         [](const ::testing::TestParamInfo<StoredAtTheExit>& info)
                         { return std::string(info.param.pszName); });

// Channel A's bar hidden and its write refused: one message says so, and the bar shows again what the
// sensor holds; the write is not asked again.
TEST_F(ProgramPendingSettingTest, ASettingTheSensorRefusesIsToldAndTheBarShowsTheSensors)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    // The write goes unanswered and its repeat after the wait of 1 s is refused 0.4 s later: the bar is
    // hidden long enough to be seen on a busy machine before the refusal shows it again.
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "nak", "command": "F", "count": 2})"));
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "no_answer", "command": "F"})"));
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "delay", "ms": 400, "command": "F", "after": 1})"));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(LangText(IDS_SETTING_REFUSED)));
    EXPECT_TRUE(m_program.WaitForVisible(Pane('A'), true)) << m_program.LastError();
    // A second message would hold the close.
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();
    const std::vector<std::string> log = CSimClient::LogEntries(m_sim.GetLog());
    EXPECT_EQ(Entries(log, "\"cmd\": \"F\"").size(), 2u) << "written, and again after its wait";
    EXPECT_EQ(Entries(log, "\"cmd\": \"NAK\", \"code\": 21, \"answer_to\": \"F\"").size(), 1u)
        << "refused once";
    EXPECT_TRUE(Entries(log, BlockWritten(3)).empty());
    EXPECT_EQ(SensorShows('A'), "1");
}
