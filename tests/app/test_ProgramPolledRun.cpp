// A polled run is judged by time and by the sensor's answers, not by the program's pace. A run at ten values
// a second whose interface thread is held goes on: no message, the sensor never shown disconnected, a row for
// every answer, and the diagram's time the run's; held a moment twice a second, it asks every tick. A sensor
// that falls silent is told lost within its give-up time and the run's end of its first unanswered request,
// at one value a minute as at one and ten a second. One lost or spoiled answer costs no run.
#include "ProgramSensorExchangeFixture.h"

#include "SoakProbe.h"
#include "resources/resource_panel.h"
#include "support/BuildTreePath.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace program_storage;

namespace
{
// The simulator's rate codes of polled rates: ten values a second, one a minute.
constexpr int RATE_CODE_TEN_PER_SECOND = 13;
constexpr int RATE_CODE_ONE_PER_MINUTE = 18;
// Values of the run answered before the hold, and after it before the run is stopped.
constexpr size_t ANSWERS_BEFORE_HOLD = 10;
constexpr size_t ANSWERS_AFTER_HOLD = 20;
// The diagram's time against the run's at ten values a second: a few periods.
constexpr double DIAGRAM_TIME_TOLERANCE_S = 0.5;
// A hold shows as a gap in the requests at least this much shorter than the hold.
constexpr double HOLD_GAP_SLACK_S = 0.3;
// Short holds of the window thread, as a busy machine holds it (70 to 85 ms), each after this many answers.
constexpr DWORD SHORT_HOLDS = 12;
constexpr DWORD SHORT_HOLD_MS = 70;
constexpr size_t ANSWERS_BETWEEN_HOLDS = 5;
// The program's threads but its window thread held up a period and more.
constexpr DWORD READER_HOLD_MS = 120;
// Successive requests this far apart at ten a second left a tick unasked; a loaded machine may stall the
// program past a period once or so on its own (the fault left 4 to 10 % of the ticks unasked).
constexpr double TICK_MISSED_S = 0.18;
constexpr size_t TICKS_MISSED_AT_LOAD = 1;
// A silent sensor is told lost within its give-up time (a second at most) and the run's end (0.8 s) of its
// first unanswered request; the rest is slack for a loaded machine (told at the second request instead would
// take 2.8 s at one value a second).
constexpr double LOSS_BOUND_S = 2.5;
constexpr int RATE_CODE_ONE_PER_SECOND = 14;
// The run's first tick sent this much late at most against the later ones at one value a second.
constexpr double FIRST_TICK_LATE_S = 0.3;
const char* const SILENT_TO_A = R"({"cmd": "fault", "kind": "no_answer", "command": "A", "count": "all"})";
const char* const FAULT_EVENT = "\"event\": \"fault\"";
} // namespace

class ProgramOutcomePolledRunTest : public ProgramSensorExchangeTest
{
protected:
    // The program started with an RS485 interface (not the QBX, on a plain serial port; else the QBX) that
    // shows channel A only, at the rate code; the initialisation's single shot answered, a ramp on channel A
    // into the test's folder and the panel in front.
    void StartPolled(int iRateCode, bool bRs485 = true)
    {
        if (bRs485)
        {
            ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0}})"));
        }
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                                  R"({"display_b": 2, "rate_code": )" +
                                  std::to_string(iRateCode) + "}}"));
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_NO_FATAL_FAILURE(WaitForTheInitialisationsSingleShot());
        ASSERT_NO_FATAL_FAILURE(PrepareRun());
    }
    size_t Answers() { return Entries(Log(), ANSWER_TO_A).size(); }
    // The simulator's times of the run's requests and answers, a line each, for a failure's message.
    std::string Exchanges()
    {
        std::string strExchanges;
        for (const std::string& strEntry : Log())
        {
            const bool bRequest = strEntry.find(Received("A")) != std::string::npos;
            if (bRequest || strEntry.find(ANSWER_TO_A) != std::string::npos)
                strExchanges +=
                    CSimClient::FindValue(strEntry, "t") + (bRequest ? " request\n" : " answer\n");
        }
        return strExchanges;
    }
    // The times between successive entries at the indexes.
    static std::vector<double> Gaps(const std::vector<std::string>& log, const std::vector<size_t>& entries)
    {
        std::vector<double> gaps;
        for (size_t n = 1; n < entries.size(); ++n)
            gaps.push_back(EntryTime(log[entries[n]]) - EntryTime(log[entries[n - 1]]));
        return gaps;
    }
    static double LongestGap(const std::vector<std::string>& log, const std::vector<size_t>& entries)
    {
        const std::vector<double> gaps = Gaps(log, entries);
        return gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end());
    }
};

