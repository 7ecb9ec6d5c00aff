// Command senders, measurement start and stop, and the configuration writes. Each sender builds its
// request (which sets the expected answer), sets the state, then writes.
#include "protocol/CComPort.h"

#include "protocol/CComPortAdjustRole.h"
#include "protocol/CComPortCalibRole.h"
#include "protocol/CComPortConnectionRole.h"
#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/CComPortStartUpRole.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"
#include "protocol/SoftwareConfigFields.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <tuple>
#include <utility>

namespace
{
// Waits for an answer before its request is repeated (ANSWER_WAIT_MS: status, raw values, blocks and the
// acknowledgement of a control command); the acknowledgement of a block write (the sensor stores it); the
// greeting of a restarted sensor.
constexpr UINT WRITE_WAIT_MS = 1000;
constexpr UINT RESTART_WAIT_MS = 3000;
constexpr UINT BAUDRATE_CLOSE_MS = 100;
constexpr UINT CALIB_SAMPLE_PERIOD_MS = 8;
constexpr int STREAM_STOP_BYTES = 10;
constexpr int ROW_AVAILABLE_WITH_SERIAL = 2;

// Stator operation values written when the block as read failed its check.
void SetStatorOperationDefaults(SensorStruct& s)
{
    s.ucStOp12 = 0;
    s.ucBusAddress = 1;
    s.ucStOp15Bit0 = 0;
    s.ucStOp17 = 1;
    s.ucStOp18 = 2;
}
} // namespace

// ---- Senders

// A new connection's initialisation owes nothing of what was asked before it.
bool CComPort::COM_ZMCOMConfgStartInit()
{
    m_bRereading = false;
    COM_ForgetExchanges();
    return COM_SendInitRequest();
}

bool CComPort::COM_SendInitRequest()
{
    m_bSensorReady = false;
    m_iZMCOMConfgFlow = ZM_START_INIT;
    m_iChainRefusals = 0;
    ZMCOMConfg_ForgetStrayBytes();
    MAIN_FKTPTR = &CComPort::ZMCOMConfg_AnalyseStatusLong;
    CString strRequest;
    TerSend_ReadStatusLong(strRequest);
    ZMCOMConfg_ClearReceiveBuffer();
    // Guarded like every request; given up, it reports the connection lost (StartInitNoAnswer).
    const bool bWritten = COM_WriteAwaited(strRequest, CODE_STATUS_LONG, ANSWER_WAIT_MS);
    // A sensor found again by a quiet search is connected as quietly.
    m_bInitQuiet = m_bSearchQuiet;
    if (bWritten && !m_bSearchQuiet)
        m_pHost->Frame_BeginWaitCursor();
    return bWritten;
}

void CComPort::COM_ZMCOMConfgStartInitNoAnswer()
{
    if (m_bRereading)
    {
        COM_RereadFailed();
        return;
    }
    COM_SetExchangeAside();
    COM_NoteLostPort();
    m_bInitLocksPages = false;
    COM_EndWriteExchange();
    m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
    m_pPanel->Panel_ResetToDisconnected();
    COM_UpdateConnectionListRow(m_strActivePortKey, ROW_AVAILABLE_WITH_SERIAL);
    m_strActivePortKey = m_strClosedPortName;
    COM_ClosePort();
    COM_WatchForSensor();
    m_pHost->Frame_EndWaitCursor();
    // The initialisation is over before its box opens.
    const bool bQuiet = COM_IsQuiet();
    m_bInitQuiet = false;
    COM_ShowMessageUnlessQuiet(bQuiet,
                               LoadText(IDS_CONNECTION_UNSTABLE + m_pHost->Frame_GetLanguageOffset()));
}

