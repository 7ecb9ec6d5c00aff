/*
 * Builds the text block that sits above the columns of a CSV measurement file. It starts with a
 * dash rule and the optional headline, address and comment blocks, then adds sensor data,
 * measurement set-up, optional trigger and start lines, and ends with the caller's column part.
 * SensorKind decides whether channel fields print one value or two joined by the separator. Every
 * label and word is loaded through Text in the caller's language, and numbers go through the
 * documentation rules' decimal separator.
 */
#include "storage/CCsvHeader.h"

#include "measurement/CMeasurandLabel.h"
#include "measurement/CMeasureAdjustHelpers.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/CTervane_Send.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"
#include "sensorpages/SensorPageTexts.h"
#include "storage/CDocumentationRules.h"
#include "storage/StorageTexts.h"

namespace
{
const char* const DASH_LINE = "-------------------------------------------------------";

// "first" or "first SEP second" by the number of channels listed.
CString Channels(const CString& strA, const CString& strB, bool bTwo, const CString& strSeparator)
{
    return bTwo ? strA + strSeparator + strB : strA;
}
} // namespace

// Stator type 5 is an interface: a nonzero interface kind makes it single, zero makes it
// two-channel. Stator type 7 is a single sensor, and every other type counts as KIND_OTHER.
int CCsvHeader::SensorKind(const SensorStruct& sSensor)
{
    if (sSensor.ucStatorType == 5)
        return sSensor.ucInterfaceKind ? KIND_SINGLE_INTERFACE : KIND_TWO_CHANNEL_INTERFACE;
    return sSensor.ucStatorType == 7 ? KIND_SINGLE_SENSOR : KIND_OTHER;
}

// String resources are laid out per language, so the id plus the language offset selects the
// translated text. A missing resource leaves the string empty.
CString CCsvHeader::Text(int iId, int iLanguage)
{
    CString strText;
    strText.LoadString(static_cast<UINT>(iId + iLanguage));
    return strText;
}

CString CCsvHeader::UncertaintyEntry(double dValue, char cDecimal)
{
    // Only values strictly between 0 and 5 are printed; zero, negatives, 5 and above, and NaN
    // (which fails both comparisons) all give NOT_AVAILABLE.
    if (!(dValue > 0.0 && dValue < 5.0))
        return NOT_AVAILABLE;
    CString strValue;
    // Four decimals, e.g. 0.125 gives "0.1250", which becomes "0,1250 %" when the decimal
    // separator is a comma.
    strValue.Format("%3.4f", dValue);
    return CDocumentationRules::ApplyDecimalSeparator(strValue, cDecimal) + " %";
}

