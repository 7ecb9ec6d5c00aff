// The boxes that received bytes, a timer or an engine step bring open once that handling has returned:
// never with it on the stack, one at a time, each once. While the operator leaves a box up, what is due
// meanwhile runs under it (timers fire, the answers they ask for are read), and after it the sensor and
// the engine's state are as the step left them; a computation that asks a question goes on with the
// answer.
#include "FakeLineFrameFixture.h"

#include "framework/CMessageBoxQueue.h"
#include "framework/CWinApp.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace protocol_test;

namespace
{
const char* const SENSOR_KEY = "COM7   Fake sensor";
const char* const STATUS_NOT_SUPPORTED = "4F 63 05 05 85 83 01 02 03 04 05 06 07 1E";
const char* const NO_BUILT_IN_CONTROL = "Channel A: no built-in control?";
const char* const NO_RAW_SCALING =
    "Beim verbundenen Gerät ist es nicht möglich eine Skalierung in Bezug auf die Rohwerte durchzuführen.\n"
    "Wollen Sie dennoch eine Skalierung durchführen, so müssen zunächst der Werks- und der "
    "Benutzerkalibrierblock gelöscht werden.";
constexpr int CALIB_SAMPLES = 1250;
constexpr unsigned char BLOCK_RT_USER_CALIB = 130;
// Longer than any timer due under a box.
constexpr unsigned HOLD_TIMEOUT_MS = 10000;

class BoxSourceTest;

struct ExpectedBox
{
    std::function<CString(BoxSourceTest&)> text;
    int iAnswer;
};

// A source of boxes: what brings them (after a set-up, when it needs one, from a connected sensor), the
// boxes in order with the operator's answers, what is due while each is up (taken as it opens; the box is
// held until it holds), and how the sensor and the engine are once the boxes are answered.
struct BoxSource
{
    const char* pszName;
    std::function<void(BoxSourceTest&)> setUp;
    std::function<void(BoxSourceTest&)> trigger;
    std::vector<ExpectedBox> boxes;
    std::function<std::function<bool()>(BoxSourceTest&)> due;
    std::function<void(BoxSourceTest&)> after;
};

void PrintTo(const BoxSource& source, std::ostream* pOut)
{
    *pOut << source.pszName;
}

class BoxSourceTest : public FakeLineFrameTest, public ::testing::WithParamInterface<BoxSource>
{
public:
    using FakeLineFrameTest::InitSingleShotAnswered;
    using FakeLineFrameTest::m_frame;
    using FakeLineFrameTest::m_pLine;

    void SetUp() override
    {
        FakeLineFrameTest::SetUp();
        m_pLine->m_sensors = {KnownSensor(SENSOR_KEY, SENSOR_ADDRESS, 4711)};
    }

    FakeSensor& Sensor() { return m_pLine->m_sensors[0]; }
    CString Text(UINT uiId) { return LoadText(uiId + m_frame.Frame_GetLanguageOffset()); }
    int Searches() const { return m_frame.Count("Connection_FillPortList"); }
    // Calls logged since the trigger.
    int CountSinceTrigger(const std::string& strCall) const
    {
        int n = 0;
        for (size_t i = m_nLogAtTrigger; i < m_frame.m_log.size(); ++i)
            n += m_frame.m_log[i].rfind(strCall, 0) == 0;
        return n;
    }
    // No engine timer is armed but the watch's, and no panel timer.
    bool NothingDue() const
    {
        for (const auto& timer : m_frame.m_frameTimers)
        {
            if (timer.first != TIMER_LINE_SEARCH)
                return false;
        }
        return m_frame.m_panelTimers.empty();
    }
    void ExpectNoLoss()
    {
        for (const char* pszLoss :
             {"Frame_HandleSensorLost", "Frame_HandleLineBroken", "Panel_ResetToDisconnected"})
            EXPECT_EQ(CountSinceTrigger(pszLoss), 0) << pszLoss;
    }
    void ExpectConnected(int iSearches = 0)
    {
        ExpectNoLoss();
        EXPECT_TRUE(m_frame.COM_IsSensorReady());
        EXPECT_EQ(m_frame.COM_GetPortDisplayName(), SENSOR_KEY);
        EXPECT_EQ(Searches(), m_iSearchesAtTrigger + iSearches);
    }
    // The search, the operator's, found nothing to connect; no other ran, and the watch looks for a sensor.
    void ExpectOneSearchAndTheWatch()
    {
        EXPECT_EQ(Searches(), m_iSearchesAtTrigger + 1);
        EXPECT_FALSE(m_frame.COM_IsPortOpen());
        EXPECT_TRUE(m_frame.COM_IsWatchingForSensor());
    }
    // Unplugged: the next request cannot be written, and the watch looks for the sensor.
    void LoseTheSensor()
    {
        Sensor().bPlugged = false;
        m_frame.COM_SingleShot();
        ASSERT_TRUE(PumpUntil([this]
                              { return !m_frame.COM_IsPortOpen() && m_frame.COM_IsWatchingForSensor(); },
                              SEARCH_TIMEOUT_MS));
    }

