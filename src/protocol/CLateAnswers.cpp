#include "protocol/CLateAnswers.h"

#include "protocol/CTervane_Send.h"

void CLateAnswers::Owe(BYTE ucCode, BYTE ucBlockNr, const std::vector<DWORD>& sent, DWORD dwGiveUpMs,
                       DWORD dwNow)
{
    m_ucCode = ucCode;
    m_ucBlockNr = ucBlockNr;
    m_deadlines.clear();
    for (const DWORD dwSent : sent)
        m_deadlines.push_back(dwSent + dwGiveUpMs);
    Expire(dwNow);
}

bool CLateAnswers::Fits(BYTE ucCode, BYTE ucBlockNr) const
{
    if (!IsOwed())
        return false;
    if (ucCode == CTervane_Send::CODE_NAK)
        return true;
    return ucCode == m_ucCode && (ucCode != CTervane_Send::CODE_READ_CONFIG || ucBlockNr == m_ucBlockNr);
}

void CLateAnswers::TakeOne()
{
    if (IsOwed())
        m_deadlines.pop_front();
}

// The deadlines lie in the order of the sends. Tick counts wrap: a deadline has passed when now lies less
// than half the counter's range after it.
DWORD CLateAnswers::Expire(DWORD dwNow)
{
    while (IsOwed() && static_cast<LONG>(dwNow - m_deadlines.front()) >= 0)
        m_deadlines.pop_front();
    return IsOwed() ? m_deadlines.front() - dwNow : 0;
}
