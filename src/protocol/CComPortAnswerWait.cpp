// Requests that wait for an answer, each an exchange with the sensor (CSensorExchange): it is guarded by
// TIMER_ANSWER_WAIT and sent again when its answer does not come (lost, spoiled or cut short); refusals in a
// block read chain count as well. Each send owes its answer until its own give-up time (TIMER_LATE_ANSWERS),
// and the line is held until every send of every exchange is answered or past that time. The outcome is what
// the sensor did: the first answer that carries what was asked, a refusal only when every answer was one. An
// exchange no answer decided is given up: a search passes over the port, an initialisation reports the
// connection lost, a setting's write under a run's start is asked again after the run (the start goes), a
// restart the sensor ignored after taking its block is told as a refused one, and otherwise the sensor is
// lost; an exchange given up owes nothing more. A polled run's tick is judged by time: its request may be
// answered until its give-up time (at least three waits, at most a second, within its tick where the period
// allows), where no later tick goes within that time it goes again after each wait while the tick has no
// value, and the sensor is lost when a give-up time passes with no answer, whole or spoiled, since that
// request went: found wherever the program looks (a tick, a timer, received bytes), acted on by the tick or
// the timer, never inside the receive path, since it may close the port. What did not come is judged by what
// the port heard (CReaderCatchUp): a give-up time or a wait counts as over once the port's reader has handed
// on all that came until then.
#include "protocol/CComPort.h"

#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolConstants.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace
{
// The refusals allowed in one block read chain.
constexpr int ANSWER_REPEATS = CSensorExchange::SENDS - 1;
constexpr UINT GIVE_UP_NOW_MS = USER_TIMER_MINIMUM;
// A tick's request may be answered this long after it went at most, so a sensor that stops answering is lost
// this long after its first unanswered request.
constexpr UINT TICK_GIVE_UP_MAX_MS = 1000;
} // namespace

bool CComPort::COM_Write(const CString& strRequest)
{
    COM_SetExchangeAside();
    return COM_WriteBytes(strRequest);
}

// The request is built (its expectation set) before. The request of a tick goes once a tick (a polled run's
// tick numbered by the run's clock, a calibration reading's counted); the same request sent again while its
// answer is awaited (a re-read) owes one more answer and keeps the wait that runs. A request is timed from
// when it went: a write held up (the machine busy, the line slow) counts from its end, so its answer is never
// expected before it could come.
bool CComPort::COM_WriteAwaited(const CString& strRequest, BYTE ucAnswerCode, UINT uiWaitMs)
{
    std::optional<int> oRunTick;
    if (COM_IsPolledRunRequest())
        oRunTick = m_runClock.Ask(m_pHost->Frame_GetTickCount());
    return COM_WriteAwaited(strRequest, ucAnswerCode, uiWaitMs, oRunTick);
}

// oRunTick: the polled run's tick the request asks for.
bool CComPort::COM_WriteAwaited(const CString& strRequest, BYTE ucAnswerCode, UINT uiWaitMs,
                                std::optional<int> oRunTick)
{
    const CSensorExchange::Kind eKind = COM_ExchangeKind(ucAnswerCode);
    const bool bTicked = eKind == CSensorExchange::Kind::Ticked;
    const bool bPolled = oRunTick.has_value();
    const bool bSame = m_exchange.GetRequest().strBytes == strRequest && m_exchange.GetKind() == eKind;
    const bool bAgain = bSame && (bTicked || m_exchange.IsUndecided());
    int iTick = oRunTick.value_or(0);
    if (!bPolled && bTicked && bAgain)
        iTick = m_exchange.CurrentTick() + 1;
    if (!bAgain)
        COM_SetExchangeAside();
    const bool bWritten = COM_WriteBytes(strRequest);
    const DWORD dwSent = m_pHost->Frame_GetTickCount();
    if (bAgain)
        m_exchange.Send(dwSent, iTick);
    else
    {
        // Where no later tick goes within a tick's give-up time, the tick's request is sent again.
        const UINT uiGiveUpMs = COM_GiveUpMs(eKind);
        const bool bRepeated = bPolled && m_runClock.PeriodMs() >= uiGiveUpMs;
        m_exchange.Begin(CSensorExchange::Request{strRequest, m_ucCommand, m_iAnswerLength, m_ucBlockNr,
                                                  ucAnswerCode, uiWaitMs, uiGiveUpMs, bRepeated},
                         eKind, dwSent, iTick);
    }
    // A tick's wait runs for each tick that may go again; any other request's from its first send.
    if (bTicked ? m_exchange.MayRepeat() : !bAgain)
        COM_StartAnswerWait(uiWaitMs);
    COM_ArmDeadlines();
    return bWritten;
}

