// Files and printouts of the running program that are either right or reported: stored documentation
// records holding codes outside their tables (read as their defaults, the files written with them read by
// Python's csv module through the test app_file_failures), a drive that fills up during automatic storage
// into one file (mounted small by that test), a manual save into a missing folder and a print whose
// diagram picture cannot be written (each reported with the system's reason), a trigger start whose
// automatic file's folder cannot be made, a close or a stop during a measurement whose automatic picture
// cannot be written (the message alone over the main window), and entries on the settings page the
// program would not use.
#include "ProgramStorageFixture.h"

#include "framework/AfxRes.h"
#include "shell/CEnvironment.h"
#include "storage/CReportPrinter.h"
#include "storage/DocumentationStruct.h"
#include "support/BuildTreePath.h"
#include "support/SystemText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <vector>

using namespace program_storage;

namespace
{
bool WriteFileText(const std::string& strPath, const std::string& strText)
{
    HANDLE hFile = ::CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD dwWritten = 0;
    const bool bWritten =
        hFile != INVALID_HANDLE_VALUE &&
        ::WriteFile(hFile, strText.data(), static_cast<DWORD>(strText.size()), &dwWritten, nullptr) &&
        dwWritten == strText.size();
    if (hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(hFile);
    return bWritten;
}

// Fills the drive of strPath up to its last nFreeBytes (whole 4 KB blocks): a file of blocks written until
// the drive refuses one, then shortened by the room to leave.
bool FillDrive(const std::string& strPath, DWORD nFreeBytes)
{
    HANDLE hFile = ::CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const std::string strBlock(4096, 'x');
    LONGLONG llLength = 0;
    DWORD dwWritten = 0;
    // A drive of the test is small; the bound keeps a drive that is not from looping on.
    while (llLength < (64LL << 20) &&
           ::WriteFile(hFile, strBlock.data(), static_cast<DWORD>(strBlock.size()), &dwWritten, nullptr) &&
           dwWritten == strBlock.size())
        llLength += dwWritten;
    LARGE_INTEGER liEnd;
    liEnd.QuadPart = (llLength / 4096) * 4096 - nFreeBytes;
    const bool bFilled = llLength < (64LL << 20) && liEnd.QuadPart > 0 &&
                         ::SetFilePointerEx(hFile, liEnd, nullptr, FILE_BEGIN) && ::SetEndOfFile(hFile);
    ::CloseHandle(hFile);
    return bFilled;
}

bool IsRow(const std::string& strLine)
{
    return !strLine.empty() && strLine[0] >= '0' && strLine[0] <= '9';
}

// What the test printers have printed so far.
std::vector<std::string> PrinterFiles()
{
    std::vector<std::string> files;
    for (const char* pszPort : {"port300.ps", "port600.ps"})
        files.push_back(ReadWholeFile(SessionPath((std::string("printer/") + pszPort).c_str()).GetString()));
    return files;
}

// A window shows something when a visible window of some size lies in it other than a dock bar, the
// container bars sit in (a floating frame whose bar has left keeps its dock bar alone).
bool ShowsSomething(HWND hWnd)
{
    bool bShows = false;
    ::EnumChildWindows(
        hWnd,
        [](HWND hChild, LPARAM lParam) -> BOOL
        {
            bool& bFound = *reinterpret_cast<bool*>(lParam);
            const int iId = ::GetDlgCtrlID(hChild);
            RECT rc;
            bFound = ::IsWindowVisible(hChild) && ::GetWindowRect(hChild, &rc) && !::IsRectEmpty(&rc) &&
                     (iId < AFX_IDW_DOCKBAR_TOP || iId > AFX_IDW_DOCKBAR_FLOAT);
            return !bFound;
        },
        reinterpret_cast<LPARAM>(&bShows));
    return bShows;
}
} // namespace

class ProgramFileFailures : public ProgramStorageTest
{
protected:
    void TearDown() override
    {
        ProgramStorageTest::TearDown();
        ::RemoveDirectoryA(DiagramPicture().c_str());
    }
    static std::string DiagramPicture() { return CProgramHarness::MakerFolder() + "\\TEMP_DIAGRAM.bmp"; }
    // A measurement of about dwMs that is stopped; the message that comes when its files are written is
    // returned (answered with OK), and the panel is back to ready.
    std::string MeasureWithMessage(DWORD dwMs)
    {
        std::string strMessage;
        EXPECT_TRUE(ShowPanel()) << m_program.LastError();
        EXPECT_TRUE(m_sim.ClearLog());
        EXPECT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        EXPECT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
        // The length of the measurement, not a wait for the program.
        ::Sleep(dwMs);
        EXPECT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
        HWND hBox = m_program.WaitForMessageBox(15000);
        EXPECT_TRUE(hBox) << m_program.LastError();
        if (hBox == nullptr)
            return strMessage;
        strMessage = m_program.MessageBoxText(hBox);
        EXPECT_TRUE(m_program.SaveScreenshot(hBox, "write_failed_message")) << m_program.LastError();
        EXPECT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
        EXPECT_TRUE(m_program.WaitFor("the panel ready", 15000,
                                      [&] { return ::IsWindowEnabled(Control(IDC_PANEL_START)) != FALSE; }))
            << m_program.LastError();
        EXPECT_EQ(m_program.FindWindow(CProgramHarness::Dialog()), nullptr) << "a second message";
        return strMessage;
    }
    // Automatic diagram storage with its own index into the test's folder, a measurement started, and
    // the folder replaced by a file of its name: the measurement's picture cannot be written.
    void StartMeasuringIntoAFolderThatAFileReplaces()
    {
        ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
        const std::string& strFolder = m_strFolder;
        ::DeleteFileA(strFolder.c_str());
        ASSERT_TRUE(::CreateDirectoryA(strFolder.c_str(), nullptr));
        ASSERT_NO_FATAL_FAILURE(ChooseIndexedPictures(strFolder));
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_sim.ClearLog());
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
        ASSERT_TRUE(::RemoveDirectoryA(strFolder.c_str()));
        ASSERT_TRUE(WriteFileText(strFolder, "a file in the folder's place"));
    }
    // The message that the picture, named with the index the program gave it, cannot be saved.
    void ExpectPictureNotSaved(HWND hBox)
    {
        const std::string strText = m_program.MessageBoxText(hBox);
        const std::string strExpected = SaveFailedMessage(m_strFolder + "\\", ERROR_PATH_NOT_FOUND);
        const std::string strBefore = strExpected.substr(0, strExpected.find('\'') + 1) + m_strFolder + "\\";
        const std::string strAfter = ".bmp" + strExpected.substr(strExpected.rfind("' "));
        EXPECT_EQ(strText.rfind(strBefore, 0), 0u) << strText;
        EXPECT_TRUE(strText.size() > strAfter.size() &&
                    strText.compare(strText.size() - strAfter.size(), strAfter.size(), strAfter) == 0)
            << strText;
    }
    // The titles of the program's visible top-level windows other than hExcept that show nothing.
    std::string EmptyWindows(HWND hExcept) const
    {
        std::string strTitles;
        for (HWND hWnd : m_program.TopWindows(CProgramHarness::WindowQuery()))
        {
            if (hWnd != hExcept && !ShowsSomething(hWnd))
                strTitles += "\"" + CProgramHarness::GetText(hWnd) + "\" ";
        }
        return strTitles;
    }
};

