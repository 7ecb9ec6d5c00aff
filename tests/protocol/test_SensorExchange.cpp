// One exchange with the sensor without a port: how its answers and its sends' give-up times make its outcome.
#include "protocol/CSensorExchange.h"
#include "protocol/CTervane_Send.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace
{
using Kind = CSensorExchange::Kind;
using Step = CSensorExchange::Step;
// Answer codes come from CTervane_Send so that the frames built here carry the same bytes the
// exchange compares against.
constexpr BYTE ACK = CTervane_Send::CODE_ACK;
constexpr BYTE NAK = CTervane_Send::CODE_NAK;
constexpr BYTE RAW = CTervane_Send::CODE_READ_RAW;
constexpr BYTE BLOCK = CTervane_Send::CODE_READ_CONFIG;
constexpr BYTE HELLO = CTervane_Send::CODE_HELLO;
// Sent spaces its sends this far apart, so send i goes at i * 1000 ms, and each wait also sets the
// give-up times checked below.
constexpr UINT WAIT_MS = 1000;

// Builds a two-byte answer: a fixed leading byte, then the code at index 1, which is where the
// refusal check reads it back with GetAt(1).
CString Frame(BYTE ucCode)
{
    CString str;
    str += static_cast<char>(0x02);
    str += static_cast<char>(ucCode);
    return str;
}

// An exchange whose request went iSends times, a wait apart from 0 on (ticks: a tick each).
CSensorExchange Sent(Kind eKind, BYTE ucAnswerCode, int iSends)
{
    // Begin at time 0 is the first send and the loop adds the rest. With iSends = 3 the sends go
    // at 0, 1000 and 2000 ms, as ticks 0, 1 and 2.
    CSensorExchange exchange;
    CSensorExchange::Request request;
    request.strBytes = "request";
    request.ucAnswerCode = ucAnswerCode;
    // Block 3 is the block that every answer in the parameterized test is fitted against; the
    // block-read test shows block 2 being refused.
    request.ucBlockNr = 3;
    request.uiWaitMs = WAIT_MS;
    exchange.Begin(request, eKind, 0);
    for (int i = 1; i < iSends; ++i)
        exchange.Send(i * WAIT_MS, i);
    return exchange;
}

// One row per case: the answer codes are fed in order, steps lists the Step each answer must
// return, and bOpenAfter says whether sends still owe an answer afterwards.
struct AnswerRow
{
    const char* pszName;
    Kind eKind;
    BYTE ucAnswerCode;
    int iSends;
    std::vector<BYTE> answers;
    std::vector<Step> steps;
    bool bOpenAfter;
};

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const AnswerRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class SensorExchangeAnswers : public ::testing::TestWithParam<AnswerRow>
{
};
} // namespace

TEST_P(SensorExchangeAnswers, MakeItsOutcome)
{
    const AnswerRow& row = GetParam();
    CSensorExchange exchange = Sent(row.eKind, row.ucAnswerCode, row.iSends);
    std::vector<Step> steps;
    for (const BYTE ucCode : row.answers)
    {
        // Each answer must be one the exchange still expects for block 3 before Answer is called;
        // all answers arrive at time 0.
        EXPECT_TRUE(exchange.Fits(ucCode, 3));
        steps.push_back(exchange.Answer(Frame(ucCode), 0));
    }
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(exchange.IsOpen(), row.bOpenAfter);
}