// ---- A held interface thread loses no run -----------------------------------------------------------------

namespace
{
struct HoldRow
{
    const char* pszName;
    // The interface thread, or the whole program (its port's reader too, as a stopped process), suspended
    // this long in the middle of the run: the test's stimulus, not a wait.
    DWORD dwHoldMs;
    bool bWholeProgram = false;
    bool bRs485 = true;
    // How late the sensor answers each value request.
    DWORD dwLatencyMs = 0;
};

void PrintTo(const HoldRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class ProgramOutcomePolledHoldTest : public ProgramOutcomePolledRunTest,
                                     public ::testing::WithParamInterface<HoldRow>
{
};

// Ten values a second on an RS485 interface or the QBX, each answered at once or 0.3 s late; the program's
// window thread, its interface thread, or the whole program (the answers then wait at the port, its reader
// held wherever it was) suspended in the middle of the run for the row's time, then the run goes on and is
// stopped. No message and the sensor never shown disconnected; every request answered and a row for each
// answer (and the end point); the diagram's time is the run's from its first request to its last value's
// tick, the hold included.
TEST_P(ProgramOutcomePolledHoldTest, TheRunGoesOnWithARowForEachAnswerAndItsTime)
{
    const HoldRow& row = GetParam();
    // The program's classes with a probe that reads the diagram.
    m_program.SetProgramPath(BuildTreePath("tools/soakhost.exe").GetString());
    ASSERT_NO_FATAL_FAILURE(StartPolled(RATE_CODE_TEN_PER_SECOND, row.bRs485));
    if (row.dwLatencyMs != 0)
    {
        ASSERT_TRUE(
            m_sim.Command(R"({"cmd": "fault", "kind": "delay", "command": "A", "count": "all", "ms": )" +
                          std::to_string(row.dwLatencyMs) + "}"));
    }
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(
        WaitUndisturbed("the run's first answers", [&] { return Answers() >= ANSWERS_BEFORE_HOLD; }))
        << "the run's requests and answers:\n"
        << Exchanges();
    const size_t nBeforeHold = Answers();
    // Answers a period late or more are on their way for the last requests while the run goes on.
    const size_t nOnTheirWay = row.bRs485 ? 0 : row.dwLatencyMs / 100;
    const bool bHeld = row.bWholeProgram ? m_program.HoldProgram(row.dwHoldMs)
                                         : m_program.HoldWindowThread(m_hFrame, row.dwHoldMs);
    ASSERT_TRUE(bHeld) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(WaitUndisturbed("the run's answers after the hold",
                                            [&]
                                            {
                                                const std::vector<std::string> log = Log();
                                                const size_t nAnswers = Entries(log, ANSWER_TO_A).size();
                                                return nAnswers >= nBeforeHold + ANSWERS_AFTER_HOLD &&
                                                       nAnswers + nOnTheirWay >=
                                                           Entries(log, Received("A")).size();
                                            }))
        << "the run's requests and answers:\n"
        << Exchanges();
    StoppedRun run;
    ASSERT_NO_FATAL_FAILURE(StopTheRun(run));
    const std::vector<std::string>& log = run.log;
    const std::vector<size_t>& requests = run.requests;
    const std::vector<size_t>& answers = run.answers;
    EXPECT_GE(LongestGap(log, requests), row.dwHoldMs / 1000.0 - HOLD_GAP_SLACK_S)
        << "the hold stalled the program's requests";
    EXPECT_EQ(answers.size(), requests.size()) << "every request answered";
    // Each answer took the ramp's next value.
    EXPECT_NO_FATAL_FAILURE(CheckSuccessiveRows(run.strValues, static_cast<int>(answers.size()), 0));
    SoakFigures figures = {};
    ASSERT_TRUE(AskSoakHost(m_program.ProcessId(), figures, "askdiagram")) << "the host's probe";
    EXPECT_NEAR(figures.diagram.dXMax, EntryTime(log[requests.back()]) - EntryTime(log[requests[0]]),
                DIAGRAM_TIME_TOLERANCE_S)
        << "the diagram's time against the run's";
    ExpectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(Outcome, ProgramOutcomePolledHoldTest,
                         ::testing::Values(HoldRow{"Held2s", 2000}, HoldRow{"Held13s", 13000},
                                           HoldRow{"ProgramHeld2sRs485", 2000, true, true, 0},
                                           HoldRow{"ProgramHeld13sRs485Late", 13000, true, true, 300},
                                           HoldRow{"ProgramHeld2sQbxLate", 2000, true, false, 300},
                                           HoldRow{"ProgramHeld13sQbx", 13000, true, false, 0},
                                           HoldRow{"ProgramHeld2sRs485Late", 2000, true, true, 300},
                                           HoldRow{"ProgramHeld13sQbxLate", 13000, true, false, 300}),
                         [](const ::testing::TestParamInfo<HoldRow>& info) { return info.param.pszName; });

// Ten values a second, the window thread held 70 to 85 ms about twice a second, as a busy machine holds it:
// every tick is asked (the requests a period apart, none missing), every request answered and a row for each
// answer, with no message.
TEST_F(ProgramOutcomePolledRunTest, ShortHoldsTwiceASecondLeaveNoTickUnasked)
{
    ASSERT_NO_FATAL_FAILURE(StartPolled(RATE_CODE_TEN_PER_SECOND));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(
        WaitUndisturbed("the run's first answers", [&] { return Answers() >= ANSWERS_BEFORE_HOLD; }));
    for (DWORD dwHold = 0; dwHold < SHORT_HOLDS; ++dwHold)
    {
        ASSERT_TRUE(m_program.HoldWindowThread(m_hFrame, SHORT_HOLD_MS + dwHold % 4 * 5))
            << m_program.LastError();
        const size_t nAnswers = Answers();
        ASSERT_NO_FATAL_FAILURE(WaitUndisturbed("the answers after a hold", [&]
                                                { return Answers() >= nAnswers + ANSWERS_BETWEEN_HOLDS; }));
    }
    StoppedRun run;
    ASSERT_NO_FATAL_FAILURE(StopTheRun(run));
    const std::vector<double> gaps = Gaps(run.log, run.requests);
    const size_t nLate = static_cast<size_t>(
        std::count_if(gaps.begin(), gaps.end(), [](double dGap) { return dGap > TICK_MISSED_S; }));
    EXPECT_LE(nLate, TICKS_MISSED_AT_LOAD) << "ticks left unasked; the run's requests and answers:\n"
                                           << Exchanges();
    EXPECT_EQ(run.answers.size(), run.requests.size()) << "every request answered";
    EXPECT_NO_FATAL_FAILURE(CheckSuccessiveRows(run.strValues, static_cast<int>(run.answers.size()), 0));
    ExpectNoMessage();
}

// Ten values a second on an RS485 interface, each answered at once, while the Reset Views question is up: ten
// times the program's threads but its window thread (its port's reader and the polling timer among them) are
// held up a period and more, as a busy machine holds them; the window thread looks at the ticks when they go
// on, possibly before the reader has read. The run goes on: no message of its own, every request answered and
// a row for each answer.
TEST_F(ProgramOutcomePolledRunTest, AnRs485RunUnderABoxWhoseReaderIsHeldUpGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StartPolled(RATE_CODE_TEN_PER_SECOND));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(
        WaitUndisturbed("the run's first answers", [&] { return Answers() >= ANSWERS_BEFORE_HOLD; }));
    ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_VIEW_RESET)) << m_program.LastError();
    const HWND hBox = m_program.WaitForMessageBox();
    ASSERT_NE(hBox, nullptr) << m_program.LastError();
    for (DWORD dwHold = 0; dwHold < SHORT_HOLDS; ++dwHold)
    {
        ASSERT_TRUE(m_program.HoldProgram(READER_HOLD_MS + dwHold % 4 * 20, m_hFrame))
            << m_program.LastError();
        const size_t nAnswers = Answers();
        ASSERT_TRUE(m_program.WaitFor("the answers after a hold", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return Answers() >= nAnswers + ANSWERS_BETWEEN_HOLDS; }))
            << "the run's requests and answers:\n"
            << Exchanges();
        ASSERT_EQ(m_program.FindWindow(CProgramHarness::Dialog()), hBox) << "only the question is up";
    }
    ASSERT_TRUE(m_program.AnswerMessageBox(hBox, IDCANCEL)) << m_program.LastError();
    StoppedRun run;
    ASSERT_NO_FATAL_FAILURE(StopTheRun(run));
    EXPECT_EQ(run.answers.size(), run.requests.size()) << "every request answered";
    EXPECT_NO_FATAL_FAILURE(CheckSuccessiveRows(run.strValues, static_cast<int>(run.answers.size()), 0));
    ExpectNoMessage();
}