// Records of another version or an edited registry: valid check sums, codes outside their tables (and a
// clashing separator pair). The page shows the defaults the program uses, and the file of a measurement
// is written with them: app_file_failures reads it with Python's csv module, one row per record.
TEST_F(ProgramFileFailures, StoredRecordsWithCodesOutsideTheirTablesAreReadAsTheirDefaults)
{
    ASSERT_NO_FATAL_FAILURE(RunOnce());
    std::vector<BYTE> stored;
    ASSERT_TRUE(CProgramHarness::ReadBinary("DespiteReset", "DocumentationStruct", stored));
    ASSERT_EQ(stored.size(), sizeof(DocumentationStruct));
    const struct
    {
        const char* pszFolder;
        int32_t aiCodes[7]; // line end, column, decimal, values, results, diagrams, diagram size
        const char* pszColumn;
        const char* pszDecimal;
    } cases[] = {
        // German interface and locale: ";" and ",".
        {"records_all", {99, -5, 1000000, 12345, -1, 7, -100}, "[;]", "[,]"},
        // "." with ".": the column separator becomes ",".
        {"records_clash", {0, 3, 1, 0, 0, 0, 1}, ",", "."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszFolder);
        DocumentationStruct docu;
        std::memcpy(&docu, stored.data(), sizeof(docu));
        int32_t* const apiCode[7] = {&docu.iLineEnd,
                                     &docu.iColumnSeparator,
                                     &docu.iDecimalSeparator,
                                     &docu.sAutoStorageMW.iSelected,
                                     &docu.sAutoStorageIONIO.iSelected,
                                     &docu.sAutoStorageDM.iSelected,
                                     &docu.iDiagramSize};
        for (int i = 0; i < 7; ++i)
            *apiCode[i] = c.aiCodes[i];
        CEnvironment::CheckStructSum(&docu, sizeof(docu), &docu.iSizeOfStruct, &docu.iSumOfStruct,
                                     &docu.iWeightedSumOfStruct, 1);
        ASSERT_TRUE(CProgramHarness::WriteBinary(
            "DespiteReset", "DocumentationStruct",
            std::vector<BYTE>(reinterpret_cast<BYTE*>(&docu), reinterpret_cast<BYTE*>(&docu + 1))));
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
        EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_LINE_END)), "[CRLF]");
        EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_COLUMN_SEP)), c.pszColumn);
        EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_DECIMAL_SEP)), c.pszDecimal);
        EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_MW_AUTO)), Text(IDS_DOCU_STORAGE_NONE));
        EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_IONIO_AUTO)), Text(IDS_DOCU_STORAGE_NONE));
        EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_DM_AUTO)), Text(IDS_DOCU_STORAGE_NONE));
        EXPECT_EQ(CProgramHarness::GetText(DocuControl(IDC_DOCU_DM_SIZE)), Text(IDS_DOCU_SIZE_NORMAL));
        EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, c.pszFolder)) << m_program.LastError();
        const std::string strFolder = std::string(ROOT) + "\\" + c.pszFolder;
        RemoveFolder(strFolder);
        ASSERT_TRUE(m_sim.SetRamp('A', -2000, 10));
        ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, strFolder));
        ASSERT_NO_FATAL_FAILURE(Measure());
        EXPECT_EQ(FolderFiles(strFolder, "TAB*.csv").size(), 1u);
        m_program.Kill();
    }
}

