// Receive path and state machine of the sensor engine, fed with byte chunks.
#include "ComPortEngineFixture.h"

#include "protocol/ComPortTimers.h"
#include "support/ScriptedMessageBoxes.h"

using namespace protocol_test;

namespace
{
// Parameterised fixture. GetParam() is the chunk size passed to RunInitialisation, so the same
// initialisation is replayed with the bytes split in different ways.
class InitialisationInChunks : public ComPortEngineTest, public ::testing::WithParamInterface<int>
{
};

// Reads one character of str as a value from 0 to 255. The cast through unsigned char stops bytes
// above 0x7F from coming out negative; for example, a stored 0x85 gives 133, not -123.
int ByteOf(const CString& str, int iIndex)
{
    return static_cast<unsigned char>(str.GetAt(iIndex));
}

// str is taken by value, so the caller's string is left unchanged. The copy returned has the byte
// at iIndex replaced by the low 8 bits of iValue, which is how the faulty answers below are built
// from a good one.
CString WithByte(CString str, int iIndex, int iValue)
{
    str.SetAt(iIndex, static_cast<char>(iValue));
    return str;
}
} // namespace

// Whatever the chunking, the initialisation must end the same way: stopped, receive buffer
// drained, no handler pending, the record decoded, and one delivery made to the host.
TEST_P(InitialisationInChunks, EndsInStopMeasureWithTheDecodedRecord)
{
    RunInitialisation(GetParam());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    EXPECT_TRUE(engine.MAIN_FKTPTR == nullptr);
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_ANSWER_WAIT)) << "every answer came";
    EXPECT_EQ(engine.m_sSensor.ucStatorType, 5);
    EXPECT_EQ(engine.m_sSensor.ucAdjustment, 3);
    EXPECT_EQ(engine.m_sSensor.ulSerialNo, 123456u);
    EXPECT_EQ(engine.m_sSensor.ucTypeClassA, 'D');
    EXPECT_EQ(engine.m_sSensor.ucBaudCode, 9);
    EXPECT_EQ(engine.m_sSensor.ucSwCfgRead, 1);
    EXPECT_EQ(engine.m_strRtUserCalibBlock, KnownBlockRead(130));
    EXPECT_EQ(engine.m_sMeasuredValues.iRawA, 0x8000);
    // Asserted rather than expected, so that indexing m_deliveries[0] below is only reached when
    // the delivery exists.
    ASSERT_EQ(host.m_deliveries.size(), 1u);
    EXPECT_EQ(host.m_deliveries[0].iReason, 2);
    EXPECT_EQ(host.m_deliveries[0].iValueA, 100);
    EXPECT_EQ(host.m_deliveries[0].iValueB, -200);
    EXPECT_EQ(host.m_deliveries[0].iState, ZM_START_MEASURE_SOSM) << "the pipeline sees the stream state";
    EXPECT_TRUE(host.m_bSensorConfigRead);
    EXPECT_EQ(host.Count("Panel_OnSensorConnected"), 1);
    EXPECT_TRUE(host.Has("Panel_SetConnectionState 1"));
    EXPECT_TRUE(host.Has("Frame_SetupChannels 1"));
    EXPECT_TRUE(host.Has("Frame_AddSoftwareScalingUnit"));
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT));
    EXPECT_FALSE(engine.m_bPageSwitchLocked);
}

// Each of the four values becomes one run of the test above.
INSTANTIATE_TEST_SUITE_P(ChunkSizes, InitialisationInChunks, ::testing::Values(0, 1, 7, 20));

TEST_F(ComPortEngineTest, RefusedSoftwareConfigurationSkipsToTheRotorBlocks)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
    Feed(WireStatus());
    // Each block answer makes the engine ask for the next block, so after answers 0 to 2 it must
    // be asking for block 3.
    for (const unsigned char ucBlock : {0, 1, 2})
        Feed(WireBlock(ucBlock));
    ASSERT_EQ(LastRequestedBlock(), 3);
    // A NAK in place of block 3 is not an error. The engine keeps the NAK code, leaves ucSwCfgRead
    // at 0, still adds the scaling unit and moves on to block 0x80.
    Feed(WireNak('?'));
    EXPECT_EQ(LastRequestedBlock(), 0x80);
    EXPECT_EQ(engine.m_sSensor.ucNakCode, '?');
    EXPECT_EQ(engine.m_sSensor.ucSwCfgRead, 0);
    EXPECT_TRUE(host.Has("Frame_AddSoftwareScalingUnit"));
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
}

