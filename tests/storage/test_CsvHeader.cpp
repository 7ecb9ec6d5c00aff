// The header block of the output files, golden texts per sensor kind and option.
#include "protocol/Language.h"
#include "storage/CCsvHeader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A two-channel interface on an RS-485 port, English, ";" and "\r\n" with the decimal ",".
CsvHeaderSource TwoChannelSource()
{
    // Each field here feeds one part of the English golden text below; the German test starts from
    // this source and changes only the fields it names.
    CsvHeaderSource src;
    src.iLanguage = LANGUAGE_ENGLISH;
    src.strLineEnd = "\r\n";
    src.strSeparator = ";";
    src.cDecimal = ',';
    // Stator type 5 with interface kind 0 is KIND_TWO_CHANNEL_INTERFACE (see SensorKinds), so both
    // channels' entries appear, joined by the separator; interface kind 1 would make it a single
    // interface.
    src.sSensor.ucStatorType = 5;
    src.sSensor.ucInterfaceKind = 0;
    src.sSensor.iStHeaderNo = 4503;
    src.sSensor.ulSerialNo = 123456;
    src.sSensor.ucTypeClassA = 'D';
    src.sSensor.ucTypeClassB = 'K';
    // The golden text shows these two codes as "0,5 %" and "0,2 %", not as the numbers themselves.
    src.sSensor.ucAccuracyA = 100;
    src.sSensor.ucAccuracyB = 160;
    src.sSensor.strSerialNoA = "A1B2";
    src.sSensor.strSerialNoB = "C3D4";
    src.sSensor.ucAdjustment = 2;
    // With this port key the device name reads "TK-RS485"; SensorKinds shows another key that
    // drops it.
    src.strPortKey = "COM5   Serial port";
    // The point in this range text is replaced by cDecimal, giving "2,5" in the golden text; "500
    // N" has no mark and stays as it is.
    src.strRangeEndA = "2.5 N\xB7m";
    src.strRangeEndB = "500 N";
    // Rate code 8 reads "100/sec", and an averaging count of 1 gives the "via 1 value" line.
    src.iRateCode = 8;
    src.uAveragingCount = 1;
    src.iMeanCodeA = 0;
    // Mean codes 0 and 2 read as "1;4" on the moving average line.
    src.iMeanCodeB = 2;
    src.strFactoryDate = "02/05/2014";
    src.strUserDate = "n.a.";
    // The column part is appended as written, after the blank line that closes the adjustment
    // block.
    src.strColumnPart = "#;Channel A (N\xB7m);\r\n";
    return src;
}

TEST(CsvHeader, TwoChannelInterfaceWithEveryBoxClear)
{
    // Every option flag stays clear, so no headline, address, comment, uncertainty, trigger or
    // start block appears; with adjustment code 2 the factory adjustment reads active and the user
    // one inactive.
    const std::string strExpected = "-------------------------------------------------------\r\n"
                                    "Measurement informations:\r\n\r\n"
                                    "Sensor: TK-RS485;Torque;Force\r\n"
                                    "Sensortype:;4503\r\n"
                                    "Serial number:;123456\r\n\r\n"
                                    "Serial number (Channel):;A1B2;C3D4\r\n"
                                    "Upper range value:;2,5 N\xB7m;500 N\r\n"
                                    "Accuracy class:;0,5 %;0,2 %\r\n"
                                    "Sampling rate:;100/sec\r\n"
                                    "moving average:;1;4\r\n"
                                    "Reducing the sampling rate by averaging via 1 value.\r\n"
                                    "Factory adjustment:;02/05/2014 active\r\n"
                                    "User adjustment:;n.a. inactive\r\n\r\n"
                                    "#;Channel A (N\xB7m);\r\n";
    // Build yields a CString; wrapping it in std::string lets gtest print both texts on a
    // mismatch.
    EXPECT_EQ(std::string(CCsvHeader::Build(TwoChannelSource()).GetString()), strExpected);
}

