// One exchange with the sensor: a request, each time it went with the time its answer may come by (its
// give-up time, three waits after it went), the answers the sensor gave, and the outcome they make. The
// sensor answers in the order asked: an answer is the earliest owing send's. How the answers decide, by kind:
// - Reading: the first answer is the outcome (its data, or a refusal); the later sends' answers are late.
// - Write: the last answer the sensor gave is the outcome (a refusal and then an acknowledgement: taken). It
// is
//   decided once every send has been answered or its give-up time has passed; an answer that comes while a
//   later send may still be answered is held until then.
// - Ticked: the request of a tick (a polled run's, a calibration reading's). It goes once a tick, never again
//   for its wait: the next tick is its repeat. Each answer is its tick's; the ticks in a row whose give-up
//   time passed unanswered are counted.
// - Single: the first answer ends it, and nothing more is owed (a search's probe, a restart's greeting).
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
        Ticked,
        Single,
    };
    // What a fitting answer is to the exchange.
    enum class Step
    {
        Take, // its outcome: handled now
        Hold, // the outcome so far: a later send may still be answered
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
    };
    // The request and its two repeats; a send's give-up time is this many waits after it went.
    static constexpr int SENDS = 3;

    void Begin(const Request& request, Kind eKind, DWORD dwNow);
    // The request went once more: a repeat after its wait, or the next tick.
    void Send(DWORD dwNow);
    void Forget();
    // Nothing more is awaited of it (another request went): its sends still owe their answers.
    void Abandon();

    const Request& GetRequest() const { return m_request; }
    Kind GetKind() const { return m_eKind; }
    // Its outcome is still to come, or one of its sends may still be answered: it holds the line.
    bool IsOpen() const { return IsUndecided() || IsOwing(); }
    bool IsUndecided() const { return m_bUndecided; }
    bool IsOwing() const { return !m_deadlines.empty(); }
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
    // What a fitting answer coming now would be.
    Step Peek() const;
    // A fitting answer (strFrame, unstuffed) came.
    Step Answer(const CString& strFrame);
    // The earliest owing send was answered with bytes that make no answer (spoiled, cut short): it owes
    // nothing more, and the outcome is still to come.
    void TakeSpoiledAnswer();
    // The sends whose give-up time has passed at dwNow owe nothing; the time until the next one's, 0 when
    // nothing is owed.
    DWORD Expire(DWORD dwNow);
    // The ticks in a row whose give-up time passed unanswered.
    int MissedTicks() const { return m_iMissedTicks; }
    // Undecided and nothing owed any more: the held answer is the outcome (none: nothing came, given up).
    bool IsDue() const { return m_bUndecided && m_deadlines.empty() && (m_oHeld || m_bWaitsOver); }
    // Decides a due exchange: its outcome, the last answer held, if any.
    std::optional<CString> Decide();

private:
    Request m_request;
    Kind m_eKind = Kind::Reading;
    std::deque<DWORD> m_deadlines;
    int m_iSends = 0;
    bool m_bUndecided = false;
    bool m_bWaitsOver = false;
    bool m_bRepeatsUsedUp = false;
    std::optional<CString> m_oHeld;
    int m_iMissedTicks = 0;
};
