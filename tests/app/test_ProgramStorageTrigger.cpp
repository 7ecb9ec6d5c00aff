// A trigger that repeats, with values and results stored automatically, each cycle in files of its own:
// channel A's sawtooth (0 to 3.99 N·m every 2 s) starts a cycle as it rises through 1 N·m, and 200 values
// (1 s) end it. From a cycle's stop until its re-arm the panel stays in front: the settings page asked for
// then does not come, Trigger is at hand within a second of the re-arm, and a choice of channel A's
// decimals or unit sent to the settings page while the trigger is armed or a cycle records changes
// nothing. Trigger pressed between a cycle's stop and its re-arm switches the repeat off and leaves that
// cycle's files whole; Start pressed then begins a plain run in the repeat's place, which records every
// value, after the cycle's picture has been written. A cycle whose files cannot be made is not repeated.
#include "ProgramStorageFixture.h"

#include "measurement/CDiagramRules.h"
#include "resources/resource.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <utility>

using namespace program_storage;

namespace
{
// Width and height as a BMP file's header gives them; 0 x 0 for a file that is not one.
std::pair<LONG, LONG> BitmapSize(const std::string& strPath)
{
    BITMAPFILEHEADER bfh = {};
    BITMAPINFOHEADER bih = {};
    std::ifstream in(strPath, std::ios::binary);
    in.read(reinterpret_cast<char*>(&bfh), sizeof(bfh));
    in.read(reinterpret_cast<char*>(&bih), sizeof(bih));
    if (!in || bfh.bfType != 0x4D42)
        return {0, 0};
    return {bih.biWidth, std::abs(bih.biHeight)};
}
} // namespace

class ProgramStorageTriggerTest : public ProgramStorageTest
{
protected:
    std::set<std::string> Files(const char* pszPattern)
    {
        const std::vector<std::string> files = FolderFiles(m_strFolder, pszPattern);
        return {files.begin(), files.end()};
    }
    // The one file of the pattern that is not among those before.
    std::string NewFile(const char* pszPattern, const std::set<std::string>& before)
    {
        for (const std::string& strFile : Files(pszPattern))
        {
            if (before.count(strFile) == 0)
                return strFile;
        }
        return std::string();
    }
};

TEST_F(ProgramStorageTriggerTest, FromACyclesStopToItsRearmThePanelStaysInFrontAndNoChannelChanges)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(ArmRepeatingTrigger());
    ASSERT_TRUE(WaitForEvents("stream_stop", 1)) << m_program.LastError();
    const std::set<std::string> firstFiles = Files("TAB*.csv");

    // The settings page asked for again and again until the re-arm's stream starts.
    bool bSettingsShown = false;
    ASSERT_TRUE(m_program.WaitFor("the re-arm", REARM_TIMEOUT_MS,
                                  [&]
                                  {
                                      bSettingsShown |=
                                          ActivePageCaption(m_hFrame) == LangText(IDS_PAGE_MEASURE_ADJUST);
                                      if (!bSettingsShown)
                                          m_program.PostCommand(m_hFrame, ID_MODE_MEASURE_ADJUST);
                                      return Events("stream_start") >= 2;
                                  }))
        << m_program.LastError();
    EXPECT_FALSE(bSettingsShown) << "the settings page came between a cycle's stop and its re-arm";
    EXPECT_TRUE(m_program.WaitFor("the panel with Trigger at hand", 1000,
                                  [&]
                                  {
                                      return ActivePageCaption(m_hFrame) ==
                                                 LangText(IDS_PAGE_MEASURE_DIAGRAM) &&
                                             ::IsWindowEnabled(Control(IDC_PANEL_TRIGGER));
                                  }))
        << m_program.LastError();

    // Channel A's decimals and unit chosen while the trigger is armed, and again while the cycle records.
    for (const int iStatusId : {IDS_STATUS_WAIT_FOR_TRIGGER_START, IDS_STATUS_WAIT_FOR_TRIGGER_STOP})
    {
        SCOPED_TRACE(LangText(iStatusId));
        ASSERT_TRUE(WaitForStatus(iStatusId)) << m_program.LastError();
        ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_DECIMALS_A), "3")) << m_program.LastError();
        ASSERT_TRUE(m_program.SelectComboItem(Control(IDC_ADJ_UNIT_A), "kN\xB7m")) << m_program.LastError();
        EXPECT_EQ(Events("stream_stop"), 1) << "done before the second cycle's stop";
    }
    EXPECT_TRUE(::IsWindowEnabled(Control(IDC_PANEL_STOP))) << "Stop at hand while the cycle records";
    EXPECT_EQ(CProgramHarness::GetText(Control(IDC_ADJ_DECIMALS_A)), "2");
    EXPECT_EQ(CProgramHarness::GetText(Control(IDC_ADJ_UNIT_A)), "N\xB7m");

    std::string strSecond;
    ASSERT_TRUE(m_program.WaitFor("the second cycle's file", REARM_TIMEOUT_MS,
                                  [&] { return !(strSecond = NewFile("TAB*.csv", firstFiles)).empty(); }));
    std::string strValues;
    ASSERT_TRUE(WaitForEndText(strSecond, strValues)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(CheckCycleRows(strValues));
}

