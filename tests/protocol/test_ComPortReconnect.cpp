// A sensor lost at any point is found again without the operator once its port is back: while it is away
// the watch only looks at the ports (no search runs), its return brings one quiet search (no wait cursor,
// no progress) and the connection, and the search a device arrival puts off does not run a second time.
#include "FakeLineFrameFixture.h"

#include "support/ScriptedMessageBoxes.h"

#include <functional>

using namespace protocol_test;

namespace
{
const char* const SENSOR_KEY = "COM7   Fake sensor";

class ReconnectTest : public FakeLineFrameTest
{
protected:
    void SetUp() override
    {
        FakeLineFrameTest::SetUp();
        m_pLine->m_sensors = {KnownSensor(SENSOR_KEY, SENSOR_ADDRESS, 4711)};
    }
    void Plug(bool bPlugged) { m_pLine->m_sensors[0].bPlugged = bPlugged; }
    bool Ready() { return m_frame.COM_IsSensorReady() && !m_frame.COM_IsSearchRunning(); }
    int Searches() const { return m_frame.Count("Connection_FillPortList"); }
    // Calls logged since the entry count nFrom.
    int CountSince(size_t nFrom, const std::string& strCall) const
    {
        int n = 0;
        for (size_t i = nFrom; i < m_frame.m_log.size(); ++i)
            n += m_frame.m_log[i].rfind(strCall, 0) == 0;
        return n;
    }
    // The loss handled: no search runs, no port is open, and the watch looks for the sensor.
    bool LossHandled()
    {
        return PumpUntil(
            [this] {
                return !m_frame.COM_IsSearchRunning() && !m_frame.COM_IsPortOpen() &&
                       m_frame.COM_IsWatchingForSensor();
            },
            SEARCH_TIMEOUT_MS);
    }
};

// How the sensor is lost: unplugged while the engine did one thing or another.
struct Loss
{
    const char* pszName;
    bool bConnectedFirst;
    std::function<void(CComPortTestFrame&, FakeSensor&)> lose;
};

const Loss LOSSES[] = {
    {"Idle", true,
     [](CComPortTestFrame& frame, FakeSensor& sensor)
     {
         // Its next request cannot be written.
         sensor.bPlugged = false;
         frame.COM_SingleShot();
     }},
    {"DuringTheOperatorsSearch", true,
     [](CComPortTestFrame& frame, FakeSensor& sensor)
     {
         frame.COM_CheckConnectionIfQbxUsbTyp(0);
         sensor.bPlugged = false;
     }},
    {"DuringTheStartUpSearch", false,
     [](CComPortTestFrame& frame, FakeSensor& sensor)
     {
         frame.COM_CheckConnectionIfQbxUsbTyp(4);
         sensor.bPlugged = false;
     }},
    {"DuringAnInitialisationsConfigurationRead", true,
     [](CComPortTestFrame& frame, FakeSensor& sensor)
     {
         frame.COM_ZMCOMConfgStartInit();
         sensor.bPlugged = false;
     }},
};

class ReconnectAfterLoss : public ReconnectTest, public ::testing::WithParamInterface<Loss>
{
};
} // namespace

TEST_P(ReconnectAfterLoss, FoundAgainByOneQuietSearchOnceItsPortIsBack)
{
    const Loss& loss = GetParam();
    ScriptedMessageBoxes boxes;
    if (loss.bConnectedFirst)
    {
        ASSERT_TRUE(SearchAndConnect());
    }
    loss.lose(m_frame, m_pLine->m_sensors[0]);
    ASSERT_TRUE(LossHandled());

    // Away: the watch opens the lost port now and then; no search runs.
    const int iSearches = Searches();
    const int iProbes = m_pLine->m_iOpenProbes;
    ASSERT_TRUE(PumpUntil([&] { return m_pLine->m_iOpenProbes >= iProbes + 2; }, SEARCH_TIMEOUT_MS));
    EXPECT_EQ(Searches(), iSearches) << "no search while the port is away";
    ASSERT_TRUE(m_frame.FrameTimerRuns(TIMER_LINE_SEARCH));

    // Back: one quiet search connects it, and the watch ends.
    const size_t nLogBefore = m_frame.m_log.size();
    const int iConnected = m_frame.Count("Panel_OnSensorConnected");
    Plug(true);
    ASSERT_TRUE(
        PumpUntil([this] { return Ready() && !m_frame.COM_IsWatchingForSensor(); }, SEARCH_TIMEOUT_MS));
    EXPECT_EQ(Searches(), iSearches + 1);
    EXPECT_GT(m_frame.Count("Panel_OnSensorConnected"), iConnected);
    EXPECT_EQ(CountSince(nLogBefore, "Frame_BeginWaitCursor"), 0) << "no wait cursor";
    for (const char* pszProgress :
         {"StartUp_InitSearchProgress", "StartUp_SetSearchedPort", "StartUp_AdvanceSearchProgress"})
        EXPECT_EQ(CountSince(nLogBefore, pszProgress), 0) << "no progress shown";
    EXPECT_EQ(CountSince(nLogBefore, "Frame_ShowMainWindow"), loss.bConnectedFirst ? 0 : 1);
    EXPECT_FALSE(m_frame.FrameTimerRuns(TIMER_LINE_SEARCH));
    EXPECT_EQ(m_frame.COM_GetPortDisplayName(), SENSOR_KEY);
}

INSTANTIATE_TEST_SUITE_P(Losses, ReconnectAfterLoss, ::testing::ValuesIn(LOSSES),
                         [](const ::testing::TestParamInfo<Loss>& info)
                         { return std::string(info.param.pszName); });

// An arrival's search, put off by 2.5 s, and the watch are one mechanism: the port back, one search
// connects the sensor, and the arrival's search then leaves its port open.
TEST_F(ReconnectTest, TheArrivalsPutOffSearchDoesNotRunOnceTheSensorIsReady)
{
    ASSERT_TRUE(SearchAndConnect());
    Plug(false);
    m_frame.COM_SingleShot();
    ASSERT_TRUE(LossHandled());
    const int iSearches = Searches();
    const size_t nLogBefore = m_frame.m_log.size();

    // The device arrives again, as the frame tells it once the device list has settled.
    Plug(true);
    m_frame.m_COM_bDeviceIsArrivedJustOneOfIt = true;
    m_frame.COM_SearchInBackground();
    ASSERT_TRUE(m_frame.PanelTimerRuns(TIMER_PANEL_DEFERRED_SEARCH));
    ASSERT_TRUE(PumpUntil([this] { return Ready() && !m_frame.PanelTimerRuns(TIMER_PANEL_DEFERRED_SEARCH); },
                          SEARCH_TIMEOUT_MS));
    EXPECT_EQ(Searches(), iSearches + 1) << "one search per replug";
    EXPECT_EQ(m_frame.COM_GetPortDisplayName(), SENSOR_KEY) << "the sensor's port stays open";
    EXPECT_EQ(CountSince(nLogBefore, "Frame_BeginWaitCursor"), 0) << "no wait cursor";
}

// Devices coming and going while a sensor is ready leave its port open; the port list is marked as
// outdated instead.
TEST_F(ReconnectTest, ABackgroundSearchLeavesTheReadySensorsPortOpen)
{
    ASSERT_TRUE(SearchAndConnect());
    const int iSearches = Searches();
    m_frame.COM_SearchInBackground();
    EXPECT_TRUE(m_frame.m_bPortListOutdated);
    EXPECT_TRUE(Ready());
    EXPECT_EQ(Searches(), iSearches);
}
