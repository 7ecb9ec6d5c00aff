// The measured-value and result files of measurements through the running program against the simulated
// sensor: the documentation page set up by hand, a stream measured, the files read back and compared
// field by field with what the simulator sent; both storage modes, a target folder that cannot be made,
// runs that record nothing, the settings record after a clean exit, and the files of a measurement the
// program is closed during.
#include "ProgramStorageFixture.h"

#include "framework/AfxRes.h"
#include "measurement/CDiagramRules.h"
#include "protocol/ComPortTimers.h"
#include "shell/CEnvironment.h"
#include "storage/DocumentationStruct.h"
#include "support/Occurrences.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace program_storage;

namespace
{
// The rows of a measured-value file: the lines between its column line and the empty line before its end
// text. Fails when the file has no start text, column line or end text.
void ReadRows(const std::string& strText, std::vector<std::string>& rows)
{
    const std::vector<std::string> lines = SplitLines(strText, "\r\n");
    ASSERT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& s) { return s.rfind("Start (Datum Uhrzeit):;", 0) == 0; }),
              lines.end())
        << strText;
    const auto column = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
    ASSERT_NE(column, lines.end()) << strText;
    auto line = column + 1;
    for (; line != lines.end() && !line->empty(); ++line)
        rows.push_back(*line);
    ASSERT_GE(lines.end() - line, 3) << "no end text: " << strText;
    EXPECT_TRUE(line[1].empty()) << strText;
    EXPECT_EQ(line[2].rfind("Stopp (Datum Uhrzeit Dauer):;", 0), 0u) << strText;
}
} // namespace

// Own-index files: the measured values with their header and end text, and the result file.
TEST_F(ProgramStorageTest, OwnIndexFilesHoldTheStreamedValuesTheHeaderAndTheResult)
{
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(SetCondition("0", "1")); // 1 N·m at most: fails
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_IONIO_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
    EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, "documentation_page")) << m_program.LastError();
    const __time64_t tBefore = _time64(nullptr);
    ASSERT_NO_FATAL_FAILURE(Measure());
    const std::vector<std::string> values = FolderFiles(m_strFolder, "TAB*.csv");
    const std::vector<std::string> results = FolderFiles(m_strFolder, "ERG*.csv");
    ASSERT_EQ(values.size(), 1u);
    ASSERT_EQ(results.size(), 1u);

    const std::vector<std::string> lines = SplitLines(ReadWholeFile(values[0]), "\r\n");
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[0], std::string(55, '-'));
    const auto has = [&](const std::string& strLine)
    { return std::find(lines.begin(), lines.end(), strLine) != lines.end(); };
    EXPECT_TRUE(has("Seriennummer:;123456"));
    EXPECT_TRUE(has("Sensortyp:;500"));
    EXPECT_TRUE(has("Messrate:;200/sek"));
    EXPECT_TRUE(has("Reduzierung der Messrate mit Mittelung über 1 Wert."));
    const auto column = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
    ASSERT_NE(column, lines.end());
    const auto start =
        std::find_if(lines.begin(), lines.end(),
                     [](const std::string& s) { return s.rfind("Start (Datum Uhrzeit):;", 0) == 0; });
    ASSERT_NE(start, lines.end());
    size_t nLine = static_cast<size_t>(column - lines.begin()) + 1;
    int nRows = 0;
    ASSERT_NO_FATAL_FAILURE(CheckRows(lines, nLine, nRows));
    EXPECT_GE(nRows, 100) << "a second at 200 values a second";
    // The end-of-storage text after two empty lines: stop date, time and the duration.
    ASSERT_GE(lines.size(), nLine + 3);
    EXPECT_TRUE(lines[nLine + 1].empty());
    const std::vector<std::string> stop = SplitFields(lines[nLine + 2], ';');
    ASSERT_EQ(stop.size(), 4u) << lines[nLine + 2];
    EXPECT_EQ(stop[0], "Stopp (Datum Uhrzeit Dauer):");
    tm tmNow = {};
    _localtime64_s(&tmNow, &tBefore);
    char szDate[16];
    std::snprintf(szDate, sizeof(szDate), "%02d.%02d.%04d", tmNow.tm_mday, tmNow.tm_mon + 1,
                  tmNow.tm_year + 1900);
    EXPECT_EQ(stop[1], szDate);
    EXPECT_EQ(stop[2].substr(stop[2].size() - 4), " Uhr");
    EXPECT_TRUE(stop[3] == "(00:00:01)" || stop[3] == "(00:00:02)") << stop[3];

    // The result file: its header ends with the two result lines, then the verdict line and the end text.
    const std::vector<std::string> result = SplitLines(ReadWholeFile(results[0]), "\r\n");
    const auto first =
        std::find(result.begin(), result.end(), "Datum;Zeit;Prüfung 1;;;Prüfung 2;;;Allgemein;");
    ASSERT_NE(first, result.end()) << ReadWholeFile(results[0]);
    ASSERT_LT(first + 2, result.end());
    EXPECT_EQ(*(first + 1), "(Stop - Event);;Maximalwert;Einheit;IO/NIO;Maximalwert;Einheit;IO/NIO;IO/NIO;");
    const std::vector<std::string> verdict = SplitFields(*(first + 2), ';');
    ASSERT_EQ(verdict.size(), 9u) << *(first + 2);
    EXPECT_EQ(verdict[0], szDate);
    EXPECT_GT(ParseValue(verdict[2]), 1.0);
    EXPECT_EQ(verdict[3], "N\xB7m");
    EXPECT_EQ(verdict[4], "NIO");
    EXPECT_EQ(verdict[5], " -");
    EXPECT_EQ(verdict[7], " -");
    EXPECT_EQ(verdict[8], "NIO");
}

