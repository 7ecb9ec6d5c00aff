// A sensor lost at any point is found again without the operator once its port is back: while it is away
// the watch only looks at the ports (no search runs), its return brings one quiet search (no wait cursor,
// no progress) and the connection, and the search a device arrival puts off does not run a second time.
// A sensor whose port is back but that does not answer its initialisation is searched for again quietly
// (no box) at a slowing pace, and found once it answers.
#include "FakeLineFrameFixture.h"

#include "framework/CMessageBoxQueue.h"
#include "framework/CWinApp.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ProtocolTexts.h"
#include "support/ScriptedMessageBoxes.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace protocol_test;

namespace
{
const char* const SENSOR_KEY = "COM7   Fake sensor";
// Longer than what is due under a box.
constexpr unsigned DUE_TIMEOUT_MS = 10000;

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
    // No search runs, no port is open, and the watch looks for the sensor.
    bool Watching()
    {
        return !m_frame.COM_IsSearchRunning() && !m_frame.COM_IsPortOpen() &&
               m_frame.COM_IsWatchingForSensor();
    }
    bool LossHandled()
    {
        return PumpUntil([this] { return Watching(); }, SEARCH_TIMEOUT_MS);
    }
    // Lost while idle; the watch's looks are then the test's (Look), not its timer's.
    bool LoseWhileIdle()
    {
        Plug(false);
        m_frame.COM_SingleShot();
        if (!LossHandled())
            return false;
        m_frame.CWnd::KillTimer(TIMER_LINE_SEARCH);
        return true;
    }
    void Look() { m_frame.COM_OnTimer(TIMER_LINE_SEARCH); }
    // Looks until one starts a search (at most iMost); the looks it took.
    int LooksToSearch(int iMost)
    {
        const int iSearches = Searches();
        int iLooks = 0;
        while (Searches() == iSearches && iLooks < iMost)
        {
            Look();
            ++iLooks;
        }
        return iLooks;
    }
    // The initialisation after a search was given up: the panel shows the loss, and the watch waits.
    bool InitGivenUp(int iResetsBefore)
    {
        return PumpUntil(
            [&]
            {
                return m_frame.Count("Panel_ResetToDisconnected") > iResetsBefore && Watching() &&
                       m_frame.COM_GetZMCOMConfgFlow() == ZM_STOP_MEASURE;
            },
            SEARCH_TIMEOUT_MS);
    }
    FakeSensor& Sensor() { return m_pLine->m_sensors[0]; }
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

// Back, but answering only the search's address scan, not the status request of its initialisation: each
// search ends without a box (the reason goes to the trace) and without a wait cursor, and the watch, the
// one that runs since the loss, searches again after pauses that grow; once the sensor answers, the next
// search connects it.
TEST_F(ReconnectTest, ASensorThatAnswersOnlyTheSearchIsSearchedAgainQuietlyAtASlowingPace)
{
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(LoseWhileIdle());
    const size_t nLogBefore = m_frame.m_log.size();
    Sensor().bAnswersStatusAlone = false;
    Plug(true);
    std::vector<int> looks;
    for (int iSearch = 0; iSearch < 5; ++iSearch)
    {
        const int iResets = m_frame.Count("Panel_ResetToDisconnected");
        looks.push_back(LooksToSearch(CPortWatch::MAX_PAUSE_LOOKS + 1));
        ASSERT_TRUE(InitGivenUp(iResets)) << "search " << iSearch;
    }
    EXPECT_EQ(looks, (std::vector<int>{1, 1, 2, 4, 8})) << "at once for the port back, then slower";
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().strText.GetString();
    EXPECT_EQ(CountSince(nLogBefore, "Frame_SetTimer " + std::to_string(TIMER_LINE_SEARCH)), 0)
        << "the watch of the loss goes on, no other";
    EXPECT_EQ(CountSince(nLogBefore, "Frame_BeginWaitCursor"), 0);
    const auto traced = [this](const char* pszText)
    {
        return std::any_of(m_frame.m_traces.begin(), m_frame.m_traces.end(),
                           [&](const CString& str) { return str.Find(pszText) >= 0; });
    };
    EXPECT_TRUE(traced("keine Meldung"));

    Sensor().bAnswersStatusAlone = true;
    EXPECT_EQ(LooksToSearch(CPortWatch::MAX_PAUSE_LOOKS + 1), CPortWatch::PauseLooks(4));
    ASSERT_TRUE(PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS));
    Look();
    EXPECT_FALSE(m_frame.COM_IsWatchingForSensor()) << "the watch ends with the sensor ready";
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(m_frame.COM_GetPortDisplayName(), SENSOR_KEY);
}

