#include "measurement/CDlgMeasureDiagram.h"

#include "framework/AfxShellOpen.h"
#include "framework/CDataExchange.h"
#include "framework/CFlagScope.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CModalFreeStep.h"
#include "framework/CPaintDC.h"
#include "framework/CWinApp.h"
#include "measurement/CAFormChannelA.h"
#include "measurement/CAFormChannelB.h"
#include "measurement/CAFormDiagram.h"
#include "measurement/CAFormLight.h"
#include "measurement/CChannelPane.h"
#include "measurement/CDlgMeasureAdjust.h"
#include "measurement/CMeasureAdjustHelpers.h"
#include "measurement/CMeasureDocumentation.h"
#include "measurement/CMeasurementResult.h"
#include "measurement/CPanelHost.h"
#include "measurement/CPanelRules.h"
#include "measurement/CPanelTexts.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasureDgrmStruct.h"
#include "measurement/MeasurePanelState.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/CComPort.h"
#include "protocol/CComPortCalibRole.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ZMState.h"
#include "resources/resource.h"
#include "resources/resource_led.h"
#include "resources/resource_panel.h"
#include "shell/CPageHost.h"
#include "shell/CPageText.h"
#include "shell/CStoredRecord.h"
#include "shell/PointerTable.h"
#include "shell/ShellMessages.h"

#include <mmsystem.h>

#include <cstring>
#include <ctime>
#include <utility>

namespace
{
const char* const START_REFUSED = "Error 2587981";
const char* const TRIGGER_REFUSED = "Error 22231";
const char* const SENSOR_DISCONNECTED_LOG = "Sensor getrennt";
const UINT WM_MEASURE_TIMER_TICK = ::RegisterWindowMessageA("CDlgMeasureDiagram.MeasureTimerTick");
const int BUTTON_IDS[MeasurePanelState::BUTTON_COUNT] = {
    IDC_PANEL_START, IDC_PANEL_STOP, IDC_PANEL_SINGLE_SHOT, IDC_PANEL_TRIGGER, IDC_PANEL_CTRL};
// The engine's uncertainty of a channel: 1 asks for channel A, any other value for channel B.
constexpr int UNCERTAINTY_OF_A = 1;
constexpr int UNCERTAINTY_OF_B = 0;
// The group box's margins and its smallest size.
constexpr int GROUP_LEFT = 10;
constexpr int GROUP_TOP = 5;
constexpr int GROUP_SHRINK_X = 19;
constexpr int GROUP_SHRINK_Y = 15;
constexpr int MIN_GROUP_X = 325;
constexpr int MIN_GROUP_Y = 342;
} // namespace

IMPLEMENT_DYNAMIC(CDlgMeasureDiagram, CModePage)

BEGIN_MESSAGE_MAP(CDlgMeasureDiagram, CModePage)
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
ON_BN_CLICKED(IDC_PANEL_START, OnBtnMeasureStart)
ON_BN_CLICKED(IDC_PANEL_STOP, OnBtnMeasureStop)
ON_BN_CLICKED(IDC_PANEL_TRIGGER, OnBtnTrigger)
ON_BN_CLICKED(IDC_PANEL_CTRL, OnBtnCtrl)
ON_BN_CLICKED(IDC_PANEL_SINGLE_SHOT, OnBtnSingleShot)
ON_BN_CLICKED(IDC_PANEL_DEFAULT, OnDefaultButton)
ON_BN_CLICKED(IDC_PANEL_AUTO_REPEAT, OnBtnAutoRepeat)
ON_REGISTERED_MESSAGE(WM_MEASURE_TIMER_TICK, OnMeasureTimerMessage)
END_MESSAGE_MAP()

CDlgMeasureDiagram::CDlgMeasureDiagram(CWnd* pParent, void*)
    : CModePage(IDD_DLG_MEASURE_DIAGRAM, pParent),
      m_psMeasureDgrmStruct(std::make_unique<MeasureDgrmStruct>()),
      m_psMsureDgrm(std::make_unique<MeasurePanelState>())
{
    std::memset(m_psMeasureDgrmStruct.get(), 0, sizeof(MeasureDgrmStruct));
}

CDlgMeasureDiagram::~CDlgMeasureDiagram() = default;

void CDlgMeasureDiagram::DoDataExchange(CDataExchange* pDX)
{
    CModePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PANEL_START, m_btnStart);
    DDX_Control(pDX, IDC_PANEL_STOP, m_btnStop);
    DDX_Control(pDX, IDC_PANEL_TRIGGER, m_btnTrigger);
    DDX_Control(pDX, IDC_PANEL_SINGLE_SHOT, m_btnSingleShot);
    DDX_Control(pDX, IDC_PANEL_CTRL, m_btnCtrl);
    DDX_Control(pDX, IDC_PANEL_AUTO_REPEAT, m_chkAutoRepeat);
    DDX_Control(pDX, IDC_PANEL_LED_CTRL, m_ledCtrl);
    DDX_Control(pDX, IDC_PANEL_LED_TRIGGER, m_ledTrigger);
    DDX_Control(pDX, IDC_PANEL_RATE, m_stcRate);
    DDX_Control(pDX, IDC_PANEL_SERIAL, m_stcSerial);
    DDX_Control(pDX, IDC_PANEL_RANGE, m_stcRange);
    DDX_Control(pDX, IDC_PANEL_UNCERTAINTY, m_stcUncertainty);
}

BOOL CDlgMeasureDiagram::OnInitDialog()
{
    CModePage::OnInitDialog();
    m_hTickTarget = m_hWnd;
    if (m_bInitPending)
        InitOnce();
    return TRUE;
}

void CDlgMeasureDiagram::InitOnce()
{
    m_ledCtrl.SetStateCount(2, false);
    m_ledCtrl.SetStateIcon(CPanelRules::LED_OFF, IDI_LED_OFF);
    m_ledCtrl.SetStateIcon(1, IDI_LED_RED);
    m_ledCtrl.SetState(CPanelRules::ShownControlLed(m_psMsureDgrm->iCtrlLed));
    m_ledTrigger.SetStateCount(3, false);
    m_ledTrigger.SetStateIcon(CPanelRules::LED_OFF, IDI_LED_OFF);
    m_ledTrigger.SetStateIcon(CPanelRules::LED_GREEN, IDI_LED_GREEN);
    m_ledTrigger.SetStateIcon(CPanelRules::LED_YELLOW, IDI_LED_YELLOW);
    m_ledTrigger.SetState(m_psMsureDgrm->iTriggerLed);
    LoadStoredOptions();
    m_bInitPending = false;
}

