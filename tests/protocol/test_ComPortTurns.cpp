// One exchange with the sensor at a time: the requests asked for from outside the engine's sequences wait for
// their turn, and each give-up keeps its own outcome whatever waits behind it.
#include "ComPortEngineFixture.h"

#include "protocol/CRequestTurns.h"
#include "protocol/PendingSoftwareConfigStruct.h"
#include "protocol/ComPortTimers.h"
#include "support/ScriptedMessageBoxes.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace protocol_test;

namespace
{
constexpr unsigned char CODE_RAW = 0x41;
constexpr unsigned char CODE_CONTROL = 0x45;
constexpr unsigned char CODE_WRITE = 0x46;
constexpr unsigned char CODE_RESTART = 0x4B;
constexpr unsigned char CODE_STREAM = 0x5A;

using Kind = CRequestTurns::Kind;

class TurnsTest : public ComPortEngineTest
{
protected:
    void SetUp() override
    {
        ComPortEngineTest::SetUp();
        StopClock();
        RunInitialisation();
        ASSERT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
        engine.m_bStreamMode = 1;
        writes.clear();
        host.ClearLog();
    }

    // The request codes written, in order.
    std::vector<unsigned char> Codes() const
    {
        std::vector<unsigned char> codes;
        for (const CString& str : writes)
        {
            if (str.GetLength() > 1)
                codes.push_back(RequestCode(str));
        }
        return codes;
    }
    int CountOf(unsigned char ucCode) const
    {
        const std::vector<unsigned char> codes = Codes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), ucCode));
    }
    static std::vector<unsigned char> CodesOf(std::initializer_list<unsigned char> codes) { return codes; }
};
} // namespace

// Asked again, a kind takes its waiting place with what was asked last (waiting for the runs' end if either
// did); general writes queue up; the first that may go passes those that may not, and is the one sent.
TEST(RequestTurns, KindsKeepTheirPlaceAndTheFirstThatMayGoGoes)
{
    CRequestTurns turns;
    std::vector<std::string> sent;
    auto send = [&sent](const char* pszWhat) { return [&sent, pszWhat] { sent.push_back(pszWhat); }; };
    turns.Ask(Kind::SoftwareConfig, send("config 1"), true);
    turns.Ask(Kind::Control, send("control on"));
    turns.Ask(Kind::Write, send("write 1"), true);
    turns.Ask(Kind::SoftwareConfig, send("config 2"));
    turns.Ask(Kind::Write, send("write 2"));
    turns.Ask(Kind::Control, send("control off"));
    EXPECT_TRUE(turns.HasSetting());

    const auto noSettings = [](Kind eKind, bool) { return !CRequestTurns::IsSetting(eKind); };
    const auto first = turns.First(noSettings);
    ASSERT_TRUE(first.has_value()) << "passes the settings that may not go";
    turns.TakeAt (*first)();
    EXPECT_FALSE(turns.First(noSettings).has_value());
    const auto notAfterRuns = [](Kind, bool bAfterRuns) { return !bAfterRuns; };
    while (const auto oPlace = turns.First(notAfterRuns))
        turns.TakeAt (*oPlace)();
    EXPECT_EQ(sent, (std::vector<std::string>{"control off", "write 2"}))
        << "the write that may go, not the first";
    while (const auto oPlace = turns.First([](Kind, bool) { return true; }))
        turns.TakeAt (*oPlace)();
    EXPECT_EQ(sent, (std::vector<std::string>{"control off", "write 2", "config 2", "write 1"}))
        << "after the runs";
    EXPECT_FALSE(turns.HasSetting());

    turns.Ask(Kind::Start, send("start"));
    turns.Ask(Kind::SingleShot, send("shot"));
    EXPECT_TRUE(turns.Remove(Kind::SingleShot));
    EXPECT_FALSE(turns.Remove(Kind::SingleShot));
    EXPECT_EQ(turns.Clear(), (std::vector<Kind>{Kind::Start}));
    EXPECT_FALSE(turns.Has(Kind::Start));
}

