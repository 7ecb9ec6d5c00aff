// What the panes of the measurement (channel and diagram panes) need of the main frame: the value
// pipeline with its channel records and commands, the host of their number and unit texts, and the
// frame's focus member. The main frame implements it and hands itself to each pane as soon as the pane's
// bar has made it; until then a pane talks to a do-nothing host with an unattached pipeline.
// User-interface thread only.
#pragma once

#include "measurement/CMeasureHost.h"

class CValuePipeline;

class CPaneHost
{
public:
    virtual ~CPaneHost() = default;

    static CPaneHost& None()
    {
        static CPaneHost s_none;
        return s_none;
    }

    // A pipeline attached to nothing, over an engine without a port.
    virtual CValuePipeline& GetPipeline();
    virtual CMeasureHost& GetMeasureHost() { return CMeasureHost::None(); }
    // Alt pressed in a floating pane: the frame remembers the window that has the focus and takes it.
    virtual void TakeFocusFromPane() {}
};