void CDlgMeasureDiagram::LoadStoredOptions()
{
    if (!CStoredRecord::Load(GetPageHost(), "MeasureDgrmStruct", m_psMeasureDgrmStruct.get(),
                             sizeof(MeasureDgrmStruct)))
    {
        SetDefaultMeasureDgrm();
        return;
    }
    m_chkAutoRepeat.SetCheck(m_psMeasureDgrmStruct->bTriggerAutoRepeat ? BST_CHECKED : BST_UNCHECKED);
    UpdateButtons();
}

// A damaged record goes whole: its check ints are set afresh when it is stored.
void CDlgMeasureDiagram::SetDefaultMeasureDgrm()
{
    m_psMsureDgrm->SetDefaults();
    std::memset(m_psMeasureDgrmStruct.get(), 0, sizeof(MeasureDgrmStruct));
    m_psMeasureDgrmStruct->SetDefaults();
}

// ---- The frame's parts and windows -------------------------------------------------------------------

CDlgMeasureAdjust* CDlgMeasureDiagram::AdjustPage() const
{
    return Pointers().pDlgMeasureAdjust;
}

CAFormDiagram* CDlgMeasureDiagram::DiagramPane() const
{
    return Pointers().pDiagram;
}

CAFormLight* CDlgMeasureDiagram::LightPane() const
{
    return Pointers().pLight;
}

CChannelPane* CDlgMeasureDiagram::ChannelPane(int iChannel) const
{
    if (iChannel == 0)
        return Pointers().pChannelA;
    return Pointers().pChannelB;
}

void CDlgMeasureDiagram::ShowStatus(int iStatusId)
{
    m_pPanelHost->ShowStatusMessage(iStatusId);
}

CString CDlgMeasureDiagram::Text(int iStringId) const
{
    CString str;
    str.LoadString(static_cast<UINT>(iStringId + GetLanguageOffset()));
    return str;
}

bool CDlgMeasureDiagram::IsRunning() const
{
    return m_psMsureDgrm->bRunning != 0;
}

void CDlgMeasureDiagram::AttachRoles(CComPort& engine, bool bAttach)
{
    engine.COM_AttachPanel(bAttach ? this : nullptr);
}

// ---- Buttons -------------------------------------------------------------------------------------------

void CDlgMeasureDiagram::UpdateButtons()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const MeasurePanelState& s = *m_psMsureDgrm;
    m_btnTrigger.SetWindowText(Text(CPanelRules::TriggerCaptionId(s, IsAutoRepeatChecked())));
    // Until a triggered measurement's repeat comes, the trigger can be switched off.
    const bool bRepeatDue = IsRepeatDue();
    const bool bLocked = m_psMeasureDgrmStruct->bAutoRepeatLocked != 0;
    m_chkAutoRepeat.SetCheck(!bLocked && m_psMeasureDgrmStruct->bTriggerAutoRepeat ? BST_CHECKED
                                                                                   : BST_UNCHECKED);
    for (int i = 0; i < MeasurePanelState::BUTTON_COUNT; ++i)
    {
        CWnd* pButton = GetDlgItem(BUTTON_IDS[i]);
        const BYTE ucVisible = s.sIsVisible[i];
        if (pButton != nullptr && (ucVisible == 0 || ucVisible == 1))
            pButton->EnableWindow(ucVisible || (i == MeasurePanelState::BTN_TRIGGER && bRepeatDue));
    }
    KeepKeyboardFocus();
    UpdateTriggerLed();
    UpdateControlLed();
}

void CDlgMeasureDiagram::UpdateTriggerLed()
{
    m_psMsureDgrm->iTriggerLed = CPanelRules::RefreshedTriggerLed(*m_psMsureDgrm);
    if (m_ledTrigger.GetSafeHwnd())
        m_ledTrigger.SetState(m_psMsureDgrm->iTriggerLed);
}

void CDlgMeasureDiagram::UpdateControlLed()
{
    if (m_ledCtrl.GetSafeHwnd())
        m_ledCtrl.SetState(CPanelRules::ShownControlLed(m_psMsureDgrm->iCtrlLed));
}

bool CDlgMeasureDiagram::ShowsIdleButtons() const
{
    const BYTE* pucVisible = m_psMsureDgrm->sIsVisible;
    return pucVisible[MeasurePanelState::BTN_MEASURE_START] == 1 &&
           pucVisible[MeasurePanelState::BTN_TRIGGER] == 1 &&
           pucVisible[MeasurePanelState::BTN_MEASURE_STOP] == 0 &&
           pucVisible[MeasurePanelState::BTN_SINGLE_SHOT] == 0;
}

void CDlgMeasureDiagram::SetButtonsMeasuring()
{
    CComPort& engine = Engine();
    CPanelRules::SetMeasuring(*m_psMsureDgrm, engine.m_bStreamMode != 0);
    UpdateButtons();
    if (m_btnStop.GetSafeHwnd())
        m_btnStop.SetFocus();
}

void CDlgMeasureDiagram::SetButtonsStopping()
{
    CPanelRules::SetStopping(*m_psMsureDgrm);
    UpdateButtons();
}

void CDlgMeasureDiagram::RunProgram(const CString& strPath)
{
    // A program that cannot be started is ignored ("n.a." when none is chosen fails the same way); a trigger
    // runs it while received bytes are handled, so the shell shows no box of its own.
    if (!strPath.IsEmpty())
        AfxShellOpen(m_hWnd, strPath, SW_SHOWNORMAL, false);
}

// ---- Start and Stop ------------------------------------------------------------------------------------