// Control pressed at idle while a setting's write waits for its answer: it goes once the write is answered,
// and the write's answer is the write's.
TEST_F(TurnsTest, ControlPressedWhileAWriteWaitsGoesAfterItsAnswer)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    engine.COM_RequestControl(true);
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE})) << "not over the write";
    Feed(WireAck());
    EXPECT_FALSE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "the write taken as such";
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE, CODE_CONTROL}));
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_SET_CTRL_ON);
    Feed(WireAck());
    EXPECT_TRUE(host.m_bControlLed);
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE, CODE_CONTROL, CODE_RAW})) << "the control's own single shot";
}

// A run's start that waits behind a request leaves the request's give-up its own: a single shot given up
// loses the sensor (the start goes nowhere and its run ends at the watchdog); a setting's write given up is
// not taken, and the start goes once its answers can no longer come.
TEST_F(TurnsTest, AGiveUpUnderAWaitingStartKeepsItsOwnOutcome)
{
    struct Case
    {
        const char* pszName;
        std::function<void(CComPort&)> ask;
        bool bLost;
    };
    const Case cases[] = {
        {"single shot", [](CComPort& e) { e.COM_SingleShot(); }, true},
        {"software configuration",
         [](CComPort& e) { e.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS); },
         false},
        {"serial numbers", [](CComPort& e) { e.COM_ZMCOMConfgSetSerialNumberRotorOperation(-1); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        host.m_bRunning = false;
        ASSERT_NO_FATAL_FAILURE(RunInitialisation());
        writes.clear();
        host.ClearLog();
        host.m_panelTimers.clear();
        c.ask(engine);
        ASSERT_EQ(writes.size(), 1u);
        ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Fire(TIMER_ANSWER_WAIT));
        EXPECT_EQ(host.Has("Frame_HandleSensorLost 1"), c.bLost);
        EXPECT_NE(Codes().back(), CODE_STREAM) << "not at the give-up";
        if (c.bLost)
        {
            EXPECT_TRUE(host.PanelTimerRuns(TIMER_PANEL_WATCHDOG)) << "the run ends with nothing sent";
            EXPECT_FALSE(host.FrameTimerRuns(TIMER_LATE_ANSWERS));
            continue;
        }
        while (host.FrameTimerRuns(TIMER_LATE_ANSWERS) && Codes().back() != CODE_STREAM)
            EXPECT_TRUE(Fire(TIMER_LATE_ANSWERS));
        EXPECT_EQ(Codes().back(), CODE_STREAM) << "once the last send's give-up time has passed";
        Feed(WireAck());
        EXPECT_EQ(engine.m_bStreamStarted, 1);
        EXPECT_TRUE(engine.COM_IsSettingWriteUnderWay()) << "not taken: asked for again";
        EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
        engine.COM_TakeTurns();
        EXPECT_EQ(Codes().back(), CODE_WRITE) << "written again after the run";
        Feed(WireAck());
    }
}

// A run's start that waited for a setting's write takes the run's settings as they are when its request goes
// (a refusal has given the sensor's own back by then); one that went at once took them at the press. A close
// kept meanwhile decides the start as a Stop would: it does not go while the close waits.
TEST_F(TurnsTest, AStartThatWaitedTakesTheRunsSettingsWhenItGoesAndNotUnderAClose)
{
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
    host.m_iRateCode = 4;
    Feed(WireNak('?'));
    EXPECT_EQ(boxes.Calls().size(), 1u) << "the refusal told";
    ASSERT_EQ(Codes().back(), CODE_STREAM);
    EXPECT_TRUE(host.Has("Frame_TakeRunSettings"));
    const CString strWaited = writes.back();
    Feed(WireAck());
    EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
    host.m_bRunning = false;
    engine.COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);

    host.ClearLog();
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
    host.m_bCloseKept = true;
    Feed(WireAck());
    EXPECT_EQ(Codes().back(), CODE_WRITE) << "the close decides the start";
    host.m_bCloseKept = false;
    engine.COM_TakeTurns();
    EXPECT_EQ(Codes().back(), CODE_STREAM) << "a close dropped lets it go";

    host.ClearLog();
    Feed(WireAck());
    EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
    host.m_bRunning = false;
    engine.COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
    EXPECT_EQ(Codes().back(), CODE_STREAM);
    EXPECT_FALSE(host.Has("Frame_TakeRunSettings")) << "taken at the press";
    EXPECT_EQ(writes.back(), strWaited) << "the rate of the waited start is the one it took when it went";
}

