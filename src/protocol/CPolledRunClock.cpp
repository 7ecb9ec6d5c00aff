#include "protocol/CPolledRunClock.h"

#include <algorithm>
#include <climits>

void CPolledRunClock::Start(DWORD dwNow, UINT uiPeriodMs)
{
    m_dwStart = dwNow;
    m_uiPeriodMs = std::max<UINT>(uiPeriodMs, 1);
    m_iLastTick = -1;
    m_dwLastSent = dwNow;
}

// The nearest tick: one handled a little early or late is the one due about then.
int CPolledRunClock::TickAt(DWORD dwNow) const
{
    const unsigned long long ullElapsed = static_cast<DWORD>(dwNow - m_dwStart);
    const unsigned long long ullTick = (ullElapsed + m_uiPeriodMs / 2) / m_uiPeriodMs;
    return static_cast<int>(std::min<unsigned long long>(ullTick, INT_MAX));
}

std::optional<int> CPolledRunClock::Due(DWORD dwNow) const
{
    const int iTick = TickAt(dwNow);
    if (iTick <= m_iLastTick)
        return std::nullopt;
    return iTick;
}

int CPolledRunClock::Ask(DWORD dwNow)
{
    m_iLastTick = std::max(m_iLastTick + 1, TickAt(dwNow));
    return m_iLastTick;
}

bool CPolledRunClock::IsLastRequestPeriodOld(DWORD dwNow) const
{
    return static_cast<DWORD>(dwNow - m_dwLastSent) >= m_uiPeriodMs;
}

double CPolledRunClock::Seconds(int iTick) const
{
    return static_cast<double>(iTick) * m_uiPeriodMs / 1000.0;
}
