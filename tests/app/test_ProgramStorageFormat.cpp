// A measurement's files keep the format of that measurement: whatever happens between its end and the
// writing of its rows (the sensor lost after a Stop or a close, a language switch), every row, the end
// text and the result line are written with the decimals, unit and language of the measurement.
#include "ProgramStorageFixture.h"

#include "resources/resource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace program_storage;

namespace
{
constexpr int RECORDS_BEFORE_STOP = 40;

// What comes between the measurement's end and the writing of its rows.
enum class AfterTheEnd
{
    SensorLostAfterStop,    // Stop, then the sensor's cable pulled once the stop has reached it
    SensorLostWhileClosing, // the window's close stops the run, then the cable pulled: the program ends
    LanguageSwitched,       // Stop, then English chosen in the Language menu
    ChannelChanged          // Stop, then channel A's decimals and unit changed on the settings page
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

// A value of channel A as the rows show it: counts of 0.001 N·m with two decimals, a decimal comma and
// the unit.
std::string RampValueText(long lCounts)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%.2f N\xB7m", lCounts / 1000.0);
    std::string strText = szText;
    std::replace(strText.begin(), strText.end(), '.', ',');
    return strText;
}
} // namespace

class ProgramStorageFormatTest : public ProgramStorageTest, public ::testing::WithParamInterface<FormatCase>
{
protected:
    // A folder of the row's name (the test's name holds a slash).
    void SetUp() override
    {
        ProgramStorageTest::SetUp();
        m_strFolder = std::string(ROOT) + "\\Format" + GetParam().pszName;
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
    // last (the value at the end) repeats or continues the ramp. No more rows than the iRecords records sent
    // and the end point.
    void CheckRampRows(const std::vector<std::string>& lines, int iRecords)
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
        // A pulled cable loses the records still on their way.
        EXPECT_GE(nRows, RECORDS_BEFORE_STOP);
        EXPECT_LE(nRows, iRecords + 1) << "rows of the records sent and the end point";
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

TEST_P(ProgramStorageFormatTest, RowsEndTextAndVerdictKeepTheMeasurementsFormat)
{
    const FormatCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(SetCondition("0", "100")); // passes
    std::string strValuesFile;
    long long llHeader = 0;
    ASSERT_NO_FATAL_FAILURE(StreamRampIntoFolder(true, strValuesFile, llHeader));

    if (c.eAfter == AfterTheEnd::SensorLostWhileClosing)
        ASSERT_TRUE(::PostMessageA(m_hFrame, WM_SYSCOMMAND, SC_CLOSE, 0));
    else
        ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stop at the sensor", "\"event\": \"stream_stop\"")) << m_program.LastError();
    const int iRecords = StreamedRecordsAtStop();
    if (c.eAfter == AfterTheEnd::LanguageSwitched)
    {
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_LANGUAGE_ENGLISH)) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitFor("the English texts", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return TreeShows(Text(IDS_TREE_FILE, LANGUAGE_ENGLISH)); }))
            << m_program.LastError();
    }
    else
    {
        ASSERT_TRUE(m_sim.Unplug());
        ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, LangText(IDS_STATUS_DISCONNECTED)))
            << m_program.LastError();
    }
    // The worker's first tick comes 3 s after the first values: the rows are still to be written.
    ASSERT_EQ(FileSize(strValuesFile), llHeader) << "the rows were written before the change";

    std::string strResults;
    if (c.eAfter == AfterTheEnd::SensorLostWhileClosing)
    {
        ASSERT_TRUE(m_program.WaitForExit()) << m_program.LastError();
        strResults = ReadWholeFile(FolderFiles(m_strFolder, "ERG*.csv").at(0));
    }
    else
    {
        // The result file is finished last, with its end text.
        ASSERT_TRUE(m_program.WaitFor(
            "the files finished", 15000,
            [&]
            {
                const std::vector<std::string> results = FolderFiles(m_strFolder, "ERG*.csv");
                strResults = results.empty() ? std::string() : ReadWholeFile(results[0]);
                return strResults.find("Stopp (Datum Uhrzeit Dauer):;") != std::string::npos;
            }))
            << m_program.LastError();
    }
    EXPECT_GE(iRecords, RECORDS_BEFORE_STOP);
    ASSERT_NO_FATAL_FAILURE(CheckRampRows(SplitLines(ReadWholeFile(strValuesFile), "\r\n"), iRecords));
    ASSERT_NO_FATAL_FAILURE(CheckVerdictLine(strResults));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProgramStorageFormatTest,
    ::testing::Values(FormatCase{"SensorLostAfterStop", AfterTheEnd::SensorLostAfterStop},
                      FormatCase{"SensorLostWhileClosing", AfterTheEnd::SensorLostWhileClosing},
                      FormatCase{"LanguageSwitched", AfterTheEnd::LanguageSwitched}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.pszName); });

// ---- Channel settings changed before the run has ended

// The run ends 800 ms after the stream's last record: the settings page, asked for at once after the stop,
// changes channel A's decimals and unit as soon as it comes. The rows, the end point that repeats the last
// value included, are the values sent, in the measurement's unit and decimals.
class ProgramStorageChannelChangeTest : public ProgramStorageFormatTest
{
};

TEST_P(ProgramStorageChannelChangeTest, EveryRowIsAValueSentInTheMeasurementsFormat)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    std::string strValuesFile;
    long long llHeader = 0;
    ASSERT_NO_FATAL_FAILURE(StreamRampIntoFolder(false, strValuesFile, llHeader));

    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stop at the sensor", "\"event\": \"stream_stop\"")) << m_program.LastError();
    const int iRecords = StreamedRecordsAtStop();
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_DECIMALS_A), "3")) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_UNIT_A), "kN\xB7m")) << m_program.LastError();
    // The worker's first tick comes 3 s after the first values: the rows are still to be written.
    ASSERT_EQ(FileSize(strValuesFile), llHeader) << "the rows were written before the change";

    std::string strValues;
    ASSERT_TRUE(WaitForEndText(strValuesFile, strValues)) << m_program.LastError();
    EXPECT_GE(iRecords, RECORDS_BEFORE_STOP);
    ASSERT_NO_FATAL_FAILURE(CheckRampRows(SplitLines(strValues, "\r\n"), iRecords));
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramStorageChannelChangeTest,
                         ::testing::Values(FormatCase{"ChannelChangedBeforeTheRunsEnd",
                                                      AfterTheEnd::ChannelChanged}),
                         [](const ::testing::TestParamInfo<FormatCase>& info)
                         { return std::string(info.param.pszName); });