// A start dropped by a Stop (or a close) while it waited behind a setting's write: the run's end leaves the
// write's state alone, so the write's answer, coming after it, is taken as the write's.
TEST_F(TurnsTest, TheEndOfADroppedStartLeavesTheWriteItWaitedBehind)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
    EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
    engine.COM_EndRunState();
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS);
    Feed(WireAck());
    EXPECT_FALSE(engine.COM_IsSettingWriteUnderWay()) << "the write's answer taken as such";
    EXPECT_NE(Codes().back(), CODE_STREAM) << "the dropped start stays dropped";
    engine.COM_EndRunState();
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
}

// A setting's write given up under a run's start is asked again after the run as it went the first time: on
// its way it is a write under way (a close waits for it), given up again under a start it is asked again
// again, and the sensor's answer to it is told and shown like the first's.
TEST_F(TurnsTest, AWriteAskedAgainAfterItsGiveUpIsAWriteLikeAnyOther)
{
    ScriptedMessageBoxes boxes;
    const CString strHeld = engine.m_sSensor.strSerialNoA;
    engine.m_sSensor.strSerialNoA = "A55555";
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSerialNumberRotorOperation(-1));
    for (int iRun = 1; iRun <= 2; ++iRun)
    {
        SCOPED_TRACE(iRun);
        ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
        for (UINT_PTR nTimer = TIMER_ANSWER_WAIT; Codes().back() != CODE_STREAM;)
        {
            nTimer = host.FrameTimerRuns(TIMER_ANSWER_WAIT) ? TIMER_ANSWER_WAIT : TIMER_LATE_ANSWERS;
            ASSERT_TRUE(host.FrameTimerRuns(nTimer)) << "the start never went";
            EXPECT_TRUE(Fire(nTimer));
        }
        EXPECT_FALSE(host.Has("Frame_HandleSensorLost 1"));
        EXPECT_TRUE(engine.COM_IsSettingWriteUnderWay()) << "not taken: asked again";
        EXPECT_EQ(engine.m_sSensor.strSerialNoA, "A55555") << "still to be written";
        Feed(WireAck());
        EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
        engine.COM_TakeTurns();
        ASSERT_EQ(Codes().back(), CODE_WRITE) << "written again after the run";
        EXPECT_TRUE(engine.COM_IsSettingWriteUnderWay()) << "on its way: a close waits for it";
        EXPECT_TRUE(engine.m_bPageSwitchLocked);
    }
    Feed(WireNak('?'));
    EXPECT_EQ(boxes.Calls().size(), 1u) << "told like the first";
    EXPECT_EQ(engine.m_sSensor.strSerialNoA, strHeld) << "the sensor's own";
    EXPECT_FALSE(engine.COM_IsSettingWriteUnderWay());
    EXPECT_FALSE(engine.m_bPageSwitchLocked);
}

// A write sent more than once is taken when the sensor acknowledged any of its sends, at that answer, and
// refused only when every answer that came was a refusal, once every send is answered or past its give-up
// time (three waits after it went). The line is the write's until then, and what waits behind it goes after,
// taking its own answer.
struct LastAnswerRow
{
    const char* pszName;
    std::vector<const char*> answers; // "ACK" or "NAK", in the order they come
    bool bTaken;
};

