// Configuration writes of the sensor engine and the sequences that follow their acknowledgement.
#include "ComPortEngineFixture.h"

#include "framework/CMessageBoxQueue.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"
#include "protocol/SoftwareConfigFields.h"
#include "support/ScriptedMessageBoxes.h"

#include <ctime>
#include <functional>

using namespace protocol_test;

namespace
{
// Every test starts from a sensor whose configuration has been read and whose engine is idle. The
// record of sent frames (writes) and the host's call log start empty, so counts and lookups see
// only what the test itself causes.
class WritesTest : public ComPortEngineTest
{
protected:
    void SetUp() override
    {
        ComPortEngineTest::SetUp();
        // RunInitialisation takes the engine through its configuration read. The assert guards the
        // starting point the write presses below rely on: ZM_STOP_MEASURE, with nothing exchanged.
        RunInitialisation();
        ASSERT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
        // Both are emptied after the initialisation so its requests and host calls do not count.
        // Otherwise writes.size() and host.Count would include them.
        writes.clear();
        host.ClearLog();
    }

    // The written block as the sensor stores it (doubling removed); empty when nothing was written.
    CString WrittenBlock() const { return writes.empty() ? CString() : Unstuff(writes.back()); }

    // Runs TerSend_CheckBlock on the last written block with its doubling removed. The tests
    // expect 0 where the block sums are right; in one uncertainty case they expect 12.
    int BlockCheck() const { return CTervane_Send::TerSend_CheckBlock(WrittenBlock()); }

    // The sensor's answer to a read of the block it stored from strWritten (a block write, doubling removed).
    static CString ReadAnswerHolding(const CString& strWritten);

    // Reads a big-endian 16-bit value from two bytes. Because << binds tighter than |, this is
    // (byte << 8) | next byte; for example, bytes 0x0B and 0xB8 give 0x0BB8 = 3000.
    static int Word(const CString& str, int iIndex) { return At(str, iIndex) << 8 | At(str, iIndex + 1); }
};

// The block with a valid frame and block sums, as the sensor would send it.
CString Resealed(CString strBlock)
{
    // Expects at least 40 characters, one whole block. Only the first 40 are copied; anything
    // beyond them is dropped.
    BYTE aucBlock[40];
    for (int i = 0; i < 40; ++i)
        aucBlock[i] = static_cast<BYTE>(strBlock.GetAt(i));
    // The block sums are set first and the frame check bytes afterwards. The frame check is
    // computed over bytes 1 to 36, the range that holds the first of the block check bytes (34 to
    // 37).
    CTervane_Send::TerSend_CalcBlockSums(aucBlock + 6);
    CTervane_Send::TerSend_CalcCheckBytes(aucBlock + 1, aucBlock + 38, 36);
    return CString(reinterpret_cast<const char*>(aucBlock), 40);
}

// Builds the answer the sensor would give to a read of a block it stored. The frame starts from
// the known read answer of the same block number (byte 5 of the written block), so the framing is
// that of a read.
CString WritesTest::ReadAnswerHolding(const CString& strWritten)
{
    CString strRead = KnownBlockRead(At(strWritten, 5));
    // Bytes 5 to 37 come from the written block, so the block number, content and block sums are
    // the stored ones. Bytes 0 to 4 stay those of the read answer, and Resealed then recomputes
    // the frame check for the mixed block.
    for (int i = 5; i < 38; ++i)
        strRead.SetAt(i, strWritten.GetAt(i));
    return Wire(Resealed(strRead));
}
} // namespace

// With the user calibration in force after the initialisation, activating it again is refused, and
// no frame goes out.
TEST_F(WritesTest, UserCalibrationIsSwitchedOffAndRestored)
{
    EXPECT_FALSE(engine.COM_ZMCOMConfgUserCalibActivate()) << "the user calibration is in force";
    EXPECT_TRUE(writes.empty());

    // Switching it off is a block write. While it is on its way, page switching is locked and the
    // calibration buttons are disabled.
    ASSERT_TRUE(engine.COM_ZMCOMConfgUserCalibDeactivate());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_USERCALIB_DEACTIVATE);
    EXPECT_TRUE(engine.m_bPageSwitchLocked);
    EXPECT_TRUE(host.Has("Calib_EnableCalibButtons 0"));
    // The reference is the known block at index 6 in its write form, with the doubling removed,
    // for comparison byte by byte with what the engine wrote.
    const CString strKnown = Unstuff(Bytes(KnownBlocks().at(6).pszWriteWire));
    const CString strWritten = WrittenBlock();
    ASSERT_EQ(strWritten.GetLength(), 40);
    // Bytes 0 to 33 are the block as read, sent back as a write request.
    EXPECT_EQ(strWritten.Left(34), strKnown.Left(34)) << "the block as read, as write request";
    // Each of the four block check bytes is lowered by 0x33, modulo 256. For example, 0x40 becomes
    // 0x0D and 0x10 becomes 0xDD; the frame check is still recomputed, so TerSend_CheckAnswer
    // accepts it.
    for (int i = 34; i < 38; ++i)
        EXPECT_EQ(At(strWritten, i), (At(strKnown, i) - 0x33) & 0xFF) << "block check byte " << i;
    EXPECT_EQ(CTervane_Send::TerSend_CheckAnswer(strWritten, FALSE), 0) << "the frame itself is sound";

    // The acknowledgement of the write leads straight to the restart request (request code 0x4B,
    // as the other tests name it). No timer comes between them.
    Feed(WireAck());
    EXPECT_EQ(LastWrite(), "02 4B 06 FF 00 50 3D") << "restart after the acknowledgement";
    // The sensor's greeting after the restart starts the configuration read again, which opens
    // with request 0x42.
    Feed(WireHello());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_START_INIT) << "the configuration is read again";
    EXPECT_EQ(LastWrite(), "02 42 06 FF 00 47 19");
    ASSERT_NO_FATAL_FAILURE(AnswerInitialisation());

    // Adjustment 2 is a value for which activation is accepted here, unlike the value left by the
    // initialisation.
    engine.m_sSensor.ucAdjustment = 2;
    writes.clear();
    ASSERT_TRUE(engine.COM_ZMCOMConfgUserCalibActivate());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_USERCALIB_ACTIVATE);
    EXPECT_EQ(BlockCheck(), 0) << "correct block sums again";
    // Bytes 7 to 10 form a 32-bit time stamp, high word first. For example, words 0x6500 and
    // 0x1234 give 0x65001234; it must lie within 5 seconds of the current _time64 value.
    const long long llStamp = static_cast<long long>(Word(WrittenBlock(), 7)) << 16 | Word(WrittenBlock(), 9);
    EXPECT_NEAR(static_cast<double>(llStamp), static_cast<double>(_time64(nullptr)), 5.0);
}

