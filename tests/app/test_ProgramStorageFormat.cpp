// A measurement's files keep the format of that measurement: whatever happens between its Stop and the
// writing of its rows (the sensor lost after a Stop or a close, a language switch), every row, the end
// text and the result line are written with the decimals, unit and language of the measurement; a loss
// before the run's last records have come ends the run as a loss, shown once its files are finished. Between
// its Stop and its end, while a sensor that ignored the stop still sends, no channel setting changes and
// Tara waits for the end: every row is a value sent.
#include "ProgramStorageFixture.h"

#include "resources/resource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace program_storage;

namespace
{
constexpr int RECORDS_BEFORE_STOP = 40;
// Channel A's ramp begins at 1 N·m.
constexpr double RAMP_START = 1.0;

// What comes between the measurement's Stop and the writing of its rows.
enum class AfterTheEnd
{
    // Stop, which the sensor ignores; its cable pulled while its records still come, in the run's tail: the
    // run ends as a loss, shown once its files are finished.
    SensorLostInTheTail,
    // The window's close stops the run; the cable pulled once the run has ended, before its rows are
    // written: the loss is shown at once, and the program ends once the files are finished.
    SensorLostBeforeTheRows,
    // Stop, then English chosen in the Language menu before the rows are written.
    LanguageSwitched
};

struct FormatCase
{
    const char* pszName;
    AfterTheEnd eAfter;
};

void PrintTo(const FormatCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

} // namespace

// A ramp on channel A streamed into a folder of the row's name (the test's name holds a slash), its rows
// checked against the ramp sent.
class ProgramStorageRampTest : public ProgramStorageTest
{
protected:
    void UseFolder(const std::string& strName)
    {
        m_strFolder = std::string(ROOT) + "\\" + strName;
        RemoveFolder(m_strFolder);
    }
    // The navigation tree holds strItem among its top items.
    bool TreeShows(const std::string& strItem)
    {
        const std::vector<std::string> items = m_program.TreeItemTexts(Control(IDC_NAVI_TREE));
        return std::find(items.begin(), items.end(), strItem) != items.end();
    }
    // Values (and with bResults the verdicts) stored automatically, a ramp on channel A streamed until
    // RECORDS_BEFORE_STOP records have come: the value file and its size then, the header alone.
    void StreamRampIntoFolder(bool bResults, std::string& strValues, long long& llHeader)
    {
        ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
        if (bResults)
        {
            ASSERT_NO_FATAL_FAILURE(
                ChooseStorage(IDC_DOCU_IONIO_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
        }
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
        ASSERT_TRUE(m_sim.ClearLog());
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        ASSERT_TRUE(WaitForRecords(RECORDS_BEFORE_STOP)) << m_program.LastError();
        const std::vector<std::string> values = FolderFiles(m_strFolder, "TAB*.csv");
        ASSERT_EQ(values.size(), 1u);
        strValues = values[0];
        llHeader = FileSize(strValues);
        ASSERT_GT(llHeader, 0) << "the header written at the start";
    }
    // The rows of channel A: the ramp's values, 0.01 N·m apart, each with two decimals and the unit; the
    // last (the value at the end) repeats or continues the ramp. A row for each of the iRecords records sent
    // and one for the end point; with bLineLost, whose records still on their way are lost, no more.
    void CheckRampRows(const std::vector<std::string>& lines, int iRecords, bool bLineLost = false)
    {
        const auto column = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
        ASSERT_NE(column, lines.end());
        auto row = column + 1;
        ASSERT_NE(row, lines.end());
        const std::vector<std::string> first = SplitFields(*row, ';');
        ASSERT_EQ(first.size(), 2u) << *row;
        const long lFirst = std::lround(ParseValue(first[1]) * 1000.0);
        int nRows = 0;
        int nWrong = 0;
        std::string strFirstWrong;
        for (; row != lines.end() && !row->empty(); ++row, ++nRows)
        {
            const long lCounts = lFirst + 10L * nRows;
            const bool bLast = row + 1 == lines.end() || (row + 1)->empty();
            const std::string strEnd = ";" + RampValueText(lCounts - 10) + ";";
            if (*row == std::to_string(nRows) + ";" + RampValueText(lCounts) + ";" ||
                (bLast && nRows > 0 && *row == std::to_string(nRows) + strEnd))
                continue;
            if (nWrong++ == 0)
                strFirstWrong = *row + " where " + RampValueText(lCounts) + " was sent";
        }
        EXPECT_EQ(nWrong, 0) << "rows unlike the ramp sent, the first: " << strFirstWrong;
        if (bLineLost)
        {
            EXPECT_GE(nRows, RECORDS_BEFORE_STOP);
            EXPECT_LE(nRows, iRecords + 1) << "rows of the records sent and the end point";
        }
        else
            EXPECT_EQ(nRows, iRecords + 1) << "rows of the records sent and the end point";
        ASSERT_LT(row + 2, lines.end()) << "no end text";
        EXPECT_EQ((row + 2)->rfind("Stopp (Datum Uhrzeit Dauer):;", 0), 0u) << *(row + 2);
    }
    // The verdict of the condition on channel A: its maximum with two decimals and the unit, in German.
    void CheckVerdictLine(const std::string& strResults)
    {
        const std::vector<std::string> lines = SplitLines(strResults, "\r\n");
        const auto first =
            std::find(lines.begin(), lines.end(), "Datum;Zeit;Prüfung 1;;;Prüfung 2;;;Allgemein;");
        ASSERT_NE(first, lines.end()) << strResults;
        ASSERT_LT(first + 2, lines.end()) << "no verdict line";
        const std::vector<std::string> verdict = SplitFields(*(first + 2), ';');
        ASSERT_EQ(verdict.size(), 9u) << *(first + 2);
        EXPECT_EQ(verdict[0].find('.'), 2u) << "a German date: " << verdict[0];
        EXPECT_EQ(verdict[1].substr(verdict[1].size() - 4), " Uhr") << verdict[1];
        EXPECT_EQ(verdict[2] + " N\xB7m", RampValueText(std::lround(ParseValue(verdict[2]) * 1000.0)));
        EXPECT_EQ(verdict[3], "N\xB7m");
        EXPECT_EQ(verdict[8], "IO");
    }
};

class ProgramStorageFormatTest : public ProgramStorageRampTest,
                                 public ::testing::WithParamInterface<FormatCase>
{
protected:
    void SetUp() override
    {
        ProgramStorageRampTest::SetUp();
        UseFolder(std::string("Format") + GetParam().pszName);
    }
    bool WaitForLossShown() { return m_program.WaitForText(m_hStatusBar, LangText(IDS_STATUS_DISCONNECTED)); }
    std::string ResultsFile()
    {
        const std::vector<std::string> results = FolderFiles(m_strFolder, "ERG*.csv");
        return results.empty() ? std::string() : results[0];
    }
    static bool HasEndText(const std::string& strFile)
    {
        return ReadWholeFile(strFile).find("Stopp (Datum Uhrzeit Dauer):;") != std::string::npos;
    }
    // Why the sensor's stream stopped first: "stop bytes" when it took the stop, "unplug" when the cable was
    // pulled while it still sent.
    std::string StopReason()
    {
        for (const std::string& strEntry : CSimClient::LogEntries(m_sim.GetLog()))
        {
            if (strEntry.find("\"event\": \"stream_stop\"") != std::string::npos)
                return CSimClient::FindValue(strEntry, "reason");
        }
        return std::string();
    }
    // Channel A's minimum reset once the sensor has taken the stop: the reset waits for the run's end, and
    // then the minimum, the ramp's first value until then, is the value shown at the end.
    void WaitForTheRunsEnd()
    {
        ASSERT_TRUE(WaitForLog("the stop at the sensor", "\"event\": \"stream_stop\""))
            << m_program.LastError();
        HWND hPane = Control(BAR_CHANNEL_A);
        ASSERT_TRUE(m_program.Click(m_program.FindControl(hPane, IDC_CHANNEL_MIN_RESET)))
            << m_program.LastError();
        HWND hMinimum = m_program.FindControl(hPane, IDC_CHANNEL_MIN_VALUE);
        ASSERT_TRUE(
            m_program.WaitFor("the run's end", CProgramHarness::DEFAULT_TIMEOUT_MS,
                              [&] { return ParseValue(CProgramHarness::GetText(hMinimum)) > RAMP_START; }))
            << m_program.LastError();
    }
};

TEST_P(ProgramStorageFormatTest, RowsEndTextAndVerdictKeepTheMeasurementsFormat)
{
    const AfterTheEnd eAfter = GetParam().eAfter;
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(SetCondition("0", "100")); // passes
    if (eAfter == AfterTheEnd::SensorLostInTheTail)
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "ignore_stop", "count": 1})"));
    }
    std::string strValuesFile;
    long long llHeader = 0;
    ASSERT_NO_FATAL_FAILURE(StreamRampIntoFolder(true, strValuesFile, llHeader));