// The rows set sends against answers. With one send a single refusal is taken at once, while with
// two sends it is held for the repeat. With three sends an ACK is taken, and a later NAK is Late
// while the exchange stays open.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SensorExchangeAnswers,
    ::testing::Values(
        AnswerRow{
            "ReadingFirstAnswerThenLate", Kind::Reading, RAW, 2, {RAW, RAW}, {Step::Take, Step::Late}, false},
        AnswerRow{"ReadingRefusedOnceThenAnswered",
                  Kind::Reading,
                  RAW,
                  2,
                  {NAK, RAW},
                  {Step::Hold, Step::Take},
                  false},
        AnswerRow{"ReadingRefusedTheRepeatsOwed", Kind::Reading, RAW, 1, {NAK}, {Step::Take}, false},
        AnswerRow{
            "ReadingAnsweredThenRefused", Kind::Reading, RAW, 2, {RAW, NAK}, {Step::Take, Step::Late}, false},
        AnswerRow{"WriteSentOnce", Kind::Write, ACK, 1, {ACK}, {Step::Take}, false},
        AnswerRow{"WriteRefusedThenTaken", Kind::Write, ACK, 2, {NAK, ACK}, {Step::Hold, Step::Take}, false},
        AnswerRow{"AcknowledgedThenRefused", Kind::Write, ACK, 3, {ACK, NAK}, {Step::Take, Step::Late}, true},
        AnswerRow{"WriteRefusedEveryTime", Kind::Write, ACK, 2, {NAK, NAK}, {Step::Hold, Step::Take}, false},
        AnswerRow{"RestartRefusedTwice", Kind::Restart, HELLO, 3, {NAK, NAK}, {Step::Hold, Step::Hold}, true},
        AnswerRow{"RestartRefusedThenGreeted",
                  Kind::Restart,
                  HELLO,
                  2,
                  {NAK, HELLO},
                  {Step::Hold, Step::Take},
                  false},
        AnswerRow{"GreetingEndsEverySend", Kind::Restart, HELLO, 3, {HELLO}, {Step::Take}, false},
        AnswerRow{"TicksEachAnswerTheirs",
                  Kind::Ticked,
                  RAW,
                  3,
                  {RAW, RAW, RAW},
                  {Step::Take, Step::Take, Step::Take},
                  false}),
    [](const ::testing::TestParamInfo<AnswerRow>& info) { return info.param.pszName; });

// A refusal waits for every later send's give-up time: it is the outcome when no other answer came, or
// nothing came and the request is given up.
TEST(SensorExchange, ARefusalIsTheOutcomeWhenNoSendCanBeAnsweredAnyMore)
{
    // Sends go at 0 and 1000 ms; the refusal at 1500 ms is held because the repeat may still be
    // answered.
    CSensorExchange held = Sent(Kind::Write, ACK, 2);
    EXPECT_TRUE(held.MayRepeat());
    EXPECT_EQ(held.Answer(Frame(NAK), 1500), Step::Hold);
    EXPECT_FALSE(held.MayRepeat()) << "an answer ends the repeats";
    // The repeat went at 1000 ms and gives up after three waits, at 4000 ms. At 3999 ms that
    // give-up is still pending and nothing is due.
    held.Expire(3999);
    EXPECT_EQ(held.NextGiveUp(), std::optional<DWORD>(4000)) << "the repeat owes until 1000 + three waits";
    EXPECT_FALSE(held.IsDue());
    held.Expire(4000);
    EXPECT_FALSE(held.NextGiveUp().has_value());
    ASSERT_TRUE(held.IsDue());
    // Once due, the held refusal frame itself becomes the outcome.
    const std::optional<CString> oHeld = held.Decide();
    ASSERT_TRUE(oHeld.has_value());
    EXPECT_EQ(static_cast<BYTE>(oHeld->GetAt(1)), NAK);
    EXPECT_FALSE(held.IsOpen());

    // Three sends exhaust the repeats. After EndWaits the give-ups still hold the decision open at
    // 3000 ms; by 5000 ms every one has passed, and Decide returns nothing.
    CSensorExchange silent = Sent(Kind::Write, ACK, 3);
    EXPECT_FALSE(silent.MayRepeat()) << "three sends";
    silent.EndWaits();
    silent.Expire(3000);
    EXPECT_TRUE(silent.NextGiveUp().has_value());
    EXPECT_FALSE(silent.IsDue()) << "the repeats may still be answered";
    silent.Expire(5000);
    ASSERT_TRUE(silent.IsDue());
    EXPECT_FALSE(silent.Decide().has_value()) << "given up";
}