TEST(CsvHeader, SingleChannelSensorWithEveryOptionInGerman)
{
    CsvHeaderSource src = TwoChannelSource();
    src.iLanguage = LANGUAGE_GERMAN;
    // The line end and separator are used throughout the header, so the golden text is assembled
    // with E.
    src.strLineEnd = "\n\r";
    src.strSeparator = "\t";
    src.cDecimal = '.';
    // Stator type 7 is KIND_SINGLE_SENSOR: only channel A's entries appear, with no separator and
    // second entry after them.
    src.sSensor.ucStatorType = 7;
    // A serial number of 0 is still printed as "0".
    src.sSensor.ulSerialNo = 0;
    src.sSensor.ucAdjustment = 3;
    // With adjustment code 3 and this flag set, the factory adjustment reads inactive and the user
    // one "aktiv*".
    src.bUserCalibEqualsFactory = true;
    src.strUserDate = "07.03.2020";
    src.strFactoryDate = "05.02.2014";
    // Each flag adds its own block: headline, address and comment before the measurement
    // information, the uncertainty line after the accuracy class, and the start line at the end.
    src.bHeadline = src.bAddress = src.bComment = src.bUncertainty = src.bDateTime = 1;
    src.strHeadline = "Prüfstand 3";
    // The "\r\n" inside the address is kept as written, not turned into the line end.
    src.strAddress = "Halle 1\r\nTor 2";
    src.strComment = "ok";
    // Printed with four decimals and the "." mark: "0.0500 %".
    src.dUncertaintyA = 0.05;
    src.uAveragingCount = 2;
    // Adds the trigger lines; start source 0 and stop source 3 read as the two source names in the
    // golden text.
    src.bTriggerCycle = true;
    src.iStartSource = 0;
    src.iStopSource = 3;
    src.strStartDate = "01.01.2024";
    src.strStartTime = "10:00:00 Uhr";
    // Without a column part the header ends in the blank lines after the start line.
    src.strColumnPart.Empty();
    const std::string E = "\n\r";
    const std::string strExpected =
        "-------------------------------------------------------" + E + "Überschrift:" + E + "Prüfstand 3" +
        E + E + "Adresse:" + E + "Halle 1\r\nTor 2" + E + E + "Bemerkung:" + E + "ok" + E + E +
        "Messinformationen:" + E + E + "Sensor: n.a.\tDrehmoment" + E + "Sensortyp:\t4503" + E +
        "Seriennummer:\t0" + E + E + "Seriennummer (Kanal):\tA1B2" + E + "Messbereichsendwert:\t2.5 N\xB7m" +
        E + "Genauigkeitsklasse:\t0.5 %" + E + "Messunsicherheit:\t0.0500 %" + E + E + "Messrate:\t100/sek" +
        E + "gleitender Mittelwert:\t1" + E + E + "Reduzierung der Messrate mit Mittelung über 2 Werte." + E +
        "Werksjustierung:\t05.02.2014 inaktiv" + E + "Benutzerjustierung:\t07.03.2020 aktiv*" + E + E +
        "Trigger - Start - Quelle:\tAus/Messen Start" + E + "Trigger - Stopp - Quelle:\tMessdauer" + E + E +
        "Start (Datum Uhrzeit):\t01.01.2024\t10:00:00 Uhr" + E + E + E;
    const std::string strActual = CCsvHeader::Build(src).GetString();
    // The device name of a single-channel sensor comes from the protocol's table: compare around it.
    const std::size_t nSensor = strActual.find("Sensor: ");
    ASSERT_NE(nSensor, std::string::npos);
    const std::size_t nTab = strActual.find('\t', nSensor);
    // 8 is the length of "Sensor: "; everything from there up to the first tab after it becomes
    // "n.a.", the placeholder in the golden text.
    std::string strNormalised = strActual.substr(0, nSensor + 8) + "n.a." + strActual.substr(nTab);
    EXPECT_EQ(strNormalised, strExpected);
}

// Other sensors join the two entries with "/"; 0, 5 and negative values are not valid.
TEST(CsvHeader, UncertaintyEntries)
{
    // Only the uncertainty flag is added, so each case changes just the one line searched for.
    CsvHeaderSource src = TwoChannelSource();
    src.bUncertainty = 1;
    const struct
    {
        int iStatorType;
        double dA, dB;
        const char* pszLine;
    } cases[] = {
        {4, 0.05, 0.0, "Uncertainty of measurement:;0,0500 %/n.a.\r\n\r\n"},
        {6, 5.0, -1.0, "Uncertainty of measurement:;n.a./n.a.\r\n\r\n"},
        {5, 4.9999, 0.1, "Uncertainty of measurement:;4,9999 %;0,1000 %\r\n\r\n"},
    };
    // The cases show the valid range lies above 0 and below 5: 0.0, 5.0 and -1.0 read "n.a.",
    // 4.9999 is kept, and a two-channel interface (type 5) joins its entries with the separator.
    for (const auto& c : cases)
    {
        src.sSensor.ucStatorType = static_cast<BYTE>(c.iStatorType);
        src.dUncertaintyA = c.dA;
        src.dUncertaintyB = c.dB;
        // Each search includes the blank line that follows the uncertainty line; on failure the
        // stator type and the whole text are printed.
        const std::string strText = CCsvHeader::Build(src).GetString();
        EXPECT_NE(strText.find(c.pszLine), std::string::npos) << c.iStatorType << "\n" << strText;
    }
}

TEST(CsvHeader, SensorKinds)
{
    SensorStruct s;
    s.ucStatorType = 5;
    // With stator type 5 the interface kind decides between a single and a two-channel interface;
    // types 7 and 0 are checked with interface kind 0.
    s.ucInterfaceKind = 1;
    EXPECT_EQ(CCsvHeader::SensorKind(s), CCsvHeader::KIND_SINGLE_INTERFACE);
    s.ucInterfaceKind = 0;
    EXPECT_EQ(CCsvHeader::SensorKind(s), CCsvHeader::KIND_TWO_CHANNEL_INTERFACE);
    s.ucStatorType = 7;
    EXPECT_EQ(CCsvHeader::SensorKind(s), CCsvHeader::KIND_SINGLE_SENSOR);
    s.ucStatorType = 0;
    EXPECT_EQ(CCsvHeader::SensorKind(s), CCsvHeader::KIND_OTHER);
    // A two-channel interface on the maker's USB keeps its own name.
    CsvHeaderSource src = TwoChannelSource();
    // With this key the header does not use "TK-RS485", although the sensor is still a two-channel
    // interface.
    src.strPortKey = "COM7   Tervane USB";
    EXPECT_EQ(std::string(CCsvHeader::Build(src).GetString()).find("TK-RS485"), std::string::npos);
}
} // namespace
