// The measure-configuration page: channel checks, measuring rate, low-pass filter and the channel
// display table, with the software scaling and the rotor serial numbers.
#include "measurement/CDlgMeasureAdjust.h"

#include "controls/CViewBarHost.h"
#include "controls/ControlTexts.h"
#include "framework/CWinApp.h"
#include "measurement/CAFormChannelA.h"
#include "measurement/CAFormChannelB.h"
#include "measurement/CAdjustHost.h"
#include "measurement/CAdjustPanel.h"
#include "measurement/CChannelPaneTare.h"
#include "measurement/CChannelRules.h"
#include "measurement/CDlgSoftwareConfig.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasurementTexts.h"
#include "measurement/MeasureAdjustStruct.h"
#include "protocol/CComPort.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ZMState.h"
#include "resources/resource_adjust.h"
#include "shell/CPageHost.h"
#include "shell/PointerTable.h"
#include "shell/ShellMessages.h"

#include <algorithm>

namespace
{
// Codes 0 to 3 are offered in each low-pass combo; the combo shows each code as its frequency in
// hertz, with the code as the item data.
constexpr int LOW_PASS_CODES = 4;
// Decimal places 0 to 4 are offered; the item data equals the shown number.
constexpr int DECIMALS_OFFERED = 5;
// Averaging codes 0 to 9 are offered; the combo shows GetMeanFactor of each code, but its item
// data is the code itself.
constexpr int MEAN_CODES = 10;
// OnChangeSerialNumber passes this to COM_WriteAfterTyping with the serial-number timer, so the
// sensor is written 1000 ms after the last keystroke.
constexpr UINT SERIAL_WRITE_DELAY_MS = 1000;

// Indexed by channel 0 or 1; used both as the row caption's string and as the channel id given to
// UpdateTriggerUnitLabels.
const int CHANNEL_IDS[2] = {IDS_CHANNEL_A, IDS_CHANNEL_B};
const int ROW_IDS[2] = {IDC_ADJ_ROW_A, IDC_ADJ_ROW_B};
const int LOW_PASS_LABEL_IDS[2] = {IDC_ADJ_LOWPASS_LABEL_A, IDC_ADJ_LOWPASS_LABEL_B};

// Pairs a header control of the display table with its caption string. FillChannelTable walks
// COLUMNS in order and treats the scaling column on its own.
struct ColumnCaption
{
    int iCtrlId;
    int iStringId;
};
constexpr ColumnCaption COLUMNS[] = {
    {IDC_ADJ_COL_DECIMALS, IDS_DECIMAL_PLACE}, {IDC_ADJ_COL_UNIT, IDS_UNIT},
    {IDC_ADJ_COL_MEAN, IDS_AVERAGE},           {IDC_ADJ_COL_SIGN, IDS_SIGN},
    {IDC_ADJ_COL_SERIAL, IDS_SERIAL_NUMBER},   {IDC_ADJ_COL_SCALING, IDS_SCALING}};

// Selects by stored code rather than by position, so a list that starts at a later code still gets
// the right entry. For example, in a rate list filled from code 3, code 5 sits at index 2.
void SelectItemData(CKombiBox& combo, int iData)
{
    combo.SetCurSel(combo.FindItemData(static_cast<DWORD_PTR>(iData)));
}

// Gives -1 when nothing is selected; callers treat any value below 0 as no choice.
int SelectedItemData(const CKombiBox& combo)
{
    const int iIndex = combo.GetCurSel();
    return iIndex < 0 ? -1 : static_cast<int>(combo.GetItemData(iIndex));
}
} // namespace

// ---- Channel checks -----------------------------------------------------------------------------------

