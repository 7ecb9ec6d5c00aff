/*
 * Keeps the trigger start and stop fields of a MeasureAdjustStruct consistent as the settings page
 * changes them. ChangeTriggerSetting stores one choice, and for a new source it sets which value,
 * time, duration or count field is shown and gives that field a start value. ReadDuration and
 * ReadCount take edited fields back, holding them at INT_MAX and reporting when a field must be
 * rewritten. DurationInfo and CountInfo turn the stored numbers into info texts.
 */
#include "measurement/CTriggerRules.h"

#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/Language.h"
#include "shell/CEnvironment.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace
{
using S = MeasureAdjustStruct;
// The largest duration in seconds, or count, that the record holds.
constexpr double MAX_HELD = INT_MAX;
constexpr double SHORT_WORD_BEYOND = 1e11;
} // namespace

bool CTriggerRules::ResetTriggerSettings(MeasureAdjustStruct& s, int iMode, LastConnection& last,
                                         const std::optional<LastConnection>& now)
{
    if (iMode == 1)
    {
        // Mode 1 keeps the settings when no sensor is connected, or when the port, the serial
        // number and both channel checks equal the last saved ones.
        if (!now || (now->strPort == last.strPort && now->ulSerialNo == last.ulSerialNo &&
                     s.bCheckedA == s.bSavedCheckedA && s.bCheckedB == s.bSavedCheckedB))
            return false;
        // The connection is remembered only in mode 1, so a mode-0 reset leaves unchanged what the
        // next mode-1 call compares against.
        last = *now;
    }
    else if (iMode != 0)
        return false;
    s.ResetTriggerSettings();
    return true;
}

void CTriggerRules::ChangeTriggerSetting(MeasureAdjustStruct& s, int iWhat, int iValue, __time64_t tNow)
{
    switch (iWhat)
    {
        case START_SOURCE:
            s.iStartSource = iValue;
            ApplyStartSource(s, tNow);
            break;
        case STOP_SOURCE:
            s.iStopSource = iValue;
            ApplyStopSource(s);
            break;
        case START_DIRECTION:
            s.iStartDirection = iValue;
            break;
        case STOP_DIRECTION:
            s.iStopDirection = iValue;
            break;
        default:
            break;
    }
}

void CTriggerRules::ApplyStartSource(MeasureAdjustStruct& s, __time64_t tNow)
{
    switch (s.iStartSource)
    {
        case S::SOURCE_CHANNEL_A:
        case S::SOURCE_CHANNEL_B:
            s.bStartValueShown = 1;
            s.bStartTimeShown = 0;
            // A channel source starts with a threshold of 0 and hides the start time.
            s.dStartValue = 0.0;
            break;
        case S::START_SYSTEM_TIME:
            s.bStartValueShown = 0;
            s.bStartTimeShown = 1;
            s.tStartTime = tNow + START_TIME_LEAD_S;
            break;
        default:
            s.bStartValueShown = 0;
            s.bStartTimeShown = 0;
            break;
    }
}

void CTriggerRules::ApplyStopSource(MeasureAdjustStruct& s)
{
    // All three stop fields are hidden first, so at most one is shown after the switch.
    s.bStopValueShown = 0;
    s.bDurationShown = 0;
    s.bCountShown = 0;
    switch (s.iStopSource)
    {
        case S::SOURCE_CHANNEL_A:
        case S::SOURCE_CHANNEL_B:
            s.bStopValueShown = 1;
            s.dStopValue = 0.0;
            break;
        case S::STOP_DURATION:
            s.bDurationShown = 1;
            s.dDuration = 1.0;
            break;
        case S::STOP_COUNT:
            s.bCountShown = 1;
            s.dCount = 1.0;
            break;
        default:
            break;
    }
}

__time64_t CTriggerRules::ShownStartTime(__time64_t tStored, __time64_t tNow)
{
    // Example with now at 1000: a stored 1010 shows 1015 and a stored 1020 shows 1020. A stored
    // time exactly 15 s ahead also shows 1015.
    return tStored > tNow + START_TIME_LEAD_S ? tStored : tNow + START_TIME_LEAD_S;
}

__time64_t CTriggerRules::PickedStartTime(__time64_t tPicked, __time64_t tNow)
{
    // Unlike ShownStartTime, a picked time only 1 s after now is kept and not moved out to the
    // lead.
    return tPicked > tNow ? tPicked : tNow + START_TIME_LEAD_S;
}

