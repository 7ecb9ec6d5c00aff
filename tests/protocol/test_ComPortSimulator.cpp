// The sensor engine against the sensor simulator on COM5: search, initialisation, stream, baud-rate
// change, user calibration switched off and on, and a sensor that stops answering.
#include "ComPortSimulatorFixture.h"

#include "protocol/ComPortHelpers.h"
#include "protocol/ProtocolTexts.h"

using namespace protocol_test;

// The test checks only the ends of the address scan: the first status request goes to 249, the one
// at index 248 goes to 1, and index 249 is the initialisation's own status request to the found
// address.
TEST_F(ComPortSimulatorTest, SearchFindsTheSensorWithTheAddressScanAndInitialisesIt)
{
    ASSERT_TRUE(SearchAndConnect());
    const ComPortStruct* pEntry = Com5Entry();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->iTervaneState, ID_PORT_ACTIVE);
    EXPECT_EQ(pEntry->lComPortBaudrate, 115200);
    EXPECT_EQ(pEntry->ucInterfaceAddress, 1);
    EXPECT_EQ(Frame().m_strActivePortKey, pEntry->strComPort);
    EXPECT_EQ(Frame().m_sSensor.ulSerialNo, 123456u);
    EXPECT_EQ(Frame().m_sSensor.ucStatorType, 5);
    EXPECT_EQ(Frame().m_sSensor.ucAdjustment, 2) << "factory calibration in force";
    EXPECT_TRUE(Frame().Has("StartUp_Hide"));
    EXPECT_TRUE(Frame().Has("Frame_ShowMainWindow"));
    EXPECT_TRUE(Frame().COM_IsPortOpen());

    // Received returns the simulator's log of requests with one command letter, in arrival order,
    // so indices here follow the order of the search.
    const std::vector<std::string> status = Received("B");
    ASSERT_GE(status.size(), 250u);
    EXPECT_EQ(Field(status[0], "address"), "249") << "02 42 F9 FF 00 3A F1";
    EXPECT_EQ(Field(status[0], "own"), "255");
    EXPECT_EQ(Field(status[0], "data"), "");
    EXPECT_EQ(Field(status[0], "check"), "ok");
    EXPECT_EQ(Field(status[248], "address"), "1");
    EXPECT_EQ(Field(status[249], "address"), "1") << "the status request of the initialisation";

    // A block read whose answer a busy machine delayed beyond its wait is sent again at once: each such
    // repeat, as the engine traced it, is one read more of the same block.
    std::vector<std::string> blocks;
    // Consecutive equal entries are folded into one, so a repeated read counts once: for example
    // "00", "00", "01" becomes "00", "01".
    for (const std::string& strEntry : Received("D"))
    {
        const std::string strBlock = Field(strEntry, "data");
        if (blocks.empty() || blocks.back() != strBlock)
            blocks.push_back(strBlock);
    }
    // The eight blocks are expected in this order, once for the search and once for the
    // initialisation, sixteen entries in all.
    const std::vector<std::string> chain = {"00", "01", "02", "03", "80", "81", "82", "83"};
    std::vector<std::string> twice = chain;
    twice.insert(twice.end(), chain.begin(), chain.end());
    EXPECT_EQ(blocks, twice) << "read in the search, then in the initialisation";
    // Every read beyond the folded list must match one traced repeat: sixteen blocks plus two
    // traced repeats must give eighteen reads, so an untraced extra read fails here.
    EXPECT_EQ(Received("D").size(), twice.size() + Traced("keine Antwort auf 0x44, Anfrage wiederholt"))
        << "no block read more often than the engine repeated it";
    // The wait after this accepts only a delivery whose reason is 1, kept apart from the reason 0
    // of the stream deliveries checked in the stream test.
    EXPECT_FALSE(Received("A").empty()) << "raw values end the initialisation";

    // The single value that follows the initialisation.
    ASSERT_TRUE(PumpUntil(
        [this] { return !Frame().m_deliveries.empty() && Frame().m_deliveries.back().iReason == 1; },
        STEP_TIMEOUT_MS));
}