bool CComPort::COM_ZMCOMConfgSingleShot()
{
    CString strRequest;
    TerSend_ReadRaw(strRequest);
    m_iZMCOMConfgFlow = ZM_SINGLE_SHOT;
    MAIN_FKTPTR = &CComPort::ZMCOMConfg_AnalyseReadRaw;
    return COM_WriteAwaited(strRequest, CODE_READ_RAW, ANSWER_WAIT_MS);
}

// True whatever became of the request: the value, when one is measured, arrives through its answer.
bool CComPort::COM_SingleShot()
{
    COM_RequestSingleShot(SingleShotKind::Plain);
    return true;
}

bool CComPort::COM_SingleShotForSoftwareConfig()
{
    COM_RequestSingleShot(SingleShotKind::SoftwareConfig);
    return true;
}

bool CComPort::COM_ZMCOMConfgReadRaw()
{
    CString strRequest;
    TerSend_ReadRaw(strRequest);
    return COM_WriteAwaited(strRequest, CODE_READ_RAW, ANSWER_WAIT_MS);
}

bool CComPort::COM_ZMCOMConfgSetCtrlOn()
{
    if (COM_IsPolledRunRequest())
        return COM_SwitchControlInRun(true);
    CString strRequest;
    TerSend_SetCtrlOn(strRequest);
    m_iZMCOMConfgFlow = ZM_SET_CTRL_ON;
    return COM_WriteAwaited(strRequest, CODE_ACK, ANSWER_WAIT_MS);
}

bool CComPort::COM_ZMCOMConfgSetCtrlOff()
{
    if (COM_IsPolledRunRequest())
        return COM_SwitchControlInRun(false);
    CString strRequest;
    TerSend_SetCtrlOff(strRequest);
    m_iZMCOMConfgFlow = ZM_SET_CTRL_OFF;
    return COM_WriteAwaited(strRequest, CODE_ACK, ANSWER_WAIT_MS);
}

bool CComPort::COM_ZMCOMConfgSetCtrlOnSOSM()
{
    CString strRequest;
    TerSend_SetCtrlOn(strRequest);
    m_iZMCOMConfgFlowNext = ZM_SET_CTRL_ON_SOSM;
    return COM_Write(strRequest);
}

bool CComPort::COM_ZMCOMConfgSetCtrlOffSOSM()
{
    CString strRequest;
    TerSend_SetCtrlOff(strRequest);
    m_iZMCOMConfgFlowNext = ZM_SET_CTRL_OFF_SOSM;
    return COM_Write(strRequest);
}

bool CComPort::COM_ZMCOMConfgRestartSensor()
{
    CString strRequest;
    TerSend_RestartSensor(strRequest);
    const bool bWritten = COM_WriteAwaited(strRequest, CODE_HELLO, RESTART_WAIT_MS);
    if (bWritten)
        m_bStreamStarted = 0;
    return bWritten;
}

bool CComPort::COM_ZMCOMConfgNewBaudrateIsSetRestartThatDevice()
{
    CString strRequest;
    TerSend_RestartSensor(strRequest);
    m_iZMCOMConfgFlow = ZM_CNFG_NEW_BAUDRATE_IS_SETTED;
    const bool bWritten = COM_Write(strRequest);
    if (bWritten)
        m_pHost->Frame_SetTimer(TIMER_BAUDRATE_CLOSE, BAUDRATE_CLOSE_MS);
    else
    {
        m_pStartUp->StartUp_HideSearchProgress();
        m_pConnection->Connection_ClearBaudChangePending();
    }
    return bWritten;
}

// The restart's state ends at the sensor's greeting (ZMCOMConfg_AnalyseHello), or at its wait's bound.
bool CComPort::COM_ZMCOMConfgNewLowPassFilterIsSetRestartThatDevice()
{
    CString strRequest;
    TerSend_RestartSensor(strRequest);
    m_iZMCOMConfgFlow = ZM_CNFG_NEW_LOW_PASS_IS_SETTED;
    const bool bWritten = COM_WriteAwaited(strRequest, CODE_HELLO, RESTART_WAIT_MS);
    if (bWritten)
        m_bStreamStarted = 0;
    return bWritten;
}