TEST_F(ComPortEngineTest, HelloDuringInitialisationWaitsForTheStatusAnswer)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
    // A hello during the initialisation sends nothing. The only write is the start's own, and the
    // command awaited stays the one the start sent.
    Feed(WireHello());
    EXPECT_EQ(writes.size(), 1u) << "nothing sent on the hello";
    EXPECT_EQ(engine.TerSend_GetCommand(), 0x42);
    Feed(WireStatus());
    EXPECT_EQ(LastRequestedBlock(), 0);
    EXPECT_EQ(engine.m_sSensor.ucStatorType, 5);
}

TEST_F(ComPortEngineTest, AcknowledgementWhileABlockIsExpectedRunsTheAcknowledgementHandler)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
    Feed(WireStatus());
    ASSERT_EQ(LastRequestedBlock(), 0);
    // An ACK arriving where a block is expected is routed to the acknowledgement handler, which
    // writes the frame compared here.
    Feed(WireAck());
    EXPECT_EQ(LastWrite(), "02 41 06 FF 00 46 15")
        << "in the initialisation an acknowledgement asks for raw values";
}

TEST_F(ComPortEngineTest, BlockAnswerWithAnotherBlockNumberIsNotDecoded)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
    Feed(WireStatus());
    // A stray 00 byte comes first, then an answer for block 1 while block 0 is pending. The whole
    // frame is dropped: nothing is decoded, the buffer empties, and block 0 stays the one
    // requested until its own answer arrives.
    Feed(Bytes("00") + WireBlock(1));
    EXPECT_EQ(LastRequestedBlock(), 0) << "block 1 answered while block 0 was asked for";
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    EXPECT_EQ(engine.m_sSensor.ulSerialNo, 0u);
    Feed(Bytes("00") + WireBlock(0));
    EXPECT_EQ(LastRequestedBlock(), 1);
    EXPECT_EQ(engine.m_sSensor.ulSerialNo, 123456u);
}

// Each faulty input, alone, leaves the record and the state as they were; the good answer after it
// is taken as usual.
TEST_F(ComPortEngineTest, FaultyInputLeavesTheMachineReadyForTheNextGoodAnswer)
{
    const CString strStatus = Bytes(KNOWN_STATUS_LONG);
    // Changing byte 7 alone makes the check bytes disagree. The "wrong CS" case then copies the
    // good answer's byte 19 back into this altered copy, while "wrong WCS" raises byte 20 of the
    // good answer by one.
    const CString strOtherType = WithByte(strStatus, 7, 0x07); // check bytes no longer match
    struct Case
    {
        const char* pszName;
        CString strBad;
    };
    const Case cases[] = {
        {"garbage", Bytes("00 FF 13 55 06 41")},
        {"wrong CS", Wire(WithByte(strOtherType, 19, ByteOf(strStatus, 19)))},
        {"wrong WCS", Wire(WithByte(strStatus, 20, ByteOf(strStatus, 20) + 1))},
        {"truncated", Wire(strStatus).Left(12)},
        {"unknown code", Bytes("02 99 02 77 02")},
        {"longer than 41 bytes", Bytes("02 42 FF 06 30 01 02 02 03")},
        {"lone STX inside", Wire(strStatus).Left(8) + Bytes("02") + Wire(strStatus).Mid(8)},
    };
    // Each case resets the record, clears the write log and starts afresh, so leftovers from one
    // case cannot leak into the next. The single write expected below is the start's own request.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        engine.COM_ResetSensorStruct();
        writes.clear();
        ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
        Feed(c.strBad);
        EXPECT_EQ(writes.size(), 1u) << "no block requested";
        EXPECT_EQ(engine.m_sSensor.ucStatorType, 0) << "nothing decoded";
        EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_START_INIT);
        Feed(WireStatus());
        EXPECT_EQ(LastRequestedBlock(), 0);
        EXPECT_EQ(engine.m_sSensor.ucStatorType, 5);
        EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    }
}

TEST_F(ComPortEngineTest, BlockWithDoubledStxInsideDecodes)
{
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
    Feed(WireStatus());
    for (const unsigned char ucBlock : {0, 1})
        Feed(WireBlock(ucBlock));
    // The length is asserted first so the chunked feed below really carries the doubled 0x02
    // inside the frame.
    ASSERT_EQ(WireBlock(2).GetLength(), 42) << "block 2 carries two 0x02 after the STX";
    Feed(WireBlock(2), 20);
    EXPECT_EQ(LastRequestedBlock(), 3);
    EXPECT_EQ(engine.m_strStOperationBlock, KnownBlockRead(2));
}

