// Requests that wait for an answer: each is guarded by TIMER_ANSWER_WAIT and repeated when its answer
// does not come (lost, spoiled or cut short); refusals in a block read chain count as well. After the
// repeats the request is given up with the outcome of a lost sensor for the state it was sent in.
// The give-up runs from the timer, never inside the receive path, since it may close the port. A request sent
// more than once may still be answered for each time it went: those late answers are its own, dropped when
// they come, and the line is held for each send until its answer has come or its own give-up time has passed
// (CLateAnswers, TIMER_LATE_ANSWERS).
#include "protocol/CComPort.h"

#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/ComPortTimers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
// Repeats after the first request; the refusals allowed in one block read chain.
constexpr int ANSWER_REPEATS = 2;
constexpr UINT GIVE_UP_NOW_MS = USER_TIMER_MINIMUM;
constexpr int INDEX_BLOCK_NR = 5;
} // namespace

bool CComPort::COM_Write(const CString& strRequest)
{
    COM_ForgetAwaitedAnswer();
    return COM_WriteBytes(strRequest);
}

// The request is built (its expectation set) before; the same request sent again while its answer
// is awaited (a polling tick, a re-read after a refusal) keeps the wait that runs.
bool CComPort::COM_WriteAwaited(const CString& strRequest, BYTE ucAnswerCode, UINT uiWaitMs)
{
    if (strRequest != m_strAwaitedRequest)
    {
        COM_ForgetAwaitedAnswer();
        m_strAwaitedRequest = strRequest;
        m_ucAwaitedCommand = m_ucCommand;
        m_iAwaitedAnswerLength = m_iAnswerLength;
        m_ucAwaitedBlockNr = m_ucBlockNr;
        m_ucAwaitedAnswerCode = ucAnswerCode;
        m_uiAwaitMs = uiWaitMs;
        m_awaitedSends.assign(1, m_pHost->Frame_GetTickCount());
        m_pHost->Frame_SetTimer(TIMER_ANSWER_WAIT, uiWaitMs);
    }
    return COM_WriteBytes(strRequest);
}

void CComPort::COM_ForgetAwaitedAnswer()
{
    m_oSentSetting.reset();
    if (m_strAwaitedRequest.IsEmpty())
        return;
    m_strAwaitedRequest.Empty();
    m_iAwaitFailures = 0;
    m_pHost->Frame_KillTimer(TIMER_ANSWER_WAIT);
}

// The answer came for the first time the request went: the others' answers may still come. A search's
// requests are its own (its address scan asks many sensors the same); every answer to a request a tick sends
// again and again (a polled run's, a calibration reading's) is a value of its own.
void CComPort::COM_NoteAnswered()
{
    const bool bOwesNone = m_iZMCOMConfgFlow == ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED ||
                           m_iZMCOMConfgFlow == ZM_CHECK_IF_QBX_USB_TQ5_CHECK_ADDRESSES ||
                           COM_IsTickedRequest();
    std::vector<DWORD> owing(m_awaitedSends.begin() + (m_awaitedSends.empty() ? 0 : 1), m_awaitedSends.end());
    COM_ForgetAwaitedAnswer();
    if (!bOwesNone)
        COM_OweLateAnswers(owing);
}

bool CComPort::COM_IsTickedRequest() const
{
    return m_iZMCOMConfgFlow == ZM_READ_RAW_CALIB_INIT ||
           (m_iZMCOMConfgFlow == ZM_SINGLE_SHOT && m_bStreamMode == 0 && m_pPanel->Panel_IsRunUnderWay());
}

// A restarted sensor greets once, however often its restart was asked: a restart owes nothing.
void CComPort::COM_OweLateAnswers(const std::vector<DWORD>& sent)
{
    if (m_ucAwaitedAnswerCode == CODE_HELLO)
        return;
    const DWORD dwNow = m_pHost->Frame_GetTickCount();
    m_lateAnswers.Owe(m_ucAwaitedAnswerCode, m_ucAwaitedBlockNr, sent, (ANSWER_REPEATS + 1) * m_uiAwaitMs,
                      dwNow);
    COM_ArmLateAnswers(m_lateAnswers.Expire(dwNow));
}

void CComPort::COM_ArmLateAnswers(DWORD dwMs)
{
    if (dwMs == 0)
        m_pHost->Frame_KillTimer(TIMER_LATE_ANSWERS);
    else
        m_pHost->Frame_SetTimer(TIMER_LATE_ANSWERS, std::max<UINT>(dwMs, USER_TIMER_MINIMUM));
}

void CComPort::COM_OnLateAnswersTimer()
{
    const int iBefore = m_lateAnswers.Count();
    COM_ArmLateAnswers(m_lateAnswers.Expire(m_pHost->Frame_GetTickCount()));
    if (m_lateAnswers.Count() < iBefore)
        COM_Trace("ZMCOMConfg: späte Antworten nicht gekommen");
}

void CComPort::COM_ForgetLateAnswers()
{
    if (!m_lateAnswers.IsOwed())
        return;
    m_lateAnswers.Forget();
    m_pHost->Frame_KillTimer(TIMER_LATE_ANSWERS);
}