bool CComPort::COM_ZMCOMConfgReadRawCalibInit(int iKind)
{
    m_pHost->Frame_ResetCalibLists();
    m_iZMCOMConfgFlow = ZM_READ_RAW_CALIB_INIT;
    MAIN_FKTPTR = &CComPort::ZMCOMConfg_AnalyseReadRawInit;
    m_iCalibReadingKind = iKind;
    m_iCalibReadingCount = 0;
    m_pPanel->Panel_StartMeasureTimer(CALIB_SAMPLE_PERIOD_MS);
    return true;
}

bool CComPort::COM_RequestBlock(BYTE ucBlockNr)
{
    CString strRequest;
    ReadConfig(strRequest, ucBlockNr);
    return COM_WriteAwaited(strRequest, CODE_READ_CONFIG, ANSWER_WAIT_MS);
}

// ---- Measurement

bool CComPort::COM_ZMCOMConfgStartMeasure(int iState, bool bNewDiagram)
{
    // What was typed a moment ago goes before the run.
    COM_TakeTypedWritesNow();
    m_bStreamRefused = 0;
    TerSend_SetMeasuringRate(static_cast<UINT>(m_pHost->Frame_GetMeasuringRateCode()));
    m_pHost->Frame_OnMeasureStarting(bNewDiagram);
    m_pPanel->Panel_BeginRunning();
    m_bStreamInSync = 1;
    m_bDeliverTwice = 0;
    m_iZMCOMConfgFlowNext = -1;
    m_iStreamConsumed = 0;
    if (m_bStreamMode > 1)
        return false;
    // A value asked for before the run is measured by the run.
    if (m_turns.Remove(CRequestTurns::Kind::SingleShot))
    {
        m_eQueuedSingleShot = SingleShotKind::None;
        COM_Trace("ZMCOMConfg: zurückgestellte Einzelmessung durch den Start ersetzt");
    }
    auto pWaited = std::make_shared<bool>(false);
    COM_AskTurn(CRequestTurns::Kind::Start, [this, iState, pWaited] { COM_SendStart(iState, *pWaited); });
    *pWaited = m_turns.Has(CRequestTurns::Kind::Start);
    if (*pWaited)
        COM_Trace("ZMCOMConfg: Start wartet auf seinen Platz: " + COM_GetZMStateName(m_iZMCOMConfgFlow));
    return true;
}

// A start that waited for the settings asked before it takes the run's settings as the sensor holds them
// now: a setting it refused meanwhile shapes none of the run's records.
void CComPort::COM_SendStart(int iState, bool bWaited)
{
    if (bWaited)
    {
        COM_SetMeasuringRateMode();
        TerSend_SetMeasuringRate(static_cast<UINT>(m_pHost->Frame_GetMeasuringRateCode()));
        m_pHost->Frame_TakeRunSettings();
    }
    if (m_bStreamMode == 0)
    {
        m_iZMCOMConfgFlow = iState == -1 ? ZM_START_MEASURE_NO_SOSM : iState;
        // The run's ticks are an exchange of their own: an earlier run's ticks not answered count for none.
        COM_SetExchangeAside();
        m_runClock.Start(m_pHost->Frame_GetTickCount(), static_cast<UINT>(m_iPollingPeriod));
        COM_ZMCOMConfgSingleShot();
        m_pPanel->Panel_StartMeasureTimer(static_cast<UINT>(m_iPollingPeriod));
        return;
    }
    m_iZMCOMConfgFlow = iState == -1 ? ZM_START_MEASURE_SOSM : iState;
    COM_ZMCOMConfgSendStartStream();
}