void CDlgMeasureDiagram::OnBtnMeasureStart()
{
    const CFlagScope starting(m_bStartingRun);
    CComPort& engine = Engine();
    CValuePipeline& pipeline = Pipeline();
    if (!engine.COM_IsActionAllowed())
    {
        AfxPostMessageBox(START_REFUSED, MB_OK);
        return;
    }
    MeasurePanelState& s = *m_psMsureDgrm;
    // A run started before a triggered cycle's repeat takes the repeat's place; the cycle's picture shows the
    // cycle, written before this run clears the diagram.
    s.bTrggrWasActivLastTime = 0;
    CAFormDiagram* pDiagram = DiagramPane();
    if (pDiagram != nullptr)
        pDiagram->CompletePendingPicture();
    m_bOutputFailed = false;
    pipeline.m_bStartedByOperator = m_bStartMarker;
    m_bStartMarker = 1;
    if (CDlgMeasureAdjust* pAdjust = AdjustPage())
        RunProgram(pAdjust->m_strStartProgram);
    // The last measurement's result goes before this one begins: this one is judged at its stop.
    KeepResult(CMeasurementResult());
    m_bIONIOPending = 1;
    m_pPanelHost->SetMeasuredPortRemoved(false);
    pipeline.m_bDurationReached = 0;
    pipeline.ResetRunExtremes();
    if (s.bTriggerActive)
    {
        // The start event of an armed trigger: the stream runs since the trigger was armed.
        if (pDiagram != nullptr)
            pDiagram->StartMeasureDiagram(true);
        pipeline.m_bTriggerWait = 0;
        KillTimer(TIMER_PANEL_TRIGGER_LED);
        s.iTriggerLed = CPanelRules::LED_GREEN;
        SetButtonsMeasuring();
        m_pPanelHost->OpenValueFiles(0);
        pipeline.m_bTrgStarted = 1;
        pipeline.m_tMeasureEnd = _time64(nullptr) + pipeline.m_iDurationSeconds;
        ShowStatus(IDS_STATUS_WAIT_FOR_TRIGGER_STOP);
    }
    else
    {
        // Only a trigger cycle stops at a count of values: a plain run records every value.
        if (pDiagram != nullptr)
            pDiagram->SetPointLimit(false, 0);
        engine.COM_SetMeasuringRateMode();
        ShowStatus(IDS_STATUS_MEASURING);
        pipeline.m_bTriggerWait = 0;
        SetButtonsMeasuring();
        m_pPanelHost->OpenValueFiles(0);
        engine.COM_ZMCOMConfgStartMeasure(-1, true);
    }
}

void CDlgMeasureDiagram::OnBtnMeasureStop()
{
    CComPort& engine = Engine();
    CValuePipeline& pipeline = Pipeline();
    pipeline.m_bStartedByOperator = 0;
    MeasurePanelState& s = *m_psMsureDgrm;
    const bool bWasRunning = s.bRunning != 0;
    if (bWasRunning)
    {
        SetButtonsStopping();
        m_pPanelHost->BeginWaitCursorOnce();
        if (s.bTriggerActive)
        {
            s.bTrggrWasActivLastTime = 1;
            s.bTriggerActive = 0;
        }
        engine.COM_ZMCOMConfgStopMeasure();
        if (m_bMeasuredSinceStart)
            m_pPanelHost->GetDocumentation().SetStopTime(_time64(nullptr));
    }
    EvaluateLimits();
    // Only a Stop that ends a running measurement runs the stop program (not every idle call, such as a
    // page that stops a measurement when it is shown).
    if (bWasRunning)
    {
        if (CDlgMeasureAdjust* pAdjust = AdjustPage())
            RunProgram(pAdjust->m_strStopProgram);
    }
}

// Once per measurement, at the stop that ends it, by the conditions set then (whatever the settings page
// holds later, a stop called again judges nothing): a condition whose channel received no value is not
// judged, and the light stays grey. A stop made by a loss of the sensor or of the values judges a run that
// did not end well.
void CDlgMeasureDiagram::EvaluateLimits()
{
    CDlgMeasureAdjust* pAdjust = AdjustPage();
    if (!m_bIONIOPending || pAdjust == nullptr)
        return;
    m_bIONIOPending = 0;
    CMeasurementResult::Run run;
    run.bValuesRecorded = m_pPanelHost->HasRecordedValues();
    run.bEndedWell = !m_bRunFailed;
    KeepResult(CMeasurementResult::Judge(Engine().m_sMeasuredValues, pAdjust->GetConditions(), run));
}

void CDlgMeasureDiagram::KeepResult(const CMeasurementResult& result)
{
    m_pPanelHost->KeepMeasurementResult(result);
    if (CAFormLight* pLight = LightPane())
        pLight->SetLight(result.GetLight());
}

// ---- Trigger -------------------------------------------------------------------------------------------

void CDlgMeasureDiagram::PrepareTrigger()
{
    CDlgMeasureAdjust* pAdjust = AdjustPage();
    CValuePipeline& pipeline = Pipeline();
    CComPort& engine = Engine();
    if (pAdjust == nullptr)
        return;
    const SensorStruct& sSensor = engine.m_sSensor;
    const bool bDigitalInputB =
        sSensor.ucStatorType == 5 && sSensor.ucInterfaceKind == 1 && sSensor.ucNoDigitalInput == 0;
    const CPanelRules::TriggerPreparation p =
        CPanelRules::PrepareTrigger(*pAdjust->m_psMeasureAdjust, pipeline.m_sChannel, bDigitalInputB);
    pipeline.m_dTrgStartHysteresis = p.dStartHysteresis;
    pipeline.m_dTrgStopHysteresis = p.dStopHysteresis;
    if (p.bDurationSet)
        pipeline.m_iDurationSeconds = p.iDurationSeconds;
}

// Pressed by the operator, the button does what its caption says: between a triggered cycle's end and its
// re-arm it switches the repeat off and leaves the cycle's output alone; while the last run's output is
// written it is not offered, and a click that reaches it all the same arms nothing.
void CDlgMeasureDiagram::OnBtnTrigger()
{
    const CFlagScope starting(m_bStartingRun);
    CComPort& engine = Engine();
    CValuePipeline& pipeline = Pipeline();
    MeasurePanelState& s = *m_psMsureDgrm;
    const bool bByOperator = std::exchange(m_bTriggerByOperator, 1) != 0;
    if (bByOperator && OffersRepeatOff())
    {
        SwitchRepeatOff();
        return;
    }
    if (bByOperator && !s.bTriggerActive && s.sIsVisible[MeasurePanelState::BTN_TRIGGER] != 1)
        return;
    CAFormLight* pLight = LightPane();
    if (bByOperator && pLight != nullptr)
        pLight->SetLight(CAFormLight::LIGHT_GREY);
    if (!engine.COM_IsActionAllowed())
    {
        AfxPostMessageBox(TRIGGER_REFUSED, MB_OK);
        return;
    }
    CAFormDiagram* pDiagram = DiagramPane();
    if (!s.bTriggerActive)
    {
        // The last measurement's picture shows it, and the status then says what runs.
        if (pDiagram != nullptr)
            pDiagram->CompletePendingPicture();
        engine.COM_SetMeasuringRateMode();
        m_pPanelHost->FreeValueList();
        s.bTriggerActive = 1;
        pipeline.m_bTrgStarted = 0;
        pipeline.m_bTrgStartArmed = 0;
        pipeline.m_bTrgStopArmed = 0;
        PrepareTrigger();
        s.iTriggerLed = CPanelRules::LED_YELLOW;
        SetTimer(TIMER_PANEL_TRIGGER_LED, TRIGGER_BLINK_MS);
        CPanelRules::SetArmed(s, engine.m_bStreamMode != 0);
        CDlgMeasureAdjust* pAdjust = AdjustPage();
        if (pAdjust != nullptr && pDiagram != nullptr &&
            pAdjust->m_psMeasureAdjust->iStopSource == MeasureAdjustStruct::STOP_COUNT)
            pDiagram->SetPointLimit(true, CPanelRules::ClampToInt(pAdjust->m_psMeasureAdjust->dCount));
        UpdateButtons();
        ShowStatus(IDS_STATUS_WAIT_FOR_TRIGGER_START);
        s.bTriggerOn = 1;
        engine.COM_ZMCOMConfgStartMeasure(ZM_TRIGGER_ACTIV, false);
        pipeline.m_bTriggerWait = 1;
        pipeline.m_bTrgFirstValuePending = 1;
        if (bByOperator)
            pipeline.m_bStartedByOperator = 1;
    }
    else
    {
        if (pipeline.m_bTrgStarted)
            pipeline.m_bTrgStarted = 0;
        else if (pDiagram != nullptr)
            pDiagram->SetPointLimit(false, 0);
        s.bTriggerOn = 0;
        OnBtnMeasureStop();
        ShowStatus(IDS_STATUS_READY);
    }
}

