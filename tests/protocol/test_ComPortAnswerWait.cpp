// Answers that never come: every request that waits for an answer is repeated a bounded number of
// times, then given up with the outcome of a lost sensor for the state it was sent in.
#include "ComPortEngineFixture.h"

#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolTexts.h"
#include "support/ScriptedMessageBoxes.h"

#include <functional>
#include <tuple>

using namespace protocol_test;

namespace
{
// The answer wait armed for a block request; each attempt checks the armed timer has exactly this
// length, and a refusal given up on the last send arms a shorter one.
constexpr UINT ANSWER_WAIT_MS = 200;
constexpr int ATTEMPTS = 3; // the request and its two repeats

// What reaches the engine of an answer (doubling removed) that went wrong on the way.
struct AnswerFault
{
    const char* pszName;
    // Turns the known answer, before doubling, into what the engine is fed; an empty result feeds
    // no bytes, so the engine sees no answer at all.
    std::function<CString(const CString&)> toWire;
};

// The string is taken by value, so the caller's answer stays unchanged; iIndex must lie inside it.
CString WithByte(CString str, int iIndex, int iValue)
{
    str.SetAt(iIndex, static_cast<char>(iValue));
    return str;
}

// Each fault spoils the answer before Wire adds the doubling, so the flipped byte is the last
// (WCS) or second-to-last (CS) byte of the frame, or byte 10 of its content. "cut short" feeds
// half of the wired bytes, e.g. the first 10 of 20. Order matters: index 1 is used elsewhere as
// the "wrong CS" fault.
const AnswerFault ANSWER_FAULTS[] = {
    {"lost", [](const CString&) { return CString(); }},
    {"wrong CS", [](const CString& str)
     { return Wire(WithByte(str, str.GetLength() - 2, At(str, str.GetLength() - 2) ^ 0x01)); }},
    {"wrong WCS", [](const CString& str)
     { return Wire(WithByte(str, str.GetLength() - 1, At(str, str.GetLength() - 1) ^ 0x01)); }},
    {"altered content", [](const CString& str) { return Wire(WithByte(str, 10, At(str, 10) ^ 0x40)); }},
    {"cut short", [](const CString& str) { return Wire(str).Left(Wire(str).GetLength() / 2); }},
};

// The state the block chain runs in: the initialisation of an open port, or the analysis of a
// status answer stored by a port search.
enum class Phase
{
    Initialisation,
    Search,
};

class ChainTest : public ComPortEngineTest
{
protected:
    // Starts the block read chain of the phase; block 0 is requested.
    void StartChain(Phase phase)
    {
        // Gives ExpectGivenUp a name to check that the active port key falls back to.
        engine.m_strClosedPortName = "OffLine";
        if (phase == Phase::Initialisation)
        {
            engine.m_strActivePortKey = "COM5   x";
            // The initialisation first asks for the status; the status answer fed next lets it go
            // on and request block 0.
            ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
            Feed(WireStatus());
        }
        else
        {
            // The scan has found the interface of entry 0; its stored answer is analysed.
            engine.m_sComPort.at(0).strComPort = "COM5   x";
            // Counts are zeroed so that the analysis alone must find the interface, and so the
            // give-up can be seen taking the found count back to 0.
            engine.m_iCountHits = 0;
            engine.m_iCountFound = 0;
            engine.COM_SetZMCOMConfgFlow(ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED);
            // The stored answer is put straight into the receive buffer, not fed; analysing it
            // starts the block chain.
            engine.m_strReceiveCOM = Bytes(KNOWN_STATUS_LONG);
            engine.ZMCOMConfg_AnalyseStatusLong();
            ASSERT_EQ(engine.m_iCountFound, 1);
        }
        // Both phases meet here, with block 0 as the request awaiting an answer.
        ASSERT_EQ(LastRequestedBlock(), 0);
    }