// A restarted sensor greets once, however often its restart was asked. An acknowledgement is a write's (or
// the control signal's).
CSensorExchange::Kind CComPort::COM_ExchangeKind(BYTE ucAnswerCode) const
{
    if (COM_IsTickedRequest())
        return CSensorExchange::Kind::Ticked;
    if (ucAnswerCode == CODE_HELLO)
        return CSensorExchange::Kind::Restart;
    return ucAnswerCode == CODE_ACK ? CSensorExchange::Kind::Write : CSensorExchange::Kind::Reading;
}

bool CComPort::COM_IsTickedRequest() const
{
    return m_iZMCOMConfgFlow == ZM_READ_RAW_CALIB_INIT || COM_IsPolledRunRequest();
}

bool CComPort::COM_IsPolledRunRequest() const
{
    return m_iZMCOMConfgFlow == ZM_SINGLE_SHOT && m_bStreamMode == 0 && m_pPanel->Panel_IsRunUnderWay();
}

// A polled run's tick may be answered within its tick where the period allows it, and a silent sensor is
// told within a second: at least three waits, at most a second.
UINT CComPort::COM_GiveUpMs(CSensorExchange::Kind eKind) const
{
    if (eKind != CSensorExchange::Kind::Ticked || !COM_IsPolledRunRequest())
        return 0;
    const UINT uiThreeWaits = CSensorExchange::SENDS * ANSWER_WAIT_MS;
    return std::clamp(m_runClock.PeriodMs(), uiThreeWaits, std::max(uiThreeWaits, TICK_GIVE_UP_MAX_MS));
}

bool CComPort::COM_IsPolledTickDue() const
{
    return m_runClock.Due(m_pHost->Frame_GetTickCount()).has_value();
}

bool CComPort::COM_AreTicksSilent()
{
    COM_ArmDeadlines();
    return COM_IsTicksExchangeSilent();
}

bool CComPort::COM_IsTicksExchangeSilent() const
{
    return m_exchange.GetKind() == CSensorExchange::Kind::Ticked && m_exchange.IsSilent();
}

// The time through which every byte that reached the port has been handed to the engine.
DWORD CComPort::COM_HeardThrough()
{
    const DWORD dwHeard = m_readerCatchUp.HeardThrough(m_pHost->Frame_GetTickCount(), COM_GetUnheardMs());
    if (m_readerCatchUp.TakeStuck())
        COM_Trace(
            "ZMCOMConfg: der Leser des Ports gibt seit Sekunden nichts weiter, Fristen gelten als gehört");
    return dwHeard;
}

bool CComPort::COM_IsLastRequestAnswered() const
{
    return m_exchange.IsAnsweredSinceLastSend();
}

// The ticks brought no answer (pszWhy): a polled run still running is told so by the panel (on an RS485
// interface with its message), before the loss.
void CComPort::COM_TicksFellSilent(const char* pszWhy)
{
    COM_Trace(CString("ZMCOMConfg: ") + pszWhy);
    if (COM_IsPolledRunRequest() && m_pPanel->Panel_IsRunning())
        m_pPanel->Panel_OnRunFellSilent();
    COM_GiveUpAwaitedAnswer();
}

