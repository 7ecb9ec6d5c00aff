// How far the port's reader has heard: the time through which every byte that reached the port has been handed
// to the engine. A verdict that rests on what did not come (a give-up time, an answer wait run out) waits until
// the reader has heard through that time: a program held up (stopped, a busy machine, any wait of its own)
// proves nothing, its reader may not have read meanwhile. The wait is bounded by the program's own running: a
// reader whose hearing has not moved for STUCK_MAX_MS of looks no more than PAUSE_MS apart is taken as heard.
#pragma once

#include "framework/AfxWin32.h"

#include <optional>

class CReaderCatchUp
{
public:
    // dwUnheardMs: how far back from dwNow the reader may not have handed on what came (0: it has handed on
    // all). The time heard through; dwNow once the reader is taken as stuck.
    DWORD HeardThrough(DWORD dwNow, DWORD dwUnheardMs);
    // The reader was taken as stuck since the last call: true once for each time.
    bool TakeStuck();
    void Reset();

    static constexpr DWORD STUCK_MAX_MS = 2000;
    static constexpr DWORD PAUSE_MS = 500;

private:
    struct Behind
    {
        DWORD dwHeard;
        DWORD dwSince;
    };
    std::optional<Behind> m_oBehind;
    std::optional<DWORD> m_oLastLook;
    bool m_bStuck = false;
    bool m_bStuckTold = false;
};
