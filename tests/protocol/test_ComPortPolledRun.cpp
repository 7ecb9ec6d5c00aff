// Polled runs of the sensor engine as the panel's ticks drive them: which tick each event asks, each value
// timed by its tick, a silent sensor lost by time wherever the program looks and only once the port has heard
// through the give-up, lost or spoiled answers that cost no run and no traffic, noise that answers nothing, a
// program held up that loses no answer, and a control switch that is an exchange of its own beside the ticks.
#include "ComPortEngineFixture.h"
#include "FakeSensorLine.h"

#include "protocol/CPolledRunClock.h"
#include "protocol/ComPortTimers.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace protocol_test;

// ---- The run's clock --------------------------------------------------------------------------------------

// Tick events at ten a second handled on time, late (less than a period overdue), a counter tick early (not
// more), and after a stall: each tick handled within a period is asked once and in order; after a stall the
// tick due then is asked and the older ones are passed over.
TEST(PolledRunClock, AnEventAsksTheEarliestTickNotAskedWhileItIsLessThanAPeriodOverdue)
{
    struct Event
    {
        DWORD dwAt;
        std::optional<int> oAsked;
    };
    const Event events[] = {
        {100, 1},
        {290, 2},
        {300, 3},
        {395, 4},
        {420, std::nullopt},
        {570, 5},
        {600, 6},
        {640, {}},
        {700, 7},
        {1350, 13},
        {1400, 14},
        {1440, std::nullopt},
        {1480, std::nullopt},
        {1485, 15},
    };
    CPolledRunClock clock;
    clock.Start(0, 100);
    ASSERT_EQ(clock.Ask(0), 0);
    for (const Event& event : events)
    {
        const std::optional<int> oDue = clock.Due(event.dwAt);
        EXPECT_EQ(oDue, event.oAsked) << "an event at " << event.dwAt;
        if (oDue)
        {
            EXPECT_EQ(clock.Ask(event.dwAt), *oDue);
        }
    }
    EXPECT_DOUBLE_EQ(clock.Seconds(14), 1.4);
}

namespace
{
constexpr int RATE_TEN_A_SECOND = 13;
constexpr int RATE_ONE_A_SECOND = 14;
constexpr int RATE_ONE_IN_1200_MS = 15;
constexpr int RATE_ONE_A_MINUTE = 18;

DWORD PeriodOf(int iRateCode)
{
    switch (iRateCode)
    {
        case RATE_TEN_A_SECOND:
            return 100;
        case RATE_ONE_A_SECOND:
            return 1000;
        case RATE_ONE_IN_1200_MS:
            return 1200;
        default:
            return 60000;
    }
}

// How long after its request the last send of a silent tick is given up: 0.6 s at ten values a second, a
// second at the slower rates.
DWORD GiveUpOf(int iRateCode)
{
    return iRateCode == RATE_TEN_A_SECOND ? 600 : 1000;
}

// How the sensor answers a request: whole, with wrong check bytes, or not at all.
enum class Reply
{
    Whole,
    Spoiled,
    None,
};

// The program held up from dwFrom to dwTo (stopped, or its interface thread busy): the ticks and timers due
// meanwhile are handled at dwTo, and its port's reader hands on what came meanwhile dwReaderLateMs later.
struct Stall
{
    DWORD dwFrom;
    DWORD dwTo;
    DWORD dwReaderLateMs;
};

// The order of a tick and a timer due at the same time, and how late each is handled.
struct Pace
{
    bool bTickFirst = true;
    std::function<DWORD(int iTick)> tickLate = [](int) { return 0u; };
    std::function<DWORD(DWORD dwDue)> timerLate = [](DWORD) { return 0u; };
    std::optional<Stall> oStall;
};

// A small pseudo-random lateness that is the same on every run.
DWORD Scatter(DWORD dwSeed, DWORD dwBelow)
{
    return (dwSeed * 2654435761u >> 7) % dwBelow;
}

Pace RandomPace(DWORD dwTickLateBelow)
{
    Pace pace;
    pace.bTickFirst = false;
    pace.tickLate = [dwTickLateBelow](int iTick)
    { return Scatter(static_cast<DWORD>(iTick) + 17, dwTickLateBelow); };
    pace.timerLate = [](DWORD dwDue) { return Scatter(dwDue, 50); };
    return pace;
}
} // namespace