bool CComPort::COM_ZMCOMConfgSendStartStream()
{
    bool bChannelA = true;
    bool bChannelB = true;
    m_pAdjust->Adjust_GetChannelSelection(bChannelA, bChannelB);
    CString strRequest;
    if (bChannelA == bChannelB)
        TerSend_StartMeasureAB(strRequest);
    else if (bChannelA)
        TerSend_StartMeasureA(strRequest);
    else
        TerSend_StartMeasureB(strRequest);
    ZMCOMConfg_ClearReceiveBuffer();
    m_bStreamStarted = 0;
    // The watchdog also covers a start that is never acknowledged, or whose request cannot be written.
    m_pPanel->Panel_SetTimer(TIMER_PANEL_WATCHDOG, TIMER_PANEL_WATCHDOG_MS);
    return COM_Write(strRequest);
}

void CComPort::COM_DropWaitingStart()
{
    if (!m_turns.Remove(CRequestTurns::Kind::Start))
        return;
    m_pPanel->Panel_SetTimer(TIMER_PANEL_WATCHDOG, TIMER_PANEL_WATCHDOG_MS);
}

bool CComPort::COM_ZMCOMConfgStopMeasure()
{
    if (m_pPanel->Panel_IsRunning())
        m_pPanel->Panel_EndRunning();
    if (m_turns.Has(CRequestTurns::Kind::Start))
    {
        // Nothing was asked of the sensor: there is no stream to stop.
        COM_Trace("ZMCOMConfg: Start vor seiner Anfrage gestoppt");
        COM_DropWaitingStart();
        return true;
    }
    if (m_bStreamMode == 0)
    {
        m_pPanel->Panel_StopMeasureTimer();
        m_pPanel->Panel_SetTimer(TIMER_PANEL_WATCHDOG, TIMER_PANEL_WATCHDOG_MS);
    }
    else if (m_bStreamMode == 1)
    {
        if (m_bStreamRefused)
            m_bStreamRefused = 0;
        else
            COM_SendStreamStopBounded();
    }
    return true;
}

void CComPort::COM_SendStreamStop()
{
    for (int i = 0; i < STREAM_STOP_BYTES; ++i)
        COM_WriteByte(STX);
}

// The run ends at the panel's watchdog once no record has come for its period; the bound runs until then.
void CComPort::COM_SendStreamStopBounded()
{
    COM_SendStreamStop();
    m_bStreamStopRepeated = false;
    m_pPanel->Panel_ArmStopBound(STREAM_STOP_REPEAT_MS);
}

// A sensor that did not take the stop (bytes lost on the line, a sensor busy) gets it once more; one that
// still sends after that is not waited for: nothing more is delivered and its run ends. The panel calls
// this when the bound of a run that goes on has run out (it has stopped the bound's timer then).
void CComPort::COM_OnStreamStopBound()
{
    if (!m_bStreamStopRepeated)
    {
        COM_Trace("ZMCOMConfg: Messwerte nach dem Stopp, Stopp erneut gesendet");
        COM_SendStreamStop();
        m_bStreamStopRepeated = true;
        m_pPanel->Panel_ArmStopBound(STREAM_STOP_GIVE_UP_MS);
        return;
    }
    COM_Trace("ZMCOMConfg: Messwerte nach dem wiederholten Stopp, Messung ohne sie beendet");
    m_bStreamInSync = 0;
    // Such a sensor is not ready for anything more: no setting goes to it until it is connected again.
    m_bSensorReady = false;
    m_pPanel->Panel_EndRunStillStreaming();
}

// ---- Configuration writes
// The operator's writes take their turn (CComPortTurns.cpp): each is built and sent when the line is free, so
// the expectation it sets never replaces the one of an answer still awaited.

bool CComPort::COM_WriteBlock(const CString& strBlock, BOOL bSwitchOff)
{
    return COM_WriteAwaited(TerSend_FinishWriteBlock(strBlock, bSwitchOff), CODE_ACK, WRITE_WAIT_MS);
}

