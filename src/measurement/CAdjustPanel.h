// What the measure-configuration page and its software-scaling dialog need of the operator panel. The
// panel implements it; a panel that has not yet registered answers through this class's do-nothing
// operations. User-interface thread only.
#pragma once

class CAdjustPanel
{
public:
    virtual ~CAdjustPanel() = default;

    // The panel, or an object that does nothing while the panel has not registered (null).
    static CAdjustPanel& Of(CAdjustPanel* pPanel);

    // The panel shows a supported sensor as connected.
    virtual bool IsSensorConnected() const { return false; }
    // A run began and has not ended: its channels stay as they are.
    virtual bool IsRunUnderWay() const { return false; }
    // The page is shown: a running measurement stops.
    virtual void StopMeasurement() {}
    // The panel's running flag, set while the software-scaling dialog is open.
    virtual void SetRunningFlag(bool /*bRunning*/) {}
    // Start at a system time: the auto-repeat box is unchecked, disabled and locked; false unlocks it.
    virtual void LockAutoRepeat(bool /*bLock*/) {}
    // The panel renews its captions when it is next shown.
    virtual void RefreshCaptionsOnShow() {}
};