// A run that lost its sensor or its values is not repeated, nor one whose output could not be written, nor
// one a close waits for; a run not repeated leaves the trigger off, and the Trigger button says that pressing
// it arms one. A run the operator began meanwhile (it lifted the cycle's point limit) keeps its trigger as it
// is.
void CDlgMeasureDiagram::RearmTriggerAfterStorage()
{
    if (IsRunUnderWay())
        return;
    MeasurePanelState& s = *m_psMsureDgrm;
    if (IsRepeatDue() && !m_pPanelHost->IsClosePending())
    {
        m_bTriggerByOperator = 0;
        OnBtnTrigger();
        if (s.bTriggerActive)
            return;
    }
    s.bTriggerOn = 0;
    if (CAFormDiagram* pDiagram = DiagramPane())
        pDiagram->SetPointLimit(false, 0);
    UpdateButtons();
}

void CDlgMeasureDiagram::EndRunForClose()
{
    SwitchRepeatOff();
    if (IsRunning())
        OnBtnMeasureStop();
}

// Between a triggered cycle's end and its re-arm: the trigger goes off, and the cycle's output goes on (its
// point limit too, until the re-arm's turn lifts it).
void CDlgMeasureDiagram::SwitchRepeatOff()
{
    m_psMsureDgrm->bTriggerOn = 0;
    UpdateButtons();
}

bool CDlgMeasureDiagram::IsAutoRepeatChecked() const
{
    return m_chkAutoRepeat.GetSafeHwnd() && m_chkAutoRepeat.GetCheck() == BST_CHECKED;
}

bool CDlgMeasureDiagram::OffersRepeatOff() const
{
    const MeasurePanelState& s = *m_psMsureDgrm;
    return !s.bTriggerActive && s.bTrggrWasActivLastTime &&
           CPanelRules::TriggerCaptionId(s, IsAutoRepeatChecked()) == IDS_TRIGGER_OFF;
}

bool CDlgMeasureDiagram::IsRepeatDue() const
{
    return OffersRepeatOff() && !m_bRunFailed && !m_bOutputFailed;
}

void CDlgMeasureDiagram::OnBtnAutoRepeat()
{
    m_psMeasureDgrmStruct->bTriggerAutoRepeat = IsAutoRepeatChecked() ? 1 : 0;
    UpdateButtons();
    if (m_psMeasureDgrmStruct->bTriggerAutoRepeat &&
        m_pPanelHost->GetDocumentation().GetAutoStorageDiagram() ==
            CMeasureDocumentation::DM_CONSTANT_FILE_NAME)
        AfxMessageBox(Text(IDS_DIAGRAM_CONSTANT_NAME_WARNING), MB_OK);
}

// ---- Single shot and control signal --------------------------------------------------------------------

void CDlgMeasureDiagram::OnBtnSingleShot()
{
    CComPort& engine = Engine();
    CValuePipeline& pipeline = Pipeline();
    // A single shot during a search would take the search's place on the line, and one in a run's tail would
    // write to a sensor whose records still come.
    if (IsRunUnderWay() || engine.COM_IsSearchRunning())
        return;
    pipeline.ResetMeanLists(1);
    engine.COM_SingleShot();
}

void CDlgMeasureDiagram::OnBtnCtrl()
{
    CComPort& engine = Engine();
    CValuePipeline& pipeline = Pipeline();
    if (!IsRunning())
    {
        pipeline.ResetMeanLists(1);
        RequestControlSwitch();
        return;
    }
    if (engine.m_bStreamMode)
    {
        m_btnCtrl.EnableWindow(FALSE);
        SetTimer(TIMER_CTRL_ENABLE, CTRL_ENABLE_MS);
    }
    m_psMsureDgrm->bCtrlRequest = 1;
}

// The control signal switched by a run (1 streaming, 0 polling): one of the run's own requests.
void CDlgMeasureDiagram::ToggleControlSignal(int iMode)
{
    CComPort& engine = Engine();
    bool bOn = false;
    if (!TakeControlSwitch(bOn))
        return;
    if (iMode == 1)
        bOn ? engine.COM_ZMCOMConfgSetCtrlOnSOSM() : engine.COM_ZMCOMConfgSetCtrlOffSOSM();
    else if (iMode == 0)
        bOn ? engine.COM_ZMCOMConfgSetCtrlOn() : engine.COM_ZMCOMConfgSetCtrlOff();
}

// Pressed with no run under way, the switch takes its turn after the exchange on its way.
void CDlgMeasureDiagram::RequestControlSwitch()
{
    bool bOn = false;
    if (TakeControlSwitch(bOn))
        Engine().COM_RequestControl(bOn);
}

// The switch the LED asks for (on when it is off); an LED in no known state is set off instead.
bool CDlgMeasureDiagram::TakeControlSwitch(bool& bOn)
{
    int& iCtrlLed = m_psMsureDgrm->iCtrlLed;
    if (iCtrlLed != 0 && iCtrlLed != 1)
    {
        iCtrlLed = 0;
        return false;
    }
    bOn = iCtrlLed == 0;
    return true;
}