    // Counts every write that asks for block ucBlock, so each repeat counts again; the length
    // check keeps byte 5 in range.
    int BlockRequests(unsigned char ucBlock) const
    {
        return static_cast<int>(std::count_if(writes.begin(), writes.end(),
                                              [ucBlock](const CString& str)
                                              {
                                                  const CString strFrame = Unstuff(str);
                                                  return strFrame.GetLength() > 5 &&
                                                         At(strFrame, 1) == 0x44 &&
                                                         At(strFrame, 5) == ucBlock;
                                              }));
    }

    // The outcome the phase gives for a lost sensor.
    void ExpectGivenUp(Phase phase, const ScriptedMessageBoxes& boxes)
    {
        // Given up in both phases: no wait left running, no step pending, and no leftover received
        // bytes.
        EXPECT_FALSE(host.FrameTimerRuns(TIMER_ANSWER_WAIT));
        EXPECT_TRUE(engine.MAIN_FKTPTR == nullptr);
        EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
        // In the initialisation the port is closed and the operator gets exactly one box.
        if (phase == Phase::Initialisation)
        {
            EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
            EXPECT_TRUE(host.Has("Panel_ResetToDisconnected"));
            EXPECT_EQ(engine.m_strActivePortKey, "OffLine") << "the port is forgotten and closed";
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].strText,
                      "The connection to the USB-Device is not stable. Please check the connection.");
        }
        else
        {
            // In a search the port is only marked silent, the search runs to its end and no box is
            // shown.
            EXPECT_EQ(engine.m_sComPort.at(0).iTervaneState, ID_PORT_NO_ANSWER)
                << "the port counts as silent";
            EXPECT_EQ(engine.m_iCountFound, 0);
            EXPECT_TRUE(host.Has("StartUp_ShowSearchFailed")) << "the search went on to its end";
            EXPECT_TRUE(host.FrameTimerRuns(TIMER_SEARCH_END));
            EXPECT_TRUE(boxes.Calls().empty());
        }
    }
};

// Parameters are the phase and an index into ANSWER_FAULTS.
class FailingBlockAnswer : public ChainTest, public ::testing::WithParamInterface<std::tuple<Phase, int>>
{
};
} // namespace

TEST_P(FailingBlockAnswer, IsRequestedAgainThenGivenUp)
{
    const auto [phase, iFault] = GetParam();
    const AnswerFault& fault = ANSWER_FAULTS[iFault];
    SCOPED_TRACE(fault.pszName);
    ScriptedMessageBoxes boxes;
    StartChain(phase);
    // Every repeat must be byte-for-byte this first block 0 request.
    const CString strRequest = writes.back();
    for (int iAttempt = 1; iAttempt <= ATTEMPTS; ++iAttempt)
    {
        // A spoiled answer is neither taken nor allowed to end the wait: the timer is still armed,
        // at the full length.
        Feed(fault.toWire(KnownBlockRead(0)));
        ASSERT_TRUE(host.FrameTimerRuns(TIMER_ANSWER_WAIT)) << "attempt " << iAttempt;
        EXPECT_EQ(host.m_frameTimers[TIMER_ANSWER_WAIT], ANSWER_WAIT_MS);
        EXPECT_EQ(writes.back(), strRequest);
        // Firing the wait sends the request again after attempts 1 and 2; after attempt 3 nothing
        // more is written, so block 0 goes out 3 times.
        EXPECT_TRUE(engine.COM_OnTimer(TIMER_ANSWER_WAIT));
    }
    EXPECT_EQ(BlockRequests(0), ATTEMPTS);
    EXPECT_EQ(writes.back(), strRequest) << "nothing after the last repeat";
    ExpectGivenUp(phase, boxes);
}

// Range excludes its end, so 2 phases times fault indexes 0 to 4 give 10 cases.
INSTANTIATE_TEST_SUITE_P(PhasesAndFaults, FailingBlockAnswer,
                         ::testing::Combine(::testing::Values(Phase::Initialisation, Phase::Search),
                                            ::testing::Range(0, static_cast<int>(std::size(ANSWER_FAULTS)))));