TEST_F(WritesTest, MeasurementUncertainty)
{
    ScriptedMessageBoxes boxes;
    // One row per press of the uncertainty setting. iAction is what the host's uncertainty dialog
    // answers, and the remaining fields describe the calibration the row starts from and what is
    // expected of the written block.
    struct Case
    {
        const char* pszName;
        double dPercent;
        int iAction;
        bool bOtherValid; // uncertainty of the other channel in the calibration in force
        bool bSameAsFactory;
        bool bWritten;
        int iWrittenA; // -1: not checked
        int iCheck;    // block check of the written block
    };
    // Only the 0.1234 % change is written, as the value 1234 at byte 27, so the percentage is
    // scaled by 10000. A change to 5 % or 0 % returns false and sends nothing. The delete rows
    // write 0, and when neither channel's uncertainty nor an own calibration is left, the block
    // check of the written block is 12.
    const Case cases[] = {
        {"change A to 0.1234 %", 0.1234, 0, true, false, true, 1234, 0},
        {"change to 5 %", 5.0, 0, true, false, false, -1, 0},
        {"change to 0 %", 0.0, 1, true, false, false, -1, 0},
        {"delete A, B still valid", 0.0, 2, true, true, true, 0, 0},
        {"delete A, nothing left", 0.0, 2, false, true, true, 0, 12},
        {"delete A, own calibration left", 0.0, 2, false, false, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        writes.clear();
        // Each round re-establishes the whole starting record. A written round may change it, and
        // the rows must not depend on one another.
        engine.m_sSensor.ucAdjustment = 3;
        engine.m_sSensor.sUserCalib.dUncertaintyB = c.bOtherValid ? 0.2 : 0.0;
        // The user calibration equals the factory calibration in every field exactly when
        // bSameAsFactory holds. Otherwise gain A differs by one.
        engine.m_sSensor.sUserCalib.iGainA =
            engine.m_sSensor.sFactoryCalib.iGainA + (c.bSameAsFactory ? 0 : 1);
        engine.m_sSensor.sUserCalib.iOffsetA = engine.m_sSensor.sFactoryCalib.iOffsetA;
        engine.m_sSensor.sUserCalib.iGainB = engine.m_sSensor.sFactoryCalib.iGainB;
        engine.m_sSensor.sUserCalib.iOffsetB = engine.m_sSensor.sFactoryCalib.iOffsetB;
        engine.m_sSensor.sUserCalib.iCtrlA = engine.m_sSensor.sFactoryCalib.iCtrlA;
        engine.m_sSensor.sUserCalib.iCtrlB = engine.m_sSensor.sFactoryCalib.iCtrlB;
        engine.m_sSensor.sUserCalib.iCalib23 = engine.m_sSensor.sFactoryCalib.iCalib23;
        engine.m_sSensor.sUserCalib.iCalib25 = engine.m_sSensor.sFactoryCalib.iCalib25;
        // The stored user calibration block is reset to the known block 130 each round. That is
        // the block the uncertainty write starts from.
        engine.m_strRtUserCalibBlock = KnownBlockRead(130);
        host.m_iUncertaintyAction = c.iAction;
        host.m_bUncertaintyConfirmed = true;
        // The return value and the number of frames sent must agree: one frame when written, none
        // otherwise.
        EXPECT_EQ(engine.COM_ZMCOMConfgSetInaccuracy(c.dPercent), c.bWritten);
        ASSERT_EQ(writes.size(), c.bWritten ? 1u : 0u);
        if (!c.bWritten)
            continue;
        EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_SET_INACCURACY_USERCALIB);
        if (c.iWrittenA >= 0)
        {
            EXPECT_EQ(Word(WrittenBlock(), 27), c.iWrittenA);
        }
        // Rows with a correct block are expected to check 0. The "nothing left" row expects 12.
        EXPECT_EQ(BlockCheck(), c.iCheck);
        // Refused, the write holds the line no longer.
        Feed(WireNak('?'));
    }
    // Without the confirmation the press returns false and writes nothing, even for a value that
    // would be written when confirmed.
    host.m_bUncertaintyConfirmed = false;
    writes.clear();
    EXPECT_FALSE(engine.COM_ZMCOMConfgSetInaccuracy(1.0)) << "not confirmed";
    EXPECT_TRUE(writes.empty());

    host.m_bUncertaintyConfirmed = true;
    host.m_iUncertaintyAction = 0;
    // A confirmed change to 1 % goes through. After its acknowledgement the restart is not sent at
    // once; it waits for TIMER_INACCURACY_RESTART, and firing that timer sends the restart frame.
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetInaccuracy(1.0));
    Feed(WireAck());
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_INACCURACY_RESTART));
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_INACCURACY_RESTART));
    EXPECT_EQ(LastWrite(), "02 4B 06 FF 00 50 3D");
}

TEST_F(WritesTest, BaudRateChangeRestartsAndSearchesAgain)
{
    // A stator operation block that failed its check is written with the default fields.
    engine.m_strStOperationBlock.SetAt(20, 0x55);
    // The second argument, 16, appears unchanged at byte 16 as the baud code. The returned true
    // and the flow state show the write is on its way.
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetNewBaudrate(3, 16));
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_SET_NEW_BAUDRATE);
    const CString strWritten = WrittenBlock();
    EXPECT_EQ(BlockCheck(), 0);
    // Block 2 is written. Bytes 12, 13, 17 and 18, and the words at 19 and 21 (3000 each), are the
    // default fields that replace the damaged block's content.
    EXPECT_EQ(At(strWritten, 5), 2);
    EXPECT_EQ(At(strWritten, 12), 0);
    EXPECT_EQ(At(strWritten, 13), 1) << "bus address";
    EXPECT_EQ(At(strWritten, 16), 16) << "baud code";
    EXPECT_EQ(At(strWritten, 17), 1);
    EXPECT_EQ(At(strWritten, 18), 2);
    EXPECT_EQ(Word(strWritten, 19), 3000);
    EXPECT_EQ(Word(strWritten, 21), 3000);

    // After the acknowledgement the restart waits for TIMER_BAUDRATE_RESTART. Firing it stops that
    // timer and sends the restart, and the state moves to ZM_CNFG_NEW_BAUDRATE_IS_SETTED.
    Feed(WireAck());
    ASSERT_TRUE(host.FrameTimerRuns(TIMER_BAUDRATE_RESTART));
    engine.COM_OnTimer(TIMER_BAUDRATE_RESTART);
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_BAUDRATE_RESTART));
    EXPECT_EQ(LastWrite(), "02 4B 06 FF 00 50 3D");
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_NEW_BAUDRATE_IS_SETTED);
    // The greeting that follows is consumed and leaves nothing in the receive buffer. The port is
    // then closed on TIMER_BAUDRATE_CLOSE, after which TIMER_BAUDRATE_RESEARCH runs to search for
    // the sensor again.
    Feed(WireHello());
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    ASSERT_TRUE(host.FrameTimerRuns(TIMER_BAUDRATE_CLOSE));
    engine.COM_OnTimer(TIMER_BAUDRATE_CLOSE);
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_BAUDRATE_RESEARCH));
}

TEST_F(WritesTest, RefusedBaudRateWriteHidesTheProgress)
{
    ScriptedMessageBoxes boxes;
    // A refusal of the baud rate write hides the search progress, clears the pending baud change
    // and consumes the refusal frame.
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetNewBaudrate(0, 16));
    Feed(WireNak('#'));
    EXPECT_TRUE(host.Has("StartUp_HideSearchProgress"));
    EXPECT_TRUE(host.Has("Connection_ClearBaudChangePending"));
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
}

TEST_F(WritesTest, LowPassWriteTakesTheBaudCodeFromThePortRate)
{
    ScriptedMessageBoxes boxes;
    // The host's low-pass settings for channels A and B become the big-endian words at bytes 19
    // and 21 of the written block.
    host.m_iLowPassHzA = 1000;
    host.m_iLowPassHzB = 300;
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetNewBaudrate());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_SET_NEW_LOW_PASS_FILTER);
    // While block 2 read as sound, its own baud code, 9, is kept in the low-pass write.
    EXPECT_EQ(At(WrittenBlock(), 16), 9) << "the block's code while the block is sound";
    EXPECT_EQ(Word(WrittenBlock(), 19), 1000);
    EXPECT_EQ(Word(WrittenBlock(), 21), 300);
    // The refused write produces one message box.
    Feed(WireNak('?'));
    EXPECT_EQ(boxes.Calls().size(), 1u) << "refused: told";

    // Once block 2 is marked as failing its check, the baud code comes from the port rate instead.
    // For 230400 that code is 16, and the bus address written is 1.
    engine.m_sBlock.at(CTervane_Send::TerSend_BlockIndex(2)).iReadCheck = CTervane_Send::BLOCK_CS_WRONG;
    engine.m_lDefaultBaudrate = 230400;
    writes.clear();
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetNewBaudrate());
    EXPECT_EQ(At(WrittenBlock(), 16), 16) << "230400 gives code 16";
    EXPECT_EQ(At(WrittenBlock(), 13), 1);

    // The restart after the low-pass write waits for TIMER_LOW_PASS_RESTART. Firing it moves the
    // state to ZM_CNFG_NEW_LOW_PASS_IS_SETTED.
    Feed(WireAck());
    ASSERT_TRUE(host.FrameTimerRuns(TIMER_LOW_PASS_RESTART));
    engine.COM_OnTimer(TIMER_LOW_PASS_RESTART);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_NEW_LOW_PASS_IS_SETTED);
    // Two stray bytes ahead of the greeting are consumed along with it. The greeting ends the
    // restart: the pages are free and the engine is idle.
    Feed(Bytes("00 FF") + WireHello());
    EXPECT_FALSE(engine.m_bPageSwitchLocked);
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE) << "the restart ends at the greeting";
}

