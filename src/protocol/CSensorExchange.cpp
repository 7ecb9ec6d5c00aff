#include "protocol/CSensorExchange.h"

#include "protocol/CTervane_Send.h"

#include <iterator>

namespace
{
// Tick counts wrap: a time has passed when now lies less than half the counter's range after it.
bool HasPassed(DWORD dwNow, DWORD dwAt)
{
    return static_cast<LONG>(dwNow - dwAt) >= 0;
}
} // namespace

void CSensorExchange::Begin(const Request& request, Kind eKind, DWORD dwNow, int iTick)
{
    Forget();
    m_request = request;
    m_eKind = eKind;
    // A tick is never undecided: each answer is its own, and no wait repeats it.
    m_bUndecided = eKind != Kind::Ticked;
    m_bWaitsOver = eKind == Kind::Ticked;
    Send(dwNow, iTick);
}

void CSensorExchange::Send(DWORD dwNow, int iTick)
{
    m_iTickSends = m_iSends > 0 && iTick == m_iTick ? m_iTickSends + 1 : 1;
    m_iTick = iTick;
    ++m_iSends;
    m_dwLastSent = dwNow;
    const UINT uiGiveUpMs = m_request.uiGiveUpMs != 0 ? m_request.uiGiveUpMs : SENDS * m_request.uiWaitMs;
    m_sends.push_back(Sent{dwNow, dwNow + uiGiveUpMs, iTick});
}

void CSensorExchange::Forget()
{
    *this = CSensorExchange();
}

bool CSensorExchange::MayRepeat() const
{
    if (m_eKind == Kind::Ticked)
        return m_request.bRepeatTicks && m_iValuedTick < m_iTick && m_iTickSends < SENDS;
    return m_bUndecided && !m_bWaitsOver && !m_bRepeatsUsedUp && !m_oHeld && m_iSends < SENDS;
}

void CSensorExchange::Abandon()
{
    m_bUndecided = false;
    m_bWaitsOver = true;
    m_oHeld.reset();
}

// An undecided exchange takes its answer also when its sends' give-up times have passed (a busy machine runs
// the timers late): it has not been given up yet.
bool CSensorExchange::Fits(BYTE ucCode, BYTE ucBlockNr) const
{
    if (!IsOpen())
        return false;
    if (ucCode == CTervane_Send::CODE_NAK)
        return true;
    return ucCode == m_request.ucAnswerCode &&
           (ucCode != CTervane_Send::CODE_READ_CONFIG || ucBlockNr == m_request.ucBlockNr);
}

bool CSensorExchange::IsRefusal(BYTE ucCode) const
{
    return ucCode == CTervane_Send::CODE_NAK && m_request.ucAnswerCode != CTervane_Send::CODE_NAK;
}

// A tick's answer with values is its value unless the tick has one; a refusal brings none.
CSensorExchange::Step CSensorExchange::Peek(BYTE ucCode) const
{
    if (m_eKind == Kind::Ticked)
    {
        const int iTick = m_sends.empty() ? m_iTick : m_sends.front().iTick;
        return ucCode == m_request.ucAnswerCode && iTick > m_iValuedTick ? Step::Take : Step::Late;
    }
    if (!m_bUndecided)
        return Step::Late;
    return IsRefusal(ucCode) && m_sends.size() > 1 ? Step::Hold : Step::Take;
}

CSensorExchange::Step CSensorExchange::Answer(const CString& strFrame, DWORD dwNow)
{
    const BYTE ucCode = strFrame.GetLength() > 1 ? static_cast<BYTE>(strFrame.GetAt(1)) : 0;
    const Step eStep = Peek(ucCode);
    m_oLastAnswer = dwNow;
    TakeAnsweredSend(dwNow);
    if (m_eKind == Kind::Restart && ucCode == CTervane_Send::CODE_HELLO)
        m_sends.clear();
    switch (eStep)
    {
        case Step::Take:
            if (m_eKind == Kind::Ticked)
                m_iValuedTick = m_iAnsweredTick;
            m_bUndecided = false;
            m_oHeld.reset();
            break;
        case Step::Hold:
            m_oHeld = strFrame;
            break;
        case Step::Late:
            break;
    }
    return eStep;
}

void CSensorExchange::TakeSpoiledAnswer(DWORD dwNow)
{
    m_oLastAnswer = dwNow;
    TakeAnsweredSend(dwNow);
}

// The earliest owing send is answered, or, for a tick whose request went again, the repeat that went less
// than a wait before: an answer to an earlier send would have come first.
void CSensorExchange::TakeAnsweredSend(DWORD dwNow)
{
    if (m_sends.empty())
        return;
    m_iAnsweredTick = m_sends.front().iTick;
    if (m_eKind == Kind::Ticked && m_request.bRepeatTicks)
    {
        auto itLast = m_sends.begin();
        while (std::next(itLast) != m_sends.end() && std::next(itLast)->iTick == m_iAnsweredTick)
            ++itLast;
        if (dwNow - itLast->dwAt < m_request.uiWaitMs)
            m_sends.erase(m_sends.begin(), itLast);
    }
    m_sends.pop_front();
}

std::optional<DWORD> CSensorExchange::FirstOwedAt() const
{
    if (m_sends.empty())
        return std::nullopt;
    return m_sends.front().dwAt;
}

void CSensorExchange::Expire(DWORD dwHeard)
{
    while (!m_sends.empty() && HasPassed(dwHeard, m_sends.front().dwGiveUp))
    {
        const DWORD dwSent = m_sends.front().dwAt;
        m_sends.pop_front();
        if (m_eKind == Kind::Ticked && !IsSilent() && !(m_oLastAnswer && HasPassed(*m_oLastAnswer, dwSent)))
            m_oUnansweredSent = dwSent;
    }
}

std::optional<DWORD> CSensorExchange::NextGiveUp() const
{
    if (m_sends.empty())
        return std::nullopt;
    return m_sends.front().dwGiveUp;
}

bool CSensorExchange::IsAnsweredSinceLastSend() const
{
    return m_iSends > 0 && m_oLastAnswer && HasPassed(*m_oLastAnswer, m_dwLastSent);
}

bool CSensorExchange::IsSilent() const
{
    return m_oUnansweredSent && !(m_oLastAnswer && HasPassed(*m_oLastAnswer, *m_oUnansweredSent));
}

std::optional<CString> CSensorExchange::Decide()
{
    m_bUndecided = false;
    std::optional<CString> oOutcome = std::move(m_oHeld);
    m_oHeld.reset();
    return oOutcome;
}