void PrintTo(const LastAnswerRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class LastAnswerTest : public TurnsTest, public ::testing::WithParamInterface<LastAnswerRow>
{
};

TEST_P(LastAnswerTest, DecidesAWriteSentMoreThanOnce)
{
    const LastAnswerRow& row = GetParam();
    ScriptedMessageBoxes boxes;
    const CString strHeld = engine.m_sSensor.strSerialNoA;
    engine.m_sSensor.strSerialNoA = "A55555";
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSerialNumberRotorOperation(-1));
    ASSERT_TRUE(Fire(TIMER_ANSWER_WAIT));
    ASSERT_EQ(CountOf(CODE_WRITE), 2) << "sent again";
    const auto answer = [](const char* pszAnswer)
    { return std::string(pszAnswer) == "ACK" ? WireAck() : WireNak('?'); };
    bool bAcknowledged = false;
    for (size_t i = 0; i + 1 < row.answers.size(); ++i)
    {
        Feed(answer(row.answers[i]));
        bAcknowledged |= std::string(row.answers[i]) == "ACK";
    }
    engine.COM_RequestControl(true);
    EXPECT_EQ(Codes().back(), CODE_WRITE) << "a send owes its answer: the line is the write's";
    EXPECT_EQ(engine.COM_IsSettingWriteUnderWay(), !bAcknowledged) << "an acknowledgement takes it at once";
    EXPECT_EQ(engine.m_bPageSwitchLocked, !bAcknowledged);
    Feed(answer(row.answers.back()));
    while (host.FrameTimerRuns(TIMER_LATE_ANSWERS))
        EXPECT_TRUE(Fire(TIMER_LATE_ANSWERS));

    EXPECT_EQ(boxes.Calls().size(), row.bTaken ? 0u : 1u);
    EXPECT_EQ(engine.m_sSensor.strSerialNoA, row.bTaken ? CString("A55555") : strHeld);
    EXPECT_EQ(host.Count("Panel_OnSensorConnected"), 1) << "the write's end told once";
    EXPECT_FALSE(engine.m_bPageSwitchLocked);
    EXPECT_FALSE(engine.COM_IsSettingWriteUnderWay());
    ASSERT_EQ(Codes().back(), CODE_CONTROL) << "the control goes once the write's sends owe nothing";
    Feed(WireAck());
    EXPECT_TRUE(host.m_bControlLed) << "the control's own answer";
}

INSTANTIATE_TEST_SUITE_P(Turns, LastAnswerTest,
                         ::testing::Values(LastAnswerRow{"RefusedThenAcknowledged", {"NAK", "ACK"}, true},
                                           LastAnswerRow{"AcknowledgedThenRefused", {"ACK", "NAK"}, true},
                                           LastAnswerRow{"RefusedTwice", {"NAK", "NAK"}, false},
                                           LastAnswerRow{"AcknowledgedTheRepeatUnanswered", {"ACK"}, true},
                                           LastAnswerRow{"RefusedTheRepeatUnanswered", {"NAK"}, false}),
                         [](const ::testing::TestParamInfo<LastAnswerRow>& info)
                         { return info.param.pszName; });