void CDlgMeasureDiagram::SetControlState(BYTE ucState)
{
    if (ucState > 1 || ucState == m_psMsureDgrm->iCtrlLed)
        return;
    m_psMsureDgrm->iCtrlLed = ucState;
    UpdateControlLed();
}

// ---- The end of a measurement --------------------------------------------------------------------------

// The watchdog: 800 ms after the last record of a stream, or after the stop of a polled measurement.
// A measurement ends once: records that come after its end arm the watchdog again, which then ends nothing.
void CDlgMeasureDiagram::OnWatchdog()
{
    KillTimer(TIMER_PANEL_WATCHDOG);
    if (m_bRunEnded)
        return;
    m_bRunEnded = true;
    if (IsRunning())
    {
        MarkValuesMissing();
        OnBtnMeasureStop();
    }
    FinishRun();
}

void CDlgMeasureDiagram::Panel_EndRunStillStreaming()
{
    if (m_bRunEnded)
        return;
    m_bRunEnded = true;
    m_bStillStreaming = true;
    MarkValuesMissing();
    FinishRun();
}

// The bound acts for the run it was armed for while that run goes on: once the run has ended (the stop was
// taken), or another has begun (a bound's message queued before the end, a trigger re-armed at the end),
// it does nothing.
void CDlgMeasureDiagram::OnStopBound()
{
    if (m_iStopBoundRun == m_iRunNumber && !m_bRunEnded)
        Engine().COM_OnStreamStopBound();
}

void CDlgMeasureDiagram::Panel_ArmStopBound(UINT uiElapse)
{
    m_iStopBoundRun = m_iRunNumber;
    Panel_SetTimer(TIMER_PANEL_STOP_BOUND, uiElapse);
}

void CDlgMeasureDiagram::MarkValuesMissing()
{
    m_bValuesMissing = 1;
    m_bRunFailed = true;
    m_pPanelHost->SetDropLastPoint(true);
}

// The run has ended: its output is finished, and a close that waited for it goes on once nothing else
// is under way.
void CDlgMeasureDiagram::FinishRun()
{
    KillTimer(TIMER_PANEL_STOP_BOUND);
    Pipeline().TakeDeferredPaneCommands();
    // A sensor found again may already be initialising, or a setting's write a dropped start waited behind
    // still awaits its answer: they go on.
    Engine().COM_EndRunState();
    m_pPanelHost->OnMeasurementEnd();
    m_pPanelHost->TellCloseGate();
}

void CDlgMeasureDiagram::OnMeasureFinished()
{
    if (m_pPanelHost->GetDocumentation().IsFileWriterRunning())
        return;
    CComPort& engine = Engine();
    // While a sensor found again is initialised, the end of its initialisation makes the panel ready; a
    // sensor lost meanwhile leaves it disconnected.
    if (!m_bSensorConnected || !engine.COM_IsActionAllowed())
        CPanelRules::SetDisconnected(*m_psMsureDgrm);
    else
        CPanelRules::SetReady(*m_psMsureDgrm);
    UpdateButtons();
    if (std::exchange(m_bStillStreaming, false))
        ReportStillStreaming();
    else if (m_bValuesMissing)
    {
        // The box is told before the loss, so the loss's search waits for its answer.
        if (CPanelRules::IsRs485Interface(engine.m_sSensor, engine.m_strActivePortKey))
        {
            AfxPostMessageBox(Text(IDS_RS485_PROBLEM), MB_OK);
            m_pPanelHost->BeginWaitCursorOnce();
            m_pPanelHost->HandleSensorLost(false);
            m_pPanelHost->EndWaitCursorOnce();
        }
        else
        {
            AfxPostMessageBox(Text(IDS_PROTOCOL_ERROR), MB_OK | MB_ICONEXCLAMATION);
            m_bValuesMissing = 0;
        }
    }
    if (CAFormDiagram* pDiagram = DiagramPane())
        pDiagram->StopMeasureDiagram();
    if (m_btnStart.GetSafeHwnd() && IsWindowVisible())
        m_btnStart.SetFocus();
    // Before a Start can be pressed: what was asked for during the run goes to the sensor now, unless a
    // triggered cycle's repeat may follow.
    engine.COM_TakeTurns();
}

// A sensor that went on sending after its stop does not answer as it should: it is not ready for another
// run. It is told as one whose values stopped and shown as lost; the quiet searches send it the stop and
// connect it again once its line is quiet. A close that waits gets neither: nobody is there to answer the
// box, and the search would hold the close.
void CDlgMeasureDiagram::ReportStillStreaming()
{
    m_bValuesMissing = 0;
    if (m_pPanelHost->IsClosePending())
        return;
    CComPort& engine = Engine();
    const bool bRs485 = CPanelRules::IsRs485Interface(engine.m_sSensor, engine.m_strActivePortKey);
    AfxPostMessageBox(Text(bRs485 ? IDS_RS485_PROBLEM : IDS_PROTOCOL_ERROR),
                      bRs485 ? MB_OK : MB_OK | MB_ICONEXCLAMATION);
    m_pPanelHost->HandleSensorLost(false);
}

// ---- Connection ----------------------------------------------------------------------------------------

// Told while a run is under way or about to begin (a setting's write answered just before its start), the
// sensor's texts are shown anew and the run keeps its state.
void CDlgMeasureDiagram::OnSensorConnected()
{
    if (Panel_IsRunOrRepeatUnderWay())
    {
        UpdateSensorInfoTexts(GetLanguageOffset());
        GetPageHost().RefreshInformationPageOnShow();
        return;
    }
    CComPort& engine = Engine();
    if (CComPort::COM_IsCompatibleInterface(engine.m_sSensor))
        OnSensorReady();
    else
        OnSensorNotSupported(SensorStruct(engine.m_sSensor));
    if (!engine.COM_IsCalibIdle())
        engine.COM_Calib().CalibEnd_CloseFromProtocol();
    GetPageHost().RefreshInformationPageOnShow();
    engine.COM_EndRunState();
    UpdateButtons();
    m_pPanelHost->EndWaitCursorOnce();
}