// Another request goes (or the current one is no longer awaited): the exchange's sends still owe their
// answers.
void CComPort::COM_SetExchangeAside()
{
    m_pHost->Frame_KillTimer(TIMER_ANSWER_WAIT);
    m_oSentSetting.reset();
    if (m_exchange.IsUndecided())
        m_exchange.Abandon();
    if (m_exchange.IsOwing())
        m_pastExchanges.push_back(m_exchange);
    m_exchange.Forget();
}

void CComPort::COM_ForgetExchanges()
{
    m_pHost->Frame_KillTimer(TIMER_ANSWER_WAIT);
    m_pHost->Frame_KillTimer(TIMER_LATE_ANSWERS);
    m_oSentSetting.reset();
    m_exchange.Forget();
    m_pastExchanges.clear();
    m_pHost->Frame_KillTimer(TIMER_CONTROL_WAIT);
    m_oRunControl.reset();
    m_readerCatchUp.Reset();
}

bool CComPort::COM_IsLineHeld() const
{
    const auto open = [](const CSensorExchange& exchange) { return exchange.IsOpen(); };
    return m_exchange.IsOpen() || std::any_of(m_pastExchanges.begin(), m_pastExchanges.end(), open) ||
           (m_oRunControl && m_oRunControl->exchange.IsOpen()) || m_bRestartTimerArmed;
}

// A restart after a write goes once the write's sends (and any other's) can no longer be answered: the
// sensor answers in the order asked, one exchange at a time. Its timer fires again meanwhile.
bool CComPort::COM_IsRestartHeldBack()
{
    const auto owing = [](const CSensorExchange& exchange) { return exchange.IsOwing(); };
    const bool bOwed = m_exchange.IsOwing() ||
                       std::any_of(m_pastExchanges.begin(), m_pastExchanges.end(), owing) ||
                       (m_oRunControl && m_oRunControl->exchange.IsOwing());
    if (bOwed)
        COM_Trace("ZMCOMConfg: Neustart wartet auf die Antworten der Wiederholungen");
    return bOwed;
}

bool CComPort::COM_IsCodeOwed(BYTE ucCode) const
{
    const auto owes = [ucCode](const CSensorExchange& exchange)
    { return exchange.IsOpen() && exchange.GetRequest().ucAnswerCode == ucCode; };
    return owes(m_exchange) || std::any_of(m_pastExchanges.begin(), m_pastExchanges.end(), owes) ||
           (m_oRunControl && owes(m_oRunControl->exchange));
}

// The sends whose give-up time the port has heard through owe nothing; the timer is armed for the next one's,
// soon while a give-up time has passed that the port's reader has not heard through yet, and at once when the
// ticks fell silent.
void CComPort::COM_ArmDeadlines()
{
    const DWORD dwNow = m_pHost->Frame_GetTickCount();
    const DWORD dwHeard = COM_HeardThrough();
    std::optional<DWORD> oNext;
    const auto expire = [dwHeard, &oNext, dwNow](CSensorExchange& exchange)
    {
        exchange.Expire(dwHeard);
        const std::optional<DWORD> oGiveUp = exchange.NextGiveUp();
        if (oGiveUp && (!oNext || static_cast<LONG>(*oGiveUp - *oNext) < 0))
            oNext = oGiveUp;
    };
    expire(m_exchange);
    for (CSensorExchange& past : m_pastExchanges)
        expire(past);
    if (m_oRunControl)
        expire(m_oRunControl->exchange);
    const size_t nBefore = m_pastExchanges.size();
    m_pastExchanges.erase(std::remove_if(m_pastExchanges.begin(), m_pastExchanges.end(),
                                         [](const CSensorExchange& past) { return !past.IsOwing(); }),
                          m_pastExchanges.end());
    if (m_pastExchanges.size() < nBefore)
        COM_Trace("ZMCOMConfg: späte Antworten nicht gekommen");
    if (COM_IsTicksExchangeSilent())
        m_pHost->Frame_SetTimer(TIMER_LATE_ANSWERS, GIVE_UP_NOW_MS);
    else if (!oNext)
        m_pHost->Frame_KillTimer(TIMER_LATE_ANSWERS);
    else
    {
        const LONG lToNext = static_cast<LONG>(*oNext - dwNow);
        const UINT uiToNext = lToNext > 0 ? static_cast<UINT>(lToNext) : 0;
        m_pHost->Frame_SetTimer(TIMER_LATE_ANSWERS, std::max<UINT>(uiToNext, USER_TIMER_MINIMUM));
    }
}