TEST_F(WritesTest, BusAddressOutsideTheRangeBecomesOne)
{
    // 0 and 250 lie on either side of the accepted bus address range. For each, the received block
    // keeps the value, while the copy to be written and the record hold 1.
    for (const int iAddress : {0, 250})
    {
        SCOPED_TRACE(iAddress);
        CString strBlock = KnownBlockRead(2);
        strBlock.SetAt(13, static_cast<char>(iAddress));
        // Block 2 is requested, and the flow is set so that the fed answer is taken as the stator
        // header block.
        engine.ReadConfig(nullptr, 2);
        engine.COM_SetZMCOMConfgFlow(ZM_CNFG_ST_HEADER_BLOCK);
        // The block is resealed after byte 13 is changed, so that it passes the block check and
        // the frame check and is taken as received.
        Feed(Wire(Resealed(strBlock)));
        EXPECT_EQ(At(engine.m_strStOperationBlock, 13), iAddress) << "the block as received";
        EXPECT_EQ(At(engine.m_strStOperationBlockToWrite, 13), 1);
        EXPECT_EQ(engine.m_sSensor.ucBusAddress, 1);
    }
}

// Held while a run is under way, also once it is stopped until its last records have come, and until a
// triggered cycle's repeat is decided; written once none follows.
TEST_F(WritesTest, SoftwareConfigurationWrite)
{
    // While a run is under way the write is refused without a frame, and the retry timer is
    // started instead.
    host.m_bRunning = true;
    EXPECT_FALSE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_RETRY_SW_CONFIG_BLOCK)) << "retried after the measurement";
    // A retry while the run still goes on sends nothing. The handler still returns true.
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_RETRY_SW_CONFIG_BLOCK));
    EXPECT_TRUE(writes.empty());
    host.m_bRunning = false;
    // With the run stopped but records still to come, the retry holds again and keeps its timer
    // running.
    host.m_bRecordsToCome = true;
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_RETRY_SW_CONFIG_BLOCK));
    EXPECT_TRUE(writes.empty()) << "written in the run's tail";
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_RETRY_SW_CONFIG_BLOCK));
    host.m_bRecordsToCome = false;
    // A due repeat of a triggered cycle holds the write when the engine takes its turns. During
    // that time the write counts as under way, so a close waits for it.
    host.m_bRepeatDue = true;
    engine.COM_TakeTurns();
    EXPECT_TRUE(writes.empty()) << "written before the cycle's repeat";
    EXPECT_TRUE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "a close waits for it";
    host.m_bRepeatDue = false;
    // With nothing in the way, the next retry sends exactly one frame and stops the retry timer.
    EXPECT_TRUE(engine.COM_OnTimer(TIMER_RETRY_SW_CONFIG_BLOCK));
    EXPECT_FALSE(host.FrameTimerRuns(TIMER_RETRY_SW_CONFIG_BLOCK));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS);
    EXPECT_EQ(BlockCheck(), 0);
    // The acknowledgement makes the written block, as the sensor stores it, the engine's stored
    // software configuration block. It also ends the write.
    Feed(WireAck());
    EXPECT_EQ(engine.m_strStSoftwareConfigBlock, WrittenBlock()) << "kept as the sensor stores it";
    EXPECT_FALSE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "taken";

    // Deleting the block clears both software scalings in the record at the press. Unit B is taken
    // from the host's unit count for channel 1 when that channel's scaling changed (9 here).
    engine.m_sSensor.ucSwScalingA = 1;
    engine.m_sSensor.ucSwScalingB = 1;
    host.m_abScalingChanged[1] = true;
    host.m_aiUnitCount[1] = 9;
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_DELETE_BLOCK));
    EXPECT_EQ(engine.m_sSensor.ucSwScalingA, 0);
    EXPECT_EQ(engine.m_sSensor.ucSwScalingB, 0);
    EXPECT_EQ(engine.m_sSensor.ucUnitB, 9);
    // After the delete is acknowledged, the controls are updated, unit A is handed to the frame,
    // and the written block is decoded again with a check result of 0.
    Feed(WireAck());
    EXPECT_TRUE(host.Has("Adjust_UpdateControls"));
    EXPECT_TRUE(
        host.Has("Frame_SetSoftwareScalingUnit 0 " + std::string(engine.m_sSensor.strSwUnitA.GetString())));
    EXPECT_EQ(engine.m_sSensor.iSwCfgCheck, 0) << "the written block decoded again";
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
}

TEST_F(WritesTest, SoftwareConfigurationNeverReadIsNotWritten)
{
    // A software configuration that was never read is not written. The state stays idle, so no
    // write state is left without a frame on its way.
    engine.m_sSensor.ucSwCfgRead = 0;
    EXPECT_FALSE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_SET_SCALING_A));
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE) << "no write's state without its write";
}

// A setting asked for again while its write is on its way goes once more after the acknowledgement; a
// refused write is not asked again.
TEST_F(WritesTest, SoftwareConfigurationAskedAgainMeanwhileIsWrittenAgain)
{
    ScriptedMessageBoxes boxes;
    // The first press is sent. Changing the record and pressing again returns false while the
    // first write awaits its answer.
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    engine.m_sSensor.ucDisplayA = 0;
    EXPECT_FALSE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS))
        << "one exchange at a time";
    ASSERT_EQ(writes.size(), 1u);
    // The acknowledgement of the first write sends the second one straight away, carrying the
    // record as it is now.
    Feed(WireAck());
    EXPECT_TRUE(engine.COM_IsSoftwareConfigWriteUnderWay());
    ASSERT_EQ(writes.size(), 2u) << "written again once the first is answered";
    // Bits 4 and 5 of byte 28 hold channel A's display setting. For example, 0x35 >> 4 & 3 gives
    // 3; here 0 is expected, matching ucDisplayA = 0.
    EXPECT_EQ(At(WrittenBlock(), 28) >> 4 & 3, 0) << "channel A's shown bits as asked last";
    // The refusal of the second write ends it without a further write, and one message box reports
    // it.
    Feed(WireNak('?'));
    EXPECT_FALSE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "refused";
    EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    EXPECT_EQ(boxes.Calls().size(), 1u) << "the refusal told";
}

// A setting the sensor refuses is told once, through the queue (after the step that received the refusal),
// and the record, the channels, the settings page and the bars take back what the sensor holds; the write
// is not asked again.
TEST_F(WritesTest, ARefusedSettingIsToldAndTheSensorsOwnIsShownAgain)
{
    // Pairs a write state with a function that changes the record the way a user's setting would.
    struct Asked
    {
        int iState;
        void (*set)(SensorStruct&);
    };
    const Asked asked[] = {{ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS, [](SensorStruct& s) { s.ucDisplayA = 0; }},
                           {ZM_CNFG_SW_CONFIG_SET_SCALING_A, [](SensorStruct& s)
                            {
                                s.dSwScaleA = 2.5;
                                s.strSwUnitA = "kg";
                            }}};
    for (const Asked& a : asked)
    {
        SCOPED_TRACE(a.iState);
        engine.COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
        host.ClearLog();
        // Decodes the stored software configuration block into a separate record. That is what the
        // sensor holds, and the refusal must bring the engine's record back to it.
        SensorStruct held;
        engine.TerSend_ReadBlockIntoSensor(engine.m_strStSoftwareConfigBlock, BLOCK_ST_SOFTWARE_CONFIG, held);
        ScriptedMessageBoxes boxes;
        a.set(engine.m_sSensor);
        ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(a.iState));
        // Guards that the change really differs from the stored block; otherwise the restore could
        // not be seen.
        ASSERT_NE(SoftwareConfigFields(engine.m_sSensor), SoftwareConfigFields(held));
        Feed(WireNak('?'));
        // The message is queued rather than shown inside the receive step, so the queue is busy
        // right after the refusal.
        EXPECT_TRUE(CMessageBoxQueue::Get().IsBusy()) << "told after the step";
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].strText, LoadText(IDS_SETTING_REFUSED + host.m_iLanguageOffset));
        EXPECT_TRUE(SoftwareConfigFields(engine.m_sSensor) == SoftwareConfigFields(held))
            << "the record as the sensor holds it";
        // The channels are set up again, the controls updated and the bars shown, so the restored
        // record is visible everywhere.
        for (const char* pszCall :
             {"Frame_SetupChannels 1", "Adjust_UpdateControls", "Frame_ShowChannelBars"})
            EXPECT_TRUE(host.Has(pszCall)) << pszCall;
        EXPECT_FALSE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "dropped";
        EXPECT_FALSE(host.FrameTimerRuns(TIMER_RETRY_SW_CONFIG_BLOCK));
        EXPECT_TRUE(engine.m_strReceiveCOM.IsEmpty());
    }
}