// One file for all: two measurements appended, each numbered from 0; each result line ends in one LF.
TEST_F(ProgramStorageTest, OneFileModeAppendsEachMeasurementNumberedFromZero)
{
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(SetCondition("0", "100")); // passes
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_ONE_FILE, m_strFolder));
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_IONIO_AUTO, IDS_DOCU_STORAGE_ONE_FILE, m_strFolder));
    ASSERT_NO_FATAL_FAILURE(Measure());
    ASSERT_NO_FATAL_FAILURE(SetCondition("0", "1")); // fails
    ASSERT_NO_FATAL_FAILURE(Measure());
    ASSERT_TRUE(CEnvironment::FileExists((m_strFolder + "\\TAB.csv").c_str()));
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(m_strFolder + "\\TAB.csv"), "\r\n");
    int nSections = 0;
    for (size_t nLine = 0; nLine < lines.size(); ++nLine)
    {
        if (lines[nLine] != "#;Kanal A (N\xB7m);")
            continue;
        ++nSections;
        ++nLine;
        int nRows = 0;
        ASSERT_NO_FATAL_FAILURE(CheckRows(lines, nLine, nRows));
        EXPECT_GE(nRows, 100);
    }
    EXPECT_EQ(nSections, 2);
    // The result file: header once (the second start is the operator's too, so it has its own), two
    // verdict lines each ended by a single LF.
    const std::string strResults = ReadWholeFile(m_strFolder + "\\ERG.csv");
    std::vector<std::string> verdicts;
    for (const std::string& strLine : SplitLines(strResults, "\n"))
    {
        if (strLine.find(";N\xB7m;") != std::string::npos)
            verdicts.push_back(strLine);
    }
    ASSERT_EQ(verdicts.size(), 2u) << strResults;
    EXPECT_EQ(verdicts[0].substr(verdicts[0].size() - 3), "IO;");
    EXPECT_EQ(verdicts[1].substr(verdicts[1].size() - 4), "NIO;");
    EXPECT_EQ(strResults.back(), '\n');
    EXPECT_NE(strResults[strResults.size() - 2], '\r');
}

