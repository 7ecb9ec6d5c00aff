// The operator panel as a window of the test program with a sensor engine that writes into a list
// instead of a port: its steps through connection, start, trigger, stop and the end of a measurement
// (buttons, status texts, LEDs, the frames the engine sends), polling with its control switch, the
// pass/fail light, the programs run at start and stop, and the sensor's texts.
#include "PaneFakes.h"
#include "PipelineFixture.h"

#include "framework/AfxShellOpen.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CWinApp.h"
#include "measurement/CAFormChannelA.h"
#include "measurement/CAFormChannelB.h"
#include "measurement/CAFormDiagram.h"
#include "measurement/CAFormLight.h"
#include "measurement/CDlgMeasureAdjust.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/CPanelRules.h"
#include "measurement/MeasureDgrmStruct.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/ComPortTimers.h"
#include "protocol/SensorAnswers.h"
#include "protocol/ZMState.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_panel.h"
#include "shell/ShellMessages.h"
#include "support/PumpUntil.h"
#include "support/ScriptedMessageBoxes.h"

#include <functional>
#include <string>
#include <vector>

using namespace pipeline_test;
using namespace pane_test;

class PanelTest : public PipelineTest
{
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        port.COM_SetWriteSink([this](const CString& strBytes) { return Sent(strBytes); });
        port.m_sSensor.ucStatorType = 5;
        port.m_sSensor.ucStatorRev = 6;
        port.m_sSensor.ucInterfaceKind = 0;
        port.m_sSensor.ulSerialNo = 4711;
        port.m_strActivePortKey = "COM5 (Tervane USB Interface)";
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "panel", WS_POPUP | WS_VISIBLE, 10, 10, 1100, 600, nullptr,
                                      nullptr));
        m_adjust.SetPageHost(m_pageHost);
        m_adjust.SetAdjustHost(m_adjustHost);
        ASSERT_TRUE(m_adjust.Create(IDD_DLG_MEASURE_ADJUST, &m_parent));
        m_panel.SetPageHost(m_pageHost);
        m_panel.SetPanelHost(m_panelHost);
        ASSERT_TRUE(m_panel.Create(IDD_DLG_MEASURE_DIAGRAM, &m_parent));
        m_panel.ShowWindow(SW_SHOW);
        m_pChannelA = MakePane<CAFormChannelA>(REGISTER_KIND_CHANNEL_A, CRect(700, 0, 1000, 100));
        m_pChannelB = MakePane<CAFormChannelB>(REGISTER_KIND_CHANNEL_B, CRect(700, 100, 1000, 200));
        m_pLight = MakePane<CAFormLight>(REGISTER_KIND_LIGHT, CRect(700, 200, 1000, 300));
        m_pDiagram = MakePane<CAFormDiagram>(REGISTER_KIND_DIAGRAM, CRect(0, 300, 700, 600));
        m_pChannelA->SetHost(m_paneHost);
        m_pChannelB->SetHost(m_paneHost);
        m_pDiagram->SetHost(m_paneHost);
        PointerTable& windows = m_pageHost.m_sPointer;
        windows.pDlgMeasureAdjust = &m_adjust;
        windows.pDlgMeasureDiagram = &m_panel;
        windows.pChannelA = m_pChannelA;
        windows.pChannelB = m_pChannelB;
        windows.pLight = m_pLight;
        windows.pDiagram = m_pDiagram;
        m_adjust.OnRegistered();
        m_panel.OnRegistered();
        pipeline.Attach(host, &Settings(), &m_panel, m_pChannelA, m_pChannelB, m_pDiagram);
        pipeline.SetupChannels(1, nullptr);
        port.COM_UpdateScaleFactors();
    }
    void TearDown() override
    {
        m_panel.DestroyWindow();
        m_adjust.DestroyWindow();
        m_parent.DestroyWindow();
    }

    template <class Pane> Pane* MakePane(int iKind, const CRect& rc)
    {
        auto* pPane = new Pane;
        EXPECT_TRUE(pPane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, &m_parent, 0xE900 + iKind));
        pPane->SendMessage(WM_INITIALUPDATE);
        return pPane;
    }

    // The engine's writes, a request by its command letter ("Z" stream start, "A" value, "E" control)
    // and the stop bytes as "stop".
    bool Sent(const CString& strBytes)
    {
        if (strBytes.GetLength() == 1 && strBytes[0] == 0x02)
            m_sent.push_back("stop");
        else if (strBytes.GetLength() > 1)
            m_sent.push_back(std::string(1, strBytes[1]));
        return true;
    }
    int SentCount(const std::string& strWhat) const
    {
        return static_cast<int>(std::count(m_sent.begin(), m_sent.end(), strWhat));
    }
    // Start, Stop, Single shot, Trigger, Control as "1" enabled, "0" disabled.
    std::string Buttons()
    {
        std::string str;
        for (CButton* pButton : {&m_panel.m_btnStart, &m_panel.m_btnStop, &m_panel.m_btnSingleShot,
                                 &m_panel.m_btnTrigger, &m_panel.m_btnCtrl})
            str += pButton->IsWindowEnabled() ? '1' : '0';
        return str;
    }
    MeasureAdjustStruct& Settings() { return *m_adjust.m_psMeasureAdjust; }
    void Click(CButton& button) { button.SendMessage(BM_CLICK); }
    void Connect()
    {
        m_panel.OnSensorConnected();
        ASSERT_EQ(IDS_STATUS_READY, m_panelHost.LastStatus());
    }
    // The watchdog ends the measurement and the frame finishes it.
    void EndMeasurement()
    {
        m_panel.SendMessage(WM_TIMER, TIMER_PANEL_WATCHDOG);
        m_panel.OnMeasureFinished();
    }

    // The settings page works on the test's pipeline.
    class CTestAdjustHost : public CAdjustHost
    {
    public:
        explicit CTestAdjustHost(CValuePipeline& pipeline) : m_pipeline(pipeline) {}
        CValuePipeline& GetPipeline() override { return m_pipeline; }

    private:
        CValuePipeline& m_pipeline;
    };

    CWnd m_parent;
    CFakePageHost m_pageHost{port, LANGUAGE_GERMAN};
    CTestAdjustHost m_adjustHost{pipeline};
    CFakePanelHost m_panelHost{pipeline, host};
    CDlgMeasureAdjust m_adjust;
    CDlgMeasureDiagram m_panel;
    CAFormChannelA* m_pChannelA = nullptr;
    CAFormChannelB* m_pChannelB = nullptr;
    CAFormLight* m_pLight = nullptr;
    CAFormDiagram* m_pDiagram = nullptr;
    CFakePaneHost m_paneHost{pipeline, host, *m_adjust.m_psMeasureAdjust};
    std::vector<std::string> m_sent;
};

