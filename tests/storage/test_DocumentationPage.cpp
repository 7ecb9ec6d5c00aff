// The documentation page on a view of its own with a stand-in main frame: its defaults and combo boxes,
// typed input filtered, the uncertainty option following the sensor, the checks before leaving it, and
// its building blocks of the files (names, header lines, end text).
#include "storage/CDlgDocumentation.h"

#include "measurement/CMeasurementFormat.h"
#include "measurement/MeasureFakes.h"
#include "protocol/Language.h"
#include "resources/resource.h"
#include "resources/resource_storage.h"
#include "sensorpages/CDlgSensorCalibration.h"
#include "shell/ShellMessages.h"
#include "storage/DocumentationStruct.h"
#include "storage/StorageTexts.h"
#include "support/FakePageHost.h"
#include "support/ModalScript.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestApp.h"
#include "measurement/StoredRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Reads every item's text in list order, so a combo box can be compared with an expected vector
// whose index 0 is the first entry.
std::vector<std::string> ComboTexts(CComboBox& combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CString str;
        combo.GetLBText(i, str);
        texts.push_back(str.GetString());
    }
    return texts;
}

// Each test gets a fresh page on a plain window with a fake host and a fake clock, in the state
// the page has once its language texts are loaded.
class DocumentationPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_view.Create(800, 600));
        // Set before Create: the default values directory is this path with "\\TQ5" appended (see
        // FirstStartTakesTheDefaults).
        m_host.GetEnvironment().m_strPathUserNameOwnFiles = "C:\\users\\op\\Documents";
        m_page.SetPageHost(m_host);
        // The fake clock's m_tNow feeds the file stamps and the measurement start, so tests move
        // time by changing it.
        m_page.SetClock(&m_clock);
        ASSERT_TRUE(m_page.Create(IDD_DLG_DOCUMENTATION, &m_view));
        // Fills the labels and combo boxes in the host's language; the German test calls it again
        // after changing the language.
        ASSERT_TRUE(m_page.UpdateLanguageTexts());
    }

    // Members are destroyed in reverse order of declaration, so the page goes first and the host,
    // view and clock it uses outlive it.
    CFakePageHost m_host;
    CPlainWindow m_view;
    CFakeClock m_clock;
    CDlgDocumentation m_page;
};

// Continue on the storage note leaves its place to the calibration page's message dialogs.
TEST_F(DocumentationPage, NoteContinuedLeavesItsPlaceForTheCalibrationMessages)
{
    CDlgSensorCalibration calibration; // only its placement rectangle is used
    // The page finds the calibration page through the host's pointer set.
    m_host.m_sPointer.pDlgSensorCalibration = &calibration;
    CRect rcNote;
    ModalScript script;
    // When the note appears, its rectangle is recorded and IDOK is sent to it, which answers it
    // with Continue.
    script.Then("Advice",
                [&](HWND hNote)
                {
                    ::GetWindowRect(hNote, &rcNote);
                    ::SendMessageA(hNote, WM_COMMAND, IDOK, 0);
                });
    auto* pAuto = static_cast<CComboBox*>(m_page.GetDlgItem(IDC_DOCU_MW_AUTO));
    ASSERT_NE(nullptr, pAuto);
    // SetCurSel sends no CBN_SELCHANGE, so the notification the page reacts to is sent by hand
    // below.
    pAuto->SetCurSel(1);
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DOCU_MW_AUTO, CBN_SELCHANGE), (LPARAM)pAuto->m_hWnd);
    // Done confirms the note was shown and handled.
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(rcNote.IsRectEmpty());
    // The note takes the rectangle the calibration page keeps for its message dialogs.
    EXPECT_EQ(rcNote, calibration.m_rcMsgDlg);
}

