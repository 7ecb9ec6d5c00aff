/*
 * Fills the sensor-information page. UpdatePage writes every caption in the interface language,
 * then fills the value controls with either the connected sensor's data or the not-available text,
 * and last shows or hides the channel-B controls. The value texts come from static functions that
 * turn the SensorStruct into control/text pairs without touching a window, and SetTexts writes
 * them into the dialog. The engine reaches the page through the info role attached in AttachRoles.
 * Info_UpdatePage either redraws at once or sets m_bRefreshOnShow. Strings are looked up as a base
 * id plus the language offset.
 */
#include "sensorpages/CDlgSensorInformationQbx.h"

#include "controls/ControlTexts.h"
#include "measurement/CMeasurandLabel.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/CComPort.h"
#include "protocol/Language.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"
#include "resources/resource.h"
#include "resources/resource_sensorpages.h"
#include "sensorpages/SensorPageTexts.h"
#include "shell/CEnvironment.h"
#include "shell/CFrameDateTime.h"
#include "shell/CPageHost.h"
#include "shell/CPageText.h"

IMPLEMENT_DYNAMIC(CDlgSensorInformationQbx, CSensorPage)

namespace
{
// Handed to CSensorPage together with IDC_INFO_GROUP as that group's minimum size.
constexpr int INFORMATION_GROUP_MIN_WIDTH = 475;
constexpr int INFORMATION_GROUP_MIN_HEIGHT = 437;
// An uncertainty at or above this percentage, like one at or below zero, shows as not available.
constexpr double UNCERTAINTY_LIMIT = 5.0;

// The labels: control, string, followed by ":".
struct Label
{
    int iControl;
    UINT nStringId;
    bool bColon;
};
// The captions SetLabels writes. One string id may serve several controls, such as the serial
// number for the sensor and for both channels. A caption whose string is missing in the current
// language keeps its old text.
constexpr Label LABELS[] = {
    {IDC_INFO_GROUP, IDS_TREE_SENSOR_INFORMATION, false},
    {IDC_INFO_COMMON_GROUP, IDS_COMMON, false},
    {IDC_INFO_SENSOR_TYPE_LABEL, IDS_SENSOR_TYPE, true},
    {IDC_INFO_SERIAL_LABEL, IDS_SERIAL_NUMBER, true},
    {IDC_INFO_ID_LABEL, IDS_ID, true},
    {IDC_INFO_REVISION_LABEL, IDS_REVISION, true},
    {IDC_INFO_FACTORY_GROUP, IDS_FACTORY_ADJUSTMENT, false},
    {IDC_INFO_FACTORY_DATE_LABEL, IDS_ADJUSTMENT_CREATED, true},
    {IDC_INFO_USER_GROUP, IDS_USER_ADJUSTMENT, false},
    {IDC_INFO_USER_DATE_LABEL, IDS_ADJUSTMENT_CREATED, true},
    {IDC_INFO_CHANNEL_A_GROUP, IDS_CHANNEL_A, false},
    {IDC_INFO_SERIAL_A_GROUP, IDS_SERIAL_NUMBER, false},
    {IDC_INFO_RANGE_A_GROUP, IDS_RANGE_END, false},
    {IDC_INFO_ACCURACY_A_GROUP, IDS_ACCURACY_CLASS, false},
    {IDC_INFO_UNCERTAINTY_A_GROUP, IDS_UNCERTAINTY, false},
    {IDC_INFO_CHANNEL_B_GROUP, IDS_CHANNEL_B, false},
    {IDC_INFO_SERIAL_B_GROUP, IDS_SERIAL_NUMBER, false},
    {IDC_INFO_RANGE_B_GROUP, IDS_RANGE_END, false},
    {IDC_INFO_ACCURACY_B_GROUP, IDS_ACCURACY_CLASS, false},
    {IDC_INFO_UNCERTAINTY_B_GROUP, IDS_UNCERTAINTY, false},
};
// The controls NotAvailableTexts fills with NOT_AVAILABLE. IDC_INFO_SENSOR_GROUP is set apart so
// that it keeps the word for the sensor.
constexpr int VALUE_CONTROLS[] = {
    IDC_INFO_SENSOR_TYPE,  IDC_INFO_SERIAL,        IDC_INFO_ID,         IDC_INFO_REVISION,
    IDC_INFO_SERIAL_A,     IDC_INFO_RANGE_A,       IDC_INFO_ACCURACY_A, IDC_INFO_UNCERTAINTY_A,
    IDC_INFO_SERIAL_B,     IDC_INFO_RANGE_B,       IDC_INFO_ACCURACY_B, IDC_INFO_UNCERTAINTY_B,
    IDC_INFO_FACTORY_DATE, IDC_INFO_FACTORY_STATE, IDC_INFO_USER_DATE,  IDC_INFO_USER_STATE};
// Captions and values of channel B, which UpdatePage shows or hides together according to
// ShowsChannelB.
constexpr int INFO_CHANNEL_B_CONTROLS[] = {
    IDC_INFO_CHANNEL_B_GROUP,  IDC_INFO_SERIAL_B_GROUP,      IDC_INFO_RANGE_B_GROUP,
    IDC_INFO_ACCURACY_B_GROUP, IDC_INFO_UNCERTAINTY_B_GROUP, IDC_INFO_SERIAL_B,
    IDC_INFO_RANGE_B,          IDC_INFO_ACCURACY_B,          IDC_INFO_UNCERTAINTY_B};

// The language is an offset added to the base id. A missing string gives an empty text, and no
// error is reported.
CString LoadText(UINT nId, int iLanguage)
{
    CString str;
    str.LoadString(nId + static_cast<UINT>(iLanguage));
    return str;
}

// Plain decimal text of a signed int, used for the serial number, ID and revision.
CString NumberText(int iValue)
{
    CString str;
    str.Format("%d", iValue);
    return str;
}
} // namespace