// A polled run driven as the panel's tick drives it, against a sensor that answers each value request (the
// n-th of the run, its value n) and each control request as the test says.
class PolledRunTest : public ComPortEngineTest
{
protected:
    void SetUp() override
    {
        ComPortEngineTest::SetUp();
        engine.COM_SetWriteSink(
            [this](const CString& strBytes)
            {
                writes.push_back(strBytes);
                m_writeTimes.push_back(host.m_oNow.value_or(0));
                return true;
            });
    }

    void StartAt(int iRateCode)
    {
        StopClock();
        m_dwPeriod = PeriodOf(iRateCode);
        host.m_iRateCode = iRateCode;
        engine.COM_SetMeasuringRateMode();
        ASSERT_EQ(engine.m_bStreamMode, 0);
        ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
        ASSERT_EQ(writes.size(), 1u) << "tick 0 asked at the start";
    }

    // The panel's tick handled at dwAt: a run whose ticks fell silent is lost, a pending control switch goes,
    // or the tick due is asked.
    void TickAt(DWORD dwAt)
    {
        host.m_oNow = dwAt;
        if (engine.COM_AreTicksSilent())
            engine.COM_TicksFellSilent("Test");
        else if (host.Panel_TakeControlRequest())
            host.Panel_ToggleControlSignal(0);
        else if (engine.COM_IsPolledTickDue())
            engine.COM_ZMCOMConfgSingleShot();
    }

    // The sensor's answer to the oldest request coming at dwAt, with the late-answer timer run before it
    // when that is due first.
    void AnswerAt(DWORD dwAt, int iValue)
    {
        RunLateAnswersTimerUntil(dwAt);
        host.m_oNow = dwAt;
        Feed(Wire(RawFrame(1, 2, iValue, 0)));
    }
    void RunLateAnswersTimerUntil(DWORD dwAt)
    {
        while (host.FrameTimerRuns(TIMER_LATE_ANSWERS))
        {
            const DWORD dwDue =
                host.m_frameTimerArmed[TIMER_LATE_ANSWERS] + host.m_frameTimers[TIMER_LATE_ANSWERS];
            if (dwDue > dwAt)
                return;
            host.m_oNow = dwDue;
            EXPECT_TRUE(engine.COM_OnTimer(TIMER_LATE_ANSWERS));
        }
    }

    // Runs the run until dwEnd or its sensor is lost: the panel's tick events (tick k due k periods after the
    // start, handled as the pace says), the engine's frame timers at their due times, the sensor's answers to
    // what was written (received before a tick or a timer due at the same time) and the line's noise.
    void RunUntil(DWORD dwEnd, const Pace& pace = Pace())
    {
        m_oStall = pace.oStall;
        while (!Lost() && *host.m_oNow < dwEnd)
        {
            ScheduleAnswers();
            const DWORD dwTick = host.m_iMeasureTimerPeriod != 0
                                     ? Held(m_iNextTick * m_dwPeriod + pace.tickLate(m_iNextTick), 0)
                                     : dwEnd;
            std::optional<UINT_PTR> oTimer;
            DWORD dwTimer = dwEnd;
            for (const UINT_PTR nId : {TIMER_LATE_ANSWERS, TIMER_ANSWER_WAIT, TIMER_CONTROL_WAIT})
            {
                if (!host.FrameTimerRuns(nId))
                    continue;
                const DWORD dwDue = host.m_frameTimerArmed[nId] + host.m_frameTimers[nId];
                const DWORD dwAt = Held(dwDue + pace.timerLate(dwDue), 0);
                if (dwAt < dwTimer)
                {
                    dwTimer = dwAt;
                    oTimer = nId;
                }
            }
            const auto answer = std::min_element(m_answers.begin(), m_answers.end(),
                                                 [](const Due& a, const Due& b) { return a.dwAt < b.dwAt; });
            const DWORD dwAnswer = answer != m_answers.end() ? Held(answer->dwAt, ReaderLateMs()) : dwEnd;
            const DWORD dwNoise = m_dwNoiseEveryMs != 0 ? m_dwNextNoise : dwEnd;
            const DWORD dwNext = std::min({dwTick, dwTimer, dwAnswer, dwNoise});
            if (dwNext >= dwEnd)
            {
                host.m_oNow = dwEnd;
                break;
            }
            host.m_oNow = dwNext;
            if (dwAnswer == dwNext)
            {
                const CString strBytes = answer->strBytes;
                m_answers.erase(answer);
                Feed(strBytes);
            }
            else if (dwNoise == dwNext)
            {
                m_dwNextNoise += m_dwNoiseEveryMs;
                Feed(Bytes("37 91"));
            }
            else if (dwTick == dwNext && (pace.bTickFirst || dwTimer != dwNext))
            {
                TickAt(dwNext);
                ++m_iNextTick;
            }
            else if (oTimer)
                FireTimer(*oTimer);
            if (Lost() && !m_oLostAt)
                m_oLostAt = *host.m_oNow;
        }
    }

