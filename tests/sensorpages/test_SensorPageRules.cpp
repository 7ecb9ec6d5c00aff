// The rules of the sensor pages without their windows: the layout of the outer group and the list
// columns, the baud-rate texts, the row texts of the connection page and the value texts of the
// information page.
#include "protocol/Language.h"
#include "protocol/SensorStruct.h"
#include "resources/resource_sensorpages.h"
#include "sensorpages/CDlgSensorConnection.h"
#include "sensorpages/CDlgSensorInformationQbx.h"

#include <gtest/gtest.h>

namespace
{
// A port key is the port name, three spaces and the device's description: a device path for this
// serial port and the maker's interface name for this USB port. DeviceText and SensorValueTexts
// tell a TK-RS485 from a TK-USB by which of the two they get.
const char* const SERIAL_PORT_KEY = "COM5   \\Device\\Serial4";
const char* const USB_PORT_KEY = "COM3   Tervane USB sensor interface port";

// A two-channel torque/force sensor on a TK-USB interface (stator type 5 without the device bit).
SensorStruct TwoChannelSensor()
{
    // Interface kind 0 with stator type 5 is one of the cases where ShowsChannelB is true, so
    // every text below has a channel B part.
    SensorStruct s;
    s.ucStatorType = 5;
    s.ucStatorRev = 6;
    s.ucInterfaceKind = 0;
    s.iStHeaderNo = 500;
    s.ulSerialNo = 123456;
    s.ucTypeClassA = 'D';
    s.iRangeCodeA = 0x3200; // 2000 cN·m
    s.ucAccuracyA = 200;    // 0.1
    s.ucTypeClassB = 'K';
    s.iRangeCodeB = 0x2500; // 500 N
    // Code 7 has no class of its own and reads "(def) 3.0 %" in AccuracyText and on the
    // information page.
    s.ucAccuracyB = 7;      // unknown code
    s.strSerialNoA = "A10001";
    s.strSerialNoB = "B10001";
    // Adjustment 2 makes the factory calibration "active" and the user calibration "inactive".
    // With 3, as in UserCalibrationSerialZeroAndOneChannel, the two states swap.
    s.ucAdjustment = 2;
    s.sFactoryCalib.tmCalib.tm_mday = 15;
    s.sFactoryCalib.tmCalib.tm_mon = 3;
    // The month and year are read as they stand, not as struct tm offsets: month 3, day 15 and
    // year 2024 print as " 03/15/2024 " in English and " 15.03.2024 " in German.
    s.sFactoryCalib.tmCalib.tm_year = 2024;
    s.sUserCalib.tmCalib.tm_mday = 2;
    // Printed only while the user calibration is active, as " 11/02/2025 ". A month of 13 makes it
    // "n.a.".
    s.sUserCalib.tmCalib.tm_mon = 11;
    s.sUserCalib.tmCalib.tm_year = 2025;
    return s;
}

CString TextOf(const CDlgSensorInformationQbx::ControlTexts& texts, int iControl)
{
    for (const auto& [iId, strText] : texts)
    {
        if (iId == iControl)
            return strText;
    }
    return "<none>";
}
} // namespace

// The group's left and top are the client area's left + 10 and top + 5, its right is right − 9 and
// its bottom is bottom − 10. It never grows narrower or lower than the page's smallest size: 800 x
// 600 gives (10, 5, 791, 590), while 368 x 364 would give 359 x 354 and is held at 10 + 350 = 360
// and 5 + 350 = 355.
TEST(SensorPageRules, OuterGroupFillsTheViewDownToThePagesSmallestSize)
{
    const struct
    {
        int cx, cy;
        CSize sizeMin;
        CRect rcGroup;
    } cases[] = {
        {800, 600, {350, 350}, {10, 5, 791, 590}}, // connection page
        {369, 365, {350, 350}, {10, 5, 360, 355}}, // exactly the smallest group
        {368, 364, {350, 350}, {10, 5, 360, 355}}, // below it
        {200, 100, {350, 350}, {10, 5, 360, 355}},
        {494, 452, {475, 437}, {10, 5, 485, 442}}, // information page
        {493, 451, {475, 437}, {10, 5, 485, 442}},
        {519, 415, {500, 400}, {10, 5, 510, 405}}, // diagnostic page
        {1000, 414, {500, 400}, {10, 5, 991, 405}},
    };
    // The diagnostic case 1000 x 414 shows the two clamps apply each on its own axis: the right
    // follows the view to 991 while the bottom stays at 5 + 400 = 405.
    for (const auto& c : cases)
        EXPECT_EQ(c.rcGroup, CSensorPage::GroupRect(CRect(0, 0, c.cx, c.cy), c.sizeMin))
            << c.cx << " x " << c.cy;
    // The view's client area need not start at (0, 0).
    EXPECT_EQ(CRect(30, 25, 811, 610), CSensorPage::GroupRect(CRect(20, 20, 820, 620), CSize(350, 350)));
}

