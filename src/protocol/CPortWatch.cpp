/*
 * Keeps three lists while no sensor is connected: lost ports with whether each opened at the last
 * look, search candidates that did not open, and the ports present at the last search. Look
 * combines them into one yes-or-no for a new search: a lost port returning or staying open
 * (paced), a newly listed port, or a candidate now opening. Forget empties everything once a
 * sensor is connected.
 */
#include "protocol/CPortWatch.h"

#include <algorithm>

void CPortWatch::WatchLostPort(const CString& strName, const std::vector<CString>& present,
                               const OpensNow& opens)
{
    // An empty name or one already lost is ignored, so each port appears in m_lost once.
    if (strName.IsEmpty() || IsLost(strName))
        return;
    // bOpened starts as whether the port opens now, so only a later closed-then-open change counts
    // as a return.
    m_lost.push_back(LostPort{strName, OpensListed(present, strName, opens)});
    // A lost port leaves the candidate list, so no port is in both lists.
    m_notOpening.erase(std::remove(m_notOpening.begin(), m_notOpening.end(), strName), m_notOpening.end());
}

void CPortWatch::Remember(const std::vector<CString>& present, const std::vector<CString>& candidates,
                          const OpensNow& opens)
{
    // Earlier candidates that did not open are tested again along with the new ones; duplicates
    // and lost ports are skipped.
    std::vector<CString> names = m_notOpening;
    for (const CString& strName : candidates)
    {
        if (!strName.IsEmpty() && !Holds(names, strName) && !IsLost(strName))
            names.push_back(strName);
    }
    m_present = present;
    m_notOpening.clear();
    for (const CString& strName : names)
    {
        if (!OpensListed(present, strName, opens))
            m_notOpening.push_back(strName);
    }
}

int CPortWatch::PauseLooks(int iSearch)
{
    int iLooks = 1;
    // Doubling per search: 0 gives 1, 1 gives 2, 2 gives 4, 3 gives 8, and 4 gives 16, cut to 15.
    // The loop stops at the cap, so a large iSearch cannot overflow.
    for (int i = 0; i < iSearch && iLooks < MAX_PAUSE_LOOKS; ++i)
        iLooks *= 2;
    return std::min(iLooks, MAX_PAUSE_LOOKS);
}

bool CPortWatch::Look(const std::vector<CString>& present, const OpensNow& opens)
{
    // Runs first so every lost port is opened at each look. Once bSearch is true, the later ||
    // conditions skip their opens.
    bool bSearch = LookAtLostPorts(present, opens);
    for (const CString& strName : present)
        bSearch = bSearch || !Holds(m_present, strName);
    for (const CString& strName : m_notOpening)
        bSearch = bSearch || OpensListed(present, strName, opens);
    return bSearch;
}

// Every listed lost port is opened at each look, so that a port gone between two looks is seen going
// (a pseudo-terminal's stays listed while it is unplugged). One that opens again is searched at once;
// while it stays open (its sensor does not answer) it is searched again after each pause.
bool CPortWatch::LookAtLostPorts(const std::vector<CString>& present, const OpensNow& opens)
{
    bool bReturned = false;
    bool bOpen = false;
    for (LostPort& port : m_lost)
    {
        const bool bOpensNow = OpensListed(present, port.strName, opens);
        bReturned = bReturned || (bOpensNow && !port.bOpened);
        bOpen = bOpen || bOpensNow;
        port.bOpened = bOpensNow;
    }
    if (bReturned)
        m_iPacedSearches = 0;
    else if (!bOpen || --m_iLooksToPause > 0)
        return false;
    m_iLooksToPause = PauseLooks(m_iPacedSearches);
    // Capped, since PauseLooks already reaches its maximum well before this count.
    m_iPacedSearches = std::min(m_iPacedSearches + 1, MAX_PAUSE_LOOKS);
    return true;
}

void CPortWatch::Forget()
{
    m_present.clear();
    m_lost.clear();
    m_notOpening.clear();
    m_iPacedSearches = 0;
    m_iLooksToPause = 0;
}

std::vector<CString> CPortWatch::Watched() const
{
    std::vector<CString> names;
    for (const LostPort& port : m_lost)
        names.push_back(port.strName);
    names.insert(names.end(), m_notOpening.begin(), m_notOpening.end());
    return names;
}

bool CPortWatch::Holds(const std::vector<CString>& names, const CString& strName)
{
    return std::find(names.begin(), names.end(), strName) != names.end();
}

bool CPortWatch::IsClosedLostPort(const CString& strName) const
{
    return std::any_of(m_lost.begin(), m_lost.end(),
                       [&](const LostPort& port) { return port.strName == strName && !port.bOpened; });
}

bool CPortWatch::OpensListed(const std::vector<CString>& present, const CString& strName,
                             const OpensNow& opens)
{
    return Holds(present, strName) && opens(strName);
}

bool CPortWatch::IsLost(const CString& strName) const
{
    return std::any_of(m_lost.begin(), m_lost.end(),
                       [&](const LostPort& port) { return port.strName == strName; });
}