    // The port's reader: while the program is held up and until the reader has handed on what came meanwhile
    // (in its delivery too), what came since the program stopped is not handed on.
    void AttachLine()
    {
        m_line.m_fnUnheardMs = [this]
        {
            const DWORD dwNow = *host.m_oNow;
            const bool bBehind =
                m_oStall && dwNow >= m_oStall->dwFrom && dwNow <= m_oStall->dwTo + m_oStall->dwReaderLateMs;
            return bBehind ? dwNow - m_oStall->dwFrom : 0u;
        };
        engine.COM_SetLine(&m_line);
    }
    void TearDown() override
    {
        engine.COM_SetLine(nullptr);
        ComPortEngineTest::TearDown();
    }

    bool Lost() const { return host.Has("Frame_HandleSensorLost 1"); }
    // The times of the value requests written, the run's first at 0.
    std::vector<DWORD> ValueRequestTimes() const
    {
        std::vector<DWORD> times;
        for (size_t n = 0; n < writes.size(); ++n)
        {
            if (RequestCode(writes[n]) == 0x41)
                times.push_back(m_writeTimes[n]);
        }
        return times;
    }
    std::vector<double> Times() const
    {
        std::vector<double> times;
        for (const CTestComPortHost::Delivery& d : host.m_deliveries)
            times.push_back(d.dRunSeconds);
        return times;
    }
    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (const CTestComPortHost::Delivery& d : host.m_deliveries)
            values.push_back(d.iValueA);
        return values;
    }
    std::vector<double> TickTimes(std::vector<int> ticks) const
    {
        std::vector<double> times;
        for (const int iTick : ticks)
            times.push_back(iTick * m_dwPeriod / 1000.0);
        return times;
    }

    // How the sensor answers the n-th value request of the run, after how long; and the control requests.
    std::function<Reply(int n)> m_replyTo = [](int) { return Reply::Whole; };
    std::function<DWORD(int n)> m_latency = [](int) { return 3u; };
    std::optional<CString> m_oControlAnswer;
    DWORD m_dwControlLatency = 3;
    DWORD m_dwPeriod = 100;
    std::optional<DWORD> m_oLostAt;
    // Noise on the line: two bytes that are no frame, every so often from the start (0: none).
    DWORD m_dwNoiseEveryMs = 0;
    DWORD m_dwNextNoise = 0;
    CFakeSensorLine m_line{nullptr, "OffLine"};