// Runs that record nothing (Start acknowledged, no record sent), one from a fresh start and one after a run
// with values: their files hold nothing of another run's. Each value file has its header and end text and
// no row, each automatic picture no curve (the run with values shows one), and so does a File > Save.
TEST_F(ProgramStorageTest, ARunThatRecordsNothingWritesNoRowAndDrawsNoEarlierCurve)
{
    ASSERT_TRUE(m_sim.SetRamp('A', 0, 10)); // from 0.00 N·m, rising 0.01 N·m a record
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
    ASSERT_NO_FATAL_FAILURE(ChooseIndexedPictures(m_strFolder));
    // The curve of channel A, on the first y axis.
    const COLORREF crCurve = CDiagramRules::COLOUR_Y1;
    // The value files and pictures of the first nRuns runs, once written: the next run starts after them.
    std::vector<std::string> values;
    std::vector<std::string> pictures;
    const auto outputsWritten = [&](size_t nRuns)
    {
        return m_program.WaitFor("the run's value file and picture", 15000,
                                 [&]
                                 {
                                     values = FolderFiles(m_strFolder, "TAB*.csv");
                                     pictures = FolderFiles(m_strFolder, "*.bmp");
                                     return values.size() == nRuns && pictures.size() == nRuns &&
                                            CountPixels(pictures.back(), crCurve) >= 0;
                                 });
    };
    ASSERT_NO_FATAL_FAILURE(MeasureWithoutValues());
    ASSERT_TRUE(outputsWritten(1)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(Measure());
    ASSERT_TRUE(outputsWritten(2)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(MeasureWithoutValues());
    ASSERT_TRUE(outputsWritten(3)) << m_program.LastError();

    const bool abRecorded[3] = {false, true, false};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(values[i]);
        std::string strText;
        ASSERT_TRUE(WaitForEndText(values[i], strText)) << m_program.LastError();
        std::vector<std::string> rows;
        ASSERT_NO_FATAL_FAILURE(ReadRows(strText, rows));
        const int nCurvePixels = CountPixels(pictures[i], crCurve);
        if (abRecorded[i])
        {
            EXPECT_GE(rows.size(), 100u) << "a second at 200 values a second";
            EXPECT_GE(nCurvePixels, 50) << pictures[i];
        }
        else
        {
            EXPECT_EQ(rows.size(), 0u) << "the first: " << (rows.empty() ? std::string() : rows[0]);
            EXPECT_EQ(nCurvePixels, 0) << pictures[i];
        }
    }

    const std::string strSaved = m_strFolder + "\\saved.csv";
    ASSERT_NO_FATAL_FAILURE(SaveAs(ID_FILE_SAVE_MEASURED_VALUES, strSaved));
    std::string strText;
    ASSERT_TRUE(WaitForEndText(strSaved, strText)) << m_program.LastError();
    std::vector<std::string> rows;
    ASSERT_NO_FATAL_FAILURE(ReadRows(strText, rows));
    EXPECT_EQ(rows.size(), 0u) << "saved, the first: " << (rows.empty() ? std::string() : rows[0]);
}

// A target whose parent folder is missing: the message, and the measurement runs without the file.
TEST_F(ProgramStorageTest, TargetWithoutParentFolderIsReportedAndTheMeasurementRunsOn)
{
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    const std::string strMissing = m_strFolder + "\\missing\\deeper";
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, strMissing));
    ASSERT_NO_FATAL_FAILURE(MeasureAfterMessage(Text(IDS_FOLDER_FAILED_BEFORE) + " '" + strMissing + "' " +
                                                Text(IDS_FOLDER_FAILED_AFTER)));
    EXPECT_FALSE(CEnvironment::FileExists(strMissing.c_str()));
}

// A file held open by another program: the message, the measurement runs on, and the file keeps what it had.
TEST_F(ProgramStorageTest, FileHeldByAnotherProgramIsReportedAndKeepsItsContents)
{
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_TRUE(::CreateDirectoryA(m_strFolder.c_str(), nullptr));
    const std::string strFile = m_strFolder + "\\TAB.csv";
    HANDLE hHeld = ::CreateFileA(strFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    DWORD dwWritten = 0;
    ASSERT_TRUE(::WriteFile(hHeld, "keep\r\n", 6, &dwWritten, nullptr));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_ONE_FILE, m_strFolder));
    ASSERT_NO_FATAL_FAILURE(MeasureAfterMessage(CannotOpenMessage(strFile)));
    ::CloseHandle(hHeld);
    EXPECT_EQ(ReadWholeFile(strFile), "keep\r\n");
}

