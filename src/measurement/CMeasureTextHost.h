// What the measurement side's number and unit texts need of the main frame: its language, its channel
// records and the measurand names of the connected sensor. The main frame implements it; a window that
// has not been handed the frame talks to None(): English, no channel records, no measurand names.
// Everything runs on the interface thread.
#pragma once

#include "framework/CString.h"
#include "protocol/Language.h"

struct ChannelSettingsStruct;

class CMeasureTextHost
{
public:
    virtual ~CMeasureTextHost() = default;

    static CMeasureTextHost& None()
    {
        static CMeasureTextHost s_none;
        return s_none;
    }

    // LanguageOffset: 0 German, 1000 English, 2000 French.
    virtual int GetLanguageOffset() { return LANGUAGE_ENGLISH; }
    // The two channel records m_sChannel (A, B); null while there are none.
    virtual const ChannelSettingsStruct* GetChannels() { return nullptr; }
    // The measurand name of a TypeClass letter in the current language, or "n.a." when the connected
    // interface does not name it (the sensor-information page's range-end-value text).
    virtual CString GetMeasurandName(char /*cTypeClass*/) { return "n.a."; }
};