// The connection ends the watch at once, also when a run starts before the watch's next look (its looks
// wait during a run): the sensor lost again and back before the watch has looked, its port is searched at
// the first look, not after the longest pause that the searches of the earlier loss had reached.
TEST_F(ReconnectTest, TheNextLossIsWatchedAfreshAfterAConnectionARunFollowedAtOnce)
{
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(LoseWhileIdle());
    Sensor().bAnswersStatusAlone = false;
    Plug(true);
    for (int iSearch = 0; iSearch < 5; ++iSearch)
    {
        const int iResets = m_frame.Count("Panel_ResetToDisconnected");
        LooksToSearch(CPortWatch::MAX_PAUSE_LOOKS + 1);
        ASSERT_TRUE(InitGivenUp(iResets)) << "search " << iSearch;
    }
    Sensor().bAnswersStatusAlone = true;
    ASSERT_EQ(LooksToSearch(CPortWatch::MAX_PAUSE_LOOKS + 1), CPortWatch::MAX_PAUSE_LOOKS);
    ASSERT_TRUE(PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS));
    EXPECT_FALSE(m_frame.COM_IsWatchingForSensor()) << "ended by the connection";
    m_frame.m_bRunning = true;
    Look();
    m_frame.m_bRunning = false;

    ASSERT_TRUE(LoseWhileIdle());
    Plug(true);
    EXPECT_EQ(LooksToSearch(CPortWatch::MAX_PAUSE_LOOKS + 1), 1) << "the port back is searched at once";
    ASSERT_TRUE(PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS));
    EXPECT_TRUE(boxes.Calls().empty());
}

// While a run is under way, also once it is stopped until its last records have come, the watch starts no
// search on the line; it does at its first look after the run's end.
TEST_F(ReconnectTest, TheWatchSearchesOnlyOnceARunHasEnded)
{
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(LoseWhileIdle());
    Plug(true);
    const int iSearches = Searches();
    for (const bool bRunning : {true, false})
    {
        m_frame.m_bRunning = bRunning;
        m_frame.m_bRecordsToCome = !bRunning;
        for (int i = 0; i < CPortWatch::MAX_PAUSE_LOOKS; ++i)
            Look();
        EXPECT_EQ(Searches(), iSearches) << (bRunning ? "while it runs" : "in its tail");
    }
    m_frame.m_bRecordsToCome = false;
    EXPECT_EQ(LooksToSearch(CPortWatch::MAX_PAUSE_LOOKS), 1);
    ASSERT_TRUE(PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS));
}

// The operator's search asked for in a run's tail (Update) would take the run's line: it runs once the run
// has ended, after the deferral's pause.
TEST_F(ReconnectTest, TheOperatorsSearchWaitsForTheRunsEnd)
{
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(SearchAndConnect());
    for (bool CTestComPortHost::*pbHolds :
         {&CTestComPortHost::m_bRecordsToCome, &CTestComPortHost::m_bRepeatDue})
    {
        SCOPED_TRACE(pbHolds == &CTestComPortHost::m_bRecordsToCome ? "the run's tail" : "a cycle's repeat");
        const int iSearches = Searches();
        m_frame.COM_MarkAllPortsForSearch(0);
        m_frame.*pbHolds = true;
        m_frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH_ALL_PORTS);
        EXPECT_EQ(Searches(), iSearches);
        EXPECT_TRUE(m_frame.PanelTimerRuns(TIMER_PANEL_DEFERRED_SEARCH));
        m_frame.COM_RunDeferredSearch();
        EXPECT_EQ(Searches(), iSearches);
        EXPECT_TRUE(m_frame.PanelTimerRuns(TIMER_PANEL_DEFERRED_SEARCH)) << "looked at again";
        m_frame.*pbHolds = false;
        m_frame.COM_RunDeferredSearch();
        EXPECT_EQ(Searches(), iSearches + 1);
        EXPECT_TRUE(std::all_of(m_frame.m_sComPortPrev.begin(), m_frame.m_sComPortPrev.end(),
                                [](const ComPortStruct& entry) { return entry.iSearch == 1; }))
            << "all ports, as asked";
        EXPECT_TRUE(PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS));
    }
}