namespace
{
// Sets channel A's low-pass filter to 30 Hz. The call without arguments starts the low-pass write.
bool PressLowPass(CComPort& engine, CTestComPortHost& host)
{
    host.m_iLowPassHzA = 30;
    return engine.COM_ZMCOMConfgSetNewBaudrate();
}

// Confirms the uncertainty dialog in advance and asks for 0.5 %, which is written.
bool PressUncertainty(CComPort& engine, CTestComPortHost& host)
{
    host.m_bUncertaintyConfirmed = true;
    return engine.COM_ZMCOMConfgSetInaccuracy(0.5);
}
} // namespace

// A configuration write of any kind, or the restart after it, refused by the sensor: told once, the pages and
// the calibration buttons given back, the line free, and the record and the stored blocks as the sensor holds
// them; a refusal that comes later tells nothing more.
TEST_F(WritesTest, ARefusedWriteOfAnyKindIsToldOnceAndLeavesTheProgramAsBeforeThePress)
{
    StopClock();
    struct Case
    {
        const char* pszName;
        std::function<bool(CComPort&, CTestComPortHost&)> press;
    };
    const Case cases[] = {
        {"serial numbers",
         [](CComPort& e, CTestComPortHost&)
         {
             e.m_sSensor.strSerialNoA = "A99999";
             return e.COM_ZMCOMConfgSetSerialNumberRotorOperation(-1);
         }},
        {"low-pass filter", PressLowPass},
        {"baud rate", [](CComPort& e, CTestComPortHost&) { return e.COM_ZMCOMConfgSetNewBaudrate(0, 16); }},
        {"uncertainty", PressUncertainty},
        {"user calibration off",
         [](CComPort& e, CTestComPortHost&) { return e.COM_ZMCOMConfgUserCalibDeactivate(); }},
    };
    // Each row runs its own initialisation, so every press starts from the record and the blocks
    // as read from the sensor.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_NO_FATAL_FAILURE(RunInitialisation());
        // Snapshots of the record and of the three stored blocks are taken before the press. After
        // the refusal, everything must equal them again.
        const SensorStruct before = engine.m_sSensor;
        const CString astrBlocks[] = {engine.m_strRtOperationBlock, engine.m_strStOperationBlock,
                                      engine.m_strRtUserCalibBlock};
        writes.clear();
        host.ClearLog();
        ScriptedMessageBoxes boxes;
        ASSERT_TRUE(c.press(engine, host));
        EXPECT_TRUE(engine.m_bPageSwitchLocked);
        // Whatever the press, the frame sent is a write request, code 0x46.
        ASSERT_EQ(RequestCode(writes.back()), 0x46) << "the write";
        Feed(WireNak('?'));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].strText, LoadText(IDS_SETTING_REFUSED + host.m_iLanguageOffset));
        EXPECT_FALSE(engine.m_bPageSwitchLocked);
        // The last host call is Panel_OnSensorConnected, which shows the sensor's own texts again.
        EXPECT_EQ(host.m_log.back(), "Panel_OnSensorConnected") << "the sensor's texts shown again";
        EXPECT_TRUE(host.Has("Calib_EnableCalibButtons 1"));
        EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
        EXPECT_EQ(engine.m_sSensor.strSerialNoA, before.strSerialNoA);
        EXPECT_EQ(engine.m_sSensor.iLowPassHzA, before.iLowPassHzA);
        EXPECT_EQ(engine.m_sSensor.ucBaudCode, before.ucBaudCode);
        EXPECT_EQ(engine.m_strRtOperationBlock, astrBlocks[0]);
        EXPECT_EQ(engine.m_strStOperationBlock, astrBlocks[1]);
        EXPECT_EQ(engine.m_strRtUserCalibBlock, astrBlocks[2]);
        for (const UINT_PTR nTimer :
             {TIMER_LOW_PASS_RESTART, TIMER_INACCURACY_RESTART, TIMER_BAUDRATE_RESTART})
            EXPECT_FALSE(host.FrameTimerRuns(nTimer));
        // A second, later refusal changes nothing: there is still only one message box.
        Feed(WireNak('?'));
        EXPECT_EQ(boxes.Calls().size(), 1u) << "told once";
        // A single shot now goes out as request 0x41, showing the line is no longer held. Its
        // answer is fed so the next round starts with nothing owed.
        EXPECT_TRUE(engine.COM_SingleShot());
        EXPECT_EQ(RequestCode(writes.back()), 0x41) << "the line is free";
        Feed(Wire(RawFrame(1, 2, 3, 4)));
    }
}

// A restart refused or ignored after its block was taken: told once (stored, in force from the sensor's next
// start), and the configuration read again; the pages and the calibration buttons stay the write's until it
// has been read, and the record then holds what the blocks read hold (the block the sensor stored).
TEST_F(WritesTest, ARestartNotCarriedOutAfterItsBlockWasTakenIsToldAndTheSensorIsReadAgain)
{
    StopClock();
    struct Case
    {
        const char* pszName;
        std::function<bool(CComPort&, CTestComPortHost&)> press;
        // Zero means the restart is sent on the acknowledgement itself, as for switching the user
        // calibration off.
        UINT_PTR nRestartTimer; // 0: the restart goes at the acknowledgement
        bool bIgnored;          // no answer to the restart and its repeats
    };
    const Case cases[] = {
        {"low-pass filter", PressLowPass, TIMER_LOW_PASS_RESTART, false},
        {"low-pass filter, ignored", PressLowPass, TIMER_LOW_PASS_RESTART, true},
        {"uncertainty", PressUncertainty, TIMER_INACCURACY_RESTART, false},
        {"uncertainty, ignored", PressUncertainty, TIMER_INACCURACY_RESTART, true},
        {"user calibration off",
         [](CComPort& e, CTestComPortHost&) { return e.COM_ZMCOMConfgUserCalibDeactivate(); }, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_NO_FATAL_FAILURE(RunInitialisation());
        const SensorStruct read = engine.m_sSensor;
        writes.clear();
        ScriptedMessageBoxes boxes;
        ASSERT_TRUE(c.press(engine, host));
        // The written block is what the sensor now stores. Its read answer later in the test must
        // carry this content.
        const CString strStored = WrittenBlock();
        Feed(WireAck());
        if (c.nRestartTimer != 0)
        {
            // For presses whose restart waits for a timer, that timer is fired so the restart is
            // sent.
            ASSERT_TRUE(Fire(c.nRestartTimer));
        }
        ASSERT_EQ(RequestCode(writes.back()), 0x4B) << "the restart";
        if (c.bIgnored)
        {
            // An ignored restart is sent CSensorExchange::SENDS times; each answer wait must fire.
            // The last one gives up, and that leads to the configuration read.
            for (int i = 0; i < CSensorExchange::SENDS; ++i)
                ASSERT_TRUE(Fire(TIMER_ANSWER_WAIT));
        }
        else
            Feed(WireNak('?'));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].strText,
                  LoadText(IDS_SETTING_STORED_NOT_APPLIED + host.m_iLanguageOffset));
        // The message says the setting is stored but not in force. The configuration is read
        // again, and the sensor is not reported lost.
        EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_START_INIT) << "the sensor read again";
        EXPECT_TRUE(engine.COM_IsRereading());
        EXPECT_FALSE(host.Has("Frame_HandleSensorLost 0"));
        host.ClearLog();
        Feed(WireStatus());
        // The read asks for the status and then blocks 0 to 3 and 0x80 to 0x83, in that order.
        // Until the last is answered, the pages stay locked and the calibration buttons stay
        // disabled.
        for (const unsigned char ucBlock : {0, 1, 2, 3, 0x80, 0x81, 0x82, 0x83})
        {
            EXPECT_TRUE(engine.m_bPageSwitchLocked) << "until the configuration is read";
            EXPECT_FALSE(host.Has("Calib_EnableCalibButtons 1"));
            ASSERT_EQ(LastRequestedBlock(), ucBlock);
            // Only the block the write stored is answered with that stored content. Every other
            // block gets its known answer.
            Feed(ucBlock == At(strStored, 5) ? ReadAnswerHolding(strStored) : WireBlock(ucBlock));
        }
        ASSERT_EQ(LastWrite(), "02 41 06 FF 00 46 15") << "raw values after the last block";
        // The answer to the raw value request ends the read: the pages and buttons are given back
        // and rereading ends.
        Feed(Wire(RawFrame(0x8000, 0x8001, 100, -200)));
        EXPECT_FALSE(engine.m_bPageSwitchLocked);
        EXPECT_TRUE(host.Has("Calib_EnableCalibButtons 1"));
        EXPECT_FALSE(engine.COM_IsRereading());
        // The low-pass value in the record comes from the stored block read back, 30 Hz, not from
        // anything remembered from the press.
        if (c.nRestartTimer == TIMER_LOW_PASS_RESTART)
        {
            EXPECT_EQ(engine.m_sSensor.iLowPassHzA, 30) << "what the block read holds";
        }
        EXPECT_EQ(engine.m_sSensor.ucAdjustment, read.ucAdjustment);
        EXPECT_EQ(boxes.Calls().size(), 1u) << "told once";
        for (const UINT_PTR nTimer :
             {TIMER_LOW_PASS_RESTART, TIMER_INACCURACY_RESTART, TIMER_BAUDRATE_RESTART})
            EXPECT_FALSE(host.FrameTimerRuns(nTimer));
        // Late-answer timers left from the restart are fired until none runs, so the next round
        // starts without them.
        while (host.FrameTimerRuns(TIMER_LATE_ANSWERS))
            ASSERT_TRUE(Fire(TIMER_LATE_ANSWERS));
    }
}

