// One exchange with the sensor at a time: the requests from outside the engine's own sequences (a setting's
// write, the control signal, a single shot, a run's start) wait in CRequestTurns until no other exchange
// holds the line (COM_IsLineTaken), and go in the order asked. A setting's write goes only to a connected
// sensor, and never inside a run: one asked for with no run under way goes ahead of a run's start asked for
// after it; one asked for while a run is under way or to come waits until none is (the run's end, or a
// triggered cycle's repeat decided against). What waits is sent after every received chunk and timer step.
#include "protocol/CComPort.h"

#include "framework/CFlagScope.h"
#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/ComPortTimers.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// While a setting's write waits for a run's end or its repeat's decision, the turns are looked at again.
constexpr UINT RETRY_SETTING_MS = 500;
} // namespace

bool CComPort::COM_IsLineTaken() const
{
    if (COM_IsLineHeld())
        return true;
    switch (m_iZMCOMConfgFlow)
    {
        case ZM_START_INIT:
        case ZM_RESTART_SENSOR:
        case ZM_RESTART_SENSOR_AFTER_INIT:
        case ZM_READ_RAW_CALIB_INIT:
        case ZM_LIST_CTRL_CHANGE_READ_RAW:
        case ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED:
        case ZM_CHECK_IF_QBX_USB_TQ5_CHECK_ADDRESSES:
        case ZM_CNFG_NEW_BAUDRATE_IS_SETTED:
        case ZM_CNFG_NEW_LOW_PASS_IS_SETTED:
            return true;
        default:
            return COM_IsSearchRunning();
    }
}

// A setting asked for while a run is under way or to come (begun, armed, in its tail, a Start or an arming
// being handled, a triggered cycle's repeat still to be decided) waits for the end of the runs; one typed
// before a run's start (taken by the start) goes ahead of it.
void CComPort::COM_AskTurn(CRequestTurns::Kind eKind, CRequestTurns::Send fnSend)
{
    const bool bAfterRuns =
        CRequestTurns::IsSetting(eKind) && !m_bTakingTypedWrites && m_pPanel->Panel_IsRunOrRepeatUnderWay();
    m_turns.Ask(eKind, std::move(fnSend), bAfterRuns);
    COM_TakeTurns();
}

std::optional<bool> CComPort::COM_AskWrite(CRequestTurns::Kind eKind, std::function<bool()> fnWrite)
{
    auto pResult = std::make_shared<std::optional<bool>>();
    COM_AskTurn(eKind, COM_SettingTurn(eKind, std::move(fnWrite), pResult));
    if (!pResult->has_value())
        COM_Trace(CString("ZMCOMConfg: ") + CRequestTurns::Name(eKind) + " wartet auf seinen Platz");
    return *pResult;
}

CRequestTurns::Send CComPort::COM_SettingTurn(CRequestTurns::Kind eKind, std::function<bool()> fnWrite,
                                              std::shared_ptr<std::optional<bool>> pResult)
{
    return [this, eKind, fnWrite, pResult]
    {
        const bool bWritten = fnWrite();
        if (pResult)
            *pResult = bWritten;
        if (m_exchange.IsUndecided())
            m_oSentSetting = SentSetting{eKind, fnWrite};
    };
}