int CTriggerRules::DurationUnitForRate(int iRateCode)
{
    if (iRateCode >= 15 && iRateCode <= 18)
        return IDS_MINUTES;
    return iRateCode == 19 ? IDS_HOURS : IDS_SECONDS;
}

double CTriggerRules::DurationUnitFactor(int iUnitId)
{
    if (iUnitId == IDS_MINUTES)
        return 60.0;
    return iUnitId == IDS_HOURS ? 3600.0 : 1.0;
}

bool CTriggerRules::ReadDuration(MeasureAdjustStruct& s, double& dFieldValue)
{
    bool bRewrite = false;
    // The negated test makes NaN become 1 as well.
    if (!(dFieldValue > 0.0))
    {
        dFieldValue = 1.0;
        bRewrite = true;
    }
    const int iUnit = s.iDurationUnitId;
    // With an unknown unit id, dDuration is left unchanged and only the field correction is
    // reported.
    if (iUnit != IDS_SECONDS && iUnit != IDS_MINUTES && iUnit != IDS_HOURS)
        return bRewrite;
    const double dFactor = DurationUnitFactor(iUnit);
    s.dDuration = dFieldValue * dFactor;
    if (s.dDuration > MAX_HELD)
    {
        s.dDuration = MAX_HELD;
        // Example in hours: 1e6 h is 3.6e9 s, which is held at 2147483647 s, and the field then
        // shows floor(2147483647 / 3600) = 596523 h.
        dFieldValue = std::floor(MAX_HELD / dFactor);
        bRewrite = true;
    }
    return bRewrite;
}

bool CTriggerRules::ReadCount(MeasureAdjustStruct& s, double& dFieldValue)
{
    s.dCount = dFieldValue;
    if (!(s.dCount > MAX_HELD))
        return false;
    s.dCount = dFieldValue = MAX_HELD;
    return true;
}

double CTriggerRules::DurationInUnit(const MeasureAdjustStruct& s)
{
    return s.dDuration / DurationUnitFactor(s.iDurationUnitId);
}

CString CTriggerRules::DurationInfo(const MeasureAdjustStruct& s, int iAveragingCount, const CString& strUnit,
                                    const CString& strPoints, const CString& strPointsShort)
{
    CString strText = strUnit;
    const double dPeriod = s.dSamplePeriod;
    if (s.dDuration <= 0.0)
        strText += " (0 ";
    else
    {
        // The averaging count is taken as at least 1. A zero period gives a non-finite count,
        // which is shown as 0.
        double dValues = s.dDuration / dPeriod / std::max(1, iAveragingCount);
        if (!std::isfinite(dValues) || dValues < 0.0)
            dValues = 0.0;
        CString strCount;
        // The count is capped at 9e18 so that it fits a long long for %lld.
        strCount.Format(" (%lld", static_cast<long long>(std::min(dValues, 9.0e18)));
        strText += strCount;
    }
    // The short-word test ignores averaging and subtracts just under a half, so it compares the
    // sample count as if rounded.
    const bool bShort = s.dDuration / dPeriod - 0.499999999999 > SHORT_WORD_BEYOND;
    strText += " " + (bShort ? strPointsShort : strPoints) + ")";
    return strText;
}

CString CTriggerRules::CountInfo(const MeasureAdjustStruct& s, int iAveragingCount, int iLanguage,
                                 const CString& strUnit, const CString& strPoints)
{
    // Example: 120 values at 0.5 s, shown in minutes with averaging 2, take 120 * 0.5 / 60 * 2 =
    // 2. That prints as "2.0000" before its trailing zeros are stripped.
    const double dTime =
        s.dCount * s.dSamplePeriod / DurationUnitFactor(s.iDurationUnitId) * std::max(1, iAveragingCount);
    CString strTime;
    strTime.Format("%0.4f", dTime);
    strTime = LocalizeDecimalSeparator(iLanguage, CEnvironment::StripTrailingZeros(strTime));
    return strPoints + " (" + strTime + " " + strUnit + ")";
}

CString CTriggerRules::FormatValue(double dValue, int iLanguage)
{
    CString strValue;
    strValue.Format("%f", dValue);
    return LocalizeDecimalSeparator(iLanguage, CEnvironment::StripTrailingZeros(strValue));
}