// The drive fills up while the rows of a measurement go into the one file of all measurements (a small
// drive that app_file_failures mounts, named by TQ5_FULL_DRIVE): one message names the file and the
// system's reason, the earlier contents stay, the file ends at a whole row without closing text, and the
// next measurement, with room again, starts on a fresh line.
TEST_F(ProgramFileFailures, FullDriveKeepsWholeRowsAndTellsOnceWhichFileAndWhy)
{
    const char* pszDrive = std::getenv("TQ5_FULL_DRIVE");
    if (pszDrive == nullptr)
        GTEST_SKIP() << "no small drive mounted (TQ5_FULL_DRIVE)";
    const std::string strDrive = pszDrive;
    for (const std::string& strFile : FolderFiles(strDrive, "*"))
        ::DeleteFileA(strFile.c_str());
    const std::string strFile = strDrive + "\\TAB.csv";
    const std::string strEarlier = "earlier contents\r\n";
    ASSERT_TRUE(WriteFileText(strFile, strEarlier));
    ASSERT_TRUE(FillDrive(strDrive + "\\filler", 4096));
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_ONE_FILE, strDrive));
    // Three seconds at 200 values a second: more rows than the drive holds.
    EXPECT_EQ(MeasureWithMessage(3000), Text(IDS_FILE_WRITE_FAILED) + " '" + strFile + "' " +
                                            Text(IDS_FILE_WRITE_FAILED_END) + " " +
                                            SystemText(ERROR_DISK_FULL));
    const std::string strFull = ReadWholeFile(strFile);
    ASSERT_EQ(strFull.rfind(strEarlier, 0), 0u);
    ASSERT_GE(strFull.size(), 2u);
    EXPECT_EQ(strFull.substr(strFull.size() - 2), "\r\n") << "a torn row";

    ASSERT_TRUE(::DeleteFileA((strDrive + "\\filler").c_str()));
    ASSERT_NO_FATAL_FAILURE(Measure(500));
    const std::string strText = ReadWholeFile(strFile);
    ASSERT_EQ(strText.rfind(strFull, 0), 0u) << "the file keeps what it had";
    const std::vector<std::string> lines = SplitLines(strText.substr(strEarlier.size()), "\r\n");
    const std::string strDashes(55, '-');
    ASSERT_EQ(lines[0], strDashes);
    const auto column = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
    ASSERT_NE(column, lines.end());
    size_t nLine = static_cast<size_t>(column - lines.begin()) + 1;
    int nRows = 0;
    for (; nLine < lines.size() && IsRow(lines[nLine]); ++nLine, ++nRows)
    {
        const std::vector<std::string> fields = SplitFields(lines[nLine], ';');
        ASSERT_EQ(fields.size(), 2u) << lines[nLine];
        EXPECT_EQ(fields[0], std::to_string(nRows));
        EXPECT_EQ(fields[1].substr(fields[1].size() - 4), " N\xB7m") << lines[nLine];
    }
    EXPECT_GT(nRows, 50) << "the rows that fitted";
    ASSERT_LT(nLine, lines.size());
    EXPECT_EQ(lines[nLine], strDashes) << "no closing text; the next measurement on a fresh line";
    const auto second =
        std::find(lines.begin() + static_cast<long>(nLine), lines.end(), "#;Kanal A (N\xB7m);");
    ASSERT_NE(second, lines.end());
    nLine = static_cast<size_t>(second - lines.begin()) + 1;
    ASSERT_NO_FATAL_FAILURE(CheckRows(lines, nLine, nRows));
    EXPECT_GT(nRows, 10);
    ASSERT_LT(nLine + 2, lines.size());
    EXPECT_EQ(lines[nLine + 2].rfind("Stopp (Datum Uhrzeit Dauer):;", 0), 0u) << lines[nLine + 2];
}