// ---- A silent sensor is told lost within about a second ---------------------------------------------------

namespace
{
struct SilenceRow
{
    const char* pszName;
    int iRateCode;
    size_t nAnswersBefore; // answered before the sensor falls silent; 0: silent from the run's first request
};

void PrintTo(const SilenceRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class ProgramOutcomeSilentSensorTest : public ProgramOutcomePolledRunTest,
                                       public ::testing::WithParamInterface<SilenceRow>
{
protected:
    // The sensor stops answering value requests; the test's tick count just before, the simulator's log
    // marks the moment on its own clock.
    void Silence()
    {
        m_ullSilenced = ::GetTickCount64();
        ASSERT_TRUE(m_sim.Command(SILENT_TO_A));
    }

    ULONGLONG m_ullSilenced = 0;
};

// The run started and the sensor silent for value requests from the row's answer on: the status bar says
// the sensor is disconnected within LOSS_BOUND_S of the first request that went unanswered (the simulator's
// log times it, the fault's own entry ties its clock to the test's), and the run has ended.
TEST_P(ProgramOutcomeSilentSensorTest, IsToldLostWithinAboutASecond)
{
    const SilenceRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartPolled(row.iRateCode));
    ASSERT_TRUE(m_sim.ClearLog());
    if (row.nAnswersBefore == 0)
    {
        ASSERT_NO_FATAL_FAILURE(Silence());
    }
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    if (row.nAnswersBefore > 0)
    {
        ASSERT_NO_FATAL_FAILURE(WaitUndisturbed("the answers before the silence",
                                                [&] { return Answers() >= row.nAnswersBefore; }));
        ASSERT_NO_FATAL_FAILURE(Silence());
    }
    const std::string strDisconnected = LangText(IDS_STATUS_DISCONNECTED);
    ULONGLONG ullShown = 0;
    ASSERT_TRUE(m_program.WaitFor("the sensor shown disconnected", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&]
                                  {
                                      ullShown = ::GetTickCount64();
                                      return CProgramHarness::GetText(m_hStatusBar) == strDisconnected;
                                  }))
        << m_program.LastError() << "; status \"" << CProgramHarness::GetText(m_hStatusBar) << "\"";
    EXPECT_TRUE(m_program.WaitFor("the run ended", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return ::IsWindowEnabled(Control(IDC_PANEL_STOP)) == FALSE; }))
        << m_program.LastError();

    const std::vector<std::string> log = Log();
    const std::vector<size_t> faults = Entries(log, FAULT_EVENT);
    ASSERT_EQ(faults.size(), 1u);
    const std::vector<size_t> requests = Entries(log, Received("A"));
    const auto unanswered =
        std::find_if(requests.begin(), requests.end(), [&](size_t n) { return n > faults[0]; });
    ASSERT_NE(unanswered, requests.end()) << "no request after the silence";
    const double dUnansweredAfterSilence = EntryTime(log[*unanswered]) - EntryTime(log[faults[0]]);
    const double dShownAfterSilence = (ullShown - m_ullSilenced) / 1000.0;
    EXPECT_LE(dShownAfterSilence - dUnansweredAfterSilence, LOSS_BOUND_S)
        << "seconds from the first unanswered request to the loss shown";
}