TEST_F(ChainTest, BlockRefusedEveryTimeIsGivenUp)
{
    for (const Phase phase : {Phase::Initialisation, Phase::Search})
    {
        SCOPED_TRACE(phase == Phase::Initialisation ? "initialisation" : "search");
        // Log and writes are cleared for each phase, so the counts and box checks start from zero.
        host.ClearLog();
        writes.clear();
        ScriptedMessageBoxes boxes;
        StartChain(phase);
        // A refused block is asked again after its wait, never passed over.
        for (int iSend = 1; iSend < ATTEMPTS; ++iSend)
        {
            // A refusal writes nothing by itself; only the wait's timer sends again. Two rounds
            // plus the first send make three.
            Feed(WireNak('?'));
            EXPECT_EQ(BlockRequests(0), iSend) << "nothing asked at the refusal";
            ASSERT_TRUE(host.FrameTimerRuns(TIMER_ANSWER_WAIT));
            EXPECT_TRUE(engine.COM_OnTimer(TIMER_ANSWER_WAIT));
        }
        EXPECT_EQ(BlockRequests(0), ATTEMPTS);
        // The third refusal comes with no repeat left. Block 0x80, the first block after the 0 to
        // 3 group, must not be asked instead.
        Feed(WireNak('?'));
        EXPECT_EQ(BlockRequests(0x80), 0) << "no block passed over";
        ASSERT_TRUE(host.FrameTimerRuns(TIMER_ANSWER_WAIT)) << "given up from the timer";
        // The give-up waits on a timer shorter than an answer wait, and firing it writes nothing.
        EXPECT_LT(host.m_frameTimers[TIMER_ANSWER_WAIT], ANSWER_WAIT_MS);
        const size_t nWrites = writes.size();
        EXPECT_TRUE(engine.COM_OnTimer(TIMER_ANSWER_WAIT));
        EXPECT_EQ(writes.size(), nWrites);
        ExpectGivenUp(phase, boxes);
    }
}

namespace
{
// A request of a configuration read: the status, a block, or the first values.
struct ReadRequest
{
    unsigned char ucCode;
    // Only read when ucCode is CODE_BLOCK.
    unsigned char ucBlock;
};

// Request codes sit at byte 1 of a frame; for a block request the block number is at byte 5.
constexpr unsigned char CODE_STATUS = 0x42;
constexpr unsigned char CODE_BLOCK = 0x44;
constexpr unsigned char CODE_VALUES = 0x41;

bool IsRequest(const CString& strRequest, const ReadRequest& request)
{
    // Even a status or values request must be longer than 5 bytes to match.
    return strRequest.GetLength() > 5 && At(strRequest, 1) == request.ucCode &&
           (request.ucCode != CODE_BLOCK || At(strRequest, 5) == request.ucBlock);
}

// The sensor's answer to a request of the read (doubling removed).
CString ReadAnswer(const CString& strRequest)
{
    // A frame of 0 or 1 bytes selects 0 and gets an empty answer, which feeds nothing.
    switch (strRequest.GetLength() > 1 ? At(strRequest, 1) : 0)
    {
        case CODE_STATUS:
            return WireStatus();
        case CODE_BLOCK:
            return WireBlock(At(strRequest, 5));
        case CODE_VALUES:
            return Wire(RawFrame(0x8000, 0x8000, 1, 2));
        default:
            return CString();
    }
}

class RefusedReadRequest : public ChainTest,
                           public ::testing::WithParamInterface<std::tuple<Phase, ReadRequest>>
{
};
} // namespace

