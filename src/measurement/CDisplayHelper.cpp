/*
 * Turns a measured value into display text with a unit chosen by the value's size.
 * FormatByTypeClass takes a type-class letter from the caller or from the record of channel 0 or
 * 1, and passes the value to one Format method per letter. Each of those methods hands its letter
 * and a table of unit string ids to FormatClass. FormatClass finds the magnitude row, loads the
 * unit text at the language offset, fills the requested out-parameters and returns the localized
 * "number unit" text. Any mode other than format or measurand only appends the channel's selected
 * unit.
 */
#include "measurement/CDisplayHelper.h"

#include "measurement/CMeasureTextHost.h"
#include "measurement/CUnitTable.h"
#include "measurement/ChannelSettingsStruct.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/Language.h"

#include <cstdlib>

namespace
{
// Unit string ids from the smallest unit of the class up.
constexpr int TORQUE_IDS[] = {IDS_UNIT_MILLINEWTON_METRE, IDS_UNIT_CENTINEWTON_METRE, IDS_UNIT_NEWTON_METRE,
                              IDS_UNIT_KILONEWTON_METRE, IDS_UNIT_MEGANEWTON_METRE};
// The row's iUnit indexes these tables, so each table's order must match the unit order of that
// class's magnitude rows. The single-unit classes pass the address of one id, which only works for
// an iUnit of 0.
constexpr int FORCE_IDS[] = {IDS_UNIT_MILLINEWTON, IDS_UNIT_NEWTON, IDS_UNIT_KILONEWTON, IDS_UNIT_MEGANEWTON};
constexpr int MASS_IDS[] = {IDS_UNIT_MILLIGRAM, IDS_UNIT_GRAM, IDS_UNIT_KILOGRAM, IDS_UNIT_TONNE};
} // namespace

CString CDisplayHelper::FormatByTypeClass(int iChannel, CString strValue, const char* pcTypeClass, int iMode,
                                          CString* pstrValue, CString* pstrUnit, int* piUnitStringId,
                                          int* piUnitCode, int* piDecimals, double* pdFactor)
{
    // Mode 0 and any unlisted mode skip all lookup: the out-parameters stay untouched and the
    // value only gains the selected unit.
    if (iMode != MODE_FORMAT && iMode != MODE_MEASURAND)
        return AppendSelectedUnit(iChannel, strValue);
    // A letter of 0 (no letter given, no channel records, or a channel other than 0 or 1) ends in
    // the default case and is formatted as the unknown class.
    char cTypeClass = 0;
    if (pcTypeClass)
        cTypeClass = *pcTypeClass;
    else if (m_pMainFrame->GetChannels() && (iChannel == 0 || iChannel == 1))
        cTypeClass = m_pMainFrame->GetChannels()[iChannel].cTypeClass;
    switch (cTypeClass)
    {
        case 'D':
            return FormatTorque(iChannel, strValue, iMode, pstrValue, pstrUnit, piUnitStringId, piUnitCode,
                                piDecimals, pdFactor);
        case 'K':
            return FormatForce(iChannel, strValue, iMode, pstrValue, pstrUnit, piUnitStringId, piUnitCode,
                               piDecimals, pdFactor);
        case 'W':
            return FormatMass(iChannel, strValue, iMode, pstrValue, pstrUnit, piUnitStringId, piUnitCode,
                              piDecimals, pdFactor);
        // In measurand mode these three letters return only the measurand name, ignore strValue
        // and write no out-parameter; 'D', 'K' and 'W' format the value in both modes.
        case 'd':
        case 'A':
        case 'S':
            if (iMode == MODE_MEASURAND)
                return m_pMainFrame->GetMeasurandName(cTypeClass);
            if (cTypeClass == 'd')
                return FormatBridgeSignal(iChannel, strValue, iMode, pstrValue, pstrUnit, piUnitStringId,
                                          piUnitCode, piDecimals, pdFactor);
            if (cTypeClass == 'A')
                return FormatVoltage(iChannel, strValue, iMode, pstrValue, pstrUnit, piUnitStringId,
                                     piUnitCode, piDecimals, pdFactor);
            return FormatCurrent(iChannel, strValue, iMode, pstrValue, pstrUnit, piUnitStringId, piUnitCode,
                                 piDecimals, pdFactor);
        default:
            return FormatUnknown(iChannel, strValue, iMode, pstrValue, pstrUnit, piUnitStringId, piUnitCode,
                                 piDecimals, pdFactor);
    }
}

// The channel and mode arguments are ignored here and in the other per-class formatters; they
// differ only in the letter and unit table passed on.
CString CDisplayHelper::FormatTorque(int, CString strValue, int, CString* pstrValue, CString* pstrUnit,
                                     int* piUnitStringId, int* piUnitCode, int* piDecimals, double* pdFactor)
{
    return FormatClass('D', TORQUE_IDS, strValue, pstrValue, pstrUnit, piUnitStringId, piUnitCode, piDecimals,
                       pdFactor);
}

CString CDisplayHelper::FormatForce(int, CString strValue, int, CString* pstrValue, CString* pstrUnit,
                                    int* piUnitStringId, int* piUnitCode, int* piDecimals, double* pdFactor)
{
    return FormatClass('K', FORCE_IDS, strValue, pstrValue, pstrUnit, piUnitStringId, piUnitCode, piDecimals,
                       pdFactor);
}