void CDlgMeasureDiagram::OnSensorReady()
{
    CComPort& engine = Engine();
    m_bSensorConnected = 1;
    CPanelRules::SetReady(*m_psMsureDgrm);
    EnablePaneButtons(true);
    ShowStatus(IDS_STATUS_READY);
    UpdateSettingsPage();
    engine.COM_Calib().Calib_EnableCalibButtons(1);
    BYTE bValidB = 0;
    BYTE bValidA = 0;
    engine.COM_GetCalibInaccuracy(&bValidB, nullptr, nullptr, UNCERTAINTY_OF_B);
    engine.COM_GetCalibInaccuracy(&bValidA, nullptr, nullptr, UNCERTAINTY_OF_A);
    m_pPanelHost->GetDocumentation().EnableUncertaintyOption(true, bValidA || bValidB);
    UpdateSensorInfoTexts(GetLanguageOffset());
    if (m_pPanelHost->GetActiveMode() == MODE_PAGE_MEASURE_DIAGRAM)
        UpdateLanguageTexts();
    else
        m_bTextsPending = 1;
    if (m_eSensorShown != SensorShown::Connected)
        m_pPanelHost->WriteDiagnosticLog(engine.m_sSensor, CString());
    m_eSensorShown = SensorShown::Connected;
}

void CDlgMeasureDiagram::ResetToDisconnected()
{
    CComPort& engine = Engine();
    if (IsLossShown())
    {
        // No new loss: the engine and the channel records forget what a search may have left (a sensor
        // given up in its initialisation), and the panes and pages keep what the operator set.
        engine.COM_ResetSensorStruct();
        m_pPanelHost->GetPipeline().SetupChannels(0, nullptr);
        ShowStatus(IDS_STATUS_DISCONNECTED);
        UpdateButtons();
        return;
    }
    // The log names the sensor that went, so its record is kept for the entry.
    const SensorStruct sLost = engine.m_sSensor;
    m_bSensorConnected = 0;
    m_bRunFailed = true;
    engine.COM_ResetSensorStruct();
    engine.COM_ResetMeasuredValues();
    CPanelRules::SetDisconnected(*m_psMsureDgrm);
    m_psMsureDgrm->iCtrlLed = 0;
    EnablePaneButtons(false);
    SetAllPaneFields("---");
    ShowStatus(IDS_STATUS_DISCONNECTED);
    engine.COM_Calib().Calib_EnableCalibButtons(0);
    m_pPanelHost->GetDocumentation().EnableUncertaintyOption(false, false);
    m_pPanelHost->GetPipeline().SetupChannels(0, nullptr);
    UpdateSensorInfoTexts(-1);
    UpdateSettingsPage();
    UpdateButtons();
    if (m_eSensorShown == SensorShown::Connected)
        m_pPanelHost->WriteDiagnosticLog(sLost, SENSOR_DISCONNECTED_LOG);
    m_eSensorShown = SensorShown::Disconnected;
}

void CDlgMeasureDiagram::OnSensorNotSupported(const SensorStruct& sSensor)
{
    // The message names the sensor's type, which the disconnected display may clear (the engine's record).
    CString strText;
    BuildNotSupportedText(strText, CPanelTexts::NOT_SUPPORTED_TYPE, sSensor);
    ResetToDisconnected();
    Engine().COM_ShowMessage(strText);
}

bool CDlgMeasureDiagram::IsLossShown() const
{
    return m_eSensorShown == SensorShown::Disconnected && !m_bSensorConnected;
}

void CDlgMeasureDiagram::OnSensorDisconnected()
{
    ResetToDisconnected();
    m_pPanelHost->EndWaitCursorOnce();
}

void CDlgMeasureDiagram::KeepKeyboardFocus()
{
    CWnd* pFrame = GetTopLevelParent();
    if (pFrame != nullptr && ::GetActiveWindow() == pFrame->m_hWnd && ::GetFocus() == nullptr)
        pFrame->SetFocus();
}

void CDlgMeasureDiagram::EnablePaneButtons(bool bEnable)
{
    for (int iChannel : {0, 1})
    {
        if (CChannelPane* pPane = ChannelPane(iChannel))
            pPane->EnableButtons(bEnable);
    }
}

// Value A, value B, tare A, tare B, minimum A, minimum B, maximum A, maximum B.
void CDlgMeasureDiagram::SetAllPaneFields(const CString& strText)
{
    CChannelPane* const apPane[2] = {ChannelPane(0), ChannelPane(1)};
    for (int iField : {CChannelPaneFields::FIELD_VALUE, CChannelPaneFields::FIELD_TARE,
                       CChannelPaneFields::FIELD_MIN, CChannelPaneFields::FIELD_MAX})
    {
        for (CChannelPane* pPane : apPane)
        {
            if (pPane == nullptr)
                continue;
            switch (iField)
            {
                case CChannelPaneFields::FIELD_VALUE:
                    pPane->SetValueText(strText);
                    break;
                case CChannelPaneFields::FIELD_TARE:
                    pPane->SetTareText(strText);
                    break;
                case CChannelPaneFields::FIELD_MIN:
                    pPane->SetMinText(strText);
                    break;
                default:
                    pPane->SetMaxText(strText);
                    break;
            }
        }
    }
}

// ---- Texts ---------------------------------------------------------------------------------------------

CString CDlgMeasureDiagram::BuildNotSupportedText(CString& strOut, int iKind, const SensorStruct& sSensor)
{
    CString strKind;
    int iNumber = 0;
    if (iKind == CPanelTexts::NOT_SUPPORTED_REVISION)
    {
        strKind = Text(IDS_ERROR_CODE_REVISION);
        iNumber = sSensor.ucStatorRev;
    }
    else if (iKind == CPanelTexts::NOT_SUPPORTED_TYPE)
    {
        strKind = Text(IDS_ERROR_CODE_TYPE);
        iNumber = sSensor.ucStatorType;
    }
    strOut =
        CPanelTexts::NotSupportedText(Text(IDS_SENSOR_NOT_SUPPORTED), Text(IDS_ERROR_CODE), strKind, iNumber);
    return strOut;
}

BOOL CDlgMeasureDiagram::UpdateLanguageTexts()
{
    const int iLanguage = GetLanguageOffset();
    BOOL bAll = CPageText::SetItemText(this, IDC_PAGE_GROUP, IDS_PAGE_MEASURE_DIAGRAM, iLanguage);
    bAll &= CPageText::SetItemText(this, IDC_PANEL_START, IDS_START, iLanguage);
    bAll &= CPageText::SetItemText(this, IDC_PANEL_STOP, IDS_STOP, iLanguage);
    bAll &= CPageText::SetItemText(this, IDC_PANEL_SINGLE_SHOT, IDS_SINGLE_SHOT, iLanguage);
    bAll &= CPageText::SetItemText(this, IDC_PANEL_AUTO_REPEAT, IDS_TRIGGER_AUTO_REPEAT, iLanguage);
    bAll &= CPageText::SetItemText(this, IDC_PANEL_CTRL, IDS_CONTROL, iLanguage);
    const CString strRateCaption = Text(IDS_SAMPLING_RATE);
    const int iRateCode = Pipeline().m_iMeasuringRate;
    const CString strRate = Text(CMeasureAdjustHelpers::GetRateStringId(iRateCode));
    bAll &= !strRateCaption.IsEmpty() && !strRate.IsEmpty();
    if (!strRateCaption.IsEmpty() && !strRate.IsEmpty() && m_stcRate.GetSafeHwnd())
        m_stcRate.SetWindowText(strRateCaption + ": " + strRate);
    bAll &= UpdateSensorInfoTexts(m_bSensorConnected ? iLanguage : -1);
    UpdateButtons();
    return bAll;
}