TEST_F(PanelTest, ConnectStartStopAndEndFollowTheStateTable)
{
    EXPECT_EQ("00000", Buttons());
    Connect();
    EXPECT_EQ("10111", Buttons());
    EXPECT_EQ(CPanelRules::LED_OFF, m_panel.m_ledTrigger.GetState());
    EXPECT_TRUE(m_pChannelA->m_btnTara.IsWindowEnabled());
    EXPECT_EQ("Seriennummer: 4711", WindowText(m_panel.m_stcSerial));
    EXPECT_EQ("Messbereichsendwert ( A / B ): 5,00 N·m / 5,00 N·m", WindowText(m_panel.m_stcRange));
    EXPECT_EQ("Messrate: 200/sek", WindowText(m_panel.m_stcRate));

    Click(m_panel.m_btnStart);
    EXPECT_EQ(IDS_STATUS_MEASURING, m_panelHost.LastStatus());
    EXPECT_EQ("01000", Buttons());
    EXPECT_EQ(std::vector<std::string>{"Z"}, m_sent);
    EXPECT_TRUE(m_panel.IsRunning());
    EXPECT_EQ(1, m_panelHost.m_iFilesOpened);
    EXPECT_FALSE(m_panelHost.m_bPortRemoved);

    m_sent.clear();
    Click(m_panel.m_btnStop);
    EXPECT_EQ(10, SentCount("stop"));
    EXPECT_FALSE(m_panel.IsRunning());
    EXPECT_EQ("00000", Buttons());
    EXPECT_EQ(1, m_panelHost.m_iWaitCursor);

    EndMeasurement();
    EXPECT_EQ(1, m_panelHost.m_iMeasurementEnds);
    EXPECT_EQ("10111", Buttons());
    EXPECT_EQ(IDS_STATUS_READY, m_paneHost.m_statusIds.back()) << "the diagram's end shows the ready status";
    EXPECT_EQ(ZM_STOP_MEASURE, port.m_iZMCOMConfgFlow);
}

// A stream that goes on after its stop: the stop goes out once more at the first bound; at the second the
// run ends as one whose values stopped, nothing more is delivered, and the sensor is told and shown as
// lost. A close asked after the stop waits for the run's end and then goes on, without the box and the
// loss's search; a stop taken in time ends the bound.
TEST_F(PanelTest, AStreamThatGoesOnAfterItsStopEndsItsRunAtTheBound)
{
    for (const bool bClosePending : {false, true})
    {
        SCOPED_TRACE(bClosePending ? "a close waits" : "Stop alone");
        m_panelHost.m_pClose.reset();
        m_panelHost.m_sensorsLost.clear();
        m_panelHost.m_iMeasurementEnds = 0;
        Connect();
        Click(m_panel.m_btnStart);
        m_sent.clear();
        Click(m_panel.m_btnStop);
        EXPECT_EQ(10, SentCount("stop"));
        if (bClosePending)
        {
            // The frame's run under way.
            m_panelHost.m_pClose =
                std::make_unique<CTestClose>([&] { return m_panel.IsRunning() || !m_panel.HasRunEnded(); });
            ASSERT_TRUE(m_panelHost.m_pClose->Ask());
        }
        m_panel.SendMessage(WM_TIMER, TIMER_PANEL_STOP_BOUND);
        EXPECT_EQ(20, SentCount("stop")) << "the stop once more";
        EXPECT_FALSE(m_panel.HasRunEnded());
        if (bClosePending)
        {
            EXPECT_FALSE(m_panelHost.m_pClose->IsPostedAgain()) << "the run goes on";
        }
        ScriptedMessageBoxes boxes;
        m_panel.SendMessage(WM_TIMER, TIMER_PANEL_STOP_BOUND);
        EXPECT_EQ(20, SentCount("stop"));
        EXPECT_TRUE(m_panel.HasRunEnded());
        EXPECT_EQ(0, port.m_bStreamInSync) << "no record delivered after the bound";
        EXPECT_EQ(1, m_panelHost.m_iMeasurementEnds);
        if (bClosePending)
        {
            EXPECT_TRUE(m_panelHost.m_pClose->IsPostedAgain()) << "the run's end lets the close go on";
        }
        EXPECT_TRUE(m_panelHost.m_bDropLastPoint);
        m_panel.OnMeasureFinished();
        // The records that still come arm the watchdog, which ends nothing more.
        m_panel.SendMessage(WM_TIMER, TIMER_PANEL_WATCHDOG);
        EXPECT_EQ(1, m_panelHost.m_iMeasurementEnds);
        if (bClosePending)
        {
            EXPECT_TRUE(m_panelHost.m_sensorsLost.empty());
            EXPECT_FALSE(CMessageBoxQueue::Get().IsBusy()) << "no box told";
            ASSERT_TRUE(PumpUntil([&] { return m_panelHost.m_pClose->HasGoneOn(); }, 3000));
        }
        else
        {
            EXPECT_EQ(std::vector<bool>{false}, m_panelHost.m_sensorsLost);
            ASSERT_TRUE(PumpUntil([&] { return !boxes.Calls().empty(); }, 3000));
            EXPECT_EQ(Text(IDS_PROTOCOL_ERROR), std::string(boxes.Calls()[0].strText));
        }
        EXPECT_EQ(0, m_panel.m_bValuesMissing);
    }

    // A stop the sensor takes: the watchdog ends the run, and the bound has nothing left to do.
    m_panelHost.m_pClose.reset();
    Connect();
    Click(m_panel.m_btnStart);
    m_sent.clear();
    Click(m_panel.m_btnStop);
    EndMeasurement();
    m_panel.SendMessage(WM_TIMER, TIMER_PANEL_STOP_BOUND);
    EXPECT_EQ(10, SentCount("stop"));
    EXPECT_EQ("10111", Buttons());
}

// The bound belongs to the run it was armed for: a bound of a stopped run that fires only once the next run
// has begun (its timer message queued before the run ended, the trigger re-armed at the end) neither sends
// the stop again nor ends the new run.
TEST_F(PanelTest, ABoundArmedForAStoppedRunLeavesTheNextRunAlone)
{
    Connect();
    Click(m_panel.m_btnStart);
    Click(m_panel.m_btnStop);
    EndMeasurement();
    Click(m_panel.m_btnStart);
    ASSERT_TRUE(m_panel.IsRunning());
    m_sent.clear();
    m_panel.SendMessage(WM_TIMER, TIMER_PANEL_STOP_BOUND);
    m_panel.SendMessage(WM_TIMER, TIMER_PANEL_STOP_BOUND);
    EXPECT_EQ(0, SentCount("stop"));
    EXPECT_TRUE(m_panel.IsRunning());
    EXPECT_FALSE(m_panel.HasRunEnded());
    EXPECT_EQ(1, m_panelHost.m_iMeasurementEnds) << "the stopped run's end only";
    EXPECT_EQ("01000", Buttons());
}

