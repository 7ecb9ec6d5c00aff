// The output format of one measurement: what its rows, end text, result line and diagram picture are
// written with (each channel's unit and decimals, the language of the texts, the decimal separator, the
// separators and line end of the files, the value columns). The main frame takes it once, at the
// measurement's first values, and keeps it until the measurement's output is complete, whatever a loss,
// a language switch or another sensor changes meanwhile. A channel's sign is in its values already.
#pragma once

#include "framework/CString.h"
#include "protocol/Language.h"

struct ChannelSettingsStruct;

class CMeasurementFormat
{
public:
    struct Channel
    {
        CString strUnit; // the selected unit's text, "n.a." without one
        int iDecimals = 0;
    };

    // The units and decimals of the two channel records (A, B); channel B may be the interface's digital
    // input.
    void TakeChannels(const ChannelSettingsStruct* psChannels, bool bDigitalInputB);
    // A value with the decimals of the channel a string id names (IDS_CHANNEL_A, IDS_CHANNEL_B; none for
    // any other id) in the file's decimal separator.
    CString FormatFileValue(double dValue, int iChannelStringId) const;
    // 0 for IDS_CHANNEL_A, 1 for IDS_CHANNEL_B, -1 for any other id.
    static int ChannelOfStringId(int iId);

    Channel m_channel[2];
    bool m_bDigitalInputB = false;
    // The interface language of the texts, dates and times.
    int m_iLanguage = LANGUAGE_ENGLISH;
    // The language whose decimal separator the numbers take (the documentation's separator).
    int m_iFileLanguage = LANGUAGE_GERMAN;
    CString m_strLineEnd;
    CString m_strSeparator;
    // A blank and the unit after every value of a row.
    bool m_bUnitAfterValues = true;
    // The end text with the stop's date, time and duration (the documentation's date and time box).
    bool m_bEndText = true;
    // Kind of the X, Y1 and Y2 columns: the axis's quantity (2 channel A, 3 channel B, 1 time) when the
    // axis is switched on, else 0.
    int m_iColumnKind[3] = {0, 0, 0};
};
