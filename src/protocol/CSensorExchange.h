// One exchange with the sensor: a request, each time it went (a send) with the time its answer may come by
// (its give-up time), the answers the sensor gave and the outcome they make. The sensor answers in the order
// asked: an answer is the earliest owing send's, and every answer of every send stays the exchange's, also
// once it is decided. What decides, by kind:
// - Reading, Write, Restart: the first answer that carries what was asked (a reading's data, a write's
//   acknowledgement, a restarted sensor's greeting) is the outcome at once. A refusal is held while another
//   send may still be answered, and is the outcome only when none is: the request is refused only when every
//   answer that came was a refusal. A greeting ends every send (a restarted sensor answers nothing asked
//   before it).
// - Ticked: the request of a tick (a polled run's, a calibration reading's), one exchange for all the ticks.
//   Each answer is the tick of the send it answers; the first that carries values is the tick's value, any
//   other answer of that tick (a repeat's, a refusal) is dropped. Where no later tick goes within a request's
//   give-up time, the request goes again after each wait while its tick has no value; otherwise the next tick
//   is its repeat. An answer that comes within a wait after a tick's repeat went is the repeat's: the earlier
//   sends of the tick were not answered (the sensor answers in order), and owe nothing more. The exchange
//   falls silent when a send's give-up time passes with no answer, whole or spoiled, since it went.
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CString.h"

#include <deque>
#include <optional>

class CSensorExchange
{
public:
    enum class Kind
    {
        Reading,
        Write,
        Restart,
        Ticked,
    };
    // What a fitting answer is to the exchange.
    enum class Step
    {
        Take, // its outcome: handled now
        Hold, // a refusal: a later send may still be answered
        Late, // an answer of a send whose outcome is decided: dropped
    };
    struct Request
    {
        CString strBytes;
        // The expectation the request set: the answer's code, its length and the block asked for.
        BYTE ucCommand = 0;
        int iAnswerLength = 0;
        BYTE ucBlockNr = 0;
        // The answer that ends the wait.
        BYTE ucAnswerCode = 0;
        UINT uiWaitMs = 0;
        // How long after it went a send may be answered; 0: three waits.
        UINT uiGiveUpMs = 0;
        // Ticked, where no later tick goes within a send's give-up time: the request goes again after each
        // wait while its tick has no value.
        bool bRepeatTicks = false;
    };
    // The request and its two repeats; a send's give-up time is this many waits after it went.
    static constexpr int SENDS = 3;

    // The request goes for the first time; iTick is the tick it asks for (ticked requests).
    void Begin(const Request& request, Kind eKind, DWORD dwNow, int iTick = 0);
    // The request went once more: a repeat after its wait (of the same tick), or the next tick.
    void Send(DWORD dwNow, int iTick = 0);
    // The tick the last send asked for.
    int CurrentTick() const { return m_iTick; }
    void Forget();
    // Nothing more is awaited of it (another request went): its sends still owe their answers.
    void Abandon();

    const Request& GetRequest() const { return m_request; }
    Kind GetKind() const { return m_eKind; }
    // Its outcome is still to come, or one of its sends may still be answered: it holds the line.
    bool IsOpen() const { return IsUndecided() || IsOwing(); }
    bool IsUndecided() const { return m_bUndecided; }
    bool IsOwing() const { return !m_sends.empty(); }
    // How often the request went.
    int Sends() const { return m_iSends; }
    // No answer yet and a repeat left: when its wait runs out the request goes again.
    bool MayRepeat() const;
    // The waits ran out with no answer: nothing more is sent.
    void EndWaits() { m_bWaitsOver = true; }
    // It is given up at its wait's next end, with no repeat.
    void UseUpRepeats() { m_bRepeatsUsedUp = true; }
    bool AreWaitsOver() const { return m_bWaitsOver; }

    // A frame of this code (and block number) answers an owing send: its answer, or a refusal.
    bool Fits(BYTE ucCode, BYTE ucBlockNr) const;
    // What a fitting answer of this code coming now would be.
    Step Peek(BYTE ucCode) const;
    // A fitting answer (strFrame, unstuffed) came at dwNow.
    Step Answer(const CString& strFrame, DWORD dwNow);
    // The earliest owing send was answered at dwNow with bytes that make no answer (its check failed, or cut
    // short): it owes nothing more, the outcome is still to come, and the sensor is alive.
    void TakeSpoiledAnswer(DWORD dwNow);
    // An answer to another request came at dwNow: the sensor is alive.
    void NoteLineAlive(DWORD dwNow) { m_oLastAnswer = dwNow; }
    // The earliest time an owing send went, none when nothing is owed: the sensor answers in that order.
    std::optional<DWORD> FirstOwedAt() const;
    // The sensor greeted after a restart: no send of before is answered any more.
    void EndSends() { m_sends.clear(); }
    // The sends whose give-up time the port's reader has heard through (dwHeard, see CReaderCatchUp) owe
    // nothing: no answer came for them in time.
    void Expire(DWORD dwHeard);
    // The give-up time of the earliest owing send, none when nothing is owed.
    std::optional<DWORD> NextGiveUp() const;
    // An answer (or another request's) came since the request last went.
    bool IsAnsweredSinceLastSend() const;
    // A tick's give-up time passed with no answer since it went (an answer handled since counts).
    bool IsSilent() const;
    // The tick the last answer was (ticked requests).
    int AnsweredTick() const { return m_iAnsweredTick; }
    // Undecided and nothing owed any more: the held refusal is the outcome (none: nothing came, given up).
    bool IsDue() const { return m_bUndecided && m_sends.empty() && (m_oHeld || m_bWaitsOver); }
    // Decides a due exchange: its outcome, the refusal held, if any.
    std::optional<CString> Decide();

private:
    struct Sent
    {
        DWORD dwAt;
        DWORD dwGiveUp;
        int iTick;
    };
    bool IsRefusal(BYTE ucCode) const;
    void TakeAnsweredSend(DWORD dwNow);

    Request m_request;
    Kind m_eKind = Kind::Reading;
    // The sends that still owe their answers, in the order they went.
    std::deque<Sent> m_sends;
    int m_iSends = 0;
    DWORD m_dwLastSent = 0;
    bool m_bUndecided = false;
    bool m_bWaitsOver = false;
    bool m_bRepeatsUsedUp = false;
    std::optional<CString> m_oHeld;
    std::optional<DWORD> m_oLastAnswer;
    int m_iAnsweredTick = 0;
    // Ticked: the tick of the last send and how often it went, and the last tick whose value came.
    int m_iTick = 0;
    int m_iTickSends = 0;
    int m_iValuedTick = -1;
    // When the earliest send went whose give-up time passed with no answer since it went.
    std::optional<DWORD> m_oUnansweredSent;
};