INSTANTIATE_TEST_SUITE_P(Outcome, ProgramOutcomeSilentSensorTest,
                         ::testing::Values(SilenceRow{"OnePerMinute", RATE_CODE_ONE_PER_MINUTE, 0},
                                           SilenceRow{"OnePerSecond", RATE_CODE_ONE_PER_SECOND, 3},
                                           SilenceRow{"TenPerSecond", RATE_CODE_TEN_PER_SECOND, 10}),
                         [](const ::testing::TestParamInfo<SilenceRow>& info) { return info.param.pszName; });

// ---- One lost or spoiled answer costs no run
// ---------------------------------------------------------------

namespace
{
struct BadAnswerRow
{
    const char* pszName;
    int iRateCode;
    const char* pszFault; // the simulator's fault of the run's third answer
    // The rows (without the end point) against the ticks asked: one fewer where the tick's request is not
    // sent again (ten a second), and an answer lost outright moves the later ones a tick early.
    size_t nRowsShort;
};

void PrintTo(const BadAnswerRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}
} // namespace

class ProgramOutcomePolledBadAnswerTest : public ProgramOutcomePolledRunTest,
                                          public ::testing::WithParamInterface<BadAnswerRow>
{
protected:
    // The ticks asked in a run of one value a second. A tick's requests (its repeats go 0.2 s apart while it
    // has no value) fall within its second, counted from the run's first request less a slack for a first
    // tick sent late; a loaded machine may send any of them late, so the requests' gaps do not tell them.
    // At ten a second none goes again (a later tick goes within a request's give-up): each is a tick's.
    static size_t SecondsAsked(const StoppedRun& run)
    {
        std::set<long> seconds;
        const double dFirst = run.requests.empty() ? 0.0 : EntryTime(run.log[run.requests[0]]);
        for (const size_t nRequest : run.requests)
        {
            const double dSinceFirst = EntryTime(run.log[nRequest]) - dFirst;
            seconds.insert(std::lround(std::floor(dSinceFirst + FIRST_TICK_LATE_S)));
        }
        return seconds.size();
    }
};

