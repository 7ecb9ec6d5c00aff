// The ticks of a polled run on the engine's clock: the run's first request is tick 0, and tick n is due n
// periods after it. A tick handled late is the one due then, so a value's time in the run is its tick's
// whatever the pace at which the ticks are handled; ticks handled within one due tick (merged behind a busy
// interface thread, or a timer catching up) ask once.
#pragma once

#include "framework/AfxWin32.h"

#include <optional>

class CPolledRunClock
{
public:
    void Start(DWORD dwNow, UINT uiPeriodMs);
    UINT PeriodMs() const { return m_uiPeriodMs; }
    // The tick due at dwNow, none when it has been asked already.
    std::optional<int> Due(DWORD dwNow) const;
    // The request of the tick due at dwNow is asked for: its tick, at least the one after the last asked.
    int Ask(DWORD dwNow);
    // The request went at dwSent (once it was written: a write held up counts from its end).
    void Sent(DWORD dwSent) { m_dwLastSent = dwSent; }
    // The last request went at least a period before dwNow.
    bool IsLastRequestPeriodOld(DWORD dwNow) const;
    // A tick's time in the run.
    double Seconds(int iTick) const;

private:
    int TickAt(DWORD dwNow) const;

    DWORD m_dwStart = 0;
    UINT m_uiPeriodMs = 1;
    int m_iLastTick = -1;
    DWORD m_dwLastSent = 0;
};
