// A software configuration still pending at an exit, stored and loaded by the next start: it carries its
// settings and the sensor they are meant for, which gets them back (and only that sensor: by its serial
// number, or, when that reads 0, by the port it was on and its kind); a record that holds no such write
// leaves nothing pending.
#include "protocol/CPendingSoftwareConfig.h"
#include "protocol/PendingSoftwareConfigStruct.h"
#include "protocol/SoftwareConfigFields.h"
#include "protocol/ZMState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace
{
constexpr ULONG SERIAL = 4711;

// A sensor read on its port, with settings of its own in every software-configuration field.
struct Sensor
{
    SensorStruct s;
    CString strPort = "COM7";
};

Sensor ReadSensor(ULONG ulSerial)
{
    Sensor sensor;
    SensorStruct& s = sensor.s;
    s.ulSerialNo = ulSerial;
    s.iStHeaderNo = 500;
    s.ucStatorType = 6;
    s.ucTypeClassA = 'D';
    s.ucTypeClassB = 'K';
    s.iRangeCodeA = 0x3200;
    s.iRangeCodeB = 0x2500;
    s.ucSwCfg7 = 1;
    s.dSwScaleA = 2.5;
    s.dSwScaleB = -0.125;
    s.strSwUnitA = "kg";
    s.strSwUnitB = "lbf";
    s.ucUnitA = 3;
    s.ucUnitB = 4;
    s.ucDecimalsA = 2;
    s.ucDecimalsB = 1;
    s.ucMeanCodeA = 5;
    s.ucMeanCodeB = 6;
    s.ucSignA = 1;
    s.ucSignB = 0;
    s.ucSwScalingA = 1;
    s.ucSwScalingB = 0;
    s.iAveragingCount = 250;
    s.iMeasuringRateCode = 7;
    s.ucDisplayA = 0;
    s.ucDisplayB = 1;
    return sensor;
}

// The same sensor as it answers a read before any setting: its block's own settings.
SensorStruct AsItHoldsThem(SensorStruct s)
{
    const SensorStruct none;
    SoftwareConfigFields(s) = SoftwareConfigFields(none);
    s.ucDisplayA = s.ucDisplayB = 1;
    return s;
}

// The write pending at an exit, as the next start has it from the stored record.
CPendingSoftwareConfig AfterAnExit(const CPendingSoftwareConfig& before)
{
    PendingSoftwareConfigStruct record;
    std::memset(&record, 0xEE, sizeof(record));
    EXPECT_TRUE(before.Store(record));
    CPendingSoftwareConfig next;
    EXPECT_TRUE(next.Load(record));
    return next;
}

struct Return
{
    const char* pszName;
    ULONG ulSerialAsked;
    bool bAskedWithItsBlock; // else with the sensor away: its shown bytes only
    void (*change)(Sensor&);
    bool bKept;
};

void PrintTo(const Return& r, std::ostream* pOut)
{
    *pOut << r.pszName;
}

const Return RETURNS[] = {
    {"SameSerial", SERIAL, true, [](Sensor&) {}, true},
    {"SameSerialOtherPort", SERIAL, true, [](Sensor& b) { b.strPort = "COM8"; }, true},
    {"SameSerialShownBytesOnly", SERIAL, false, [](Sensor&) {}, true},
    {"OtherSerial", SERIAL, true, [](Sensor& b) { b.s.ulSerialNo = SERIAL + 1; }, false},
    {"SerialZeroSamePortAndKind", 0, true, [](Sensor&) {}, true},
    {"SerialZeroShownBytesOnly", 0, false, [](Sensor&) {}, true},
    {"SerialZeroOtherPort", 0, true, [](Sensor& b) { b.strPort = "COM8"; }, false},
    {"SerialZeroOtherHeaderNumber", 0, true, [](Sensor& b) { b.s.iStHeaderNo = 501; }, false},
    {"SerialZeroOtherStatorType", 0, true, [](Sensor& b) { b.s.ucStatorType = 5; }, false},
    {"SerialZeroOtherMeasurand", 0, true, [](Sensor& b) { b.s.ucTypeClassB = 'F'; }, false},
    {"SerialZeroOtherRange", 0, true, [](Sensor& b) { b.s.iRangeCodeA = 0x3300; }, false},
    {"SerialZeroThenASerial", 0, true, [](Sensor& b) { b.s.ulSerialNo = SERIAL; }, false},
};

class PendingAcrossAnExit : public ::testing::TestWithParam<Return>
{
};
} // namespace

