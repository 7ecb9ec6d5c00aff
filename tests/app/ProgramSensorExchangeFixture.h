// The program tests of exchanges with the sensor: what the sensor holds, a serial number typed, the channel
// A low-pass sensor, a measurement uncertainty stored, every page chosen in turn, waits that fail on a
// message or a lost sensor, a run's value file and its rows, and an exit within the close's bound.
#pragma once

#include "ProgramStorageFixture.h"

#include "framework/AfxRes.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_calibration.h"
#include "sensorpages/SensorPageTexts.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace program_storage
{
// A close ends the program within this bound.
inline constexpr DWORD CLOSE_BOUND_MS = 15000;
inline const char* const TYPED_SERIAL = "A10002";
inline const char* const SENSOR_SERIAL = "A10001";
inline const char* const ANSWER_TO_A = "\"answer_to\": \"A\"";
inline const char* const ANSWER_TO_F = "\"answer_to\": \"F\"";
inline const char* const RESTART_REFUSED = "\"event\": \"restart_refused\"";

// The pages the navigation offers, each with its caption.
struct NavigationPage
{
    UINT nCommand;
    int iCaption;
};

inline constexpr NavigationPage PAGES[] = {{ID_MODE_SENSOR_INFORMATION, IDS_PAGE_SENSOR_INFORMATION},
                                           {ID_MODE_SENSOR_CONNECTION, IDS_PAGE_SENSOR_CONNECTION},
                                           {ID_MODE_SENSOR_CALIBRATION, IDS_PAGE_SENSOR_CALIBRATION},
                                           {ID_MODE_MEASURE_ADJUST, IDS_PAGE_MEASURE_ADJUST}};

// The field of a block the sensor holds.
struct SensorField
{
    int iBlock;
    const char* pszBlock;
    const char* pszField;
};

inline constexpr SensorField SERIAL_A = {131, "rotor_operation", "serial_a"};

// Channel A's values in the rows of a value file, as counts of 0.001 N·m.
inline std::vector<long> RowValues(const std::string& strValues)
{
    const std::vector<std::string> lines = SplitLines(strValues, "\r\n");
    auto row = std::find(lines.begin(), lines.end(), "#;Kanal A (N\xB7m);");
    std::vector<long> values;
    for (; row != lines.end() && ++row != lines.end() && !row->empty();)
    {
        const std::vector<std::string> fields = SplitFields(*row, ';');
        if (fields.size() == 2)
            values.push_back(std::lround(ParseValue(fields[1]) * 1000.0));
    }
    return values;
}

class ProgramSensorExchangeTest : public ProgramStorageTest
{
protected:
    std::string SensorHolds(const SensorField& field)
    {
        const std::string strBlock =
            m_sim.Request(std::string(R"({"cmd": "get_block", "block": ")") + field.pszBlock + "\"}");
        return CSimClient::FindValue(CSimClient::FindValue(strBlock, "fields"), field.pszField);
    }
    // A TK-USB interface of revision 7: it has the low-pass filter, and no channel B here.
    void ConfigureLowPassSensor()
    {
        ASSERT_TRUE(
            m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0, "stator_rev": 7}})"));
        ASSERT_TRUE(m_sim.Command(
            R"({"cmd": "set_block", "block": "stator_software_config", "fields": {"display_b": 2}})"));
    }
    // The single shot that ends the initialisation (half a second after it) answered: nothing is asked.
    void WaitForTheInitialisationsSingleShot()
    {
        ASSERT_TRUE(m_program.WaitFor("the initialisation's single shot", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return Entries(Log(), ANSWER_TO_A).size() >= 2; }))
            << m_program.LastError();
    }
    // The serial number of channel A typed on the settings page, its question answered Yes.
    void TypeSerialNumber()
    {
        ASSERT_TRUE(ShowSettings()) << m_program.LastError();
        ASSERT_TRUE(m_program.SetEditTextAndAnswer(Control(IDC_ADJ_SERIAL_A), TYPED_SERIAL, IDYES))
            << m_program.LastError();
    }
    void WaitForTheSerialNumberShown(const char* pszSerial)
    {
        HWND hSerial = Control(IDC_ADJ_SERIAL_A);
        EXPECT_TRUE(m_program.WaitForText(hSerial, pszSerial)) << m_program.LastError();
    }
    // A shown dialog of the program that has the control.
    HWND WaitForDialog(const std::string& strWhat, int iControl)
    {
        HWND hFound = nullptr;
        m_program.WaitFor(strWhat, CProgramHarness::DEFAULT_TIMEOUT_MS,
                          [&]
                          {
                              for (HWND hDialog : m_program.TopWindows(CProgramHarness::Dialog()))
                              {
                                  if (::GetDlgItem(hDialog, iControl))
                                      hFound = hDialog;
                              }
                              return hFound != nullptr;
                          });
        return hFound;
    }
    // The uncertainty button of the calibration page, 0.25 % for channel A in its dialog, and the warning's
    // OK.
    void StoreUncertainty()
    {
        ASSERT_TRUE(ShowPage(ID_MODE_SENSOR_CALIBRATION, LangText(IDS_PAGE_SENSOR_CALIBRATION)))
            << m_program.LastError();
        ASSERT_TRUE(m_program.PostClick(Control(IDC_CALIB_USER_UNCERTAINTY))) << m_program.LastError();
        HWND hDefine = WaitForDialog("the uncertainty dialog", IDC_CALIB_UNCERTAINTY_A);
        ASSERT_TRUE(hDefine) << m_program.LastError();
        ASSERT_TRUE(m_program.SetEditText(::GetDlgItem(hDefine, IDC_CALIB_UNCERTAINTY_A), "0,25"))
            << m_program.LastError();
        ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hDefine, IDOK))) << m_program.LastError();
        HWND hWarning = WaitForDialog("the warning", IDC_CALIB_NOTE_1);
        ASSERT_TRUE(hWarning) << m_program.LastError();
        ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hWarning, IDOK))) << m_program.LastError();
        // A message that follows is not taken for the warning.
        ASSERT_TRUE(m_program.WaitFor("the warning closed", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return !::IsWindowVisible(hWarning); }))
            << m_program.LastError();
    }
    // Each page chosen in turn by the navigation; the first that cannot be chosen is told.
    void ChooseEveryPage()
    {
        for (const NavigationPage& page : PAGES)
        {
            ASSERT_TRUE(ShowPage(page.nCommand, LangText(page.iCaption)))
                << m_program.LastError() << "; status \"" << CProgramHarness::GetText(m_hStatusBar) << "\"";
        }
    }
    // The next message answered with OK, whatever it says.
    void AnswerTheNextMessage()
    {
        HWND hBox = m_program.WaitForMessageBox();
        ASSERT_TRUE(hBox) << m_program.LastError();
        ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDOK)) << m_program.LastError();
    }
    void ExpectNoMessage()
    {
        HWND hBox = m_program.FindWindow(CProgramHarness::Dialog());
        EXPECT_EQ(hBox, nullptr) << "a message: " << m_program.MessageBoxText(hBox);
    }
    // Waits until fnDone() holds, with no message and the sensor never shown disconnected meanwhile.
    void WaitUndisturbed(const std::string& strWhat, const std::function<bool()>& fnDone)
    {
        const std::string strDisconnected = LangText(IDS_STATUS_DISCONNECTED);
        HWND hBox = nullptr;
        bool bDisconnected = false;
        ASSERT_TRUE(m_program.WaitFor(strWhat, CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&]
                                      {
                                          hBox = m_program.FindWindow(CProgramHarness::Dialog());
                                          bDisconnected |=
                                              CProgramHarness::GetText(m_hStatusBar) == strDisconnected;
                                          return hBox != nullptr || bDisconnected || fnDone();
                                      }))
            << m_program.LastError();
        ASSERT_EQ(hBox, nullptr) << "a message: " << m_program.MessageBoxText(hBox);
        ASSERT_FALSE(bDisconnected) << "the sensor shown disconnected";
    }
    // The value file of the test's folder once its end text is written.
    void WaitForTheValueFile(std::string& strValues)
    {
        WaitUndisturbed("the value file's end text",
                        [&]
                        {
                            const std::vector<std::string> files = FolderFiles(m_strFolder, "TAB*.csv");
                            strValues = files.size() == 1 ? ReadWholeFile(files[0]) : std::string();
                            return strValues.find("Stopp (Datum Uhrzeit Dauer):;") != std::string::npos;
                        });
    }
    // A polled run stopped: its value file, the sensor's log, and in it the run's requests and their answers.
    struct StoppedRun
    {
        std::string strValues;
        std::vector<std::string> log;
        std::vector<size_t> requests;
        std::vector<size_t> answers;
    };
    void StopTheRun(StoppedRun& run)
    {
        ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(WaitForTheValueFile(run.strValues));
        run.log = Log();
        run.requests = Entries(run.log, Received("A"));
        run.answers = Entries(run.log, ANSWER_TO_A);
        ASSERT_FALSE(run.answers.empty()) << "no answer in the run";
    }
    // Every block write the sensor received has been answered.
    bool EveryWriteAnswered()
    {
        const std::vector<std::string> log = Log();
        const size_t nWrites = Entries(log, Received("F")).size();
        return nWrites > 0 && Entries(log, ANSWER_TO_F).size() == nWrites;
    }
    // The program ended by File > Exit within the close's bound.
    void ExitWithinTheBound()
    {
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_APP_EXIT)) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForExit(CLOSE_BOUND_MS))
            << m_program.LastError() << "; status \"" << CProgramHarness::GetText(m_hStatusBar) << "\"";
    }
};
} // namespace program_storage