// Run under a German, an English and a French user locale by the tests app_csv_*, whose script then reads
// the file with Python's csv module: the separators are the interface language's and the locale's.
TEST_F(ProgramStorageTest, CsvFileInTheSeparatorsOfTheLanguageAndTheLocale)
{
    const std::string strFolder = std::string(ROOT) + "\\csv_" + TakeTheLocalesLanguage();
    RemoveFolder(strFolder);
    ASSERT_TRUE(m_sim.SetRamp('A', -2000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    const std::string strColumn = m_iLanguage == LANGUAGE_ENGLISH ? "[,]" : "[;]";
    EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_COLUMN_SEP)), strColumn);
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, strFolder));
    ASSERT_NO_FATAL_FAILURE(Measure());
    EXPECT_EQ(FolderFiles(strFolder, "TAB*.csv").size(), 1u);
}

// A stop by a count of 1000 values at 200 values a second, ended by the operator after about 2 s: the file
// holds the rows recorded and the end point only, none of them all zeros (the ramp never reads 0). Run
// under each locale by the tests app_csv_*, whose script reads the file with Python's csv module too.
TEST_F(ProgramStorageTest, CsvFileOfAStopByCountEndedEarlyHoldsTheRecordedRowsOnly)
{
    const std::string strFolder = std::string(ROOT) + "\\rows_" + TakeTheLocalesLanguage();
    RemoveFolder(strFolder);
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_STOP_SOURCE), LangText(IDS_MEASURE_COUNT)))
        << m_program.LastError();
    ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_COUNT), "1000")) << m_program.LastError();
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, strFolder));
    ASSERT_NO_FATAL_FAILURE(Measure(2000));
    const std::vector<std::string> files = FolderFiles(strFolder, "TAB*.csv");
    ASSERT_EQ(files.size(), 1u);
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(files[0]), "\r\n");
    const auto column = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& s) { return s.size() > 1 && s[0] == '#'; });
    ASSERT_NE(column, lines.end());
    const char cSeparator = (*column)[1];
    int nRows = 0;
    double dPrevious = 0.0;
    for (auto it = column + 1; it != lines.end() && !it->empty(); ++it, ++nRows)
    {
        const std::vector<std::string> fields = SplitFields(*it, cSeparator);
        ASSERT_EQ(fields.size(), 2u) << *it;
        EXPECT_EQ(fields[0], std::to_string(nRows));
        const double dValue = ParseValue(fields[1]);
        EXPECT_GE(dValue, 1.0) << "a value never measured: " << *it;
        EXPECT_GE(dValue, dPrevious) << *it;
        dPrevious = dValue;
    }
    // About 400 records in 2 s and the end point: fewer than the count.
    EXPECT_GE(nRows, 300);
    EXPECT_LT(nRows, 1000);
}

