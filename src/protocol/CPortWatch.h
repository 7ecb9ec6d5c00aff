// What the reconnection watch keeps of the machine's serial ports while no sensor is connected: the
// ports present, the ports of lost sensors with whether they opened at the last look, and the ports a
// search found that did not open when it ended. A look calls for a new search when a port is present that
// was not, when a lost sensor's port opens after it did not, or when a port found by a search opens. While
// a lost sensor's port stays open and its sensor does not answer, the looks call for searches at a pace
// that slows down (PauseLooks). The watch opens only listed ports, both when it starts watching a port and
// at each look, so a look costs next to nothing while the sensor stays away; a port that is not listed
// counts as not opening.
#pragma once

#include "framework/CString.h"

#include <functional>
#include <vector>

class CPortWatch
{
public:
    using OpensNow = std::function<bool(const CString& strName)>;
    // The longest pause between two searches of a lost port that stays open, in looks.
    static constexpr int MAX_PAUSE_LOOKS = 15;

    // The looks after the search number iSearch (0 for the first) of a lost port that stays open until
    // the next: 1 at first, doubling up to MAX_PAUSE_LOOKS.
    static int PauseLooks(int iSearch);

    // A sensor was lost on the port: it is looked at until a sensor is connected. present: the ports
    // listed now.
    void WatchLostPort(const CString& strName, const std::vector<CString>& present, const OpensNow& opens);
    // A search ended without a sensor: the ports present now, and of the candidates (ports the search
    // opened) those that do not open now are looked at until they open.
    void Remember(const std::vector<CString>& present, const std::vector<CString>& candidates,
                  const OpensNow& opens);
    // One look at the ports; what it sees of the lost ports is kept for the next.
    bool Look(const std::vector<CString>& present, const OpensNow& opens);
    // A lost port that did not open at the last look.
    bool IsClosedLostPort(const CString& strName) const;
    // A sensor is connected: nothing is watched any more.
    void Forget();
    std::vector<CString> Watched() const;

private:
    struct LostPort
    {
        CString strName;
        bool bOpened;
    };
    static bool Holds(const std::vector<CString>& names, const CString& strName);
    // Whether the port is listed and opens now; one not listed is not opened.
    static bool OpensListed(const std::vector<CString>& present, const CString& strName,
                            const OpensNow& opens);
    bool IsLost(const CString& strName) const;
    bool LookAtLostPorts(const std::vector<CString>& present, const OpensNow& opens);

    std::vector<CString> m_present;
    std::vector<LostPort> m_lost;
    std::vector<CString> m_notOpening;
    // Searches since a lost port opened again, and the looks until the next one.
    int m_iPacedSearches = 0;
    int m_iLooksToPause = 0;
};