CString CDlgMeasureDiagram::RangeText(int iChannel, int iRangeCode)
{
    CString strRange;
    CTervane_Send::TerSend_RangeCodeToText(strRange, static_cast<UINT>(iRangeCode));
    CChannelPane* pPane = ChannelPane(iChannel);
    CString strText;
    return pPane ? pPane->FormatValue(strText, strRange, nullptr, CDisplayHelper::MODE_MEASURAND) : strRange;
}

BOOL CDlgMeasureDiagram::UpdateSensorInfoTexts(int iLanguageOffset)
{
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    const CString strSerial = Text(IDS_SERIAL_NUMBER);
    const CString strRange = Text(IDS_RANGE_END);
    CString strUncertainty = Text(IDS_UNCERTAINTY_LABEL);
    const BOOL bAll = !strSerial.IsEmpty() && !strRange.IsEmpty() && !strUncertainty.IsEmpty();
    CComPort& engine = Engine();
    if (iLanguageOffset < 0)
    {
        strUncertainty.Remove(':');
        m_stcSerial.SetWindowText(CPanelTexts::NotAvailableLine(strSerial));
        m_stcRange.SetWindowText(CPanelTexts::NotAvailableLine(strRange));
        m_stcUncertainty.SetWindowText(CPanelTexts::NotAvailableLine(strUncertainty));
        return bAll;
    }
    const SensorStruct& s = engine.m_sSensor;
    const bool bTwo = CPanelTexts::ShowsTwoChannels(s);
    m_stcSerial.SetWindowText(CPanelTexts::SerialNumberLine(strSerial, s.ulSerialNo));
    m_stcRange.SetWindowText(
        CPanelTexts::RangeLine(strRange, bTwo, RangeText(0, s.iRangeCodeA), RangeText(1, s.iRangeCodeB)));
    BYTE bValidA = 0;
    BYTE bValidB = 0;
    const double dA = engine.COM_GetCalibInaccuracy(&bValidA, nullptr, nullptr, UNCERTAINTY_OF_A);
    const double dB = engine.COM_GetCalibInaccuracy(&bValidB, nullptr, nullptr, UNCERTAINTY_OF_B);
    m_stcUncertainty.SetWindowText(CPanelTexts::UncertaintyLine(strUncertainty, bTwo, bValidA != 0, dA,
                                                                bValidB != 0, dB, iLanguageOffset));
    return bAll;
}

CString CDlgMeasureDiagram::GetZMStateName(CString& strOut, int iState)
{
    strOut = CComPort::COM_GetZMStateName(iState);
    return strOut;
}

CString CDlgMeasureDiagram::GetButtonStateText(CString& strOut) const
{
    strOut = CPanelTexts::ButtonStateText(*m_psMsureDgrm);
    return strOut;
}

CString CDlgMeasureDiagram::Panel_GetButtonStateText()
{
    CString str;
    return GetButtonStateText(str);
}

// ---- Window messages -----------------------------------------------------------------------------------

void CDlgMeasureDiagram::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CModePage::OnShowWindow(bShow, nStatus);
    if (!bShow || !m_bTextsPending || GetPageHost().IsInitPending())
        return;
    UpdateLanguageTexts();
    m_bTextsPending = 0;
}

void CDlgMeasureDiagram::OnPaint()
{
    CPaintDC dc(this);
    if (GetPageHost().IsInitPending() || !IsWindowVisible() || GetParent() == nullptr)
        return;
    CRect rcView;
    GetParent()->GetClientRect(&rcView);
    const int cx = rcView.Width();
    const int cy = rcView.Height();
    CRect rcPanel;
    GetWindowRect(&rcPanel);
    if (rcPanel.Width() != cx || rcPanel.Height() != cy)
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const bool bSmall = cx < MIN_CLIENT_X || cy < MIN_CLIENT_Y;
    if (CWnd* pGroup = GetDlgItem(IDC_PAGE_GROUP))
        pGroup->MoveWindow(GROUP_LEFT, GROUP_TOP, bSmall ? MIN_GROUP_X : cx - GROUP_SHRINK_X,
                           bSmall ? MIN_GROUP_Y : cy - GROUP_SHRINK_Y);
}

void CDlgMeasureDiagram::OnTimer(UINT_PTR nIDEvent)
{
    const CModalFreeStep step;
    switch (nIDEvent)
    {
        case TIMER_PANEL_TRIGGER_LED:
            OnTriggerBlink();
            return;
        case TIMER_PANEL_DEFERRED_SEARCH:
            KillTimer(nIDEvent);
            Engine().COM_RunDeferredSearch();
            return;
        case TIMER_PANEL_WATCHDOG:
            OnWatchdog();
            return;
        case TIMER_PANEL_STOP_BOUND:
            KillTimer(nIDEvent);
            OnStopBound();
            return;
        case TIMER_CTRL_ENABLE:
            KillTimer(nIDEvent);
            m_btnCtrl.EnableWindow(TRUE);
            return;
        case TIMER_INIT_NO_ANSWER:
            KillTimer(nIDEvent);
            Engine().COM_ZMCOMConfgStartInitNoAnswer();
            return;
        case TIMER_SINGLE_SHOT:
            KillTimer(nIDEvent);
            OnBtnSingleShot();
            return;
        case TIMER_TICK_AGAIN:
            KillTimer(nIDEvent);
            if (m_Timer.IsRunning())
                OnMeasureTimerTick();
            return;
        default:
            CModePage::OnTimer(nIDEvent);
            return;
    }
}

void CDlgMeasureDiagram::OnTriggerBlink()
{
    m_psMsureDgrm->iTriggerLed = CPanelRules::NextBlinkState(m_psMsureDgrm->iTriggerLed);
    m_ledTrigger.SetState(m_psMsureDgrm->iTriggerLed);
}

