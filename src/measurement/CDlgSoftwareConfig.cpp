/*
 * Lets the operator derive a scaling factor for channel 0 or 1 from a physical value and the
 * scaled value it should equal, showing the channel's range end, full-scale count and measurand as
 * reference. InitOnce runs on the first OnInitDialog, and FillControls refills the fields each
 * time the dialog is shown, unless the page host is still initialising. The physical field can be
 * filled from a single-shot reading through ShowCurrentValue. Save computes the factor into
 * m_dScalingFactor, and Save and Cancel both clear the measurement panel's running flag that
 * InitOnce sets.
 */
#include "measurement/CDlgSoftwareConfig.h"

#include "controls/ControlTexts.h"
#include "framework/CDataExchange.h"
#include "measurement/CAdjustHost.h"
#include "measurement/CAdjustPanel.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/CDisplayHelper.h"
#include "measurement/CMeasureAdjustHelpers.h"
#include "measurement/CMeasurandLabel.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/CComPort.h"
#include "protocol/Language.h"
#include "protocol/ProtocolTexts.h"
#include "resources/resource_adjust.h"
#include "shell/CEnvironment.h"
#include "shell/CPageHost.h"
#include "shell/PointerTable.h"

#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDlgSoftwareConfig, CDialog)

BEGIN_MESSAGE_MAP(CDlgSoftwareConfig, CDialog)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(IDOK, OnClickedSave)
ON_BN_CLICKED(IDCANCEL, OnClickedCancel)
ON_BN_CLICKED(IDC_SCALE_READ_CURRENT, OnClickedReadCurrentValue)
END_MESSAGE_MAP()

namespace
{
constexpr int VALUE_LENGTH = 10;
constexpr int UNIT_LENGTH = 5;
// FormatCurrentValue gives 9 minus the characters before the point as decimals, e.g. 123.456 has 3
// before the point and gets 6; any count outside 0..8 becomes 8.
constexpr int SIGNIFICANT_DIGITS = 9;
constexpr int MAX_DECIMALS = 8;
const char* const SCALING_NUMBER_CHARS = ".,0123456789-";
const char* const UNIT_CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜabcdefghijklmnopqrstuvwxyzäöüß"
                               "/!§$%&()=+-*·_°\" ";
} // namespace

CDlgSoftwareConfig::CDlgSoftwareConfig() : CDialog(IDD_DLG_SOFTWARE_CONFIG) {}

CDlgSoftwareConfig::~CDlgSoftwareConfig() = default;

void CDlgSoftwareConfig::SetHosts(CPageHost& pageHost, CAdjustHost& frame)
{
    m_pPageHost = &pageHost;
    m_pMainFrame = &frame;
}

void CDlgSoftwareConfig::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCALE_PHYSICAL, m_edPhysical);
    DDX_Control(pDX, IDC_SCALE_SCALED, m_edScaled);
    DDX_Control(pDX, IDC_SCALE_UNIT, m_edUnit);
}

BOOL CDlgSoftwareConfig::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitOnce();
    return TRUE;
}

void CDlgSoftwareConfig::InitOnce()
{
    // Later OnInitDialog calls skip this, so the language offset copied here stays in use for all
    // texts.
    if (!m_bOneTimeInit)
        return;
    m_iLanguageOffsetCopy = m_pPageHost->GetLanguageOffset();
    m_edPhysical.SetMaxLength(VALUE_LENGTH);
    m_edScaled.SetMaxLength(VALUE_LENGTH);
    m_edUnit.SetMaxLength(UNIT_LENGTH);
    m_edPhysical.Configure(SCALING_NUMBER_CHARS, 0, 1000, 2000, 3000, this, true);
    m_edScaled.Configure(SCALING_NUMBER_CHARS, 0, 1000, 2000, 3000, this, true);
    m_edUnit.Configure(UNIT_CHARS, 0, 1000, 2000, 3000, this, false);
    // OnClickedSave reads the entered numbers through these pointers, so InitOnce must have run
    // before a save.
    m_pdPhysicalValue = &m_edPhysical.m_dValue;
    m_pdScaledValue = &m_edScaled.m_dValue;
    SetPanelRunning(true);
    m_bOneTimeInit = FALSE;
}

void CDlgSoftwareConfig::SetPanelRunning(bool bRunning)
{
    CAdjustPanel::Of(m_pPageHost->GetPointers().pDlgMeasureDiagram).SetRunningFlag(bRunning);
}

CString CDlgSoftwareConfig::Text(int iStringId) const
{
    CString strText;
    // A string missing for the language yields an empty text.
    if (!strText.LoadString(static_cast<UINT>(iStringId + m_iLanguageOffsetCopy)))
        strText.Empty();
    return strText;
}

void CDlgSoftwareConfig::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // While the page host is still initialising, the fields are left as they are.
    if (bShow && !m_pPageHost->IsInitPending())
        FillControls();
}