// The operator's search keeps its message when the sensor it found does not answer the initialisation;
// while the message is up the watch starts no search; afterwards it searches quietly, with no second box.
TEST_F(ReconnectTest, TheOperatorsSearchKeepsItsMessageAndTheWatchWaitsWhileItIsUp)
{
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(LoseWhileIdle());
    Sensor().bAnswersStatusAlone = false;
    Plug(true);
    std::vector<std::string> texts;
    int iSearchesUnderBox = -1;
    AFX_MSGBOX_HOOK previousHook = AfxSetMessageBoxHook(
        [&](HWND, LPCSTR pszText, LPCSTR, UINT)
        {
            texts.push_back(pszText);
            const int iSearches = Searches();
            for (int i = 0; i < CPortWatch::MAX_PAUSE_LOOKS; ++i)
                Look();
            iSearchesUnderBox = Searches() - iSearches;
            return IDOK;
        });
    const int iResets = m_frame.Count("Panel_ResetToDisconnected");
    m_frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH);
    const bool bGivenUp = InitGivenUp(iResets);
    const int iAfterBox = LooksToSearch(CPortWatch::MAX_PAUSE_LOOKS);
    const bool bQuietGivenUp = InitGivenUp(iResets + 1);
    AfxSetMessageBoxHook(std::move(previousHook));
    ASSERT_TRUE(bGivenUp);
    ASSERT_EQ(texts.size(), 1u) << "one message, the operator's";
    EXPECT_NE(texts[0].find("USB"), std::string::npos) << texts[0];
    EXPECT_EQ(iSearchesUnderBox, 0);
    EXPECT_EQ(iAfterBox, 1) << "the watch searches once the message is answered";
    EXPECT_TRUE(bQuietGivenUp);
}

// An interface that is not supported, plugged in where the sensor was lost: the quiet search that finds it
// has the panel say so; the watch's later searches of the port at its pace and the search of a device
// arrival do not say it again while it stays plugged in, but once it has gone and come back it is told
// again, and the operator's search tells it every time.
TEST_F(ReconnectTest, AnUnsupportedInterfaceFoundQuietlyIsToldOnceWhileItStaysPluggedIn)
{
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(LoseWhileIdle());
    Sensor().strStatusData = Bytes("4F 63 05 05 85 83 01 02 03 04 05 06 07 1E");
    Plug(true);
    const auto told = [this] { return m_frame.Count("Panel_OnSensorNotSupported rev 5"); };
    const auto searchOnce = [this](int iMostLooks)
    {
        const int iLooks = LooksToSearch(iMostLooks);
        return iLooks <= iMostLooks && SearchToTheEnd();
    };
    ASSERT_TRUE(searchOnce(1)) << "the port back is searched at once";
    EXPECT_EQ(told(), 1);
    const int iSearches = Searches();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(searchOnce(CPortWatch::MAX_PAUSE_LOOKS)) << "paced search " << i;
    m_frame.COM_SearchInBackground();
    ASSERT_TRUE(SearchToTheEnd());
    EXPECT_EQ(Searches(), iSearches + 4);
    EXPECT_EQ(told(), 1) << "not again while it stays plugged in, nor for a device arrival";

    Plug(false);
    Look();
    Plug(true);
    ASSERT_TRUE(searchOnce(1));
    EXPECT_EQ(told(), 2) << "gone and back";

    m_frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH);
    ASSERT_TRUE(SearchToTheEnd());
    EXPECT_EQ(told(), 3) << "the operator's search";
    EXPECT_FALSE(m_frame.COM_IsPortOpen());
    EXPECT_EQ(boxes.Calls().size(), 3u) << "each told by one box";
}

// Two interfaces that are not supported, where the sensor was lost: one message names one port, and only
// that port counts as told; so the quiet searches tell each once, one after the other, and then nothing.
TEST_F(ReconnectTest, TwoUnsupportedInterfacesFoundQuietlyAreToldOnceEach)
{
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(LoseWhileIdle());
    Sensor().strStatusData = Bytes("4F 63 05 05 85 83 01 02 03 04 05 06 07 1E");
    Plug(true);
    FakeSensor second = Sensor();
    second.strKey = "COM8   Fake interface";
    m_pLine->m_sensors.push_back(second);
    const auto told = [this] { return m_frame.Count("Panel_OnSensorNotSupported rev 5"); };
    for (int iSearch = 1; iSearch <= 3; ++iSearch)
    {
        m_frame.COM_SearchInBackground();
        ASSERT_TRUE(SearchToTheEnd()) << "search " << iSearch;
        EXPECT_EQ(told(), std::min(iSearch, 2)) << "after search " << iSearch;
    }
    EXPECT_EQ(boxes.Calls().size(), 2u);
}