TEST_F(PanelTest, TriggerArmsRecordsAtTheStartEventAndDisarms)
{
    Connect();
    Click(m_panel.m_btnTrigger);
    EXPECT_EQ(IDS_STATUS_WAIT_FOR_TRIGGER_START, m_panelHost.LastStatus());
    EXPECT_EQ("10010", Buttons());
    EXPECT_EQ(Text(IDS_TRIGGER_OFF), WindowText(m_panel.m_btnTrigger));
    EXPECT_EQ(CPanelRules::LED_YELLOW, m_panel.m_ledTrigger.GetState());
    EXPECT_EQ(1, pipeline.m_bTriggerWait);
    EXPECT_EQ(1, m_panelHost.m_iValueListsFreed);
    EXPECT_EQ(std::vector<std::string>{"Z"}, m_sent);
    EXPECT_EQ(CAFormLight::LIGHT_GREY, m_pLight->m_iLightState);
    // The yellow LED blinks.
    EXPECT_TRUE(PumpUntil([&] { return m_panel.m_ledTrigger.GetState() == CPanelRules::LED_OFF; }, 2000));
    EXPECT_TRUE(PumpUntil([&] { return m_panel.m_ledTrigger.GetState() == CPanelRules::LED_YELLOW; }, 2000));

    // Start before the start event records at once, as the event would.
    Click(m_panel.m_btnStart);
    EXPECT_EQ(IDS_STATUS_WAIT_FOR_TRIGGER_STOP, m_panelHost.LastStatus());
    EXPECT_EQ("01010", Buttons());
    EXPECT_EQ(CPanelRules::LED_GREEN, m_panel.m_ledTrigger.GetState());
    EXPECT_EQ(1, pipeline.m_bTrgStarted);
    EXPECT_EQ(0, pipeline.m_bTriggerWait);
    EXPECT_EQ(std::vector<std::string>{"Z"}, m_sent) << "the stream runs since the trigger was armed";

    // Trigger again disarms: the measurement stops and the panel is ready.
    Click(m_panel.m_btnTrigger);
    EXPECT_EQ(0, pipeline.m_bTrgStarted);
    EXPECT_EQ(IDS_STATUS_READY, m_panelHost.LastStatus());
    EXPECT_EQ(10, SentCount("stop"));
    EXPECT_EQ(CPanelRules::LED_OFF, m_panel.m_ledTrigger.GetState());
    EXPECT_EQ(0, m_panel.m_psMsureDgrm->bTriggerOn);
}

TEST_F(PanelTest, TriggerTwiceWithoutStartEventRemovesThePointLimit)
{
    Connect();
    Settings().iStopSource = MeasureAdjustStruct::STOP_COUNT;
    Settings().dCount = 100.9;
    Click(m_panel.m_btnTrigger);
    EXPECT_EQ(1, m_pDiagram->m_feed.m_bPointLimit);
    EXPECT_EQ(100, m_pDiagram->m_feed.m_iPointLimit);
    Click(m_panel.m_btnTrigger);
    EXPECT_EQ(0, m_pDiagram->m_feed.m_bPointLimit);
    EXPECT_EQ(IDS_STATUS_READY, m_panelHost.LastStatus());
    EXPECT_EQ(10, SentCount("stop"));
}

TEST_F(PanelTest, StartAndTriggerAreRefusedWhileTheSensorIsInitialised)
{
    Connect();
    m_pLight->SetLight(CAFormLight::LIGHT_GREEN);
    port.m_iZMCOMConfgFlow = ZM_START_INIT;
    const size_t nStatus = m_panelHost.m_statusIds.size();
    ScriptedMessageBoxes boxes;
    Click(m_panel.m_btnStart);
    Click(m_panel.m_btnTrigger);
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ("Error 2587981", std::string(boxes.Calls()[0].strText));
    EXPECT_EQ("Error 22231", std::string(boxes.Calls()[1].strText));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(nStatus, m_panelHost.m_statusIds.size());
    EXPECT_EQ(CAFormLight::LIGHT_GREY, m_pLight->m_iLightState) << "the operator's Trigger greys the light";
    EXPECT_EQ("10111", Buttons());
}

// The sensor answers each value request, and the control switch once bAckControl: a run that went
// unanswered for its give-up would lose the sensor when the test is slow.
class PanelPollingTest : public PanelTest
{
protected:
    void AnswerRequests(bool bAckControl)
    {
        for (; m_nAnswered < m_sent.size(); ++m_nAnswered)
        {
            if (m_sent[m_nAnswered] == "E" && !bAckControl)
                return;
            if (m_sent[m_nAnswered] == "A")
                Receive(protocol_test::AnswerFrame('A', std::vector<unsigned char>(9, 0), Address()));
            else if (m_sent[m_nAnswered] == "E")
                Receive(protocol_test::AnswerFrame(0x06, {}, Address()));
        }
    }
    unsigned char Address() const { return port.m_sSensor.ucBusAddress; }
    void Receive(const CString& strFrame)
    {
        const CString strWire = protocol_test::Wire(strFrame);
        port.COM_OnReceiveData(static_cast<UINT>(strWire.GetLength()),
                               reinterpret_cast<const BYTE*>(strWire.GetString()));
    }

    size_t m_nAnswered = 0;
};

TEST_F(PanelPollingTest, PollingAsksOnEachTickAndAControlSwitchTakesOneTicksPlace)
{
    Connect();
    pipeline.m_iMeasuringRate = 13; // 100 ms, polled
    Click(m_panel.m_btnStart);
    EXPECT_EQ("01001", Buttons()) << "Control works during a polled measurement";
    ASSERT_TRUE(PumpUntil([&] { return AnswerRequests(false), SentCount("A") >= 3; }, 3000));
    Click(m_panel.m_btnCtrl);
    EXPECT_TRUE(m_panel.m_btnCtrl.IsWindowEnabled());
    const int iValuesBefore = SentCount("A");
    ASSERT_TRUE(PumpUntil([&] { return AnswerRequests(false), SentCount("E") == 1; }, 3000));
    EXPECT_EQ(iValuesBefore, SentCount("A")) << "the switch took the tick's place";
    EXPECT_EQ(0, m_panel.m_psMsureDgrm->bCtrlRequest);
    ASSERT_TRUE(PumpUntil([&] { return AnswerRequests(true), SentCount("A") > iValuesBefore; }, 3000));
    EXPECT_TRUE(portHost.m_sensorsLost.empty());

    Click(m_panel.m_btnStop);
    EXPECT_FALSE(m_panel.m_Timer.IsRunning());
    EXPECT_EQ(0, SentCount("stop")) << "a polled measurement sends no stop bytes";
}