TEST_F(ComPortEngineTest, FrameThatNoHandlerTakesIsDropped)
{
    ASSERT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
    CString strUnsent;
    // The request is built into strUnsent but never written. With the flow at ZM_STOP_MEASURE,
    // both the status answer and the ACK find no handler and are discarded.
    engine.TerSend_ReadStatusLong(strUnsent);
    Feed(WireStatus() + WireAck());
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    EXPECT_EQ(engine.m_sSensor.ucStatorType, 0);

    // The same answer is decoded once the flow is ZM_GET_STATUS_LONG, and the flow then returns to
    // ZM_STOP_MEASURE.
    engine.COM_SetZMCOMConfgFlow(ZM_GET_STATUS_LONG);
    engine.TerSend_ReadStatusLong(strUnsent);
    Feed(WireStatus());
    EXPECT_EQ(engine.m_sSensor.ucStatorType, 5);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
}

TEST_F(ComPortEngineTest, NakToAControlCommandIsRemoved)
{
    engine.COM_ZMCOMConfgSetCtrlOn();
    ASSERT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_SET_CTRL_ON);
    // The NAK is removed from the buffer with no handler set, no further write and no change of
    // flow.
    Feed(WireNak('#'));
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    EXPECT_TRUE(engine.MAIN_FKTPTR == nullptr);
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_SET_CTRL_ON);
}

TEST_F(ComPortEngineTest, BytesAfterTheBaudRateRestartVanish)
{
    engine.COM_SetZMCOMConfgFlow(ZM_CNFG_NEW_BAUDRATE_IS_SETTED);
    // After the baud-rate change, everything received is discarded and nothing reaches the host's
    // log.
    Feed(WireHello() + Bytes("00 11"));
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    EXPECT_TRUE(host.m_log.empty());
}

TEST_F(ComPortEngineTest, StatusAnswersOfTheAddressScanAreKeptPerAddress)
{
    // The hit count is cleared before the scan so that this scan's answers are counted from zero.
    engine.m_iCountHits = 0;
    engine.COM_SetZMCOMConfgFlow(ZM_CHECK_IF_QBX_USB_TQ5_CHECK_ADDRESSES);
    CString strUnsent;
    engine.TerSend_ReadStatusLong(strUnsent);
    const CString strFrom6 = Bytes(KNOWN_STATUS_LONG);
    const CString strFrom9 = AnswerFrame(0x42, {0x4F, 0x63, 5, 6, 0x85, 0x83, 1, 2, 3, 4, 5, 6, 7, 0x1E}, 9);
    // The answer from address 9 arrives first, then the known one from address 6. Each is stored
    // under its own address, and with both stored the port reports several interfaces.
    Feed(Wire(strFrom9) + Wire(strFrom6));
    const ComPortStruct& entry = engine.m_sComPort.at(0);
    EXPECT_EQ(entry.strAddressAnswer[9], strFrom9);
    EXPECT_EQ(entry.strAddressAnswer[6], strFrom6);
    EXPECT_EQ(entry.ucInterfaceAddress, 6);
    EXPECT_TRUE(engine.COM_HasSeveralInterfaces(0));
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_SEARCH_STATUS_LONG));
}

TEST_F(ComPortEngineTest, StartInitWithoutAnswerReportsTheUnstableConnection)
{
    ScriptedMessageBoxes boxes;
    // Gives the closed-port name a recognisable value, so the test can check that the active key
    // is replaced by it when the port is given up.
    engine.m_strClosedPortName = "OffLine";
    engine.m_strActivePortKey = "COM5   \\Device\\Serial4";
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
    // Three timeouts of 200 ms each. The first two repeat the status request and the third gives
    // up, which makes three identical writes of the first request in all.
    for (int iAttempt = 0; iAttempt < 3; ++iAttempt)
    {
        ASSERT_TRUE(host.FrameTimerRuns(TIMER_ANSWER_WAIT));
        EXPECT_EQ(host.m_frameTimers[TIMER_ANSWER_WAIT], 200u);
        EXPECT_TRUE(engine.COM_OnTimer(TIMER_ANSWER_WAIT));
    }
    EXPECT_EQ(std::count(writes.begin(), writes.end(), writes.front()), 3)
        << "the status request and two repeats";
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
    EXPECT_EQ(engine.m_strActivePortKey, "OffLine");
    EXPECT_TRUE(host.Has("Panel_ResetToDisconnected"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].strText,
              "The connection to the USB-Device is not stable. Please check the connection.");
}

