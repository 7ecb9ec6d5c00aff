/*
 * Keeps waiting requests in a deque in the order asked. Ask merges a repeat of a kind into its
 * waiting entry, except for writes, which always append. The caller picks the first entry its
 * MayGo lets through with First, then removes it and gets its send with TakeAt; Remove and Clear
 * drop entries without sending them.
 */
#include "protocol/CRequestTurns.h"

#include <algorithm>
#include <cstddef>
#include <utility>

std::deque<CRequestTurns::Turn>::iterator CRequestTurns::Find(Kind eKind)
{
    return std::find_if(m_turns.begin(), m_turns.end(), [eKind](const Turn& t) { return t.eKind == eKind; });
}

void CRequestTurns::Ask(Kind eKind, Send fnSend, bool bAfterRuns)
{
    // A Write always goes to the back. Any other kind replaces the waiting entry's send in place,
    // keeping its place in the queue.
    const auto it = eKind == Kind::Write ? m_turns.end() : Find(eKind);
    if (it == m_turns.end())
    {
        m_turns.push_back({eKind, std::move(fnSend), bAfterRuns});
        return;
    }
    it->fnSend = std::move(fnSend);
    // Once set, bAfterRuns stays set: a setting re-asked with false still waits for the runs to
    // end.
    it->bAfterRuns = it->bAfterRuns || bAfterRuns;
}

bool CRequestTurns::Has(Kind eKind) const
{
    return std::any_of(m_turns.begin(), m_turns.end(), [eKind](const Turn& t) { return t.eKind == eKind; });
}

bool CRequestTurns::HasSetting() const
{
    return std::any_of(m_turns.begin(), m_turns.end(), [](const Turn& t) { return IsSetting(t.eKind); });
}

std::optional<size_t> CRequestTurns::First(const MayGo& mayGo) const
{
    for (size_t n = 0; n < m_turns.size(); ++n)
    {
        // Earlier entries the predicate holds back keep their places; only the first allowed one
        // is chosen.
        if (mayGo(m_turns[n].eKind, m_turns[n].bAfterRuns))
            return n;
    }
    return std::nullopt;
}

CRequestTurns::Send CRequestTurns::TakeAt(size_t nPlace)
{
    // Out of range gives an empty function, which throws std::bad_function_call if called.
    if (nPlace >= m_turns.size())
        return {};
    Send fnSend = std::move(m_turns[nPlace].fnSend);
    m_turns.erase(m_turns.begin() + static_cast<std::ptrdiff_t>(nPlace));
    return fnSend;
}

bool CRequestTurns::Remove(Kind eKind)
{
    // Removes only the first entry of the kind; with several writes waiting, that is the oldest.
    const auto it = Find(eKind);
    if (it == m_turns.end())
        return false;
    m_turns.erase(it);
    return true;
}

std::vector<CRequestTurns::Kind> CRequestTurns::Clear()
{
    std::vector<Kind> kinds;
    for (const Turn& t : m_turns)
        kinds.push_back(t.eKind);
    m_turns.clear();
    return kinds;
}

bool CRequestTurns::IsSetting(Kind eKind)
{
    switch (eKind)
    {
        case Kind::SoftwareConfig:
        case Kind::SerialNumber:
        case Kind::LowPass:
        case Kind::Write:
            return true;
        default:
            return false;
    }
}

const char* CRequestTurns::Name(Kind eKind)
{
    switch (eKind)
    {
        case Kind::SoftwareConfig:
            return "Software-Konfiguration";
        case Kind::SerialNumber:
            return "Seriennummern";
        case Kind::LowPass:
            return "Tiefpassfilter";
        case Kind::Write:
            return "Schreiben";
        case Kind::Control:
            return "Kontrollsignal";
        case Kind::SingleShot:
            return "Einzelmessung";
        case Kind::CalibReading:
            return "Kalibriermessung";
        case Kind::Start:
            return "Start";
    }
    // Every enumerator returns above; this is reached only for a value outside them.
    return "";
}