BOOL CDlgMeasureAdjust::FillChannelChecks(int iLanguage)
{
    CComPort& engine = Engine();
    ChannelSettingsStruct* psChannel = Channels();
    const SensorStruct& sensor = engine.m_sSensor;
    // bAll stays TRUE only while every caption was set; the later steps do not change it.
    BOOL bAll = SetText(IDC_ADJ_TYPE_GROUP, IDS_TYPE, iLanguage);
    bAll &= SetText(IDC_ADJ_CHECK_A, IDS_CHANNEL_A, iLanguage);
    // Channel B's caption gets a suffix only when the sensor has a digital input: German text for
    // LANGUAGE_GERMAN, English otherwise.
    const char* pszInput = !CChannelRules::HasDigitalInput(sensor) ? ""
                           : iLanguage == LANGUAGE_GERMAN          ? " (Digitaleingang)"
                                                                   : " (digital input)";
    bAll &= SetText(IDC_ADJ_CHECK_B, IDS_CHANNEL_B, iLanguage, pszInput);

    MeasureAdjustStruct& s = *m_psMeasureAdjust;
    // The rules first settle the record's checks. The view bar then gets each channel's shown
    // state, and TakeShownStates copies those states into the record. The check boxes are read
    // from the record only after both calls.
    CChannelRules::ApplyChannelChecks(s, IsSensorConnected(), CChannelRules::IsOneChannelQbx(sensor),
                                      m_bSavedChecksPending);
    m_pAdjustHost->SetViewBarCheckState(VIEWBAR_CHANNEL_A, psChannel[0].byShown);
    m_pAdjustHost->SetViewBarCheckState(VIEWBAR_CHANNEL_B, psChannel[1].byShown);
    CChannelRules::TakeShownStates(s, psChannel[0].byShown, psChannel[1].byShown);
    const BYTE abChecked[2] = {s.bCheckedA, s.bCheckedB};
    const BYTE abEnabled[2] = {s.bEnabledA, s.bEnabledB};
    const BYTE abVisible[2] = {s.bVisibleA, s.bVisibleB};
    for (int i = 0; i < 2; ++i)
    {
        m_chkChannel[i].SetChecked(abChecked[i] != 0);
        m_chkChannel[i].SetEnabled(abEnabled[i] != 0);
        m_chkChannel[i].SetVisible(abVisible[i] != 0);
    }
    // Whether the second pass/fail condition can be used depends on the channel checks just set,
    // so it is renewed here.
    UpdateSecondConditionAvailability();
    return bAll;
}

void CDlgMeasureAdjust::OnCheckChannelA()
{
    OnCheckChannel(0);
}

void CDlgMeasureAdjust::OnCheckChannelB()
{
    OnCheckChannel(1);
}

// From a run's start (or its trigger's arming) until its end no channel setting changes, whichever page is
// in front: what a record's scaling, averaging or layout reads stays, and the page shows it again.
bool CDlgMeasureAdjust::RefusesChannelChange()
{
    // When no run is under way this returns false and the caller goes on. Otherwise the channel
    // controls are refilled from the unchanged settings, so the control the operator touched shows
    // its stored value again. It then returns true, and the caller drops the change.
    if (!Panel().IsRunUnderWay())
        return false;
    ShowAveragingCount();
    FillChannelChecks(m_iLanguageOffsetCopy);
    FillRateCombo(m_iLanguageOffsetCopy);
    FillLowPassGroup(m_iLanguageOffsetCopy);
    FillChannelTable(m_iLanguageOffsetCopy);
    return true;
}

void CDlgMeasureAdjust::OnCheckChannel(int iChannel)
{
    if (RefusesChannelChange())
        return;
    ChannelSettingsStruct* psChannel = Channels();
    const int iOther = 1 - iChannel;
    // When ClickChannel returns true, the other channel's box is ticked on screen. Then every
    // control is refilled and the display settings are written to the sensor.
    if (CChannelRules::ClickChannel(*m_psMeasureAdjust, iChannel, m_chkChannel[iChannel].IsChecked(),
                                    psChannel[iChannel].byShown, psChannel[iOther].byShown))
        m_chkChannel[iOther].SetChecked(true);
    UpdateControls(m_iLanguageOffsetCopy);
    WriteSensorDisplaySettings();
}

// ---- Measuring rate ------------------------------------------------------------------------------------

