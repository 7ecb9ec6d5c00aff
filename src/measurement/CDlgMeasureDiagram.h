// The operator panel (mode page 138): Start, Stop, Trigger, Single shot and Control with the trigger
// and control LEDs, the auto-repeat of the trigger, the sensor's information lines and the measuring
// rate. It sequences a measurement: the start and stop through the sensor engine, the trigger's
// preparation for the value pipeline, the output through the frame, the programs run at start and stop,
// the pass/fail evaluation shown on the light pane, the automatic re-arm of the trigger, and the end of
// a measurement whose values stop arriving (timer 5). It owns the polling timer, whose ticks it carries
// out on its own thread, and it is the sensor engine's operator panel (CComPortPanelRole) from its
// registration with the frame. Its stored options (MeasureDgrmStruct) are read once when it is
// created; the frame checks and saves them.
#pragma once

#include "measurement/CAdjustPanel.h"
#include "controls/CLedButton.h"
#include "framework/CButton.h"
#include "framework/CStatic.h"
#include "measurement/CMultimediaTimer.h"
#include "measurement/CPanelHost.h"
#include "measurement/CPipelinePanel.h"
#include "protocol/CComPortPanelRole.h"
#include "shell/CModePage.h"

#include <atomic>
#include <memory>

class CAFormDiagram;
class CAFormLight;
class CChannelPane;
class CComPort;
class CDlgMeasureAdjust;
class CMeasurementResult;
class CValuePipeline;
struct MeasureDgrmStruct;
struct MeasurePanelState;