    if (eAfter == AfterTheEnd::SensorLostBeforeTheRows)
        ASSERT_TRUE(::PostMessageA(m_hFrame, WM_SYSCOMMAND, SC_CLOSE, 0));
    else
        ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    switch (eAfter)
    {
        case AfterTheEnd::SensorLostInTheTail:
            ASSERT_TRUE(WaitForLog("the stop ignored", "\"event\": \"stop_ignored\""))
                << m_program.LastError();
            ASSERT_TRUE(m_sim.Unplug());
            ASSERT_EQ(StopReason(), "unplug") << "the stream ended before the pull";
            ASSERT_TRUE(WaitForLossShown()) << m_program.LastError();
            EXPECT_TRUE(HasEndText(strValuesFile) && HasEndText(ResultsFile()))
                << "the loss shown before the run's files were finished";
            break;
        case AfterTheEnd::SensorLostBeforeTheRows:
            ASSERT_NO_FATAL_FAILURE(WaitForTheRunsEnd());
            ASSERT_TRUE(m_sim.Unplug());
            ASSERT_EQ(FileSize(strValuesFile), llHeader) << "the rows were written before the pull";
            ASSERT_TRUE(WaitForLossShown()) << m_program.LastError();
            EXPECT_EQ(FileSize(strValuesFile), llHeader) << "the loss shown only once the rows were written";
            break;
        case AfterTheEnd::LanguageSwitched:
            ASSERT_TRUE(WaitForLog("the stop at the sensor", "\"event\": \"stream_stop\""))
                << m_program.LastError();
            ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_LANGUAGE_ENGLISH)) << m_program.LastError();
            ASSERT_TRUE(m_program.WaitFor("the English texts", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                          [&] { return TreeShows(Text(IDS_TREE_FILE, LANGUAGE_ENGLISH)); }))
                << m_program.LastError();
            // The worker's first tick comes 3 s after the first values: the rows are still to be written.
            ASSERT_EQ(FileSize(strValuesFile), llHeader) << "the rows were written before the change";
            break;
    }
    const int iRecords = StreamedRecordsAtStop();

    if (eAfter == AfterTheEnd::SensorLostBeforeTheRows)
    {
        ASSERT_TRUE(m_program.WaitForExit()) << m_program.LastError();
    }
    else
    {
        // The result file is finished last, with its end text.
        ASSERT_TRUE(m_program.WaitFor("the files finished", 15000, [&] { return HasEndText(ResultsFile()); }))
            << m_program.LastError();
    }
    EXPECT_GE(iRecords, RECORDS_BEFORE_STOP);
    ASSERT_NO_FATAL_FAILURE(CheckRampRows(SplitLines(ReadWholeFile(strValuesFile), "\r\n"), iRecords,
                                          eAfter == AfterTheEnd::SensorLostInTheTail));
    ASSERT_NO_FATAL_FAILURE(CheckVerdictLine(ReadWholeFile(ResultsFile())));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProgramStorageFormatTest,
    ::testing::Values(FormatCase{"SensorLostInTheTail", AfterTheEnd::SensorLostInTheTail},
                      FormatCase{"SensorLostBeforeTheRows", AfterTheEnd::SensorLostBeforeTheRows},
                      FormatCase{"LanguageSwitched", AfterTheEnd::LanguageSwitched}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.pszName); });