BOOL CDlgMeasureAdjust::FillRateCombo(int iLanguage)
{
    CComPort& engine = Engine();
    CValuePipeline& pipeline = Pipeline();
    m_cbRate.ResetContent();
    const SensorStruct& sensor = engine.m_sSensor;
    const int iActive = engine.m_iActiveArray;
    // Baud rate of the active port, or 0 when m_iActiveArray is negative or past the end of
    // m_sComPort.
    const long lBaudrate = iActive >= 0 && iActive < static_cast<int>(engine.m_sComPort.size())
                               ? engine.m_sComPort[static_cast<size_t>(iActive)].lComPortBaudrate
                               : 0;
    // The lowest rate offered depends on the stator type and revision, the baud rate and which
    // channels are checked. The list runs from it up to LAST_OFFERED_RATE, with each rate code as
    // its item data.
    const int iFirst =
        CChannelRules::FirstRateCode(sensor.ucStatorType, sensor.ucStatorRev, lBaudrate,
                                     m_psMeasureAdjust->bCheckedA != 0, m_psMeasureAdjust->bCheckedB != 0);
    BOOL bAll = TRUE;
    for (int iCode = iFirst; iCode <= CChannelRules::LAST_OFFERED_RATE; ++iCode)
    {
        const CString strRate = Text(GetRateStringId(iCode), iLanguage);
        // An empty string marks a missing text: bAll turns FALSE, but the entry is still added so
        // the codes stay in order.
        bAll &= !strRate.IsEmpty();
        m_cbRate.AddItem(strRate, static_cast<DWORD_PTR>(iCode));
    }
    // RateInList brings the pipeline's rate into the offered range. The result is sent to the
    // sensor on every fill, not only on change, before it is selected.
    pipeline.m_iMeasuringRate = CChannelRules::RateInList(pipeline.m_iMeasuringRate, iFirst);
    engine.TerSend_SetMeasuringRate(static_cast<UINT>(pipeline.m_iMeasuringRate));
    SelectItemData(m_cbRate, pipeline.m_iMeasuringRate);
    return bAll;
}

void CDlgMeasureAdjust::OnSelChangeRate()
{
    if (RefusesChannelChange())
        return;
    const int iCode = SelectedItemData(m_cbRate);
    // No selection, or the rate already in use, changes nothing.
    if (iCode >= 0 && iCode != Pipeline().m_iMeasuringRate)
        ChangeMeasuringRate(iCode);
}

void CDlgMeasureAdjust::ChangeMeasuringRate(int iRateCode)
{
    // The duration unit is set from the new rate before ReadDuration reads the duration field
    // again, so the field is read in the unit that goes with the rate. The info texts are
    // refreshed after that.
    Pipeline().m_iMeasuringRate = iRateCode;
    SetSamplePeriodFromRate(*m_psMeasureAdjust, iRateCode);
    m_psMeasureAdjust->iDurationUnitId = CTriggerRules::DurationUnitForRate(iRateCode);
    ReadDuration();
    Panel().RefreshCaptionsOnShow();
    ShowDurationInfo();
    ShowCountInfo();
    WriteSensorDisplaySettings();
}

// ---- Low-pass filter -----------------------------------------------------------------------------------

BOOL CDlgMeasureAdjust::FillLowPassGroup(int iLanguage)
{
    // One caption serves both labels, with " A" and " B" appended; an empty caption makes the
    // result FALSE.
    const CString strCaption = Text(IDS_LOW_PASS_FILTER, iLanguage);
    GetDlgItem(IDC_ADJ_LOWPASS_LABEL_A)->SetWindowText(strCaption + " A");
    GetDlgItem(IDC_ADJ_LOWPASS_LABEL_B)->SetWindowText(strCaption + " B");
    BOOL bAll = !strCaption.IsEmpty();
    bAll &= FillLowPassCombo(0, iLanguage);
    bAll &= FillLowPassCombo(1, iLanguage);
    return bAll;
}