TEST_F(ComPortSimulatorTest, SensorAnsweringOnlyAt230400IsFoundInTheSecondPass)
{
    // In this mode the simulator answers only at 230400, so the pass at 115200 must fail and the
    // later pass must find it.
    ASSERT_TRUE(m_sim.SetRateMode("230400"));
    ASSERT_TRUE(SearchAndConnect());
    const ComPortStruct* pEntry = Com5Entry();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->lComPortBaudrate, 230400);
    EXPECT_EQ(pEntry->iTervaneState, ID_PORT_ACTIVE);
    EXPECT_EQ(CSimClient::FindValue(m_sim.GetState(), "line_rate"), "230400");
    EXPECT_EQ(Frame().m_sSensor.ulSerialNo, 123456u);
    // Noise events are the simulator's record of traffic it could not read at the wrong rate.
    EXPECT_FALSE(Events("noise").empty()) << "the first pass at 115200 went unheard";
}

TEST_F(ComPortSimulatorTest, StreamOfBothChannelsAndItsStop)
{
    // The sensor's stored bus address is set before the search, so the check after it shows that
    // the engine takes the address from the scan and not from a fixed value.
    ASSERT_TRUE(
        m_sim.Command(R"({"cmd": "set_block", "block": "stator_operation", "fields": {"bus_address": 6}})"));
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_EQ(Com5Entry()->ucInterfaceAddress, 6);
    // Streaming starts only after the single-shot init timer has stopped, so its callback cannot
    // interleave with the measurement commands.
    ASSERT_TRUE(
        PumpUntil([this] { return !Frame().FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT); }, STEP_TIMEOUT_MS));
    PumpFor(100);
    // The ramp only sets the step checked below: each delivery's value A is compared with the
    // first delivery's value, not with 100.
    ASSERT_TRUE(m_sim.SetRamp('A', 100, 1));
    ASSERT_TRUE(m_sim.SetConstant('B', -2));
    // Both logs are cleared here, so the Z request found below is the stream start alone and the
    // deliveries are only those of the stream.
    ASSERT_TRUE(m_sim.ClearLog());
    Frame().m_deliveries.clear();
    // Rate code 6 is applied through the mode setter before the start; the encoded Z data below
    // depends on it.
    Frame().m_iRateCode = 6;
    Frame().COM_SetMeasuringRateMode();
    ASSERT_TRUE(Frame().COM_ZMCOMConfgStartMeasure(-1, true));
    ASSERT_TRUE(PumpUntil([this] { return Frame().m_deliveries.size() >= 150; }, STEP_TIMEOUT_MS));

    const std::vector<std::string> start = Received("Z");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(Field(start[0], "address"), "6") << "02 5A 06 FF 05 03 19 00 00 43 C3 2B";
    EXPECT_EQ(Field(start[0], "own"), "255");
    EXPECT_EQ(Field(start[0], "data"), "03 19 00 00 43");
    EXPECT_EQ(Field(start[0], "check"), "ok");
    // The deliveries are copied into a local vector, so the loop checks a fixed list even if more
    // deliveries arrive later.
    const std::vector<CTestComPortHost::Delivery> deliveries = Frame().m_deliveries;
    for (size_t i = 0; i < deliveries.size(); ++i)
    {
        ASSERT_EQ(deliveries[i].iReason, 0);
        // A skipped or doubled record breaks the step of one between neighbours, and the streamed
        // index i is printed with the failure.
        ASSERT_EQ(deliveries[i].iValueA, deliveries[0].iValueA + static_cast<int>(i)) << i;
        ASSERT_EQ(deliveries[i].iValueB, -2) << i;
    }

    // The stop command comes first and the flow state is switched to stop after it. The wait then
    // holds until the simulator reports the bytes it received with the stop.
    EXPECT_TRUE(Frame().COM_ZMCOMConfgStopMeasure());
    Frame().COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
    ASSERT_TRUE(PumpUntil([this] { return !Events("stop_bytes").empty(); }, STEP_TIMEOUT_MS));
    const std::vector<std::string> stops = Events("stop_bytes");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(Field(stops[0], "count"), "10");
    // The sync flag still being 1 after the stop shows that the engine lost no record framing over
    // the whole stream.
    EXPECT_EQ(Frame().m_bStreamInSync, 1) << "no record was lost";
}

