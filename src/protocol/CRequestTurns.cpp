#include "protocol/CRequestTurns.h"

#include <algorithm>
#include <utility>

std::deque<CRequestTurns::Turn>::iterator CRequestTurns::Find(Kind eKind)
{
    return std::find_if(m_turns.begin(), m_turns.end(), [eKind](const Turn& t) { return t.eKind == eKind; });
}

void CRequestTurns::Ask(Kind eKind, Send fnSend, bool bAfterRuns)
{
    const auto it = eKind == Kind::Write ? m_turns.end() : Find(eKind);
    if (it == m_turns.end())
    {
        m_turns.push_back({eKind, std::move(fnSend), bAfterRuns});
        return;
    }
    it->fnSend = std::move(fnSend);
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

std::optional<CRequestTurns::Kind> CRequestTurns::FirstKind(const MayGo& mayGo) const
{
    for (const Turn& t : m_turns)
    {
        if (mayGo(t.eKind, t.bAfterRuns))
            return t.eKind;
    }
    return std::nullopt;
}

CRequestTurns::Send CRequestTurns::Take(Kind eKind)
{
    const auto it = Find(eKind);
    if (it == m_turns.end())
        return {};
    Send fnSend = std::move(it->fnSend);
    m_turns.erase(it);
    return fnSend;
}

bool CRequestTurns::Remove(Kind eKind)
{
    return static_cast<bool>(Take(eKind));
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
        case Kind::Start:
            return "Start";
    }
    return "";
}