    size_t m_nLogAtTrigger = 0;
    int m_iSearchesAtTrigger = 0;
};

// ---- What is due under a box

// The watch's next look (every 2 s) fires under the box, and starts no search.
std::function<bool()> WatchLooked(BoxSourceTest& t)
{
    const int iLooks = t.m_frame.m_timersFired[TIMER_LINE_SEARCH];
    return [&t, iLooks] { return t.m_frame.m_timersFired[TIMER_LINE_SEARCH] > iLooks; };
}

// Nothing of the engine is due under a box of the calibration: the raw value asked for as it opens (as the
// panel's measure tick asks) is read under it.
std::function<bool()> CalibSampleRead(BoxSourceTest& t)
{
    const int iSamples = t.m_frame.Count("Calib_AdvanceCalibProgress 0");
    t.m_frame.COM_ZMCOMConfgReadRaw();
    return [&t, iSamples] { return t.m_frame.Count("Calib_AdvanceCalibProgress 0") > iSamples; };
}

// Nothing is due under the report of a handler that threw: a single shot asked for as it opens is answered
// under it.
std::function<bool()> SingleShotAnswered(BoxSourceTest& t)
{
    const size_t nDelivered = t.m_frame.m_deliveries.size();
    t.m_frame.COM_SingleShot();
    return [&t, nDelivered] { return t.m_frame.m_deliveries.size() > nDelivered && t.NothingDue(); };
}

// ---- Triggers

// The scale value of a calibration is read, the zero and control readings taken before: the panel's measure
// ticks ask for the samples and the sensor answers each; the last one ends the reading, whose computation
// (with the results given) follows.
void ReadScaleValue(BoxSourceTest& t, BYTE ucAdjustment, std::deque<bool> results)
{
    CComPortTestFrame& frame = t.m_frame;
    frame.m_sSensor.ucAdjustment = ucAdjustment;
    for (CalibValuesStruct& values : frame.m_sCalibValues)
    {
        values.bZeroRead = values.bCtrlRead = 1;
        values.bIdle = 0;
    }
    frame.m_bNewCalibReady = true;
    frame.m_calcResults = std::move(results);
    ASSERT_TRUE(frame.COM_ZMCOMConfgReadRawCalibInit(1));
    for (int i = 0; i < CALIB_SAMPLES; ++i)
        frame.COM_ZMCOMConfgReadRaw();
}

// The calibration was given up after its box: nothing was written to the sensor.
void ExpectCalibrationGivenUp(BoxSourceTest& t)
{
    t.ExpectConnected();
    EXPECT_EQ(t.CountSinceTrigger("Calib_ClearCalibRunning"), 1);
    EXPECT_EQ(t.CountSinceTrigger("CalibEnd_CloseFromProtocol"), 1);
    EXPECT_EQ(At(t.m_pLine->m_requests.back(), 1), CTervane_Send::CODE_READ_RAW) << "nothing written";
    EXPECT_EQ(t.m_frame.COM_GetZMCOMConfgFlow(), ZM_READ_RAW_CALIB_INIT);
}

const BoxSource SOURCES[] = {
    // Plugged in again with a second sensor on its bus: the watch's next look searches quietly and connects
    // it.
    {"SeveralSensorsOnTheBusAtTheEndOfAnInitialisation",
     [](BoxSourceTest& t)
     {
         t.LoseTheSensor();
         t.Sensor().extraAddresses = {SENSOR_ADDRESS + 1};
     },
     [](BoxSourceTest& t) { t.Sensor().bPlugged = true; },
     {{[](BoxSourceTest& t)
       {
           CString strText;
           strText.Format("%s \"%s\" %s", t.Text(IDS_ONE_SENSOR_PER_BUS).GetString(),
                          t.m_frame.COM_PortKeyToDisplayText(SENSOR_KEY).GetString(),
                          t.Text(IDS_DISCONNECT_ODD_SENSORS).GetString());
           return strText;
       },
       IDOK}},
     [](BoxSourceTest& t) { return t.InitSingleShotAnswered(); },
     [](BoxSourceTest& t)
     {
         t.ExpectConnected(1);
         EXPECT_EQ(t.m_frame.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
         // The watch's next look ends it; nothing is told again.
         EXPECT_TRUE(PumpUntil([&t] { return !t.m_frame.COM_IsWatchingForSensor(); }, HOLD_TIMEOUT_MS));
         EXPECT_EQ(t.Searches(), t.m_iSearchesAtTrigger + 1);
     }},
    // The operator's search finds only an interface that is not supported where the sensor was.
    {"NotSupportedAtTheEndOfTheOperatorsSearch",
     nullptr,
     [](BoxSourceTest& t)
     {
         t.Sensor().strStatusData = Bytes(STATUS_NOT_SUPPORTED);
         t.m_frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH);
     },
     {{[](BoxSourceTest&) { return CString("Panel_OnSensorNotSupported rev 5"); }, IDOK}},
     WatchLooked,
     [](BoxSourceTest& t) { t.ExpectOneSearchAndTheWatch(); }},
    // The connected sensor is initialised again (as after a restart) and reads as a type not supported: the
    // panel tells it as the sensor is connected.
    {"NotSupportedAtTheEndOfAnInitialisation",
     nullptr,
     [](BoxSourceTest& t)
     {
         t.Sensor().strStatusData = Bytes(STATUS_NOT_SUPPORTED);
         t.m_frame.COM_ZMCOMConfgStartInit();
     },
     {{[](BoxSourceTest&) { return CString("Panel_OnSensorNotSupported rev 5"); }, IDOK}},
     [](BoxSourceTest& t) { return t.InitSingleShotAnswered(); },
     [](BoxSourceTest& t)
     {
         t.ExpectNoLoss();
         EXPECT_EQ(t.m_frame.COM_GetPortDisplayName(), SENSOR_KEY);
         EXPECT_EQ(t.m_frame.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
     }},
    // The operator searches for the sensor lost: it answers the search's scan, not its initialisation.
    {"AnInitialisationWithNoAnswer",
     [](BoxSourceTest& t)
     {
         t.LoseTheSensor();
         t.Sensor().bAnswersStatusAlone = false;
     },
     [](BoxSourceTest& t)
     {
         t.Sensor().bPlugged = true;
         t.m_frame.COM_CheckConnectionIfQbxUsbTyp(CHECK_SEARCH);
     },
     {{[](BoxSourceTest& t) { return t.Text(IDS_CONNECTION_UNSTABLE); }, IDOK}},
     WatchLooked,
     [](BoxSourceTest& t) { t.ExpectOneSearchAndTheWatch(); }},
    {"CalibrationThatCannotScaleRawValues",
     nullptr,
     [](BoxSourceTest& t) {
         ReadScaleValue(t, ADJUSTMENT_FACTORY, {false, false});
     },
     {{[](BoxSourceTest&) { return CString(NO_RAW_SCALING); }, IDOK}},
     CalibSampleRead,
     ExpectCalibrationGivenUp},
    {"CalibrationWhoseLoadIsToBeChecked",
     nullptr,
     [](BoxSourceTest& t) {
         ReadScaleValue(t, ADJUSTMENT_NONE, {false, false, false});
     },
     {{[](BoxSourceTest& t) { return t.Text(IDS_CHECK_CALIBRATION_LOAD); }, IDOK}},
     CalibSampleRead,
     ExpectCalibrationGivenUp},
    {"CalibrationQuestionAnsweredYes",
     nullptr,
     [](BoxSourceTest& t)
     {
         t.m_frame.m_strCalcQuestion = NO_BUILT_IN_CONTROL;
         ReadScaleValue(t, ADJUSTMENT_FACTORY, {false});
     },
     {{[](BoxSourceTest&) { return CString(NO_BUILT_IN_CONTROL); }, IDYES}},
     CalibSampleRead,
     [](BoxSourceTest& t)
     {
         // The computation went on with the answer: the new calibration is being written.
         t.ExpectConnected();
         EXPECT_EQ(t.m_frame.COM_GetZMCOMConfgFlow(), ZM_SET_NEW_USERCALIB);
         const CString& strLast = t.m_pLine->m_requests.back();
         EXPECT_EQ(At(strLast, 1), CTervane_Send::CODE_WRITE_CONFIG);
         EXPECT_EQ(At(strLast, 5), BLOCK_RT_USER_CALIB);
     }},
    {"CalibrationQuestionAnsweredNo",
     nullptr,
     [](BoxSourceTest& t)
     {
         t.m_frame.m_strCalcQuestion = NO_BUILT_IN_CONTROL;
         ReadScaleValue(t, ADJUSTMENT_FACTORY, {false});
     },
     {{[](BoxSourceTest&) { return CString(NO_BUILT_IN_CONTROL); }, IDNO},
      {[](BoxSourceTest&) { return CString(NO_RAW_SCALING); }, IDOK}},
     CalibSampleRead,
     ExpectCalibrationGivenUp},
    // The host's call made for the answer of a single shot throws: the window procedure that took the bytes
    // reports it (no report hook is set).
    {"AHandlerThatThrows",
     nullptr,
     [](BoxSourceTest& t)
     {
         t.m_frame.m_bShowValueThrows = true;
         t.m_frame.COM_SingleShotForSoftwareConfig();
     },
     {{[](BoxSourceTest&) { return CString("Adjust_ShowCurrentValue failed"); }, IDOK}},
     SingleShotAnswered,
     [](BoxSourceTest& t)
     {
         t.ExpectConnected();
         EXPECT_EQ(t.m_frame.COM_GetZMCOMConfgFlow(), ZM_STOP_MEASURE);
         EXPECT_TRUE(t.NothingDue());
     }},
};
} // namespace

TEST_P(BoxSourceTest, OpensOnceAfterItsStepAndWhatIsDueRunsUnderIt)
{
    const BoxSource& source = GetParam();
    ASSERT_TRUE(SearchAndConnect());
    ASSERT_TRUE(PumpUntil([this] { return NothingDue(); }, SEARCH_TIMEOUT_MS));
    if (source.setUp)
    {
        source.setUp(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    m_nLogAtTrigger = m_frame.m_log.size();
    m_iSearchesAtTrigger = Searches();

    std::vector<std::string> texts;
    std::vector<bool> held;
    AFX_MSGBOX_HOOK previousHook = AfxSetMessageBoxHook(
        [&](HWND, LPCSTR pszText, LPCSTR, UINT)
        {
            texts.push_back(pszText);
            if (CMessageBoxQueue::Get().IsInStep() || m_frame.IsHandlingLineOrTimer())
                ADD_FAILURE() << "a box opened inside received bytes or a step: " << pszText;
            if (texts.size() > source.boxes.size())
                return IDOK;
            const int iState = m_frame.COM_GetZMCOMConfgFlow();
            const bool bReady = m_frame.COM_IsSensorReady();
            const CString strPort = m_frame.COM_GetPortDisplayName();
            held.push_back(PumpUntil(source.due(*this), HOLD_TIMEOUT_MS));
            EXPECT_EQ(m_frame.COM_GetZMCOMConfgFlow(), iState) << "the engine's state under the box";
            EXPECT_EQ(m_frame.COM_IsSensorReady(), bReady);
            EXPECT_EQ(m_frame.COM_GetPortDisplayName(), strPort);
            return source.boxes[texts.size() - 1].iAnswer;
        });
    source.trigger(*this);
    const bool bAnswered =
        PumpUntil([&] { return texts.size() >= source.boxes.size() && !CMessageBoxQueue::Get().IsBusy(); },
                  SEARCH_TIMEOUT_MS);
    AfxSetMessageBoxHook(std::move(previousHook));
    ASSERT_TRUE(bAnswered) << texts.size() << " boxes";
    ASSERT_EQ(texts.size(), source.boxes.size()) << texts.back();
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(texts[i], source.boxes[i].text(*this).GetString()) << "box " << i;
        EXPECT_TRUE(held[i]) << "what was due under box " << i << " ran";
    }
    source.after(*this);
}

INSTANTIATE_TEST_SUITE_P(Sources, BoxSourceTest, ::testing::ValuesIn(SOURCES),
                         [](const ::testing::TestParamInfo<BoxSource>& info)
                         { return std::string(info.param.pszName); });