private:
    // An event due at dwAt while the program is held up happens when it goes on (an answer at the port: when
    // the reader hands it on, dwLateMs later).
    DWORD Held(DWORD dwAt, DWORD dwLateMs) const
    {
        if (!m_oStall || dwAt < m_oStall->dwFrom || dwAt >= m_oStall->dwTo + dwLateMs)
            return dwAt;
        return m_oStall->dwTo + dwLateMs;
    }
    DWORD ReaderLateMs() const { return m_oStall ? m_oStall->dwReaderLateMs : 0; }

    struct Due
    {
        DWORD dwAt;
        CString strBytes;
    };

    void ScheduleAnswers()
    {
        for (; m_nAnswered < writes.size(); ++m_nAnswered)
        {
            const DWORD dwSent = m_writeTimes[m_nAnswered];
            switch (RequestCode(writes[m_nAnswered]))
            {
                case 0x41:
                    ScheduleValue(m_iValueRequests++, dwSent);
                    break;
                case 0x45:
                    if (m_oControlAnswer)
                        m_answers.push_back({dwSent + m_dwControlLatency, *m_oControlAnswer});
                    break;
                default:
                    break;
            }
        }
    }
    void ScheduleValue(int n, DWORD dwSent)
    {
        CString strFrame = RawFrame(1, 2, n, 0);
        switch (m_replyTo(n))
        {
            case Reply::None:
                return;
            case Reply::Spoiled:
                strFrame.SetAt(strFrame.GetLength() - 1,
                               static_cast<char>(strFrame[strFrame.GetLength() - 1] ^ 0x5A));
                break;
            case Reply::Whole:
                break;
        }
        m_answers.push_back({dwSent + m_latency(n), Wire(strFrame)});
    }
    // A window timer fires again a period later unless its step set it anew or killed it.
    void FireTimer(UINT_PTR nId)
    {
        const DWORD dwArmed = host.m_frameTimerArmed[nId];
        EXPECT_TRUE(engine.COM_OnTimer(nId));
        if (host.FrameTimerRuns(nId) && host.m_frameTimerArmed[nId] == dwArmed)
            host.m_frameTimerArmed[nId] = *host.m_oNow;
    }

    std::vector<DWORD> m_writeTimes;
    std::vector<Due> m_answers;
    std::optional<Stall> m_oStall;
    int m_iNextTick = 1;
    size_t m_nAnswered = 0;
    int m_iValueRequests = 0;
};

// ---- Every tick asked and timed --------------------------------------------------------------------------

// Ticks handled late and close together (a busy interface thread, a timer catching up) ask once, and each
// value is timed by the tick it asked for: the rows' times are the run's.
TEST_F(PolledRunTest, TicksHandledAfterAStallAskOnceAndTheValuesKeepTheirTicksTimes)
{
    StartAt(RATE_TEN_A_SECOND);
    AnswerAt(3, 300);
    TickAt(100);
    AnswerAt(104, 301);
    TickAt(2030); // the thread held two seconds
    TickAt(2033);
    TickAt(2041);
    EXPECT_EQ(writes.size(), 3u) << "one request for the ticks handled together";
    AnswerAt(2043, 302);
    TickAt(2100);
    AnswerAt(2102, 303);
    EXPECT_EQ(writes.size(), 4u);
    EXPECT_EQ(Times(), (std::vector<double>{0.0, 0.1, 2.0, 2.1}));
    EXPECT_FALSE(Lost());
}

// A program held up 60 to 90 ms about twice a second, as a busy machine holds it: every tick is asked, and
// every row carries its own tick's time.
TEST_F(PolledRunTest, TicksHandledLateNowAndThenAreEachAskedAndTimedByTheirTick)
{
    StartAt(RATE_TEN_A_SECOND);
    Pace pace;
    pace.tickLate = [](int iTick) { return iTick % 5 == 0 ? 60u + (iTick / 5) % 4 * 10u : 0u; };
    RunUntil(6095, pace);
    EXPECT_FALSE(Lost());
    std::vector<int> ticks(61);
    for (int i = 0; i < 61; ++i)
        ticks[static_cast<size_t>(i)] = i;
    EXPECT_EQ(ValueRequestTimes().size(), 61u) << "a request for every tick";
    EXPECT_EQ(Values(), ticks);
    EXPECT_EQ(Times(), TickTimes(ticks));
}

// A request whose write was held up (the machine busy, the line slow) is timed from the write's end: its
// answer may come a give-up time later.
TEST_F(PolledRunTest, ARequestIsTimedFromTheEndOfItsWrite)
{
    StartAt(RATE_TEN_A_SECOND);
    AnswerAt(3, 300);
    engine.COM_SetWriteSink(
        [this](const CString& strBytes)
        {
            writes.push_back(strBytes);
            *host.m_oNow += 150;
            return true;
        });
    TickAt(100);
    EXPECT_EQ(*host.m_oNow, 250u);
    RunLateAnswersTimerUntil(800);
    EXPECT_FALSE(Lost()) << "its give-up is 0.6 s after 250";
    AnswerAt(840, 301);
    EXPECT_EQ(Times(), (std::vector<double>{0.0, 0.1}));
    EXPECT_FALSE(Lost());
}