void CDlgSoftwareConfig::FillControls()
{
    // Suppressed so that the texts written below are not taken back as operator edits;
    // OnChangeUnit checks this state.
    for (CMyEdit* pEdit : {&m_edPhysical, &m_edScaled, &m_edUnit})
        pEdit->SuppressChanges();
    m_edUnit.SetText(m_strScalingUnit);
    const ChannelSettingsStruct* psChannel = m_pMainFrame->GetPipeline().m_sChannel;
    // Only channels 0 and 1 have channel records; any other value shows "n.a.", a full-scale count
    // of 0 and no range.
    const bool bChannel = m_iChannel == 0 || m_iChannel == 1;
    // The index check keeps the read inside dUnitFactor; a nonzero factor in the channel's current
    // slot selects "change", otherwise "create".
    const bool bSlotFactor = bChannel && psChannel[m_iChannel].iUnitCount >= 0 &&
                             psChannel[m_iChannel].iUnitCount < CHANNEL_UNIT_SLOTS &&
                             psChannel[m_iChannel].dUnitFactor[psChannel[m_iChannel].iUnitCount] != 0.0;
    const CString strWord = Text(bSlotFactor ? IDS_CHANGE : IDS_CREATE);
    SetWindowText(Text(IDS_SCALING) + " " + strWord);
    SetDlgItemText(IDOK, strWord);
    SetDlgItemText(IDCANCEL, Text(IDS_CANCEL));
    SetDlgItemText(IDC_SCALE_CHANNEL_GROUP, !bChannel         ? CString("n.a.")
                                            : m_iChannel == 0 ? Text(IDS_CHANNEL_A)
                                                              : Text(IDS_CHANNEL_B));
    SetDlgItemText(IDC_SCALE_SENSOR_GROUP, Text(IDS_TREE_SENSOR_CALIBRATION));
    SetDlgItemText(IDC_SCALE_SCALING_GROUP, Text(IDS_SCALING));
    SetDlgItemText(IDC_SCALE_MEASURAND, CMeasurandLabel::GetMeasurandLabel(
                                            nullptr, true, m_iChannel, nullptr, nullptr,
                                            m_pPageHost->GetComPort().m_sSensor, m_iLanguageOffsetCopy));
    FillRange();
    CString strCount;
    strCount.Format("%d", bChannel ? psChannel[m_iChannel].iFullScaleCount : 0);
    // A count of 0 makes ScaledRangeValue show 0 and ComputeScalingFactor refuse the save.
    m_dFullScaleCount = bChannel ? psChannel[m_iChannel].iFullScaleCount : 0.0;
    SetDlgItemText(IDC_SCALE_FULL_SCALE, strCount);
    SetDlgItemText(IDC_SCALE_ADU, Text(IDS_UNIT_ADU));
    SetDlgItemText(IDC_SCALE_READ_CURRENT, Text(IDS_READ_CURRENT_VALUE));
    SetDlgItemText(IDC_SCALE_EQUATE_SENSOR, Text(IDS_EQUATES));
    SetDlgItemText(IDC_SCALE_EQUATE_SCALING, Text(IDS_EQUATES));
    ShowScaledValue();
    for (CMyEdit* pEdit : {&m_edPhysical, &m_edScaled, &m_edUnit})
        pEdit->AllowChanges();
}

// The range end value in the unit its magnitude selects; a range that cannot be formatted leaves the
// value 0 and the unit factor as it was.
void CDlgSoftwareConfig::FillRange()
{
    CString strValue;
    CString strUnit;
    if (m_iChannel == 0 || m_iChannel == 1)
    {
        const SensorStruct& sensor = m_pPageHost->GetComPort().m_sSensor;
        CString strRange;
        // The range code becomes text, which FormatByTypeClass splits into value and unit and from
        // which it sets m_dRangeUnitFactor.
        CTervane_Send::TerSend_RangeCodeToText(
            strRange, static_cast<UINT>(m_iChannel == 0 ? sensor.iRangeCodeA : sensor.iRangeCodeB));
        const char cTypeClass = m_pMainFrame->GetPipeline().m_sChannel[m_iChannel].cTypeClass;
        CDisplayHelper helper;
        helper.m_pMainFrame = &m_pMainFrame->GetMeasureTextHost();
        helper.FormatByTypeClass(m_iChannel, strRange, &cTypeClass, CDisplayHelper::MODE_FORMAT, &strValue,
                                 &strUnit, nullptr, nullptr, nullptr, &m_dRangeUnitFactor);
    }
    CString strNumber = strValue;
    // A decimal comma is turned into a point so strtod reads it; text with no number, as for a
    // channel outside 0 and 1, gives 0.
    strNumber.Replace(',', '.');
    m_dRangeValue = std::strtod(strNumber, nullptr);
    m_edPhysical.SetText(strValue);
    SetDlgItemText(IDC_SCALE_RANGE_VALUE, strValue);
    SetDlgItemText(IDC_SCALE_RANGE_UNIT, strUnit);
    SetDlgItemText(IDC_SCALE_PHYSICAL_UNIT, strUnit);
}

