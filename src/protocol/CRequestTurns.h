// The requests asked for from outside the engine's own sequences (a setting's write, the control signal, a
// single shot, a run's start) that wait for the line: each goes once no other exchange holds it, in the
// order asked, passing only those that may not go yet (a setting while the line is a run's). A setting asked
// for while a run was under way or to come waits for the end of the runs (bAfterRuns). A kind asked again
// while one of it waits takes the waiting one's place, so a setting typed twice is written once, with what
// was asked last; general writes queue up one by one.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class CRequestTurns
{
public:
    enum class Kind
    {
        SoftwareConfig,
        SerialNumber,
        LowPass,
        Write,
        Control,
        SingleShot,
        CalibReading,
        Start,
    };
    using Send = std::function<void()>;
    using MayGo = std::function<bool(Kind eKind, bool bAfterRuns)>;

    void Ask(Kind eKind, Send fnSend, bool bAfterRuns = false);
    bool IsEmpty() const { return m_turns.empty(); }
    bool Has(Kind eKind) const;
    // A setting's write waits.
    bool HasSetting() const;
    // The place of the first waiting request that may go now.
    std::optional<size_t> First(const MayGo& mayGo) const;
    // The request at that place, out of the queue.
    Send TakeAt(size_t nPlace);
    bool Remove(Kind eKind);
    // Everything that waited, in its order; the queue is empty then.
    std::vector<Kind> Clear();
    // A write of a setting to the sensor (not a run's own request, nor a reading).
    static bool IsSetting(Kind eKind);
    static const char* Name(Kind eKind);

private:
    struct Turn
    {
        Kind eKind;
        Send fnSend;
        bool bAfterRuns;
    };
    std::deque<Turn>::iterator Find(Kind eKind);
    std::deque<Turn> m_turns;
};