// A manual save: the header of the measurement's start, its rows, the end text and, with a condition set,
// the result lines; over a file that cannot be deleted it says so and why, and the file keeps what it had.
TEST_F(ProgramStorageTest, ManualSaveWritesTheMeasurementAndRefusesAnUndeletableFile)
{
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_TRUE(::CreateDirectoryA(m_strFolder.c_str(), nullptr));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(SetCondition("0", "100"));
    ASSERT_NO_FATAL_FAILURE(Measure());
    const std::string strFile = m_strFolder + "\\manual.csv";
    ASSERT_NO_FATAL_FAILURE(SaveAs(ID_FILE_SAVE_MEASURED_VALUES, strFile));
    std::string strText;
    EXPECT_TRUE(m_program.WaitFor("the saved file", 15000,
                                  [&]
                                  {
                                      strText = ReadWholeFile(strFile);
                                      return strText.size() > 4 &&
                                             strText.substr(strText.size() - 4) == ";IO;";
                                  }))
        << strText;
    const std::vector<std::string> lines = SplitLines(strText, "\r\n");
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[0], std::string(55, '-'));
    const auto column = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
    ASSERT_NE(column, lines.end());
    size_t nLine = static_cast<size_t>(column - lines.begin()) + 1;
    int nRows = 0;
    ASSERT_NO_FATAL_FAILURE(CheckRows(lines, nLine, nRows));
    EXPECT_GE(nRows, 100);
    ASSERT_GE(lines.size(), nLine + 6);
    EXPECT_EQ(lines[nLine + 2].rfind("Stopp (Datum Uhrzeit Dauer):;", 0), 0u) << lines[nLine + 2];
    EXPECT_EQ(lines[nLine + 5], "Datum;Zeit;Prüfung 1;;;Prüfung 2;;;Allgemein;");
    EXPECT_EQ(lines.back().substr(lines.back().size() - 16), ";IO; -; -; -;IO;") << lines.back();

    // Held open without delete sharing, the file cannot be replaced.
    HANDLE hHeld = ::CreateFileA(strFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    ASSERT_NO_FATAL_FAILURE(SaveAs(ID_FILE_SAVE_MEASURED_VALUES, strFile));
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(SaveFailedMessage(strFile, ERROR_SHARING_VIOLATION)));
    ::CloseHandle(hHeld);
    EXPECT_EQ(ReadWholeFile(strFile), strText);
}

// After a clean exit the record is stored with valid check words; a record of 59 bytes gives the defaults.
TEST_F(ProgramStorageTest, SettingsRecordIsStoredWithItsChecksAndAShortOneGivesTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_TRUE(m_program.SetEditText(DocuControl(IDC_DOCU_MW_PREFIX), "MESS")) << m_program.LastError();
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();
    std::vector<BYTE> record;
    ASSERT_TRUE(CProgramHarness::ReadBinary("DespiteReset", "DocumentationStruct", record));
    ASSERT_EQ(record.size(), sizeof(DocumentationStruct));
    DocumentationStruct docu;
    std::memcpy(&docu, record.data(), sizeof(docu));
    EXPECT_TRUE(CEnvironment::CheckStructSum(&docu, sizeof(docu), &docu.iSizeOfStruct, &docu.iSumOfStruct,
                                             &docu.iWeightedSumOfStruct, 0));
    EXPECT_EQ(docu.iSizeOfStruct, 60);
    std::string strPrefix;
    ASSERT_TRUE(CProgramHarness::ReadString("DespiteReset", "MWPrefix", strPrefix));
    EXPECT_EQ(strPrefix, "MESS");

    // A record with a wrong check word, then one a byte short: the defaults each time.
    record[52] ^= 1;
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        SCOPED_TRACE(iRun == 0 ? "wrong check word" : "59 bytes");
        ASSERT_TRUE(CProgramHarness::WriteBinary("DespiteReset", "DocumentationStruct", record));
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
        EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_MW_PREFIX)), "TAB");
        m_program.Kill();
        record.pop_back();
    }
}

// A polled measurement (10 values a second) is written the same way: a row for each answer and the end point,
// however long a busy machine makes the run.
TEST_F(ProgramStorageTest, PolledMeasurementWritesItsRows)
{
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                              R"({"unit_index_a": 1, "decimals_a": 2, "rate_code": 13}})"));
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_ONE_FILE, m_strFolder));
    ASSERT_NO_FATAL_FAILURE(Measure(2000));
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(m_strFolder + "\\TAB.csv"), "\r\n");
    const auto column = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
    ASSERT_NE(column, lines.end());
    size_t nLine = static_cast<size_t>(column - lines.begin()) + 1;
    int nRows = 0;
    double dPrevious = -1e9;
    for (; nLine < lines.size() && !lines[nLine].empty(); ++nLine, ++nRows)
    {
        const std::vector<std::string> fields = SplitFields(lines[nLine], ';');
        ASSERT_EQ(fields.size(), 2u) << lines[nLine];
        EXPECT_EQ(fields[0], std::to_string(nRows));
        const double dValue = ParseValue(fields[1]);
        EXPECT_GE(dValue, dPrevious) << lines[nLine];
        dPrevious = dValue;
    }
    EXPECT_GE(nRows, 10) << "two seconds at 10 values a second";
    EXPECT_EQ(static_cast<size_t>(nRows), Occurrences(m_sim.GetLog(), "\"answer_to\": \"A\"") + 1);
}