BOOL CDlgMeasureAdjust::FillLowPassCombo(int iChannel, int iLanguage)
{
    CComPort& engine = Engine();
    CKombiBox& combo = m_cbLowPass[iChannel];
    CWnd* pLabel = GetDlgItem(LOW_PASS_LABEL_IDS[iChannel]);
    combo.ResetContent();
    const SensorStruct& sensor = engine.m_sSensor;
    // The current frequency is taken from the sensor on every fill, even when the group is then
    // hidden.
    m_iLowPassHz[iChannel] = iChannel == 0 ? sensor.iLowPassHzA : sensor.iLowPassHzB;
    // Stators without a low-pass filter get the combo and its label hidden, and this counts as
    // success.
    if (!CChannelRules::HasLowPassFilter(sensor.ucStatorType, sensor.ucStatorRev))
    {
        combo.ShowWindow(SW_HIDE);
        pLabel->ShowWindow(SW_HIDE);
        return TRUE;
    }
    combo.ShowWindow(SW_SHOW);
    pLabel->ShowWindow(SW_SHOW);
    const CString strHz = Text(IDS_HERTZ, iLanguage);
    for (int iCode = 0; iCode < LOW_PASS_CODES; ++iCode)
    {
        CString strEntry;
        strEntry.Format("%d %s", static_cast<int>(CTervane_Send::TerSend_LowPassCodeToHz(iCode)),
                        static_cast<const char*>(strHz));
        combo.AddItem(strEntry, static_cast<DWORD_PTR>(iCode));
    }
    // The entry for the sensor's current frequency is selected, converted to its code first.
    SelectItemData(combo, CTervane_Send::TerSend_LowPassHzToCode(static_cast<UINT>(m_iLowPassHz[iChannel])));
    return !strHz.IsEmpty();
}

void CDlgMeasureAdjust::OnSelChangeLowPassA()
{
    OnSelChangeLowPass(0);
}

void CDlgMeasureAdjust::OnSelChangeLowPassB()
{
    OnSelChangeLowPass(1);
}

// The sensor takes the filter of the stator operation block and restarts.
void CDlgMeasureAdjust::OnSelChangeLowPass(int iChannel)
{
    if (RefusesChannelChange())
        return;
    CComPort& engine = Engine();
    const int iCode = SelectedItemData(m_cbLowPass[iChannel]);
    // The comparison uses the code of the stored frequency, so picking the entry already in use
    // sends nothing.
    const int iCurrent = CTervane_Send::TerSend_LowPassHzToCode(static_cast<UINT>(m_iLowPassHz[iChannel]));
    if (iCode < 0 || iCode == iCurrent)
        return;
    // m_iLowPassHz is updated before the engine call, which is what makes the sensor take the new
    // filter.
    m_iLowPassHz[iChannel] = static_cast<int>(CTervane_Send::TerSend_LowPassCodeToHz(iCode));
    engine.COM_ZMCOMConfgSetNewBaudrate();
}

// ---- Channel display table --------------------------------------------------------------------------------