class PanelRs485Silence : public PanelTest, public ::testing::WithParamInterface<int>
{
};

// An RS485 sensor that does not answer a polled run, at ten values a second, one a second and one in 1.2 s:
// no further request goes while the last is unanswered, and once its give-up time passes the run ends with
// its message, told once, and the engine loses the sensor.
TEST_P(PanelRs485Silence, EndsThePollingWithItsMessageOnce)
{
    Connect();
    port.m_sSensor.ucInterfaceKind = 0;
    port.m_strActivePortKey = "COM3 (RS485 Adapter)";
    pipeline.m_iMeasuringRate = GetParam();
    ScriptedMessageBoxes boxes;
    Click(m_panel.m_btnStart);
    ASSERT_TRUE(PumpUntil([&] { return !portHost.m_sensorsLost.empty(); }, 5000));
    EXPECT_EQ(std::vector<bool>{true}, portHost.m_sensorsLost)
        << "the engine loses the sensor, its run stopped";
    EXPECT_FALSE(m_panel.m_Timer.IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return !boxes.Calls().empty(); }, 3000));
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(Text(IDS_NO_VALUES_RECEIVED), std::string(boxes.Calls()[0].strText));
}

INSTANTIATE_TEST_SUITE_P(Rates, PanelRs485Silence, ::testing::Values(13, 14, 15));

// The sensor is lost while measuring and found again: its initialisation has begun when the lost
// measurement's watchdog ends it. The reading goes on, and Start waits for its end.
TEST_F(PanelTest, AMeasurementEndedDuringTheSensorsInitialisationLeavesStartToItsEnd)
{
    Connect();
    Click(m_panel.m_btnStart);
    Record(5000);
    ASSERT_TRUE(port.COM_ZMCOMConfgStartInit());
    ScriptedMessageBoxes boxes;
    EndMeasurement();
    EXPECT_EQ(ZM_START_INIT, port.COM_GetZMCOMConfgFlow());
    EXPECT_EQ("00000", Buttons());
    port.COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
    Connect();
    EXPECT_EQ('1', Buttons()[0]);
}

// The measurement is judged once, at its stop, by the conditions set then: the frame keeps that result and
// the light shows it. Start clears it; a condition set after the end judges nothing again.
TEST_F(PanelTest, StopJudgesTheMeasurementOnceAndTheLightShowsItsResult)
{
    using Verdict = CMeasurementResult::Verdict;
    const std::vector<CMeasurementResult>& results = m_panelHost.m_results;
    Connect();
    Click(m_panel.m_btnStart);
    ASSERT_EQ(1u, results.size());
    EXPECT_FALSE(results.back().IsJudged()) << "Start clears the result";
    Record(5000); // 1.00 N·m on channel A
    Click(m_panel.m_btnStop);
    EXPECT_EQ(CAFormLight::LIGHT_GREY, m_pLight->m_iLightState) << "no condition";
    ASSERT_EQ(2u, results.size());
    EXPECT_TRUE(results.back().IsJudged());
    EXPECT_FALSE(results.back().HasConditionSet());
    EXPECT_TRUE(results.back().IsPass());
    EndMeasurement();

    // The first condition on channel A, typed on the settings page after the end: a later stop (a page
    // shown) judges nothing again.
    m_adjust.m_iLimitMeasurandIndex[0] = 0;
    m_adjust.GetDlgItem(IDC_ADJ_LOWER1)->SetWindowText("0,5");
    m_adjust.GetDlgItem(IDC_ADJ_UPPER1)->SetWindowText("0,6");
    m_panel.StopMeasurement();
    EXPECT_EQ(2u, results.size());
    EXPECT_EQ(CAFormLight::LIGHT_GREY, m_pLight->m_iLightState);

    m_adjust.GetDlgItem(IDC_ADJ_UPPER1)->SetWindowText("1,5");
    Click(m_panel.m_btnStart);
    Record(5000);
    Click(m_panel.m_btnStop);
    EXPECT_EQ(CAFormLight::LIGHT_GREEN, m_pLight->m_iLightState);
    EXPECT_EQ(Verdict::Pass, results.back().GetCondition(0).eVerdict);
    EXPECT_DOUBLE_EQ(1.0, results.back().GetCondition(0).compared.dValue);
    EndMeasurement();

    Click(m_panel.m_btnStart);
    EXPECT_EQ(CAFormLight::LIGHT_GREY, m_pLight->m_iLightState) << "Start greys the light";
    Record(10000); // 2.00 N·m: above the upper limit
    Click(m_panel.m_btnStop);
    EXPECT_EQ(CAFormLight::LIGHT_RED, m_pLight->m_iLightState);
    EXPECT_EQ(Verdict::Fail, results.back().GetCondition(0).eVerdict);
    EndMeasurement();

    // Stopped before its first record: the condition is not judged and the measurement is no pass.
    Click(m_panel.m_btnStart);
    Click(m_panel.m_btnStop);
    EXPECT_EQ(CAFormLight::LIGHT_GREY, m_pLight->m_iLightState);
    EXPECT_EQ(Verdict::NotJudged, results.back().GetCondition(0).eVerdict);
    EXPECT_FALSE(results.back().IsPass());
}