// A send's give-up time has passed: a tick no answer came for since it went loses the sensor, and an exchange
// whose sends owe nothing any more is decided by the refusal it holds, or given up when no answer came.
void CComPort::COM_OnLateAnswersTimer()
{
    COM_ArmDeadlines();
    if (COM_IsTicksExchangeSilent())
    {
        COM_TicksFellSilent("Anfrage eines Takts bis zu ihrer Frist nicht beantwortet");
        return;
    }
    COM_DecideRunControl();
    if (!m_exchange.IsDue())
        return;
    const std::optional<CString> oOutcome = m_exchange.Decide();
    if (oOutcome)
        ZMCOMConfg_DispatchHeldAnswer(*oOutcome);
    else
        COM_GiveUpAwaitedAnswer();
}

// The expectation the frame at the start of the buffer is taken under: an answer an exchange takes is its
// outcome; one it holds or drops leaves the expectation of the request on its way.
CSensorExchange::Step CComPort::COM_PeekAnswer(BYTE ucCode, BYTE ucBlockNr) const
{
    for (const CSensorExchange& past : m_pastExchanges)
    {
        if (past.Fits(ucCode, ucBlockNr))
            return CSensorExchange::Step::Late;
    }
    if (COM_IsRunControlAnswer(ucCode, ucBlockNr))
        return m_oRunControl->exchange.Peek(ucCode);
    return m_exchange.Fits(ucCode, ucBlockNr) ? m_exchange.Peek(ucCode) : CSensorExchange::Step::Take;
}

// A frame of an owed code that came while another answer was expected: the exchange on its way takes it under
// its own request's expectation.
bool CComPort::ZMCOMConfg_ExpectAnswerOfExchange(BYTE ucCode, BYTE ucBlockNr)
{
    if (!m_exchange.Fits(ucCode, ucBlockNr) || ucCode != m_exchange.GetRequest().ucAnswerCode)
        return false;
    const CSensorExchange::Request& request = m_exchange.GetRequest();
    m_ucCommand = request.ucCommand;
    m_iAnswerLength = request.iAnswerLength;
    m_ucBlockNr = request.ucBlockNr;
    return true;
}

// A frame that came whole but whose check failed answers the earliest send it fits: that send owes nothing
// more, and the sensor is alive. (No exchange fits one that lost its code.)
void CComPort::ZMCOMConfg_NoteSpoiledAnswer(BYTE ucCode, BYTE ucBlockNr)
{
    const DWORD dwNow = m_pHost->Frame_GetTickCount();
    CSensorExchange* pExchange = nullptr;
    for (CSensorExchange& past : m_pastExchanges)
    {
        if (!pExchange && past.Fits(ucCode, ucBlockNr))
            pExchange = &past;
    }
    if (!pExchange && COM_IsRunControlAnswer(ucCode, ucBlockNr))
        pExchange = &m_oRunControl->exchange;
    if (!pExchange && m_exchange.Fits(ucCode, ucBlockNr))
        pExchange = &m_exchange;
    if (!pExchange)
        return;
    pExchange->TakeSpoiledAnswer(dwNow);
    if (pExchange != &m_exchange)
        m_exchange.NoteLineAlive(dwNow);
    COM_ArmDeadlines();
}

