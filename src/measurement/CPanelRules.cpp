/*
 * Decides the operator panel's buttons, trigger values, LEDs and tick actions from plain state,
 * with no window involved. The button setters write 0 or 1 into the state's five sIsVisible slots,
 * and SetStopping clears only three of them, so it follows another setter. PrepareTrigger reads
 * the settings record and the channel settings, and ChooseTickAction picks one action from a
 * TickState the caller fills in.
 */
#include "measurement/CPanelRules.h"

#include "measurement/ChannelSettingsStruct.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurePanelState.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/ProtocolTexts.h"
#include "protocol/SensorStruct.h"
#include "protocol/ZMState.h"

#include <climits>
#include <cmath>

namespace
{
// Added before truncation so that a positive value with a fraction above a millionth rounds up to
// the next whole number.
constexpr double ROUND_UP = 0.999999;
// Port-key text that marks the maker's USB interface, so that such a port is not taken for RS485.
const char* const MAKER_USB_INTERFACE = "Tervane USB";

// 1 % of the channel's range end value in its selected unit, or the ADU hysteresis.
double ChannelHysteresis(const ChannelSettingsStruct& c, double dAduHysteresis)
{
    // An out-of-range selected unit falls back to slot 0 instead of indexing past the unit arrays.
    const int iSlot = c.iSelectedUnit >= 0 && c.iSelectedUnit < CHANNEL_UNIT_SLOTS ? c.iSelectedUnit : 0;
    if (c.iUnitId[iSlot] == IDS_UNIT_ADU)
        return dAduHysteresis;
    // The absolute range end is used, so a negative end value gives the same hysteresis as a
    // positive one.
    double dRange = std::fabs(c.dRangeEndValue);
    // A full-scale count of 0 or less has no range to raise (it would divide by zero).
    if (c.iFullScaleCount > 0 && c.iFullScaleCount < CPanelRules::FULL_SCALE_MIN)
        dRange = dRange * CPanelRules::FULL_SCALE_NOMINAL / c.iFullScaleCount;
    // Example: range end 5000 with a full-scale count of 10000, which is below 19000, is raised to
    // 5000 * 25000 / 10000 = 12500, and 1 % of that at unit factor 1 is 125.
    return dRange / 100.0 * c.dUnitFactor[iSlot];
}

// Only channel sources have a hysteresis. A time, duration, count or other source gets
// NO_HYSTERESIS, and channel B used as a digital input gets 0.
double SourceHysteresis(int iSource, const ChannelSettingsStruct* psChannels, bool bDigitalInputB,
                        double dAduHysteresis)
{
    if (iSource == MeasureAdjustStruct::SOURCE_CHANNEL_A)
        return ChannelHysteresis(psChannels[0], dAduHysteresis);
    if (iSource == MeasureAdjustStruct::SOURCE_CHANNEL_B)
        return bDigitalInputB ? 0.0 : ChannelHysteresis(psChannels[1], dAduHysteresis);
    return CPanelRules::NO_HYSTERESIS;
}
} // namespace

void CPanelRules::SetButtons(MeasurePanelState& s, int iStart, int iStop, int iSingleShot, int iTrigger,
                             int iCtrl)
{
    s.sIsVisible[MeasurePanelState::BTN_MEASURE_START] = static_cast<BYTE>(iStart);
    s.sIsVisible[MeasurePanelState::BTN_MEASURE_STOP] = static_cast<BYTE>(iStop);
    s.sIsVisible[MeasurePanelState::BTN_SINGLE_SHOT] = static_cast<BYTE>(iSingleShot);
    s.sIsVisible[MeasurePanelState::BTN_TRIGGER] = static_cast<BYTE>(iTrigger);
    s.sIsVisible[MeasurePanelState::BTN_CTRL] = static_cast<BYTE>(iCtrl);
}

void CPanelRules::SetReady(MeasurePanelState& s)
{
    SetButtons(s, 1, 0, 1, 1, 1);
}

void CPanelRules::SetDisconnected(MeasurePanelState& s)
{
    SetButtons(s, 0, 0, 0, 0, 0);
}

void CPanelRules::SetMeasuring(MeasurePanelState& s, bool bStreamMode)
{
    SetButtons(s, 0, 1, 0, s.bTriggerActive, bStreamMode ? 0 : 1);
}

void CPanelRules::SetArmed(MeasurePanelState& s, bool bStreamMode)
{
    SetButtons(s, 1, 0, 0, 1, bStreamMode ? 0 : 1);
}