// Stop alone, with a sensor that takes only the stop's repeat: Start comes back within the bound, the run
// ended well. With one that ignores every stop, the stopping state ends within the bound too: the run ends
// without the records that still come, and the sensor is told and shown as lost.
TEST_F(ProgramStorageTest, StopAloneEndsTheStoppingStateWithinTheBound)
{
    constexpr DWORD STOP_BOUND_MS = STREAM_STOP_REPEAT_MS + STREAM_STOP_GIVE_UP_MS + 3000;
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    HWND hStart = Control(IDC_PANEL_START);
    HWND hStop = Control(IDC_PANEL_STOP);
    for (const char* pszStops : {"1", "\"all\""})
    {
        SCOPED_TRACE(pszStops);
        const bool bAll = pszStops[0] == '"';
        ASSERT_TRUE(m_sim.Command(std::string(R"({"cmd": "fault", "kind": "ignore_stop", "count": )") +
                                  pszStops + "}"));
        ASSERT_TRUE(m_sim.ClearLog());
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        ASSERT_TRUE(WaitForRecords(200)) << m_program.LastError();
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
        if (!bAll)
        {
            EXPECT_TRUE(m_program.WaitFor("Start back", STOP_BOUND_MS,
                                          [&] { return ::IsWindowEnabled(hStart) != FALSE; }))
                << m_program.LastError();
            EXPECT_EQ(CSimClient::CountMember(m_sim.GetLog(), "event", "\"stop_ignored\""), 1);
            EXPECT_TRUE(WaitForLog("the repeated stop taken", "\"reason\": \"stop bytes\""));
            continue;
        }
        EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, ProgramText(IDS_STATUS_DISCONNECTED, m_iLanguage),
                                          STOP_BOUND_MS))
            << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(AnswerMessage(Text(IDS_PROTOCOL_ERROR)));
        EXPECT_FALSE(::IsWindowEnabled(hStop));
        EXPECT_FALSE(::IsWindowEnabled(hStart)) << "no run with a sensor that does not answer as it should";
        EXPECT_NE(CSimClient::FindValue(m_sim.GetState(), "stream"), "null") << "the records still come";
    }
}

// ---- A close while a measurement's files are written

// How the operator closes the program during a measurement with automatic storage.
enum class CloseDuringRun
{
    WindowTwice,       // the window's close, and again once the first has stopped the run
    StopThenExit,      // Stop, then File > Exit at once
    StopThenWindow,    // Stop, then the window's close at once
    ExitThenResetViews // File > Exit, then Reset Views answered OK while the close waits
};

struct CloseDuringRunCase
{
    const char* pszName;
    CloseDuringRun eClose;
    bool bPolled;
    bool bPicture;
    // The sensor ignores every stop: its records go on coming.
    bool bStopIgnored = false;
};

// A close ends the program within this, however the sensor streams after the stop: the stop's bound (4.8 s),
// the files finished at the worker's next tick (up to 3 s), the automatic picture and the exit, on a busy
// machine.
constexpr DWORD CLOSE_BOUND_MS = 15000;
// The simulated sensor's stream at the default rate code 6.
constexpr int RECORDS_PER_SECOND = 200;