BOOL CDlgMeasureAdjust::FillChannelTable(int iLanguage)
{
    CComPort& engine = Engine();
    ChannelSettingsStruct* psChannel = Channels();
    const bool bAnyAvailable = psChannel[0].bAvailable || psChannel[1].bAvailable;
    const bool bScaling = engine.m_sSensor.ucSwCfgActive != 0;
    BOOL bAll = TRUE;
    for (const ColumnCaption& column : COLUMNS)
    {
        const bool bScalingColumn = column.iCtrlId == IDC_ADJ_COL_SCALING;
        // With m_bViewUseShowWindow equal to 1 every header is shown. Otherwise headers appear
        // only when some channel is available, and the scaling header also needs software
        // configuration active. For example, with channel A available and ucSwCfgActive 0, five
        // headers are shown and the scaling header is cleared.
        if (m_bViewUseShowWindow == 1 || (bAnyAvailable && (bScaling || !bScalingColumn)))
            bAll &= SetText(column.iCtrlId, column.iStringId, iLanguage);
        else
            GetDlgItem(column.iCtrlId)->SetWindowText("");
    }
    for (int i = 0; i < 2; ++i)
    {
        // A row caption ends with a colon and is blank for an unavailable channel, unless
        // m_bViewUseShowWindow is 1.
        const bool bCaption = psChannel[i].bAvailable || m_bViewUseShowWindow == 1;
        const CString strCaption = Text(CHANNEL_IDS[i], iLanguage);
        bAll &= !strCaption.IsEmpty();
        SetLabelText(ROW_IDS[i], bCaption ? strCaption + ":" : CString());
    }
    bAll &= FillChannelRow(0, iLanguage);
    bAll &= FillChannelRow(1, iLanguage);
    // The scaling buttons and serial numbers have no text check of their own, so they do not
    // affect bAll.
    FillScalingButton(0, iLanguage);
    FillScalingButton(1, iLanguage);
    FillSerialNumber(0);
    FillSerialNumber(1);
    return bAll;
}

BOOL CDlgMeasureAdjust::FillChannelRow(int iChannel, int iLanguage)
{
    ChannelSettingsStruct& c = Channels()[iChannel];
    const bool bAvailable = c.bAvailable != 0;
    CKombiBox& decimals = m_cbDecimals[iChannel];
    decimals.ResetContent();
    for (int i = 0; i < DECIMALS_OFFERED; ++i)
    {
        CString strDecimals;
        strDecimals.Format("%d", i);
        decimals.AddItem(strDecimals, static_cast<DWORD_PTR>(i));
    }
    SelectItemData(decimals, c.iDecimals);
    // The unit combo may change the channel's selected unit while it is filled; see FillUnitCombo.
    BOOL bAll = FillUnitCombo(iChannel);
    CKombiBox& mean = m_cbMean[iChannel];
    mean.ResetContent();
    for (int iCode = 0; iCode < MEAN_CODES; ++iCode)
    {
        CString strFactor;
        strFactor.Format("%d", GetMeanFactor(iCode));
        mean.AddItem(strFactor, static_cast<DWORD_PTR>(iCode));
    }
    SelectItemData(mean, c.iMeanCode);
    CKombiBox& sign = m_cbSign[iChannel];
    sign.ResetContent();
    for (int iSign = 0; iSign < 2; ++iSign)
    {
        const CString strSign = Text(GetSignStringId(iSign), iLanguage);
        bAll &= !strSign.IsEmpty();
        sign.AddItem(strSign, static_cast<DWORD_PTR>(iSign));
    }
    SelectItemData(sign, c.iSign);
    // The four combos follow the channel's availability; the scaling button and the serial edit
    // get theirs in their own fill methods.
    for (CWnd* pCombo : {static_cast<CWnd*>(&decimals), static_cast<CWnd*>(&m_cbUnit[iChannel]),
                         static_cast<CWnd*>(&mean), static_cast<CWnd*>(&sign)})
        ApplyChannelVisibility(*pCombo, bAvailable);
    return bAll;
}

// A selection the list no longer holds, or the software-scaling slot after a new scaling, changes the
// channel's unit: its scale is recomputed before the values are shown again.
BOOL CDlgMeasureAdjust::FillUnitCombo(int iChannel)
{
    ChannelSettingsStruct& c = Channels()[iChannel];
    CKombiBox& unit = m_cbUnit[iChannel];
    unit.ResetContent();
    int iLastCode = -1;
    // Each entry's code becomes its item data. iLastCode ends as the last entry's code, or -1 for
    // an empty list, and SelectUnit takes it together with the pending unit reset.
    for (const CChannelRules::UnitEntry& entry : CChannelRules::UnitEntries(c))
    {
        unit.AddItem(entry.strText, static_cast<DWORD_PTR>(entry.iCode));
        iLastCode = entry.iCode;
    }
    // The selected unit is remembered because SelectUnit can change it. When it does, the scale
    // factors are recomputed before the values are shown again.
    const int iBefore = c.iSelectedUnit;
    SelectItemData(unit, CChannelRules::SelectUnit(c, m_bUnitResetPending[iChannel], iLastCode));
    if (c.iSelectedUnit != iBefore)
    {
        RecomputeScale();
        Pipeline().ProcessMeasuredValues(CValuePipeline::REASON_REFRESH);
    }
    return TRUE;
}