CString CCsvHeader::Build(const CsvHeaderSource& src)
{
    const int L = src.iLanguage;
    const CString& LE = src.strLineEnd;
    const CString& SEP = src.strSeparator;
    const SensorStruct& s = src.sSensor;
    const int iKind = SensorKind(s);
    // Two-channel interfaces and KIND_OTHER sensors show channel A and B side by side; single
    // interfaces and single sensors show only A.
    const bool bTwo = iKind == KIND_TWO_CHANNEL_INTERFACE || iKind == KIND_OTHER;
    auto label = [&](int iId) { return Text(iId, L) + ":"; };

    CString strText = CString(DASH_LINE) + LE;
    const struct
    {
        BYTE bOn;
        int iLabel;
        const CString* pstrText;
    } blocks[] = {{src.bHeadline, IDS_DOCU_HEADLINE, &src.strHeadline},
                  {src.bAddress, IDS_COLUMN_ADDRESS, &src.strAddress},
                  {src.bComment, IDS_DOCU_COMMENT, &src.strComment}};
    // Each enabled block writes its label line, its text, and a blank line, in the order headline,
    // address, comment.
    for (const auto& block : blocks)
    {
        if (block.bOn)
            strText += label(block.iLabel) + LE + *block.pstrText + LE + LE;
    }
    strText += label(IDS_HEADER_MEASUREMENT_INFO) + LE + LE;

    // The sensor.
    CString strMeasurandA, strMeasurandB, strDeviceName;
    // The first call returns the type number and fills measurand A and the device name; the second
    // call fills only measurand B, and its return value is not used.
    const CString strTypeNumber = CMeasurandLabel::FormatRangeEndValue(
        nullptr, false, s.iStHeaderNo, s.ucTypeClassA, &strMeasurandA, &strDeviceName, s, L);
    CMeasurandLabel::FormatRangeEndValue(nullptr, false, s.iStHeaderNo, s.ucTypeClassB, &strMeasurandB,
                                         nullptr, s, L);
    // Two-channel interfaces reached through any port whose key lacks "Tervane USB" are named by
    // this fixed device name instead.
    if (iKind == KIND_TWO_CHANNEL_INTERFACE && src.strPortKey.Find("Tervane USB") < 0)
        strDeviceName = "TK-RS485";
    CString strSerial;
    strSerial.Format("%d", static_cast<int>(s.ulSerialNo));
    CString strAccuracy[2];
    const BYTE aucAccuracy[2] = {s.ucAccuracyA, s.ucAccuracyB};
    for (int i = 0; i < 2; ++i)
    {
        CTervane_Send::TerSend_AccuracyCodeToText(strAccuracy[i], aucAccuracy[i]);
        // The unit and the decimal separator are added only to a real accuracy text, so an
        // unavailable code keeps NOT_AVAILABLE as it is.
        if (strAccuracy[i].Find(NOT_AVAILABLE) < 0)
            strAccuracy[i] = CDocumentationRules::ApplyDecimalSeparator(strAccuracy[i], src.cDecimal) + " %";
    }
    strText += Text(IDS_SENSOR, L) + ": " + strDeviceName + SEP +
               Channels(strMeasurandA, strMeasurandB, bTwo, SEP) + LE;
    strText += label(IDS_SENSOR_TYPE) + SEP + strTypeNumber + LE;
    strText += label(IDS_SERIAL_NUMBER) + SEP + strSerial + LE + LE;
    // This line holds the per-channel serial numbers from the sensor structure, unlike the line
    // above, which holds the device's numeric serial.
    strText += Text(IDS_SERIAL_NUMBER, L) + " (" + Text(IDS_HEADER_CHANNEL, L) + "):" + SEP +
               Channels(s.strSerialNoA, s.strSerialNoB, bTwo, SEP) + LE;
    strText +=
        label(IDS_RANGE_END) + SEP +
        Channels(CDocumentationRules::ApplyDecimalSeparator(src.strRangeEndA, src.cDecimal),
                 CDocumentationRules::ApplyDecimalSeparator(src.strRangeEndB, src.cDecimal), bTwo, SEP) +
        LE;
    strText += label(IDS_ACCURACY_CLASS) + SEP + Channels(strAccuracy[0], strAccuracy[1], bTwo, SEP) + LE;
    if (src.bUncertainty)
    {
        const CString strA = UncertaintyEntry(src.dUncertaintyA, src.cDecimal);
        const CString strB = UncertaintyEntry(src.dUncertaintyB, src.cDecimal);
        // KIND_OTHER joins both uncertainties into one column with "/", e.g. "0.1000 %/n.a."; the
        // other kinds use the usual one- or two-column layout.
        strText += label(IDS_DOCU_UNCERTAINTY) + SEP +
                   (iKind == KIND_OTHER ? strA + "/" + strB : Channels(strA, strB, bTwo, SEP)) + LE + LE;
    }

    // The measurement set-up.
    strText +=
        label(IDS_SAMPLING_RATE) + SEP + Text(CMeasureAdjustHelpers::GetRateStringId(src.iRateCode), L) + LE;
    CString strMeanA, strMeanB;
    strMeanA.Format("%d", CMeasureAdjustHelpers::GetMeanFactor(src.iMeanCodeA));
    strMeanB.Format("%d", CMeasureAdjustHelpers::GetMeanFactor(src.iMeanCodeB));
    // Single-channel layouts add a blank line here; two-channel layouts go straight on.
    strText += label(IDS_HEADER_MOVING_AVERAGE) + SEP + Channels(strMeanA, strMeanB, bTwo, SEP) + LE +
               (bTwo ? CString() : LE);
    CString strCount;
    strCount.Format("%d", static_cast<int>(src.uAveragingCount));
    // Counts of 0 and 1 take the singular word, and anything above 1 takes the plural.
    strText += Text(IDS_AVERAGING_REDUCTION, L) + " " + strCount + " " +
               Text(src.uAveragingCount > 1 ? IDS_AVERAGING_VALUES : IDS_AVERAGING_VALUE, L) + LE;
    // Adjustment code 2 marks the factory adjustment active and code 3 the user adjustment, so at
    // most one of the two lines reads active.
    strText += label(IDS_FACTORY_ADJUSTMENT) + SEP + src.strFactoryDate + " " +
               Text(s.ucAdjustment == 2 ? IDS_PORT_ACTIVE : IDS_INACTIVE, L) + LE;
    const bool bUserActive = s.ucAdjustment == 3;
    strText += label(IDS_USER_ADJUSTMENT) + SEP + (bUserActive ? src.strUserDate : CString(NOT_AVAILABLE)) +
               " " +
               (bUserActive ? Text(IDS_PORT_ACTIVE, L) + (src.bUserCalibEqualsFactory ? "*" : "")
                            : Text(IDS_INACTIVE, L)) +
               LE + LE;
    if (src.bTriggerCycle)
    {
        const CString strTrigger = Text(IDS_TRIGGER, L) + " - ";
        const CString strSource = " - " + label(IDS_SOURCE) + SEP;
        strText += strTrigger + Text(IDS_TRIGGER_START, L) + strSource +
                   Text(CMeasureAdjustHelpers::GetStartSourceStringId(src.iStartSource), L) + LE;
        strText += strTrigger + Text(IDS_TRIGGER_STOP, L) + strSource +
                   Text(CMeasureAdjustHelpers::GetStopSourceStringId(src.iStopSource), L) + LE + LE;
    }
    if (src.bDateTime)
        strText += label(IDS_HEADER_START) + SEP + src.strStartDate + SEP + src.strStartTime + LE + LE + LE;
    return strText + src.strColumnPart;
}