// A complete frame at the start of the buffer: false when it answers a send whose exchange is decided (a late
// answer) or is a refusal held while a later send may still be answered, then it is taken from the buffer. A
// frame that answers none of them goes to the state machine. A greeting ends what every exchange owes: a
// restarted sensor answers nothing asked before.
bool CComPort::ZMCOMConfg_NoteAnswer()
{
    const BYTE ucCode = ByteAt(m_strReceiveCOM, 1);
    const CString strFrame = ZMCOMConfg_CurrentFrame();
    const BYTE ucBlockNr = FrameDataByte(strFrame);
    const DWORD dwNow = m_pHost->Frame_GetTickCount();
    if (ucCode == CODE_HELLO)
    {
        for (CSensorExchange& past : m_pastExchanges)
            past.EndSends();
    }
    for (CSensorExchange& past : m_pastExchanges)
    {
        if (past.Fits(ucCode, ucBlockNr))
        {
            past.Answer(strFrame, dwNow);
            m_exchange.NoteLineAlive(dwNow);
            return ZMCOMConfg_DropLateAnswer(ucCode);
        }
    }
    if (COM_IsRunControlAnswer(ucCode, ucBlockNr))
    {
        ZMCOMConfg_NoteRunControlAnswer(strFrame, dwNow);
        return false;
    }
    if (!m_exchange.Fits(ucCode, ucBlockNr))
        return ZMCOMConfg_TakeUnowedFrame();
    if (m_exchange.GetKind() == CSensorExchange::Kind::Ticked)
        return ZMCOMConfg_NoteTickAnswer(strFrame, dwNow);
    const bool bChain =
        m_iZMCOMConfgFlow == ZM_START_INIT || m_iZMCOMConfgFlow == ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED;
    if (ucCode == CODE_NAK && bChain && ++m_iChainRefusals > ANSWER_REPEATS)
    {
        // The chain asks a refused request again (or goes on past the software configuration's block) until
        // the refusals are used up.
        COM_Trace("ZMCOMConfg: Anfrage wiederholt abgelehnt, gibt auf");
        ZMCOMConfg_TakeFrame();
        m_exchange.UseUpRepeats();
        m_pHost->Frame_SetTimer(TIMER_ANSWER_WAIT, GIVE_UP_NOW_MS);
        return false;
    }
    if (ucCode == CODE_NAK && bChain && m_exchange.IsUndecided() && !COM_IsSoftwareConfigBlockAsked())
        return ZMCOMConfg_RefusedInChain(ucBlockNr, dwNow);
    switch (m_exchange.Answer(strFrame, dwNow))
    {
        case CSensorExchange::Step::Take:
            m_pHost->Frame_KillTimer(TIMER_ANSWER_WAIT);
            m_oSentSetting.reset();
            COM_ArmDeadlines();
            return true;
        case CSensorExchange::Step::Hold:
            m_pHost->Frame_KillTimer(TIMER_ANSWER_WAIT);
            COM_Trace("ZMCOMConfg: Ablehnung gehalten, die Antwort einer Wiederholung kann noch kommen");
            ZMCOMConfg_TakeFrame();
            COM_ArmDeadlines();
            return false;
        case CSensorExchange::Step::Late:
            break;
    }
    return ZMCOMConfg_DropLateAnswer(ucCode);
}

// A tick's first answer with values is its value, timed by its tick in a polled run; any other answer of the
// tick (a repeat's, a refusal) is dropped.
bool CComPort::ZMCOMConfg_NoteTickAnswer(const CString& strFrame, DWORD dwNow)
{
    const BYTE ucCode = ByteAt(strFrame, 1);
    if (m_exchange.Answer(strFrame, dwNow) != CSensorExchange::Step::Take)
        return ZMCOMConfg_DropLateAnswer(ucCode);
    if (!m_exchange.MayRepeat())
        m_pHost->Frame_KillTimer(TIMER_ANSWER_WAIT);
    if (COM_IsPolledRunRequest())
        m_sMeasuredValues.dRunSeconds = m_runClock.Seconds(m_exchange.AnsweredTick());
    COM_ArmDeadlines();
    return true;
}