void CDlgMeasureAdjust::FillScalingButton(int iChannel, int iLanguage)
{
    CComPort& engine = Engine();
    const ChannelSettingsStruct& c = Channels()[iChannel];
    CButton& button = m_btnScaling[iChannel];
    const SensorStruct& sensor = engine.m_sSensor;
    // Without software configuration on the sensor, both buttons are hidden and cleared.
    if (sensor.ucSwCfgActive == 0)
    {
        button.SetWindowText("");
        button.ShowWindow(SW_HIDE);
        return;
    }
    ApplyChannelVisibility(button, c.bAvailable != 0);
    // The availability rule may have hidden the button; a button that is not visible has its text
    // cleared.
    if (!button.IsWindowVisible())
    {
        button.SetWindowText("");
        return;
    }
    const bool bHasScaling = (iChannel == 0 ? sensor.ucSwScalingA : sensor.ucSwScalingB) != 0;
    // The factor in the slot at iUnitCount, or 0.0 when that index is outside the slots. Together
    // with whether the sensor has a scaling, it picks the button's text.
    const double dSlotFactor =
        c.iUnitCount >= 0 && c.iUnitCount < CHANNEL_UNIT_SLOTS ? c.dUnitFactor[c.iUnitCount] : 0.0;
    button.SetWindowText(Text(CChannelRules::ScalingButtonTextId(bHasScaling, dSlotFactor), iLanguage));
}

void CDlgMeasureAdjust::FillSerialNumber(int iChannel)
{
    const SensorStruct& sensor = Engine().m_sSensor;
    const bool bAvailable = Channels()[iChannel].bAvailable != 0;
    CMyEdit& edit = m_edSerial[iChannel];
    // An unavailable channel shows an empty serial number.
    const CString strSerial = !bAvailable     ? CString()
                              : iChannel == 0 ? sensor.strSerialNoA
                                              : sensor.strSerialNoB;
    // The text is written while changes are suppressed. OnChangeSerialNumber then only saves the
    // selection and returns, so no question is asked and nothing is written. The saved selection
    // is put back with the text.
    edit.SuppressChanges();
    edit.SetTextAndSelect(strSerial, m_aiSerialSelection[iChannel][0], m_aiSerialSelection[iChannel][1]);
    edit.AllowChanges();
    ApplyChannelVisibility(edit, bAvailable);
}

void CDlgMeasureAdjust::OnSelChangeDisplay(UINT nId)
{
    ChannelSettingsStruct* psChannel = Channels();
    // With no channel records, or a run under way, the selection is ignored; RefusesChannelChange
    // has already shown the stored values again.
    if (psChannel == nullptr || RefusesChannelChange())
        return;
    for (int i = 0; i < 2; ++i)
    {
        const ChannelSettingsStruct& c = psChannel[i];
        // Maps each combo of the channel to what it changes and that setting's current value. Only
        // the combo whose control ID matches is handled; no selection or an unchanged value
        // returns without writing.
        const struct
        {
            CKombiBox& combo;
            int iWhat;
            int iCurrent;
        } settings[] = {{m_cbDecimals[i], DISPLAY_DECIMALS, c.iDecimals},
                        {m_cbUnit[i], DISPLAY_UNIT, c.iSelectedUnit},
                        {m_cbMean[i], DISPLAY_MEAN, c.iMeanCode},
                        {m_cbSign[i], DISPLAY_SIGN, c.iSign}};
        for (const auto& setting : settings)
        {
            if (setting.combo.GetDlgCtrlID() != static_cast<int>(nId))
                continue;
            const int iValue = SelectedItemData(setting.combo);
            if (iValue < 0 || iValue == setting.iCurrent)
                return;
            ChangeChannelDisplaySetting(setting.iWhat, iValue, i);
            // A new unit also renews the units shown for the pass/fail limits of that channel.
            if (setting.iWhat == DISPLAY_UNIT)
                UpdateLimitUnits(i);
            return;
        }
    }
}