// A sensor on the QBX interface whose answer to the run's third request is lost or comes with wrong check
// bytes, every other answered at once: no message, the sensor never shown disconnected, and a row for each
// tick asked (at one value a second the tick's request goes again and brings its value).
TEST_P(ProgramOutcomePolledBadAnswerTest, CostsNoRun)
{
    const BadAnswerRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartPolled(row.iRateCode, false));
    ASSERT_TRUE(m_sim.ClearLog());
    ASSERT_TRUE(m_sim.Command(std::string(R"({"cmd": "fault", "kind": ")") + row.pszFault +
                              R"(", "command": "A", "count": 1, "after": 2})"));
    ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
    const size_t nTicks = row.iRateCode == RATE_CODE_TEN_PER_SECOND ? 30 : 6;
    ASSERT_NO_FATAL_FAILURE(WaitUndisturbed("the run's answers", [&] { return Answers() >= nTicks; }))
        << "the run's requests and answers:\n"
        << Exchanges();
    StoppedRun run;
    ASSERT_NO_FATAL_FAILURE(StopTheRun(run));
    const size_t nAsked = row.iRateCode == RATE_CODE_TEN_PER_SECOND ? run.requests.size() : SecondsAsked(run);
    std::vector<long> rows = RowValues(run.strValues);
    ASSERT_FALSE(rows.empty()) << run.strValues;
    rows.pop_back(); // the end point
    EXPECT_EQ(rows.size() + row.nRowsShort, nAsked) << "the run's requests and answers:\n" << Exchanges();
    ExpectNoMessage();
}

INSTANTIATE_TEST_SUITE_P(
    Outcome, ProgramOutcomePolledBadAnswerTest,
    ::testing::Values(BadAnswerRow{"LostTenPerSecond", RATE_CODE_TEN_PER_SECOND, "no_answer", 1},
                      BadAnswerRow{"SpoiledTenPerSecond", RATE_CODE_TEN_PER_SECOND, "wrong_cs", 1},
                      BadAnswerRow{"LostOnePerSecond", RATE_CODE_ONE_PER_SECOND, "no_answer", 0},
                      BadAnswerRow{"SpoiledOnePerSecond", RATE_CODE_ONE_PER_SECOND, "wrong_cs", 0}),
    [](const ::testing::TestParamInfo<BadAnswerRow>& info) { return info.param.pszName; });