// A frame at the start of the buffer that answers a send of a request sent again (its answer's code, a block
// read's for the same block, or a refusal) is that request's: the sensor answers in the order asked.
bool CComPort::ZMCOMConfg_IsLateAnswer() const
{
    if (!m_lateAnswers.IsOwed() || m_strReceiveCOM.GetLength() < 2)
        return false;
    const BYTE ucCode = static_cast<BYTE>(m_strReceiveCOM.GetAt(1));
    const BYTE ucBlockNr = ZMCOMConfg_FrameLength() > INDEX_BLOCK_NR
                               ? static_cast<BYTE>(m_strReceiveCOM.GetAt(INDEX_BLOCK_NR))
                               : static_cast<BYTE>(0);
    return m_lateAnswers.Fits(ucCode, ucBlockNr);
}

bool CComPort::ZMCOMConfg_TakeLateAnswer()
{
    if (!ZMCOMConfg_IsLateAnswer())
        return false;
    CString strTrace;
    strTrace.Format("ZMCOMConfg: späte Antwort 0x%02X auf eine wiederholte Anfrage verworfen",
                    static_cast<BYTE>(m_strReceiveCOM.GetAt(1)));
    COM_Trace(strTrace);
    m_lateAnswers.TakeOne();
    if (!m_lateAnswers.IsOwed())
        m_pHost->Frame_KillTimer(TIMER_LATE_ANSWERS);
    return true;
}

bool CComPort::ZMCOMConfg_NoteAnswer()
{
    if (ZMCOMConfg_TakeLateAnswer())
        return false;
    if (m_strAwaitedRequest.IsEmpty())
        return true;
    const BYTE ucCode = static_cast<BYTE>(m_strReceiveCOM.GetAt(1));
    const bool bChain =
        m_iZMCOMConfgFlow == ZM_START_INIT || m_iZMCOMConfgFlow == ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED;
    if (ucCode == CODE_NAK && bChain)
    {
        // The chain goes on past a refused block (or reads it again) until the refusals are used up.
        if (++m_iChainRefusals <= ANSWER_REPEATS)
            return true;
        COM_Trace("ZMCOMConfg: Anfrage wiederholt abgelehnt, gibt auf");
        m_iAwaitFailures = ANSWER_REPEATS;
        m_pHost->Frame_SetTimer(TIMER_ANSWER_WAIT, GIVE_UP_NOW_MS);
        return false;
    }
    const bool bAwaited = ucCode == m_ucAwaitedAnswerCode &&
                          (ucCode != CODE_READ_CONFIG ||
                           (ZMCOMConfg_FrameLength() > INDEX_BLOCK_NR &&
                            static_cast<BYTE>(m_strReceiveCOM.GetAt(INDEX_BLOCK_NR)) == m_ucAwaitedBlockNr));
    // A refusal outside a chain answers the request as well: it is not repeated.
    if (bAwaited || ucCode == CODE_NAK)
        COM_NoteAnswered();
    return true;
}

void CComPort::COM_OnAnswerWaitExpired()
{
    if (m_strAwaitedRequest.IsEmpty())
        return;
    if (++m_iAwaitFailures > ANSWER_REPEATS)
    {
        COM_GiveUpAwaitedAnswer();
        return;
    }
    CString strTrace;
    strTrace.Format("ZMCOMConfg: keine Antwort auf 0x%02X, Anfrage wiederholt (%d)", m_ucAwaitedCommand,
                    m_iAwaitFailures);
    COM_Trace(strTrace);
    m_awaitedSends.push_back(m_pHost->Frame_GetTickCount());
    // Bytes of a spoiled or cut answer must not join the repeated one.
    ZMCOMConfg_ClearReceiveBuffer();
    m_ucCommand = m_ucAwaitedCommand;
    m_iAnswerLength = m_iAwaitedAnswerLength;
    m_ucBlockNr = m_ucAwaitedBlockNr;
    m_pHost->Frame_SetTimer(TIMER_ANSWER_WAIT, m_uiAwaitMs);
    COM_WriteBytes(m_strAwaitedRequest);
}

void CComPort::COM_GiveUpAwaitedAnswer()
{
    CString strTrace;
    strTrace.Format("ZMCOMConfg: keine Antwort auf 0x%02X nach %d Wiederholungen, %s", m_ucAwaitedCommand,
                    ANSWER_REPEATS, COM_GetZMStateName(m_iZMCOMConfgFlow).GetString());
    COM_Trace(strTrace);
    const std::optional<SentSetting> oSetting = m_oSentSetting;
    const std::vector<DWORD> sent = m_awaitedSends;
    COM_ForgetAwaitedAnswer();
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
    COM_OweLateAnswers(sent);
    // A setting's write not taken under a run's start that waits for it: the setting is asked again (after
    // the run), and the start goes; its own watchdog tells whether the sensor is there.
    if (COM_IsSettingWriteState(m_iZMCOMConfgFlow) && m_turns.Has(CRequestTurns::Kind::Start))
    {
        COM_Trace("ZMCOMConfg: Einstellung nicht übernommen, der Start geht");
        COM_EndWriteExchange();
        if (oSetting)
            m_turns.Ask(oSetting->eKind, oSetting->fnSend, true);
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