void CDlgMeasureAdjust::ChangeChannelDisplaySetting(int iWhat, int iValue, int iChannel)
{
    // Channels other than 0 and 1 are ignored.
    if (iChannel != 0 && iChannel != 1)
        return;
    ChannelSettingsStruct& c = Channels()[iChannel];
    CValuePipeline& pipeline = Pipeline();
    switch (iWhat)
    {
        case DISPLAY_DECIMALS:
            c.iDecimals = iValue;
            pipeline.ProcessMeasuredValues(CValuePipeline::REASON_REFRESH);
            break;
        case DISPLAY_UNIT:
            c.iSelectedUnit = iValue;
            // The trigger unit labels are renewed only for a unit index inside the slots. The
            // scale is recomputed and the tare removed in any case.
            if (iValue >= 0 && iValue < CHANNEL_UNIT_SLOTS)
                UpdateTriggerUnitLabels(CHANNEL_IDS[iChannel], c.strUnit[iValue]);
            RecomputeScale();
            RemoveTare(iChannel);
            pipeline.ProcessMeasuredValues(CValuePipeline::REASON_REFRESH);
            break;
        case DISPLAY_MEAN:
            // A new averaging code is only stored; the values are not refreshed.
            c.iMeanCode = iValue;
            break;
        case DISPLAY_SIGN:
            // A sign change removes the tare but leaves the scale alone.
            c.iSign = iValue;
            RemoveTare(iChannel);
            break;
        default:
            // An unknown iWhat returns without writing; every known one ends with the display
            // settings written to the sensor.
            return;
    }
    WriteSensorDisplaySettings();
}

void CDlgMeasureAdjust::RemoveTare(int iChannel)
{
    // The tare is removed only while the channel's bTareOff is 0.
    if (Channels()[iChannel].bTareOff != 0)
        return;
    const PointerTable& p = Pointers();
    // The tare pane of channel A or B is taken from the pointer table.
    CChannelPaneTare::Of(iChannel == 0 ? static_cast<CChannelPaneTare*>(p.pChannelA) : p.pChannelB)
        .RemoveTare();
}

// The channels' count factors follow their selected units.
void CDlgMeasureAdjust::RecomputeScale()
{
    Engine().COM_UpdateScaleFactors();
}

// ---- Software scaling -------------------------------------------------------------------------------------

void CDlgMeasureAdjust::OnBtnScalingA()
{
    OnBtnScaling(0);
}

void CDlgMeasureAdjust::OnBtnScalingB()
{
    OnBtnScaling(1);
}