TEST(SensorPageRules, ColumnsShareTheListWidthLess98Pixels)
{
    using Widths = std::array<int, CDlgSensorConnection::COLUMN_COUNT>;
    // The columns always add up to the list width less 100: 700 leaves 600 = 179 + 49 + 19 + 59 +
    // 59 + 84 + 151, and 300 leaves 200 in about the same shares.
    EXPECT_EQ((Widths{179, 49, 19, 59, 59, 84, 151}), CDlgSensorConnection::ColumnWidths(700));
    EXPECT_EQ((Widths{60, 16, 6, 20, 20, 28, 50}), CDlgSensorConnection::ColumnWidths(300));
    for (int iWidth : {330, 517, 1203, 1900})
    {
        int iSum = 0;
        for (int iColumn : CDlgSensorConnection::ColumnWidths(iWidth))
            iSum += iColumn;
        EXPECT_EQ(iWidth - 98 - 2, iSum) << iWidth;
    }
    // A column narrower than its title widens to it, from the free pixels (20 of them stay for a scroll
    // bar) and beyond them from the columns wider than their titles.
    EXPECT_EQ((Widths{179, 49, 40, 59, 59, 84, 151}), CDlgSensorConnection::ColumnWidths(700, {0, 0, 40}));
    EXPECT_EQ((Widths{100, 16, 6, 20, 20, 28, 50}), CDlgSensorConnection::ColumnWidths(300, {100}));
    // Column 0 needs 90 more pixels than its share of 60. That is more than the free room, so the
    // other six columns give up 12 pixels between them. The sum, 278, leaves 22 of the 300.
    EXPECT_EQ((Widths{150, 14, 5, 18, 18, 26, 47}), CDlgSensorConnection::ColumnWidths(300, {150}));
}

// BaudToText returns the list index of a rate it knows and fills its text and code. Any other
// rate, negative ones too, returns −1 and leaves both outputs as they were, which is why each case
// starts from "keep" and 0. Null outputs are allowed and the result does not change.
TEST(SensorPageRules, BaudRatesAndTheirListTexts)
{
    const struct
    {
        long lRate;
        int iResult;
        const char* pszText;
        BYTE ucCode;
    } cases[] = {
        {115200, 0, "115,2k", 9}, {230400, 1, "230,4k", 16}, {57600, -1, "keep", 0}, {-1, -1, "keep", 0}};
    for (const auto& c : cases)
    {
        CString strText = "keep";
        BYTE ucCode = 0;
        EXPECT_EQ(c.iResult, CDlgSensorConnection::BaudToText(c.lRate, &strText, &ucCode)) << c.lRate;
        EXPECT_STREQ(c.pszText, strText);
        EXPECT_EQ(c.ucCode, ucCode);
        EXPECT_EQ(c.iResult, CDlgSensorConnection::BaudToText(c.lRate, nullptr, nullptr));
    }
}