bool CComPort::COM_IsSettingWriteState(int iState)
{
    switch (iState)
    {
        case ZM_USERCALIB_DEACTIVATE:
        case ZM_USERCALIB_ACTIVATE:
        case ZM_SET_NEW_USERCALIB:
        case ZM_SET_INACCURACY_USERCALIB:
        case ZM_CNFG_SW_CONFIG_SET_SCALING_A:
        case ZM_CNFG_SW_CONFIG_SET_SCALING_B:
        case ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS:
        case ZM_CNFG_SW_CONFIG_DELETE_BLOCK:
        case ZM_CNFG_SET_NEW_BAUDRATE:
        case ZM_SET_SERIAL_NUBMER_ROTOR_OPERATION:
        case ZM_CNFG_SET_NEW_LOW_PASS_FILTER:
            return true;
        default:
            return false;
    }
}

bool CComPort::COM_ZMCOMConfgUserCalibDeactivate()
{
    if (m_sSensor.ucAdjustment != ADJUSTMENT_USER)
        return false;
    return COM_AskWrite(CRequestTurns::Kind::Write, [this] { return COM_WriteUserCalibActive(false); })
        .value_or(true);
}

bool CComPort::COM_ZMCOMConfgUserCalibActivate()
{
    if (m_sSensor.ucAdjustment != ADJUSTMENT_FACTORY)
        return false;
    return COM_AskWrite(CRequestTurns::Kind::Write, [this] { return COM_WriteUserCalibActive(true); })
        .value_or(true);
}