CDlgSensorInformationQbx::CDlgSensorInformationQbx(CWnd* pParent, void*)
    : CSensorPage(IDD_DLG_SENSOR_INFORMATION, pParent, IDC_INFO_GROUP,
                  CSize(INFORMATION_GROUP_MIN_WIDTH, INFORMATION_GROUP_MIN_HEIGHT))
{
}

// On detach the engine gets nullptr, so it holds no pointer to a page that is being removed.
void CDlgSensorInformationQbx::AttachRoles(CComPort& engine, bool bAttach)
{
    engine.COM_AttachInfo(bAttach ? this : nullptr);
}

// With bOnlyWhenVisible false the page redraws even while hidden. Otherwise a visible window
// redraws now, and a hidden or missing one only sets m_bRefreshOnShow, with nothing drawn yet.
void CDlgSensorInformationQbx::Info_UpdatePage(bool bOnlyWhenVisible)
{
    if (!bOnlyWhenVisible || (GetSafeHwnd() && IsWindowVisible()))
    {
        UpdatePage();
        m_bRefreshOnShow = 0;
    }
    else
        m_bRefreshOnShow = 1;
}

int CDlgSensorInformationQbx::GetLanguage() const
{
    return GetLanguageOffset();
}

// The record lives in the host's engine; the page keeps no copy of it.
const SensorStruct& CDlgSensorInformationQbx::GetSensor() const
{
    return GetPageHost().GetComPort().m_sSensor;
}

// A sensor counts as selected when the active port key is set and differs from the name the engine
// uses for a closed port.
bool CDlgSensorInformationQbx::IsSensorSelected() const
{
    const CComPort& engine = GetPageHost().GetComPort();
    return !engine.m_strActivePortKey.IsEmpty() && engine.m_strActivePortKey != engine.m_strClosedPortName;
}

// Both wrappers pass the connected sensor and the page's language to CMeasurandLabel, so callers
// need not supply either.
CString CDlgSensorInformationQbx::FormatRangeEndValue(CString* pstrOut, bool bWithMeasurand, int iValue,
                                                      unsigned char ucTypeClass, CString* pstrMeasurand,
                                                      CString* pstrDeviceName)
{
    return CMeasurandLabel::FormatRangeEndValue(pstrOut, bWithMeasurand, iValue, ucTypeClass, pstrMeasurand,
                                                pstrDeviceName, GetSensor(), GetLanguage());
}

