// The control signal switched in a polled run: an exchange of its own beside the run's ticks, which go on
// meanwhile and keep their answers. It goes at a tick in place of that tick's value request and is sent again
// after each wait while unanswered; its acknowledgement, whenever it comes within its give-up time, switches
// the LED, and the value after the switch is asked for as that tick's while no later tick has gone. A refusal
// or no answer at all leaves the LED as the sensor has it. The sensor answers in the order asked: a refusal
// is the control's when its send is the earliest one owed.
#include "protocol/CComPort.h"

#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolConstants.h"

bool CComPort::COM_SwitchControlInRun(bool bOn)
{
    // The ticks' expectation stays: the control's answer is told by its code.
    const BYTE ucCommand = m_ucCommand;
    const int iAnswerLength = m_iAnswerLength;
    CString strRequest;
    bOn ? TerSend_SetCtrlOn(strRequest) : TerSend_SetCtrlOff(strRequest);
    const CSensorExchange::Request request{
        strRequest, m_ucCommand, m_iAnswerLength, 0, CODE_ACK, ANSWER_WAIT_MS, 0};
    m_ucCommand = ucCommand;
    m_iAnswerLength = iAnswerLength;
    COM_EndRunControl();
    // The tick that switches asks no value.
    const int iTick = m_runClock.Ask(m_pHost->Frame_GetTickCount());
    COM_Trace(bOn ? "ZMCOMConfg: Kontrollsignal ein in der Messung"
                  : "ZMCOMConfg: Kontrollsignal aus in der Messung");
    const bool bWritten = COM_WriteBytes(strRequest);
    m_oRunControl = RunControl{CSensorExchange(), bOn, iTick};
    m_oRunControl->exchange.Begin(request, CSensorExchange::Kind::Write, m_pHost->Frame_GetTickCount());
    m_pHost->Frame_SetTimer(TIMER_CONTROL_WAIT, ANSWER_WAIT_MS);
    COM_ArmDeadlines();
    return bWritten;
}

// An acknowledgement is the control's; a refusal when the control's send is owed before the ticks'.
bool CComPort::COM_IsRunControlAnswer(BYTE ucCode, BYTE ucBlockNr) const
{
    if (!m_oRunControl || !m_oRunControl->exchange.Fits(ucCode, ucBlockNr))
        return false;
    if (ucCode != CODE_NAK || !m_exchange.Fits(ucCode, ucBlockNr))
        return true;
    const std::optional<DWORD> oControl = m_oRunControl->exchange.FirstOwedAt();
    const std::optional<DWORD> oTicks = m_exchange.FirstOwedAt();
    return oControl && (!oTicks || static_cast<LONG>(*oControl - *oTicks) < 0);
}

void CComPort::ZMCOMConfg_NoteRunControlAnswer(const CString& strFrame, DWORD dwNow)
{
    CSensorExchange& exchange = m_oRunControl->exchange;
    const CSensorExchange::Step eStep = exchange.Answer(strFrame, dwNow);
    ZMCOMConfg_TakeFrame();
    m_exchange.NoteLineAlive(dwNow);
    switch (eStep)
    {
        case CSensorExchange::Step::Take:
            m_pHost->Frame_KillTimer(TIMER_CONTROL_WAIT);
            COM_RunControlDecided(ByteAt(strFrame, 1) == CODE_ACK);
            break;
        case CSensorExchange::Step::Hold:
            m_pHost->Frame_KillTimer(TIMER_CONTROL_WAIT);
            COM_Trace(
                "ZMCOMConfg: Kontrollsignal abgelehnt, die Antwort einer Wiederholung kann noch kommen");
            break;
        case CSensorExchange::Step::Late:
            COM_Trace("ZMCOMConfg: späte Antwort auf das Kontrollsignal verworfen");
            break;
    }
    COM_ArmDeadlines();
    COM_DropAnsweredRunControl();
}

// The LED shows what the sensor did.
void CComPort::COM_RunControlDecided(bool bTaken)
{
    if (bTaken)
    {
        m_pPanel->Panel_ShowControlLed(m_oRunControl->bOn);
        COM_AskSwitchedTicksValue();
        return;
    }
    COM_Trace("ZMCOMConfg: Kontrollsignal vom Sensor abgelehnt, die Anzeige bleibt");
}

// The switch taken within its own tick: that tick's value, the value after the switch, is asked for now.
void CComPort::COM_AskSwitchedTicksValue()
{
    const int iTick = m_oRunControl->iTick;
    if (!COM_IsPolledRunRequest() || !m_pPanel->Panel_IsRunning() || !COM_IsCalibIdle() ||
        m_runClock.LastAsked() != iTick)
        return;
    CString strRequest;
    TerSend_ReadRaw(strRequest);
    MAIN_FKTPTR = &CComPort::ZMCOMConfg_AnalyseReadRaw;
    COM_WriteAwaited(strRequest, CODE_READ_RAW, ANSWER_WAIT_MS, iTick);
}

// The wait ran out: the request goes again while a repeat is left; then its sends' give-up times decide it.
void CComPort::COM_OnRunControlWaitExpired()
{
    if (!m_oRunControl || !m_oRunControl->exchange.IsUndecided())
        return;
    CSensorExchange& exchange = m_oRunControl->exchange;
    if (exchange.MayRepeat())
    {
        COM_Trace("ZMCOMConfg: keine Antwort auf das Kontrollsignal, wiederholt");
        COM_WriteBytes(exchange.GetRequest().strBytes);
        exchange.Send(m_pHost->Frame_GetTickCount());
        m_pHost->Frame_SetTimer(TIMER_CONTROL_WAIT, exchange.GetRequest().uiWaitMs);
        COM_ArmDeadlines();
        return;
    }
    exchange.EndWaits();
    COM_ArmDeadlines();
    COM_DecideRunControl();
}

// Nothing owed any more: the refusal it holds decides it, or no answer came and it is given up. (The run's
// ticks tell whether the sensor is there.)
void CComPort::COM_DecideRunControl()
{
    if (!m_oRunControl || !m_oRunControl->exchange.IsDue())
        return;
    if (m_oRunControl->exchange.Decide())
        COM_RunControlDecided(false);
    else
        COM_Trace("ZMCOMConfg: Kontrollsignal nicht beantwortet, die Anzeige bleibt");
    COM_DropAnsweredRunControl();
}

void CComPort::COM_DropAnsweredRunControl()
{
    if (m_oRunControl && !m_oRunControl->exchange.IsOpen())
        COM_EndRunControl();
}

void CComPort::COM_EndRunControl()
{
    m_pHost->Frame_KillTimer(TIMER_CONTROL_WAIT);
    if (m_oRunControl && m_oRunControl->exchange.IsOwing())
    {
        m_oRunControl->exchange.Abandon();
        m_pastExchanges.push_back(m_oRunControl->exchange);
    }
    m_oRunControl.reset();
}