void PrintTo(const CloseDuringRunCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class ProgramStorageCloseTest : public ProgramStorageTest,
                                public ::testing::WithParamInterface<CloseDuringRunCase>
{
protected:
    // A folder of the row's name (the test's name holds a slash).
    void SetUp() override
    {
        ProgramStorageTest::SetUp();
        m_strFolder = std::string(ROOT) + "\\Close" + GetParam().pszName;
        RemoveFolder(m_strFolder);
    }
    void PostWindowClose() { ASSERT_TRUE(::PostMessageA(m_hFrame, WM_SYSCOMMAND, SC_CLOSE, 0)); }
    bool StopDisabled()
    {
        return m_program.WaitFor("the run stopped", 10000,
                                 [&] { return !::IsWindowEnabled(Control(IDC_PANEL_STOP)); });
    }
    void Close(CloseDuringRun eClose)
    {
        switch (eClose)
        {
            case CloseDuringRun::WindowTwice:
                ASSERT_NO_FATAL_FAILURE(PostWindowClose());
                ASSERT_TRUE(StopDisabled()) << m_program.LastError();
                ASSERT_NO_FATAL_FAILURE(PostWindowClose());
                break;
            case CloseDuringRun::StopThenExit:
                ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
                ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_APP_EXIT)) << m_program.LastError();
                break;
            case CloseDuringRun::StopThenWindow:
                ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
                ASSERT_NO_FATAL_FAILURE(PostWindowClose());
                break;
            case CloseDuringRun::ExitThenResetViews:
            {
                ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_APP_EXIT)) << m_program.LastError();
                ASSERT_TRUE(StopDisabled()) << m_program.LastError();
                ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_VIEW_RESET)) << m_program.LastError();
                HWND hQuestion = m_program.WaitForMessageBox();
                ASSERT_TRUE(hQuestion) << m_program.LastError();
                ASSERT_TRUE(m_program.AnswerMessageBox(hQuestion, IDOK)) << m_program.LastError();
                break;
            }
        }
    }
    // The measured-value file: every row the sensor sent (at least iRecords), then the end text; the
    // number of rows.
    int CheckValueFile(int iRecords, bool bPolled)
    {
        int nRows = 0;
        CheckValueFileRows(iRecords, bPolled, nRows);
        return nRows;
    }
    void CheckValueFileRows(int iRecords, bool bPolled, int& nRows)
    {
        const std::vector<std::string> values = FolderFiles(m_strFolder, "TAB*.csv");
        ASSERT_EQ(values.size(), 1u);
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(values[0]), "\r\n");
        const auto column = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
        ASSERT_NE(column, lines.end()) << ReadWholeFile(values[0]);
        size_t nLine = static_cast<size_t>(column - lines.begin()) + 1;
        if (bPolled)
        {
            for (; nLine < lines.size() && !lines[nLine].empty(); ++nLine)
                ++nRows;
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE(CheckRows(lines, nLine, nRows));
        }
        EXPECT_GE(nRows, iRecords) << "rows of the records sent";
        ASSERT_GE(lines.size(), nLine + 3) << "no end text";
        EXPECT_EQ(lines[nLine + 2].rfind("Stopp (Datum Uhrzeit Dauer):;", 0), 0u) << lines[nLine + 2];
    }
    void CheckVerdictLine()
    {
        const std::vector<std::string> results = FolderFiles(m_strFolder, "ERG*.csv");
        ASSERT_EQ(results.size(), 1u);
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(results[0]), "\r\n");
        const auto first =
            std::find(lines.begin(), lines.end(), "Datum;Zeit;Prüfung 1;;;Prüfung 2;;;Allgemein;");
        ASSERT_NE(first, lines.end()) << ReadWholeFile(results[0]);
        ASSERT_LT(first + 2, lines.end()) << "no verdict line";
        const std::vector<std::string> verdict = SplitFields(*(first + 2), ';');
        ASSERT_EQ(verdict.size(), 9u) << *(first + 2);
        EXPECT_EQ(verdict[8], "NIO");
    }
};