// Found again by a quiet search with a second sensor on its bus: it is connected, and the operator is told
// by one box that one sensor per bus is supported; the connection ends the watch, so nothing repeats it.
// Found again quietly while its port stays plugged in (the frame's search after a loss), it is not told
// again; once the port has gone and come back it is, and the operator's search tells it every time.
TEST_F(ReconnectTest, ASecondSensorOnTheBusOfASensorFoundQuietlyIsToldOnce)
{
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(boxes.Calls().empty());
    ASSERT_TRUE(LoseWhileIdle());
    Sensor().extraAddresses = {SENSOR_ADDRESS + 1};
    Plug(true);
    ASSERT_EQ(LooksToSearch(1), 1);
    ASSERT_TRUE(PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS));
    for (int i = 0; i < CPortWatch::MAX_PAUSE_LOOKS; ++i)
        Look();
    EXPECT_FALSE(m_frame.COM_IsWatchingForSensor());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const std::string strText = boxes.Calls()[0].strText.GetString();
    EXPECT_NE(strText.find("COM7"), std::string::npos) << strText;
    const CString strIntro = LoadText(IDS_ONE_SENSOR_PER_BUS + m_frame.Frame_GetLanguageOffset());
    EXPECT_EQ(strText.rfind(strIntro.GetString(), 0), 0u) << strText;

    const auto connectedAgain = [this](int iSearches)
    { return PumpUntil([&] { return Ready() && Searches() == iSearches; }, SEARCH_TIMEOUT_MS); };
    for (int i = 0; i < 2; ++i)
    {
        const int iSearches = Searches();
        m_frame.COM_SearchAfterLoss();
        ASSERT_TRUE(connectedAgain(iSearches + 1)) << "quiet reconnection " << i;
    }
    EXPECT_EQ(boxes.Calls().size(), 1u) << "not again while the port stays plugged in";

    ASSERT_TRUE(LoseWhileIdle());
    Look();
    Plug(true);
    ASSERT_EQ(LooksToSearch(1), 1);
    ASSERT_TRUE(connectedAgain(Searches()));
    EXPECT_EQ(boxes.Calls().size(), 2u) << "gone and back";

    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(LoseWhileIdle());
        Plug(true);
        const int iSearches = Searches();
        m_frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH);
        ASSERT_TRUE(connectedAgain(iSearches + 1)) << "the operator's search " << i;
    }
    ASSERT_EQ(boxes.Calls().size(), 4u) << "every search of the operator's";
    for (const MessageBoxCall& call : boxes.Calls())
        EXPECT_EQ(call.strText.GetString(), strText);
}

// A box of the engine is answered while the devices change: what a removal or an arrival would start waits
// for the answer and runs as quietly as it was asked for. The box comes once the search or initialisation
// that brought it is settled (no quiet state left, the closing single shot armed), and the frame's
// messages go on meanwhile, as in a box's loop: what is due runs under the box before the operator acts
// (the initialisation's closing single shot, its answer read; after a search that connected nothing,
// nothing is, the watch's looks being the test's). Afterwards one quiet search: no wait cursor, no further
// box (neither a second "not supported" for the port told, nor the unstable connection of a sensor that
// does not answer its initialisation). The operator's Update asked for under the box stays loud when a
// quiet request merges with it while it is put off: one search, with the wait cursor and the progress,
// which tells the interface again.
struct BoxAnswered
{
    const char* pszName;
    bool bSeveralSensors;
    // What the operator does before answering: the devices change.
    std::function<void(CComPortTestFrame&, FakeSensor&)> change;
    // After the answer, while the search put off waits for its pause: a quiet request.
    std::function<void(CComPortTestFrame&)> whileDeferred = nullptr;
    // The search after the answer is the operator's.
    bool bLoud = false;
};

const BoxAnswered BOXES_ANSWERED[] = {
    {"NotSupportedWhileTheInterfaceIsReplugged", false,
     [](CComPortTestFrame& frame, FakeSensor& sensor)
     {
         sensor.bPlugged = false;
         frame.COM_SearchInBackground();
         sensor.bPlugged = true;
         frame.m_COM_bDeviceIsArrivedJustOneOfIt = true;
         frame.COM_SearchInBackground();
     }},
    {"NotSupportedWhileASensorIsPluggedInInstead", false,
     [](CComPortTestFrame& frame, FakeSensor& sensor)
     {
         sensor.strStatusData = FakeSensor().strStatusData;
         sensor.bAnswersStatusAlone = false;
         frame.m_COM_bDeviceIsArrivedJustOneOfIt = true;
         frame.COM_SearchInBackground();
     }},
    {"SeveralSensorsWhileTheSensorIsUnplugged", true,
     [](CComPortTestFrame& frame, FakeSensor& sensor)
     {
         sensor.bPlugged = false;
         frame.COM_NoteLostPort();
         frame.COM_SearchAfterLoss();
         // The connection ended the watch; the one of this loss looks when the test does, too.
         frame.CWnd::KillTimer(TIMER_LINE_SEARCH);
         sensor.extraAddresses.clear();
         sensor.bAnswersStatusAlone = false;
         sensor.bPlugged = true;
     }},
    {"TheOperatorsUpdateStaysLoudWhenAnArrivalJoinsIt", false,
     [](CComPortTestFrame& frame, FakeSensor&) { frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH); },
     [](CComPortTestFrame& frame)
     {
         frame.m_COM_bDeviceIsArrivedJustOneOfIt = true;
         frame.COM_SearchInBackground();
     },
     true},
};