// A slow sensor that answers every send of a write within the write's give-up (three waits of 1 s) loses
// nothing: a run's start, an arming, a single shot or the control signal asked for right after the write goes
// once every answer of the write has come, exactly once, and takes its own answer.
TEST_F(TurnsTest, ASlowSensorsAnswersAreItsWritesAndWhatFollowsGoesAfterThem)
{
    struct Case
    {
        const char* pszName;
        std::function<void(CComPort&)> press;
        unsigned char ucRequest;
    };
    const Case cases[] = {
        {"start", [](CComPort& e) { e.COM_ZMCOMConfgStartMeasure(-1, true); }, CODE_STREAM},
        {"arming", [](CComPort& e) { e.COM_ZMCOMConfgStartMeasure(ZM_TRIGGER_ACTIV, false); }, CODE_STREAM},
        {"single shot", [](CComPort& e) { e.COM_SingleShot(); }, CODE_RAW},
        {"control", [](CComPort& e) { e.COM_RequestControl(true); }, CODE_CONTROL},
    };
    for (const DWORD dwLatency : {400u, 1500u, 2500u, 2900u})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.pszName) + " " + std::to_string(dwLatency) + " ms");
            host.m_bRunning = false;
            host.m_bControlLed = false;
            ASSERT_NO_FATAL_FAILURE(RunInitialisation());
            writes.clear();
            host.ClearLog();
            // When each answer of the write is due, and when the request went.
            std::vector<DWORD> writeAnswers;
            DWORD dwRequest = 0;
            const Replies sensor = [&](const CString& strRequest) -> SensorReply
            {
                const unsigned char ucCode = RequestCode(strRequest);
                if (ucCode == c.ucRequest && dwRequest == 0)
                    dwRequest = *host.m_oNow;
                switch (ucCode)
                {
                    case CODE_WRITE:
                        writeAnswers.push_back(*host.m_oNow + dwLatency);
                        return {WireAck(), dwLatency};
                    case CODE_STREAM:
                        return {WireAck() + Record(0, {11, 12}) + Record(1, {13, 14}), 1};
                    case CODE_RAW:
                        return {Wire(RawFrame(1, 2, 42, -42)), 1};
                    case CODE_CONTROL:
                        return {WireAck(), 1};
                    default:
                        return {};
                }
            };
            ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
            c.press(engine);
            host.m_deliveries.clear();
            const bool bDone = RunSensor(
                0, sensor, {TIMER_ANSWER_WAIT, TIMER_LATE_ANSWERS},
                [&]
                {
                    return c.ucRequest == CODE_CONTROL ? host.m_bControlLed && !host.m_deliveries.empty()
                                                       : !host.m_deliveries.empty();
                },
                10000);
            ASSERT_TRUE(bDone) << "not done; the writes " << CountOf(CODE_WRITE);
            EXPECT_FALSE(host.Has("Frame_HandleSensorLost 1"));
            EXPECT_FALSE(host.Has("Frame_HandleSensorLost 0"));
            EXPECT_EQ(CountOf(c.ucRequest), 1) << "sent once";
            ASSERT_FALSE(writeAnswers.empty());
            EXPECT_GE(dwRequest, writeAnswers.back()) << "every send of the write answered before it went";
            EXPECT_FALSE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "the write taken";

            ASSERT_FALSE(host.m_deliveries.empty());
            EXPECT_EQ(host.m_deliveries[0].iValueA, c.ucRequest == CODE_STREAM ? 11 : 42)
                << "the request's own answer";
            if (host.m_bRunning)
            {
                EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
            }
            host.m_bRunning = false;
            engine.COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
        }
    }
}

// A single shot pressed after a low-pass change waits for the sensor's restart and goes at its greeting.
TEST_F(TurnsTest, ASingleShotAfterALowPassChangeGoesOnceTheSensorIsBack)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetNewBaudrate());
    EXPECT_TRUE(engine.COM_SingleShot());
    Feed(WireAck());
    EXPECT_TRUE(engine.COM_SingleShot());
    ASSERT_TRUE(engine.COM_OnTimer(TIMER_LOW_PASS_RESTART));
    EXPECT_TRUE(engine.COM_SingleShot());
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE, CODE_RESTART})) << "nothing while the sensor restarts";
    host.m_deliveries.clear();
    Feed(WireHello());
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE, CODE_RESTART, CODE_RAW})) << "one single shot for all";
    Feed(Wire(RawFrame(1, 2, 42, -42)));
    ASSERT_EQ(host.m_deliveries.size(), 1u);
    EXPECT_EQ(host.m_deliveries[0].iValueA, 42);
}