// A restart refused twice, each refusal later than its wait: the first is held while the repeat may still be
// answered, the second decides, and the configuration read again takes its own answers.
TEST_F(WritesTest, ARestartRefusedTwiceLateIsReadAgainWithTheReadsOwnAnswers)
{
    StopClock();
    ScriptedMessageBoxes boxes;
    // The write is acknowledged and its restart is sent. The first answer wait repeats the
    // restart.
    ASSERT_TRUE(PressLowPass(engine, host));
    Feed(WireAck());
    ASSERT_TRUE(Fire(TIMER_LOW_PASS_RESTART));
    ASSERT_TRUE(Fire(TIMER_ANSWER_WAIT));
    ASSERT_EQ(RequestCode(writes.back()), 0x4B) << "the restart sent again";
    // The first refusal comes after the repeat went. It is held without a message, because the
    // repeat may still be answered.
    Feed(WireNak('?'));
    EXPECT_TRUE(boxes.Calls().empty()) << "the repeat may still be answered";
    // The second refusal decides: one message, and the configuration is read again.
    Feed(WireNak('?'));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    ASSERT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_START_INIT);
    // The read takes its own answers, not the earlier refusals. Its outcome shows in ucSwCfgRead
    // being 1, and no further message appears.
    ASSERT_NO_FATAL_FAILURE(AnswerInitialisation());
    EXPECT_EQ(engine.m_sSensor.ucSwCfgRead, 1) << "every block read";
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// A low-pass write acknowledged late, after its repeat went: its restart goes once the repeat's answer has
// come, not while it is still owed.
TEST_F(WritesTest, TheRestartAfterAWriteWaitsForTheAnswerOfItsRepeat)
{
    StopClock();
    ASSERT_TRUE(PressLowPass(engine, host));
    // With no answer in time, the answer wait repeats the write. Both the first send and the
    // repeat are then owed an answer.
    ASSERT_TRUE(Fire(TIMER_ANSWER_WAIT));
    ASSERT_EQ(RequestCode(writes.back()), 0x46) << "the write sent again";
    Feed(WireAck());
    const size_t nWrites = writes.size();
    // With the repeat's answer still owed, the restart timer sends nothing and keeps running, so
    // it fires again later.
    ASSERT_TRUE(Fire(TIMER_LOW_PASS_RESTART));
    EXPECT_EQ(writes.size(), nWrites) << "the repeat's answer is still owed";
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_LOW_PASS_RESTART));
    // Once the second acknowledgement arrives, the next firing sends the restart.
    Feed(WireAck());
    ASSERT_TRUE(Fire(TIMER_LOW_PASS_RESTART));
    EXPECT_EQ(RequestCode(writes.back()), 0x4B) << "the restart";
}

namespace
{
// A request of the configuration read again that the sensor refuses (its code, and its block's number).
struct RereadRefusal
{
    // Label shown in the trace.
    const char* pszName;
    // Request code refused: 0x42 for the status, 0x44 for a block read.
    unsigned char ucCode;
    // Block number refused; compared only for code 0x44.
    unsigned char ucBlock;
    // How many times the matching request is refused. SENDS means every send.
    int iRefusals;
};

// Matches on the request code at byte 1. The block number at byte 5 is compared only for block
// reads (0x44); for example, any 0x42 request matches a status refusal.
bool IsRefusedRequest(const CString& strRequest, const RereadRefusal& refusal)
{
    return At(strRequest, 1) == refusal.ucCode &&
           (refusal.ucCode != 0x44 || At(strRequest, 5) == refusal.ucBlock);
}

// The software configuration's block as the sensor holds it now: channel A's moving average code 3 and an
// averaging count of 7, where the block read at the connection holds 5 and 500.
CString ChangedSoftwareConfigAnswer()
{
    CString strBlock = KnownBlockRead(3);
    // Keeps the upper four bits of byte 28 and sets the lower four to 3. For example, 0x35 becomes
    // 0x33.
    strBlock.SetAt(28, static_cast<char>((At(strBlock, 28) & 0xF0) | 3));
    // Bytes 30 and 31 form the big-endian word 0x0007.
    strBlock.SetAt(30, 0);
    strBlock.SetAt(31, 7);
    return Wire(Resealed(strBlock));
}
} // namespace