void CDlgMeasureAdjust::OnBtnScaling(int iChannel)
{
    CComPort& engine = Engine();
    if ((iChannel != 0 && iChannel != 1) || RefusesChannelChange())
        return;
    SensorStruct& sensor = engine.m_sSensor;
    // These references point into the sensor record, so the writes below change it directly.
    double& dSensorFactor = iChannel == 0 ? sensor.dSwScaleA : sensor.dSwScaleB;
    CString& strSensorUnit = iChannel == 0 ? sensor.strSwUnitA : sensor.strSwUnitB;
    // A channel without a scaling gets factor 0.0 and unit "n.a." in the sensor record before the
    // dialog opens, whether or not the dialog is confirmed.
    if ((iChannel == 0 ? sensor.ucSwScalingA : sensor.ucSwScalingB) == 0)
    {
        dSensorFactor = 0.0;
        strSensorUnit = "n.a.";
    }
    const ChannelSettingsStruct& c = Channels()[iChannel];
    // The slot index is clamped, so an iUnitCount of -1 reads slot 0. The dialog starts with that
    // slot's unit and factor.
    const int iSlot = std::clamp(c.iUnitCount, 0, CHANNEL_UNIT_SLOTS - 1);
    CDlgSoftwareConfig dialog;
    dialog.SetHosts(GetPageHost(), *m_pAdjustHost);
    dialog.m_iChannel = iChannel;
    dialog.m_strScalingUnit = c.strUnit[iSlot];
    dialog.m_dScalingFactor = c.dUnitFactor[iSlot];
    // m_pDlgSoftwareConfig points at the local dialog only while DoModal runs, and is reset
    // afterwards.
    m_pDlgSoftwareConfig = &dialog;
    // On OK the sensor record takes the dialog's factor and unit. The pending unit reset is passed
    // to SelectUnit on the next fill of the unit combo, and the scaling block is sent for the
    // channel.
    if (dialog.DoModal() == IDOK)
    {
        dSensorFactor = dialog.m_dScalingFactor;
        strSensorUnit = dialog.m_strScalingUnit;
        m_bUnitResetPending[iChannel] = 1;
        engine.COM_ZMCOMConfgSetSoftwareConfigBlock(iChannel == 0 ? ZM_CNFG_SW_CONFIG_SET_SCALING_A
                                                                  : ZM_CNFG_SW_CONFIG_SET_SCALING_B);
    }
    m_pDlgSoftwareConfig = nullptr;
}

// ---- Rotor serial numbers ---------------------------------------------------------------------------------

void CDlgMeasureAdjust::OnMyEditChange(CMyEdit* pEdit, bool bChanged)
{
    // Only real changes in either serial-number edit are passed on.
    for (int i = 0; i < 2; ++i)
    {
        if (pEdit == &m_edSerial[i] && bChanged)
            OnChangeSerialNumber(i);
    }
}

// Asks once per visit of the field; No puts the previous text back and writes nothing. The sensor
// gets the new number a second after the last change.
void CDlgMeasureAdjust::OnChangeSerialNumber(int iChannel)
{
    CMyEdit& edit = m_edSerial[iChannel];
    // The selection is saved even while changes are suppressed, so the next fill of the field can
    // restore the caret.
    edit.GetSel(m_aiSerialSelection[iChannel][0], m_aiSerialSelection[iChannel][1]);
    if (edit.IsSuppressingChanges())
        return;
    // The first change in each visit asks, with No as the default. No puts the previous text back
    // and leaves the flag set, so the next change asks again.
    if (m_bConfirmSerialChange[iChannel])
    {
        const int iQuestion = iChannel == 0 ? IDS_SERIAL_QUESTION_A : IDS_SERIAL_QUESTION_B;
        if (AfxMessageBox(Text(iQuestion, m_iLanguageOffsetCopy),
                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        {
            edit.RestorePreviousText();
            return;
        }
        m_bConfirmSerialChange[iChannel] = false;
        // The message box took the focus, so focus, selection and caret are restored to the edit.
        edit.SetFocus();
        edit.SetSel(m_aiSerialSelection[iChannel][0], m_aiSerialSelection[iChannel][1]);
        edit.SendMessage(EM_SCROLLCARET);
    }
    GetPageHost().RefreshInformationPageOnShow();
    CString strSerial;
    edit.GetWindowText(strSerial);
    SensorStruct& sensor = Engine().m_sSensor;
    (iChannel == 0 ? sensor.strSerialNoA : sensor.strSerialNoB) = strSerial;
    // The sensor record holds the typed number at once, and the timer writes it to the sensor
    // after the delay.
    Engine().COM_WriteAfterTyping(TIMER_WAIT_UPDATE_SERIAL_NO_ROT_OPERATION, SERIAL_WRITE_DELAY_MS);
}

void CDlgMeasureAdjust::OnKillFocusSerial(UINT nId)
{
    // Leaving the field arms the question again; any ID other than channel A's edit is taken as
    // channel B.
    m_bConfirmSerialChange[nId == IDC_ADJ_SERIAL_A ? 0 : 1] = true;
}