// A request of the read refused once, in the initialisation (which asks the status and, after the blocks, the
// first values) as in a port's search: nothing is asked at the refusal, the request goes again after its
// wait, and the read goes on from its answer, every block read once. (Only the software configuration's block
// is passed over when refused: a sensor without it.)
TEST_P(RefusedReadRequest, IsAskedAgainAfterItsWaitAndEveryBlockIsRead)
{
    const auto [phase, refused] = GetParam();
    std::vector<ReadRequest> expected;
    // The initialisation is started directly, not through StartChain, so that its status request
    // can also be the refused one.
    if (phase == Phase::Initialisation)
    {
        engine.m_strActivePortKey = "COM5   x";
        ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
        expected.push_back({CODE_STATUS, 0});
    }
    else
        StartChain(phase);
    // Blocks are expected in this order: 0 to 3, then 0x80 to 0x83.
    for (const unsigned char ucBlock : {0, 1, 2, 3, 0x80, 0x81, 0x82, 0x83})
        expected.push_back({CODE_BLOCK, ucBlock});
    if (phase == Phase::Initialisation)
        expected.push_back({CODE_VALUES, 0});
    bool bRefused = false;
    // Walks writes as they grow. Each answer fed makes the engine write the next request, so the
    // loop ends once an answer brings no new write. Example: writes=[status], nAnswered=0; the
    // status answer adds block 0, and the loop goes on at 1.
    for (size_t nAnswered = writes.size() - 1; nAnswered < writes.size(); ++nAnswered)
    {
        const CString strRequest = Unstuff(writes[nAnswered]);
        if (bRefused || !IsRequest(strRequest, refused))
        {
            Feed(ReadAnswer(strRequest));
            continue;
        }
        // Only the first matching request is refused; every later one is answered.
        bRefused = true;
        Feed(WireNak('?'));
        ASSERT_EQ(writes.size(), nAnswered + 1) << "nothing asked at the refusal";
        ASSERT_TRUE(host.FrameTimerRuns(TIMER_ANSWER_WAIT));
        EXPECT_TRUE(engine.COM_OnTimer(TIMER_ANSWER_WAIT));
        ASSERT_EQ(writes.size(), nAnswered + 2);
        ASSERT_EQ(writes.back(), writes[nAnswered]) << "asked again after its wait";
        // Skips the refused send, so the repeat just written is the one answered next.
        ++nAnswered;
        Feed(ReadAnswer(strRequest));
    }
    ASSERT_TRUE(bRefused);
    std::vector<CString> requests;
    // Runs of identical writes collapse into one, so the refused request and its repeat count
    // once. For example, with block 2 refused in the initialisation: status, eight blocks and
    // values make 10.
    for (const CString& strWrite : writes)
    {
        if (requests.empty() || Unstuff(strWrite) != requests.back())
            requests.push_back(Unstuff(strWrite));
    }
    ASSERT_EQ(requests.size(), expected.size()) << "each request of the read once, the refused one again";
    for (size_t n = 0; n < expected.size(); ++n)
        EXPECT_TRUE(IsRequest(requests[n], expected[n])) << "request " << n << ": " << Hex(requests[n]);
    if (phase == Phase::Initialisation)
    {
        // These values come from the known blocks, so they show that every block was taken.
        EXPECT_TRUE(host.m_bSensorConfigRead);
        EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
        EXPECT_EQ(engine.m_sSensor.ucSwCfgRead, 1);
        EXPECT_EQ(engine.m_sSensor.ulSerialNo, 123456u);
    }
    else
    {
        // In a search the sensor data lands in the port's entry, not in the engine's sensor.
        const ComPortStruct& entry = engine.m_sComPort.at(0);
        EXPECT_EQ(entry.iTervaneState, ID_PORT_AVAILABLE);
        EXPECT_EQ(engine.m_iCountFound, 1);
        EXPECT_EQ(entry.sSensor.ucSwCfgRead, 1);
        EXPECT_EQ(entry.sSensor.ulSerialNo, 123456u);
    }
}

// Status and values are refused only in the initialisation, because a search's chain starts at
// block 0 and asks for no values.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedReadRequest,
    ::testing::Values(std::make_tuple(Phase::Initialisation, ReadRequest{CODE_STATUS, 0}),
                      std::make_tuple(Phase::Initialisation, ReadRequest{CODE_BLOCK, 0}),
                      std::make_tuple(Phase::Initialisation, ReadRequest{CODE_BLOCK, 2}),
                      std::make_tuple(Phase::Initialisation, ReadRequest{CODE_BLOCK, 0x81}),
                      std::make_tuple(Phase::Initialisation, ReadRequest{CODE_BLOCK, 0x83}),
                      std::make_tuple(Phase::Initialisation, ReadRequest{CODE_VALUES, 0}),
                      std::make_tuple(Phase::Search, ReadRequest{CODE_BLOCK, 0}),
                      std::make_tuple(Phase::Search, ReadRequest{CODE_BLOCK, 2}),
                      std::make_tuple(Phase::Search, ReadRequest{CODE_BLOCK, 0x83})),
    [](const ::testing::TestParamInfo<std::tuple<Phase, ReadRequest>>& info)
    {
        const ReadRequest& request = std::get<1>(info.param);
        const std::string strPhase =
            std::get<0>(info.param) == Phase::Initialisation ? "Initialisation" : "Search";
        // to_string prints decimal, so block 0x83 in a search is named "SearchBlock131".
        if (request.ucCode == CODE_BLOCK)
            return strPhase + "Block" + std::to_string(request.ucBlock);
        return strPhase + (request.ucCode == CODE_STATUS ? "Status" : "Values");
    });

