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
constexpr BYTE ACK = CTervane_Send::CODE_ACK;
constexpr BYTE NAK = CTervane_Send::CODE_NAK;
constexpr BYTE RAW = CTervane_Send::CODE_READ_RAW;
constexpr BYTE BLOCK = CTervane_Send::CODE_READ_CONFIG;
constexpr UINT WAIT_MS = 1000;

CString Frame(BYTE ucCode)
{
    CString str;
    str += static_cast<char>(0x02);
    str += static_cast<char>(ucCode);
    return str;
}

// An exchange whose request went iSends times, a wait apart from 0 on.
CSensorExchange Sent(Kind eKind, BYTE ucAnswerCode, int iSends)
{
    CSensorExchange exchange;
    CSensorExchange::Request request;
    request.strBytes = "request";
    request.ucAnswerCode = ucAnswerCode;
    request.ucBlockNr = 3;
    request.uiWaitMs = WAIT_MS;
    exchange.Begin(request, eKind, 0);
    for (int i = 1; i < iSends; ++i)
        exchange.Send(i * WAIT_MS);
    return exchange;
}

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
        EXPECT_TRUE(exchange.Fits(ucCode, 3));
        steps.push_back(exchange.Answer(Frame(ucCode)));
    }
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(exchange.IsOpen(), row.bOpenAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SensorExchangeAnswers,
    ::testing::Values(
        AnswerRow{
            "ReadingFirstAnswerThenLate", Kind::Reading, RAW, 2, {RAW, RAW}, {Step::Take, Step::Late}, false},
        AnswerRow{"ReadingRefusedTheRepeatsOwed", Kind::Reading, RAW, 3, {NAK}, {Step::Take}, true},
        AnswerRow{"WriteSentOnce", Kind::Write, ACK, 1, {ACK}, {Step::Take}, false},
        AnswerRow{"WriteRefusedThenTaken", Kind::Write, ACK, 2, {NAK, ACK}, {Step::Hold, Step::Take}, false},
        AnswerRow{
            "WriteTakenThenRefusedOneOwed", Kind::Write, ACK, 3, {ACK, NAK}, {Step::Hold, Step::Hold}, true},
        AnswerRow{"SingleFirstAnswerEndsIt", Kind::Single, ACK, 3, {ACK}, {Step::Take}, false},
        AnswerRow{"TicksEachAnswerTheirs",
                  Kind::Ticked,
                  RAW,
                  3,
                  {RAW, RAW, RAW},
                  {Step::Take, Step::Take, Step::Take},
                  false}),
    [](const ::testing::TestParamInfo<AnswerRow>& info) { return info.param.pszName; });

// A write's outcome waits for every send's give-up time: the answer held is then its outcome, or nothing
// came and it is given up.
TEST(SensorExchange, AWriteIsDecidedWhenNoSendCanBeAnsweredAnyMore)
{
    CSensorExchange held = Sent(Kind::Write, ACK, 2);
    EXPECT_TRUE(held.MayRepeat());
    EXPECT_EQ(held.Answer(Frame(ACK)), Step::Hold);
    EXPECT_FALSE(held.MayRepeat()) << "an answer ends the repeats";
    EXPECT_EQ(held.Expire(3999), 1u) << "the repeat owes until 1000 + three waits";
    EXPECT_FALSE(held.IsDue());
    EXPECT_EQ(held.Expire(4000), 0u);
    ASSERT_TRUE(held.IsDue());
    const std::optional<CString> oHeld = held.Decide();
    ASSERT_TRUE(oHeld.has_value());
    EXPECT_EQ(static_cast<BYTE>(oHeld->GetAt(1)), ACK);
    EXPECT_FALSE(held.IsOpen());

    CSensorExchange silent = Sent(Kind::Write, ACK, 3);
    EXPECT_FALSE(silent.MayRepeat()) << "three sends";
    silent.EndWaits();
    EXPECT_NE(silent.Expire(3000), 0u);
    EXPECT_FALSE(silent.IsDue()) << "the repeats may still be answered";
    silent.Expire(5000);
    ASSERT_TRUE(silent.IsDue());
    EXPECT_FALSE(silent.Decide().has_value()) << "given up";
}

// A tick's request is never repeated for its wait; the ticks whose give-up time passed unanswered are counted
// until an answer comes. The sends of a decided exchange owe their answers; a block read takes only its
// block.
TEST(SensorExchange, TicksAreCountedAndLateAnswersAreKnown)
{
    CSensorExchange ticks = Sent(Kind::Ticked, RAW, 3);
    EXPECT_FALSE(ticks.MayRepeat());
    EXPECT_FALSE(ticks.IsUndecided());
    ticks.Expire(4000);
    EXPECT_EQ(ticks.MissedTicks(), 2);
    EXPECT_EQ(ticks.Answer(Frame(RAW)), Step::Take);
    EXPECT_EQ(ticks.MissedTicks(), 0);

    CSensorExchange read = Sent(Kind::Reading, BLOCK, 2);
    EXPECT_FALSE(read.Fits(BLOCK, 2)) << "another block";
    EXPECT_FALSE(read.Fits(ACK, 3));
    EXPECT_TRUE(read.Fits(NAK, 0)) << "a refusal answers any request";
    EXPECT_EQ(read.Answer(Frame(BLOCK)), Step::Take);
    read.Abandon();
    EXPECT_TRUE(read.Fits(BLOCK, 3)) << "the repeat's answer is still owed";
    EXPECT_EQ(read.Peek(), Step::Late);
    read.Expire(5000);
    EXPECT_FALSE(read.Fits(BLOCK, 3)) << "past its give-up time";

    CSensorExchange cut = Sent(Kind::Reading, RAW, 1);
    cut.TakeSpoiledAnswer();
    cut.Send(WAIT_MS);
    EXPECT_EQ(cut.Answer(Frame(RAW)), Step::Take) << "the repeat's answer";
    EXPECT_FALSE(cut.IsOpen()) << "the send whose answer came cut short owes nothing";
}