class ReconnectBoxAnswered : public ReconnectTest, public ::testing::WithParamInterface<BoxAnswered>
{
};

TEST_P(ReconnectBoxAnswered, TheSearchesAskedForMeanwhileWaitAndRunAsQuietlyAsAskedFor)
{
    const BoxAnswered& box = GetParam();
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(LoseWhileIdle());
    if (box.bSeveralSensors)
        Sensor().extraAddresses = {SENSOR_ADDRESS + 1};
    else
        Sensor().strStatusData = Bytes("4F 63 05 05 85 83 01 02 03 04 05 06 07 1E");
    Plug(true);

    std::vector<std::string> texts;
    bool bSettled = false;
    bool bDueRan = false;
    int iSearchesUnderBox = -1;
    size_t nLogAtAnswer = 0;
    AFX_MSGBOX_HOOK previousHook = AfxSetMessageBoxHook(
        [&](HWND, LPCSTR pszText, LPCSTR, UINT)
        {
            texts.push_back(pszText);
            if (texts.size() > 1)
                return IDOK;
            bSettled = !m_frame.COM_IsQuiet() &&
                       (!box.bSeveralSensors || m_frame.FrameTimerRuns(TIMER_INIT_DONE_SINGLE_SHOT));
            bDueRan = !box.bSeveralSensors || PumpUntil(InitSingleShotAnswered(), DUE_TIMEOUT_MS);
            const int iSearches = Searches();
            box.change(m_frame, Sensor());
            PumpUntil([this] { return !m_frame.PanelTimerRuns(TIMER_PANEL_DEFERRED_SEARCH); },
                      SEARCH_TIMEOUT_MS);
            iSearchesUnderBox = Searches() - iSearches;
            nLogAtAnswer = m_frame.m_log.size();
            return IDOK;
        });
    const int iSearches = Searches();
    Look();
    const bool bAnswered = PumpUntil([&] { return !texts.empty(); }, SEARCH_TIMEOUT_MS);
    const bool bDeferred = m_frame.PanelTimerRuns(TIMER_PANEL_DEFERRED_SEARCH);
    if (box.whileDeferred && bDeferred)
        box.whileDeferred(m_frame);
    const bool bSearchedAfter = PumpUntil(
        [&]
        {
            return Searches() > iSearches + 1 && Watching() && m_frame.COM_IsActionAllowed() &&
                   !m_frame.PanelTimerRuns(TIMER_PANEL_DEFERRED_SEARCH) && !CMessageBoxQueue::Get().IsBusy();
        },
        SEARCH_TIMEOUT_MS);
    AfxSetMessageBoxHook(std::move(previousHook));
    ASSERT_TRUE(bAnswered);
    EXPECT_TRUE(bSettled) << "settled before the box";
    EXPECT_TRUE(bDueRan) << "what was due ran under the box";
    EXPECT_EQ(iSearchesUnderBox, 0) << "no search under the box";
    EXPECT_TRUE(bDeferred) << "the search asked for under the box is put off";
    ASSERT_TRUE(bSearchedAfter);
    EXPECT_EQ(Searches(), iSearches + 2) << "one search after the answer";
    const int iOperators = box.bLoud ? 1 : 0;
    ASSERT_EQ(texts.size(), 1u + iOperators) << texts.back();
    EXPECT_EQ(texts.back(), texts.front());
    for (const char* pszLoud : {"Frame_BeginWaitCursor", "StartUp_InitSearchProgress"})
        EXPECT_EQ(CountSince(nLogAtAnswer, pszLoud), iOperators) << pszLoud;
    EXPECT_EQ(m_frame.Count("Panel_OnSensorNotSupported"), box.bSeveralSensors ? 0 : 1 + iOperators);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ReconnectBoxAnswered, ::testing::ValuesIn(BOXES_ANSWERED),
                         [](const ::testing::TestParamInfo<BoxAnswered>& info)
                         { return std::string(info.param.pszName); });

// A search that a device change asks for while a message is up runs once, when the put-off armed at the
// answer has run out (2.5 s), for an arrival as for a removal: the arrival's own put-off is not added to it.
struct DeviceChangeUnderABox
{
    const char* pszName;
    std::function<void(CComPortTestFrame&)> change;
};