// StateTextId maps a row state to the string id of its status text. The not-compatible and
// candidate states and any unknown value have no text and yield 0.
TEST(SensorPageRules, RowStatesAndTheirStatusTexts)
{
    const struct
    {
        int iState;
        UINT nText;
    } cases[] = {{ID_PORT_AVAILABLE, 5126},       {ID_PORT_ACTIVE, 5125},
                 {ID_PORT_WRONG_DEVICE, 5133},    {ID_PORT_NO_ANSWER, 5129},
                 {ID_PORT_CHECK_INTERFACE, 5355}, {ID_PORT_NOT_COMPATIBLE, 0},
                 {ID_PORT_CANDIDATE, 0},          {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nText, CDlgSensorConnection::StateTextId(c.iState)) << c.iState;
}

TEST(SensorPageRules, RangeEndTextsNameOneChannelOnlyForSingleChannelInterfaces)
{
    SensorStruct s = TwoChannelSensor();
    // Range A, class 'D' with code 0x3200, and range B, class 'K' with code 0x2500, are joined by
    // a slash. German uses a comma as the decimal separator.
    EXPECT_STREQ("20.0 N·m/500.0 N", CDlgSensorConnection::RangeEndText(s, LANGUAGE_ENGLISH));
    EXPECT_STREQ("20,0 N·m/500,0 N", CDlgSensorConnection::RangeEndText(s, LANGUAGE_GERMAN));
    s.ucInterfaceKind = 1; // QBX-USB: one channel
    EXPECT_STREQ("20.0 N·m", CDlgSensorConnection::RangeEndText(s, LANGUAGE_ENGLISH));
    // Stator type 7 names one channel whatever the interface kind.
    s.ucStatorType = 7;
    EXPECT_STREQ("20.0 N·m", CDlgSensorConnection::RangeEndText(s, LANGUAGE_ENGLISH));
    // Stator type 4 names two channels even with interface kind 1.
    s.ucStatorType = 4;
    EXPECT_STREQ("20.0 N·m/500.0 N", CDlgSensorConnection::RangeEndText(s, LANGUAGE_ENGLISH));
    // A bridge signal, a voltage and a current have no range unit: the sensor's type number stands there.
    s.ucTypeClassB = 'd';
    // The 500 after the slash is iStHeaderNo, not range B.
    EXPECT_STREQ("20.0 N·m/500", CDlgSensorConnection::RangeEndText(s, LANGUAGE_ENGLISH));
    s.ucStatorType = 9; // no interface type: no type number either
    EXPECT_STREQ("20.0 N·m/", CDlgSensorConnection::RangeEndText(s, LANGUAGE_ENGLISH));
}

TEST(SensorPageRules, ATkUsbReachedThroughAPlainSerialPortIsATkRs485)
{
    const SensorStruct s = TwoChannelSensor();
    // The third argument lets a serial port key turn a TK-USB into a TK-RS485. With the USB key,
    // or with the argument false, the name stays TK-USB.
    EXPECT_STREQ("TK-RS485 (Rev.: 6)",
                 CDlgSensorConnection::DeviceText(s, SERIAL_PORT_KEY, true, LANGUAGE_ENGLISH));
    EXPECT_STREQ("TK-USB (Rev.: 6)",
                 CDlgSensorConnection::DeviceText(s, USB_PORT_KEY, true, LANGUAGE_ENGLISH));
    EXPECT_STREQ("TK-USB (Rev.: 6)",
                 CDlgSensorConnection::DeviceText(s, SERIAL_PORT_KEY, false, LANGUAGE_ENGLISH));
}

// UncertaintyText writes a leading space, the value in the language's decimals without trailing
// zeros (2.0 gives " 2 %") and " %". Values not strictly inside (0, 5) read "n.a.", so 0 and 5 do
// as well.
TEST(SensorInformationTexts, UncertaintyOnlyStrictlyBetweenZeroAndFivePercent)
{
    const struct
    {
        double dPercent;
        int iLanguage;
        const char* pszText;
    } cases[] = {{0.0066, LANGUAGE_GERMAN, " 0,0066 %"}, {0.0066, LANGUAGE_ENGLISH, " 0.0066 %"},
                 {0.1, LANGUAGE_FRENCH, " 0,1 %"},       {4.5, LANGUAGE_ENGLISH, " 4.5 %"},
                 {2.0, LANGUAGE_GERMAN, " 2 %"},         {0.0, LANGUAGE_ENGLISH, "n.a."},
                 {5.0, LANGUAGE_ENGLISH, "n.a."},        {7.2, LANGUAGE_ENGLISH, "n.a."},
                 {-0.5, LANGUAGE_ENGLISH, "n.a."}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.pszText, CDlgSensorInformationQbx::UncertaintyText(c.dPercent, c.iLanguage))
            << c.dPercent;
}

TEST(SensorInformationTexts, AccuracyClassWithTheLanguagesDecimalSeparator)
{
    // Code 200 reads 0.1 % and code 140 reads 0.25 %, each with the language's decimal separator.
    EXPECT_STREQ("0,1 %", CDlgSensorInformationQbx::AccuracyText(200, LANGUAGE_GERMAN));
    EXPECT_STREQ("0.1 %", CDlgSensorInformationQbx::AccuracyText(200, LANGUAGE_ENGLISH));
    EXPECT_STREQ("0,25 %", CDlgSensorInformationQbx::AccuracyText(140, LANGUAGE_FRENCH));
    EXPECT_STREQ("(def) 3.0 %", CDlgSensorInformationQbx::AccuracyText(7, LANGUAGE_ENGLISH));
}

// Channel B shows for stator types 4 and 6 with the device bit set and for type 5 only without it.
// Types 7, 3 and 0 hide it in every case here.
TEST(SensorInformationTexts, ChannelBOnlyForTwoChannelInterfaces)
{
    const struct
    {
        BYTE ucStatorType;
        BYTE ucDeviceBit;
        bool bShown;
    } cases[] = {{4, 1, true},  {6, 1, true},  {5, 0, true}, {5, 1, false},
                 {7, 0, false}, {3, 0, false}, {0, 1, false}};
    for (const auto& c : cases)
    {
        SensorStruct s;
        s.ucStatorType = c.ucStatorType;
        s.ucInterfaceKind = c.ucDeviceBit;
        EXPECT_EQ(c.bShown, CDlgSensorInformationQbx::ShowsChannelB(s))
            << int(c.ucStatorType) << " " << int(c.ucDeviceBit);
    }
}

TEST(SensorInformationTexts, SensorValuesOfATwoChannelSensor)
{
    SensorStruct s = TwoChannelSensor();
    const double adUncertainty[2] = {0.0066, 0.0};
    // The serial port key makes the group "TK-RS485". The measurands come from the type classes:
    // 'D' is torque and 'K' is force. The final false asks for the plain "active" state text.
    auto texts = CDlgSensorInformationQbx::SensorValueTexts(s, SERIAL_PORT_KEY, LANGUAGE_ENGLISH,
                                                            adUncertainty, false);
    EXPECT_STREQ("500", TextOf(texts, IDC_INFO_SENSOR_TYPE));
    EXPECT_STREQ("Sensor (TK-RS485: Torque / Force)", TextOf(texts, IDC_INFO_SENSOR_GROUP));
    EXPECT_STREQ("123456", TextOf(texts, IDC_INFO_SERIAL));
    // The ID field is the stator type (5) and the revision is ucStatorRev (6).
    EXPECT_STREQ("5", TextOf(texts, IDC_INFO_ID));
    EXPECT_STREQ("6", TextOf(texts, IDC_INFO_REVISION));
    EXPECT_STREQ("A10001", TextOf(texts, IDC_INFO_SERIAL_A));
    EXPECT_STREQ("B10001", TextOf(texts, IDC_INFO_SERIAL_B));
    EXPECT_STREQ("20.0 N·m", TextOf(texts, IDC_INFO_RANGE_A));
    EXPECT_STREQ("500.0 N", TextOf(texts, IDC_INFO_RANGE_B));
    EXPECT_STREQ("0.1 %", TextOf(texts, IDC_INFO_ACCURACY_A));
    EXPECT_STREQ("(def) 3.0 %", TextOf(texts, IDC_INFO_ACCURACY_B));
    EXPECT_STREQ(" 0.0066 %", TextOf(texts, IDC_INFO_UNCERTAINTY_A));
    EXPECT_STREQ("n.a.", TextOf(texts, IDC_INFO_UNCERTAINTY_B));
    EXPECT_STREQ("active", TextOf(texts, IDC_INFO_FACTORY_STATE));
    EXPECT_STREQ(" 03/15/2024 ", TextOf(texts, IDC_INFO_FACTORY_DATE));
    EXPECT_STREQ("inactive", TextOf(texts, IDC_INFO_USER_STATE));
    // The user calibration is inactive under adjustment 2, so its date is "n.a." even though the
    // struct holds a valid one.
    EXPECT_STREQ("n.a.", TextOf(texts, IDC_INFO_USER_DATE));

    // German; on the maker's USB interface the device keeps its name.
    texts =
        CDlgSensorInformationQbx::SensorValueTexts(s, USB_PORT_KEY, LANGUAGE_GERMAN, adUncertainty, false);
    EXPECT_STREQ("Sensor (TK-USB: Drehmoment / Kraft)", TextOf(texts, IDC_INFO_SENSOR_GROUP));
    EXPECT_STREQ("20,0 N·m", TextOf(texts, IDC_INFO_RANGE_A));
    EXPECT_STREQ(" 0,0066 %", TextOf(texts, IDC_INFO_UNCERTAINTY_A));
    EXPECT_STREQ(" 15.03.2024 ", TextOf(texts, IDC_INFO_FACTORY_DATE));
}

TEST(SensorInformationTexts, UserCalibrationSerialZeroAndOneChannel)
{
    SensorStruct s = TwoChannelSensor();
    s.ucAdjustment = 3;
    s.ulSerialNo = 0;
    s.ucInterfaceKind = 1;
    const double adUncertainty[2] = {1.0, 1.0};
    auto texts =
        CDlgSensorInformationQbx::SensorValueTexts(s, SERIAL_PORT_KEY, LANGUAGE_ENGLISH, adUncertainty, true);
    // A serial number of 0 reads "n.a." rather than "0".
    EXPECT_STREQ("n.a.", TextOf(texts, IDC_INFO_SERIAL));
    EXPECT_STREQ("inactive", TextOf(texts, IDC_INFO_FACTORY_STATE));
    EXPECT_STREQ(" 03/15/2024 ", TextOf(texts, IDC_INFO_FACTORY_DATE)) << "the factory date is always shown";
    EXPECT_STREQ("active*", TextOf(texts, IDC_INFO_USER_STATE))
        << "a user calibration equal to the factory's";
    EXPECT_STREQ(" 11/02/2025 ", TextOf(texts, IDC_INFO_USER_DATE));
    const CString strGroup = TextOf(texts, IDC_INFO_SENSOR_GROUP);
    EXPECT_EQ(0, strGroup.Find("Sensor (")) << strGroup.GetString();
    // Interface kind 1 leaves only channel A, so the group names a single measurand.
    EXPECT_LT(0, strGroup.Find(": Torque)")) << "one measurand: " << strGroup.GetString();
    texts = CDlgSensorInformationQbx::SensorValueTexts(s, SERIAL_PORT_KEY, LANGUAGE_ENGLISH, adUncertainty,
                                                       false);
    EXPECT_STREQ("active", TextOf(texts, IDC_INFO_USER_STATE));
    // An impossible date reads "n.a.".
    s.sUserCalib.tmCalib.tm_mon = 13;
    texts = CDlgSensorInformationQbx::SensorValueTexts(s, SERIAL_PORT_KEY, LANGUAGE_ENGLISH, adUncertainty,
                                                       false);
    EXPECT_STREQ("n.a.", TextOf(texts, IDC_INFO_USER_DATE));
}

TEST(SensorInformationTexts, WithoutASensorEveryValueIsNotAvailable)
{
    // Used when no sensor is selected. The group title is a bare "Sensor" and every value control
    // reads "n.a.", whatever the language.
    const auto texts = CDlgSensorInformationQbx::NotAvailableTexts(LANGUAGE_GERMAN);
    EXPECT_STREQ("Sensor", TextOf(texts, IDC_INFO_SENSOR_GROUP));
    for (int iControl :
         {IDC_INFO_SENSOR_TYPE, IDC_INFO_SERIAL, IDC_INFO_ID, IDC_INFO_REVISION, IDC_INFO_SERIAL_A,
          IDC_INFO_RANGE_A, IDC_INFO_ACCURACY_A, IDC_INFO_UNCERTAINTY_A, IDC_INFO_SERIAL_B, IDC_INFO_RANGE_B,
          IDC_INFO_ACCURACY_B, IDC_INFO_UNCERTAINTY_B, IDC_INFO_FACTORY_DATE, IDC_INFO_FACTORY_STATE,
          IDC_INFO_USER_DATE, IDC_INFO_USER_STATE})
        EXPECT_STREQ("n.a.", TextOf(texts, iControl)) << iControl;
}
