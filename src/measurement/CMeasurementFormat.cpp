/*
 * Copies each channel's unit text and decimals from the channel records, and maps channel string
 * ids to record indices, so that file values print with their channel's decimals and the file
 * language's separator.
 */
#include "measurement/CMeasurementFormat.h"

#include "controls/ControlTexts.h"
#include "measurement/CMeasureAdjustHelpers.h"
#include "measurement/ChannelSettingsStruct.h"

void CMeasurementFormat::TakeChannels(const ChannelSettingsStruct* psChannels, bool bDigitalInputB)
{
    for (int i = 0; i < 2; ++i)
    {
        const ChannelSettingsStruct& c = psChannels[i];
        // A selected-unit index outside the slots gives the unit text "n.a.".
        m_channel[i].strUnit = c.iSelectedUnit >= 0 && c.iSelectedUnit < CHANNEL_UNIT_SLOTS
                                   ? c.strUnit[c.iSelectedUnit]
                                   : CString("n.a.");
        m_channel[i].iDecimals = c.iDecimals;
    }
    m_bDigitalInputB = bDigitalInputB;
}

CString CMeasurementFormat::FormatFileValue(double dValue, int iChannelStringId) const
{
    const int iChannel = ChannelOfStringId(iChannelStringId);
    // An id that names no channel prints with 0 decimals.
    return CMeasureAdjustHelpers::FormatNumber(dValue, iChannel < 0 ? 0 : m_channel[iChannel].iDecimals,
                                               m_iFileLanguage);
}

int CMeasurementFormat::ChannelOfStringId(int iId)
{
    return iId == IDS_CHANNEL_A ? 0 : iId == IDS_CHANNEL_B ? 1 : -1;
}