namespace
{
class RefusedLateBlock : public ChainTest, public ::testing::WithParamInterface<Phase>
{
};
} // namespace

// A block refused late, after its repeat went, and answered at the repeat is taken, in a port's search as in
// the initialisation: the refusal is held while the repeat may still be answered.
TEST_P(RefusedLateBlock, AnsweredAtItsRepeatIsTaken)
{
    StartChain(GetParam());
    for (const unsigned char ucBlock : {0, 1, 2})
        Feed(WireBlock(ucBlock));
    ASSERT_EQ(LastRequestedBlock(), 3);
    // Block 3 got no answer, so firing the wait sends it a second time.
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_ANSWER_WAIT));
    ASSERT_EQ(BlockRequests(3), 2) << "sent again";
    // This refusal belongs to the first send, yet the repeat is still outstanding.
    Feed(WireNak('?'));
    EXPECT_EQ(LastRequestedBlock(), 3) << "held: the repeat may still be answered";
    // The repeat's answer is taken and the chain moves on to block 0x80.
    Feed(WireBlock(3));
    EXPECT_EQ(LastRequestedBlock(), 0x80);
    EXPECT_EQ(engine.m_sSensor.ucSwCfgRead, 1) << "the software configuration kept";
}

INSTANTIATE_TEST_SUITE_P(Phases, RefusedLateBlock, ::testing::Values(Phase::Initialisation, Phase::Search));

TEST_F(ChainTest, SpoiledBlockRepeatedOnceThenTheChainGoesOn)
{
    StartChain(Phase::Initialisation);
    // Index 1 is "wrong CS": the spoiled answer leaves block 0 awaited until its timer sends it
    // again.
    Feed(ANSWER_FAULTS[1].toWire(KnownBlockRead(0)));
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_ANSWER_WAIT));
    EXPECT_EQ(BlockRequests(0), 2);
    Feed(WireBlock(0));
    EXPECT_EQ(LastRequestedBlock(), 1);
    EXPECT_EQ(engine.m_sSensor.ulSerialNo, 123456u);
    // A late answer and the repeat's answer both come: the second is not block 1 and is dropped.
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_ANSWER_WAIT));
    Feed(WireBlock(1) + WireBlock(1));
    EXPECT_EQ(LastRequestedBlock(), 2);
    for (const unsigned char ucBlock : {2, 3, 0x80, 0x81, 0x82, 0x83})
        Feed(WireBlock(ucBlock));
    Feed(Wire(RawFrame(0x8000, 0x8000, 1, 2)));
    EXPECT_TRUE(host.m_bSensorConfigRead);
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_ANSWER_WAIT));
    EXPECT_EQ(BlockRequests(1), 2);
    // The dropped duplicate answer caused no extra request.
    EXPECT_EQ(BlockRequests(2), 1);
}