CString CDlgSensorInformationQbx::GetMeasurandLabel(CString* pstrOut, bool bWithMeasurand, int iChannel,
                                                    CString* pstrMeasurand, CString* pstrDeviceName)
{
    return CMeasurandLabel::GetMeasurandLabel(pstrOut, bWithMeasurand, iChannel, pstrMeasurand,
                                              pstrDeviceName, GetSensor(), GetLanguage());
}

// ---- Page ---------------------------------------------------------------------------------------------

BOOL CDlgSensorInformationQbx::UpdatePage()
{
    // Without a window there are no controls to write, so the function returns FALSE before any
    // text is loaded.
    if (!GetSafeHwnd())
        return FALSE;
    const int iLanguage = GetLanguage();
    // Only the captions' result is returned. Value texts never change the result.
    const BOOL bAll = SetLabels(iLanguage);
    if (IsSensorSelected())
        ShowSensorValues(iLanguage);
    else
        ShowNotAvailable(iLanguage);
    // Decided from the engine's sensor record whether or not a sensor is selected.
    const int iShow = ShowsChannelB(GetSensor()) ? SW_SHOW : SW_HIDE;
    for (int iControl : INFO_CHANNEL_B_CONTROLS)
    {
        // A control that is not in the template is skipped.
        if (CWnd* pControl = GetDlgItem(iControl))
            pControl->ShowWindow(iShow);
    }
    return bAll;
}

// A missing string makes the result FALSE, but the loop still sets the remaining captions. Row
// labels get a colon appended, so the serial-number string becomes that string followed by ":".
BOOL CDlgSensorInformationQbx::SetLabels(int iLanguage)
{
    BOOL bAll = TRUE;
    for (const Label& label : LABELS)
    {
        CString strText;
        if (!strText.LoadString(label.nStringId + static_cast<UINT>(iLanguage)))
        {
            bAll = FALSE;
            continue;
        }
        SetDlgItemText(label.iControl, label.bColon ? strText + ":" : strText);
    }
    return bAll;
}

// The channels are passed to the engine as 1 and 2 and stored at indices 0 and 1, which
// SensorValueTexts reads as A and B.
void CDlgSensorInformationQbx::ShowSensorValues(int iLanguageOffset)
{
    CComPort& engine = GetPageHost().GetComPort();
    const double adUncertainty[2] = {engine.COM_GetCalibInaccuracy(nullptr, nullptr, nullptr, 1),
                                     engine.COM_GetCalibInaccuracy(nullptr, nullptr, nullptr, 2)};
    SetTexts(SensorValueTexts(engine.m_sSensor, engine.m_strActivePortKey, iLanguageOffset, adUncertainty,
                              engine.COM_IsUserCalibEqualFactoryCalib()));
}

void CDlgSensorInformationQbx::ShowNotAvailable(int iLanguageOffset)
{
    SetTexts(NotAvailableTexts(iLanguageOffset));
}

// The pairs are written in order, so a later pair for the same control overwrites an earlier one.
void CDlgSensorInformationQbx::SetTexts(const ControlTexts& texts)
{
    for (const auto& [iControl, strText] : texts)
        SetDlgItemText(iControl, strText);
}

// ---- Texts --------------------------------------------------------------------------------------------

CDlgSensorInformationQbx::ControlTexts CDlgSensorInformationQbx::NotAvailableTexts(int iLanguage)
{
    // While no sensor is selected, the group caption is just the word for the sensor, with no
    // device or measurands. Then each of the 16 value controls gets NOT_AVAILABLE, 17 pairs in
    // all.
    ControlTexts texts = {{IDC_INFO_SENSOR_GROUP, LoadText(IDS_SENSOR, iLanguage)}};
    for (int iControl : VALUE_CONTROLS)
        texts.emplace_back(iControl, NOT_AVAILABLE);
    return texts;
}