void CPanelRules::SetStopping(MeasurePanelState& s)
{
    // Start and Single shot are left as the previous step set them.
    s.sIsVisible[MeasurePanelState::BTN_MEASURE_STOP] = 0;
    s.sIsVisible[MeasurePanelState::BTN_TRIGGER] = 0;
    s.sIsVisible[MeasurePanelState::BTN_CTRL] = 0;
}

CPanelRules::TriggerPreparation CPanelRules::PrepareTrigger(const MeasureAdjustStruct& s,
                                                            const ChannelSettingsStruct* psChannels,
                                                            bool bDigitalInputB)
{
    TriggerPreparation p;
    p.dStartHysteresis = SourceHysteresis(s.iStartSource, psChannels, bDigitalInputB, ADU_START_HYSTERESIS);
    if (s.iStopSource == MeasureAdjustStruct::STOP_DURATION)
    {
        p.bDurationSet = true;
        // Example: 2.3 s becomes 3.299999 and gives 3 whole seconds, while exactly 2.0 becomes
        // 2.999999 and stays 2.
        p.iDurationSeconds = ClampToInt(s.dDuration + ROUND_UP);
    }
    else if (s.iStopSource == MeasureAdjustStruct::STOP_COUNT)
    {
        p.bDurationSet = true;
        // Example: 10 values at 0.25 s take 2.5 s, which becomes 3.499999 and gives 3 seconds. A
        // stop by duration or count keeps dStopHysteresis at NO_HYSTERESIS.
        p.iDurationSeconds = ClampToInt(s.dCount * s.dSamplePeriod + ROUND_UP);
    }
    else
        p.dStopHysteresis = SourceHysteresis(s.iStopSource, psChannels, bDigitalInputB, ADU_STOP_HYSTERESIS);
    return p;
}

int CPanelRules::ClampToInt(double dValue)
{
    // The negated comparisons make NaN fail the first test and return INT_MAX. Within range,
    // static_cast truncates toward zero, so -2.7 gives -2.
    if (!(dValue < static_cast<double>(INT_MAX)))
        return INT_MAX;
    if (!(dValue > static_cast<double>(INT_MIN)))
        return INT_MIN;
    return static_cast<int>(dValue);
}

int CPanelRules::TriggerCaptionId(const MeasurePanelState& s, bool bAutoRepeatChecked)
{
    if (s.bTriggerActive)
        return IDS_TRIGGER_OFF;
    return s.bTriggerOn && bAutoRepeatChecked ? IDS_TRIGGER_OFF : IDS_TRIGGER_ON;
}

int CPanelRules::RefreshedTriggerLed(const MeasurePanelState& s)
{
    if (!s.bTriggerActive)
        return LED_OFF;
    // While armed, green and yellow are kept, and OFF or any other value shows yellow.
    return s.iTriggerLed == LED_GREEN || s.iTriggerLed == LED_YELLOW ? s.iTriggerLed : LED_YELLOW;
}

int CPanelRules::NextBlinkState(int iTriggerLed)
{
    switch (iTriggerLed)
    {
        case LED_OFF:
            return LED_YELLOW;
        case LED_YELLOW:
            return LED_OFF;
        default:
            return LED_GREEN;
    }
}

// A run is judged by the sensor's answers against the time its request went, never by how closely two ticks
// are handled: on RS485 only a request at least a period old that brought nothing ends it.
CPanelRules::TickAction CPanelRules::ChooseTickAction(const TickState& t)
{
    // The checks run in this order: silence outranks a pending control switch, which outranks a
    // calibration read. Only after those are the due tick and, on RS485, the awaited answer looked
    // at.
    if (t.bSilent)
        return TICK_SILENT;
    if (t.bCtrlRequest)
        return TICK_TOGGLE_CONTROL;
    if (t.iZMState == ZM_READ_RAW_CALIB_INIT)
        return TICK_READ_RAW;
    if (!t.bTickDue)
        return TICK_WAIT;
    if (t.bRs485 && !t.bAnswered)
        return TICK_AWAIT_ANSWER;
    return TICK_SINGLE_SHOT;
}

bool CPanelRules::IsRs485Interface(const SensorStruct& sSensor, const CString& strPortKey)
{
    // Find returns a negative index when the text is absent, so a port key that names the maker's
    // USB interface is never RS485.
    return sSensor.ucStatorType == 5 && sSensor.ucInterfaceKind == 0 &&
           strPortKey.Find(MAKER_USB_INTERFACE) < 0;
}