// A run cut short (its values stopped while it ran, or its sensor lost) is no pass, whatever its values were:
// a condition that held so far is not judged and the light stays grey; one that failed keeps its value and
// the light turns red. A run that recorded no pair is not judged, also when a Tara set its maximum.
TEST_F(PanelTest, ARunCutShortOrWithoutARecordIsNoPass)
{
    using Verdict = CMeasurementResult::Verdict;
    enum class End
    {
        ValuesStopped,
        SensorLost,
        TaraAndNoRecord,
    };
    const struct
    {
        const char* pszName;
        End eEnd;
        int iRaw;
        Verdict eVerdict;
        int iLight;
    } cases[] = {
        {"values stopped, the condition held so far", End::ValuesStopped, 5000, Verdict::NotJudged,
         CAFormLight::LIGHT_GREY},
        {"values stopped, the condition failed", End::ValuesStopped, 10000, Verdict::Fail,
         CAFormLight::LIGHT_RED},
        {"sensor lost, the condition held so far", End::SensorLost, 5000, Verdict::NotJudged,
         CAFormLight::LIGHT_GREY},
        {"sensor lost, the condition failed", End::SensorLost, 10000, Verdict::Fail, CAFormLight::LIGHT_RED},
        {"a Tara and no record", End::TaraAndNoRecord, 5000, Verdict::NotJudged, CAFormLight::LIGHT_GREY},
    };
    ScriptedMessageBoxes boxes;
    Connect();
    m_adjust.m_iLimitMeasurandIndex[0] = 0;
    m_adjust.GetDlgItem(IDC_ADJ_LOWER1)->SetWindowText("0,5");
    m_adjust.GetDlgItem(IDC_ADJ_UPPER1)->SetWindowText("1,5");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SetRaw(c.iRaw); // 1.00 N·m holds, 2.00 N·m fails
        Click(m_panel.m_btnStart);
        switch (c.eEnd)
        {
            case End::ValuesStopped:
                Record(c.iRaw);
                m_panel.SendMessage(WM_TIMER, TIMER_PANEL_WATCHDOG);
                break;
            case End::SensorLost:
                Record(c.iRaw);
                m_panel.MarkRunLost();
                m_panel.OnBtnMeasureStop();
                break;
            case End::TaraAndNoRecord:
                pipeline.m_sChannel[0].bTareOff = 0;
                pipeline.OnTaraA();
                pipeline.m_sChannel[0].bTareOff = 1;
                pipeline.OnTaraA();
                // A Tara before the first record takes no value into the run's extremes.
                ASSERT_EQ(MeasuredValuesStruct::NO_MAXIMUM, port.m_sMeasuredValues.dMaxA);
                Click(m_panel.m_btnStop);
                break;
        }
        const CMeasurementResult& result = m_panelHost.m_results.back();
        EXPECT_TRUE(result.IsJudged());
        EXPECT_FALSE(result.IsPass());
        EXPECT_EQ(c.eVerdict, result.GetCondition(0).eVerdict);
        EXPECT_EQ(c.iLight, m_pLight->m_iLightState);
        EndMeasurement();
    }
    // The guard: the same values in a run the operator stops pass.
    Click(m_panel.m_btnStart);
    Record(5000);
    Click(m_panel.m_btnStop);
    EXPECT_TRUE(m_panelHost.m_results.back().IsPass());
    EXPECT_EQ(CAFormLight::LIGHT_GREEN, m_pLight->m_iLightState);
}

// The record that fires a trigger's start is the triggered run's first, whichever channel fired it: it counts
// in both channels' extremes and a condition on channel A is judged with it.
TEST_F(PanelTest, TheRecordThatStartsATriggeredRunCountsInBothChannelsExtremes)
{
    using Verdict = CMeasurementResult::Verdict;
    Connect();
    m_adjust.m_iLimitMeasurandIndex[0] = 0;
    m_adjust.GetDlgItem(IDC_ADJ_LOWER1)->SetWindowText("0,5");
    m_adjust.GetDlgItem(IDC_ADJ_UPPER1)->SetWindowText("1,5");
    for (const int iSource : {MeasureAdjustStruct::SOURCE_CHANNEL_A, MeasureAdjustStruct::SOURCE_CHANNEL_B})
    {
        SCOPED_TRACE(iSource == MeasureAdjustStruct::SOURCE_CHANNEL_A ? "started by A" : "started by B");
        Settings().iStartSource = iSource;
        Settings().iStartDirection = MeasureAdjustStruct::DIRECTION_OVER_RUN;
        Click(m_panel.m_btnTrigger);
        ASSERT_EQ(1, m_panel.m_psMsureDgrm->bTriggerActive);
        pipeline.m_dTrgStartValue = 1.5;
        pipeline.m_dTrgStartHysteresis = 0.0;
        Record(0, 0);
        Record(10000, 10000); // 2.00 N·m on both channels: the start event
        ASSERT_EQ(1, pipeline.m_bTrgStarted);
        EXPECT_DOUBLE_EQ(2.0, Values().dMaxA);
        EXPECT_DOUBLE_EQ(2.0, Values().dMaxB);
        EXPECT_DOUBLE_EQ(2.0, Values().dMinA);

        Record(5000, 5000); // 1.00 N·m: within the limits
        Click(m_panel.m_btnStop);
        const CMeasurementResult& result = m_panelHost.m_results.back();
        EXPECT_EQ(Verdict::Fail, result.GetCondition(0).eVerdict);
        EXPECT_DOUBLE_EQ(2.0, result.GetCondition(0).compared.dValue);
        EndMeasurement();
    }
}

// From a triggered cycle's stop until its re-arm the panel stays in front, and Trigger, whose caption says it
// switches the trigger off, switches the repeat off: the finished cycle's output goes on (no value list
// freed, no stream started) and no re-arm follows. While that output is written the button is not offered
// then, and a click that reaches it all the same arms nothing.
TEST_F(PanelTest, BetweenACyclesEndAndItsRearmTriggerSwitchesTheRepeatOff)
{
    const MeasurePanelState& s = *m_panel.m_psMsureDgrm;
    const auto runCycle = [&]
    {
        Click(m_panel.m_btnStart);
        Record(5000);
        Click(m_panel.m_btnStop);
    };
    ScriptedMessageBoxes boxes;
    Connect();
    Click(m_panel.m_chkAutoRepeat);
    Click(m_panel.m_btnTrigger);
    EXPECT_TRUE(m_panel.IsRunOrRepeatUnderWay()) << "armed";
    runCycle();
    EXPECT_TRUE(m_panel.m_btnTrigger.IsWindowEnabled());
    EXPECT_EQ(Text(IDS_TRIGGER_OFF), WindowText(m_panel.m_btnTrigger));
    EndMeasurement();
    EXPECT_TRUE(m_panel.IsRunOrRepeatUnderWay()) << "until the re-arm";
    m_panel.RearmTriggerAfterStorage();
    ASSERT_EQ(1, s.bTriggerActive) << "armed again";

    runCycle();
    const int iFreed = m_panelHost.m_iValueListsFreed;
    const int iStarts = SentCount("Z");
    Click(m_panel.m_btnTrigger);
    EXPECT_EQ(0, s.bTriggerOn);
    EXPECT_EQ(0, s.bTriggerActive);
    EXPECT_EQ(Text(IDS_TRIGGER_ON), WindowText(m_panel.m_btnTrigger));
    EXPECT_FALSE(m_panel.m_btnTrigger.IsWindowEnabled()) << "not offered while the output is written";
    m_panel.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PANEL_TRIGGER, BN_CLICKED),
                        reinterpret_cast<LPARAM>(m_panel.m_btnTrigger.m_hWnd));
    EXPECT_EQ(0, s.bTriggerActive) << "a click on the button not offered";
    EXPECT_EQ(iFreed, m_panelHost.m_iValueListsFreed);
    EXPECT_EQ(iStarts, SentCount("Z"));
    EXPECT_TRUE(m_panel.IsRunOrRepeatUnderWay()) << "the run has not ended yet";
    EndMeasurement();
    EXPECT_FALSE(m_panel.IsRunOrRepeatUnderWay());
    m_panel.RearmTriggerAfterStorage();
    EXPECT_EQ(0, s.bTriggerActive) << "not armed again";
    EXPECT_TRUE(m_panel.m_btnTrigger.IsWindowEnabled());
    EXPECT_EQ(Text(IDS_TRIGGER_ON), WindowText(m_panel.m_btnTrigger));

    // A run started by the operator between a cycle's end and its re-arm takes the repeat's place.
    Click(m_panel.m_btnTrigger);
    runCycle();
    EndMeasurement();
    Click(m_panel.m_btnStart);
    EXPECT_FALSE(m_panel.m_btnTrigger.IsWindowEnabled()) << "measuring";
    m_panel.RearmTriggerAfterStorage();
    EXPECT_EQ(0, s.bTriggerActive) << "the cycle's re-arm while the run goes on";
    Click(m_panel.m_btnStop);
    EndMeasurement();
    m_panel.RearmTriggerAfterStorage();
    EXPECT_EQ(0, s.bTriggerActive) << "the run's end";
    EXPECT_FALSE(m_panel.IsRunOrRepeatUnderWay());
    EXPECT_EQ(Text(IDS_TRIGGER_ON), WindowText(m_panel.m_btnTrigger));
}

