// What the reconnection watch keeps of the machine's serial ports while no sensor is connected: the
// ports present, the ports of lost sensors with whether they opened at the last look, and the ports a
// search found that did not open when it ended. A look calls for a new search when a port is present that
// was not, when a lost sensor's port opens after it did not (and at the next looks while it stays open,
// a few times, for a sensor that starts slower than its port), or when a port found by a search opens.
// A look reads the list of ports and opens only these ports, so it costs next to nothing while the sensor
// stays away; no other port is opened.
#pragma once

#include "framework/CString.h"

#include <functional>
#include <vector>

class CPortWatch
{
public:
    using OpensNow = std::function<bool(const CString& strName)>;
    // Searches a lost sensor's port brings while it stays open after it opened again.
    static constexpr int SEARCHES_ON_RETURN = 3;

    // A sensor was lost on the port: it is looked at until a sensor is connected.
    void WatchLostPort(const CString& strName, const OpensNow& opens);
    // A search ended without a sensor: the ports present now, and of the candidates (ports the search
    // opened) those that do not open now are looked at until they open.
    void Remember(const std::vector<CString>& present, const std::vector<CString>& candidates,
                  const OpensNow& opens);
    // One look at the ports; what it sees of the lost ports is kept for the next.
    bool Look(const std::vector<CString>& present, const OpensNow& opens);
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
    bool IsLost(const CString& strName) const;
    bool LookAtLostPorts(const OpensNow& opens);

    std::vector<CString> m_present;
    std::vector<LostPort> m_lost;
    std::vector<CString> m_notOpening;
    int m_iSearchesLeft = 0;
};
