#include "protocol/CSensorExchange.h"

#include "protocol/CTervane_Send.h"

void CSensorExchange::Begin(const Request& request, Kind eKind, DWORD dwNow)
{
    Forget();
    m_request = request;
    m_eKind = eKind;
    // A tick is never undecided: each answer is its own, and no wait repeats it.
    m_bUndecided = eKind != Kind::Ticked;
    m_bWaitsOver = eKind == Kind::Ticked;
    Send(dwNow);
}

void CSensorExchange::Send(DWORD dwNow)
{
    ++m_iSends;
    m_deadlines.push_back(dwNow + SENDS * m_request.uiWaitMs);
}

void CSensorExchange::Forget()
{
    *this = CSensorExchange();
}

bool CSensorExchange::MayRepeat() const
{
    return m_bUndecided && !m_bWaitsOver && !m_bRepeatsUsedUp && !m_oHeld && m_iSends < SENDS;
}

void CSensorExchange::Abandon()
{
    m_bUndecided = false;
    m_bWaitsOver = true;
    m_oHeld.reset();
    if (m_eKind == Kind::Single)
        m_deadlines.clear();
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

CSensorExchange::Step CSensorExchange::Peek() const
{
    switch (m_eKind)
    {
        case Kind::Ticked:
            return Step::Take;
        case Kind::Write:
            if (!m_bUndecided)
                return Step::Late;
            return m_deadlines.size() <= 1 ? Step::Take : Step::Hold;
        case Kind::Reading:
        case Kind::Single:
            break;
    }
    return m_bUndecided ? Step::Take : Step::Late;
}

CSensorExchange::Step CSensorExchange::Answer(const CString& strFrame)
{
    const Step eStep = Peek();
    if (!m_deadlines.empty())
        m_deadlines.pop_front();
    switch (eStep)
    {
        case Step::Take:
            m_iMissedTicks = 0;
            m_bUndecided = false;
            m_oHeld.reset();
            if (m_eKind == Kind::Single)
                m_deadlines.clear();
            break;
        case Step::Hold:
            m_oHeld = strFrame;
            break;
        case Step::Late:
            break;
    }
    return eStep;
}

void CSensorExchange::TakeSpoiledAnswer()
{
    if (!m_deadlines.empty())
        m_deadlines.pop_front();
}

// The deadlines lie in the order of the sends. Tick counts wrap: a deadline has passed when now lies less
// than half the counter's range after it.
DWORD CSensorExchange::Expire(DWORD dwNow)
{
    while (!m_deadlines.empty() && static_cast<LONG>(dwNow - m_deadlines.front()) >= 0)
    {
        m_deadlines.pop_front();
        if (m_eKind == Kind::Ticked)
            ++m_iMissedTicks;
    }
    return m_deadlines.empty() ? 0 : m_deadlines.front() - dwNow;
}

std::optional<CString> CSensorExchange::Decide()
{
    m_bUndecided = false;
    std::optional<CString> oOutcome = std::move(m_oHeld);
    m_oHeld.reset();
    return oOutcome;
}
