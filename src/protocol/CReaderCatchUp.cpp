/*
 * Tracks how long the reader's heard-through time has stood still across calls. HeardThrough
 * returns that time while waiting, and dwNow once it has stood still for STUCK_MAX_MS, raising a
 * flag that TakeStuck reports once.
 */
#include "protocol/CReaderCatchUp.h"

DWORD CReaderCatchUp::HeardThrough(DWORD dwNow, DWORD dwUnheardMs)
{
    const DWORD dwHeard = dwNow - dwUnheardMs;
    // A gap of more than PAUSE_MS between two calls restarts the wait below.
    const bool bPaused = m_oLastLook && dwNow - *m_oLastLook > PAUSE_MS;
    m_oLastLook = dwNow;
    if (dwUnheardMs == 0)
    {
        m_oBehind.reset();
        m_bStuckTold = false;
        return dwNow;
    }
    // The reader moved on, or the program itself was held up: the wait for it starts anew.
    if (!m_oBehind || m_oBehind->dwHeard != dwHeard || bPaused)
    {
        m_oBehind = Behind{dwHeard, dwNow};
        m_bStuckTold = false;
        return dwHeard;
    }
    if (dwNow - m_oBehind->dwSince < STUCK_MAX_MS)
        return dwHeard;
    // Raised only on the first stuck verdict of one hold; later calls in the same hold just return
    // dwNow.
    if (!m_bStuckTold)
        m_bStuck = true;
    m_bStuckTold = true;
    return dwNow;
}

bool CReaderCatchUp::TakeStuck()
{
    const bool bStuck = m_bStuck;
    m_bStuck = false;
    return bStuck;
}

void CReaderCatchUp::Reset()
{
    *this = CReaderCatchUp();
}