// A frame no exchange owes goes to the state machine; in a polled run, whose every value is a tick's answer,
// it is dropped (an answer past its give-up time), but the sensor is alive.
bool CComPort::ZMCOMConfg_TakeUnowedFrame()
{
    if (!COM_IsPolledRunRequest())
        return true;
    COM_Trace("ZMCOMConfg: Antwort ohne Anfrage in einer getakteten Messung verworfen");
    m_exchange.NoteLineAlive(m_pHost->Frame_GetTickCount());
    ZMCOMConfg_TakeFrame();
    return false;
}

bool CComPort::ZMCOMConfg_DropLateAnswer(BYTE ucCode)
{
    CString strTrace;
    strTrace.Format("ZMCOMConfg: späte Antwort 0x%02X auf eine wiederholte Anfrage verworfen", ucCode);
    COM_Trace(strTrace);
    ZMCOMConfg_TakeFrame();
    COM_ArmDeadlines();
    return false;
}

// The last answer the sensor gave, held while a later send could still be answered, is the outcome: it is
// handled as if it came now, under the expectation of its request.
void CComPort::ZMCOMConfg_DispatchHeldAnswer(const CString& strFrame)
{
    m_oSentSetting.reset();
    m_strReceiveCOM = strFrame + m_strReceiveCOM;
    m_iFrameInBuffer = strFrame.GetLength();
    m_ucCommand = ByteAt(strFrame, 1);
    m_iAnswerLength = strFrame.GetLength();
    m_ucBlockNr = m_exchange.GetRequest().ucBlockNr;
    ZMCOMConfg_Dispatch();
}

// The wait ran out: the request goes again while a repeat is left (a tick's while its run has not been
// stopped). A write's outcome is decided once the answers of its sends can no longer come; another request is
// given up now.
void CComPort::COM_OnAnswerWaitExpired()
{
    if (COM_IsAnswerWaitHeldForReader())
        return;
    if (m_exchange.GetKind() == CSensorExchange::Kind::Ticked)
    {
        if (m_exchange.MayRepeat() && m_pPanel->Panel_IsRunning())
            COM_RepeatRequest();
        return;
    }
    // Decided, or its waits are over: its sends' give-up times decide it.
    if (!m_exchange.IsUndecided() || m_exchange.AreWaitsOver())
        return;
    if (m_exchange.MayRepeat())
    {
        COM_RepeatRequest();
        return;
    }
    m_exchange.EndWaits();
    if (m_exchange.GetKind() == CSensorExchange::Kind::Write)
    {
        COM_ArmDeadlines();
        if (m_exchange.IsDue())
            COM_OnLateAnswersTimer();
        return;
    }
    m_exchange.Decide();
    COM_GiveUpAwaitedAnswer();
}

void CComPort::COM_RepeatRequest()
{
    const CSensorExchange::Request& request = m_exchange.GetRequest();
    CString strTrace;
    strTrace.Format("ZMCOMConfg: keine Antwort auf 0x%02X, Anfrage wiederholt (%d)", request.ucCommand,
                    m_exchange.Sends());
    COM_Trace(strTrace);
    // Bytes of a cut answer or noise must not join the repeated one's answer. They answer nothing: only a
    // whole frame of the sensor's does.
    ZMCOMConfg_ClearReceiveBuffer();
    m_ucCommand = request.ucCommand;
    m_iAnswerLength = request.iAnswerLength;
    m_ucBlockNr = request.ucBlockNr;
    COM_WriteBytes(request.strBytes);
    m_exchange.Send(m_pHost->Frame_GetTickCount(), m_exchange.CurrentTick());
    COM_StartAnswerWait(request.uiWaitMs);
    COM_ArmDeadlines();
}

