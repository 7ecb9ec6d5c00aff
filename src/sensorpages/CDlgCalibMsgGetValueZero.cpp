/*
 * First step of a calibration: the operator unloads the sensor and may mark either channel as
 * having no built-in control. On OK, the engine's calibration values are reset and the marks are
 * stored per channel. A reading is then requested whose order depends on the page's control-signal
 * state. The dialog stays open with both buttons disabled until the protocol closes it through
 * CloseFromProtocol.
 */
#include "sensorpages/CDlgCalibMsgGetValueZero.h"

#include "controls/ControlTexts.h"
#include "framework/CButton.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/CComPort.h"
#include "resources/resource_calibration.h"
#include "sensorpages/CCalibHost.h"
#include "sensorpages/CDlgSensorCalibration.h"
#include "sensorpages/SensorPageTexts.h"
#include "shell/ShellMessages.h"

IMPLEMENT_DYNAMIC(CDlgCalibMsgGetValueZero, CCalibMsgDialog)

namespace
{
// Fixed texts, not loaded through LoadText, so they stay the same in every interface language and
// do not affect the result of FillTexts.
const char* const NO_BUILT_IN_CTRL_A = "Kanal A: Ausführen der Justierung ohne eingebaute Kontrolle";
const char* const NO_BUILT_IN_CTRL_B = "Kanal B: Ausführen der Justierung ohne eingebaute Kontrolle";
// The reading kinds of the engine: zero values first, control values first.
constexpr int READ_ZERO_FIRST = 0;
constexpr int READ_CONTROL_FIRST = 2;
} // namespace

CDlgCalibMsgGetValueZero::CDlgCalibMsgGetValueZero(CDlgSensorCalibration* pPage)
    : CCalibMsgDialog(IDD_DLG_CALIB_VALUE_ZERO, pPage, WM_REGISTER_DLG_CALIB_VALUE_ZERO)
{
}

BOOL CDlgCalibMsgGetValueZero::OnInitDialog()
{
    CCalibMsgDialog::OnInitDialog();
    // The channel-B checkbox is shown only when the sensor is not single-channel.
    ShowItem(IDC_CALIB_NO_CTRL_B, GetPage().m_bSingleChannel != 1);
    UpdateProgressBar();
    return TRUE;
}

bool CDlgCalibMsgGetValueZero::FillTexts()
{
    bool bAll = true;
    UpdateProgressBar();
    SetCaption(IDS_TREE_SENSOR_CALIBRATION, bAll);
    SetItemText(IDC_CALIB_ZERO_TEXT, IDS_UNLOAD_SENSOR, bAll);
    SetDlgItemText(IDC_CALIB_NO_CTRL_A, NO_BUILT_IN_CTRL_A);
    SetDlgItemText(IDC_CALIB_NO_CTRL_B, NO_BUILT_IN_CTRL_B);
    SetItemText(IDOK, IDS_CONTINUE, bAll);
    SetItemText(IDCANCEL, IDS_CANCEL, bAll);
    return bAll;
}

void CDlgCalibMsgGetValueZero::OnOK()
{
    StorePosition();
    m_pMainFrame->BeginWaitCursorOnce();
    CComPort& engine = Engine();
    engine.COM_ResetCalibValues();
    engine.COM_ClearCalibIdle();
    // Both buttons are disabled and EndDialog is not called: the dialog waits for the reading and
    // is closed only by CloseFromProtocol.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    // Set after the reset so the reset does not clear them; index 0 is channel A and index 1 is
    // channel B.
    engine.m_sCalibValues[0].bNoBuiltInCtrl = IsDlgButtonChecked(IDC_CALIB_NO_CTRL_A) == BST_CHECKED ? 1 : 0;
    engine.m_sCalibValues[1].bNoBuiltInCtrl = IsDlgButtonChecked(IDC_CALIB_NO_CTRL_B) == BST_CHECKED ? 1 : 0;
    // State 0 reads the zero values first and state 1 reads the control values first; any other
    // state requests no reading, and the dialog then stays with its buttons disabled.
    switch (GetPage().GetControlSignalState())
    {
        case 0:
            engine.COM_RequestCalibReading(READ_ZERO_FIRST);
            break;
        case 1:
            engine.COM_RequestCalibReading(READ_CONTROL_FIRST);
            break;
        default:
            break;
    }
}

// Unlike the end dialog, this dialog does not end the wait cursor here; it keeps running into the
// next step.
void CDlgCalibMsgGetValueZero::CloseFromProtocol()
{
    CCalibMsgDialog::OnOK();
}
