// The ticks of a polled run on the engine's clock: the run's first request is tick 0, and tick n is due n
// periods after it. A tick event asks the earliest tick not asked yet whose time has come, also when it is
// handled late, while that tick is less than a period overdue; ticks a period or more overdue (a stall) are
// passed over and the tick due then is asked. So every tick handled within a period is asked once, and a
// value's time in the run is its tick's whatever the pace at which the ticks are handled.
#pragma once

#include "framework/AfxWin32.h"

#include <optional>

class CPolledRunClock
{
public:
    void Start(DWORD dwNow, UINT uiPeriodMs);
    UINT PeriodMs() const { return m_uiPeriodMs; }
    // The tick to ask at dwNow, none when the next one's time has not come.
    std::optional<int> Due(DWORD dwNow) const;
    // The tick due at dwNow is asked for (or, when none is due, the next one): its number.
    int Ask(DWORD dwNow);
    // The last tick asked for.
    int LastAsked() const { return m_iLastTick; }
    // A tick's request went at dwSent (once it was written: a write held up counts from its end).
    void Sent(DWORD dwSent) { m_dwLastSent = dwSent; }
    // The last tick's request went at least a period before dwNow.
    bool IsLastRequestPeriodOld(DWORD dwNow) const;
    // A tick's time in the run.
    double Seconds(int iTick) const;

private:
    unsigned long long Elapsed(DWORD dwNow) const;
    int NextTick(DWORD dwNow) const;

    DWORD m_dwStart = 0;
    UINT m_uiPeriodMs = 1;
    int m_iLastTick = -1;
    DWORD m_dwLastSent = 0;
};