// From Start until the run's end, also after its Stop while its records may still come, the settings page
// changes no channel: a decimals or unit choice is undone on the page. Once the run has ended it is taken.
TEST_F(PanelTest, TheSettingsPageChangesNoChannelWhileARunIsUnderWay)
{
    const auto choose = [&](CKombiBox& combo, int iId)
    {
        combo.SetCurSel(combo.GetCurSel() == 0 ? 1 : 0);
        m_adjust.SendMessage(WM_COMMAND, MAKEWPARAM(iId, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(combo.m_hWnd));
    };
    Connect();
    const ChannelSettingsStruct& a = pipeline.m_sChannel[0];
    const int iDecimals = a.iDecimals;
    const int iUnit = a.iSelectedUnit;
    const int iDecimalsShown = m_adjust.m_cbDecimals[0].GetCurSel();
    const int iUnitShown = m_adjust.m_cbUnit[0].GetCurSel();
    ASSERT_GT(m_adjust.m_cbDecimals[0].GetCount(), 1);
    ASSERT_GT(m_adjust.m_cbUnit[0].GetCount(), 1);
    Click(m_panel.m_btnStart);
    for (const bool bStopped : {false, true})
    {
        SCOPED_TRACE(bStopped ? "stopped, before the run's end" : "running");
        if (bStopped)
            Click(m_panel.m_btnStop);
        choose(m_adjust.m_cbDecimals[0], IDC_ADJ_DECIMALS_A);
        choose(m_adjust.m_cbUnit[0], IDC_ADJ_UNIT_A);
        EXPECT_EQ(iDecimals, a.iDecimals);
        EXPECT_EQ(iUnit, a.iSelectedUnit);
        EXPECT_EQ(iDecimalsShown, m_adjust.m_cbDecimals[0].GetCurSel());
        EXPECT_EQ(iUnitShown, m_adjust.m_cbUnit[0].GetCurSel());
    }
    EndMeasurement();
    choose(m_adjust.m_cbDecimals[0], IDC_ADJ_DECIMALS_A);
    EXPECT_NE(iDecimals, a.iDecimals) << "taken once the run has ended";
}

// A limit that is no number is refused where it is typed: the field keeps its last valid text, the
// operator is told, and the measurement is judged by what the field shows. The start of a number waits
// until the field is left or the page hidden.
TEST_F(PanelTest, LimitThatIsNoNumberIsRefusedAndTheJudgementTakesWhatTheFieldShows)
{
    Connect();
    m_adjust.ShowWindow(SW_SHOW);
    m_adjust.m_iLimitMeasurandIndex[0] = 0;
    CEdit& lower = m_adjust.m_edLimit[0];
    CEdit& upper = m_adjust.m_edLimit[1];
    lower.SetWindowText("0,5");
    upper.SetWindowText("1,5");
    ScriptedMessageBoxes boxes;
    upper.SetWindowText("12abc");
    EXPECT_EQ("1,5", WindowText(upper));
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(Text(IDS_LIMIT_NOT_A_NUMBER), std::string(boxes.Calls()[0].strText));
    upper.SetWindowText("-");
    EXPECT_EQ("-", WindowText(upper)) << "the start of a number";
    EXPECT_EQ(1u, boxes.Calls().size());
    m_adjust.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADJ_UPPER1, EN_KILLFOCUS), (LPARAM)upper.m_hWnd);
    EXPECT_EQ("1,5", WindowText(upper));
    EXPECT_EQ(2u, boxes.Calls().size());
    lower.SetWindowText("+");
    m_adjust.ShowWindow(SW_HIDE);
    EXPECT_EQ("0,5", WindowText(lower));
    EXPECT_EQ(3u, boxes.Calls().size());
    EXPECT_EQ("1,5", std::string(m_adjust.m_strLimitText[1]));
    EXPECT_DOUBLE_EQ(1.5, Settings().dUpperLimit1);

    Click(m_panel.m_btnStart);
    Record(5000); // 1.00 N·m: within 0,5 to 1,5
    Click(m_panel.m_btnStop);
    EXPECT_EQ(CAFormLight::LIGHT_GREEN, m_pLight->m_iLightState);
    EndMeasurement();

    // A stored text that is no number is dropped without a word while the page is hidden.
    upper.SetWindowText("abc");
    EXPECT_EQ("1,5", WindowText(upper));
    EXPECT_EQ(3u, boxes.Calls().size());
}

TEST_F(PanelTest, ProgramsRunAtStartAndAtAStopThatEndsAMeasurement)
{
    std::vector<std::string> opened;
    const AFX_SHELLOPEN_HOOK previous = AfxSetShellOpenHook(
        [&](HWND, LPCSTR lpszFile, int)
        {
            opened.push_back(lpszFile);
            return true;
        });
    m_adjust.m_strStartProgram = "C:\\start.bat";
    m_adjust.m_strStopProgram = "C:\\stop.bat";
    Connect();
    Click(m_panel.m_btnStop); // nothing runs: no measurement to end
    EXPECT_TRUE(opened.empty());
    Click(m_panel.m_btnStart);
    Click(m_panel.m_btnStop);
    EXPECT_EQ((std::vector<std::string>{"C:\\start.bat", "C:\\stop.bat"}), opened);
    AfxSetShellOpenHook(previous);
}

