/*
 * Static rules of the diagram pane: the redraw period for a sample period, an axis quantity's
 * caption and value format, and whether the whole time range is shown. Caption names are loaded
 * from string resources whose ids are shifted by a language offset, and a channel's unit and
 * decimals come from the measurement's format.
 */
#include "measurement/CDiagramRules.h"

#include "controls/ControlTexts.h"
#include "measurement/CMeasureAdjustHelpers.h"
#include "measurement/CMeasurementFormat.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurementTexts.h"

namespace
{
bool LoadName(int iId, int iLanguageOffset, CString& strName)
{
    return strName.LoadString(static_cast<UINT>(iId + iLanguageOffset)) != FALSE;
}
} // namespace

int CDiagramRules::FirstRedrawPeriod(double dSamplePeriod)
{
    // Fast sampling uses FAST_REDRAW_MS; otherwise two thirds of the period in ms, never below
    // MIN_REDRAW_MS: 0.9 s gives 600 ms.
    if (dSamplePeriod < FAST_SAMPLE_PERIOD)
        return FAST_REDRAW_MS;
    const int iMs = static_cast<int>(dSamplePeriod * 1000.0);
    if (iMs < MIN_REDRAW_MS)
        return MIN_REDRAW_MS;
    const int iPeriod = 2 * iMs / 3;
    return iPeriod < MIN_REDRAW_MS ? MIN_REDRAW_MS : iPeriod;
}

int CDiagramRules::NextRedrawPeriod(double dSamplePeriod, int iPeriod)
{
    // After the first period, only fast sampling changes it.
    return dSamplePeriod < FAST_SAMPLE_PERIOD ? FAST_REDRAW_MS : iPeriod;
}

CString CDiagramRules::QuantityText(int iQuantity, int iLanguageOffset, bool bTwoLine,
                                    const CMeasurementFormat& format)
{
    // An unknown quantity keeps these texts; a failed load replaces name and unit with the
    // not-available pair.
    CString strName = "n.a.";
    CString strUnit = "default";
    bool bFound = true;
    switch (iQuantity)
    {
        case MeasureAdjustStruct::AXIS_OFF:
            bFound = LoadName(IDS_OFF, iLanguageOffset, strName);
            strUnit = "N.L";
            break;
        case MeasureAdjustStruct::AXIS_TIME:
            bFound = LoadName(IDS_QUANTITY_TIME, iLanguageOffset, strName) &&
                     LoadName(IDS_SECONDS, iLanguageOffset, strUnit);
            break;
        case MeasureAdjustStruct::AXIS_CHANNEL_A:
        case MeasureAdjustStruct::AXIS_CHANNEL_B:
        {
            const bool bA = iQuantity == MeasureAdjustStruct::AXIS_CHANNEL_A;
            bFound = LoadName(bA ? IDS_CHANNEL_A : IDS_CHANNEL_B, iLanguageOffset, strName);
            // Channel units come from the measurement's format, not from resources.
            strUnit = format.m_channel[bA ? 0 : 1].strUnit;
            break;
        }
        default:
            break;
    }
    if (!bFound)
    {
        strName = "not ";
        strUnit = "available";
    }
    // Channel A with unit mV gives its name, then "[mV]" after a space, or on a second line when
    // bTwoLine.
    return strName + (bTwoLine ? "\n[" : " [") + strUnit + "]";
}

CString CDiagramRules::QuantityFormat(int iQuantity, const CMeasurementFormat& format, int* piDecimals)
{
    if (iQuantity != MeasureAdjustStruct::AXIS_CHANNEL_A && iQuantity != MeasureAdjustStruct::AXIS_CHANNEL_B)
        return "n.a.";
    const bool bA = iQuantity == MeasureAdjustStruct::AXIS_CHANNEL_A;
    const CMeasureAdjustHelpers helpers;
    // The digital input on B always formats with one decimal and writes 0 through piDecimals,
    // which this path dereferences without a null check.
    if (!bA && format.m_bDigitalInputB)
    {
        const int iOneDecimal = 1;
        *piDecimals = 0;
        return helpers.GetValueFormat(IDS_CHANNEL_B, nullptr, &iOneDecimal);
    }
    const int iDecimals = format.m_channel[bA ? 0 : 1].iDecimals;
    return helpers.GetValueFormat(bA ? IDS_CHANNEL_A : IDS_CHANNEL_B, piDecimals, &iDecimals);
}

bool CDiagramRules::ShowsWholeTimeRange(double dDataXMax, bool bLast, double dPointPeriod)
{
    // The whole range is shown while the data span less than SCROLL_WIDTH, when bLast is set, or
    // when points lie at least SCROLL_POINT_PERIOD apart.
    return dDataXMax < SCROLL_WIDTH || bLast || dPointPeriod >= SCROLL_POINT_PERIOD;
}
