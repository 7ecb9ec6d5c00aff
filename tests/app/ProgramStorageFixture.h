// The program tests of the stored files: a program started with the simulated sensor, the documentation
// page set up by hand (storage modes, folders), a measurement of a ramp on channel A in N·m, the measured-
// value file's rows checked, a manual save answered in the save dialog; and the helpers that read the files
// and check a run's or a triggered cycle's rows against what the simulated sensor sent.
#pragma once

#include "ProgramTestSupport.h"
#include "support/FolderFiles.h"
#include "support/SystemText.h"

#include "controls/ControlTexts.h"
#include "measurement/MeasurementTexts.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_panel.h"
#include "resources/resource_storage.h"
#include "storage/StorageTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace program_storage
{
inline constexpr int BROWSE_EDIT_ID = 12345;
inline const char* const ROOT = "C:\\tq5storage";
// Channel A's and channel B's bars (their window ids).
inline constexpr int BAR_CHANNEL_A = 123;
inline constexpr int BAR_CHANNEL_B = 125;
// The values a triggered cycle records (1 s).
inline constexpr int CYCLE_VALUES = 200;
// The re-arm comes once a cycle's files are written: the worker's first tick is 3 s after its first values.
inline constexpr DWORD REARM_TIMEOUT_MS = 20000;
// More records than a run had that a late answer or a write inside it ended (about 100).
inline constexpr int RUN_RECORDS_BEFORE_STOP = 300;
inline const char* const STREAM_START = "\"event\": \"stream_start\"";

inline std::string Text(int iId, int iLanguage = LANGUAGE_GERMAN)
{
    return ProgramText(iId, iLanguage);
}

// A request the sensor received, as its log writes it.
inline std::string Received(const char* pszCommand)
{
    return std::string("\"dir\": \"rx\", \"cmd\": \"") + pszCommand + "\",";
}

// "\"event\": \"block_written\", \"block\": N," as the simulator's log writes it.
inline std::string BlockWritten(int iBlock)
{
    return "\"event\": \"block_written\", \"block\": " + std::to_string(iBlock) + ",";
}

inline std::vector<std::string> SplitLines(const std::string& strText, const std::string& strLineEnd)
{
    std::vector<std::string> lines;
    size_t nStart = 0;
    for (size_t n = strText.find(strLineEnd); n != std::string::npos; n = strText.find(strLineEnd, nStart))
    {
        lines.push_back(strText.substr(nStart, n - nStart));
        nStart = n + strLineEnd.size();
    }
    lines.push_back(strText.substr(nStart));
    return lines;
}

inline std::vector<std::string> SplitFields(const std::string& strLine, char cSeparator)
{
    std::vector<std::string> fields;
    std::stringstream in(strLine);
    std::string strField;
    while (std::getline(in, strField, cSeparator))
        fields.push_back(strField);
    return fields;
}

inline void RemoveFolder(const std::string& strFolder)
{
    for (const std::string& strFile : FolderFiles(strFolder, "*"))
        ::DeleteFileA(strFile.c_str());
    ::RemoveDirectoryA(strFolder.c_str());
}

// A value of channel A as the rows show it: counts of 0.001 N·m with two decimals, a decimal comma and the
// unit.
inline std::string RampValueText(long lCounts)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%.2f N\xB7m", lCounts / 1000.0);
    std::string strText = szText;
    std::replace(strText.begin(), strText.end(), '.', ',');
    return strText;
}

// "12,34 N·m" as a number (the decimal comma swapped).
inline double ParseValue(std::string strField)
{
    const size_t nBlank = strField.find(' ');
    strField = strField.substr(0, nBlank);
    for (char& ch : strField)
        ch = ch == ',' ? '.' : ch;
    return std::atof(strField.c_str());
}
// The verdict lines of a result file (or of a measured-value file saved by hand): date, time, three columns
// for each condition, the overall verdict.
inline std::vector<std::vector<std::string>> VerdictLines(const std::string& strText)
{
    std::vector<std::vector<std::string>> verdicts;
    for (std::string strLine : SplitLines(strText, "\n"))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        std::vector<std::string> fields = SplitFields(strLine, ';');
        if (fields.size() == 9 && fields[0].size() == 10 && fields[0][2] == '.' && fields[0][5] == '.')
            verdicts.push_back(std::move(fields));
    }
    return verdicts;
}