// A setting's write goes to a connected sensor: one asked for before a run goes ahead of the run's start, one
// asked for since goes once no run is under way or to come. The requests behind one that may not go yet pass
// it.
void CComPort::COM_TakeTurns()
{
    // Called for every chunk of a stream: nothing waiting costs nothing.
    if (m_turns.IsEmpty() && !m_bSettingRetryArmed)
        return;
    while (!m_turns.IsEmpty() && !COM_IsLineTaken())
    {
        const bool bRuns = m_pPanel->Panel_IsRunOrRepeatUnderWay();
        const bool bStartWaits = m_turns.Has(CRequestTurns::Kind::Start);
        const std::optional<size_t> oPlace = m_turns.First(
            [this, bRuns, bStartWaits](CRequestTurns::Kind eKind, bool bAfterRuns)
            {
                if (eKind == CRequestTurns::Kind::Start)
                    return !m_pHost->Frame_IsCloseKept();
                if (!CRequestTurns::IsSetting(eKind))
                    return true;
                if (!m_bSensorReady)
                    return false;
                return bAfterRuns ? !bRuns && !bStartWaits : !bRuns || bStartWaits;
            });
        if (!oPlace)
            break;
        const CRequestTurns::Send fnSend = m_turns.TakeAt(*oPlace);
        fnSend();
    }
    // Looked at again while a setting waits for a run's end or its repeat's decision.
    COM_ArmSettingRetry(m_turns.HasSetting() && m_bSensorReady && m_pPanel->Panel_IsRunOrRepeatUnderWay());
}

void CComPort::COM_ArmSettingRetry(bool bArm)
{
    if (bArm == m_bSettingRetryArmed)
        return;
    m_bSettingRetryArmed = bArm;
    if (bArm)
        m_pHost->Frame_SetTimer(TIMER_RETRY_SW_CONFIG_BLOCK, RETRY_SETTING_MS);
    else
        m_pHost->Frame_KillTimer(TIMER_RETRY_SW_CONFIG_BLOCK);
}

void CComPort::COM_DropTurns(const char* pszWhy)
{
    // A restart still to come would go into the search, the close or the loss that drops the turns.
    COM_StopRestartTimers();
    // Every exchange has ended: what a write or an initialisation took is given back.
    m_bInitLocksPages = false;
    m_bRereading = false;
    COM_EndWriteExchange();
    m_eQueuedSingleShot = SingleShotKind::None;
    COM_ForgetExchanges();
    COM_ArmSettingRetry(false);
    for (const CRequestTurns::Kind eKind : m_turns.Clear())
    {
        // The software configuration asked for stays pending for its sensor's return.
        if (eKind == CRequestTurns::Kind::SoftwareConfig)
            continue;
        COM_Trace(CString("ZMCOMConfg: ") + CRequestTurns::Name(eKind) + " nicht gesendet, " + pszWhy);
        if (eKind == CRequestTurns::Kind::Start)
            m_pPanel->Panel_SetTimer(TIMER_PANEL_WATCHDOG, TIMER_PANEL_WATCHDOG_MS);
    }
}

// Only a sensor that is ready takes a setting (one that streams on after its stop is not): what another was
// to get stays pending for its return.
bool CComPort::COM_IsSettingWriteUnderWay() const
{
    if (!m_bSensorReady)
        return false;
    return COM_IsSoftwareConfigWriteUnderWay() || m_turns.HasSetting() || m_oSentSetting.has_value() ||
           !m_typedWritesDue.empty();
}

// ---- Settings typed on a page

void CComPort::COM_WriteAfterTyping(UINT uiTimerId, UINT uiDelayMs)
{
    if (std::find(m_typedWritesDue.begin(), m_typedWritesDue.end(), uiTimerId) == m_typedWritesDue.end())
        m_typedWritesDue.push_back(uiTimerId);
    m_pHost->Frame_SetTimer(uiTimerId, uiDelayMs);
}

void CComPort::COM_TakeTypedWritesNow()
{
    const CFlagScope typed(m_bTakingTypedWrites);
    for (const UINT uiTimerId : std::vector<UINT>(m_typedWritesDue))
        COM_RunTimerStep(uiTimerId);
}

// ---- Single shots and the control signal asked for from outside a flow