TEST_F(DocumentationPage, FirstStartTakesTheDefaults)
{
    // No record is stored for the page (the records test removes its section), so each field
    // checked holds its default.
    const DocumentationStruct& rec = *m_page.m_psDocumentation;
    EXPECT_EQ(rec.iLineEnd, 0);
    // Column code 2 is ",", the English default; decimal code 1 is ".".
    EXPECT_EQ(rec.iColumnSeparator, 2) << "English: \",\"";
    EXPECT_EQ(rec.iDecimalSeparator, 1);
    EXPECT_EQ(rec.sAutoStorageMW.iSelected, 0);
    EXPECT_EQ(rec.sAutoStorageMW.bShowNote, 1);
    EXPECT_EQ(rec.sAutoStorageIONIO.bShowNote, 1);
    EXPECT_EQ(rec.iDiagramSize, 1);
    EXPECT_EQ(rec.bMwDateTime, 1);
    EXPECT_EQ(rec.bMwUnit, 1);
    EXPECT_STREQ(m_page.m_strMwTargetDirectory, "C:\\users\\op\\Documents\\TQ5");
    // The results and diagram prefixes are checked in the members, the values prefix in its edit
    // box.
    EXPECT_STREQ(m_page.m_strIoNioPrefix, "ERG");
    EXPECT_STREQ(m_page.m_strDmPrefix, "DGM");
    CString strPrefix;
    m_page.m_edMwPrefix.GetWindowText(strPrefix);
    EXPECT_STREQ(strPrefix, "TAB");
    // Option boxes by index: 0 headline, 2 uncertainty, 4 date and time.
    EXPECT_TRUE(m_page.m_chkOption[4].IsChecked()) << "date / time";
    EXPECT_FALSE(m_page.m_chkOption[0].IsChecked()) << "headline";
    // The language's default entries in brackets; the record's entries selected.
    const std::vector<std::string> columns = {"TAB", ";", "[,]", ".", "Space"};
    // Entries follow the codes 0 to 4; only the current language's default carries brackets.
    EXPECT_EQ(ComboTexts(m_page.m_cbColumnSeparator), columns);
    const std::vector<std::string> decimals = {",", "[.]"};
    EXPECT_EQ(ComboTexts(m_page.m_cbDecimalSeparator), decimals);
    EXPECT_EQ(m_page.m_cbColumnSeparator.GetCurSel(), 2);
    // Line end code 0 is the bracketed default.
    EXPECT_EQ(ComboTexts(m_page.m_cbLineEnd)[0], "[CRLF]");
    // One monitor: no "max" entry.
    EXPECT_EQ(ComboTexts(m_page.m_cbDiagramSize).front(), "normal");
    EXPECT_EQ(m_page.m_cbDiagramSize.GetCurSel(), 0);
}

TEST_F(DocumentationPage, GermanInterfaceBracketsItsOwnDefaults)
{
    // Changing the host's language and reloading the texts rebuilds the entries, so the brackets
    // move to the German defaults ";" and ",".
    m_host.m_iLanguage = LANGUAGE_GERMAN;
    ASSERT_TRUE(m_page.UpdateLanguageTexts());
    EXPECT_EQ(ComboTexts(m_page.m_cbColumnSeparator)[1], "[;]");
    EXPECT_EQ(ComboTexts(m_page.m_cbDecimalSeparator)[0], "[,]");
    CString strLabel;
    m_page.GetDlgItemText(IDC_DOCU_LINE_END_LABEL, strLabel);
    EXPECT_STREQ(strLabel, "Zeilenende:");
}

// A character outside the set is taken out as it is typed; a colon stays in a directory.
TEST_F(DocumentationPage, TypedPrefixAndDirectoryAreFiltered)
{
    // The caret stands after "TAB"; rejected input leaves it there, so the "X" below is appended.
    m_page.m_edMwPrefix.SetSel(3, 3);
    m_page.m_edMwPrefix.ReplaceSel(".");
    CString strText;
    m_page.m_edMwPrefix.GetWindowText(strText);
    EXPECT_STREQ(strText, "TAB");
    // The member follows the edit box as characters are accepted, without a separate data exchange
    // step.
    EXPECT_STREQ(m_page.m_strMwPrefix, "TAB");
    m_page.m_edMwPrefix.ReplaceSel("X");
    EXPECT_STREQ(m_page.m_strMwPrefix, "TABX");
    CEdit& dir = m_page.m_browseMw.GetEdit();
    // A directory accepts ":" but not "*"; the member again follows the text.
    dir.SetWindowText("D");
    dir.SetSel(1, 1);
    dir.ReplaceSel(":");
    EXPECT_STREQ(m_page.m_strMwTargetDirectory, "D:");
    dir.ReplaceSel("*");
    EXPECT_STREQ(m_page.m_strMwTargetDirectory, "D:");
}