// The low-pass filter written and taken, its restart ignored at every send: told once, and the configuration
// read again. A request of that read the sensor refuses (the status request among them) is asked again after
// its wait, and the read goes on: the status, every block and the first values, the record as the blocks now
// read hold it, the pages given back. Refused at every send, the read cannot finish: the sensor is lost,
// shown as such, with no other message.
TEST_F(WritesTest, ARereadAfterAnIgnoredRestartReadsEveryBlockWhateverItsRefusals)
{
    const RereadRefusal refusals[] = {
        {"status refused once", 0x42, 0, 1},
        {"block 0 refused once", 0x44, 0, 1},
        {"block 0x82 refused once", 0x44, 0x82, 1},
        {"status refused at every send", 0x42, 0, CSensorExchange::SENDS},
        {"block 1 refused at every send", 0x44, 1, CSensorExchange::SENDS},
    };
    for (const RereadRefusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.pszName);
        ASSERT_NO_FATAL_FAILURE(RunInitialisation());
        StopClock();
        writes.clear();
        host.ClearLog();
        ScriptedMessageBoxes boxes;
        // Each row presses the low-pass write, acknowledges it and ignores every send of its
        // restart. That leads to one message and a read that begins with the status request.
        ASSERT_TRUE(PressLowPass(engine, host));
        const CString strStored = WrittenBlock();
        Feed(WireAck());
        ASSERT_TRUE(Fire(TIMER_LOW_PASS_RESTART));
        for (int i = 0; i < CSensorExchange::SENDS; ++i)
            ASSERT_TRUE(Fire(TIMER_ANSWER_WAIT));
        ASSERT_EQ(boxes.Calls().size(), 1u) << "the restart not carried out, told";
        ASSERT_EQ(RequestCode(writes.back()), 0x42) << "the status request of the read";
        // Index of the read's first request in writes; both the scripted answers and the request
        // list start here.
        const size_t nReadFrom = writes.size() - 1;
        int iRefused = 0;
        // Refuses the first iRefusals requests that match, each with a '?' refusal. All others get
        // their usual answer: status, raw frame, the stored block read back, or the changed
        // software configuration for block 3.
        const auto replyTo = [&](const CString& strWire) -> SensorReply
        {
            const CString strRequest = Unstuff(strWire);
            if (IsRefusedRequest(strRequest, refusal) && iRefused < refusal.iRefusals)
            {
                ++iRefused;
                return {WireNak('?'), 5};
            }
            switch (At(strRequest, 1))
            {
                case 0x42:
                    return {WireStatus(), 5};
                case 0x41:
                    return {Wire(RawFrame(0x8000, 0x8001, 100, -200)), 5};
                default:
                    break;
            }
            const unsigned char ucBlock = At(strRequest, 5);
            if (ucBlock == At(strStored, 5))
                return {ReadAnswerHolding(strStored), 5};
            return {ucBlock == 3 ? ChangedSoftwareConfigAnswer() : WireBlock(ucBlock), 5};
        };
        // Lets the scripted sensor answer every request from nReadFrom on, firing the answer-wait
        // and late-answer timers, until rereading ends.
        ASSERT_TRUE(RunSensor(
            nReadFrom, replyTo, {TIMER_ANSWER_WAIT, TIMER_LATE_ANSWERS},
            [&] { return !engine.COM_IsRereading(); }, 10000));
        std::vector<std::string> requests;
        for (size_t n = nReadFrom; n < writes.size(); ++n)
        {
            const CString strRequest = Unstuff(writes[n]);
            // Block reads are listed as "D" plus the block number, other requests as their code's
            // character. For example, 0x42 gives "B", 0x41 gives "A" and block 0x82 gives "D130".
            requests.push_back(At(strRequest, 1) == 0x44
                                   ? "D" + std::to_string(At(strRequest, 5))
                                   : std::string(1, static_cast<char>(At(strRequest, 1))));
        }
        EXPECT_EQ(iRefused, refusal.iRefusals);
        EXPECT_EQ(boxes.Calls().size(), 1u) << "only that the setting is stored";
        EXPECT_FALSE(engine.m_bPageSwitchLocked);
        const std::string strRefused = refusal.ucCode == 0x42 ? "B" : "D" + std::to_string(refusal.ucBlock);
        // A request refused at every send cannot be answered. The sensor is lost exactly once, the
        // read stops at that request, and that request was sent SENDS times.
        if (refusal.iRefusals == CSensorExchange::SENDS)
        {
            EXPECT_EQ(host.Count("Frame_HandleSensorLost 0"), 1);
            EXPECT_NE(engine.COM_GetZMCOMConfgFlow(), ZM_START_INIT);
            EXPECT_FALSE(host.Has("Panel_OnSensorConnected"));
            EXPECT_EQ(requests.back(), strRefused) << "nothing asked after it";
            EXPECT_EQ(std::count(requests.begin(), requests.end(), strRefused), CSensorExchange::SENDS);
            continue;
        }
        EXPECT_FALSE(host.Has("Frame_HandleSensorLost"));
        std::vector<std::string> expected = {"B",    "D0",   "D1",   "D2",   "D3",
                                             "D128", "D129", "D130", "D131", "A"};
        // One refusal means the refused request appears twice in a row. For example, "D0" refused
        // once gives B, D0, D0, D1, and so on.
        expected.insert(std::find(expected.begin(), expected.end(), strRefused), strRefused);
        EXPECT_EQ(requests, expected) << "every block read, the refused request asked again";
        EXPECT_TRUE(host.Has("Panel_OnSensorConnected"));
        EXPECT_TRUE(host.Has("Calib_EnableCalibButtons 1"));
        // After a completed read the record holds the stored low-pass block and the changed
        // software configuration, both taken from the blocks now read.
        EXPECT_EQ(engine.m_sSensor.iLowPassHzA, 30) << "the stored block as read";
        EXPECT_EQ(engine.m_sSensor.ucSwCfgRead, 1);
        EXPECT_EQ(engine.m_sSensor.ucSwCfgValid, 1);
        EXPECT_EQ(engine.m_sSensor.ucMeanCodeA, 3) << "the software configuration as the sensor holds it";
        EXPECT_EQ(engine.m_sSensor.iAveragingCount, 7);
        while (host.FrameTimerRuns(TIMER_LATE_ANSWERS))
            ASSERT_TRUE(Fire(TIMER_LATE_ANSWERS));
    }
}

// A configuration read again that the sensor does not answer loses the sensor as any other unanswered request
// would: no message that a connection is not stable, and the pages and the buttons given back.
TEST_F(WritesTest, ARereadTheSensorDoesNotAnswerLosesIt)
{
    StopClock();
    ScriptedMessageBoxes boxes;
    // The uncertainty write is acknowledged, and its restart is refused. That leads to the
    // configuration read again.
    ASSERT_TRUE(PressUncertainty(engine, host));
    Feed(WireAck());
    ASSERT_TRUE(Fire(TIMER_INACCURACY_RESTART));
    Feed(WireNak('?'));
    ASSERT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_START_INIT);
    // Every send of the read's first request goes unanswered. The sensor is lost once, the page
    // lock ends, and rereading ends without further messages.
    for (int i = 0; i < CSensorExchange::SENDS; ++i)
        ASSERT_TRUE(Fire(TIMER_ANSWER_WAIT));
    EXPECT_EQ(host.Count("Frame_HandleSensorLost 0"), 1);
    ASSERT_EQ(boxes.Calls().size(), 1u) << "only that the setting is stored";
    EXPECT_FALSE(engine.m_bPageSwitchLocked);
    EXPECT_FALSE(engine.COM_IsRereading());
    EXPECT_NE(engine.COM_GetZMCOMConfgFlow(), ZM_START_INIT);
}

// A block read of the initialisation refused late, after its repeat went, and answered at the repeat: the
// block is taken, as its data came.
TEST_F(WritesTest, ABlockRefusedLateAndAnsweredAtItsRepeatIsTaken)
{
    StopClock();
    // The initialisation's status and blocks 0 to 2 are answered. The request for block 3 then
    // waits without an answer.
    ASSERT_TRUE(engine.COM_ZMCOMConfgStartInit());
    Feed(WireStatus());
    for (const unsigned char ucBlock : {0, 1, 2})
        Feed(WireBlock(ucBlock));
    ASSERT_EQ(LastRequestedBlock(), 3);
    // The answer wait repeats the block 3 request. The refusal that follows belongs to the first
    // send.
    ASSERT_TRUE(Fire(TIMER_ANSWER_WAIT));
    Feed(WireNak('?'));
    EXPECT_EQ(LastRequestedBlock(), 3) << "held: the repeat may still be answered";
    // The answer to the repeat is taken, so the read continues to block 0x80 with the software
    // configuration kept.
    Feed(WireBlock(3));
    EXPECT_EQ(LastRequestedBlock(), 0x80);
    EXPECT_EQ(engine.m_sSensor.ucSwCfgRead, 1) << "the software configuration kept";
}

// A write answered or refused while a run's start waits behind it gives the pages and the calibration buttons
// back whatever the panel does then; the start goes.
TEST_F(WritesTest, AWriteThatEndsUnderAWaitingStartGivesThePagesBack)
{
    for (const bool bRefused : {false, true})
    {
        SCOPED_TRACE(bRefused ? "refused" : "acknowledged");
        ASSERT_NO_FATAL_FAILURE(RunInitialisation());
        host.m_bRunning = false;
        // In stream mode, the start asked for while the serial number write is pending waits
        // behind that write.
        engine.m_bStreamMode = 1;
        ScriptedMessageBoxes boxes;
        ASSERT_TRUE(engine.COM_ZMCOMConfgSetSerialNumberRotorOperation(-1));
        ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
        host.ClearLog();
        // Whether the write is acknowledged or refused, the pages and buttons come back and the
        // start frame goes out. Only the refusal shows a message.
        Feed(bRefused ? WireNak('?') : WireAck());
        EXPECT_FALSE(engine.m_bPageSwitchLocked);
        EXPECT_TRUE(host.Has("Calib_EnableCalibButtons 1"));
        EXPECT_EQ(LastWrite(), "02 5A 06 FF 05 03 19 00 00 43 C3 2B") << "the start goes";
        EXPECT_EQ(boxes.Calls().size(), bRefused ? 1u : 0u);
        // Acknowledges the start and stops the run. The flow is reset so that the next round
        // starts idle.
        Feed(WireAck());
        EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
        host.m_bRunning = false;
        engine.COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
    }
}

// How a write's wait ends under a run's start that waited for it.
enum class WriteEnd
{
    Acknowledged,
    AnsweredLate, // repeated after its wait, then answered twice: the first answer takes it
    Refused,
    GivenUp, // no answer to the write and its repeats: the write is not taken, the start goes
    Stopped  // the run stopped first: nothing of it goes to the sensor
};