// A tick's request is never repeated for its wait. It falls silent when a send's give-up time passes with no
// answer since it went; an answer of an earlier send that comes after a tick went counts for it. Each answer
// is its tick's, in the order they went.
TEST(SensorExchange, ATickIsSilentOnlyWhenNothingCameSinceItWent)
{
    // A tick gets its own give-up time of 1000 ms, separate from the 200 ms wait.
    CSensorExchange::Request request;
    request.ucAnswerCode = RAW;
    request.uiWaitMs = 200;
    request.uiGiveUpMs = 1000;
    CSensorExchange ticks;
    ticks.Begin(request, Kind::Ticked, 0, 0);
    EXPECT_FALSE(ticks.MayRepeat());
    EXPECT_FALSE(ticks.IsUndecided());
    ticks.Send(1000, 1);
    // The answer at 1700 ms counts for tick 0, the oldest unanswered tick, even though tick 1 went
    // at 1000 ms.
    EXPECT_EQ(ticks.Answer(Frame(RAW), 1700), Step::Take) << "0.7 s late";
    EXPECT_EQ(ticks.AnsweredTick(), 0);
    ticks.Expire(2000);
    EXPECT_FALSE(ticks.IsSilent()) << "an answer came after tick 1 went, which takes it";
    ticks.Send(2000, 2);
    EXPECT_EQ(ticks.Answer(Frame(RAW), 2100), Step::Take);
    EXPECT_EQ(ticks.AnsweredTick(), 2);
    // Tick 5 goes at 5000 ms, so its give-up is 5000 + 1000 = 6000. The exchange is silent only
    // from 6000 ms on.
    ticks.Send(5000, 5);
    ticks.Expire(5999);
    EXPECT_EQ(ticks.NextGiveUp(), std::optional<DWORD>(6000));
    EXPECT_FALSE(ticks.IsSilent());
    ticks.Expire(6000);
    EXPECT_TRUE(ticks.IsSilent()) << "a second since tick 5 went, and nothing came";
}

// The sends of a decided exchange owe their answers; a block read takes only its block.
TEST(SensorExchange, LateAnswersAreKnown)
{
    // Two block reads of block 3 are sent. Fits rejects another block number and an ACK, but
    // accepts a NAK for any block.
    CSensorExchange read = Sent(Kind::Reading, BLOCK, 2);
    EXPECT_FALSE(read.Fits(BLOCK, 2)) << "another block";
    EXPECT_FALSE(read.Fits(ACK, 3));
    EXPECT_TRUE(read.Fits(NAK, 0)) << "a refusal answers any request";
    EXPECT_EQ(read.Answer(Frame(BLOCK), 0), Step::Take);
    // After the first answer the exchange is abandoned, yet the repeat's answer stays owed and is
    // peeked as Late.
    read.Abandon();
    EXPECT_TRUE(read.Fits(BLOCK, 3)) << "the repeat's answer is still owed";
    EXPECT_EQ(read.Peek(BLOCK), Step::Late);
    EXPECT_EQ(read.Peek(NAK), Step::Late);
    read.Expire(5000);
    EXPECT_FALSE(read.Fits(BLOCK, 3)) << "past its give-up time";

    // The first send's answer was spoiled, so that send owes nothing. The repeat's answer then
    // closes the exchange.
    CSensorExchange cut = Sent(Kind::Reading, RAW, 1);
    cut.TakeSpoiledAnswer(0);
    cut.Send(WAIT_MS);
    EXPECT_EQ(cut.Answer(Frame(RAW), WAIT_MS), Step::Take) << "the repeat's answer";
    EXPECT_FALSE(cut.IsOpen()) << "the send whose answer came cut short owes nothing";
}