// ---- Between the Stop and the run's end

// What the operator does after the Stop while the records still come.
enum class AfterTheStop
{
    ChannelChanged, // channel A's decimals and unit chosen on the settings page
    TaraPressed,    // Tara of channel A
    ChannelBarShown // before the Stop: channel A's bar hidden by the View menu
};

struct AfterStopCase
{
    const char* pszName;
    AfterTheStop eWhat;
};

void PrintTo(const AfterStopCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// The sensor ignores the first stop: its records go on until the stop is sent again 2.4 s later, and the
// run ends 0.8 s after its last record. Meanwhile the settings page does not come to the front, a choice
// sent to it changes no channel, Tara waits for the run's end, and no setting is written to the sensor (a
// channel bar shown or hidden during the run is written once the run has ended). The rows, the end point that
// repeats the last value included, are the values sent in the measurement's unit and decimals; once the run
// has ended the pane shows the Tara: the last value as the tare.
class ProgramStorageAfterStopTest : public ProgramStorageRampTest,
                                    public ::testing::WithParamInterface<AfterStopCase>
{
protected:
    void SetUp() override
    {
        ProgramStorageRampTest::SetUp();
        UseFolder(std::string("AfterStop") + GetParam().pszName);
    }
    bool StillStreaming() { return CSimClient::FindValue(m_sim.GetState(), "stream") != "null"; }
    // The index of the first log entry of the event at or after nFrom; -1 when there is none.
    static int EventIndex(const std::vector<std::string>& log, const std::string& strEvent, size_t nFrom = 0)
    {
        for (size_t n = nFrom; n < log.size(); ++n)
        {
            if (log[n].find("\"event\": \"" + strEvent + "\"") != std::string::npos)
                return static_cast<int>(n);
        }
        return -1;
    }
};

TEST_P(ProgramStorageAfterStopTest, EveryRowIsAValueSentAndTheSettingsOfTheStopStay)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "ignore_stop", "count": 1})"));
    std::string strValuesFile;
    long long llHeader = 0;
    ASSERT_NO_FATAL_FAILURE(StreamRampIntoFolder(false, strValuesFile, llHeader));
    if (GetParam().eWhat == AfterTheStop::ChannelBarShown)
    {
        ASSERT_NO_FATAL_FAILURE(HideChannelBar('A'));
    }

    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stop ignored", "\"event\": \"stop_ignored\"")) << m_program.LastError();
    if (GetParam().eWhat == AfterTheStop::ChannelBarShown)
    {
        // The panel ready once the sensor has taken the stop sent again; the bar's state written after that.
        ASSERT_TRUE(m_program.WaitFor("the panel ready", 15000,
                                      [&] { return ::IsWindowEnabled(Control(IDC_PANEL_START)) != FALSE; }));
        const std::vector<std::string> log = CSimClient::LogEntries(m_sim.GetLog());
        const int iStop = EventIndex(log, "stream_stop");
        EXPECT_GE(iStop, 0) << "ready before the sensor took the stop";
        const int iWrite = EventIndex(log, "block_written");
        EXPECT_TRUE(iWrite < 0 || iWrite > iStop) << "written to the sensor during the run";
        ASSERT_TRUE(WaitForLog("the bar's state written", "\"event\": \"block_written\", \"block\": 3,"))
            << m_program.LastError();
        EXPECT_EQ(SensorShows('A'), "0") << "channel A hidden";
        EXPECT_FALSE(CProgramHarness::IsVisible(Pane('A')));
    }
    else if (GetParam().eWhat == AfterTheStop::ChannelChanged)
    {
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_MODE_MEASURE_ADJUST)) << m_program.LastError();
        ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_DECIMALS_A), "3")) << m_program.LastError();
        ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_UNIT_A), "kN\xB7m")) << m_program.LastError();
        EXPECT_EQ(ActivePageCaption(m_hFrame), LangText(IDS_PAGE_MEASURE_DIAGRAM)) << "the panel in front";
    }
    else
        ASSERT_TRUE(m_program.Click(m_program.FindControl(Pane('A'), IDC_CHANNEL_TARE)))
            << m_program.LastError();
    if (GetParam().eWhat != AfterTheStop::ChannelBarShown)
    {
        ASSERT_TRUE(StillStreaming()) << "done while the records still come";
    }

    std::string strValues;
    ASSERT_TRUE(WaitForEndText(strValuesFile, strValues)) << m_program.LastError();
    const std::vector<std::string> lines = SplitLines(strValues, "\r\n");
    ASSERT_NO_FATAL_FAILURE(CheckRampRows(lines, StreamedRecordsAtStop()));
    if (GetParam().eWhat == AfterTheStop::ChannelChanged)
    {
        EXPECT_EQ(CProgramHarness::GetText(Control(IDC_ADJ_DECIMALS_A)), "2");
        EXPECT_EQ(CProgramHarness::GetText(Control(IDC_ADJ_UNIT_A)), "N\xB7m");
    }
    if (GetParam().eWhat != AfterTheStop::TaraPressed)
        return;
    // The end point: the last row, before the blank line that ends them.
    const auto column = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
    const auto end = std::find(column, lines.end(), std::string()) - 1;
    const std::vector<std::string> endPoint = SplitFields(*end, ';');
    ASSERT_EQ(endPoint.size(), 2u) << *end;
    EXPECT_TRUE(m_program.WaitForText(m_program.FindControl(Pane('A'), IDC_CHANNEL_TARE_VALUE), endPoint[1]))
        << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(m_program.FindControl(Pane('A'), IDC_CHANNEL_VALUE), "0,00 N\xB7m"))
        << m_program.LastError();
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramStorageAfterStopTest,
                         ::testing::Values(AfterStopCase{"ChannelChanged", AfterTheStop::ChannelChanged},
                                           AfterStopCase{"TaraPressed", AfterTheStop::TaraPressed},
                                           AfterStopCase{"ChannelBarShown", AfterTheStop::ChannelBarShown}),
                         [](const ::testing::TestParamInfo<AfterStopCase>& info)
                         { return std::string(info.param.pszName); });
