// The output format of a measurement: what it takes of the channel records, and its values in the file's
// decimal separator with the decimals of their channel, kept whatever the records do later.
#include "measurement/CMeasurementFormat.h"

#include "controls/ControlTexts.h"
#include "measurement/ChannelSettingsStruct.h"
#include "protocol/Language.h"

#include <gtest/gtest.h>

TEST(MeasurementFormat, TakesTheSelectedUnitsAndDecimalsAndKeepsThem)
{
    ChannelSettingsStruct channels[2];
    channels[0].strUnit[1] = "N\xB7m";
    channels[0].iSelectedUnit = 1;
    channels[0].iDecimals = 2;
    channels[1].iSelectedUnit = CHANNEL_UNIT_SLOTS; // no such slot
    channels[1].iDecimals = 4;
    CMeasurementFormat format;
    format.TakeChannels(channels, true);
    EXPECT_STREQ(format.m_channel[0].strUnit, "N\xB7m");
    EXPECT_EQ(format.m_channel[0].iDecimals, 2);
    EXPECT_STREQ(format.m_channel[1].strUnit, "n.a.");
    EXPECT_EQ(format.m_channel[1].iDecimals, 4);
    EXPECT_TRUE(format.m_bDigitalInputB);

    // A lost sensor's records: the format taken before keeps its decimals.
    channels[0] = ChannelSettingsStruct();
    format.m_iFileLanguage = LANGUAGE_GERMAN;
    EXPECT_STREQ(format.FormatFileValue(0.456, IDS_CHANNEL_A), "0,46");
    EXPECT_STREQ(format.FormatFileValue(-0.5, IDS_CHANNEL_B), "-0,5000");
    EXPECT_STREQ(format.FormatFileValue(2.6, 0), "3") << "no channel: no decimals";
    format.m_iFileLanguage = LANGUAGE_ENGLISH;
    EXPECT_STREQ(format.FormatFileValue(-0.004, IDS_CHANNEL_A), "0.00") << "no minus before a shown zero";
    EXPECT_EQ(CMeasurementFormat::ChannelOfStringId(IDS_CHANNEL_B), 1);
    EXPECT_EQ(CMeasurementFormat::ChannelOfStringId(IDS_CHANNEL_A + LANGUAGE_ENGLISH), -1);
}
