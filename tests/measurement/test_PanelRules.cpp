// The operator panel's rules: the trigger's hystereses and duration, the buttons of each step, the
// trigger caption and LEDs, and the polling tick.
#include "PipelineFixture.h"

#include "measurement/CPanelRules.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/ZMState.h"

#include <climits>

using namespace pipeline_test;

namespace
{
// Spells the visibility flags as one digit each, so a flag of 1 gives '1' and "10111" lists which
// buttons show, in their order in sIsVisible.
std::string Buttons(const MeasurePanelState& s)
{
    std::string str;
    for (BYTE b : s.sIsVisible)
        str += static_cast<char>('0' + b);
    return str;
}
} // namespace

// The channel records of the fixture's torque sensor: 500 cN·m, 25000 counts full scale, unit N·m.
class PrepareTriggerTest : public PipelineTest
{
protected:
    // Reads the fixture's settings and channel records anew on each call, so each test changes
    // them between calls and checks the next preparation.
    CPanelRules::TriggerPreparation Prepare(bool bDigitalInputB = false)
    {
        return CPanelRules::PrepareTrigger(settings, pipeline.m_sChannel, bDigitalInputB);
    }
};

TEST_F(PrepareTriggerTest, ChannelSourcesTakeOnePercentOfTheRangeInTheSelectedUnit)
{
    settings.iStartSource = MeasureAdjustStruct::SOURCE_CHANNEL_A;
    settings.iStopSource = MeasureAdjustStruct::SOURCE_CHANNEL_B;
    CPanelRules::TriggerPreparation p = Prepare();
    EXPECT_DOUBLE_EQ(0.05, p.dStartHysteresis); // 500 cN·m / 100 in N·m
    EXPECT_DOUBLE_EQ(0.05, p.dStopHysteresis);
    EXPECT_FALSE(p.bDurationSet);

    SelectUnit(0, UNIT_MN_M);
    // The same range in mN·m is 5000, and one percent of it gives 50.
    EXPECT_DOUBLE_EQ(50.0, Prepare().dStartHysteresis);
    SelectUnit(0, UNIT_ADU);
    SelectUnit(1, UNIT_ADU);
    // With both channels in counts, the test expects different values for the start and the stop,
    // compared exactly with EXPECT_EQ.
    p = Prepare();
    EXPECT_EQ(300.1, p.dStartHysteresis);
    EXPECT_EQ(300.2, p.dStopHysteresis);
}

TEST_F(PrepareTriggerTest, ASmallFullScaleCountRaisesTheRangeAndNoneIsSkipped)
{
    settings.iStartSource = MeasureAdjustStruct::SOURCE_CHANNEL_A;
    // The range is scaled by 25000 / 12500 to 1000 cN·m, which is 10 N·m, so one percent is 0.1.
    pipeline.m_sChannel[0].iFullScaleCount = 12500; // the range stands for 25000 counts: 1000 cN·m
    EXPECT_DOUBLE_EQ(0.1, Prepare().dStartHysteresis);
    // A zero or negative full-scale count leaves the plain range, so the result is again 0.05.
    for (int iCount : {0, -5})
    {
        pipeline.m_sChannel[0].iFullScaleCount = iCount;
        EXPECT_DOUBLE_EQ(0.05, Prepare().dStartHysteresis) << iCount;
    }
    // A negative range end still gives the positive 0.05.
    pipeline.m_sChannel[0].dRangeEndValue = -500.0;
    EXPECT_DOUBLE_EQ(0.05, Prepare().dStartHysteresis);
}

TEST_F(PrepareTriggerTest, DigitalInputAndOtherSourcesHaveTheirOwnHysteresis)
{
    settings.iStartSource = MeasureAdjustStruct::SOURCE_CHANNEL_B;
    // When channel B is the start source and digital input B is set, the start hysteresis is
    // exactly 0 rather than NO_HYSTERESIS.
    EXPECT_EQ(0.0, Prepare(true).dStartHysteresis);
    settings.iStartSource = MeasureAdjustStruct::START_SYSTEM_TIME;
    settings.iStopSource = MeasureAdjustStruct::SOURCE_OFF;
    const CPanelRules::TriggerPreparation p = Prepare();
    EXPECT_EQ(CPanelRules::NO_HYSTERESIS, p.dStartHysteresis);
    EXPECT_EQ(CPanelRules::NO_HYSTERESIS, p.dStopHysteresis);
}

