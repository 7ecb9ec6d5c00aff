#include "protocol/CPolledRunClock.h"

#include <algorithm>
#include <climits>

void CPolledRunClock::Start(DWORD dwNow, UINT uiPeriodMs)
{
    m_dwStart = dwNow;
    m_uiPeriodMs = std::max<UINT>(uiPeriodMs, 1);
    m_iLastTick = -1;
}

// Counts wrap: a time before the start is the start.
unsigned long long CPolledRunClock::Elapsed(DWORD dwNow) const
{
    const LONG lElapsed = static_cast<LONG>(dwNow - m_dwStart);
    return lElapsed > 0 ? static_cast<unsigned long long>(lElapsed) : 0;
}

// The earliest tick not asked yet, or the tick due now when that one is a period or more overdue.
int CPolledRunClock::NextTick(DWORD dwNow) const
{
    const unsigned long long ullDueNow = Elapsed(dwNow) / m_uiPeriodMs;
    const int iDueNow = static_cast<int>(std::min<unsigned long long>(ullDueNow, INT_MAX));
    return std::max(m_iLastTick == INT_MAX ? INT_MAX : m_iLastTick + 1, iDueNow);
}

std::optional<int> CPolledRunClock::Due(DWORD dwNow) const
{
    const int iNext = NextTick(dwNow);
    const UINT uiEarlyMs = std::min(m_uiPeriodMs / 2, EARLY_MS);
    if (Elapsed(dwNow) + uiEarlyMs < static_cast<unsigned long long>(iNext) * m_uiPeriodMs)
        return std::nullopt;
    return iNext;
}

int CPolledRunClock::Ask(DWORD dwNow)
{
    m_iLastTick = NextTick(dwNow);
    return m_iLastTick;
}

double CPolledRunClock::Seconds(int iTick) const
{
    return static_cast<double>(iTick) * m_uiPeriodMs / 1000.0;
}