// One exchange at a time: a run's start request waits for the answers to a write on its way.
TEST_F(WritesTest, ARunsStartWaitsForTheAnswerToAWrite)
{
    // Each round writes the software configuration and then asks for a run's start, which must
    // wait until the write's answers are settled.
    ScriptedMessageBoxes boxes;
    StopClock();
    const char* const pszStart = "02 5A 06 FF 05 03 19 00 00 43 C3 2B";
    for (const WriteEnd eEnd : {WriteEnd::Acknowledged, WriteEnd::AnsweredLate, WriteEnd::Refused,
                                WriteEnd::GivenUp, WriteEnd::Stopped})
    {
        SCOPED_TRACE(static_cast<int>(eEnd));
        engine.COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
        engine.m_bStreamMode = 1;
        host.m_bRunning = false;
        // Panel timers from the previous round are cleared, so the watchdog check below sees only
        // this round's.
        host.m_panelTimers.clear();
        host.ClearLog();
        // Clearing writes after the write is sent means LastWrite and emptiness checks see only
        // what the start sends.
        ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
        writes.clear();
        // The run counts as begun for the host although no frame has gone, and the write's state
        // stays current.
        ASSERT_TRUE(engine.COM_ZMCOMConfgStartMeasure(-1, true));
        EXPECT_TRUE(host.m_bRunning) << "the run has begun";
        EXPECT_TRUE(writes.empty()) << "the start written before the write's answer";
        EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS);
        switch (eEnd)
        {
            case WriteEnd::Acknowledged:
                Feed(WireAck());
                EXPECT_FALSE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "the write taken as such";
                break;
            case WriteEnd::AnsweredLate:
                // The answer wait repeats the write. The first acknowledgement ends the write, but
                // the start still waits for the repeat's answer.
                EXPECT_TRUE(Fire(TIMER_ANSWER_WAIT));
                Feed(WireAck());
                EXPECT_FALSE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "the sensor took it";
                EXPECT_NE(LastWrite(), pszStart) << "the repeat's answer is still owed";
                Feed(WireAck());
                EXPECT_FALSE(engine.COM_IsSoftwareConfigWriteUnderWay());
                // The second acknowledgement settles the repeat, and no late-answer timer is left.
                EXPECT_FALSE(host.FrameTimerRuns(TIMER_LATE_ANSWERS));
                break;
            case WriteEnd::Refused:
                Feed(WireNak('?'));
                break;
            case WriteEnd::GivenUp:
                // Three answer waits, with no answer to the write or its repeats. The sensor is
                // not reported lost, and the write stays pending to be written again.
                for (int i = 0; i < 3; ++i)
                    EXPECT_TRUE(Fire(TIMER_ANSWER_WAIT));
                EXPECT_FALSE(host.Has("Frame_HandleSensorLost 1")) << "the start's watchdog tells";
                EXPECT_TRUE(engine.COM_IsSoftwareConfigWriteUnderWay()) << "not taken: written again later";
                EXPECT_NE(LastWrite(), pszStart) << "the repeats' answers may still come";
                // Each late-answer firing allows one more owed answer. After the second, none is
                // owed and the start goes.
                EXPECT_TRUE(Fire(TIMER_LATE_ANSWERS));
                EXPECT_NE(LastWrite(), pszStart) << "the last repeat's answer may still come";
                EXPECT_TRUE(Fire(TIMER_LATE_ANSWERS));
                EXPECT_FALSE(host.FrameTimerRuns(TIMER_LATE_ANSWERS));
                break;
            case WriteEnd::Stopped:
                // Stopping before the write is answered leaves the run to end at its watchdog. The
                // acknowledgement that follows sends neither the start nor a stop.
                EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
                EXPECT_TRUE(host.PanelTimerRuns(TIMER_PANEL_WATCHDOG)) << "the run ends at its watchdog";
                Feed(WireAck());
                EXPECT_TRUE(writes.empty()) << "no start, no stop";
                continue;
        }
        // In every case except the stopped run, the start frame is the last sent and its state
        // ZM_START_MEASURE_SOSM is in force, with the watchdog running.
        EXPECT_EQ(LastWrite(), pszStart);
        EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_START_MEASURE_SOSM);
        EXPECT_TRUE(host.PanelTimerRuns(TIMER_PANEL_WATCHDOG));
        Feed(WireAck());
        EXPECT_EQ(engine.m_bStreamStarted, 1);
        EXPECT_TRUE(engine.COM_ZMCOMConfgStopMeasure());
        // The write that was given up is still under way after the run, so it is asked for again
        // then.
        if (eEnd == WriteEnd::GivenUp)
        {
            EXPECT_TRUE(engine.COM_IsSettingWriteUnderWay()) << "asked again for after the run";
        }
    }
}

TEST_F(WritesTest, RotorSerialNumbers)
{
    // Channel A's serial number is set before the press so that it can be found in the written
    // block.
    engine.m_sSensor.strSerialNoA = "AB12";
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSerialNumberRotorOperation(-1));
    EXPECT_EQ(BlockCheck(), 0);
    CTervane_Send decoder;
    CString strA;
    CString strB;
    // Decodes the written block as a rotor operation block and takes only the two serial numbers.
    // A return of 0 means it decoded.
    ASSERT_EQ(decoder.TerSend_ReadBlockGetContentRotorOperation(WrittenBlock(), nullptr, nullptr, nullptr,
                                                                &strA, &strB),
              0);
    EXPECT_EQ(strA, "AB12");
    // The acknowledgement ends the write without a restart, and the sensor's texts are shown
    // again.
    Feed(WireAck());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
    EXPECT_TRUE(host.Has("Panel_OnSensorConnected"));
}

// Zero reading, control reading with the control signal on, then the scale value and the new
// calibration written with it.
TEST_F(WritesTest, CalibrationReadingsEndInANewUserCalibration)
{
    // The panel's tick asks for raw values; the answers come.
    auto readSamples = [this](int iRawA, int iRawB, int iValueA, int iValueB)
    {
        // Asks for raw values, then feeds 1250 identical frames. The second argument to Feed is
        // 256.
        engine.COM_ZMCOMConfgReadRaw();
        CString strAnswers;
        for (int i = 0; i < 1250; ++i)
            strAnswers += Wire(RawFrame(iRawA, iRawB, iValueA, iValueB));
        Feed(strAnswers, 256);
    };
    // Clears earlier readings and the idle marks before the zero reading.
    engine.COM_ResetCalibValues();
    engine.COM_ClearCalibIdle();
    // Step 0 is the zero reading. It sets the measure timer's period to 8; the period is 0 once
    // the 1250 samples are in.
    ASSERT_TRUE(engine.COM_ZMCOMConfgReadRawCalibInit(0));
    EXPECT_EQ(host.m_iMeasureTimerPeriod, 8);
    readSamples(32778, 32788, 10, 20);
    EXPECT_EQ(host.m_iMeasureTimerPeriod, 0);
    EXPECT_EQ(engine.m_sCalibValues[0].iRawZero, 32778);
    EXPECT_EQ(engine.m_sCalibValues[1].iValZero, 20);
    // The progress advances once per sample, 1250 times in all. The reading then switches the
    // control signal on.
    EXPECT_EQ(host.Count("Calib_AdvanceCalibProgress 0"), 1250);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_SET_CTRL_ON);
    // The acknowledgement starts the control reading. After that reading, the control signal is
    // switched off, and its acknowledgement closes the zero dialog.
    Feed(WireAck());
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_READ_RAW_CALIB_INIT);
    readSamples(42778, 42788, 10010, 10020);
    EXPECT_EQ(engine.m_sCalibValues[1].iRawCtrl, 42788);
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_SET_CTRL_OFF);
    Feed(WireAck());
    EXPECT_TRUE(host.Has("CalibZero_CloseFromProtocol"));

    host.m_bNewCalibReady = true;
    // The results returned, in order, by the host's calculation calls: false, then true.
    host.m_calcResults = {false, true};
    writes.clear();
    // Step 1 is the scale reading. The calculation runs only once the queued message boxes are
    // shown, after the receive step has returned.
    ASSERT_TRUE(engine.COM_ZMCOMConfgReadRawCalibInit(1));
    readSamples(36000, 36000, 3000, 3000);
    EXPECT_FALSE(host.Has("Calib_CalcualteCalibValues 0 0")) << "computed once the receive step has returned";
    ShowQueuedMessageBoxes();
    EXPECT_TRUE(host.Has("Calib_CalcualteCalibValues 0 0"));
    EXPECT_TRUE(host.Has("Calib_CalcualteCalibValues 1 0"));
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_SET_NEW_USERCALIB);
    // The new user calibration goes out as block 130 with correct block sums. Its acknowledgement
    // advances the progress and sends the restart.
    ASSERT_EQ(At(WrittenBlock(), 5), 130);
    EXPECT_EQ(BlockCheck(), 0);
    Feed(WireAck());
    EXPECT_TRUE(host.Has("Calib_AdvanceCalibProgress 1"));
    EXPECT_EQ(LastWrite(), "02 4B 06 FF 00 50 3D");
}