// Asked for, the program ended before the sensor took it, the next start connects a sensor: the one it was
// meant for shows the settings asked for (all, or the shown bytes only) and gets them; another keeps its own.
TEST_P(PendingAcrossAnExit, GoesOnlyToItsSensor)
{
    const Return& r = GetParam();
    const Sensor asked = ReadSensor(r.ulSerialAsked);
    CPendingSoftwareConfig pending;
    SensorStruct connected = AsItHoldsThem(asked.s);
    pending.TakeOver(connected, asked.strPort);
    if (r.bAskedWithItsBlock)
        pending.Ask(ZM_CNFG_SW_CONFIG_SET_SCALING_A, asked.s, true, asked.strPort);
    else
    {
        // Lost: the record is reset, and only the shown bytes are the operator's.
        SensorStruct away;
        away.ucDisplayA = 0;
        away.ucDisplayB = 1;
        pending.Ask(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS, away, false, CString());
    }
    CPendingSoftwareConfig next = AfterAnExit(pending);
    ASSERT_TRUE(next.IsPending());
    EXPECT_EQ(next.GetState(),
              r.bAskedWithItsBlock ? ZM_CNFG_SW_CONFIG_SET_SCALING_A : ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS);

    Sensor back = asked;
    back.s = AsItHoldsThem(asked.s);
    r.change(back);
    const SensorStruct own = back.s;
    EXPECT_EQ(next.TakeOver(back.s, back.strPort), r.bKept);
    EXPECT_EQ(next.IsPending(), r.bKept);
    SensorStruct expected = own;
    if (r.bKept && r.bAskedWithItsBlock)
        SoftwareConfigFields(expected) = SoftwareConfigFields(asked.s);
    else if (r.bKept)
        expected.ucDisplayA = 0;
    EXPECT_TRUE(SoftwareConfigFields(back.s) == SoftwareConfigFields(expected))
        << (r.bKept ? "the settings asked for" : "the sensor's own");
}

INSTANTIATE_TEST_SUITE_P(Returns, PendingAcrossAnExit, ::testing::ValuesIn(RETURNS),
                         [](const ::testing::TestParamInfo<Return>& info)
                         { return std::string(info.param.pszName); });

// Stored and loaded again, the record is the same to the byte; nothing pending stores nothing.
TEST(PendingSoftwareConfig, StoredRecordRoundTrips)
{
    CPendingSoftwareConfig pending;
    PendingSoftwareConfigStruct first;
    std::memset(&first, 0xEE, sizeof(first));
    EXPECT_FALSE(pending.Store(first));
    EXPECT_EQ(first.iState, static_cast<int32_t>(0xEEEEEEEE)) << "untouched";

    const Sensor asked = ReadSensor(0);
    pending.Ask(ZM_CNFG_SW_CONFIG_DELETE_BLOCK, asked.s, true, asked.strPort);
    ASSERT_TRUE(pending.Store(first));
    EXPECT_EQ(first.szPort, std::string("COM7"));
    PendingSoftwareConfigStruct second;
    std::memset(&second, 0x11, sizeof(second));
    ASSERT_TRUE(AfterAnExit(pending).Store(second));
    EXPECT_EQ(std::memcmp(&first, &second, sizeof(first)), 0);
}

// A record whose state is no software-configuration write's, or whose field flag is neither 0 nor 1, is
// taken as damaged: nothing is pending.
TEST(PendingSoftwareConfig, ADamagedRecordLeavesNothingPending)
{
    CPendingSoftwareConfig pending;
    const Sensor asked = ReadSensor(SERIAL);
    pending.Ask(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS, asked.s, true, asked.strPort);
    PendingSoftwareConfigStruct stored = {};
    ASSERT_TRUE(pending.Store(stored));
    struct Damage
    {
        const char* pszName;
        void (*damage)(PendingSoftwareConfigStruct&);
    };
    const Damage damages[] = {
        {"state 0", [](PendingSoftwareConfigStruct& r) { r.iState = 0; }},
        {"state 34", [](PendingSoftwareConfigStruct& r) { r.iState = ZM_CNFG_SW_CONFIG_SET_SCALING_A - 1; }},
        {"state 39", [](PendingSoftwareConfigStruct& r) { r.iState = ZM_CNFG_SW_CONFIG_DELETE_BLOCK + 1; }},
        {"field flag 2", [](PendingSoftwareConfigStruct& r) { r.bAllFields = 2; }},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.pszName);
        PendingSoftwareConfigStruct record = stored;
        d.damage(record);
        CPendingSoftwareConfig next;
        EXPECT_FALSE(next.Load(record));
        EXPECT_FALSE(next.IsPending());
        SensorStruct back = asked.s;
        EXPECT_FALSE(next.TakeOver(back, asked.strPort));
    }
}

// A bar pressed before any sensor has been connected since the start is meant for the last session's
// sensor: that sensor gets it; another, or any sensor when the last one's serial number read 0, keeps its
// own.
TEST(PendingSoftwareConfig, BeforeAnyConnectionItIsTheLastSessionsSensors)
{
    struct Case
    {
        const char* pszName;
        ULONG ulLastSession;
        ULONG ulConnected;
        bool bKept;
    };
    const Case cases[] = {
        {"the last session's sensor", SERIAL, SERIAL, true},
        {"another sensor", SERIAL, SERIAL + 1, false},
        {"the last session's serial number read 0", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CPendingSoftwareConfig pending;
        pending.KnowLastSession(c.ulLastSession);
        SensorStruct away;
        away.ucDisplayA = 0;
        away.ucDisplayB = 1;
        pending.Ask(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS, away, false, CString());
        Sensor connected = ReadSensor(c.ulConnected);
        connected.s = AsItHoldsThem(connected.s);
        EXPECT_EQ(pending.TakeOver(connected.s, connected.strPort), c.bKept);
        EXPECT_EQ(connected.s.ucDisplayA, c.bKept ? 0 : 1);
    }
}