// A setting typed a moment before a run's start goes before the start, which waits for its answer; one that
// comes during the run waits for the run's end.
TEST_F(TurnsTest, ASettingTypedBeforeAStartGoesFirstAndNoneGoesInsideTheRun)
{
    engine.COM_WriteAfterTyping(TIMER_WAIT_UPDATE_SERIAL_NO_ROT_OPERATION, 1000);
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_WAIT_UPDATE_SERIAL_NO_ROT_OPERATION)) << "taken now";
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE}));
    Feed(WireAck());
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE, CODE_STREAM}));
    Feed(WireAck());

    engine.COM_WriteAfterTyping(TIMER_WAIT_UPDATE_MSR_RATE_SW_CONFIG_BLOCK, 1000);
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_WAIT_UPDATE_MSR_RATE_SW_CONFIG_BLOCK));
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE, CODE_STREAM})) << "not inside the run";
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_RETRY_SW_CONFIG_BLOCK));
    EXPECT_TRUE(engine.COM_IsSettingWriteUnderWay()) << "a close waits for it";
    EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
    host.m_bRunning = false;
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_RETRY_SW_CONFIG_BLOCK));
    EXPECT_EQ(Codes().back(), CODE_WRITE) << "written once the run has ended";
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_RETRY_SW_CONFIG_BLOCK));
}

// A calibration reading the operator asks for while a setting's answer is awaited begins once that answer has
// come (the write taken as such); given up, it gives the line back, and what waited for it goes.
TEST_F(TurnsTest, ACalibrationReadingTakesItsTurnAndItsEndGivesTheLineBack)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    engine.COM_RequestCalibReading(0);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS);
    EXPECT_EQ(host.m_iMeasureTimerPeriod, 0) << "not over the write";
    Feed(WireAck());
    EXPECT_FALSE(engine.COM_IsSettingWriteUnderWay()) << "the write taken as such";
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_READ_RAW_CALIB_INIT);
    EXPECT_EQ(host.m_iMeasureTimerPeriod, 8);

    writes.clear();
    ASSERT_FALSE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    EXPECT_TRUE(engine.COM_IsSettingWriteUnderWay()) << "waits for the reading";
    engine.COM_AbandonCalibReading();
    EXPECT_EQ(host.m_iMeasureTimerPeriod, 0);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS) << "the waiting write went";
    EXPECT_EQ(Codes(), CodesOf({CODE_WRITE}));
    Feed(WireAck());
    EXPECT_FALSE(engine.COM_IsSettingWriteUnderWay());
}

// A sensor that streams on after its stop and the stop's repeat takes no setting: the bar pressed in the run
// is not written, a close does not wait for it, and it stays pending until the sensor is connected again.
TEST_F(TurnsTest, NoSettingGoesToASensorThatStreamsOnAfterItsStop)
{
    StartStream();
    ASSERT_FALSE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
    engine.COM_OnStreamStopBound();
    engine.COM_OnStreamStopBound();
    EXPECT_EQ(CountStopBytes(), 20) << "the stop and its repeat";
    host.m_bRunning = false;
    writes.clear();
    engine.COM_TakeTurns();
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_RETRY_SW_CONFIG_BLOCK));
    EXPECT_EQ(CountOf(CODE_WRITE), 0) << "not into the stream";
    EXPECT_FALSE(engine.COM_IsSettingWriteUnderWay()) << "nothing a close waits for";
    PendingSoftwareConfigStruct record;
    EXPECT_TRUE(engine.COM_StorePendingSoftwareConfig(record)) << "kept for the sensor's return";

    ASSERT_NO_FATAL_FAILURE(RunInitialisation());
    EXPECT_EQ(Codes().back(), CODE_WRITE) << "written once the sensor is connected again";
}