class CDlgMeasureDiagram : public CModePage,
                           public CComPortPanelRole,
                           public CPipelinePanel,
                           public CAdjustPanel
{
    DECLARE_DYNAMIC(CDlgMeasureDiagram)

public:
    // Below this client size the panel keeps its group at its smallest and shows only part of itself.
    static constexpr int MIN_CLIENT_X = 344;
    static constexpr int MIN_CLIENT_Y = 357;
    // The panel's own timers (0, 1 and 5 are the engine's, protocol/ComPortTimers.h).
    static constexpr UINT_PTR TIMER_CTRL_ENABLE = 7;
    static constexpr UINT_PTR TIMER_INIT_NO_ANSWER = 9;
    static constexpr UINT_PTR TIMER_SINGLE_SHOT = 43;
    // A due tick of an RS485 run looked at again while the last request's answer is not in yet.
    static constexpr UINT_PTR TIMER_TICK_AGAIN = 10;
    static constexpr UINT TRIGGER_BLINK_MS = 250;
    static constexpr UINT CTRL_ENABLE_MS = 350;

    explicit CDlgMeasureDiagram(CWnd* pParent = nullptr, void* pUnused = nullptr);
    ~CDlgMeasureDiagram() override;

    // The frame's panel services, handed over once with the page host before the panel is created.
    void SetPanelHost(CPanelHost& panelHost) { m_pPanelHost = &panelHost; }

    // ---- Stored options
    // The whole record cleared: auto-repeat off and unlocked; the run-time state cleared as well.
    void SetDefaultMeasureDgrm();

    // ---- Buttons
    afx_msg void OnBtnMeasureStart() override;
    afx_msg void OnBtnMeasureStop() override;
    afx_msg void OnBtnTrigger();
    afx_msg void OnBtnSingleShot();
    afx_msg void OnBtnCtrl();
    afx_msg void OnBtnAutoRepeat();
    // Trigger caption, auto-repeat box, enable states by sIsVisible (1 enable, 0 disable, others
    // unchanged) and both LEDs.
    void UpdateButtons();
    void UpdateTriggerLed();
    void UpdateControlLed();
    // Mode 0 outside a stream, 1 during it: the command that switches the control signal over.
    void ToggleControlSignal(int iMode);
    // The control signal the sensor reports (0 or 1; other states are ignored).
    void SetControlState(BYTE ucState);
    // Start and Trigger offered, Stop and Single shot not.
    bool ShowsIdleButtons() const;
    bool IsRunning() const;
    // The watchdog has ended the run the engine began last (or none began): its records are not recorded.
    bool HasRunEnded() const { return m_bRunEnded; }
    // The sensor of the run was lost: the trigger does not repeat the run.
    void MarkRunLost() { m_bRunFailed = true; }
    // A file of the measurement's automatic output could not be made or written: the trigger does not repeat
    // the run (cleared at the next start).
    void MarkOutputFailed() { m_bOutputFailed = true; }

    // ---- The end of a measurement
    // The measurement's output is complete: the panel is ready for the next one.
    void OnMeasureFinished();
    // After a triggered measurement: the trigger armed again when auto-repeat is on.
    void RearmTriggerAfterStorage();
    // A close makes the decisions a run's end would: the trigger goes off, so no repeat follows, and a
    // running measurement (an armed trigger too) is stopped.
    void EndRunForClose();
    // A triggered cycle has ended well with its trigger on and repeating, and its output was made and
    // written: it is armed again once that output is complete.
    bool IsRepeatDue() const;
    // The panel stays in front (no page is chosen) while a run is under way and until a triggered cycle's
    // repeat is decided.
    bool IsRunOrRepeatUnderWay() const { return IsRunUnderWay() || IsRepeatDue(); }

    // ---- Sensor state and texts
    void OnSensorConnected();
    // The diagnostic log gets the connection once, until the sensor is lost.
    void OnSensorReady();
    // The disconnected display and the ended wait cursor.
    void OnSensorDisconnected();
    // The disconnected display and the message that sSensor is not supported.
    void OnSensorNotSupported(const SensorStruct& sSensor);
    // A button disabled under the keyboard focus leaves the focus nowhere: while the program is active the
    // frame takes it (and hands it to its view), so that the keys still reach the program.
    void KeepKeyboardFocus();
    // State, buttons, panes, texts, the settings page and the engine's sensor record, once per loss (the
    // diagnostic log gets the loss of a connected sensor); while the loss is shown already, only the
    // engine's record, the channel records (no control written), the status and the buttons.
    void ResetToDisconnected();
    // The message of an unsupported sensor (kind 0 revision, 1 stator type).
    CString BuildNotSupportedText(CString& strOut, int iKind, const SensorStruct& sSensor);
    // The page's captions in the interface language; FALSE when a string is missing.
    BOOL UpdateLanguageTexts();
    BOOL RefreshTexts() override { return UpdateLanguageTexts(); }
    // The three information lines for the language, or for no sensor with -1.
    BOOL UpdateSensorInfoTexts(int iLanguageOffset);
    static CString GetZMStateName(CString& strOut, int iState);
    CString GetButtonStateText(CString& strOut) const;

    // ---- The polling timer: its callback posts one tick at a time to the panel's thread.
    static void CALLBACK MeasureTimerCallback(UINT uTimerId, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                              DWORD_PTR dw2);
    void OnMeasureTimerTick();
    void OnTicksFellSilent(bool bRs485);
    bool IsRs485Interface();

    // ---- CComPortPanelRole
    void Panel_SetTimer(UINT_PTR nIdEvent, UINT uiElapse) override;
    void Panel_KillTimer(UINT_PTR nIdEvent) override;
    bool Panel_IsRunning() override { return IsRunning(); }
    bool Panel_IsRunUnderWay() override { return IsRunUnderWay(); }
    bool Panel_IsRunOrRepeatUnderWay() override { return m_bStartingRun || IsRunOrRepeatUnderWay(); }
    void Panel_BeginRunning() override;
    void Panel_EndRunning() override;
    void Panel_EndRunStillStreaming() override;
    void Panel_ArmStopBound(UINT uiElapse) override;
    bool Panel_TakeControlRequest() override;
    void Panel_ToggleControlSignal(int iWhy) override { ToggleControlSignal(iWhy); }
    void Panel_ShowControlLed(bool bOn) override;
    void Panel_SetControlState(BYTE ucState) override { SetControlState(ucState); }
    void Panel_SetConnectionState(int iState) override { m_bSensorConnected = iState ? 1 : 0; }
    void Panel_OnSensorConnected() override { OnSensorConnected(); }
    void Panel_OnSensorDisconnected() override { OnSensorDisconnected(); }
    void Panel_ResetToDisconnected() override { ResetToDisconnected(); }
    void Panel_OnSensorNotSupported(const SensorStruct& sSensor) override { OnSensorNotSupported(sSensor); }
    void Panel_OnBtnSingleShot() override { OnBtnSingleShot(); }
    void Panel_OnRunFellSilent() override;
    void Panel_StartMeasureTimer(UINT uiPeriodMs) override;
    void Panel_StopMeasureTimer() override;
    CString Panel_GetButtonStateText() override;

    // ---- CPipelinePanel
    const MeasurePanelState& GetPanelState() override { return *m_psMsureDgrm; }
    bool IsRunUnderWay() const override { return IsRunning() || !m_bRunEnded; }
    void SetStartMarker(BYTE bMarker) override { m_bStartMarker = bMarker; }

    // ---- CAdjustPanel: what the measure-configuration page asks of the panel
    bool IsSensorConnected() const override { return m_bSensorConnected != 0; }
    void StopMeasurement() override { OnBtnMeasureStop(); }
    void SetRunningFlag(bool bRunning) override;
    void LockAutoRepeat(bool bLock) override;
    void RefreshCaptionsOnShow() override { m_bRefreshOnShow = 1; }

    std::unique_ptr<MeasureDgrmStruct> m_psMeasureDgrmStruct;
    std::unique_ptr<MeasurePanelState> m_psMsureDgrm;
    BYTE m_bTextsPending = 0;
    BYTE m_bValuesMissing = 0;
    BYTE m_bSensorConnected = 0;
    // What the panel shows of the sensor: nothing yet, a connected one, or the disconnected state.
    enum class SensorShown
    {
        None,
        Connected,
        Disconnected,
    };
    SensorShown m_eSensorShown = SensorShown::None;
    BYTE m_bStartMarker = 1;
    // The measurement started is still to be judged (at its stop).
    BYTE m_bIONIOPending = 0;
    BYTE m_bTriggerByOperator = 1;

    CButton m_btnStart;
    CButton m_btnStop;
    CButton m_btnTrigger;
    CButton m_btnSingleShot;
    CButton m_btnCtrl;
    CButton m_chkAutoRepeat;
    CLedButton m_ledCtrl;
    CLedButton m_ledTrigger;
    CStatic m_stcRate;
    CStatic m_stcSerial;
    CStatic m_stcRange;
    CStatic m_stcUncertainty;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void AttachRoles(CComPort& engine, bool bAttach) override;
    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnMeasureTimerMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDefaultButton() {}
    DECLARE_MESSAGE_MAP()

private:
    void InitOnce();
    void LoadStoredOptions();
    void SetButtonsMeasuring();
    // Stop, Trigger and Control disabled while the stop is acknowledged.
    void SetButtonsStopping();
    void PrepareTrigger();
    bool IsAutoRepeatChecked() const;
    // A triggered measurement has ended with the trigger on and its repeat checked: the Trigger button
    // switches the repeat off.
    bool OffersRepeatOff() const;
    void SwitchRepeatOff();
    void EvaluateLimits();
    // The frame keeps the result for the measurement's output; the light shows it.
    void KeepResult(const CMeasurementResult& result);
    void RunProgram(const CString& strPath);
    void OnWatchdog();
    void OnStopBound();
    // The run's values stopped coming: it did not end well, and its file leaves out the last row.
    void MarkValuesMissing();
    void FinishRun();
    void ReportStillStreaming();
    // The measure-configuration page refills its controls for the connection state.
    void UpdateSettingsPage();
    void OnTriggerBlink();
    void EnablePaneButtons(bool bEnable);
    void SetAllPaneFields(const CString& strText);
    CString RangeText(int iChannel, int iRangeCode);

    // The frame's parts.
    CComPort& Engine() const { return GetPageHost().GetComPort(); }
    CValuePipeline& Pipeline() const { return m_pPanelHost->GetPipeline(); }
    // The frame's windows, each null while it has not registered.
    CDlgMeasureAdjust* AdjustPage() const;
    CAFormDiagram* DiagramPane() const;
    CAFormLight* LightPane() const;
    CChannelPane* ChannelPane(int iChannel) const;
    void ShowStatus(int iStatusId);
    CString Text(int iStringId) const;
    // The disconnected display is shown for a loss and no connection has begun since.
    bool IsLossShown() const;
    // The operator's switch of the control signal with no run under way, and the switch the LED asks for.
    void RequestControlSwitch();
    bool TakeControlSwitch(bool& bOn);

    bool m_bInitPending = true;
    CPanelHost* m_pPanelHost = &CPanelHost::None();
    // The engine has started a measurement since the program began.
    bool m_bMeasuredSinceStart = false;
    // The watchdog has ended the run the engine began last (or none began).
    bool m_bRunEnded = true;
    // That run lost its values or its sensor: the trigger does not repeat it.
    bool m_bRunFailed = false;
    // That run was ended while its stream still came after the stop.
    bool m_bStillStreaming = false;
    // The automatic output of the measurement started last failed.
    bool m_bOutputFailed = false;
    // Start or Trigger is being handled (a run about to begin): a setting asked for meanwhile, or waiting
    // since a run, goes to the sensor only once no run is under way or to come.
    bool m_bStartingRun = false;
    // The runs the engine has begun, and the one the stop's bound was armed for.
    int m_iRunNumber = 0;
    int m_iStopBoundRun = 0;
    // A tick of the polling timer is posted and not yet carried out.
    std::atomic<bool> m_bTickPosted{false};
    std::atomic<HWND> m_hTickTarget{nullptr};

public:
    // The polling timer at the finest resolution; destroyed first, so no tick is posted once the panel
    // goes.
    CMultimediaTimer m_Timer{0};
};