void CComPort::COM_StartAnswerWait(UINT uiWaitMs)
{
    m_dwAnswerWaitEnds = m_pHost->Frame_GetTickCount() + uiWaitMs;
    m_bAnswerWaitHeld = false;
    m_pHost->Frame_SetTimer(TIMER_ANSWER_WAIT, uiWaitMs);
}

// The wait ran out while the port's reader has not handed on all that came within it (the program or its
// reader held up): its answer may be among that, so the wait ends once the reader has caught up, now or
// through the wait's end.
bool CComPort::COM_IsAnswerWaitHeldForReader()
{
    const DWORD dwNow = m_pHost->Frame_GetTickCount();
    const DWORD dwHeard = COM_HeardThrough();
    if (dwHeard == dwNow || static_cast<LONG>(dwHeard - m_dwAnswerWaitEnds) >= 0)
        return false;
    if (!std::exchange(m_bAnswerWaitHeld, true))
        COM_Trace("ZMCOMConfg: Wartezeit vorbei, der Port hat noch nicht alles weitergegeben");
    m_pHost->Frame_SetTimer(TIMER_ANSWER_WAIT, USER_TIMER_MINIMUM);
    return true;
}

// No answer decided the exchange: its consequence for the state it was sent in. Given up and told, it owes
// nothing more: an answer that comes now is the next request's.
void CComPort::COM_GiveUpAwaitedAnswer()
{
    CString strTrace;
    strTrace.Format("ZMCOMConfg: keine Antwort auf 0x%02X nach %d Wiederholungen, %s",
                    m_exchange.GetRequest().ucCommand, ANSWER_REPEATS,
                    COM_GetZMStateName(m_iZMCOMConfgFlow).GetString());
    COM_Trace(strTrace);
    m_exchange.EndSends();
    const std::optional<SentSetting> oSetting = std::exchange(m_oSentSetting, std::nullopt);
    m_pHost->Frame_KillTimer(TIMER_ANSWER_WAIT);
    ZMCOMConfg_ClearReceiveBuffer();
    MAIN_FKTPTR = nullptr;
    switch (m_iZMCOMConfgFlow)
    {
        case ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED:
            ZMQBXUSBTQ5_PortIsSilent();
            return;
        case ZM_START_INIT:
            COM_ZMCOMConfgStartInitNoAnswer();
            return;
        default:
            break;
    }
    // The block taken and its restart neither greeted nor refused: the sensor ignored it.
    if (m_oWriteUnderWay && m_oWriteUnderWay->bBlockTaken)
    {
        ZMCOMConfg_RestartRefused("nicht ausgeführt");
        return;
    }
    // A setting's write not taken under a run's start that waits for it: the setting is asked again (after
    // the run), and the start goes; its own watchdog tells whether the sensor is there.
    if (COM_IsSettingWriteState(m_iZMCOMConfgFlow) && m_turns.Has(CRequestTurns::Kind::Start))
    {
        COM_Trace("ZMCOMConfg: Einstellung nicht übernommen, der Start geht");
        m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
        COM_GiveBackStoredBlock();
        COM_EndWriteExchange();
        if (oSetting)
            m_turns.Ask(oSetting->eKind, COM_SettingTurn(oSetting->eKind, oSetting->fnWrite, nullptr), true);
        COM_AskSoftwareConfigTurn();
        return;
    }
    COM_SensorLost();
}

// Outside the search and the initialisation: the requests stop and the frame handles the loss (a run under
// way, also in its stop's tail, shows it at its end).
void CComPort::COM_SensorLost()
{
    COM_DropTurns("Sensor verloren");
    m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
    m_pPanel->Panel_StopMeasureTimer();
    m_pHost->Frame_HandleSensorLost(m_pPanel->Panel_IsRunUnderWay());
}
