// The ticks of a polled run on the engine's clock: the run's first request is tick 0, and tick n is due n
// periods after it. A tick event asks the earliest tick not asked yet whose time has come (not before it: the
// engine's counter may lag the timer's events by a tick of its own, EARLY_MS), also when it is handled late,
// while that tick is less than a period overdue; ticks a period or more overdue (a stall) are passed over and
// the tick due then is asked, at once. So every tick handled within a period is asked once, and a
// value's time in the run is its tick's whatever the pace at which the ticks are handled.
#pragma once

#include "framework/AfxWin32.h"

#include <optional>

class CPolledRunClock
{
public:
    // A tick whose time lies this close ahead counts as come: the timer's events and the engine's counter may
    // differ by a tick of the counter.
    static constexpr UINT EARLY_MS = 16;

    void Start(DWORD dwNow, UINT uiPeriodMs);
    UINT PeriodMs() const { return m_uiPeriodMs; }
    // The tick to ask at dwNow, none when the next one's time has not come.
    std::optional<int> Due(DWORD dwNow) const;
    // The tick due at dwNow is asked for (or, when none is due, the next one): its number.
    int Ask(DWORD dwNow);
    // The last tick asked for.
    int LastAsked() const { return m_iLastTick; }
    // A tick's time in the run.
    double Seconds(int iTick) const;

private:
    unsigned long long Elapsed(DWORD dwNow) const;
    int NextTick(DWORD dwNow) const;

    DWORD m_dwStart = 0;
    UINT m_uiPeriodMs = 1;
    int m_iLastTick = -1;
};
