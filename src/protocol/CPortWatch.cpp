#include "protocol/CPortWatch.h"

#include <algorithm>

void CPortWatch::WatchLostPort(const CString& strName, const OpensNow& opens)
{
    if (strName.IsEmpty() || IsLost(strName))
        return;
    m_lost.push_back(LostPort{strName, opens(strName)});
    m_notOpening.erase(std::remove(m_notOpening.begin(), m_notOpening.end(), strName), m_notOpening.end());
}

void CPortWatch::Remember(const std::vector<CString>& present, const std::vector<CString>& candidates,
                          const OpensNow& opens)
{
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
        if (!opens(strName))
            m_notOpening.push_back(strName);
    }
}

bool CPortWatch::Look(const std::vector<CString>& present, const OpensNow& opens)
{
    bool bSearch = LookAtLostPorts(opens);
    for (const CString& strName : present)
        bSearch = bSearch || !Holds(m_present, strName);
    for (const CString& strName : m_notOpening)
        bSearch = bSearch || opens(strName);
    return bSearch;
}

// Every lost port is opened at each look, so that a port gone between two looks is seen going.
bool CPortWatch::LookAtLostPorts(const OpensNow& opens)
{
    bool bReturned = false;
    bool bOpen = false;
    for (LostPort& port : m_lost)
    {
        const bool bOpensNow = opens(port.strName);
        bReturned = bReturned || (bOpensNow && !port.bOpened);
        bOpen = bOpen || bOpensNow;
        port.bOpened = bOpensNow;
    }
    if (bReturned)
        m_iSearchesLeft = SEARCHES_ON_RETURN;
    if (!bOpen || m_iSearchesLeft == 0)
        return false;
    --m_iSearchesLeft;
    return true;
}

void CPortWatch::Forget()
{
    m_present.clear();
    m_lost.clear();
    m_notOpening.clear();
    m_iSearchesLeft = 0;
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

bool CPortWatch::IsLost(const CString& strName) const
{
    return std::any_of(m_lost.begin(), m_lost.end(),
                       [&](const LostPort& port) { return port.strName == strName; });
}