TEST_F(PanelTest, AutoRepeatWarnsWhenDiagramsShareOneFileName)
{
    Connect();
    m_panelHost.m_documentation.m_iDiagrams = CMeasureDocumentation::DM_CONSTANT_FILE_NAME;
    ScriptedMessageBoxes boxes;
    m_panel.m_chkAutoRepeat.SendMessage(BM_CLICK);
    EXPECT_EQ(1, m_panel.m_psMeasureDgrmStruct->bTriggerAutoRepeat);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(Text(IDS_DIAGRAM_CONSTANT_NAME_WARNING), std::string(boxes.Calls()[0].strText));

    // The re-arm after a triggered measurement arms the trigger again without greying the light.
    Click(m_panel.m_btnTrigger);
    Click(m_panel.m_btnStart);
    Click(m_panel.m_btnStop);
    EndMeasurement();
    m_pLight->SetLight(CAFormLight::LIGHT_RED);
    pipeline.m_bStartedByOperator = 0;
    m_panel.RearmTriggerAfterStorage();
    EXPECT_EQ(1, m_panel.m_psMsureDgrm->bTriggerActive);
    EXPECT_EQ(CAFormLight::LIGHT_RED, m_pLight->m_iLightState);
    EXPECT_EQ(0, pipeline.m_bStartedByOperator);
}

// A triggered run with auto-repeat checked: one that ended well arms the trigger again; one that lost its
// sensor is not repeated and leaves the trigger off, its button offering to arm one, also once the sensor
// is back.
TEST_F(PanelTest, AutoRepeatArmsAgainOnlyAfterARunThatEndedWell)
{
    struct Run
    {
        const char* pszName;
        bool bLost;
        BYTE bTriggerActiveAfter;
        UINT nCaptionAfter;
    };
    const Run runs[] = {{"ended well", false, 1, IDS_TRIGGER_OFF}, {"lost", true, 0, IDS_TRIGGER_ON}};
    ScriptedMessageBoxes boxes;
    Connect();
    Click(m_panel.m_chkAutoRepeat);
    for (const Run& run : runs)
    {
        SCOPED_TRACE(run.pszName);
        const MeasurePanelState& s = *m_panel.m_psMsureDgrm;
        if (!s.bTriggerActive)
            Click(m_panel.m_btnTrigger);
        Click(m_panel.m_btnStart);
        Record(5000);
        if (run.bLost)
        {
            m_panel.MarkRunLost();
            m_panel.OnSensorDisconnected();
        }
        Click(m_panel.m_btnStop);
        EndMeasurement();
        m_panel.RearmTriggerAfterStorage();
        EXPECT_EQ(run.bTriggerActiveAfter, s.bTriggerActive);
        EXPECT_EQ(run.bTriggerActiveAfter, s.bTriggerOn);
        EXPECT_EQ(Text(run.nCaptionAfter), WindowText(m_panel.m_btnTrigger));
    }
    port.m_sSensor = TorqueSensor();
    port.m_sSensor.ucStatorType = 5;
    port.m_sSensor.ucStatorRev = 6;
    Connect();
    EXPECT_EQ(0, m_panel.m_psMsureDgrm->bTriggerActive);
    EXPECT_EQ(Text(IDS_TRIGGER_ON), WindowText(m_panel.m_btnTrigger)) << "the sensor back";
}

TEST_F(PanelTest, UnsupportedAndLostSensorsShowTheDisconnectedDisplay)
{
    ScriptedMessageBoxes boxes;
    port.m_sSensor.ucStatorRev = 5;
    m_panel.OnSensorConnected();
    ASSERT_EQ(1u, boxes.Calls().size());
    const std::string strMessage = boxes.Calls()[0].strText.GetString();
    EXPECT_EQ("Fehlercode: 01 (Typ5", strMessage.substr(strMessage.rfind('\n') + 1));
    EXPECT_EQ("00000", Buttons());
    EXPECT_EQ(IDS_STATUS_DISCONNECTED, m_panelHost.LastStatus());

    port.m_sSensor = TorqueSensor();
    port.m_sSensor.ucStatorType = 5;
    port.m_sSensor.ucStatorRev = 6;
    m_panelHost.m_iActiveMode = MODE_PAGE_MEASURE_ADJUST;
    Connect();
    EXPECT_EQ(1, m_panel.m_bTextsPending) << "captions renewed when the panel is shown next";
    m_panel.OnSensorDisconnected();
    for (CChannelPane* pPane :
         {static_cast<CChannelPane*>(m_pChannelA), static_cast<CChannelPane*>(m_pChannelB)})
    {
        for (int iField = CChannelPaneFields::FIELD_VALUE; iField <= CChannelPaneFields::FIELD_MAX; ++iField)
            EXPECT_EQ("---", std::string(pPane->GetFieldText(iField)));
        EXPECT_FALSE(pPane->m_btnTara.IsWindowEnabled());
    }
    EXPECT_EQ("Seriennummer: n.a.", WindowText(m_panel.m_stcSerial));
    EXPECT_EQ("Messunsicherheit: n.a.", WindowText(m_panel.m_stcUncertainty));
    EXPECT_EQ(IDS_STATUS_DISCONNECTED, m_panelHost.LastStatus());
    EXPECT_EQ("Sensor getrennt", m_panelHost.m_log.back());
}