// Switched off, the user calibration block is written with its block sums lowered; switched on again, with
// correct sums and a new time stamp.
bool CComPort::COM_WriteUserCalibActive(bool bActive)
{
    COM_EnterWriteState(bActive ? ZM_USERCALIB_ACTIVATE : ZM_USERCALIB_DEACTIVATE, &m_strRtUserCalibBlock);
    TerSend_PrepareWriteBlock(m_strRtUserCalibBlock, BLOCK_RT_USER_CALIB);
    if (!bActive)
        return COM_WriteBlock(m_strRtUserCalibBlock, TRUE);
    const __time64_t tNow = _time64(nullptr);
    TerSend_WriteBlockSetContentRotorCalibUser(m_strRtUserCalibBlock, &tNow, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return COM_WriteBlock(m_strRtUserCalibBlock, FALSE);
}

// The last step of a calibration's sequence, which holds the line: written at once.
bool CComPort::COM_ZMCOMConfgSetNewUserCalib()
{
    if (!m_pCalib->Calib_IsNewCalibReady())
        return false;
    COM_EnterWriteState(ZM_SET_NEW_USERCALIB, &m_strRtUserCalibBlock);
    TerSend_PrepareWriteBlock(m_strRtUserCalibBlock, BLOCK_RT_USER_CALIB);
    const __time64_t tNow = _time64(nullptr);
    const CalibValuesStruct& a = m_sCalibValues[0];
    const CalibValuesStruct& b = m_sCalibValues[1];
    int iCalib23 = 0;
    int iCalib25 = 0;
    m_pCalib->Calib_GetBlockValues(iCalib23, iCalib25);
    const int iNoUncertainty = 0;
    TerSend_WriteBlockSetContentRotorCalibUser(m_strRtUserCalibBlock, &tNow, &a.dCtrl, &a.slOffset, &b.dCtrl,
                                               &b.slOffset, &a.dGainCtrl, &b.dGainCtrl, &iCalib23, &iCalib25,
                                               &iNoUncertainty, &iNoUncertainty);
    return COM_WriteBlock(m_strRtUserCalibBlock, FALSE);
}

// What the operator confirmed (the value and the action) is taken now; the block is written in its turn.
bool CComPort::COM_ZMCOMConfgSetInaccuracy(double dPercent)
{
    BYTE ucInRange = 0;
    COM_GetCalibInaccuracy(&ucInRange, nullptr, &dPercent, 1);
    const int iAction = m_pCalib->Calib_GetUncertaintyAction();
    const bool bDelete = iAction == ID_INACCURACY_CH_A_DELETE || iAction == ID_INACCURACY_CH_B_DELETE;
    if (!ucInRange && !bDelete)
        return false;
    // Nothing is changed or sent until the operator has confirmed.
    if (!m_pCalib->Calib_IsUncertaintyConfirmed())
        return false;
    return COM_AskWrite(CRequestTurns::Kind::Write,
                        [this, dPercent, iAction] { return COM_WriteInaccuracy(dPercent, iAction); })
        .value_or(true);
}

bool CComPort::COM_WriteInaccuracy(double dPercent, int iAction)
{
    const BYTE ucAdjustment = m_sSensor.ucAdjustment;
    const int iValue = static_cast<int>(std::lround(dPercent * UNCERTAINTY_SCALE));
    const bool bDelete = iAction == ID_INACCURACY_CH_A_DELETE || iAction == ID_INACCURACY_CH_B_DELETE;
    int iPrevCheck = 0;
    COM_EnterWriteState(ZM_SET_INACCURACY_USERCALIB, &m_strRtUserCalibBlock);
    if (ucAdjustment == ADJUSTMENT_FACTORY)
    {
        iPrevCheck = m_sBlock.at(TerSend_BlockIndex(BLOCK_RT_FACTORY_CALIB)).iReadCheck;
        m_strRtUserCalibBlock = m_strRtFactCalibBlock;
    }
    else if (ucAdjustment == ADJUSTMENT_USER)
        iPrevCheck = m_sBlock.at(TerSend_BlockIndex(BLOCK_RT_USER_CALIB)).iReadCheck;
    TerSend_PrepareWriteBlock(m_strRtUserCalibBlock, BLOCK_RT_USER_CALIB);
    const __time64_t tNow = _time64(nullptr);
    const bool bChannelA = iAction == ID_INACCURACY_CH_A_CHANGE || iAction == ID_INACCURACY_CH_A_DELETE;
    TerSend_WriteBlockSetContentRotorCalibUser(m_strRtUserCalibBlock, &tNow, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr,
                                               bChannelA ? &iValue : nullptr, bChannelA ? nullptr : &iValue);
    BYTE ucValidA = 0;
    BYTE ucValidB = 0;
    COM_GetCalibInaccuracy(&ucValidA, nullptr, nullptr, 1);
    COM_GetCalibInaccuracy(&ucValidB, nullptr, nullptr, 0);
    const bool bSame = COM_IsUserCalibEqualFactoryCalib();
    BOOL bSwitchOff = FALSE;
    if (bDelete)
    {
        const BYTE ucOtherValid = iAction == ID_INACCURACY_CH_A_DELETE ? ucValidB : ucValidA;
        if (iPrevCheck != 0)
            bSwitchOff = TRUE;
        else if (ucOtherValid)
            bSwitchOff = FALSE;
        else
            bSwitchOff = bSame ? TRUE : FALSE;
    }
    return COM_WriteBlock(m_strRtUserCalibBlock, bSwitchOff);
}

bool CComPort::COM_ZMCOMConfgSetSoftwareConfigBlock(int iState)
{
    SensorStruct& s = m_sSensor;
    const bool bRead = s.ucSwCfgRead != 0;
    // Without a sensor the channels' shown states are what the operator set.
    if (!bRead)
        m_pHost->Frame_StoreDisplaySettings();
    s.ucSwCfg7 = 1;
    if (iState == ZM_CNFG_SW_CONFIG_SET_SCALING_A)
        s.ucSwScalingA = 1;
    else if (iState == ZM_CNFG_SW_CONFIG_SET_SCALING_B)
        s.ucSwScalingB = 1;
    else if (iState == ZM_CNFG_SW_CONFIG_DELETE_BLOCK)
        s.ucSwScalingA = s.ucSwScalingB = 0;
    if (m_pAdjust->Adjust_IsSoftwareScalingChanged(0))
        s.ucUnitA = static_cast<BYTE>(m_pHost->Frame_GetUnitCount(0));
    if (m_pAdjust->Adjust_IsSoftwareScalingChanged(1))
        s.ucUnitB = static_cast<BYTE>(m_pHost->Frame_GetUnitCount(1));
    m_pendingSwConfig.Ask(iState, s, bRead, COM_ActivePortName());
    COM_AskSoftwareConfigTurn();
    return m_pendingSwConfig.IsOnItsWay();
}

// The write waits for its turn while its sensor is connected; without one, for the sensor's return
// (COM_SetupChannelsFromSensor). A block never read is not written.
void CComPort::COM_AskSoftwareConfigTurn()
{
    const bool bConnected = m_bSensorReady || m_iZMCOMConfgFlow == ZM_START_INIT;
    if (!m_pendingSwConfig.IsPending() || m_sSensor.ucSwCfgRead == 0 || !bConnected)
        return;
    COM_AskTurn(CRequestTurns::Kind::SoftwareConfig,
                [this]
                {
                    if (m_pendingSwConfig.IsPending() && m_sSensor.ucSwCfgRead != 0)
                        COM_WriteSoftwareConfigBlock(m_pendingSwConfig.GetState());
                });
}

bool CComPort::COM_IsSoftwareConfigWriteUnderWay() const
{
    return m_pendingSwConfig.IsPending() && m_bSensorReady && m_sSensor.ucSwCfgRead != 0;
}

bool CComPort::COM_StorePendingSoftwareConfig(PendingSoftwareConfigStruct& record) const
{
    return m_pendingSwConfig.Store(record);
}

bool CComPort::COM_LoadPendingSoftwareConfig(const PendingSoftwareConfigStruct& record)
{
    return m_pendingSwConfig.Load(record);
}

// The sensor the software configuration was asked for is back: it shows the settings asked for, and gets them
// in their turn, once its initialisation has ended; another sensor keeps its own.
void CComPort::COM_SetupChannelsFromSensor()
{
    m_pendingSwConfig.TakeOver(m_sSensor, COM_ActivePortName());
    m_pHost->Frame_SetupChannels(1, &m_sSensor);
    COM_AskSoftwareConfigTurn();
}

bool CComPort::COM_WriteSoftwareConfigBlock(int iState)
{
    m_strStSoftwareConfigBlockToWrite = m_strStSoftwareConfigBlock;
    m_iZMCOMConfgFlow = iState;
    TerSend_PrepareWriteBlock(m_strStSoftwareConfigBlockToWrite, BLOCK_ST_SOFTWARE_CONFIG);
    std::apply(
        [&](const auto&... field) {
            TerSend_WriteBlockSetContentStatorSoftwareConfiguration(m_strStSoftwareConfigBlockToWrite,
                                                                    &field...);
        },
        SoftwareConfigFields(std::as_const(m_sSensor)));
    m_strStSoftwareConfigBlockToWrite = TerSend_FinishWriteBlock(m_strStSoftwareConfigBlockToWrite, FALSE);
    m_pendingSwConfig.NoteWritten();
    return COM_WriteAwaited(m_strStSoftwareConfigBlockToWrite, CODE_ACK, WRITE_WAIT_MS);
}

// The serial-number texts are taken from the sensor record when the write's turn comes.
bool CComPort::COM_ZMCOMConfgSetSerialNumberRotorOperation(int iWhich)
{
    return COM_AskWrite(CRequestTurns::Kind::SerialNumber,
                        [this, iWhich] { return COM_WriteRotorSerialNumbers(iWhich); })
        .value_or(true);
}

bool CComPort::COM_WriteRotorSerialNumbers(int iWhich)
{
    COM_EnterWriteState(ZM_SET_SERIAL_NUBMER_ROTOR_OPERATION, &m_strRtOperationBlock);
    TerSend_PrepareWriteBlock(m_strRtOperationBlock, BLOCK_RT_OPERATION);
    const __time64_t tNow = _time64(nullptr);
    TerSend_WriteBlockSetContentRotorOperation(m_strRtOperationBlock, &tNow,
                                               iWhich == 1 ? nullptr : &m_sSensor.strSerialNoA,
                                               iWhich == 0 ? nullptr : &m_sSensor.strSerialNoB);
    return COM_WriteBlock(m_strRtOperationBlock, FALSE);
}

bool CComPort::COM_ZMCOMConfgSetNewBaudrate([[maybe_unused]] int Row, int ucLUT)
{
    return COM_AskWrite(CRequestTurns::Kind::Write, [this, ucLUT] { return COM_WriteBaudrate(ucLUT); })
        .value_or(true);
}

bool CComPort::COM_WriteBaudrate(int ucLUT)
{
    SensorStruct& s = m_sSensor;
    const bool bBlockUsable = TerSend_CheckBlock(m_strStOperationBlock) == BLOCK_OK;
    COM_EnterWriteState(ZM_CNFG_SET_NEW_BAUDRATE, &m_strStOperationBlock);
    s.ucBaudCode = static_cast<BYTE>(ucLUT);
    if (!bBlockUsable)
    {
        SetStatorOperationDefaults(s);
        s.iLowPassHzA = 3000;
        s.iLowPassHzB = 3000;
    }
    TerSend_PrepareWriteBlock(m_strStOperationBlock, BLOCK_ST_OPERATION);
    const __time64_t tNow = _time64(nullptr);
    TerSend_WriteBlockSetContentStatorOperation(m_strStOperationBlock, &tNow, &s.ucStOp12, &s.ucBusAddress,
                                                &s.ucStOp15Bit0, &s.ucBaudCode, &s.ucStOp17, &s.ucStOp18,
                                                &s.iLowPassHzA, &s.iLowPassHzB);
    const bool bWritten = COM_WriteBlock(m_strStOperationBlock, FALSE);
    if (!bWritten)
    {
        m_pStartUp->StartUp_HideSearchProgress();
        m_pConnection->Connection_ClearBaudChangePending();
    }
    return bWritten;
}

// The page's frequencies are read when the write's turn comes: a filter chosen twice is written once.
bool CComPort::COM_ZMCOMConfgSetNewBaudrate()
{
    return COM_AskWrite(CRequestTurns::Kind::LowPass, [this] { return COM_WriteLowPassFilters(); })
        .value_or(true);
}

bool CComPort::COM_WriteLowPassFilters()
{
    const BlockDescriptor& descriptor = m_sBlock.at(TerSend_BlockIndex(BLOCK_ST_OPERATION));
    CString strBlock = descriptor.strRead;
    SensorStruct& s = m_sSensor;
    COM_EnterWriteState(ZM_CNFG_SET_NEW_LOW_PASS_FILTER);
    m_pAdjust->Adjust_GetLowPassHz(s.iLowPassHzA, s.iLowPassHzB);
    if (descriptor.iReadCheck != BLOCK_OK)
    {
        SetStatorOperationDefaults(s);
        s.ucBaudCode = COM_GetPortBaudrate() == 230400 ? BAUD_CODE_230400 : BAUD_CODE_115200;
    }
    TerSend_PrepareWriteBlock(strBlock, BLOCK_ST_OPERATION);
    const __time64_t tNow = _time64(nullptr);
    TerSend_WriteBlockSetContentStatorOperation(strBlock, &tNow, &s.ucStOp12, &s.ucBusAddress,
                                                &s.ucStOp15Bit0, &s.ucBaudCode, &s.ucStOp17, &s.ucStOp18,
                                                &s.iLowPassHzA, &s.iLowPassHzB);
    return COM_WriteBlock(strBlock, FALSE);
}