TEST_F(DocumentationPage, UncertaintyOptionFollowsTheSensor)
{
    // The choice is set before the option is taken away, so its return can be seen.
    m_page.m_psDocumentation->bMwUncertainty = 1;
    // With (0, 0) the choice is cleared and the box disabled; (1, 0) keeps it cleared; (1, 1)
    // enables the box and brings the choice back.
    m_page.EnableUncertaintyOption(0, 0);
    EXPECT_EQ(m_page.m_psDocumentation->bMwUncertainty, 0);
    EXPECT_FALSE(m_page.m_chkOption[2].IsWindowEnabled());
    m_page.EnableUncertaintyOption(1, 0);
    EXPECT_EQ(m_page.m_psDocumentation->bMwUncertainty, 0);
    m_page.EnableUncertaintyOption(1, 1);
    EXPECT_EQ(m_page.m_psDocumentation->bMwUncertainty, 1) << "the choice comes back";
    EXPECT_TRUE(m_page.m_chkOption[2].IsChecked());
    EXPECT_TRUE(m_page.m_chkOption[2].IsWindowEnabled());
}

TEST_F(DocumentationPage, LeavingIsRefusedForIncompleteStorageOrEqualSeparators)
{
    // Message boxes are recorded instead of shown, so the refusals can be counted and read.
    ScriptedMessageBoxes boxes;
    // The defaults pass without any box.
    EXPECT_TRUE(m_page.CheckAutoStorageSettings());
    // Mode 2 with an empty directory leaves nothing counted in the summary, which makes the
    // settings incomplete.
    m_page.m_psDocumentation->sAutoStorageMW.iSelected = 2;
    m_page.m_strMwTargetDirectory.Empty();
    // UpdateStorageSummary recomputes m_iStorageSummary from the current modes and directories.
    m_page.UpdateStorageSummary();
    EXPECT_EQ(m_page.m_iStorageSummary, 0);
    EXPECT_FALSE(m_page.CheckAutoStorageSettings());
    m_page.m_strMwTargetDirectory = "C:\\x";
    // Code 3 is "." like decimal code 1, a clashing pair, so leaving is refused again with the
    // other message.
    m_page.m_psDocumentation->iColumnSeparator = 3;
    EXPECT_FALSE(m_page.CheckAutoStorageSettings());
    // One box per refusal: the first for the incomplete settings, the second for the equal
    // separators.
    ASSERT_EQ(boxes.Calls().size(), 2u);
    CString strIncomplete, strSeparators;
    // Each language's text sits at the base ID plus the language value.
    strIncomplete.LoadString(IDS_STORAGE_SETTINGS_INCOMPLETE + LANGUAGE_ENGLISH);
    strSeparators.LoadString(IDS_DOCU_SEPARATORS_EQUAL + LANGUAGE_ENGLISH);
    EXPECT_STREQ(boxes.Calls()[0].strText, strIncomplete);
    EXPECT_STREQ(boxes.Calls()[1].strText, strSeparators);
    EXPECT_EQ(boxes.Calls()[0].nType & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(DocumentationPage, FileNamesHeaderLinesAndEndText)
{
    // tm_mon counts from zero, so 1 appears as "02" in the stamp; tm_isdst -1 leaves daylight
    // saving to _mktime64, so the stamp reads back as the local time set here.
    tm tmStamp = {};
    tmStamp.tm_year = 2014 - 1900;
    tmStamp.tm_mon = 1;
    tmStamp.tm_mday = 5;
    tmStamp.tm_hour = 9;
    tmStamp.tm_min = 3;
    tmStamp.tm_sec = 7;
    tmStamp.tm_isdst = -1;
    m_clock.m_tNow = _mktime64(&tmStamp);
    // No file is expected in these directories, so each name takes counter 0000.
    m_page.m_strMwTargetDirectory = "Z:\\nowhere";
    m_page.m_strDmTargetDirectory = "Z:\\dgm";
    // Mode 0 builds both names: directory, prefix, the fourteen-digit stamp and a four-digit
    // counter, with no extension.
    m_page.BuildFileNames(0);
    EXPECT_STREQ(m_page.m_strMwFileName, "Z:\\nowhere\\TAB201402050903070000");
    EXPECT_STREQ(m_page.m_strMwPathPrefix, "Z:\\nowhere\\TAB");
    EXPECT_STREQ(m_page.m_strDmFileName, "Z:\\dgm\\DGM201402050903070000");
    // A minute later, mode 1 leaves the diagram name with its old stamp.
    m_clock.m_tNow += 60;
    m_page.BuildFileNames(1);
    EXPECT_STREQ(m_page.m_strDmFileName, "Z:\\dgm\\DGM201402050903070000") << "mode 1 keeps the stamp";

    CString strLines;
    // The two results header rows use the page's default "," separator and CRLF.
    m_page.BuildIoNioHeaderLines(strLines, LANGUAGE_ENGLISH);
    EXPECT_STREQ(strLines, "Date,Time,Test 1,,,Test 2,,,Common,\r\n"
                           "(Stop - Event),,Maximum Value,Unit,IO/NIO,Maximum Value,Unit,IO/NIO,IO/NIO,\r\n");
    CString strColumns;
    m_page.BuildColumnHeaderLine(strColumns, LANGUAGE_ENGLISH);
    EXPECT_STREQ(strColumns, "#,\r\n") << "no measurement settings: no value column";

    // The clock stands at 09:04:07 after the minute added above; the stop lies 3725 s later, that
    // is 1 h 2 min 5 s, giving 10:06:12 and the duration "(01:02:05)".
    m_page.m_tMeasureStart = m_clock.m_tNow;
    m_page.Documentation_SetStopTime(m_clock.m_tNow + 3725);
    CMeasurementFormat format;
    format.m_iLanguage = LANGUAGE_ENGLISH;
    format.m_strSeparator = ",";
    format.m_strLineEnd = "\r\n";
    EXPECT_STREQ(m_page.BuildEndOfStorageText(format),
                 "\r\n\r\nStop (Date Time Duration):,02/05/2014,10:06:12 AM,(01:02:05)\r\n\r\n\r\n");
    // A measurement's own language and separators, whatever the page says now.
    format.m_iLanguage = LANGUAGE_GERMAN;
    format.m_strSeparator = ";";
    format.m_strLineEnd = "\n";
    EXPECT_STREQ(m_page.BuildEndOfStorageText(format),
                 "\n\nStopp (Datum Uhrzeit Dauer):;05.02.2014;10:06:12 Uhr;(01:02:05)\n\n\n");
    CString strMeasurementLines;
    // The static form takes language, separator and line end from the format alone.
    CDlgDocumentation::BuildIoNioHeaderLines(strMeasurementLines, format);
    EXPECT_STREQ(strMeasurementLines,
                 "Datum;Zeit;Prüfung 1;;;Prüfung 2;;;Allgemein;\n"
                 "(Stop - Event);;Maximalwert;Einheit;IO/NIO;Maximalwert;Einheit;IO/NIO;IO/NIO;\n");
    // With the end text switched off the text is empty.
    format.m_bEndText = false;
    EXPECT_STREQ(m_page.BuildEndOfStorageText(format), "");
}

// The header of each file kind: the column part, and the values header kept for a manual save.
TEST_F(DocumentationPage, HeaderKinds)
{
    // Building the values header stores it in m_strHeaderText and sets the measurement start to
    // the clock's time; the header's last four characters are the column part "#," and CRLF.
    const CString strValues = m_page.BuildHeaderText(CDlgDocumentation::FILE_KIND_VALUES);
    EXPECT_EQ(std::string(strValues.GetString()).rfind("#,\r\n"), strValues.GetLength() - 4u);
    EXPECT_STREQ(m_page.m_strHeaderText, strValues);
    EXPECT_EQ(m_page.m_tMeasureStart, m_clock.m_tNow);
    // The results kind carries the results header rows and leaves the stored values header as it
    // was.
    const CString strResults = m_page.BuildHeaderText(CDlgDocumentation::FILE_KIND_RESULTS);
    EXPECT_NE(std::string(strResults.GetString()).find("(Stop - Event)"), std::string::npos);
    EXPECT_STREQ(m_page.m_strHeaderText, strValues) << "kind 1 leaves the values header";
    // Kind 2 has neither the column part nor the results rows.
    const CString strPlain = m_page.BuildHeaderText(2);
    EXPECT_EQ(std::string(strPlain.GetString()).find("#,"), std::string::npos);
    EXPECT_EQ(std::string(strPlain.GetString()).find("(Stop - Event)"), std::string::npos);
}

// Stored records whose check sums hold but whose codes lie outside their tables (another version of the
// program, an edited registry): each such code reads as its default, a clashing separator pair takes the
// clash rule's column separator, the record keeps its stored texts and its holding check sums (so the
// frame's check keeps it), and the page's combo boxes select what the program uses.
TEST(DocumentationPageRecords, CodesOutsideTheirTablesReadAsTheirDefaults)
{
    using Field = std::function<int32_t&(DocumentationStruct&)>;
    // Each accessor returns a reference, so one case table can write any of these fields and the
    // expected record can be built the same way.
    const Field lineEnd = [](DocumentationStruct& d) -> int32_t& { return d.iLineEnd; };
    const Field column = [](DocumentationStruct& d) -> int32_t& { return d.iColumnSeparator; };
    const Field decimal = [](DocumentationStruct& d) -> int32_t& { return d.iDecimalSeparator; };
    const Field values = [](DocumentationStruct& d) -> int32_t& { return d.sAutoStorageMW.iSelected; };
    const Field results = [](DocumentationStruct& d) -> int32_t& { return d.sAutoStorageIONIO.iSelected; };
    const Field diagrams = [](DocumentationStruct& d) -> int32_t& { return d.sAutoStorageDM.iSelected; };
    const Field size = [](DocumentationStruct& d) -> int32_t& { return d.iDiagramSize; };
    // A valid record with codes other than the defaults: LF, TAB, ".", own index, one file, same name, min.
    DocumentationStruct base;
    std::memset(&base, 0, sizeof(base));
    base = {3, 0, 1, {2, 1, {}}, {1, 1, {}}, {2}, 2, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct
    {
        const char* pszWhat;
        // A reference to one of the named accessors above, which outlive the table.
        const Field& field;
        int32_t iStored;
        int32_t iUsed; // English interface, locale without a separator of its own
    } cases[] = {
        {"line end 99", lineEnd, 99, 0},
        {"column separator -5", column, -5, 2},
        {"decimal separator 1000000", decimal, 1000000, 1},
        {"values storage 12345", values, 12345, 0},
        {"results storage -1", results, -1, 0},
        {"diagram storage 3", diagrams, 3, 0},
        {"diagram size -100", size, -100, 1},
        {"column separator equal to the decimal one", column, 3, 2},
    };
    // The stored values go with the test, so that the other tests find no record.
    struct SectionRemover
    {
        // The section is removed when the test ends, also when an ASSERT leaves it early.
        ~SectionRemover()
        {
            ::RegDeleteTreeA(HKEY_CURRENT_USER, CTestApp::GetProfilePath() + "\\DespiteReset");
        }
    } remover;
    CWinApp* pApp = AfxGetApp();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        // A fresh copy for each case, so only the one field lies outside its table.
        DocumentationStruct stored = base;
        c.field(stored) = c.iStored;
        // The check sums are recomputed after the change, so the record passes its check and only
        // the code is out of its table.
        StoreRecordCheckSums(stored);
        ASSERT_TRUE(pApp->WriteProfileBinary("DespiteReset", "DocumentationStruct",
                                             reinterpret_cast<LPBYTE>(&stored), sizeof(stored)));
        ASSERT_TRUE(pApp->WriteProfileString("DespiteReset", "MWPrefix", "MESS"));

        // New host, view and page for each case: the page reads the stored record when it is
        // created.
        CFakePageHost host;
        CPlainWindow view;
        ASSERT_TRUE(view.Create(800, 600));
        CDlgDocumentation page;
        page.SetPageHost(host);
        ASSERT_TRUE(page.Create(IDD_DLG_DOCUMENTATION, &view));
        ASSERT_TRUE(page.UpdateLanguageTexts());
        const DocumentationStruct& used = *page.m_psDocumentation;
        // Every field but the case's own must come through unchanged; that one must read as iUsed.
        DocumentationStruct expected = base;
        c.field(expected) = c.iUsed;
        EXPECT_EQ(used.iLineEnd, expected.iLineEnd);
        EXPECT_EQ(used.iColumnSeparator, expected.iColumnSeparator);
        EXPECT_EQ(used.iDecimalSeparator, expected.iDecimalSeparator);
        EXPECT_EQ(used.sAutoStorageMW.iSelected, expected.sAutoStorageMW.iSelected);
        EXPECT_EQ(used.sAutoStorageIONIO.iSelected, expected.sAutoStorageIONIO.iSelected);
        EXPECT_EQ(used.sAutoStorageDM.iSelected, expected.sAutoStorageDM.iSelected);
        EXPECT_EQ(used.iDiagramSize, expected.iDiagramSize);
        // The page leaves the stored sums holding, so the record still passes the frame's check.
        EXPECT_TRUE(HasValidRecordCheckSums(used));
        EXPECT_STREQ(page.m_strMwPrefix, "MESS") << "the stored texts are taken with the record";
        const std::pair<CKombiBox*, int32_t> shown[] = {
            {&page.m_cbLineEnd, used.iLineEnd},
            {&page.m_cbColumnSeparator, used.iColumnSeparator},
            {&page.m_cbDecimalSeparator, used.iDecimalSeparator},
            {&page.m_cbAutoMw, used.sAutoStorageMW.iSelected},
            {&page.m_cbAutoIoNio, used.sAutoStorageIONIO.iSelected},
            {&page.m_cbAutoDm, used.sAutoStorageDM.iSelected},
            {&page.m_cbDiagramSize, used.iDiagramSize}};
        // Each combo box's selected item carries the code in use as its item data, whatever its
        // index.
        for (const auto& [pCombo, iCode] : shown)
        {
            const int iSel = pCombo->GetCurSel();
            ASSERT_NE(iSel, CB_ERR);
            EXPECT_EQ(static_cast<int32_t>(pCombo->GetItemData(iSel)), iCode);
        }
        // Destroyed before the next case stores its record.
        page.DestroyWindow();
        view.DestroyWindow();
    }
    // A record that fails its check sums still fails them: the frame replaces it by the defaults.
    DocumentationStruct broken = base;
    // Flipping a bit of the struct sum after computing the sums makes this record fail its check,
    // unlike the cases above.
    broken.iLineEnd = 99;
    StoreRecordCheckSums(broken);
    broken.iSumOfStruct ^= 1;
    ASSERT_TRUE(pApp->WriteProfileBinary("DespiteReset", "DocumentationStruct",
                                         reinterpret_cast<LPBYTE>(&broken), sizeof(broken)));
    CFakePageHost host;
    CPlainWindow view;
    ASSERT_TRUE(view.Create(800, 600));
    CDlgDocumentation page;
    page.SetPageHost(host);
    ASSERT_TRUE(page.Create(IDD_DLG_DOCUMENTATION, &view));
    // The failing record is replaced by the defaults, line end code 0 among them.
    EXPECT_EQ(page.m_psDocumentation->iLineEnd, 0);
    // The replacement's sums do not hold either.
    EXPECT_FALSE(HasValidRecordCheckSums(*page.m_psDocumentation));
    page.DestroyWindow();
    view.DestroyWindow();
}
} // namespace