TEST_F(ProgramStorageTriggerTest, TriggerPressedBetweenACyclesStopAndItsRearmSwitchesTheRepeatOff)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(ArmRepeatingTrigger());
    ASSERT_TRUE(WaitForEvents("stream_stop", 1)) << m_program.LastError();
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_TRIGGER))) << m_program.LastError();
    EXPECT_TRUE(m_program.WaitForText(Control(IDC_PANEL_TRIGGER), LangText(IDS_TRIGGER_ON)))
        << m_program.LastError();

    // The cycle's files are whole: its rows, end text and result line.
    const std::vector<std::string> values = FolderFiles(m_strFolder, "TAB*.csv");
    const std::vector<std::string> results = FolderFiles(m_strFolder, "ERG*.csv");
    ASSERT_EQ(values.size(), 1u);
    ASSERT_EQ(results.size(), 1u);
    std::string strText;
    ASSERT_TRUE(WaitForEndText(values[0], strText)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(CheckCycleRows(strText));
    ASSERT_TRUE(WaitForEndText(results[0], strText)) << m_program.LastError();
    EXPECT_EQ(VerdictLines(strText).size(), 1u) << strText;

    // Ready, and no cycle armed again.
    ASSERT_TRUE(m_program.WaitFor("the panel ready", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return ::IsWindowEnabled(Control(IDC_PANEL_SINGLE_SHOT)) != FALSE; }))
        << m_program.LastError();
    EXPECT_EQ(Events("stream_start"), 1);
    EXPECT_EQ(CProgramHarness::GetText(Control(IDC_PANEL_TRIGGER)), LangText(IDS_TRIGGER_ON));
}