TEST_F(PrepareTriggerTest, DurationAndCountGiveWholeSecondsRoundedUpAndHeldAtIntMax)
{
    struct Case
    {
        int iStopSource;
        double dDuration, dCount, dSamplePeriod;
        int iSeconds;
    };
    // The seconds are rounded up and capped at INT_MAX. For a count they come from count × sample
    // period: 1000 × 0.0002 s = 0.2 s gives 1, 1001 × 0.1 s = 100.1 s gives 101, and 1e15 × 3600 s
    // is held at INT_MAX. A duration of 2.5 s gives 3, and 1e12 s is held at INT_MAX.
    const Case cases[] = {
        {MeasureAdjustStruct::STOP_DURATION, 2.5, 0, 0.001, 3},
        {MeasureAdjustStruct::STOP_DURATION, 2.0, 0, 0.001, 2},
        {MeasureAdjustStruct::STOP_DURATION, 1e12, 0, 0.001, INT_MAX},
        {MeasureAdjustStruct::STOP_COUNT, 0, 1000, 0.0002, 1},
        {MeasureAdjustStruct::STOP_COUNT, 0, 1001, 0.1, 101},
        {MeasureAdjustStruct::STOP_COUNT, 0, 1e15, 3600, INT_MAX},
    };
    for (const Case& c : cases)
    {
        settings.iStopSource = c.iStopSource;
        settings.dDuration = c.dDuration;
        settings.dCount = c.dCount;
        settings.dSamplePeriod = c.dSamplePeriod;
        const CPanelRules::TriggerPreparation p = Prepare();
        EXPECT_TRUE(p.bDurationSet);
        EXPECT_EQ(c.iSeconds, p.iDurationSeconds) << c.dDuration << " s, " << c.dCount << " values";
        // A stop by duration or by count never takes a stop hysteresis.
        EXPECT_EQ(CPanelRules::NO_HYSTERESIS, p.dStopHysteresis);
    }
}

TEST(PanelRules, EachStepOffersItsButtons)
{
    MeasurePanelState s;
    CPanelRules::SetReady(s);
    EXPECT_EQ("10111", Buttons(s));
    CPanelRules::SetMeasuring(s, true);
    EXPECT_EQ("01000", Buttons(s));
    CPanelRules::SetMeasuring(s, false);
    EXPECT_EQ("01001", Buttons(s)); // polling: Control works during the measurement
    // With the trigger active, SetMeasuring(true) shows the fourth button as well, giving 01010
    // instead of 01000.
    s.bTriggerActive = 1;
    CPanelRules::SetMeasuring(s, true);
    EXPECT_EQ("01010", Buttons(s));
    // Arming swaps the first two buttons, and SetArmed(false) adds the last one.
    CPanelRules::SetArmed(s, true);
    EXPECT_EQ("10010", Buttons(s));
    CPanelRules::SetArmed(s, false);
    EXPECT_EQ("10011", Buttons(s));
    CPanelRules::SetStopping(s);
    EXPECT_EQ("10000", Buttons(s));
    CPanelRules::SetDisconnected(s);
    EXPECT_EQ("00000", Buttons(s));
}