// ---- A silent sensor told by time ------------------------------------------------------------------------

namespace
{
struct SilenceRow
{
    const char* pszName;
    int iRateCode;
    int iAnswered; // value requests answered before the sensor falls silent
    Pace pace;
};

void PrintTo(const SilenceRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

Pace TimerFirst()
{
    Pace pace;
    pace.bTickFirst = false;
    return pace;
}
} // namespace

class PolledSilence : public PolledRunTest, public ::testing::WithParamInterface<SilenceRow>
{
};

// The sensor stops answering: it is lost once, a give-up time after its first unanswered request (not
// sooner, and within the lateness of the look that finds it), whether a tick or the timer looks first or
// both come late; a run still running is told so first.
TEST_P(PolledSilence, IsToldByTimeWhereverTheProgramLooks)
{
    const SilenceRow& row = GetParam();
    StartAt(row.iRateCode);
    m_replyTo = [&row](int n) { return n < row.iAnswered ? Reply::Whole : Reply::None; };
    RunUntil((row.iAnswered + 3) * m_dwPeriod + 3000, row.pace);
    ASSERT_TRUE(m_oLostAt.has_value()) << "the silent sensor lost";
    const std::vector<DWORD> requests = ValueRequestTimes();
    ASSERT_GT(requests.size(), static_cast<size_t>(row.iAnswered));
    const DWORD dwFirstUnanswered = requests[static_cast<size_t>(row.iAnswered)];
    EXPECT_GE(*m_oLostAt, dwFirstUnanswered + GiveUpOf(row.iRateCode));
    EXPECT_LE(*m_oLostAt, dwFirstUnanswered + GiveUpOf(row.iRateCode) + 50);
    EXPECT_EQ(host.Count("Frame_HandleSensorLost"), 1);
    EXPECT_EQ(host.Count("Panel_OnRunFellSilent"), 1) << "the running run told (RS485: its message)";
    EXPECT_EQ(host.m_deliveries.size(), static_cast<size_t>(row.iAnswered));
}

INSTANTIATE_TEST_SUITE_P(
    Silence, PolledSilence,
    ::testing::Values(SilenceRow{"TenASecondTickFirst", RATE_TEN_A_SECOND, 10, Pace()},
                      SilenceRow{"TenASecondTimerFirst", RATE_TEN_A_SECOND, 10, TimerFirst()},
                      SilenceRow{"TenASecondRandom", RATE_TEN_A_SECOND, 10, RandomPace(90)},
                      SilenceRow{"OneASecondTickFirst", RATE_ONE_A_SECOND, 3, Pace()},
                      SilenceRow{"OneASecondTimerFirst", RATE_ONE_A_SECOND, 3, TimerFirst()},
                      SilenceRow{"OneASecondRandom", RATE_ONE_A_SECOND, 3, RandomPace(900)},
                      SilenceRow{"OneIn1200msTimerFirst", RATE_ONE_IN_1200_MS, 2, TimerFirst()},
                      SilenceRow{"OneAMinuteFromTheStart", RATE_ONE_A_MINUTE, 0, Pace()},
                      SilenceRow{"OneAMinuteTickFirst", RATE_ONE_A_MINUTE, 2, Pace()},
                      SilenceRow{"OneAMinuteRandom", RATE_ONE_A_MINUTE, 2, RandomPace(900)}),
    [](const ::testing::TestParamInfo<SilenceRow>& info) { return info.param.pszName; });

// The late-answer timer finds a tick's give-up time passed while the port's reader has not handed on what
// came (held up since 500 ms): the verdict waits until it has. An answer among what it hands on is its tick's
// row; when nothing came the sensor is lost then. A reader that hands on nothing for seconds of the program's
// own running is taken as heard, and the sensor is lost.
TEST_F(PolledRunTest, SilenceWaitsUntilThePortHasHeardThroughTheGiveUp)
{
    AttachLine();
    StartAt(RATE_ONE_A_MINUTE);
    std::optional<DWORD> oHeldSince = 500;
    m_line.m_fnUnheardMs = [&] { return oHeldSince ? *host.m_oNow - *oHeldSince : 0u; };
    RunLateAnswersTimerUntil(2500);
    EXPECT_FALSE(Lost()) << "the reader has not handed on what came since 500";
    oHeldSince.reset();
    AnswerAt(2500, 7);
    RunLateAnswersTimerUntil(5000);
    EXPECT_FALSE(Lost());
    EXPECT_EQ(Values(), std::vector<int>{7}) << "the answer the port had is its tick's row";
    EXPECT_EQ(Times(), TickTimes({0}));

    TickAt(60000);
    oHeldSince = 60500;
    RunLateAnswersTimerUntil(61500);
    EXPECT_FALSE(Lost());
    oHeldSince.reset();
    RunLateAnswersTimerUntil(61530);
    EXPECT_TRUE(Lost()) << "nothing came: told once the port has heard through the give-up";
}

TEST_F(PolledRunTest, AReaderThatHandsOnNothingForSecondsIsTakenAsHeard)
{
    AttachLine();
    StartAt(RATE_ONE_A_MINUTE);
    m_line.m_fnUnheardMs = [this] { return *host.m_oNow - 500; };
    RunLateAnswersTimerUntil(2900);
    EXPECT_FALSE(Lost());
    RunLateAnswersTimerUntil(3100);
    EXPECT_TRUE(Lost()) << "two seconds of looks";
}

// ---- A program held up loses no answer -------------------------------------------------------------------

namespace
{
struct StallRow
{
    const char* pszName;
    DWORD dwLatencyMs;
    DWORD dwStallMs;
    bool bTickFirst;
};

void PrintTo(const StallRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class PolledStall : public PolledRunTest, public ::testing::WithParamInterface<StallRow>
{
};

// Ten values a second, answered at once or 0.3 s late; the program held up 2 or 13 s while the sensor answers
// what was asked before, its answers waiting at the port; the tick and the timers due meanwhile come at once
// when it goes on, and its reader hands the answers on 5 ms later. The sensor is never lost, every answer is
// a row with its own tick's time, and one request goes at once after the stall.
TEST_P(PolledStall, LosesNoAnswerAndNoSensor)
{
    const StallRow& row = GetParam();
    AttachLine();
    StartAt(RATE_TEN_A_SECOND);
    m_latency = [&row](int) { return row.dwLatencyMs; };
    Pace pace;
    pace.bTickFirst = row.bTickFirst;
    pace.oStall = Stall{1000, 1000 + row.dwStallMs, 5};
    const DWORD dwEnd = 1000 + row.dwStallMs + 1000;
    RunUntil(dwEnd, pace);
    EXPECT_FALSE(Lost());
    const std::vector<DWORD> requests = ValueRequestTimes();
    std::vector<int> answered;
    std::vector<int> ticks;
    for (size_t n = 0; n < requests.size(); ++n)
    {
        if (requests[n] + row.dwLatencyMs >= dwEnd)
            continue;
        answered.push_back(static_cast<int>(n));
        ticks.push_back(static_cast<int>(requests[n] / m_dwPeriod));
    }
    EXPECT_EQ(Values(), answered) << "every answer a row";
    EXPECT_EQ(Times(), TickTimes(ticks));
    const auto resumed = std::find(requests.begin(), requests.end(), 1000 + row.dwStallMs);
    ASSERT_NE(resumed, requests.end()) << "a request at once after the stall";
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [&row](DWORD dwAt)
                            { return dwAt >= 1000 + row.dwStallMs && dwAt < 1050 + row.dwStallMs; }),
              1)
        << "one, not a burst";
}

INSTANTIATE_TEST_SUITE_P(Stalls, PolledStall,
                         ::testing::Values(StallRow{"AtOnceTwoSeconds", 3, 2000, true},
                                           StallRow{"AtOnceThirteenSecondsTimerFirst", 3, 13000, false},
                                           StallRow{"LateTwoSecondsTimerFirst", 300, 2000, false},
                                           StallRow{"LateThirteenSeconds", 300, 13000, true}),
                         [](const ::testing::TestParamInfo<StallRow>& info) { return info.param.pszName; });

// ---- One bad answer costs no run -------------------------------------------------------------------------

namespace
{
struct BadAnswerRow
{
    const char* pszName;
    int iRateCode;
    Reply eReply; // of the run's third value request, tick 2
    std::vector<int> rowTicks;
};

void PrintTo(const BadAnswerRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class PolledBadAnswer : public PolledRunTest, public ::testing::WithParamInterface<BadAnswerRow>
{
};

// Tick 2's answer comes spoiled (its check bytes wrong) or not at all; the sensor answers every other request
// at once. The run goes on, each tick a row at most. A spoiled answer keeps its place, so every row keeps its
// tick's time; where no later tick goes within a request's give-up time the request goes again and tick 2
// gets its row. An answer lost outright at ten values a second cannot be told from a late one: the later
// values are each taken for the tick before their own.
TEST_P(PolledBadAnswer, CostsNoRun)
{
    const BadAnswerRow& row = GetParam();
    StartAt(row.iRateCode);
    m_replyTo = [&row](int n) { return n == 2 ? row.eReply : Reply::Whole; };
    RunUntil(6 * m_dwPeriod + std::min<DWORD>(m_dwPeriod / 2, 300));
    EXPECT_FALSE(Lost());
    EXPECT_EQ(Times(), TickTimes(row.rowTicks));
}

INSTANTIATE_TEST_SUITE_P(
    OneBadAnswer, PolledBadAnswer,
    ::testing::Values(
        BadAnswerRow{"SpoiledTenASecond", RATE_TEN_A_SECOND, Reply::Spoiled, {0, 1, 3, 4, 5, 6}},
        BadAnswerRow{"LostTenASecond", RATE_TEN_A_SECOND, Reply::None, {0, 1, 2, 3, 4, 5}},
        BadAnswerRow{"SpoiledOneASecond", RATE_ONE_A_SECOND, Reply::Spoiled, {0, 1, 2, 3, 4, 5, 6}},
        BadAnswerRow{"LostOneASecond", RATE_ONE_A_SECOND, Reply::None, {0, 1, 2, 3, 4, 5, 6}},
        BadAnswerRow{"SpoiledOneAMinute", RATE_ONE_A_MINUTE, Reply::Spoiled, {0, 1, 2, 3, 4, 5, 6}},
        BadAnswerRow{"LostOneAMinute", RATE_ONE_A_MINUTE, Reply::None, {0, 1, 2, 3, 4, 5, 6}}),
    [](const ::testing::TestParamInfo<BadAnswerRow>& info) { return info.param.pszName; });

// Every request answered 0.7 s late at one value a second: each tick's request goes again after its waits,
// its first answer is the tick's row and its repeats' answers stay that tick's; the sensor is never lost.
TEST_F(PolledRunTest, AnswersLateWithinTheirTickMakeOneRowPerTick)
{
    StartAt(RATE_ONE_A_SECOND);
    m_latency = [](int) { return 700u; };
    RunUntil(5 * m_dwPeriod + 900);
    EXPECT_FALSE(Lost());
    EXPECT_EQ(ValueRequestTimes().size(), 18u) << "each tick's request and its two repeats";
    EXPECT_EQ(Times(), TickTimes({0, 1, 2, 3, 4, 5}));
}

// A tick's wait runs out while the port's reader has not handed on what came: the request does not go again
// until it has. An answer among what it hands on (tick 0's) is the tick's; when nothing came (tick 1's answer
// is 0.5 s late) the repeat goes once the reader has caught up.
TEST_F(PolledRunTest, ARepeatWaitsUntilThePortHasHeardThroughTheWait)
{
    AttachLine();
    StartAt(RATE_ONE_A_SECOND);
    m_latency = [](int n) { return n == 0 ? 260u : n == 1 ? 500u : 3u; };
    Pace pace;
    pace.oStall = Stall{150, 150, 110};
    RunUntil(1100, pace);
    EXPECT_EQ(ValueRequestTimes(), (std::vector<DWORD>{0, 1000})) << "tick 0's answer came before its repeat";
    pace.oStall = Stall{1150, 1150, 110};
    RunUntil(2100, pace);
    EXPECT_FALSE(Lost());
    EXPECT_EQ(ValueRequestTimes(), (std::vector<DWORD>{0, 1000, 1270, 2000}))
        << "tick 1's repeat once the reader caught up";
    EXPECT_EQ(Times(), TickTimes({0, 1, 2}));
}

class PolledRateTest : public PolledRunTest, public ::testing::WithParamInterface<int>
{
};
class PolledRepeatedRateTest : public PolledRateTest
{
};

// Three answers lost outright at one value a second and one a minute (the run's value requests 2, 4 and 5):
// each tick whose answer is lost sends its request again after its wait, and as soon as the sensor answers
// each at once the ticks are back to one request each; every tick has its row with its own time.
TEST_P(PolledRepeatedRateTest, LostAnswersCostNoTraffic)
{
    StartAt(GetParam());
    m_replyTo = [](int n) { return n == 2 || n == 4 || n == 5 ? Reply::None : Reply::Whole; };
    RunUntil(9 * m_dwPeriod + 500);
    EXPECT_FALSE(Lost());
    EXPECT_EQ(Times(), TickTimes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(ValueRequestTimes().size(), 13u) << "ten ticks and three repeats";
}

// A sensor that falls silent on a noisy line (two bytes that are no frame every 120 ms): the noise answers
// nothing and proves no life, so it is lost within its give-up time at every rate.
TEST_P(PolledRateTest, NoiseKeepsNoSilentSensor)
{
    StartAt(GetParam());
    m_replyTo = [](int n) { return n < 2 ? Reply::Whole : Reply::None; };
    m_dwNoiseEveryMs = 120;
    m_dwNextNoise = 60;
    RunUntil(2 * m_dwPeriod + 3000);
    ASSERT_TRUE(m_oLostAt.has_value()) << "told";
    EXPECT_LE(*m_oLostAt, 2 * m_dwPeriod + GiveUpOf(GetParam()) + 50);
    EXPECT_EQ(host.m_deliveries.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Rates, PolledRateTest,
                         ::testing::Values(RATE_TEN_A_SECOND, RATE_ONE_A_SECOND, RATE_ONE_A_MINUTE));
INSTANTIATE_TEST_SUITE_P(Rates, PolledRepeatedRateTest,
                         ::testing::Values(RATE_ONE_A_SECOND, RATE_ONE_A_MINUTE));

// ---- A control switch of its own ------------------------------------------------------------------------

namespace
{
struct ControlRow
{
    const char* pszName;
    std::optional<CString> oAnswer;
    DWORD dwLatencyMs;
    bool bLedOn;
    size_t nRows; // ticks 0 to 30 but the switch's, which asks its value once the switch is taken within it
};

void PrintTo(const ControlRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class PolledControl : public PolledRunTest, public ::testing::WithParamInterface<ControlRow>
{
};

// The control signal switched at the tenth tick of a run at ten values a second, answered at once or after
// the next ticks went: its acknowledgement switches the LED whenever it comes within its give-up time, a
// refusal or no answer leaves it, and every value the ticks asked for meanwhile is recorded. The switch goes
// in place of its tick's request; taken within that tick, the tick's value (after the switch) is asked then.
TEST_P(PolledControl, IsItsOwnExchangeBesideTheTicks)
{
    const ControlRow& row = GetParam();
    StartAt(RATE_TEN_A_SECOND);
    m_oControlAnswer = row.oAnswer;
    m_dwControlLatency = row.dwLatencyMs;
    RunUntil(950);
    host.m_bControlRequest = true;
    RunUntil(3050);
    EXPECT_FALSE(Lost());
    EXPECT_EQ(host.m_bControlLed, row.bLedOn);
    EXPECT_EQ(host.m_deliveries.size(), ValueRequestTimes().size()) << "a row for every value asked";
    EXPECT_EQ(host.m_deliveries.size(), row.nRows);
    EXPECT_EQ(Times().back(), 3.0) << "the last row the last tick's";
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_LATE_ANSWERS)) << "nothing owed once every answer came";
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_CONTROL_WAIT));
}

INSTANTIATE_TEST_SUITE_P(Control, PolledControl,
                         ::testing::Values(ControlRow{"Acknowledged150msLate", WireAck(), 150, true, 30},
                                           ControlRow{"Acknowledged300msLate", WireAck(), 300, true, 30},
                                           ControlRow{"AcknowledgedAtOnce", WireAck(), 3, true, 31},
                                           ControlRow{"Refused", WireNak('='), 120, false, 30},
                                           ControlRow{"NotAnswered", std::nullopt, 0, false, 30}),
                         [](const ::testing::TestParamInfo<ControlRow>& info) { return info.param.pszName; });
