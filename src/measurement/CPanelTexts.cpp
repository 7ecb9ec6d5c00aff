/*
 * Builds the operator panel's info and message texts from sensor data, plus a dump of the panel's
 * button flags. Percentages are printed with %f, stripped of trailing zeros and given the
 * language's decimal separator. Serial numbers are printed with %lu. A missing value becomes the
 * caption followed by NOT_AVAILABLE.
 */
#include "measurement/CPanelTexts.h"

#include "measurement/MeasurePanelState.h"
#include "protocol/Language.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/SensorStruct.h"
#include "shell/CEnvironment.h"

namespace
{
// "%f" prints six decimals, so 0.25 becomes "0.250000" before its trailing zeros are stripped.
CString Percent(double dValue, int iLanguageOffset)
{
    CString str;
    str.Format("%f", dValue);
    return LocalizeDecimalSeparator(iLanguageOffset, CEnvironment::StripTrailingZeros(str));
}
} // namespace

CString CPanelTexts::NotSupportedText(const CString& strIntro, const CString& strErrorCode,
                                      CString strKindText, int iNumber)
{
    // Only the first ')' is replaced: with iNumber 3, "kind )" becomes "kind 3", and a number
    // above 10 shows "*". A text without ')' is kept as is.
    const int iParenthesis = strKindText.Find(')');
    if (iParenthesis >= 0)
    {
        const char cNumber = iNumber > 10 ? '*' : static_cast<char>('0' + iNumber);
        strKindText =
            strKindText.Left(iParenthesis) + CString(cNumber, 1) + strKindText.Mid(iParenthesis + 1);
    }
    return strIntro + "\n\n" + strErrorCode + ": " + strKindText;
}

CString CPanelTexts::NotAvailableLine(const CString& strCaption)
{
    return strCaption + ": " + NOT_AVAILABLE;
}

CString CPanelTexts::SerialNumberLine(const CString& strCaption, ULONG ulSerialNo)
{
    // A serial number of 0 is shown as not available.
    if (ulSerialNo == 0)
        return NotAvailableLine(strCaption);
    CString str;
    str.Format("%s: %lu", strCaption.GetString(), ulSerialNo);
    return str;
}

bool CPanelTexts::ShowsTwoChannels(const SensorStruct& sSensor)
{
    // Stator type 7, and stator type 5 with interface kind 1, show channel A only.
    if (sSensor.ucStatorType == 7)
        return false;
    return !(sSensor.ucStatorType == 5 && sSensor.ucInterfaceKind == 1);
}

CString CPanelTexts::RangeLine(const CString& strCaption, bool bTwoChannels, const CString& strRangeA,
                               const CString& strRangeB)
{
    if (bTwoChannels)
        return strCaption + " ( A / B ): " + strRangeA + " / " + strRangeB;
    return strCaption + " ( A ): " + strRangeA;
}

CString CPanelTexts::UncertaintyLine(CString strCaption, bool bTwoChannels, bool bValidA, double dA,
                                     bool bValidB, double dB, int iLanguageOffset)
{
    // Colons are removed from the caption because each line adds its own ": " after the channel
    // names.
    strCaption.Remove(':');
    // B is shown only when it is valid and the sensor shows two channels. When only B qualifies,
    // the line names B alone.
    const bool bShowB = bValidB && bTwoChannels;
    if (bValidA && bShowB)
        return strCaption + " ( A / B ): " + Percent(dA, iLanguageOffset) + " % / " +
               Percent(dB, iLanguageOffset) + " %";
    if (bValidA)
        return strCaption + " ( A ): " + Percent(dA, iLanguageOffset) + " %";
    if (bShowB)
        return strCaption + " ( B ): " + Percent(dB, iLanguageOffset) + " %";
    return NotAvailableLine(strCaption);
}

CString CPanelTexts::ButtonStateText(const MeasurePanelState& s)
{
    CString str;
    // The lines list Trigger before Single shot, which is not the order of the SetButtons
    // arguments.
    str.Format("\t\t\t sIsVisible.BtnMeasureStart   = %d\n\t\t\t sIsVisible.BtnMeasureStop    = %d\n"
               "\t\t\t sIsVisible.BtnTrigger        = %d\n\t\t\t sIsVisible.BtnSingleShot     = %d\n"
               "\t\t\t sIsVisible.BtnCtrl           = %d\n",
               s.sIsVisible[MeasurePanelState::BTN_MEASURE_START],
               s.sIsVisible[MeasurePanelState::BTN_MEASURE_STOP],
               s.sIsVisible[MeasurePanelState::BTN_TRIGGER], s.sIsVisible[MeasurePanelState::BTN_SINGLE_SHOT],
               s.sIsVisible[MeasurePanelState::BTN_CTRL]);
    return str;
}