namespace
{
struct StrayBytes
{
    const char* pszName;
    CString strBytes;
    bool bStream;
};

// Builds iCount records with counters ucFirst, ucFirst+1, and so on. The cast makes them wrap, so
// 252 with 8 records gives 252, 253, 254, 255, 0, 1, 2, 3.
CString Records(int iCount, unsigned char ucFirst, std::initializer_list<int> values)
{
    CString str;
    for (int i = 0; i < iCount; ++i)
        str += Record(static_cast<unsigned char>(ucFirst + i), values);
    return str;
}

class StrayBytesInAnInitialisation : public ComPortEngineTest,
                                     public ::testing::WithParamInterface<StrayBytes>
{
};

// Lets googletest print a parameter by its name in failure messages.
void PrintTo(const StrayBytes& stray, std::ostream* pOut)
{
    *pOut << stray.pszName;
}
} // namespace

// Bytes outside the answers of an initialisation, before its first answers: a run of stream records (their
// counters counting up, also across 255) is a stream nobody asked for: the stop goes out once, and the
// initialisation ends as one whose sensor does not answer as it should, without connecting it. Line noise
// as long is ridden out.
TEST_P(StrayBytesInAnInitialisation, StopAStreamAndConnectOnlyAQuietSensor)
{
    const StrayBytes& stray = GetParam();
    ScriptedMessageBoxes boxes;
    engine.m_strClosedPortName = "OffLine";
    engine.m_strActivePortKey = "COM5   \\Device\\Serial4";
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
    // The stray bytes are split in half: the first half arrives just before the status answer, the
    // rest right after it.
    const int iHalf = stray.strBytes.GetLength() / 2;
    Feed(stray.strBytes.Left(iHalf) + WireStatus());
    Feed(stray.strBytes.Mid(iHalf));
    // A stream makes the engine send its stop, counted here as 10. Noise sends none.
    EXPECT_EQ(CountStopBytes(), stray.bStream ? 10 : 0);
    // Drops writes that are just the single byte 0x02, so that the last write is the block request
    // checked below.
    std::erase_if(writes, [](const CString& str) { return str == CString('\x02'); });
    // Blocks are asked for in this order, and each must be the one requested before its answer is
    // fed.
    for (const unsigned char ucBlock : {0, 1, 2, 3, 0x80, 0x81, 0x82, 0x83})
    {
        ASSERT_EQ(LastRequestedBlock(), ucBlock);
        Feed(WireBlock(ucBlock));
    }
    Feed(Wire(RawFrame(0x8000, 0x8001, 100, -200)));
    // The earlier stop bytes were erased above, so zero here means none went out a second time.
    EXPECT_EQ(CountStopBytes(), 0) << "the stop once";
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
    EXPECT_EQ(host.Count("Panel_OnSensorConnected"), stray.bStream ? 0 : 1);
    EXPECT_EQ(host.m_bSensorConfigRead, !stray.bStream);
    // In the noise case the sensor connects normally, and nothing more is checked.
    if (!stray.bStream)
        return;
    EXPECT_TRUE(host.Has("Panel_ResetToDisconnected"));
    EXPECT_EQ(engine.m_strActivePortKey, "OffLine") << "the port is forgotten and closed";
    EXPECT_TRUE(engine.COM_IsWatchingForSensor());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].strText,
              "The connection to the USB-Device is not stable. Please check the connection.");
}

// The two stream cases use counters that cross 255 (both channels) and a single channel. The noise
// case is 40 bytes of a repeated pattern that contains no start byte.
INSTANTIATE_TEST_SUITE_P(
    StreamAndNoise, StrayBytesInAnInitialisation,
    ::testing::Values(StrayBytes{"records of both channels", Records(8, 252, {0x0101, -2}), true},
                      StrayBytes{"records of one channel", Records(8, 100, {-300}), true},
                      StrayBytes{"noise",
                                 Bytes("00 FF 13 55 00 FF 13 55 00 FF 13 55 00 FF 13 55 00 FF 13 55 "
                                       "00 FF 13 55 00 FF 13 55 00 FF 13 55 00 FF 13 55 00 FF 13 55"),
                                 false}));