// ---- The engine's operator panel -----------------------------------------------------------------------

void CDlgMeasureDiagram::Panel_SetTimer(UINT_PTR nIdEvent, UINT uiElapse)
{
    if (GetSafeHwnd())
        SetTimer(nIdEvent, uiElapse);
}

void CDlgMeasureDiagram::Panel_KillTimer(UINT_PTR nIdEvent)
{
    if (GetSafeHwnd())
        KillTimer(nIdEvent);
}

void CDlgMeasureDiagram::Panel_BeginRunning()
{
    // A bound armed for an earlier run ends nothing of this one.
    Panel_KillTimer(TIMER_PANEL_STOP_BOUND);
    ++m_iRunNumber;
    m_psMsureDgrm->bRunning = 1;
    m_bValuesMissing = 0;
    m_bRunEnded = false;
    m_bRunFailed = false;
    m_bMeasuredSinceStart = true;
}

void CDlgMeasureDiagram::Panel_EndRunning()
{
    if (GetSafeHwnd())
        KillTimer(TIMER_PANEL_TRIGGER_LED);
    MeasurePanelState& s = *m_psMsureDgrm;
    s.iTriggerLed = CPanelRules::LED_OFF;
    s.bRunning = 0;
    s.bTriggerActive = 0;
    Pipeline().m_bTrgStarted = 0;
    UpdateButtons();
}

void CDlgMeasureDiagram::SetRunningFlag(bool bRunning)
{
    m_psMsureDgrm->bRunning = bRunning ? 1 : 0;
}

// A start at a system time cannot be repeated automatically.
void CDlgMeasureDiagram::LockAutoRepeat(bool bLock)
{
    if (bLock)
        m_psMeasureDgrmStruct->bTriggerAutoRepeat = 0;
    m_psMeasureDgrmStruct->bAutoRepeatLocked = bLock ? 1 : 0;
}

void CDlgMeasureDiagram::UpdateSettingsPage()
{
    if (CDlgMeasureAdjust* pAdjust = AdjustPage())
        pAdjust->UpdateControls(GetLanguageOffset());
}

bool CDlgMeasureDiagram::Panel_TakeControlRequest()
{
    const bool bRequest = m_psMsureDgrm->bCtrlRequest != 0;
    m_psMsureDgrm->bCtrlRequest = 0;
    return bRequest;
}

void CDlgMeasureDiagram::Panel_ShowControlLed(bool bOn)
{
    m_psMsureDgrm->iCtrlLed = bOn ? 1 : 0;
    UpdateControlLed();
}

void CDlgMeasureDiagram::Panel_StartMeasureTimer(UINT uiPeriodMs)
{
    m_Timer.Start(uiPeriodMs, MeasureTimerCallback, reinterpret_cast<DWORD_PTR>(this),
                  TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
}

void CDlgMeasureDiagram::Panel_StopMeasureTimer()
{
    m_Timer.Stop();
}

// ---- The polling timer ---------------------------------------------------------------------------------

// On the system's timer thread: one tick is posted at a time; ticks that come meanwhile are merged.
void CALLBACK CDlgMeasureDiagram::MeasureTimerCallback(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    auto* pPanel = reinterpret_cast<CDlgMeasureDiagram*>(dwUser);
    if (!pPanel->m_bTickPosted.exchange(true) &&
        !::PostMessageA(pPanel->m_hTickTarget, WM_MEASURE_TIMER_TICK, 0, 0))
        pPanel->m_bTickPosted = false;
}

LRESULT CDlgMeasureDiagram::OnMeasureTimerMessage(WPARAM, LPARAM)
{
    const CModalFreeStep step;
    m_bTickPosted = false;
    // A tick posted just before the timer was stopped asks for nothing.
    if (m_Timer.IsRunning())
        OnMeasureTimerTick();
    return 0;
}

bool CDlgMeasureDiagram::IsRs485Interface()
{
    const CComPort& engine = Engine();
    return CPanelRules::IsRs485Interface(engine.m_sSensor, engine.m_strActivePortKey);
}

// On an RS485 interface a polled run that gets no values ends with its message, told before the loss so
// that the loss's search waits for its answer.
void CDlgMeasureDiagram::Panel_OnRunFellSilent()
{
    if (!IsRs485Interface())
        return;
    m_Timer.Stop();
    m_bRunFailed = true;
    AfxPostMessageBox(Text(IDS_NO_VALUES_RECEIVED), MB_OK);
}

void CDlgMeasureDiagram::OnMeasureTimerTick()
{
    CComPort& engine = Engine();
    CValuePipeline& pipeline = Pipeline();
    CPanelRules::TickState t;
    t.bSilent = engine.COM_AreTicksSilent();
    t.bCtrlRequest = m_psMsureDgrm->bCtrlRequest != 0;
    t.iZMState = engine.m_iZMCOMConfgFlow;
    t.bRs485 = IsRs485Interface();
    t.bAnswered = engine.COM_IsLastRequestAnswered();
    t.bTickDue = engine.COM_IsPolledTickDue();
    switch (CPanelRules::ChooseTickAction(t))
    {
        case CPanelRules::TICK_WAIT:
            break;
        case CPanelRules::TICK_AWAIT_ANSWER:
            // The answer may be on its way to the engine (the program or its reader held up): the tick is
            // asked once it is in, not a period later.
            SetTimer(TIMER_TICK_AGAIN, USER_TIMER_MINIMUM);
            break;
        case CPanelRules::TICK_TOGGLE_CONTROL:
            pipeline.ResetMeanLists(4);
            pipeline.ResetMeanLists(5);
            ToggleControlSignal(0);
            m_psMsureDgrm->bCtrlRequest = 0;
            break;
        case CPanelRules::TICK_READ_RAW:
            engine.COM_ZMCOMConfgReadRaw();
            break;
        case CPanelRules::TICK_SINGLE_SHOT:
            engine.COM_ZMCOMConfgSingleShot();
            break;
        case CPanelRules::TICK_SILENT:
            OnTicksFellSilent(t.bRs485);
            break;
    }
}

// On an RS485 interface the run ends with its message, under the wait cursor.
void CDlgMeasureDiagram::OnTicksFellSilent(bool bRs485)
{
    if (bRs485)
        m_pPanelHost->BeginWaitCursorOnce();
    Engine().COM_TicksFellSilent("Anfrage eines Takts bis zu ihrer Frist nicht beantwortet");
    if (bRs485)
        m_pPanelHost->EndWaitCursorOnce();
}