// A manual save of the measured values or of the diagram into a folder that does not exist says so,
// naming the file and the system's reason, and writes nothing.
TEST_F(ProgramFileFailures, ManualSaveIntoAMissingFolderSaysSoAndWritesNothing)
{
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(Measure(300));
    const struct
    {
        UINT nCommand;
        const char* pszFile;
    } saves[] = {{ID_FILE_SAVE_MEASURED_VALUES, "manual.csv"}, {ID_FILE_SAVE_DIAGRAM, "manual.bmp"}};
    for (const auto& save : saves)
    {
        const std::string strFile = m_strFolder + "\\missing\\" + save.pszFile;
        ASSERT_NO_FATAL_FAILURE(SaveAs(save.nCommand, strFile));
        ASSERT_NO_FATAL_FAILURE(AnswerMessage(SaveFailedMessage(strFile, ERROR_PATH_NOT_FOUND)));
    }
    EXPECT_FALSE(CEnvironment::FileExists((m_strFolder + "\\missing").c_str()));
    EXPECT_TRUE(m_program.WaitForText(m_hStatusBar, ProgramText(IDS_STATUS_READY, m_iLanguage)));
}

// A diagram picture that cannot be written: the message, and no report follows (no paper note, no print
// dialog, the test printers' files unchanged). The next command the operator gives is the next window.
TEST_F(ProgramFileFailures, PrintWithAnUnwritableDiagramPictureShowsTheMessageAndPrintsNothing)
{
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(Measure(300));
    // A folder in the picture's place: the picture can be neither deleted nor written.
    ::DeleteFileA(DiagramPicture().c_str());
    ASSERT_TRUE(::CreateDirectoryA(DiagramPicture().c_str(), nullptr));
    const std::vector<std::string> printed = PrinterFiles();
    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_FILE_PRINT_REPORT));
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(SaveFailedMessage(DiagramPicture(), ERROR_ACCESS_DENIED)));

    // The save command: its dialog must be the only window that comes (a report would have shown its
    // paper note first, synchronously after the message).
    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_FILE_SAVE_MEASURED_VALUES));
    HWND hSave = nullptr;
    ASSERT_TRUE(m_program.WaitFor("the save dialog", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      for (HWND hWnd : m_program.TopWindows(CProgramHarness::Dialog()))
                                      {
                                          if (::GetDlgItem(hWnd, 0x47c) || ::GetDlgItem(hWnd, 0x480))
                                              hSave = hWnd;
                                      }
                                      return hSave != nullptr;
                                  }))
        << m_program.LastError();
    for (HWND hWnd : m_program.TopWindows(CProgramHarness::Dialog()))
        EXPECT_EQ(hWnd, hSave) << "another window: " << m_program.MessageBoxText(hWnd);
    ::PostMessageA(hSave, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(m_program.WaitFor("the save dialog closed", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return !::IsWindow(hSave); }));
    EXPECT_EQ(PrinterFiles(), printed);
}