// However impatiently the program is closed while a measurement with automatic storage runs or finishes
// its files, it ends once they are complete: every row, the end text, the verdict line and the picture.
TEST_P(ProgramStorageCloseTest, TheProgramEndsOnceTheMeasurementsFilesAreComplete)
{
    const CloseDuringRunCase& c = GetParam();
    if (c.bPolled)
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                                  R"({"unit_index_a": 1, "decimals_a": 2, "rate_code": 13}})"));
    }
    if (c.bStopIgnored)
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "ignore_stop", "count": "all"})"));
    }
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(SetCondition("0", "1")); // fails
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_IONIO_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
    if (c.bPicture)
    {
        ASSERT_NO_FATAL_FAILURE(ChooseIndexedPictures(m_strFolder));
    }
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    // A second of values on its way: 200 records, or 10 polled answers.
    ASSERT_TRUE(c.bPolled
                    ? m_program.WaitFor(
                          "10 polled answers", CProgramHarness::DEFAULT_TIMEOUT_MS,
                          [&] { return CSimClient::CountMember(m_sim.GetLog(), "answer_to", "\"A\"") >= 10; })
                    : WaitForRecords(200))
        << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(Close(c.eClose));
    const DWORD dwOldProcess = m_program.ProcessId();
    ASSERT_TRUE(m_program.WaitForExit(CLOSE_BOUND_MS)) << m_program.LastError();
    if (c.eClose == CloseDuringRun::ExitThenResetViews)
    {
        // The restart the close started, ended with the test.
        ASSERT_TRUE(m_program.AttachToOtherInstance()) << m_program.LastError();
        EXPECT_NE(dwOldProcess, m_program.ProcessId());
    }

    // The records sent until the stream's stop, or until each stop the sensor ignored.
    const std::string strLog = m_sim.GetLog();
    std::string strStop;
    std::vector<int> ignoredAt;
    for (const std::string& strEntry : CSimClient::LogEntries(strLog))
    {
        const auto records = [&] { return std::atoi(CSimClient::FindValue(strEntry, "records").c_str()); };
        if (strEntry.find("\"event\": \"stream_stop\"") != std::string::npos)
            strStop = strEntry;
        else if (strEntry.find("\"event\": \"stop_ignored\"") != std::string::npos)
            ignoredAt.push_back(records());
    }
    int iRecords = c.bPolled ? CSimClient::CountMember(strLog, "answer_to", "\"A\"")
                             : std::atoi(CSimClient::FindValue(strStop, "records").c_str());
    if (c.bStopIgnored)
    {
        ASSERT_EQ(ignoredAt.size(), 2u) << "the stop and its repeat";
        iRecords = ignoredAt[0];
    }
    EXPECT_GE(iRecords, 10) << strStop;
    int nRows = 0;
    ASSERT_NO_FATAL_FAILURE(nRows = CheckValueFile(iRecords, c.bPolled));
    if (c.bStopIgnored)
    {
        // Nothing recorded after the bound, which passed the give-up time after the repeat was sent.
        const int iAtBound =
            ignoredAt[1] + RECORDS_PER_SECOND * static_cast<int>(STREAM_STOP_GIVE_UP_MS) / 1000;
        EXPECT_LE(nRows, iAtBound + RECORDS_PER_SECOND / 2) << "records after the bound";
    }
    ASSERT_NO_FATAL_FAILURE(CheckVerdictLine());
    EXPECT_EQ(FolderFiles(m_strFolder, "*.bmp").size(), c.bPicture ? 1u : 0u) << "the automatic picture";
}

INSTANTIATE_TEST_SUITE_P(
    Closes, ProgramStorageCloseTest,
    ::testing::Values(
        CloseDuringRunCase{"TheWindowsCloseTwice", CloseDuringRun::WindowTwice, false, false},
        CloseDuringRunCase{"StopThenExitAtOnce", CloseDuringRun::StopThenExit, false, true},
        CloseDuringRunCase{"StopThenTheWindowsClose", CloseDuringRun::StopThenWindow, false, false},
        CloseDuringRunCase{"ExitThenResetViews", CloseDuringRun::ExitThenResetViews, false, false},
        CloseDuringRunCase{"APolledRunClosedTwice", CloseDuringRun::WindowTwice, true, true},
        CloseDuringRunCase{"AStreamGoingOnAfterTheStopClosedTwice", CloseDuringRun::WindowTwice, false, true,
                           true},
        CloseDuringRunCase{"AStreamGoingOnAfterStopThenExit", CloseDuringRun::StopThenExit, false, false,
                           true}),
    [](const ::testing::TestParamInfo<CloseDuringRunCase>& info) { return std::string(info.param.pszName); });