TEST_F(ComPortSimulatorTest, BaudRateChangeRestartsTheSensorAndFindsItAtTheNewRate)
{
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(
        PumpUntil([this] { return !Frame().FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT); }, STEP_TIMEOUT_MS));
    // The flag is cleared before the change, so it can only be set again by a read made after it.
    Frame().m_bSensorConfigRead = false;
    // The test expects baud code 16 to bring the port to 230400, the rate checked on the entry and
    // on the simulator's line.
    ASSERT_TRUE(Frame().COM_ZMCOMConfgSetNewBaudrate(0, 16));
    ASSERT_TRUE(WaitForInitialisation(SEARCH_TIMEOUT_MS));
    const ComPortStruct* pEntry = Com5Entry();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->lComPortBaudrate, 230400);
    EXPECT_EQ(pEntry->iTervaneState, ID_PORT_ACTIVE);
    EXPECT_EQ(Frame().m_sSensor.ucBaudCode, 16);
    EXPECT_EQ(BlockField(2, "baud_code"), "16");
    const std::vector<std::string> written = Events("block_written");
    ASSERT_FALSE(written.empty());
    // Block 2, which holds the baud code, must be the first block the change writes, before the K
    // command that the restart-fault test makes the simulator refuse.
    EXPECT_EQ(Field(written[0], "block"), "2");
    EXPECT_FALSE(Received("K").empty());
    EXPECT_EQ(CSimClient::FindValue(m_sim.GetState(), "line_rate"), "230400");
}

// A sensor that is not up at its new rate when the search after the change looks for it (a slow restart, a
// busy machine) is found by the watch of its port once it is.
TEST_F(ComPortSimulatorTest, BaudRateChangeFindsASensorThatRestartsAfterTheSearch)
{
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(
        PumpUntil([this] { return !Frame().FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT); }, STEP_TIMEOUT_MS));
    // The simulator is told to take 3000 ms for its restart. The sensor then comes up after the
    // search that follows the change, and only the port watch can find it.
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set", "restart_ms": 3000})"));
    Frame().m_bSensorConfigRead = false;
    ASSERT_TRUE(Frame().COM_ZMCOMConfgSetNewBaudrate(0, 16));
    ASSERT_TRUE(WaitForInitialisation(SEARCH_TIMEOUT_MS));
    const ComPortStruct* pEntry = Com5Entry();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->lComPortBaudrate, 230400);
    EXPECT_EQ(pEntry->iTervaneState, ID_PORT_ACTIVE);
    EXPECT_EQ(Frame().m_sSensor.ucBaudCode, 16);
    EXPECT_EQ(CSimClient::FindValue(m_sim.GetState(), "line_rate"), "230400");
}

// A sensor that stores the new rate and refuses, or ignores, its restart still works at the old rate: the
// search after the change finds it there, and one message tells that the new rate is stored, in force from
// the sensor's next start.
class ComPortSimulatorRestartFaultTest : public ComPortSimulatorTest,
                                         public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ComPortSimulatorRestartFaultTest, ABaudRateChangeWhoseRestartIsNotCarriedOutIsTold)
{
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(
        PumpUntil([this] { return !Frame().FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT); }, STEP_TIMEOUT_MS));
    // The parameter arms one fault in the simulator before the change, so the K command is refused
    // or the restart it asks for is skipped.
    ASSERT_TRUE(m_sim.Command(GetParam()));
    // The boxes object is created before the change, so it records every message box the engine
    // shows from here on.
    ScriptedMessageBoxes boxes;
    Frame().m_bSensorConfigRead = false;
    ASSERT_TRUE(Frame().COM_ZMCOMConfgSetNewBaudrate(0, 16));
    ASSERT_TRUE(WaitForInitialisation(SEARCH_TIMEOUT_MS));
    ASSERT_TRUE(PumpUntil([&] { return !boxes.Calls().empty(); }, STEP_TIMEOUT_MS)) << "nothing told";
    CString strText;
    // The expected text is built the way the engine must build it: the string picked by the
    // language offset, formatted with the old rate 115200 that the sensor still works at.
    strText.Format(LoadText(IDS_BAUDRATE_STORED_NOT_APPLIED + Frame().m_iLanguageOffset), 115200);
    EXPECT_EQ(boxes.Calls()[0].strText, strText);
    const ComPortStruct* pEntry = Com5Entry();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->lComPortBaudrate, 115200) << "the rate the sensor works at";
    EXPECT_EQ(pEntry->iTervaneState, ID_PORT_ACTIVE);
    EXPECT_EQ(BlockField(2, "baud_code"), "16") << "stored";
    EXPECT_EQ(CSimClient::FindValue(m_sim.GetState(), "line_rate"), "115200");
    // Only one message is accepted: the search at the old rate must not bring a second, such as a
    // lost-connection report.
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// One case makes the sensor refuse the K command, and the other makes it accept K but not restart.
// Both must end with the same single message.
INSTANTIATE_TEST_SUITE_P(Restart, ComPortSimulatorRestartFaultTest,
                         ::testing::Values(R"({"cmd": "fault", "kind": "nak", "command": "K"})",
                                           R"({"cmd": "fault", "kind": "ignore_restart"})"));