// A level trigger whose start event cannot make the folder of the automatic measured-value file (its parent
// is missing): the message comes at the start event, and nothing else comes under it, held for a while, or
// after OK. The measurement runs on waiting for its stop event, as the status says: the sensor streams on
// and Stop is enabled.
TEST_F(ProgramFileFailures, ATriggerStartWhoseFolderCannotBeMadeIsToldAloneAndTheMeasurementRunsOn)
{
    constexpr DWORD BOX_HELD_MS = 5000;
    constexpr DWORD NO_BOX_AFTER_MS = 5000;
    ASSERT_TRUE(m_sim.SetConstant('A', -3000));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    const std::string strFolder = m_strFolder + "\\missing\\values";
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_OWN_INDEX, strFolder));
    // A start when channel A rises over 1 N·m, a stop after more values than the test takes.
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    for (const auto& combo : {std::pair{IDC_ADJ_START_SOURCE, Text(IDS_CHANNEL_A)},
                              std::pair{IDC_ADJ_START_DIRECTION, Text(IDS_OVER_RUN)},
                              std::pair{IDC_ADJ_STOP_SOURCE, Text(IDS_MEASURE_COUNT)}})
        ASSERT_TRUE(m_program.SelectComboItem(Control(combo.first), combo.second)) << m_program.LastError();
    ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_START_VALUE), "1")) << m_program.LastError();
    ASSERT_TRUE(m_program.SetEditText(Control(IDC_ADJ_COUNT), "100000")) << m_program.LastError();
    ASSERT_TRUE(ShowPanel()) << m_program.LastError();
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_TRIGGER)) << m_program.LastError();
    ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
    ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, Text(IDS_STATUS_WAIT_FOR_TRIGGER_START)))
        << m_program.LastError();

    // From -3 N·m up by 2 N·m a second at 200 values a second: two seconds below the level, then over it.
    ASSERT_TRUE(m_sim.SetRamp('A', -3000, 10));
    HWND hBox = m_program.WaitForMessageBox();
    ASSERT_TRUE(hBox) << m_program.LastError();
    EXPECT_EQ(m_program.MessageBoxText(hBox),
              Text(IDS_FOLDER_FAILED_BEFORE) + " '" + strFolder + "' " + Text(IDS_FOLDER_FAILED_AFTER));
    std::string strOther;
    const auto otherBox = [&]
    {
        for (HWND hWnd : m_program.TopWindows(CProgramHarness::Dialog()))
        {
            if (hWnd != hBox)
                strOther = m_program.MessageBoxText(hWnd);
        }
        return !strOther.empty();
    };
    EXPECT_FALSE(m_program.WaitFor("another box", BOX_HELD_MS, otherBox))
        << "under the message: " << strOther;
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_FALSE(m_program.WaitFor("another box", NO_BOX_AFTER_MS, otherBox)) << "after OK: " << strOther;

    EXPECT_EQ(CProgramHarness::GetText(m_hStatusBar), Text(IDS_STATUS_WAIT_FOR_TRIGGER_STOP));
    EXPECT_TRUE(::IsWindowEnabled(Control(IDC_PANEL_STOP)));
    EXPECT_TRUE(WaitForRecords(StreamedRecords() + 1, 5000))
        << m_program.LastError() << "; simulator: " << m_sim.GetState();
}

