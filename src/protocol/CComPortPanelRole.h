// The operator panel as the sensor engine sees it. The panel attaches itself with
// CComPort::COM_AttachPanel when it registers with the main frame and detaches when it is destroyed;
// without it the engine talks to an object of this class: nothing runs, nothing is requested.
// Every call runs on the user-interface thread.
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CString.h"

struct SensorStruct;

class CComPortPanelRole
{
public:
    virtual ~CComPortPanelRole() = default;

    // The panel's window timers (protocol/ComPortTimers.h, TIMER_PANEL_).
    virtual void Panel_SetTimer(UINT_PTR /*nIdEvent*/, UINT /*uiElapse*/) {}
    virtual void Panel_KillTimer(UINT_PTR /*nIdEvent*/) {}
    // A measurement runs: from its start until its stop.
    virtual bool Panel_IsRunning() { return false; }
    // A run is under way: from its start (or its trigger's arming) until its last record has come (or its
    // stop's bound has ended it), its stop's tail included. Nothing but the run's own requests (its start and
    // stop, a polled measurement's requests, the control signal) goes to the sensor meanwhile.
    virtual bool Panel_IsRunUnderWay() { return false; }
    // A run is under way or being started, or a triggered cycle's repeat is still to be decided: no setting
    // is written to the sensor.
    virtual bool Panel_IsRunOrRepeatUnderWay() { return Panel_IsRunUnderWay(); }
    // Running flag set and the values-missing flag cleared.
    virtual void Panel_BeginRunning() {}
    // Trigger LED timer stopped, trigger LED off, running and trigger-cycle flags and the frame's
    // recording flag cleared, buttons refreshed.
    virtual void Panel_EndRunning() {}
    // The bound on the records that still come after the stop of the run now stopping: its timer
    // (TIMER_PANEL_STOP_BOUND) is armed for that run and acts for it alone (COM_OnStreamStopBound).
    virtual void Panel_ArmStopBound(UINT /*uiElapse*/) {}
    // The stream went on after its stop and the stop's repeat: its run ends as the watchdog ends one whose
    // values stopped, with a sensor that still sends.
    virtual void Panel_EndRunStillStreaming() {}
    // Reads and clears a pending control-signal request.
    virtual bool Panel_TakeControlRequest() { return false; }
    virtual void Panel_ToggleControlSignal(int /*iWhy*/) {}
    virtual void Panel_ShowControlLed(bool /*bOn*/) {}
    virtual void Panel_SetControlState(BYTE /*ucState*/) {}
    virtual void Panel_SetConnectionState(int /*iState*/) {}
    virtual void Panel_OnSensorConnected() {}
    virtual void Panel_OnSensorDisconnected() {}
    virtual void Panel_ResetToDisconnected() {}
    // A search connected no sensor but found an interface that is not supported (sSensor, the record the
    // search read of it): the disconnected display and the message that says so.
    virtual void Panel_OnSensorNotSupported(const SensorStruct& /*sSensor*/) {}
    virtual void Panel_OnBtnSingleShot() {}
    // A polled run's sensor fell silent while the run was running: the panel tells it (on an RS485 interface
    // with the run's message); the engine then loses the sensor.
    virtual void Panel_OnRunFellSilent() {}
    // The panel's multimedia timer; its tick sends the next single-shot or raw-value request.
    virtual void Panel_StartMeasureTimer(UINT /*uiPeriodMs*/) {}
    virtual void Panel_StopMeasureTimer() {}
    // The panel's buttons and their states, as a text for the diagnostic log.
    virtual CString Panel_GetButtonStateText() { return CString(); }
};