double CDlgSoftwareConfig::ScaledRangeValue(double dRangeValue, double dScalingFactor, double dFullScaleCount,
                                            double dRangeUnitFactor)
{
    // The count cancels out for any nonzero value: range 10, factor 2, count 1000, unit factor 1
    // gives 20. A zero count or unit factor gives a non-finite value, shown as 0.
    const double dScaled =
        ((dRangeValue * dScalingFactor / dFullScaleCount) * dFullScaleCount) / dRangeUnitFactor;
    return std::isfinite(dScaled) ? dScaled : 0.0;
}

void CDlgSoftwareConfig::ShowScaledValue()
{
    CString strScaled;
    strScaled.Format(
        "%f", ScaledRangeValue(m_dRangeValue, m_dScalingFactor, m_dFullScaleCount, m_dRangeUnitFactor));
    m_edScaled.SetText(CEnvironment::StripTrailingZeros(strScaled));
}

void CDlgSoftwareConfig::OnClickedReadCurrentValue()
{
    // Only the request is made here; the dialog changes no field in this step.
    m_pPageHost->GetComPort().COM_SingleShotForSoftwareConfig();
}

CString CDlgSoftwareConfig::FormatCurrentValue(double dValue)
{
    CString strPlain;
    strPlain.Format("%f", dValue);
    const int iPoint = strPlain.Find('.');
    int iDecimals = iPoint < 0 ? 0 : SIGNIFICANT_DIGITS - iPoint;
    if (iDecimals < 0 || iDecimals > MAX_DECIMALS)
        iDecimals = MAX_DECIMALS;
    return CEnvironment::StripTrailingZeros(
        CMeasureAdjustHelpers::FormatNumber(dValue, iDecimals, LANGUAGE_ENGLISH));
}

void CDlgSoftwareConfig::ShowCurrentValue(int iRawA, int iRawB)
{
    if (m_iChannel != 0 && m_iChannel != 1)
        return;
    // Physical value = raw × base count factor × range unit factor, e.g. raw 5000, 0.002 and 1
    // give 10.
    m_dCurrentRaw = m_iChannel == 0 ? iRawA : iRawB;
    const double dBaseCountFactor = m_pMainFrame->GetPipeline().m_sChannel[m_iChannel].dBaseCountFactor;
    m_edPhysical.SetText(FormatCurrentValue(m_dCurrentRaw * dBaseCountFactor * m_dRangeUnitFactor));
}

bool CDlgSoftwareConfig::ComputeScalingFactor(double dScaled, double dPhysical, double dRangeValue,
                                              double dFullScaleCount, double dRangeUnitFactor,
                                              double& dFactor)
{
    // A zero divisor refuses the save and leaves dFactor unchanged.
    if (dPhysical == 0.0 || dRangeValue == 0.0 || dFullScaleCount == 0.0)
        return false;
    // Scaled 50, physical 10, range 10, count 1000, unit factor 1: q = 5, result 5;
    // ScaledRangeValue then turns range 10 back into 50.
    const double q = dScaled / dPhysical;
    const double dResult =
        ((q * dRangeValue / dFullScaleCount) * dFullScaleCount / dRangeValue) * dRangeUnitFactor;
    if (!std::isfinite(dResult))
        return false;
    dFactor = dResult;
    return true;
}

// An undefined factor is refused with a beep and the dialog stays open.
void CDlgSoftwareConfig::OnClickedSave()
{
    // m_dScalingFactor changes only when the computation succeeds, and the next ShowScaledValue
    // uses it.
    if (!ComputeScalingFactor(*m_pdScaledValue, *m_pdPhysicalValue, m_dRangeValue, m_dFullScaleCount,
                              m_dRangeUnitFactor, m_dScalingFactor))
    {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    SetPanelRunning(false);
    CDialog::OnOK();
}

void CDlgSoftwareConfig::OnClickedCancel()
{
    SetPanelRunning(false);
    EndDialog(IDCANCEL);
}

// The number fields keep their numbers current themselves (CMyEdit::CheckChange).
void CDlgSoftwareConfig::OnMyEditChange(CMyEdit* pEdit, bool bChanged)
{
    // Only the unit needs copying out here.
    if (pEdit == &m_edUnit)
        OnChangeUnit(bChanged);
}

void CDlgSoftwareConfig::OnChangeUnit(bool bChanged)
{
    // Text written by FillControls while changes are suppressed is not copied back.
    if (bChanged && !m_edUnit.IsSuppressingChanges())
        m_edUnit.GetWindowText(m_strScalingUnit);
}
