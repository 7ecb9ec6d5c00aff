// The answers a request sent more than once still owes once one of its sends has been answered, or all of
// them once it has been given up. The sensor answers in the order asked: the first answer is the first
// send's, and each late answer the earliest owing send's. Each send's answer is waited for until that
// send's own give-up time (its time plus the request's three waits), so an answer however late within
// that bound is its request's, never the next one's.
#pragma once

#include "framework/AfxWin32.h"

#include <deque>
#include <vector>

class CLateAnswers
{
public:
    // The sends at dwSent (their times) owe an answer of code ucCode (a block read's for block ucBlockNr),
    // each until dwSent + dwGiveUpMs; those whose time has passed at dwNow owe nothing.
    void Owe(BYTE ucCode, BYTE ucBlockNr, const std::vector<DWORD>& sent, DWORD dwGiveUpMs, DWORD dwNow);
    bool IsOwed() const { return !m_deadlines.empty(); }
    int Count() const { return static_cast<int>(m_deadlines.size()); }
    BYTE Code() const { return m_ucCode; }
    // A frame of this code (and block number) answers the owing request: its own answer or a refusal.
    bool Fits(BYTE ucCode, BYTE ucBlockNr) const;
    // The earliest owing send is answered.
    void TakeOne();
    // The sends whose give-up time has passed at dwNow owe nothing any more; the time until the next one's,
    // 0 when nothing is owed.
    DWORD Expire(DWORD dwNow);
    void Forget() { m_deadlines.clear(); }

private:
    BYTE m_ucCode = 0;
    BYTE m_ucBlockNr = 0;
    std::deque<DWORD> m_deadlines;
};