namespace
{
struct Sender
{
    const char* pszName;
    std::function<bool(CComPort&)> send;
    // The answer wait the engine must arm for this request.
    UINT uiWaitMs;
};

// Waits differ by request: 200 ms for single value and control signal, 1000 ms for rotor serial
// numbers, 3000 ms for restart.
const Sender SENDERS[] = {
    {"single value", [](CComPort& engine) { return engine.COM_ZMCOMConfgSingleShot(); }, 200},
    {"control signal on", [](CComPort& engine) { return engine.COM_ZMCOMConfgSetCtrlOn(); }, 200},
    {"rotor serial numbers",
     [](CComPort& engine) { return engine.COM_ZMCOMConfgSetSerialNumberRotorOperation(-1); }, 1000},
    {"restart", [](CComPort& engine) { return engine.COM_ZMCOMConfgRestartSensor(); }, 3000},
};

class UnansweredRequest : public ComPortEngineTest, public ::testing::WithParamInterface<int>
{
};
} // namespace

TEST_P(UnansweredRequest, IsRepeatedThenTheSensorIsLost)
{
    const Sender& sender = SENDERS[GetParam()];
    SCOPED_TRACE(sender.pszName);
    ASSERT_NO_FATAL_FAILURE(RunInitialisation());
    StopClock();
    writes.clear();
    host.ClearLog();
    ASSERT_TRUE(sender.send(engine));
    ASSERT_FALSE(writes.empty());
    // The request each repeat must match exactly.
    const CString strRequest = writes.back();
    for (int iAttempt = 1; iAttempt <= ATTEMPTS; ++iAttempt)
    {
        ASSERT_TRUE(host.FrameTimerRuns(TIMER_ANSWER_WAIT));
        EXPECT_EQ(host.m_frameTimers[TIMER_ANSWER_WAIT], sender.uiWaitMs);
        // All three attempts are fired; the third gives up.
        EXPECT_TRUE(Fire(TIMER_ANSWER_WAIT));
    }
    // A write's answers decide it once none of its sends can be answered any more.
    while (host.FrameTimerRuns(TIMER_LATE_ANSWERS))
        EXPECT_TRUE(Fire(TIMER_LATE_ANSWERS));
    // The original send plus two repeats, identical.
    EXPECT_EQ(std::count(writes.begin(), writes.end(), strRequest), ATTEMPTS);
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_ANSWER_WAIT));
    // The sensor is lost exactly once, measuring stops, the flow is back at stop and the page lock
    // is released.
    EXPECT_EQ(host.Count("Frame_HandleSensorLost"), 1);
    EXPECT_TRUE(host.Has("Panel_StopMeasureTimer"));
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
    EXPECT_FALSE(engine.m_bPageSwitchLocked);
}

INSTANTIATE_TEST_SUITE_P(Senders, UnansweredRequest,
                         ::testing::Range(0, static_cast<int>(std::size(SENDERS))));

TEST_F(ComPortEngineTest, RequestSentAgainWhileItsAnswerIsAwaitedKeepsTheWait)
{
    // The calibration's sample requests come every 8 ms from the panel's timer.
    for (int i = 0; i < 3; ++i)
        engine.COM_ZMCOMConfgReadRaw();
    // Only the first arms the wait; later sends while it runs do not arm it again.
    EXPECT_EQ(host.Count("Frame_SetTimer 43"), 1);
    Feed(Wire(RawFrame(0x8000, 0x8000, 1, 2)));
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_ANSWER_WAIT)) << "answered";
    // Once answered, a new request arms the wait afresh.
    engine.COM_ZMCOMConfgReadRaw();
    EXPECT_EQ(host.Count("Frame_SetTimer 43"), 2);
}

// Refused, a write is answered: not repeated, its lock of the pages gone, the operator told.
TEST_F(ComPortEngineTest, RefusedWriteIsAnsweredAndNotRepeated)
{
    ASSERT_NO_FATAL_FAILURE(RunInitialisation());
    writes.clear();
    ScriptedMessageBoxes boxes;
    // The write locks the pages until it is decided.
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSerialNumberRotorOperation(-1));
    EXPECT_TRUE(engine.m_bPageSwitchLocked);
    // A refusal with '#' settles the write at once: no wait stays armed and no repeat is written.
    Feed(WireNak('#'));
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_ANSWER_WAIT));
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_FALSE(engine.m_bPageSwitchLocked);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The text is picked by the host's language offset.
    EXPECT_EQ(boxes.Calls()[0].strText, LoadText(IDS_SETTING_REFUSED + host.m_iLanguageOffset));
}