CDlgSensorInformationQbx::ControlTexts
CDlgSensorInformationQbx::SensorValueTexts(const SensorStruct& s, const CString& strPortKey, int iLanguage,
                                           const double adUncertainty[2], bool bUserEqualsFactory)
{
    // Only the adjustment code stored in the record counts as active. A code matching neither
    // constant shows both states as inactive.
    const bool bFactory = s.ucAdjustment == ADJUSTMENT_FACTORY;
    const bool bUser = s.ucAdjustment == ADJUSTMENT_USER;
    // Loaded once and shared by the factory and user state entries.
    const CString strActive = LoadText(IDS_PORT_ACTIVE, iLanguage);
    const CString strInactive = LoadText(IDS_INACTIVE, iLanguage);
    // A serial number of 0 shows as not available, and the channel serials appear as stored. The
    // user state gets a "*" when the user calibration equals the factory one, for example the
    // active text followed by "*". The user date appears only while the user adjustment is in
    // force; the factory date always appears.
    return {
        {IDC_INFO_SENSOR_TYPE,
         CMeasurandLabel::FormatRangeEndValue(nullptr, false, s.iStHeaderNo, s.ucTypeClassA, nullptr, nullptr,
                                              s, iLanguage)},
        {IDC_INFO_SENSOR_GROUP, SensorGroupText(s, strPortKey, iLanguage)},
        {IDC_INFO_SERIAL,
         s.ulSerialNo != 0 ? NumberText(static_cast<int>(s.ulSerialNo)) : CString(NOT_AVAILABLE)},
        {IDC_INFO_ID, NumberText(s.ucStatorType)},
        {IDC_INFO_REVISION, NumberText(s.ucStatorRev)},
        {IDC_INFO_SERIAL_A, s.strSerialNoA},
        {IDC_INFO_SERIAL_B, s.strSerialNoB},
        {IDC_INFO_RANGE_A, RangeEndText(s, 0, iLanguage)},
        {IDC_INFO_RANGE_B, RangeEndText(s, 1, iLanguage)},
        {IDC_INFO_ACCURACY_A, AccuracyText(s.ucAccuracyA, iLanguage)},
        {IDC_INFO_ACCURACY_B, AccuracyText(s.ucAccuracyB, iLanguage)},
        {IDC_INFO_UNCERTAINTY_A, UncertaintyText(adUncertainty[0], iLanguage)},
        {IDC_INFO_UNCERTAINTY_B, UncertaintyText(adUncertainty[1], iLanguage)},
        {IDC_INFO_FACTORY_STATE, bFactory ? strActive : strInactive},
        {IDC_INFO_FACTORY_DATE, CalibDateText(s.sFactoryCalib.tmCalib, iLanguage)},
        {IDC_INFO_USER_STATE, bUser ? strActive + (bUserEqualsFactory ? "*" : "") : strInactive},
        {IDC_INFO_USER_DATE, bUser ? CalibDateText(s.sUserCalib.tmCalib, iLanguage) : CString(NOT_AVAILABLE)},
    };
}

// "Sensor (TK-USB: Torque / Force)": the interface and the measurands of its channels.
CString CDlgSensorInformationQbx::SensorGroupText(const SensorStruct& s, const CString& strPortKey,
                                                  int iLanguage)
{
    CString strMeasurandA;
    CString strMeasurandB;
    CString strDevice;
    // Channel A's call also fills strDevice; channel B's call fills only its measurand.
    CMeasurandLabel::FormatRangeEndValue(nullptr, false, s.iStHeaderNo, s.ucTypeClassA, &strMeasurandA,
                                         &strDevice, s, iLanguage);
    CMeasurandLabel::FormatRangeEndValue(nullptr, false, s.iStHeaderNo, s.ucTypeClassB, &strMeasurandB,
                                         nullptr, s, iLanguage);
    // An interface of kind 0 on a port whose key does not contain the USB port name is labelled
    // TK-RS485, replacing the device name found above.
    if (s.ucStatorType == STATOR_TYPE_INTERFACE && s.ucInterfaceKind == 0 &&
        strPortKey.Find(USB_PORT_NAME) < 0)
        strDevice = "TK-RS485";
    CString strText = LoadText(IDS_SENSOR, iLanguage) + " (" + strDevice + ": " + strMeasurandA;
    // Single-channel interfaces stop after measurand A, giving the sensor word followed by
    // "(device: measurand)".
    if (!IsSingleChannelInterface(s))
        strText += " / " + strMeasurandB;
    return strText + ")";
}