// Automatic diagram storage into a folder that a file of its name replaces during the measurement, and the
// program closed during it: the measurement ends, and the message that its picture was not written comes
// up with the main window alive as its owner. Held for a while, nothing ends under it; after OK the program
// ends.
TEST_F(ProgramFileFailures, AProgramClosedDuringAMeasurementEndsOnlyOnceItsMessageIsAnswered)
{
    constexpr DWORD BOX_HELD_MS = 5000;
    ASSERT_NO_FATAL_FAILURE(StartMeasuringIntoAFolderThatAFileReplaces());
    ASSERT_TRUE(::PostMessageA(m_hFrame, WM_CLOSE, 0, 0));
    HWND hBox = nullptr;
    EXPECT_TRUE(m_program.WaitFor("a message or the program's end", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      hBox = m_program.FindWindow(CProgramHarness::Dialog());
                                      return hBox != nullptr || !m_program.IsRunning();
                                  }));
    ::DeleteFileA(m_strFolder.c_str());
    ASSERT_TRUE(hBox) << "the program ended without a message";
    ExpectPictureNotSaved(hBox);
    EXPECT_EQ(::GetWindow(hBox, GW_OWNER), m_hFrame);
    EXPECT_FALSE(m_program.WaitFor("the program's end under the message", BOX_HELD_MS,
                                   [&] { return !::IsWindow(hBox) || !::IsWindow(m_hFrame); }));
    EXPECT_TRUE(m_program.SaveScreenshot(hBox, "close_waits_for_message")) << m_program.LastError();
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForExit()) << m_program.LastError();
}

// The same picture that cannot be written at a Stop: the diagram bar, floated for the picture and docked
// back, leaves no empty floating frame over the main window while the message is up (the program does not
// idle under it).
TEST_F(ProgramFileFailures, AStopWhosePictureCannotBeSavedLeavesNoEmptyWindowUnderItsMessage)
{
    constexpr DWORD BOX_HELD_MS = 3000;
    ASSERT_NO_FATAL_FAILURE(StartMeasuringIntoAFolderThatAFileReplaces());
    EXPECT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
    HWND hBox = m_program.WaitForMessageBox();
    ::DeleteFileA(m_strFolder.c_str());
    ASSERT_TRUE(hBox) << m_program.LastError();
    ExpectPictureNotSaved(hBox);
    std::string strEmpty = EmptyWindows(hBox);
    EXPECT_EQ(strEmpty, "");
    EXPECT_FALSE(m_program.WaitFor("an empty window under the message", BOX_HELD_MS,
                                   [&] { return !(strEmpty = EmptyWindows(hBox)).empty(); }))
        << strEmpty;
    EXPECT_TRUE(m_program.SaveScreenshot(hBox, "picture_message_alone")) << m_program.LastError();
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitFor("the panel ready", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return ::IsWindowEnabled(Control(IDC_PANEL_START)) != FALSE; }))
        << m_program.LastError();
}

// Entries the program would not use: an averaging count outside 1 to 9999 becomes the nearest allowed
// one and the field shows it; a limit that is no number is refused in its field, which keeps its last
// valid value, and the operator is told.
TEST_F(ProgramFileFailures, EntriesTheProgramWouldNotUseAreCorrectedWhereTheyAreTyped)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_TRUE(ShowSettings()) << m_program.LastError();
    HWND hAveraging = Control(IDC_ADJ_AVERAGING);
    const struct
    {
        const char* pszTyped;
        const char* pszShown;
    } counts[] = {{"99999999999", "9999"}, {"65536", "9999"}, {"1,5", "1"}, {"0", "1"}, {"250", "250"}};
    for (const auto& c : counts)
    {
        ASSERT_TRUE(m_program.SetEditText(hAveraging, c.pszTyped)) << m_program.LastError();
        EXPECT_EQ(CProgramHarness::GetText(hAveraging), c.pszShown) << c.pszTyped;
    }
    EXPECT_EQ(CProgramHarness::GetText(Control(IDC_ADJ_AVERAGING_UNIT)), Text(IDS_AVERAGING_VALUES));

    ASSERT_NO_FATAL_FAILURE(SetCondition("0", "1,5"));
    HWND hUpper = Control(IDC_ADJ_UPPER1);
    // The text as pasted: the field's change shows the message while the paste waits.
    auto paste = std::async(std::launch::async, [&] { return m_program.SetEditText(hUpper, "1.5abc"); });
    HWND hBox = m_program.WaitForMessageBox();
    ASSERT_TRUE(hBox) << m_program.LastError();
    EXPECT_EQ(m_program.MessageBoxText(hBox), Text(IDS_LIMIT_NOT_A_NUMBER));
    EXPECT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    EXPECT_TRUE(paste.get()) << m_program.LastError();
    EXPECT_EQ(CProgramHarness::GetText(hUpper), "1,5");
}