const DeviceChangeUnderABox DEVICE_CHANGES_UNDER_A_BOX[] = {
    {"Arrival",
     [](CComPortTestFrame& frame)
     {
         // As the frame tells it once the device list has settled.
         frame.m_COM_bDeviceIsArrivedJustOneOfIt = true;
         frame.COM_SearchInBackground();
     }},
    {"Removal", [](CComPortTestFrame& frame) { frame.COM_SearchInBackground(); }},
};

class SearchAfterTheAnswer : public ReconnectTest, public ::testing::WithParamInterface<DeviceChangeUnderABox>
{
};

TEST_P(SearchAfterTheAnswer, RunsWhenThePutOffArmedAtTheAnswerRunsOut)
{
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(LoseWhileIdle());
    Plug(true);
    const int iSearches = Searches();
    int iSearchesUnderBox = -1;
    size_t nLogAtAnswer = 0;
    AFX_MSGBOX_HOOK previousHook = AfxSetMessageBoxHook(
        [&](HWND, LPCSTR, LPCSTR, UINT)
        {
            GetParam().change(m_frame);
            iSearchesUnderBox = Searches() - iSearches;
            nLogAtAnswer = m_frame.m_log.size();
            return IDOK;
        });
    AfxPostMessageBox("A message of the program");
    const bool bAnswered = PumpUntil([&] { return nLogAtAnswer > 0; }, SEARCH_TIMEOUT_MS);
    const auto putOff = m_frame.m_panelTimers.find(TIMER_PANEL_DEFERRED_SEARCH);
    const UINT uiPutOffMs = putOff != m_frame.m_panelTimers.end() ? putOff->second : 0;
    const bool bConnected = PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS);
    AfxSetMessageBoxHook(std::move(previousHook));
    ASSERT_TRUE(bAnswered);
    EXPECT_EQ(iSearchesUnderBox, 0) << "no search under the box";
    EXPECT_EQ(uiPutOffMs, 2500u) << "armed at the answer";
    ASSERT_TRUE(bConnected);
    EXPECT_EQ(Searches(), iSearches + 1);
    // Nothing armed it again between the answer and the search's start.
    const auto searchStart = std::find(m_frame.m_log.begin() + static_cast<std::ptrdiff_t>(nLogAtAnswer),
                                       m_frame.m_log.end(), std::string("Connection_FillPortList"));
    ASSERT_NE(searchStart, m_frame.m_log.end());
    EXPECT_EQ(std::count(m_frame.m_log.begin() + static_cast<std::ptrdiff_t>(nLogAtAnswer), searchStart,
                         "Panel_SetTimer " + std::to_string(TIMER_PANEL_DEFERRED_SEARCH)),
              1);
}

INSTANTIATE_TEST_SUITE_P(DeviceChanges, SearchAfterTheAnswer, ::testing::ValuesIn(DEVICE_CHANGES_UNDER_A_BOX),
                         [](const ::testing::TestParamInfo<DeviceChangeUnderABox>& info)
                         { return std::string(info.param.pszName); });

// Before a first sensor, a search that finds only an interface that is not supported opens no box and
// leaves the panel alone: the start-up dialog says the search failed (the connection list is not refilled
// before a first sensor), also when the operator searches again from the dialog.
TEST_F(ReconnectTest, TheStartUpSearchTellsAnUnsupportedInterfaceInItsDialogOnly)
{
    ScriptedMessageBoxes boxes;
    Sensor().strStatusData = Bytes("4F 63 05 05 85 83 01 02 03 04 05 06 07 1E");
    for (int iSearch = 1; iSearch <= 2; ++iSearch)
    {
        SCOPED_TRACE(iSearch);
        if (iSearch == 1)
            m_frame.Frame_SetTimer(TIMER_START_SEARCH, 10);
        else
            m_frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH);
        ASSERT_TRUE(PumpUntil([&] { return m_frame.Count("StartUp_ShowSearchFailed") == iSearch; },
                              SEARCH_TIMEOUT_MS));
        ASSERT_TRUE(SearchToTheEnd());
    }
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().strText.GetString();
    for (const char* pszPanel : {"Panel_OnSensorNotSupported", "Panel_ResetToDisconnected",
                                 "Panel_OnSensorDisconnected", "Frame_ShowMainWindow"})
        EXPECT_EQ(m_frame.Count(pszPanel), 0) << pszPanel;
    EXPECT_FALSE(m_frame.COM_IsPortOpen());
}

// An interface that is not supported, met by a search that connects a supported sensor (the start-up
// search, the operator's Update), is not told while that sensor is connected. Once the sensor has gone,
// the first search that connects none tells it, once: a port counts as told only when its message was.
struct MetBesideASensor
{
    const char* pszName;
    // The search that meets it is the operator's Update after the start, not the start-up search.
    bool bOnUpdate;
};