// The pixels of colour cr in a BMP file; -1 when the file cannot be read (yet).
inline int CountPixels(const std::string& strPath, COLORREF cr)
{
    const HBITMAP hBitmap = static_cast<HBITMAP>(
        ::LoadImageA(nullptr, strPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (hBitmap == nullptr)
        return -1;
    BITMAP bm = {};
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> pixels(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    HDC hScreen = ::GetDC(nullptr);
    const int nRows =
        ::GetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hScreen);
    ::DeleteObject(hBitmap);
    if (nRows != bm.bmHeight)
        return -1;
    // A 32-bit pixel holds blue in its lowest byte, a COLORREF red.
    const DWORD dwPixel =
        static_cast<DWORD>(GetRValue(cr)) << 16 | static_cast<DWORD>(GetGValue(cr)) << 8 | GetBValue(cr);
    return static_cast<int>(
        std::count_if(pixels.begin(), pixels.end(), [&](DWORD dw) { return (dw & 0xFFFFFF) == dwPixel; }));
}

inline std::string Joined(const std::vector<std::string>& fields)
{
    std::string str;
    for (const std::string& strField : fields)
        str += strField + ";";
    return str;
}
class ProgramStorageTest : public ConnectedProgramTest
{
protected:
    void SetUp() override
    {
        ConnectedProgramTest::SetUp();
        // Channel A in N·m with two decimals at 200 values a second; one count is 0.001 N·m.
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                                  R"({"unit_index_a": 1, "decimals_a": 2, "rate_code": 6}})"));
        ::CreateDirectoryA(ROOT, nullptr);
        // A row's name ("Test/Row") in one folder's name.
        m_strFolder =
            std::string(ROOT) + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(m_strFolder.begin(), m_strFolder.end(), '/', '_');
        RemoveFolder(m_strFolder);
    }
    void TearDown() override
    {
        ConnectedProgramTest::TearDown();
        RemoveFolder(m_strFolder);
    }
    HWND Control(int iId) { return m_program.FindControl(m_hFrame, iId); }
    HWND DocuControl(int iId)
    {
        HWND hGroup = Control(IDC_DOCU_GROUP);
        return hGroup ? m_program.FindControl(::GetParent(hGroup), iId) : nullptr;
    }
    std::string LangText(int iId) { return Text(iId, m_iLanguage); }
    // The program speaks the language of the user's locale: "de", "en" or "fr".
    std::string TakeTheLocalesLanguage()
    {
        const WORD wLanguage = PRIMARYLANGID(::GetUserDefaultLangID());
        m_iLanguage = wLanguage == LANG_ENGLISH  ? LANGUAGE_ENGLISH
                      : wLanguage == LANG_FRENCH ? LANGUAGE_FRENCH
                                                 : LANGUAGE_GERMAN;
        return m_iLanguage == LANGUAGE_ENGLISH ? "en" : m_iLanguage == LANGUAGE_FRENCH ? "fr" : "de";
    }
    bool ShowDocumentation() { return ShowPage(ID_MODE_DOCUMENTATION, LangText(IDS_TREE_DOCUMENTATION)); }
    bool ShowSettings() { return ShowPage(ID_MODE_MEASURE_ADJUST, LangText(IDS_PAGE_MEASURE_ADJUST)); }
    bool ShowPanel() { return ShowPage(ID_MODE_MEASURE_DIAGRAM, LangText(IDS_PAGE_MEASURE_DIAGRAM)); }
    // A storage mode chosen while the note it brings up is answered with Continue.
    void ChooseStorage(int iComboId, int iModeTextId, const std::string& strFolder)
    {
        HWND hBrowse = DocuControl(iComboId == IDC_DOCU_MW_AUTO ? IDC_DOCU_MW_DIR : IDC_DOCU_IONIO_DIR);
        ASSERT_TRUE(hBrowse);
        ASSERT_TRUE(m_program.SetEditText(::GetDlgItem(hBrowse, BROWSE_EDIT_ID), strFolder))
            << m_program.LastError();
        HWND hCombo = DocuControl(iComboId);
        auto choice = std::async(std::launch::async,
                                 [&] { return m_program.SelectComboItem(hCombo, LangText(iModeTextId)); });
        if (choice.wait_for(std::chrono::milliseconds(300)) != std::future_status::ready)
        {
            HWND hNote = m_program.WaitForMessageBox();
            ASSERT_TRUE(hNote) << m_program.LastError();
            EXPECT_EQ(CProgramHarness::GetText(hNote), LangText(IDS_ADVICE));
            EXPECT_TRUE(m_program.AnswerMessageBox(hNote, IDOK)) << m_program.LastError();
        }
        EXPECT_TRUE(choice.get()) << m_program.LastError();
    }
    // Automatic diagram pictures with their own index into strFolder.
    void ChooseIndexedPictures(const std::string& strFolder)
    {
        ASSERT_TRUE(
            m_program.SetEditText(::GetDlgItem(DocuControl(IDC_DOCU_DM_DIR), BROWSE_EDIT_ID), strFolder))
            << m_program.LastError();
        ASSERT_TRUE(m_program.SelectComboItem(DocuControl(IDC_DOCU_DM_AUTO), Text(IDS_DOCU_DIAGRAM_INDEXED)))
            << m_program.LastError();
    }
    void SetCondition(const char* pszLower, const char* pszUpper)
    {
        ASSERT_TRUE(ShowSettings()) << m_program.LastError();
        ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_MEASURAND1), Text(IDS_CHANNEL_A)))
            << m_program.LastError();
        ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_LOWER1), pszLower)) << m_program.LastError();
        ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_UPPER1), pszUpper)) << m_program.LastError();
    }
    // A measurement of about dwMs, stopped, and the files finished (Start enabled again).
    void Measure(DWORD dwMs = 1000)
    {
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_sim.ClearLog());
        HWND hStart = Control(IDC_PANEL_START);
        ASSERT_TRUE(
            m_program.WaitFor("Start enabled", 10000, [&] { return ::IsWindowEnabled(hStart) != FALSE; }));
        ASSERT_TRUE(m_program.Click(hStart)) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitFor("the measurement running", 10000,
                                      [&] { return ::IsWindowEnabled(Control(IDC_PANEL_STOP)) != FALSE; }));
        // Measured from the first value on its way: a streamed one or a polled one.
        ASSERT_TRUE(m_program.WaitFor("the first value", 10000,
                                      [&]
                                      {
                                          const std::string strLog = m_sim.GetLog();
                                          return strLog.find("\"event\": \"stream_start\"") !=
                                                     std::string::npos ||
                                                 strLog.find("\"answer_to\": \"A\"") != std::string::npos;
                                      }));
        // The length of the measurement, not a wait for the program.
        ::Sleep(dwMs);
        ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
        // The first tick of the file-pacing worker comes 3 s after the first value.
        ASSERT_TRUE(m_program.WaitFor("the files finished", 15000,
                                      [&] { return ::IsWindowEnabled(Control(IDC_PANEL_START)) != FALSE; }))
            << m_program.LastError();
    }
    // strText: the file's text once the program has written its end text, the last it writes (15 s at most).
    bool WaitForEndText(const std::string& strFile, std::string& strText)
    {
        return m_program.WaitFor("the file's end text", 15000,
                                 [&]
                                 {
                                     strText = ReadWholeFile(strFile);
                                     return strText.find("Stopp (Datum Uhrzeit Dauer):;") !=
                                            std::string::npos;
                                 });
    }
    // Started, its stream acknowledged and no record sent: the program ends it as one whose values stopped.
    void MeasureWithoutValues()
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "fault", "kind": "silent_stream"})"));
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_sim.ClearLog());
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        ASSERT_TRUE(WaitForLog("the silent stream", "\"silent\": true")) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(AnswerMessage(LangText(IDS_PROTOCOL_ERROR)));
        ASSERT_TRUE(m_program.WaitFor("Start enabled again", 15000,
                                      [&] { return ::IsWindowEnabled(Control(IDC_PANEL_START)) != FALSE; }));
    }
    // Start answered by the message strExpected; the measurement runs on, is stopped and ends.
    void MeasureAfterMessage(const std::string& strExpected)
    {
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_program.PostClick(Control(IDC_PANEL_START))) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(AnswerMessage(strExpected));
        EXPECT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
        ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
        EXPECT_TRUE(m_program.WaitFor("the measurement ended", 15000,
                                      [&] { return ::IsWindowEnabled(Control(IDC_PANEL_START)) != FALSE; }))
            << m_program.LastError();
    }
    // The next message box: its text, answered with OK.
    void AnswerMessage(const std::string& strExpected)
    {
        HWND hBox = m_program.WaitForMessageBox();
        ASSERT_TRUE(hBox) << m_program.LastError();
        EXPECT_EQ(m_program.MessageBoxText(hBox), strExpected);
        ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    }
    // The records the simulator sent in the stream whose stop it logged first (-1 before a stop).
    int StreamedRecordsAtStop()
    {
        for (const std::string& strEntry : CSimClient::LogEntries(m_sim.GetLog()))
        {
            if (strEntry.find("\"event\": \"stream_stop\"") != std::string::npos)
                return std::atoi(CSimClient::FindValue(strEntry, "records").c_str());
        }
        return -1;
    }
    HWND Pane(char chChannel) { return Control(chChannel == 'A' ? BAR_CHANNEL_A : BAR_CHANNEL_B); }
    // The channel's bar hidden by the View menu.
    void HideChannelBar(char chChannel)
    {
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, chChannel == 'A' ? ID_VIEW_CHANNEL_A : ID_VIEW_CHANNEL_B))
            << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForVisible(Pane(chChannel), false)) << m_program.LastError();
    }
    // The channel's "shown" bits in the sensor's software-configuration block.
    std::string SensorShows(char chChannel)
    {
        const std::string strBlock = m_sim.Request(R"({"cmd": "get_block", "block": 3})");
        return CSimClient::FindValue(CSimClient::FindValue(strBlock, "fields"),
                                     chChannel == 'A' ? "display_a" : "display_b");
    }
    // The records the simulator sent in the stream whose stop it logged last.
    int RecordsAtLastStop()
    {
        int iRecords = -1;
        for (const std::string& strEntry : CSimClient::LogEntries(m_sim.GetLog()))
        {
            if (strEntry.find("\"event\": \"stream_stop\"") != std::string::npos)
                iRecords = std::atoi(CSimClient::FindValue(strEntry, "records").c_str());
        }
        return iRecords;
    }
    // The indexes of the simulator's log entries that hold strNeedle.
    static std::vector<size_t> Entries(const std::vector<std::string>& log, const std::string& strNeedle)
    {
        std::vector<size_t> found;
        for (size_t n = 0; n < log.size(); ++n)
        {
            if (log[n].find(strNeedle) != std::string::npos)
                found.push_back(n);
        }
        return found;
    }
    // The time of a log entry, in seconds since the simulator's start.
    static double EntryTime(const std::string& strEntry)
    {
        return std::atof(CSimClient::FindValue(strEntry, "t").c_str());
    }
    // Channel A's sawtooth: 0 to 3.99 N·m every 2 s.
    bool SetSawtooth()
    {
        return m_sim.SetValues('A', R"({"kind": "ramp", "start": 0, "step": 10, "min": 0, "max": 3999})");
    }
    // A cycle on the settings page: started as channel A rises through 1 N·m, ended by CYCLE_VALUES values.
    void SetUpCycleTrigger()
    {
        ASSERT_TRUE(ShowSettings()) << m_program.LastError();
        for (const auto& [iId, strItem] : {std::pair{IDC_ADJ_START_SOURCE, LangText(IDS_CHANNEL_A)},
                                           std::pair{IDC_ADJ_START_DIRECTION, LangText(IDS_OVER_RUN)},
                                           std::pair{IDC_ADJ_STOP_SOURCE, LangText(IDS_MEASURE_COUNT)}})
        {
            ASSERT_TRUE(m_program.SelectComboItem(Control(iId), strItem)) << m_program.LastError();
        }
        ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_START_VALUE), "1")) << m_program.LastError();
        ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_COUNT), std::to_string(CYCLE_VALUES)))
            << m_program.LastError();
    }
    // Values and results (with bPictures the diagram's pictures too) into the test's folder, the trigger set
    // up on the settings page, auto-repeat checked on the panel and the trigger armed.
    void ArmRepeatingTrigger(bool bPictures = false)
    {
        ASSERT_TRUE(SetSawtooth());
        ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
        ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_IONIO_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
        if (bPictures)
        {
            ASSERT_NO_FATAL_FAILURE(ChooseIndexedPictures(m_strFolder));
        }
        ASSERT_NO_FATAL_FAILURE(SetUpCycleTrigger());
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_AUTO_REPEAT))) << m_program.LastError();
        ASSERT_TRUE(m_sim.ClearLog());
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_TRIGGER)) << m_program.LastError();
        ASSERT_TRUE(WaitForStatus(IDS_STATUS_WAIT_FOR_TRIGGER_START)) << m_program.LastError();
    }
    bool WaitForStatus(int iTextId, DWORD dwTimeoutMs = CProgramHarness::DEFAULT_TIMEOUT_MS)
    {
        return m_program.WaitForText(m_hStatusBar, LangText(iTextId), dwTimeoutMs);
    }
    int Events(const char* pszEvent)
    {
        return CSimClient::CountMember(m_sim.GetLog(), "event", std::string("\"") + pszEvent + "\"");
    }
    bool WaitForEvents(const char* pszEvent, int iCount, DWORD dwTimeoutMs = REARM_TIMEOUT_MS)
    {
        return m_program.WaitFor(std::to_string(iCount) + " " + pszEvent, dwTimeoutMs,
                                 [&] { return Events(pszEvent) >= iCount; });
    }
    // Space on the button, in focus, the moment it is offered.
    void PressTheMomentItIsOffered(int iId, DWORD dwTimeoutMs)
    {
        HWND hButton = Control(iId);
        const ULONGLONG ullEnd = ::GetTickCount64() + dwTimeoutMs;
        while (!::IsWindowEnabled(hButton) && ::GetTickCount64() < ullEnd)
            ::SwitchToThread();
        ASSERT_TRUE(::IsWindowEnabled(hButton)) << "button " << iId << " not offered";
        ::PostMessageA(hButton, WM_KEYDOWN, VK_SPACE, 0x00390001);
        ::PostMessageA(hButton, WM_KEYUP, VK_SPACE, 0xC0390001);
    }
    // Channel A's rows of a run of values 0.01 N·m apart, one after the other (wrapping to 0 at lWrap
    // counts, 0 for none): a row for each of the iRecords records sent, and the end point that repeats the
    // last.
    static void CheckSuccessiveRows(const std::string& strValues, int iRecords, long lWrap)
    {
        const std::vector<std::string> lines = SplitLines(strValues, "\r\n");
        auto row = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
        ASSERT_NE(row, lines.end()) << strValues;
        long lPrevious = -1;
        int nRows = 0;
        for (++row; row != lines.end() && !row->empty(); ++row, ++nRows)
        {
            const std::vector<std::string> fields = SplitFields(*row, ';');
            ASSERT_EQ(fields.size(), 2u) << *row;
            const long lCounts = std::lround(ParseValue(fields[1]) * 1000.0);
            const bool bLast = row + 1 == lines.end() || (row + 1)->empty();
            const long lNext = lWrap > 0 ? (lPrevious + 10) % lWrap : lPrevious + 10;
            const bool bNext = lPrevious < 0 || lCounts == lNext;
            ASSERT_TRUE(fields[0] == std::to_string(nRows) && (bNext || (bLast && lCounts == lPrevious)))
                << "row " << *row << " after " << RampValueText(lPrevious);
            lPrevious = lCounts;
        }
        EXPECT_EQ(nRows, iRecords + 1) << "a row for each record sent and the end point";
    }
    // A cycle's rows: from a value at the threshold on, the sawtooth's values one after the other in N·m
    // with two decimals; the end point repeats or continues them.
    static void CheckCycleRows(const std::string& strValues)
    {
        const std::vector<std::string> lines = SplitLines(strValues, "\r\n");
        auto row = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
        ASSERT_NE(row, lines.end()) << strValues;
        ++row;
        ASSERT_NE(row, lines.end());
        const std::vector<std::string> first = SplitFields(*row, ';');
        ASSERT_EQ(first.size(), 2u) << *row;
        const long lFirst = std::lround(ParseValue(first[1]) * 1000.0);
        EXPECT_GE(lFirst, 1000) << *row;
        EXPECT_LE(lFirst, 1200) << *row;
        int nRows = 0;
        for (; row != lines.end() && !row->empty(); ++row, ++nRows)
        {
            const bool bLast = row + 1 == lines.end() || (row + 1)->empty();
            const long lCounts = lFirst + 10L * nRows;
            if (*row == std::to_string(nRows) + ";" + RampValueText(lCounts) + ";" ||
                (bLast && *row == std::to_string(nRows) + ";" + RampValueText(lCounts - 10) + ";"))
                continue;
            ADD_FAILURE() << "row " << *row << " where " << RampValueText(lCounts) << " was sent";
            return;
        }
        EXPECT_GE(nRows, CYCLE_VALUES);
    }
    std::vector<std::string> Log() { return CSimClient::LogEntries(m_sim.GetLog()); }
    // Automatic values into the test's folder, a ramp on channel A, the panel in front.
    void PrepareRun()
    {
        ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, m_strFolder));
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    }
    // The run Start began: its stream starts, the status says it measures and no message comes until the
    // sensor has sent RUN_RECORDS_BEFORE_STOP records; after Stop its value file has a row for every record.
    void CheckTheRunRecordsEveryValue()
    {
        ASSERT_TRUE(WaitForLog("the stream's start", STREAM_START)) << m_program.LastError();
        const std::string strMeasuring = LangText(IDS_STATUS_MEASURING);
        bool bMeasured = false;
        std::string strStatus;
        HWND hBox = nullptr;
        ASSERT_TRUE(m_program.WaitFor("the run's records", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&]
                                      {
                                          strStatus = CProgramHarness::GetText(m_hStatusBar);
                                          bMeasured |= strStatus == strMeasuring;
                                          hBox = m_program.FindWindow(CProgramHarness::Dialog());
                                          return hBox != nullptr ||
                                                 (bMeasured && strStatus != strMeasuring) ||
                                                 StreamedRecords() >= RUN_RECORDS_BEFORE_STOP;
                                      }))
            << m_program.LastError() << "; status \"" << strStatus << "\"";
        ASSERT_EQ(hBox, nullptr) << "a message in the run: " << m_program.MessageBoxText(hBox);
        ASSERT_EQ(strStatus, strMeasuring)
            << "the run ended; the sensor's stream " << CSimClient::FindValue(m_sim.GetState(), "stream")
            << ", the last " << CSimClient::FindValue(m_sim.GetState(), "last_stream");
        ASSERT_NO_FATAL_FAILURE(StopAndCheckEveryRecordIsARow());
        EXPECT_EQ(nullptr, m_program.FindWindow(CProgramHarness::Dialog())) << "no message";
    }
    // Stop pressed: once the run's value file is complete, it has a row for every record the sensor sent.
    void StopAndCheckEveryRecordIsARow()
    {
        ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
        std::vector<std::string> values;
        ASSERT_TRUE(m_program.WaitFor("the value file", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&]
                                      { return !(values = FolderFiles(m_strFolder, "TAB*.csv")).empty(); }));
        ASSERT_EQ(values.size(), 1u);
        std::string strValues;
        ASSERT_TRUE(WaitForEndText(values[0], strValues)) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(CheckSuccessiveRows(strValues, RecordsAtLastStop(), 0));
    }
    // The message of a file that cannot be opened.
    static std::string CannotOpenMessage(const std::string& strFile)
    {
        return Text(IDS_FILE_CANNOT_OPEN) + " '" + strFile + "' " + Text(IDS_FILE_CANNOT_OPEN_END);
    }
    // The message of a file saved by hand that cannot be written, with the system's reason.
    static std::string SaveFailedMessage(const std::string& strFile, DWORD dwError)
    {
        std::string strBefore = Text(IDS_FILE_CANNOT_OPEN);
        strBefore.erase(strBefore.find_last_not_of(' ') + 1);
        return strBefore + " '" + strFile + "' " + Text(IDS_FILE_SAVE_FAILED_END) + " " + SystemText(dwError);
    }
    // The rows of a measured-value file section: number, value of channel A; checked against the ramp.
    void CheckRows(const std::vector<std::string>& lines, size_t& nLine, int& nRows)
    {
        nRows = 0;
        double dPrevious = 0.0;
        for (; nLine < lines.size() && !lines[nLine].empty(); ++nLine)
        {
            const std::vector<std::string> fields = SplitFields(lines[nLine], ';');
            ASSERT_EQ(fields.size(), 2u) << lines[nLine];
            EXPECT_EQ(fields[0], std::to_string(nRows));
            ASSERT_GT(fields[1].size(), 5u);
            EXPECT_EQ(fields[1].substr(fields[1].size() - 4), " N\xB7m") << lines[nLine];
            EXPECT_EQ(fields[1].find(','), fields[1].size() - 7) << "two decimals: " << lines[nLine];
            const double dValue = ParseValue(fields[1]);
            // The ramp rises 0.01 N·m a record; the extra last point repeats or continues it.
            if (nRows > 0 && nLine + 1 < lines.size() && !lines[nLine + 1].empty())
            {
                EXPECT_NEAR(dValue - dPrevious, 0.01, 1e-9) << lines[nLine];
            }
            dPrevious = dValue;
            ++nRows;
        }
    }

    // The save dialog of command 10001 (measured values) or 10002 (diagram) answered with strPath; further
    // prompts (replace, create) with Yes.
    void SaveAs(UINT nCommand, const std::string& strPath)
    {
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, nCommand)) << m_program.LastError();
        HWND hDialog = m_program.WaitForMessageBox();
        ASSERT_TRUE(hDialog) << m_program.LastError();
        // The file name field: the edit inside the explorer style's combo box, or the old style's edit.
        HWND hName = ::GetDlgItem(hDialog, 0x47c);
        while (hName != nullptr && ::GetWindow(hName, GW_CHILD) != nullptr)
            hName = ::GetWindow(hName, GW_CHILD);
        if (hName == nullptr)
            hName = ::GetDlgItem(hDialog, 0x480);
        ASSERT_TRUE(m_program.SetEditText(hName, strPath)) << m_program.LastError();
        ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        m_program.WaitFor("the save dialog to close", 5000,
                          [&]
                          {
                              if (!::IsWindow(hDialog))
                                  return true;
                              for (HWND hPrompt : m_program.TopWindows(CProgramHarness::Dialog()))
                              {
                                  if (hPrompt != hDialog && ::GetDlgItem(hPrompt, IDYES) != nullptr)
                                      ::PostMessageA(hPrompt, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
                              }
                              return false;
                          });
        if (::IsWindow(hDialog))
        {
            m_program.SaveScreenshot(hDialog, "storage_save_dialog");
            std::string strControls;
            for (HWND h = ::GetWindow(hDialog, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            {
                char szClass[64] = {};
                ::GetClassNameA(h, szClass, sizeof(szClass));
                strControls += std::to_string(::GetDlgCtrlID(h)) + ":" + szClass + ":" +
                               CProgramHarness::GetText(h) + " ";
            }
            FAIL() << "the save dialog stays open: " << strControls;
        }
    }

    std::string m_strFolder;
};
} // namespace program_storage