TEST_F(WritesTest, FailedCalibrationCalculationIsReported)
{
    struct Case
    {
        BYTE ucAdjustment;
        bool bThirdResult;
        const char* pszMessage; // null: the calibration is written
    };
    // With adjustment 1, a successful third calculation leads to the write. If it fails, the
    // English message is shown; with adjustment 3, the German one.
    const Case cases[] = {
        {1, true, nullptr},
        {1, false, "Please check whether the sensor has been loaded correctly and repeat the adjustment."},
        {3, false,
         "Beim verbundenen Gerät ist es nicht möglich eine Skalierung in Bezug auf die Rohwerte "
         "durchzuführen.\nWollen Sie dennoch eine Skalierung durchführen, so müssen zunächst der Werks- "
         "und der Benutzerkalibrierblock gelöscht werden."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ucAdjustment);
        ScriptedMessageBoxes boxes;
        writes.clear();
        host.ClearLog();
        engine.m_sSensor.ucAdjustment = c.ucAdjustment;
        // Both channels are marked as having their zero and control readings and as not idle, so
        // step 1 can go straight to the scale reading.
        for (CalibValuesStruct& values : engine.m_sCalibValues)
        {
            values.bZeroRead = values.bCtrlRead = 1;
            values.bIdle = 0;
        }
        host.m_bNewCalibReady = true;
        host.m_calcResults = {false, false, c.bThirdResult};
        ASSERT_TRUE(engine.COM_ZMCOMConfgReadRawCalibInit(1));
        // writes is cleared after the raw request, so that only the calibration write, if any, is
        // counted.
        engine.COM_ZMCOMConfgReadRaw();
        writes.clear();
        CString strAnswers;
        for (int i = 0; i < 1250; ++i)
            strAnswers += Wire(RawFrame(36000, 36000, 3000, 3000));
        Feed(strAnswers);
        ShowQueuedMessageBoxes();
        if (!c.pszMessage)
        {
            EXPECT_EQ(writes.size(), 1u);
            EXPECT_TRUE(boxes.Calls().empty());
            continue;
        }
        EXPECT_TRUE(writes.empty());
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].strText, c.pszMessage);
        // A failed calculation ends the calibration run and closes the final dialog. No frame is
        // sent.
        EXPECT_TRUE(host.Has("Calib_ClearCalibRunning"));
        EXPECT_TRUE(host.Has("CalibEnd_CloseFromProtocol"));
    }
}

// A single shot asked for while a write, its restart and the configuration read that follows are
// pending leaves that flow alone; the one the initialisation ends with answers it.
TEST_F(WritesTest, SingleShotDoesNotDisturbRestartAndConfigurationRead)
{
    const std::string strReadRaw = "02 41 06 FF 00 46 15";
    // Fires the initialisation's single-shot timer and asks for a single shot. The request returns
    // true but sends nothing and keeps the pending state, so the write, restart and read go on
    // undisturbed.
    auto askForSingleShot = [&](const char* pszWhere)
    {
        SCOPED_TRACE(pszWhere);
        const size_t uWrites = writes.size();
        const int iState = engine.COM_GetZMCOMConfgFlow();
        EXPECT_TRUE(engine.COM_OnTimer(TIMER_INIT_DONE_SINGLE_SHOT)) << "the initialisation's single shot";
        EXPECT_TRUE(engine.COM_SingleShot()) << "deferred, not refused";
        EXPECT_EQ(writes.size(), uWrites) << "nothing sent";
        EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), iState) << "the pending state is kept";
    };
    engine.m_sSensor.ucAdjustment = 3;
    engine.m_strRtUserCalibBlock = KnownBlockRead(130);
    host.m_iUncertaintyAction = 0;
    host.m_bUncertaintyConfirmed = true;
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetInaccuracy(1.0));
    askForSingleShot("the write awaits its acknowledgement");
    Feed(WireAck());
    ASSERT_TRUE(host.FrameTimerRuns(TIMER_INACCURACY_RESTART));
    askForSingleShot("the restart is still to come");
    ASSERT_TRUE(engine.COM_OnTimer(TIMER_INACCURACY_RESTART));
    ASSERT_EQ(LastWrite(), "02 4B 06 FF 00 50 3D");
    askForSingleShot("the sensor restarts");
    Feed(WireHello());
    ASSERT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_START_INIT);
    askForSingleShot("the status is read");
    Feed(WireStatus());
    for (const unsigned char ucBlock : {0, 1, 2, 3, 0x80, 0x81, 0x82, 0x83})
    {
        ASSERT_EQ(LastRequestedBlock(), ucBlock);
        askForSingleShot("a block is read");
        Feed(WireBlock(ucBlock));
    }
    ASSERT_EQ(LastWrite(), strReadRaw) << "raw values after the last block";
    Feed(Wire(RawFrame(0x8000, 0x8001, 100, -200)));
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE) << "the configuration was read fully";
    EXPECT_TRUE(host.FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT));
    EXPECT_FALSE(engine.m_bPageSwitchLocked);

    writes.clear();
    host.m_deliveries.clear();
    // The deferred single shots are merged into one request. Its answer is delivered once, and no
    // further request follows.
    ASSERT_TRUE(engine.COM_OnTimer(TIMER_INIT_DONE_SINGLE_SHOT));
    ASSERT_EQ(writes.size(), 1u) << "one single shot for all that were asked for";
    EXPECT_EQ(LastWrite(), strReadRaw);
    Feed(Wire(RawFrame(1, 2, 42, -42)));
    ASSERT_EQ(host.m_deliveries.size(), 1u);
    EXPECT_EQ(host.m_deliveries[0].iValueA, 42);
    EXPECT_EQ(writes.size(), 1u) << "no single shot left over";
}

// After a write that does not restart the sensor, a deferred single shot is taken once the engine is
// idle again; one for the software scaling dialog shows its value there.
TEST_F(WritesTest, DeferredSingleShotIsTakenWhenTheWriteIsAcknowledged)
{
    // The block write is on its way, so both single-shot requests are deferred. The flag for the
    // software scaling dialog is not set until the request actually goes out.
    ASSERT_TRUE(engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    EXPECT_TRUE(engine.COM_SingleShotForSoftwareConfig());
    EXPECT_TRUE(engine.COM_SingleShot());
    ASSERT_EQ(writes.size(), 1u) << "only the block write";
    EXPECT_EQ(engine.m_bSingleShotForSoftwareConfig, 0) << "not before the request goes out";
    // The acknowledgement of a write without restart leaves the engine idle. The deferred single
    // shot is then sent.
    Feed(WireAck());
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(LastWrite(), "02 41 06 FF 00 46 15");
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_SINGLE_SHOT);
    // Asked again while the value is on its way, the request waits. Once that value is shown, one
    // more request goes out, and its value is shown too.
    EXPECT_TRUE(engine.COM_SingleShotForSoftwareConfig());
    EXPECT_EQ(writes.size(), 2u) << "asked again while the value is on its way: waits for it";
    Feed(Wire(RawFrame(1, 2, 7, -7)));
    EXPECT_TRUE(host.Has("Adjust_ShowCurrentValue 7 -7"));
    ASSERT_EQ(writes.size(), 3u) << "a value measured after the second request";
    EXPECT_EQ(LastWrite(), "02 41 06 FF 00 46 15");
    Feed(Wire(RawFrame(1, 2, 8, -8)));
    EXPECT_TRUE(host.Has("Adjust_ShowCurrentValue 8 -8"));
    EXPECT_EQ(engine.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
    EXPECT_EQ(writes.size(), 3u);
}
