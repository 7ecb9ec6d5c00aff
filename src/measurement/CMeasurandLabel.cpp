/*
 * Builds a sensor's measurand texts: a table maps a type-class letter to a string id, and
 * MeasurandName loads that id in the wanted language. FormatRangeEndValue joins the header number
 * with the bracketed measurand for stator types 4 to 7, and GetMeasurandLabel keeps only the
 * bracketed name, or else the number, and appends a colon. Whatever cannot be named reads
 * NOT_AVAILABLE.
 */
#include "measurement/CMeasurandLabel.h"

#include "measurement/MeasurementTexts.h"
#include "protocol/CTervane_Send.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/SensorStruct.h"

namespace
{
struct MeasurandEntry
{
    unsigned char ucTypeClass;
    int iStringId;
};
// A letter not listed here gives string id 0 in MeasurandStringId, which the callers read as no
// measurand.
constexpr MeasurandEntry MEASURANDS[] = {{'A', IDS_MEASURAND_VOLTAGE},     {'D', IDS_MEASURAND_TORQUE},
                                         {'K', IDS_MEASURAND_FORCE},       {'S', IDS_MEASURAND_CURRENT},
                                         {'W', IDS_MEASURAND_WEIGHT},      {'X', IDS_MEASURAND_OTHER},
                                         {'d', IDS_MEASURAND_STRAIN_GAUGE}};

bool NamesMeasurands(int iStatorType)
{
    return iStatorType >= 4 && iStatorType <= 7;
}
} // namespace

UINT CMeasurandLabel::MeasurandStringId(unsigned char ucTypeClass)
{
    for (const MeasurandEntry& entry : MEASURANDS)
    {
        if (entry.ucTypeClass == ucTypeClass)
            return static_cast<UINT>(entry.iStringId);
    }
    return 0;
}

CString CMeasurandLabel::MeasurandName(unsigned char ucTypeClass, int iLanguageOffset)
{
    const UINT nStringId = MeasurandStringId(ucTypeClass);
    CString strName;
    // The language offset is added to the base id to pick that language's string; an unknown
    // letter or a failed load gives NOT_AVAILABLE.
    if (nStringId == 0 || !strName.LoadString(nStringId + static_cast<UINT>(iLanguageOffset)))
        strName = NOT_AVAILABLE;
    return strName;
}

CString CMeasurandLabel::FormatRangeEndValue(CString* pstrOut, bool bWithMeasurand, int iValue,
                                             unsigned char ucTypeClass, CString* pstrMeasurand,
                                             CString* pstrDeviceName, const SensorStruct& sSensor,
                                             int iLanguageOffset)
{
    CString strMeasurand = NOT_AVAILABLE;
    CString strDeviceName;
    // The device name is built for every stator type, but the number and measurand only for types
    // 4-7; outside them the result is empty and the measurand stays NOT_AVAILABLE.
    CTervane_Send::TerSend_StatorTypeToDeviceName(strDeviceName, sSensor.ucStatorType, sSensor.ucStatorRev,
                                                  sSensor.ucInterfaceKind, sSensor.ucNoDigitalInput,
                                                  iLanguageOffset);
    CString strResult;
    if (NamesMeasurands(sSensor.ucStatorType))
    {
        strResult.Format("%d", iValue);
        if (MeasurandStringId(ucTypeClass) != 0)
        {
            strMeasurand = MeasurandName(ucTypeClass, iLanguageOffset);
            if (bWithMeasurand)
                strResult += " (" + strMeasurand + ")";
        }
    }
    // Each out pointer may be null; only the ones given are written.
    if (pstrMeasurand)
        *pstrMeasurand = strMeasurand;
    if (pstrDeviceName)
        *pstrDeviceName = strDeviceName;
    if (pstrOut)
        *pstrOut = strResult;
    return strResult;
}

CString CMeasurandLabel::GetMeasurandLabel(CString* pstrOut, bool bWithMeasurand, int iChannel,
                                           CString* pstrMeasurand, CString* pstrDeviceName,
                                           const SensorStruct& sSensor, int iLanguageOffset)
{
    // Channel 1 is B; every other channel number reads channel A's type class.
    const unsigned char ucTypeClass = iChannel == 1 ? sSensor.ucTypeClassB : sSensor.ucTypeClassA;
    CString strLabel = FormatRangeEndValue(nullptr, bWithMeasurand, sSensor.iStHeaderNo, ucTypeClass,
                                           pstrMeasurand, pstrDeviceName, sSensor, iLanguageOffset);
    // Example: "500 (name)" becomes "name:"; a text without brackets, as for a letter outside the
    // table, keeps its number as "500:", and an empty text gives ":".
    const int iOpen = strLabel.Find('(');
    if (iOpen >= 0 && strLabel.Find(')') >= 0)
    {
        strLabel = strLabel.Mid(iOpen + 1);
        const int iClose = strLabel.Find(')');
        if (iClose >= 0)
            strLabel = strLabel.Left(iClose);
    }
    strLabel += ":";
    if (pstrOut)
        *pstrOut = strLabel;
    return strLabel;
}
