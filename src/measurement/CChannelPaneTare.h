// What the measure-configuration page needs of a channel pane: taking off an applied tare when the
// channel's unit or sign changes. The channel panes implement it; a pane that has not yet registered
// answers through this class's do-nothing operation. User-interface thread only.
#pragma once

class CChannelPaneTare
{
public:
    virtual ~CChannelPaneTare() = default;

    // The pane, or an object that does nothing while the pane has not registered (null).
    static CChannelPaneTare& Of(CChannelPaneTare* pPane);

    // When a tare is applied, the same as pressing the pane's Tara button (the tare is taken off).
    virtual void RemoveTare() {}
};