const MetBesideASensor MET_BESIDE_A_SENSOR[] = {{"AtTheStart", false}, {"OnUpdate", true}};

class UnsupportedBesideASensor : public ReconnectTest, public ::testing::WithParamInterface<MetBesideASensor>
{
protected:
    void SetUp() override
    {
        ReconnectTest::SetUp();
        FakeSensor interface;
        interface.strKey = "COM8   Fake interface";
        interface.strStatusData = Bytes("4F 63 05 05 85 83 01 02 03 04 05 06 07 1E");
        m_pLine->m_sensors.push_back(interface);
    }
    FakeSensor& Interface() { return m_pLine->m_sensors[1]; }
    // Runs the search that meets the interface and connects the sensor; true once it is connected.
    bool Meet()
    {
        if (!GetParam().bOnUpdate)
            return SearchAndConnect();
        Interface().bPlugged = false;
        if (!SearchAndConnect())
            return false;
        Interface().bPlugged = true;
        const int iSearches = Searches();
        m_frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH);
        return PumpUntil([&] { return Searches() > iSearches && Ready(); }, SEARCH_TIMEOUT_MS);
    }
};

TEST_P(UnsupportedBesideASensor, IsToldOnceByTheFirstSearchThatConnectsNone)
{
    ScriptedMessageBoxes boxes;
    const auto told = [this] { return m_frame.Count("Panel_OnSensorNotSupported rev 5"); };
    ASSERT_TRUE(Meet());
    ASSERT_EQ(m_frame.m_sComPort.at(1).iTervaneState, ID_PORT_WRONG_DEVICE) << "met by that search";
    EXPECT_EQ(told(), 0) << "not while the sensor is connected";

    // Gone: the frame searches again quietly, and the search connects none.
    ASSERT_TRUE(LoseWhileIdle());
    m_frame.COM_SearchAfterLoss();
    ASSERT_TRUE(SearchToTheEnd());
    EXPECT_FALSE(m_frame.COM_IsPortOpen());
    EXPECT_EQ(told(), 1) << "told by the first search that connects none";

    m_frame.COM_SearchInBackground();
    ASSERT_TRUE(SearchToTheEnd());
    EXPECT_EQ(told(), 1) << "not again while it stays plugged in";
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MetBy, UnsupportedBesideASensor, ::testing::ValuesIn(MET_BESIDE_A_SENSOR),
                         [](const ::testing::TestParamInfo<MetBesideASensor>& info)
                         { return std::string(info.param.pszName); });

// The watch opens only listed ports: the lost sensor's port, gone from the list with its adapter, is opened
// neither at the loss nor at the looks; listed again, it is opened at the next look, which searches, and the
// sensor back on it is connected.
TEST_F(ReconnectTest, TheLostPortIsOpenedOnlyWhileItIsListed)
{
    ASSERT_TRUE(SearchAndConnect());
    const int iProbes = m_pLine->m_iOpenProbes;
    Sensor().bListed = false;
    ASSERT_TRUE(LoseWhileIdle());
    const int iSearches = Searches();
    for (int i = 0; i < CPortWatch::MAX_PAUSE_LOOKS; ++i)
        Look();
    EXPECT_EQ(m_pLine->m_iOpenProbes, iProbes) << "a port not listed is not opened";
    EXPECT_EQ(Searches(), iSearches);

    Sensor().bListed = true;
    Plug(true);
    Look();
    EXPECT_GT(m_pLine->m_iOpenProbes, iProbes) << "a listed port is opened";
    EXPECT_EQ(Searches(), iSearches + 1);
    EXPECT_TRUE(PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS));
}

// When a setting asked for meets a loss, and who comes back on the sensor's port: a sensor is known by its
// serial number, or, when that reads 0, by its port and its kind (here its stator header's type number).
struct PendingAtALoss
{
    const char* pszName;
    bool bAskedInARun; // else asked while the sensor is away
    unsigned long ulSerial;
    unsigned long ulSerialBack;
    int iHeaderNoBack; // 0: the known block's
    bool bSameSensor;
};