CString CDlgSensorInformationQbx::RangeEndText(const SensorStruct& s, int iChannel, int iLanguage)
{
    // Any channel other than 1 reads channel A's fields.
    const unsigned char ucTypeClass = iChannel == 1 ? s.ucTypeClassB : s.ucTypeClassA;
    // For these type classes the range field shows the type number text rather than a range with a
    // unit.
    if (ucTypeClass == 'A' || ucTypeClass == 'S' || ucTypeClass == 'd')
        return CMeasurandLabel::FormatRangeEndValue(nullptr, false, s.iStHeaderNo, ucTypeClass, nullptr,
                                                    nullptr, s, iLanguage);
    CString strNumber;
    // Otherwise the stored range code becomes a number text, which is then formatted with the unit
    // of the channel's type class.
    CTervane_Send::TerSend_RangeCodeToText(strNumber,
                                           static_cast<UINT>(iChannel == 1 ? s.iRangeCodeB : s.iRangeCodeA));
    return CTervane_Send::TerSend_FormatValueWithUnit(strNumber, static_cast<char>(ucTypeClass), iLanguage,
                                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A code that the converter turns into a text containing NOT_AVAILABLE is returned unchanged, with
// no percent sign.
CString CDlgSensorInformationQbx::AccuracyText(BYTE ucCode, int iLanguage)
{
    CString strText;
    CTervane_Send::TerSend_AccuracyCodeToText(strText, ucCode);
    if (strText.Find(NOT_AVAILABLE) >= 0)
        return strText;
    return LocalizeDecimalSeparator(iLanguage, strText) + " %";
}

CString CDlgSensorInformationQbx::UncertaintyText(double dPercent, int iLanguage)
{
    // The negated test also rejects NaN. For example, 0.0066 formats as "0.006600", trailing zeros
    // are stripped to "0.0066", and then the separator follows the language. "%f" keeps six
    // decimals, so smaller digits are lost.
    if (!(dPercent > 0.0 && dPercent < UNCERTAINTY_LIMIT))
        return NOT_AVAILABLE;
    CString strNumber;
    strNumber.Format("%f", dPercent);
    return " " + LocalizeDecimalSeparator(iLanguage, CEnvironment::StripTrailingZeros(strNumber)) + " %";
}

// Day, month and year are handed over exactly as stored in tm. Any conversion is left to
// FormatDate.
CString CDlgSensorInformationQbx::CalibDateText(const tm& tmCalib, int iLanguage)
{
    return CFrameDateTime::FormatDate(iLanguage, tmCalib.tm_mday, tmCalib.tm_mon, tmCalib.tm_year);
}

// RS485 and DSP stators have channel B. An interface stator has it only when its interface kind is
// 0. Every other stator type has no channel B.
bool CDlgSensorInformationQbx::ShowsChannelB(const SensorStruct& s)
{
    switch (s.ucStatorType)
    {
        case STATOR_TYPE_RS485:
        case STATOR_TYPE_DSP:
            return true;
        case STATOR_TYPE_INTERFACE:
            return s.ucInterfaceKind == 0;
        default:
            return false;
    }
}

// This is not the negation of ShowsChannelB. A stator type in neither list names two measurands in
// the group text, while its channel-B controls stay hidden.
bool CDlgSensorInformationQbx::IsSingleChannelInterface(const SensorStruct& s)
{
    return (s.ucStatorType == STATOR_TYPE_INTERFACE && s.ucInterfaceKind != 0) ||
           s.ucStatorType == STATOR_TYPE_SINGLE_CHANNEL_USB;
}