TEST_F(ComPortSimulatorTest, UserCalibrationIsSwitchedOffAndRestored)
{
    // A filled user calibration block makes the sensor start with adjustment 3 instead of the
    // factory 2 seen in the first test.
    ASSERT_TRUE(
        m_sim.Command(R"({"cmd": "set_block", "block": "rotor_user_calib", "fields": {"time": 1710460800, )"
                      R"("gain_a": 33000, "offset_a": -5, "gain_b": 32500, "offset_b": 7, "ctrl_a": 32768, )"
                      R"("ctrl_b": 32768, "digits_a": 20000, "digits_b": 20000, "uncertainty_a": 1200, )"
                      R"("uncertainty_b": 1300}})"));
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_EQ(Frame().m_sSensor.ucAdjustment, 3);
    ASSERT_TRUE(
        PumpUntil([this] { return !Frame().FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT); }, STEP_TIMEOUT_MS));

    Frame().m_bSensorConfigRead = false;
    // Switching the calibration off restarts the sensor, so a fresh initialisation must run before
    // the adjustment reverts to 2.
    ASSERT_TRUE(Frame().COM_ZMCOMConfgUserCalibDeactivate());
    ASSERT_TRUE(WaitForInitialisation(STEP_TIMEOUT_MS)) << "restart and a new initialisation";
    EXPECT_EQ(BlockField(130, "switched_off"), "true");
    EXPECT_EQ(Frame().m_sSensor.ucAdjustment, 2);

    Frame().m_bSensorConfigRead = false;
    ASSERT_TRUE(Frame().COM_ZMCOMConfgUserCalibActivate());
    ASSERT_TRUE(WaitForInitialisation(STEP_TIMEOUT_MS));
    EXPECT_EQ(BlockField(130, "switched_off"), "false");
    // After switching back on, the block's check field must read "0", and the gain read back must
    // be the 33000 stored at the start.
    EXPECT_EQ(BlockField(130, "check"), "0");
    EXPECT_EQ(Frame().m_sSensor.ucAdjustment, 3);
    EXPECT_EQ(Frame().m_sSensor.sUserCalib.iGainA, 33000);
}

TEST_F(ComPortSimulatorTest, SensorThatStopsAnsweringIsReportedLost)
{
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(
        PumpUntil([this] { return !Frame().FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT); }, STEP_TIMEOUT_MS));
    // From here on the simulator answers no command at all, so the new initialisation started
    // below can only end in the lost report.
    ASSERT_TRUE(m_sim.InjectFault("no_answer", "all"));
    ScriptedMessageBoxes boxes;
    Frame().COM_ZMCOMConfgStartInit();
    ExpectConnectionReportedLost(boxes);
}

// A port whose writes fail counts as silent once per pass, when the no-answer timer runs out.
TEST_F(ComPortSimulatorTest, PortWhoseScanWritesFailCountsAsSilentOnce)
{
    // Every write is counted and then reported as failed, so no request reaches the simulator
    // during the search.
    int iWrites = 0;
    Frame().COM_SetWriteSink(
        [&iWrites](const CString&)
        {
            ++iWrites;
            return false;
        });
    // The search is started by the same timer the engine uses, firing after 10 ms.
    Frame().Frame_SetTimer(TIMER_START_SEARCH, 10);
    ASSERT_TRUE(PumpUntil([this] { return Frame().Has("StartUp_ShowSearchFailed"); }, SEARCH_TIMEOUT_MS));
    // Each failed write must lead to exactly one no-answer trace, when the timer of that pass runs
    // out, and never to a second one from the write failure itself.
    EXPECT_EQ(Traced("ZMQBXUSBTQ5_PortDoesNotAnswer"), static_cast<size_t>(iWrites))
        << "one failed write and one no-answer per pass";
    EXPECT_GE(iWrites, 2) << "COM5 at 115200 and at 230400";
    EXPECT_EQ(Frame().Count("StartUp_ShowSearchFailed"), 1);
    const ComPortStruct* pEntry = Com5Entry();
    ASSERT_NE(pEntry, nullptr);
    // After both passes the port entry keeps the no-answer state, and the failed-search screen was
    // shown once.
    EXPECT_EQ(pEntry->iTervaneState, ID_PORT_NO_ANSWER);
}