TEST(PanelRules, TriggerCaptionAndLedsFollowTheTriggerState)
{
    MeasurePanelState s;
    // While the trigger is switched off, the caption offers to switch it on, whatever the second
    // argument is.
    EXPECT_EQ(IDS_TRIGGER_ON, CPanelRules::TriggerCaptionId(s, true));
    s.bTriggerOn = 1; // switched on, not armed now: "off" only while auto-repeat re-arms it
    EXPECT_EQ(IDS_TRIGGER_OFF, CPanelRules::TriggerCaptionId(s, true));
    EXPECT_EQ(IDS_TRIGGER_ON, CPanelRules::TriggerCaptionId(s, false));
    // An active trigger gives the "off" caption even when the second argument is false.
    s.bTriggerActive = 1;
    EXPECT_EQ(IDS_TRIGGER_OFF, CPanelRules::TriggerCaptionId(s, false));

    // While the trigger is active, any stored LED value other than green, 0 included, becomes
    // yellow.
    for (int iLed : {0, 2, 5})
    {
        s.iTriggerLed = iLed;
        EXPECT_EQ(CPanelRules::LED_YELLOW, CPanelRules::RefreshedTriggerLed(s)) << iLed;
    }
    s.iTriggerLed = CPanelRules::LED_GREEN;
    EXPECT_EQ(CPanelRules::LED_GREEN, CPanelRules::RefreshedTriggerLed(s));
    // An inactive trigger switches the LED off, even one that was green.
    s.bTriggerActive = 0;
    EXPECT_EQ(CPanelRules::LED_OFF, CPanelRules::RefreshedTriggerLed(s));

    // NextBlinkState alternates between 0 and 2, and every other value shown here becomes 1.
    EXPECT_EQ(2, CPanelRules::NextBlinkState(0));
    EXPECT_EQ(0, CPanelRules::NextBlinkState(2));
    EXPECT_EQ(1, CPanelRules::NextBlinkState(1)); // a green LED stays green
    EXPECT_EQ(1, CPanelRules::NextBlinkState(7));
    EXPECT_EQ(1, CPanelRules::ShownControlLed(1));
    EXPECT_EQ(0, CPanelRules::ShownControlLed(3));
}

TEST(PanelRules, TickSwitchesControlOrReadsRawOrAsksForTheNextValue)
{
    using T = CPanelRules;
    // Each case pairs the six inputs of a tick, in the order listed below, with the action
    // expected. The cases show that silence wins over a pending control switch, and that the
    // raw-read state is served even when no tick is due.
    struct Case
    {
        T::TickState state;
        T::TickAction eAction;
    };
    // Silent, control pending, state, RS485, answered since the last request, tick due.
    const Case cases[] = {
        {{false, true, ZM_SINGLE_SHOT, true, false, true}, T::TICK_TOGGLE_CONTROL},
        {{false, false, ZM_READ_RAW_CALIB_INIT, true, false, false}, T::TICK_READ_RAW},
        {{false, false, ZM_SINGLE_SHOT, false, false, true}, T::TICK_SINGLE_SHOT},
        {{false, false, ZM_SINGLE_SHOT, true, true, true}, T::TICK_SINGLE_SHOT},
        // RS485: the bus is asked once at a time; the last request's answer may still come.
        {{false, false, ZM_SINGLE_SHOT, true, false, true}, T::TICK_AWAIT_ANSWER},
        // The tick's time has not come (the earliest not asked yet lies ahead).
        {{false, false, ZM_SINGLE_SHOT, true, true, false}, T::TICK_WAIT},
        {{false, false, ZM_SINGLE_SHOT, false, true, false}, T::TICK_WAIT},
        // A give-up time the port heard through with nothing since its request: lost, also before a control
        // switch goes.
        {{true, true, ZM_SINGLE_SHOT, false, false, true}, T::TICK_SILENT},
        {{true, false, ZM_SINGLE_SHOT, true, false, false}, T::TICK_SILENT},
    };
    // &c - cases prints the index of the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(c.eAction, T::ChooseTickAction(c.state)) << &c - cases;

    // Only stator type 5 with interface kind 0 and a port named as an RS485 adapter counts as
    // RS485. Changing any one of the three makes it false.
    SensorStruct s;
    s.ucStatorType = 5;
    s.ucInterfaceKind = 0;
    EXPECT_TRUE(T::IsRs485Interface(s, "COM3 (RS485 Adapter)"));
    EXPECT_FALSE(T::IsRs485Interface(s, "COM3 (Tervane USB Interface)"));
    s.ucInterfaceKind = 1;
    EXPECT_FALSE(T::IsRs485Interface(s, "COM3 (RS485 Adapter)"));
    s.ucInterfaceKind = 0;
    s.ucStatorType = 7;
    EXPECT_FALSE(T::IsRs485Interface(s, "COM3 (RS485 Adapter)"));
}