CString CDisplayHelper::FormatMass(int, CString strValue, int, CString* pstrValue, CString* pstrUnit,
                                   int* piUnitStringId, int* piUnitCode, int* piDecimals, double* pdFactor)
{
    return FormatClass('W', MASS_IDS, strValue, pstrValue, pstrUnit, piUnitStringId, piUnitCode, piDecimals,
                       pdFactor);
}

CString CDisplayHelper::FormatUnknown(int, CString strValue, int, CString* pstrValue, CString* pstrUnit,
                                      int* piUnitStringId, int* piUnitCode, int* piDecimals, double* pdFactor)
{
    return FormatClass('X', &IDS_UNIT_UNKNOWN, strValue, pstrValue, pstrUnit, piUnitStringId, piUnitCode,
                       piDecimals, pdFactor);
}

CString CDisplayHelper::FormatBridgeSignal(int, CString strValue, int, CString* pstrValue, CString* pstrUnit,
                                           int* piUnitStringId, int* piUnitCode, int* piDecimals,
                                           double* pdFactor)
{
    return FormatClass('d', &IDS_UNIT_MILLIVOLT_PER_VOLT, strValue, pstrValue, pstrUnit, piUnitStringId,
                       piUnitCode, piDecimals, pdFactor);
}

CString CDisplayHelper::FormatVoltage(int, CString strValue, int, CString* pstrValue, CString* pstrUnit,
                                      int* piUnitStringId, int* piUnitCode, int* piDecimals, double* pdFactor)
{
    return FormatClass('A', &IDS_UNIT_VOLT, strValue, pstrValue, pstrUnit, piUnitStringId, piUnitCode,
                       piDecimals, pdFactor);
}

CString CDisplayHelper::FormatCurrent(int, CString strValue, int, CString* pstrValue, CString* pstrUnit,
                                      int* piUnitStringId, int* piUnitCode, int* piDecimals, double* pdFactor)
{
    return FormatClass('S', &IDS_UNIT_MILLIAMPERE, strValue, pstrValue, pstrUnit, piUnitStringId, piUnitCode,
                       piDecimals, pdFactor);
}

// The number is read up to its first character that cannot continue it, so a comma ends it.
CString CDisplayHelper::FormatClass(char cTypeClass, const int* piUnitIds, const CString& strValue,
                                    CString* pstrValue, CString* pstrUnit, int* piUnitStringId,
                                    int* piUnitCode, int* piDecimals, double* pdFactor) const
{
    MagnitudeRow row;
    // If no row matches, the method returns "n.a." before any out-parameter is written.
    if (!TerSend_FindMagnitudeRow(cTypeClass, std::strtod(strValue, nullptr), true, row))
        return "n.a.";
    const int iLanguage = GetLanguage();
    const int iUnitId = piUnitIds[row.iUnit];
    CString strUnit;
    // A missing string leaves the unit empty, so the result is the number followed by one space.
    if (!strUnit.LoadString(static_cast<UINT>(iUnitId + iLanguage)))
        strUnit.Empty();
    CString strNumber;
    // The decimals come from the row: with iDecimals 2 and dShown 1.5 the number reads "1.50".
    strNumber.Format("%0.*f", row.iDecimals, row.dShown);
    // The split value and unit are written only when both pointers are given; if only one is
    // given, it stays untouched.
    if (pstrValue && pstrUnit)
    {
        *pstrValue = LocalizeDecimalSeparator(iLanguage, strNumber);
        *pstrUnit = LocalizeDecimalSeparator(iLanguage, strUnit);
    }
    if (piUnitStringId)
        *piUnitStringId = iUnitId;
    // The lookup runs even when piUnitCode is null, because pdFactor is handed to the same call.
    const int iUnitCode = CUnitTable::ForTypeClass(cTypeClass).IdToCode(iUnitId, pdFactor);
    if (piUnitCode)
        *piUnitCode = iUnitCode;
    // The caller receives row.iReportedDecimals, a field separate from the iDecimals used to print
    // the number.
    if (piDecimals)
        *piDecimals = row.iReportedDecimals;
    // The joined text is localized as a whole, so "1.50" with unit text "kN" comes back as "1.50
    // kN" with the language's decimal separator.
    return LocalizeDecimalSeparator(iLanguage, strNumber + " " + strUnit);
}

// A selected unit outside the record's unit slots adds nothing.
CString CDisplayHelper::AppendSelectedUnit(int iChannel, const CString& strValue) const
{
    // The "---" placeholder, and values when there are no records or the channel is not 0 or 1,
    // come back unchanged.
    if (strValue == "---" || !m_pMainFrame->GetChannels() || (iChannel != 0 && iChannel != 1))
        return strValue;
    const ChannelSettingsStruct& channel = m_pMainFrame->GetChannels()[iChannel];
    if (channel.iSelectedUnit < 0 || channel.iSelectedUnit >= CHANNEL_UNIT_SLOTS)
        return strValue;
    // Example: "12.3" with iSelectedUnit 1 returns "12.3 " followed by strUnit[1].
    return strValue + " " + channel.strUnit[channel.iSelectedUnit];
}

int CDisplayHelper::GetLanguage() const
{
    return m_pMainFrame->GetLanguageOffset();
}