bool CComPort::COM_RequestSingleShot(SingleShotKind eKind)
{
    if (COM_IsSingleShotRefused())
    {
        COM_Trace("ZMCOMConfg: Einzelmessung abgelehnt, " + COM_GetZMStateName(m_iZMCOMConfgFlow));
        return false;
    }
    m_eQueuedSingleShot = std::max(m_eQueuedSingleShot, eKind);
    COM_AskTurn(CRequestTurns::Kind::SingleShot, [this] { COM_SendQueuedSingleShot(); });
    if (m_turns.Has(CRequestTurns::Kind::SingleShot))
        COM_Trace("ZMCOMConfg: Einzelmessung zurückgestellt, " + COM_GetZMStateName(m_iZMCOMConfgFlow));
    return true;
}

// Values come anyway (a stream starting, running or ending), or the search connects with an
// initialisation that ends with a single shot of its own. (The panel's running flag is no measure: the
// software scaling dialog holds it while it is open; the panel skips its own single shot while it is set.)
bool CComPort::COM_IsSingleShotRefused() const
{
    switch (m_iZMCOMConfgFlow)
    {
        case ZM_START_MEASURE_SOSM:
        case ZM_START_MEASURE_NO_SOSM:
        case ZM_TRIGGER_ACTIV:
        case ZM_SET_CTRL_ON_SOSM:
        case ZM_SET_CTRL_OFF_SOSM:
            return true;
        default:
            return COM_IsSearchRunning();
    }
}

void CComPort::COM_SendQueuedSingleShot()
{
    const SingleShotKind eKind = std::exchange(m_eQueuedSingleShot, SingleShotKind::None);
    if (COM_IsSingleShotRefused())
        COM_Trace("ZMCOMConfg: zurückgestellte Einzelmessung verworfen, " +
                  COM_GetZMStateName(m_iZMCOMConfgFlow));
    else
        COM_SendRequestedSingleShot(eKind);
}

void CComPort::COM_SendRequestedSingleShot(SingleShotKind eKind)
{
    if (eKind == SingleShotKind::SoftwareConfig)
        m_bSingleShotForSoftwareConfig = 1;
    COM_ZMCOMConfgSingleShot();
}

void CComPort::COM_RequestControl(bool bOn)
{
    COM_AskTurn(CRequestTurns::Kind::Control, [this, bOn] { COM_SendRequestedControl(bOn); });
    if (m_turns.Has(CRequestTurns::Kind::Control))
        COM_Trace("ZMCOMConfg: Kontrollsignal zurückgestellt, " + COM_GetZMStateName(m_iZMCOMConfgFlow));
}

// A run begun meanwhile has the line (it switches the signal with its own requests).
void CComPort::COM_SendRequestedControl(bool bOn)
{
    if (m_pPanel->Panel_IsRunUnderWay() && !m_turns.Has(CRequestTurns::Kind::Start))
    {
        COM_Trace("ZMCOMConfg: zurückgestelltes Kontrollsignal verworfen, eine Messung läuft");
        return;
    }
    bOn ? COM_ZMCOMConfgSetCtrlOn() : COM_ZMCOMConfgSetCtrlOff();
}

void CComPort::COM_ArmRestartTimer(UINT uiTimerId, UINT uiMs)
{
    m_bRestartTimerArmed = true;
    m_pHost->Frame_SetTimer(uiTimerId, uiMs);
}

// ---- Calibration readings

void CComPort::COM_RequestCalibReading(int iKind)
{
    COM_AskTurn(CRequestTurns::Kind::CalibReading, [this, iKind] { COM_ZMCOMConfgReadRawCalibInit(iKind); });
    if (m_turns.Has(CRequestTurns::Kind::CalibReading))
        COM_Trace("ZMCOMConfg: Kalibriermessung wartet auf ihren Platz, " +
                  COM_GetZMStateName(m_iZMCOMConfgFlow));
}

void CComPort::COM_AbandonCalibReading()
{
    m_turns.Remove(CRequestTurns::Kind::CalibReading);
    if (m_iZMCOMConfgFlow != ZM_READ_RAW_CALIB_INIT)
        return;
    m_pPanel->Panel_StopMeasureTimer();
    m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
    COM_SetExchangeAside();
    COM_TakeTurns();
}