// A plain run started as soon as a cycle's output lets Start be pressed, before the cycle's re-arm: it takes
// the repeat's place, records every value the sensor sends (no cycle's count of values stops it), and the
// status says that it measures; the cycle's picture, written before the plain run clears the diagram (and
// before its own timer), shows the cycle at the size of the plain run's picture, written by its timer.
TEST_F(ProgramStorageTriggerTest, StartPressedBeforeACyclesRearmBeginsAPlainRunOfEveryValue)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(ArmRepeatingTrigger(true));
    ASSERT_TRUE(WaitForEvents("stream_stop", 1)) << m_program.LastError();
    const std::set<std::string> cycleFiles = Files("TAB*.csv");
    ASSERT_NO_FATAL_FAILURE(PressTheMomentItIsOffered(IDC_PANEL_START, REARM_TIMEOUT_MS));
    ASSERT_TRUE(WaitForStatus(IDS_STATUS_MEASURING)) << m_program.LastError();
    ASSERT_TRUE(WaitForEvents("stream_start", 2)) << m_program.LastError();
    std::string strCyclePicture;
    ASSERT_TRUE(m_program.WaitFor("the cycle's picture", REARM_TIMEOUT_MS,
                                  [&]
                                  {
                                      const std::set<std::string> pictures = Files("*.bmp");
                                      strCyclePicture = pictures.empty() ? std::string() : *pictures.begin();
                                      return !strCyclePicture.empty() &&
                                             CountPixels(strCyclePicture, CDiagramRules::COLOUR_Y1) >= 0;
                                  }));
    EXPECT_GE(CountPixels(strCyclePicture, CDiagramRules::COLOUR_Y1), 50)
        << "no curve in " << strCyclePicture;
    ASSERT_TRUE(WaitForRecords(2 * CYCLE_VALUES)) << m_program.LastError();
    EXPECT_EQ(CProgramHarness::GetText(m_hStatusBar), LangText(IDS_STATUS_MEASURING));
    ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();

    std::string strPlain;
    ASSERT_TRUE(m_program.WaitFor("the plain run's file", REARM_TIMEOUT_MS,
                                  [&] { return !(strPlain = NewFile("TAB*.csv", cycleFiles)).empty(); }));
    std::string strValues;
    ASSERT_TRUE(WaitForEndText(strPlain, strValues)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(CheckSuccessiveRows(strValues, RecordsAtLastStop(), 4000));
    ASSERT_TRUE(m_program.WaitFor("the panel ready", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return ::IsWindowEnabled(Control(IDC_PANEL_SINGLE_SHOT)) != FALSE; }))
        << m_program.LastError();
    EXPECT_EQ(Events("stream_start"), 2) << "no cycle armed again";
    EXPECT_EQ(CProgramHarness::GetText(Control(IDC_PANEL_TRIGGER)), LangText(IDS_TRIGGER_ON));
    std::string strPlainPicture;
    ASSERT_TRUE(m_program.WaitFor("the plain run's picture", REARM_TIMEOUT_MS,
                                  [&]
                                  {
                                      strPlainPicture = NewFile("*.bmp", {strCyclePicture});
                                      return !strPlainPicture.empty() &&
                                             CountPixels(strPlainPicture, CDiagramRules::COLOUR_Y1) >= 0;
                                  }));
    const std::pair<LONG, LONG> plainSize = BitmapSize(strPlainPicture);
    EXPECT_GT(plainSize.second, 400) << "the output size's height";
    EXPECT_EQ(BitmapSize(strCyclePicture), plainSize) << "the cycle's picture at the output size";
}

// A cycle whose value and result files cannot be made (a file took the folder's name) is not armed again:
// the trigger stays off, and its caption says so.
TEST_F(ProgramStorageTriggerTest, ACycleWhoseFilesCannotBeMadeIsNotRepeated)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(ArmRepeatingTrigger());
    ASSERT_TRUE(WaitForEvents("stream_stop", 1)) << m_program.LastError();
    // The repeat armed below the start level, then the folder taken by a file of its name.
    ASSERT_TRUE(m_sim.SetConstant('A', 0));
    ASSERT_TRUE(WaitForEvents("stream_start", 2)) << m_program.LastError();
    const std::string strFirst = m_strFolder + "_first";
    RemoveFolder(strFirst);
    ASSERT_TRUE(::MoveFileA(m_strFolder.c_str(), strFirst.c_str()));
    HANDLE hFile = ::CreateFileA(m_strFolder.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    ::CloseHandle(hFile);
    ASSERT_TRUE(SetSawtooth());

    // The value file's and the result file's messages.
    for (int iBox = 0; iBox < 2; ++iBox)
    {
        HWND hBox = m_program.WaitForMessageBox();
        ASSERT_TRUE(hBox) << m_program.LastError();
        EXPECT_EQ(m_program.MessageBoxText(hBox).rfind(LangText(IDS_FILE_CANNOT_OPEN), 0), 0u)
            << m_program.MessageBoxText(hBox);
        ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    }
    ASSERT_TRUE(WaitForEvents("stream_stop", 2)) << m_program.LastError();
    // Between the cycle's stop and the decision on its re-arm the panel is ready and the caption offers the
    // repeat's end; the decision not to repeat turns the caption.
    const bool bDecided = m_program.WaitFor(
        "the trigger off and the panel ready", REARM_TIMEOUT_MS,
        [&]
        {
            return ::IsWindowEnabled(Control(IDC_PANEL_SINGLE_SHOT)) != FALSE &&
                   CProgramHarness::GetText(Control(IDC_PANEL_TRIGGER)) == LangText(IDS_TRIGGER_ON);
        });
    ::DeleteFileA(m_strFolder.c_str());
    RemoveFolder(strFirst);
    ASSERT_TRUE(bDecided) << m_program.LastError() << ", caption "
                          << CProgramHarness::GetText(Control(IDC_PANEL_TRIGGER));
    EXPECT_EQ(Events("stream_start"), 2) << "the failed cycle armed again";
}