// The known sensor with its serial number and, unless 0, another stator header number.
FakeSensor SensorWith(unsigned long ulSerial, int iHeaderNo)
{
    FakeSensor sensor = KnownSensor(SENSOR_KEY, SENSOR_ADDRESS, ulSerial);
    if (iHeaderNo != 0)
        sensor.blocks[0] = SensorBlock(0, SENSOR_ADDRESS,
                                       [ulSerial, iHeaderNo](ConfigBlock& block)
                                       {
                                           block.At(7) = static_cast<BYTE>(iHeaderNo >> 16);
                                           block.SetUInt16At(8, static_cast<unsigned>(iHeaderNo & 0xFFFF));
                                           block.SetUInt16At(10, static_cast<unsigned>(ulSerial >> 16));
                                           block.SetUInt16At(12, static_cast<unsigned>(ulSerial & 0xFFFF));
                                       });
    return sensor;
}

class PendingSettingAtALoss : public ReconnectTest, public ::testing::WithParamInterface<PendingAtALoss>
{
protected:
    // The software-configuration blocks written to the sensors.
    std::vector<CString> ConfigWrites() const
    {
        std::vector<CString> blocks;
        for (const CString& strRequest : m_pLine->m_requests)
        {
            if (At(strRequest, 1) == CTervane_Send::CODE_WRITE_CONFIG && At(strRequest, 5) == 3)
                blocks.push_back(strRequest);
        }
        return blocks;
    }
    static int ShownA(const CString& strBlock) { return At(strBlock, 28) >> 4 & 3; }
};

// Channel A hidden: the sensor it was meant for gets it once it is back and the bar stays as set; another
// sensor keeps its own settings.
TEST_P(PendingSettingAtALoss, GoesToItsSensorOnceItIsBack)
{
    const PendingAtALoss& c = GetParam();
    ScriptedMessageBoxes boxes;
    m_pLine->m_sensors = {SensorWith(c.ulSerial, 0)};
    ASSERT_TRUE(SearchAndConnect());
    const BYTE ucOwn = m_frame.m_sSensor.ucDisplayA;
    ASSERT_NE(ucOwn, 0);
    if (c.bAskedInARun)
    {
        m_frame.m_bRunning = true;
        m_frame.m_sSensor.ucDisplayA = 0;
        EXPECT_FALSE(m_frame.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
        ASSERT_TRUE(LoseWhileIdle());
        m_frame.m_bRunning = false;
        m_frame.COM_ResetSensorStruct();
    }
    else
    {
        ASSERT_TRUE(LoseWhileIdle());
        // The panel's display of the loss.
        m_frame.COM_ResetSensorStruct();
        m_frame.m_sSensor.ucDisplayA = 0;
        EXPECT_FALSE(m_frame.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS));
    }
    EXPECT_FALSE(m_frame.COM_IsSoftwareConfigWriteUnderWay())
        << "no sensor to take it: a close does not wait";
    EXPECT_TRUE(ConfigWrites().empty());

    m_pLine->m_sensors[0] = SensorWith(c.ulSerialBack, c.iHeaderNoBack);
    Sensor().bAcknowledgesWrites = true;
    Plug(true);
    EXPECT_EQ(LooksToSearch(CPortWatch::MAX_PAUSE_LOOKS), 1);
    ASSERT_TRUE(PumpUntil([this] { return Ready(); }, SEARCH_TIMEOUT_MS));
    ASSERT_TRUE(PumpUntil(InitSingleShotAnswered(), SEARCH_TIMEOUT_MS));
    if (c.bSameSensor)
    {
        EXPECT_EQ(m_frame.m_sSensor.ucDisplayA, 0) << "shown as asked, not as the sensor held it";
        ASSERT_TRUE(
            PumpUntil([this] { return !m_frame.COM_IsSoftwareConfigWriteUnderWay(); }, DUE_TIMEOUT_MS));
        const std::vector<CString> written = ConfigWrites();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(ShownA(written[0]), 0);
    }
    else
    {
        EXPECT_EQ(m_frame.m_sSensor.ucDisplayA, ucOwn) << "the other sensor's own";
        EXPECT_FALSE(m_frame.FrameTimerRuns(TIMER_RETRY_SW_CONFIG_BLOCK));
        EXPECT_TRUE(ConfigWrites().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Losses, PendingSettingAtALoss,
    ::testing::Values(PendingAtALoss{"AskedInARunSameSensor", true, 4711, 4711, 0, true},
                      PendingAtALoss{"AskedInARunOtherSensor", true, 4711, 4712, 0, false},
                      PendingAtALoss{"AskedWhileAwaySameSensor", false, 4711, 4711, 0, true},
                      PendingAtALoss{"AskedWhileAwayOtherSensor", false, 4711, 4712, 0, false},
                      PendingAtALoss{"SerialZeroSamePortAndKind", false, 0, 0, 0, true},
                      PendingAtALoss{"SerialZeroOtherKind", false, 0, 0, 0x012346, false}),
    [](const ::testing::TestParamInfo<PendingAtALoss>& info) { return std::string(info.param.pszName); });