// Every way the panel is told that no sensor is there, told once and told again. The first time after a
// connection: the whole disconnected display (buttons off, "---" in the panes, no interface left in the
// engine's record, the disconnected status, the settings page refilled) and one log entry. Told again
// while the loss is shown (a search that found nothing): the engine's record and the channel records are
// cleared and the status and buttons stay, but panes and pages are not written again, so what the operator
// types stays.
TEST_F(PanelTest, EveryPathWithoutASensorShowsTheDisconnectedDisplayAndLogsTheLossOnce)
{
    struct Path
    {
        const char* pszName;
        std::function<void()> tell;
    };
    ScriptedMessageBoxes boxes;
    const Path paths[] = {
        {"a search ended without a port", [this] { m_panel.OnSensorDisconnected(); }},
        {"an initialisation not answered", [this] { m_panel.ResetToDisconnected(); }},
        {"an unsupported interface",
         [this]
         {
             port.m_sSensor.ucStatorRev = 5;
             m_panel.OnSensorConnected();
         }},
        {"a measurement ended after the loss",
         [this]
         {
             m_panel.OnSensorDisconnected();
             EndMeasurement();
         }},
    };
    for (const Path& path : paths)
    {
        SCOPED_TRACE(path.pszName);
        port.m_sSensor = TorqueSensor();
        port.m_sSensor.ucStatorType = 5;
        port.m_sSensor.ucStatorRev = 6;
        Connect();
        if (std::string(path.pszName) == "a measurement ended after the loss")
            Click(m_panel.m_btnStart);
        m_panelHost.m_log.clear();
        m_pChannelA->SetValueText("1,00");
        // An entry no refill of the page would keep.
        const auto probeKept = [this] { return m_adjust.m_cbStopSource.FindStringExact(-1, "probe") >= 0; };
        for (int iTold = 0; iTold < 2; ++iTold)
        {
            m_adjust.m_cbStopSource.AddString("probe");
            // What a search that read a sensor and ended on another interface leaves behind.
            PipelineTest::Connect(TorqueSensor());
            port.m_sSensor.ucStatorType = 7;
            path.tell();
            for (const ChannelSettingsStruct& channel : pipeline.m_sChannel)
            {
                EXPECT_EQ(0, channel.bAvailable) << iTold;
                EXPECT_STREQ("n.a.", channel.strUnit[0]) << iTold;
                EXPECT_EQ(1, channel.byShown) << iTold;
            }
            EXPECT_EQ("00000", Buttons()) << iTold;
            EXPECT_EQ("---", std::string(m_pChannelA->GetFieldText(CChannelPaneFields::FIELD_VALUE)))
                << iTold;
            EXPECT_EQ(0, port.m_sSensor.ucStatorType) << iTold;
            EXPECT_EQ("Seriennummer: n.a.", WindowText(m_panel.m_stcSerial)) << iTold;
            EXPECT_EQ(IDS_STATUS_DISCONNECTED, m_panelHost.LastStatus()) << iTold;
            EXPECT_EQ(iTold == 1, probeKept()) << "the page refilled at the loss only";
        }
        EXPECT_EQ(m_panelHost.m_log, std::vector<std::string>{"Sensor getrennt"});
    }
    port.m_sSensor = TorqueSensor();
    port.m_sSensor.ucStatorType = 5;
    port.m_sSensor.ucStatorRev = 6;
    Connect();
    EXPECT_EQ(m_panelHost.m_log, (std::vector<std::string>{"Sensor getrennt", ""}));
}

// The panel's connected flag stays set while the operator's search runs with the port closed and the
// engine's record holding what the search read: the trigger set-up is compared with no sensor then, so a
// refill of the settings page (a language switch) keeps it, and no sensor counts as the one it was made for.
TEST_F(PanelTest, TheTriggerSetUpIsComparedOnlyWithASensorThatIsReady)
{
    Connect();
    ASSERT_FALSE(port.COM_IsSensorReady());
    MeasureAdjustStruct& s = *m_adjust.m_psMeasureAdjust;
    s.iStopSource = MeasureAdjustStruct::STOP_COUNT;
    s.bCountShown = 1;
    port.m_sSensor.ulSerialNo = 654321;
    m_adjust.ResetTriggerSettings(1);
    EXPECT_EQ(MeasureAdjustStruct::STOP_COUNT, s.iStopSource);
    EXPECT_EQ(1, s.bCountShown);
    EXPECT_FALSE(m_adjust.GetLastConnectedSensor());
}

TEST_F(PanelTest, DefaultsClearTheWholeStoredRecord)
{
    m_panel.m_psMeasureDgrmStruct->bTriggerAutoRepeat = 1;
    m_panel.m_psMeasureDgrmStruct->bAutoRepeatLocked = 0x5A;
    m_panel.m_psMeasureDgrmStruct->iSumOfStruct = 77;
    m_panel.SetDefaultMeasureDgrm();
    const MeasureDgrmStruct& s = *m_panel.m_psMeasureDgrmStruct;
    EXPECT_EQ(0, s.bTriggerAutoRepeat);
    EXPECT_EQ(0, s.bAutoRepeatLocked);
    EXPECT_EQ(0, s.iSumOfStruct);
}

// A stop that the received records bring (the trigger's stop level on channel A) has its limit text
// reported once the records are handled, never inside them; the measurement is stopped as before.
TEST_F(PanelTest, AStopInTheReceivedRecordsReportsItsLimitTextOnceTheyAreHandled)
{
    Connect();
    Settings().iStopSource = MeasureAdjustStruct::SOURCE_CHANNEL_A;
    Settings().iStopDirection = MeasureAdjustStruct::DIRECTION_OVER_RUN;
    Settings().dStopValue = 1.0;
    pipeline.m_dTrgStopValue = 1.0;
    m_adjust.GetDlgItem(IDC_ADJ_LOWER1)->SetWindowText("0,5");
    m_adjust.m_iLimitMeasurandIndex[0] = 7; // a measurand that cannot be defined
    Click(m_panel.m_btnTrigger);
    Click(m_panel.m_btnStart);
    bool bReceiving = false;
    std::vector<std::string> texts;
    std::vector<std::string> inStep;
    const AFX_MSGBOX_HOOK previous = AfxSetMessageBoxHook(
        [&](HWND, LPCSTR pszText, LPCSTR, UINT)
        {
            texts.push_back(pszText);
            if (bReceiving || CMessageBoxQueue::Get().IsInStep())
                inStep.push_back(pszText);
            return IDOK;
        });
    CString strStream;
    port.TerSend_Ack(strStream, TRUE);
    // 0.00 N·m arms the stop, 2.00 N·m crosses it.
    for (int i = 0; i < 6; ++i)
    {
        const int iValue = i < 3 ? 0 : 10000;
        for (const int iByte : {i, iValue >> 8, iValue & 0xFF, 0, 0})
            strStream += static_cast<char>(iByte);
    }
    bReceiving = true;
    port.COM_OnReceiveData(static_cast<UINT>(strStream.GetLength()),
                           reinterpret_cast<const BYTE*>(strStream.GetString()));
    bReceiving = false;
    const bool bStopped = !m_panel.IsRunning();
    const size_t nDuringRecords = texts.size();
    const bool bShown = PumpUntil([&] { return !texts.empty() && !CMessageBoxQueue::Get().IsBusy(); });
    AfxSetMessageBoxHook(previous);
    EXPECT_TRUE(bStopped) << "the records' stop ends the measurement";
    EXPECT_EQ(0u, nDuringRecords);
    ASSERT_TRUE(bShown);
    EXPECT_EQ(std::vector<std::string>{"one of measurands for IO/NIO Control cannot be defined"}, texts);
    EXPECT_TRUE(inStep.empty());
}
