// The sensor engine: the port tables and the sensor search, connection and initialisation, the
// command senders and configuration writes, the receive path with the ZMState machine, and the
// measured-value stream. It is a base of the main frame, which reaches it through its window
// messages and timers (COM_OnReceiveData, COM_OnPortEvent, COM_OnTimer). The engine reaches the frame
// through CComPortHost and each window it drives through the role that window plays (measurement
// settings, operator panel, start-up search, connection list, information, calibration, diagnostic
// and documentation pages); a role nobody plays is a do-nothing object, never null. Everything runs
// on the user-interface thread.
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CString.h"
#include "protocol/CPortWatch.h"
#include "protocol/CTervane_Send.h"
#include "protocol/CalibValuesStruct.h"
#include "protocol/ComPortStruct.h"
#include "protocol/CPendingSoftwareConfig.h"
#include "protocol/CPolledRunClock.h"
#include "protocol/CReaderCatchUp.h"
#include "protocol/CRequestTurns.h"
#include "protocol/CSensorExchange.h"
#include "protocol/ConnectionCheck.h"
#include "protocol/MeasuredValuesStruct.h"
#include "protocol/SensorStruct.h"
#include "protocol/ZMState.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CComboBox;
class CComPortAdjustRole;
class CComPortCalibRole;
class CComPortConnectionRole;
class CComPortDiagnosticRole;
class CComPortDocumentationRole;
class CComPortHost;
class CComPortInfoRole;
class CComPortPanelRole;
class CComPortStartUpRole;
class CComPortLine;
class CPortManGui;
class CWnd;
struct PendingSoftwareConfigStruct;

class CComPort : public CTervane_Send
{
public:
    using ZMHandler = void (CComPort::*)();
    // Replaces the port manager's writes (tests of the receive path without a port).
    using WriteSink = std::function<bool(const CString& strBytes)>;

    CComPort();
    ~CComPort();
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    // ---- Set-up
    // Creates the port manager for pMainWnd (the port stays closed).
    void COM_Init(CWnd* pMainWnd);
    // The frame and the windows that play the engine's roles. Each attach replaces the one before;
    // null restores the role's do-nothing object.
    void COM_AttachHost(CComPortHost* pHost);
    void COM_AttachAdjust(CComPortAdjustRole* pAdjust);
    void COM_AttachPanel(CComPortPanelRole* pPanel);
    void COM_AttachStartUp(CComPortStartUpRole* pStartUp);
    void COM_AttachConnection(CComPortConnectionRole* pConnection);
    void COM_AttachInfo(CComPortInfoRole* pInfo);
    void COM_AttachCalib(CComPortCalibRole* pCalib);
    void COM_AttachDiagnostic(CComPortDiagnosticRole* pDiagnostic);
    void COM_AttachDocumentation(CComPortDocumentationRole* pDocumentation);
    // The role objects in use (the attached windows, else the do-nothing objects) that the frame and
    // the pages ask.
    CComPortHost& COM_Host() const { return *m_pHost; }
    CComPortAdjustRole& COM_Adjust() const { return *m_pAdjust; }
    CComPortPanelRole& COM_Panel() const { return *m_pPanel; }
    CComPortStartUpRole& COM_StartUp() const { return *m_pStartUp; }
    CComPortConnectionRole& COM_Connection() const { return *m_pConnection; }
    CComPortDiagnosticRole& COM_Diagnostic() const { return *m_pDiagnostic; }
    CComPortCalibRole& COM_Calib() const { return *m_pCalib; }
    void COM_SetWriteSink(WriteSink sink) { m_writeSink = std::move(sink); }
    // Talks through pLine instead of the port manager (tests with ports of their own); null: the
    // port manager again.
    void COM_SetLine(CComPortLine* pLine) { m_pLine = pLine; }

    // ---- Main-frame entry points
    int COM_OnReceiveData(UINT uiCount, const BYTE* pucBytes);
    LRESULT COM_OnPortEvent(WPARAM wParam, LPARAM lParam);
    // Carries out the step of a protocol timer of the main frame; false for other ids.
    bool COM_OnTimer(UINT_PTR nIdEvent);

    // ---- Search and connection
    // iWhatToDo: CHECK_SEARCH, CHECK_SEARCH_NEW_BAUDRATE or CHECK_SEARCH_ALL_PORTS (ConnectionCheck.h).
    void COM_CheckConnectionIfQbxUsbTyp(int iWhatToDo);
    // iWhatToDo: CHECK_CONNECT_AFTER_SEARCH, else a new search once a first one has found a sensor.
    void COM_CheckConnection(int iWhatToDo);
    int COM_ActivateComPort(CString strKey, int iArray, int iState);
    // The port a row of the connection list connects to (m_strActivePortKey) and the port taken as the
    // one open before (m_strPortBeforeSearch), set before COM_ActivateComPort.
    void COM_SelectPort(const CString& strKey, const CString& strBeforeSearch)
    {
        m_strActivePortKey = strKey;
        m_strPortBeforeSearch = strBeforeSearch;
    }
    // No port is in use: m_strActivePortKey is the closed port's name.
    void COM_DeselectPort() { m_strActivePortKey = m_strClosedPortName; }
    // The next value delivered goes to the panes (the display countdown is cleared).
    void COM_ClearDisplayCountdown() { m_iDisplayCountdown = 0; }
    bool COM_ActivatePort(int iArray);
    int COM_GetStateDoTestConnection(const CString& strComPort, int iArray);
    void ZMQBXUSBTQ5_AvailablePorts();
    void ZMQBXUSBTQ5_TestPort();
    CString ZMQBXUSBTQ5_GetStatusLong(CString str);
    void ZMQBXUSBTQ5_PortDoesNotAnswer();
    void ZMQBXUSBTQ5_CheckInterface();
    void ZMQBXUSBTQ5_SearchFinished();
    bool COM_IsSearchRunning() const;

    // ---- Finding a sensor again (CComPortReconnect.cpp)
    // The connected sensor is lost (its line broke, its port went, it stopped answering): its port is
    // closed and watched, and a quiet search looks for it at once.
    void COM_SearchAfterLoss();
    // A device arrived or went with no sensor lost: a quiet search, none while a port is open (the port
    // list is then marked as outdated).
    void COM_SearchInBackground();
    // The search put off by a device arrival or by a search that ran (operator panel timer 1): a quiet
    // one does not start while a sensor is ready or being connected.
    void COM_RunDeferredSearch();
    // The port of the connected sensor is the lost one: the watch looks at it until it opens again.
    void COM_NoteLostPort();
    // A port is open and its sensor's initialisation has completed.
    bool COM_IsSensorReady();
    bool COM_IsWatchingForSensor() const { return m_bWatching; }
    // A search or a sensor's initialisation that nobody asked for is under way: it opens no box that
    // could repeat.
    bool COM_IsQuiet() const { return m_bSearchQuiet || m_bInitQuiet; }
    // Tells the operator by a box, also on a quiet path: what a search found and why it is not used. The
    // box opens once the engine's step has returned (CMessageBoxQueue). No search starts while a box of
    // the queue is up or waiting (the watch's, a removal's, an arrival's, a deferred one): one asked for
    // meanwhile is put off until the last is answered.
    void COM_ShowMessage(const CString& strText);
    // A message that each search of the watch could bring again: on a quiet path (bQuiet) its text goes to
    // the trace instead (the watch tries again).
    void COM_ShowMessageUnlessQuiet(bool bQuiet, const CString& strText);

    // ---- Tables and texts
    void COM_SavePortTableAsPrev();
    // The search flag iSearch of every entry of both port tables := iValue.
    void COM_MarkAllPortsForSearch(int iValue);
    void COM_TakeOverPrevSearchFlags();
    void COM_TakeOverStoredSearchFlags(int iCount, bool bForce);
    bool COM_HasSeveralInterfaces(int iArray) const;
    static bool COM_IsSupportedBaudrate(LONG lBaud, LONG* plOut);
    static bool COM_IsCompatibleInterface(const SensorStruct& sSensor);
    CString COM_PortKeyToDisplayText(CString strKey);
    CString COM_DisplayTextToPortKey(CString strText);
    bool COM_IsPortOpen();
    // The status text of the port in use (its name while it is open).
    CString COM_GetPortDisplayName();
    // How far back from now bytes may have reached the port that are not handed to the engine yet (its
    // reader is late): 0 when all that came is handed on.
    DWORD COM_GetUnheardMs();
    // The time through which all that reached the port is handed on (CReaderCatchUp).
    DWORD COM_HeardThrough();

    // ---- Command senders
    bool COM_ZMCOMConfgStartInit();
    void COM_ZMCOMConfgStartInitNoAnswer();
    bool COM_ZMCOMConfgSingleShot();
    // A polled run's ticks (CPolledRunClock): the polling timer's tick is due (not one asked already: ticks
    // handled late come merged).
    bool COM_IsPolledTickDue() const;
    // An answer of the sensor's (whole, or whole with wrong check bytes) came since the last request went.
    bool COM_IsLastRequestAnswered() const;
    // The ticks' requests (a polled run's, a calibration reading's) fell silent: a give-up time passed with
    // no answer, whole or spoiled, since its request went.
    bool COM_AreTicksSilent();
    // The ticks brought no answer (pszWhy, for the trace): a polled run still running is told so by the
    // panel, and the sensor is lost.
    void COM_TicksFellSilent(const char* pszWhy);
    // A single shot asked for from outside a flow (the operator, the end of a restart, the software
    // scaling dialog): it takes its turn (sent once no other exchange holds the line), and is refused while
    // values come anyway (a stream) or a search runs. A run's start asked for meanwhile takes its place. True
    // in every case.
    bool COM_SingleShot();
    bool COM_SingleShotForSoftwareConfig();
    bool COM_ZMCOMConfgReadRaw();
    // The control signal switched by the operator while no run is under way: it takes its turn.
    void COM_RequestControl(bool bOn);
    bool COM_ZMCOMConfgSetCtrlOn();
    bool COM_ZMCOMConfgSetCtrlOff();
    bool COM_ZMCOMConfgSetCtrlOnSOSM();
    bool COM_ZMCOMConfgSetCtrlOffSOSM();
    bool COM_ZMCOMConfgRestartSensor();
    bool COM_ZMCOMConfgNewBaudrateIsSetRestartThatDevice();
    bool COM_ZMCOMConfgNewLowPassFilterIsSetRestartThatDevice();
    bool COM_ZMCOMConfgReadRawCalibInit(int iKind);
    // A calibration reading the operator asks for (iKind as COM_ZMCOMConfgReadRawCalibInit) takes its turn:
    // it begins once no other exchange holds the line.
    void COM_RequestCalibReading(int iKind);
    // The calibration reading asked for or running is given up: it no longer waits, or its ticks stop and the
    // line is free.
    void COM_AbandonCalibReading();

    // ---- Measurement
    // The run begins (the panel's running flag); its start request takes its turn behind the exchange under
    // way and the settings asked for before it (one typed a moment ago goes now), and goes once their answers
    // have come or they have been given up. A single shot still waiting is the run's to measure.
    bool COM_ZMCOMConfgStartMeasure(int iState, bool bNewDiagram);
    bool COM_ZMCOMConfgSendStartStream();
    bool COM_ZMCOMConfgStopMeasure();
    // The panel's stop bound has passed and the run has not ended: the stream goes on after its stop.
    void COM_OnStreamStopBound();

    // ---- Configuration writes
    bool COM_ZMCOMConfgUserCalibDeactivate();
    bool COM_ZMCOMConfgUserCalibActivate();
    bool COM_ZMCOMConfgSetNewUserCalib();
    bool COM_ZMCOMConfgSetInaccuracy(double dPercent);
    // Asks for the software configuration to be written in its turn, once no other exchange holds the line:
    // asked for with no run under way, ahead of a run's start asked for later; asked for while a run is under
    // way or to come, once none is (TIMER_RETRY_SW_CONFIG_BLOCK looks again); after a loss or an exit, once
    // the same sensor is back. True when the write went out now.
    bool COM_ZMCOMConfgSetSoftwareConfigBlock(int iState);
    // A software configuration asked for is still to be written to, or acknowledged by, the connected sensor.
    bool COM_IsSoftwareConfigWriteUnderWay() const;
    // The software configuration still pending, as the frame stores it at exit; false when none is.
    bool COM_StorePendingSoftwareConfig(PendingSoftwareConfigStruct& record) const;
    // The one stored at the last exit (its check ints tested) is pending again, for its sensor's next
    // connection; false when the record holds none.
    bool COM_LoadPendingSoftwareConfig(const PendingSoftwareConfigStruct& record);
    // The sensor of the last session (m_iLastUsedSerialNo, as loaded) is the one a setting asked for before
    // any sensor is connected is meant for.
    void COM_KnowLastSessionSensor()
    {
        m_pendingSwConfig.KnowLastSession(static_cast<ULONG>(m_iLastUsedSerialNo));
    }
    // A setting asked for is still to be written to, or acknowledged by, the connected sensor: a close waits.
    bool COM_IsSettingWriteUnderWay() const;
    // The operator's writes below take their turn as settings do; each is true when it went out now or waits
    // for its turn, false when refused.
    bool COM_ZMCOMConfgSetSerialNumberRotorOperation(int iWhich);
    // Baud-rate code ucLUT (9 = 115200, 16 = 230400) into the stator operation block; Row is unused.
    bool COM_ZMCOMConfgSetNewBaudrate(int Row, int ucLUT);
    // The low-pass filter frequencies of the measurement-configuration page.
    bool COM_ZMCOMConfgSetNewBaudrate();
    // A setting typed on a page goes to the sensor uiDelayMs after the last change, by the frame timer
    // uiTimerId (TIMER_WAIT_UPDATE_MSR_RATE_SW_CONFIG_BLOCK, TIMER_WAIT_UPDATE_SERIAL_NO_ROT_OPERATION); a
    // run's start takes it at once, ahead of its own request.
    void COM_WriteAfterTyping(UINT uiTimerId, UINT uiDelayMs);
    // The writes typed a moment ago go now, in their turn (a run's start and a close take them ahead of
    // themselves).
    void COM_TakeTypedWritesNow();
    // Sends the requests whose turn has come (after every received chunk and timer step, and when a run has
    // ended or its repeat has been decided).
    void COM_TakeTurns();

    // ---- State
    int COM_GetZMCOMConfgFlow() const { return m_iZMCOMConfgFlow; }
    void COM_SetZMCOMConfgFlow(int iState) { m_iZMCOMConfgFlow = iState; }
    bool COM_IsActionAllowed() const;
    // A run has ended: the engine leaves the run's state. A request of another exchange whose outcome is
    // still to come (a setting's write a dropped start waited behind, a restart, an initialisation) keeps its
    // state, so that its answer is handled as the answer it is.
    void COM_EndRunState();
    // The initialisation under way reads the connected sensor's configuration again after a configuration
    // write (nobody asked for it): a close waits for it.
    bool COM_IsRereading() const { return m_bRereading; }
    // A configuration write begins: the state, the pages and the calibration buttons are the write's until
    // its exchange ends; what it changes is kept as the sensor holds it (the stored block pstrStored patches,
    // the record's fields), for a refusal.
    void COM_EnterWriteState(int iState, CString* pstrStored = nullptr);
    bool COM_UpdateConnectionListRow(const CString& strKey, int iMode);
    static CString COM_GetZMStateName(int iState);

    // ---- Values, rates and calibration readings
    void COM_SetMeasuringRateMode();
    void COM_ResetSensorStruct();
    void COM_ResetMeasuredValues();
    void COM_ResetCalibValues();
    void COM_ClearCalibIdle();
    void COM_SetCalibIdle();
    bool COM_IsCalibIdle() const;
    // Uncertainty in percent: the given value, else that of the calibration in force (2 factory,
    // 3 user) for channel A (iChannel 1) or B (any other value).
    double COM_GetCalibInaccuracy(BYTE* pucInRange, BYTE* pucAdjustment, const double* pdValue, int iChannel);
    bool COM_IsUserCalibEqualFactoryCalib() const;
    void COM_SetStreamGapInterpolation(bool bOn) { m_bStreamGapInterpolation = bOn ? 1 : 0; }
    void COM_UpdateScaleFactors();
    int COM_GetTypeClassIndex(int iChannel);

    // ---- Answer handlers (called through MAIN_FKTPTR); the status-long handler is also called
    // directly with a stored answer in m_strReceiveCOM.
    void ZMCOMConfg_AnalyseStatusLong();

    // ---- Members
    int m_bPortArrivalPending = 0;
    CString m_strLastUsedComPort;
    int m_iLastUsedSerialNo = 0;
    CString m_strStOperationBlockToWrite;
    CString m_strRtUserCalibBlock;
    CString m_strRtFactCalibBlock;
    CString m_strStHeaderBlock;
    CString m_strRtHeaderBlock;
    CString m_strStHardwareBlock;
    CString m_strStOperationBlock;
    CString m_strStSoftwareConfigBlock;
    CString m_strStSoftwareConfigBlockToWrite;
    CString m_strRtOperationBlock;
    std::unique_ptr<CPortManGui> m_pPort;
    CString m_strClosedPortName;
    CString m_strReceiveCOM;
    CString m_strActivePortKey;
    CString m_strPortBeforeSearch;
    SensorStruct m_sSensor;
    std::vector<ComPortStruct> m_sComPort;
    std::vector<ComPortStruct> m_sComPortPrev;
    LONG m_lDefaultBaudrate = 115200;
    int m_iActiveArray = 0;
    int m_iCountHits = 0;
    int m_iCountFound = 0;
    bool m_bOneTimeInitCheckIfQbxUsbTyp = true;
    int m_iChosenPort = -1;
    int m_iPortBeforeSearch = -1;
    bool m_bPortListOutdated = false;
    CString m_strUsbPortTag;
    ZMHandler m_pSearchStep = nullptr;
    bool m_COM_bDeviceIsArrivedJustOneOfIt = false;
    CString m_strUsbPortDescription = "Tervane USB sensor interface port";
    bool m_bPageSwitchLocked = false;
    int m_iCalibReadingKind = 0;
    int m_iCalibReadingCount = 0;
    CalibValuesStruct m_sCalibValues[2];
    BYTE m_bStreamRefused = 0;
    BYTE m_bSingleShotForSoftwareConfig = 0;
    ZMHandler MAIN_FKTPTR = nullptr;
    ZMHandler ZMCOMC_PREV = nullptr;
    int m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
    int m_iZMCOMConfgFlowNext = -1;
    MeasuredValuesStruct m_sMeasuredValues;
    BYTE m_bStreamMode = 1;
    BYTE m_bStreamStarted = 0;
    BYTE m_bStreamInSync = 1;
    // The stream's start is acknowledged and no record has come yet.
    bool m_bStreamAwaitsFirstRecord = false;
    BYTE m_ucExpectedCounter = 0;
    int m_iStreamConsumed = 0;
    // The stop bytes of the stream were sent again since the last stop.
    bool m_bStreamStopRepeated = false;
    BYTE m_bStreamGapInterpolation = 0;
    BYTE m_bDeliverTwice = 0;
    int m_iDisplayCountdownReload = 10;
    int m_iDisplayCountdown = 10;
    int m_iPollingPeriod = 100;

private:
    // Port manager calls (CComPortLink.cpp).
    void COM_CreatePortManager(CWnd* pMainWnd);
    bool COM_OpenPort(const CString& strKey, LONG lBaudrate);
    bool COM_ClosePort();
    bool COM_WriteBytes(const CString& strBytes);
    bool COM_WriteByte(BYTE ucByte);
    bool COM_NoteWrite(bool bWritten);
    LONG COM_GetPortBaudrate();
    void COM_FillPortCombo(CComboBox* pComboBox);

    // Search helpers.
    ComPortStruct& COM_Entry(int iArray) { return m_sComPort.at(static_cast<size_t>(iArray)); }
    void COM_StartSearch(int iWhatToDo, bool bQuiet);
    void COM_DeferSearch(bool bQuiet, bool bAllPorts);
    bool COM_IsExchangeUnderWay() const;
    // The search put off runs after the deferral's pause (operator panel timer 1).
    void COM_RunDeferredSearchLater();
    void COM_ArmDeferredSearch();
    // A search is put off, or its deferral timer is armed and has not run.
    bool COM_IsSearchPending() const;
    void COM_MergeDeferredQuietness(bool bQuiet, bool bAllPorts);
    // The start-up dialog, or nobody during a quiet search.
    CComPortStartUpRole& COM_SearchProgress();
    void COM_EndSearchWaitCursor();
    void COM_ResetPortTableForSearch();
    int COM_ListPorts();
    int COM_ChoosePort();
    void COM_RefillConnectionList();
    void COM_FinishConnectionChoice();
    void COM_MarkSearchActivity();
    void ZMQBXUSBTQ5_ScanAddresses();
    void ZMQBXUSBTQ5_ScanFinished();
    void ZMQBXUSBTQ5_PortIsSilent();
    void ZMQBXUSBTQ5_StreamOnLine();
    void COM_Trace(const CString& strLine);
    bool COM_RequestBlock(BYTE ucBlockNr);

    // Requests and the answers they wait for (CComPortAnswerWait.cpp), each an exchange with the sensor
    // (CSensorExchange). A request written with COM_WriteAwaited is sent again when its answer does not come
    // within its wait (a polled run's tick where no later tick goes within its give-up time), and its outcome
    // is what the sensor did: the first answer that carries what was asked, a refusal only when every answer
    // was one. A polled run's ticks fall silent when a give-up time passes with no answer since its request
    // went, and the sensor is lost. One that no answer decided is given up and owes nothing more: the search
    // then counts the port as silent, the initialisation reports the connection lost, a setting's write under
    // a run's start is asked again after the run, and otherwise the sensor is lost to the frame. Every send
    // owes its answer until its own give-up time: the line is held until then (TIMER_LATE_ANSWERS), and an
    // answer of a send whose exchange is decided is dropped as late, never taken as the next request's.
    bool COM_Write(const CString& strRequest);
    bool COM_WriteAwaited(const CString& strRequest, BYTE ucAnswerCode, UINT uiWaitMs);
    bool COM_WriteAwaited(const CString& strRequest, BYTE ucAnswerCode, UINT uiWaitMs,
                          std::optional<int> oRunTick);
    CSensorExchange::Kind COM_ExchangeKind(BYTE ucAnswerCode) const;
    // A request a tick sends (a polled run's, a calibration reading's): once a tick, each answer a value.
    bool COM_IsTickedRequest() const;
    bool COM_IsPolledRunRequest() const;
    // How long after it went a send of this kind may be answered; 0: three waits.
    UINT COM_GiveUpMs(CSensorExchange::Kind eKind) const;
    void COM_SetExchangeAside();
    void COM_ForgetExchanges();
    bool COM_IsTicksExchangeSilent() const;
    // An exchange is undecided or owes answers, or a restart is still to come after a write.
    bool COM_IsLineHeld() const;
    // Some exchange owes an answer of this code.
    bool COM_IsCodeOwed(BYTE ucCode) const;
    bool COM_IsRestartHeldBack();
    void COM_ArmDeadlines();
    void COM_OnLateAnswersTimer();
    CSensorExchange::Step COM_PeekAnswer(BYTE ucCode, BYTE ucBlockNr) const;
    bool ZMCOMConfg_ExpectAnswerOfExchange(BYTE ucCode, BYTE ucBlockNr);
    void ZMCOMConfg_NoteSpoiledAnswer(BYTE ucCode, BYTE ucBlockNr);
    bool ZMCOMConfg_NoteTickAnswer(const CString& strFrame, DWORD dwNow);
    bool ZMCOMConfg_TakeUnowedFrame();
    bool ZMCOMConfg_DropLateAnswer(BYTE ucCode);
    void ZMCOMConfg_DispatchHeldAnswer(const CString& strFrame);
    void COM_OnAnswerWaitExpired();
    void COM_RepeatRequest();
    // Sets the answer wait of a send that went now.
    void COM_StartAnswerWait(UINT uiWaitMs);
    bool COM_IsAnswerWaitHeldForReader();
    void COM_GiveUpAwaitedAnswer();
    void COM_SensorLost();
    // The control signal switched in a polled run (CComPortRunControl.cpp).
    bool COM_SwitchControlInRun(bool bOn);
    bool COM_IsRunControlAnswer(BYTE ucCode, BYTE ucBlockNr) const;
    void ZMCOMConfg_NoteRunControlAnswer(const CString& strFrame, DWORD dwNow);
    void COM_RunControlDecided(bool bTaken);
    void COM_AskSwitchedTicksValue();
    void COM_OnRunControlWaitExpired();
    void COM_DecideRunControl();
    void COM_DropAnsweredRunControl();
    // A control switch still owed answers is set aside: its sends owe them, its outcome counts for nothing.
    void COM_EndRunControl();
    // The port failed (a read or write, or the line hung up): the sensor is lost, the port closed and
    // the search repeated until a sensor answers. A failure during a search is the search's to handle.
    void COM_OnLineBroken();

    // The watch for a sensor while none is connected (CComPortReconnect.cpp).
    static CString COM_PortNameOfKey(const CString& strKey);
    // At the end of a search that connected no sensor: the panel says that the interface found on a port
    // is not supported (the first such port). A quiet search (bQuiet) says so only of a port not told
    // before or that has gone since (COM_ForgetGonePorts), so that the searches nobody asked for tell each
    // such port once while it stays plugged in; a search that connected a sensor tells nothing, and a port
    // counts as told only once a message has named it. Before a first sensor was found nothing is said:
    // the start-up dialog tells that the search found none it supports (every port found counts as told).
    void COM_ReportUnsupportedInterface(bool bQuiet);
    // The connected sensor's bus has other sensors on it: one box asks to take them off.
    void COM_ReportSeveralInterfaces(bool bQuiet);
    // A watch's look: the ports found unsupported or told to carry several sensors that are no longer
    // listed, or that are lost ports that did not open, have gone.
    void COM_ForgetGonePorts(const std::vector<CString>& present);
    void COM_WatchForSensor();
    // Ends the watch, at once when a sensor is connected (a run started before the watch's next look would
    // keep it): the next loss is then watched afresh, not with the lost port's state and pace of this one.
    void COM_StopWatching();
    // A box of the queue is up or waiting.
    static bool COM_IsMessageShown();
    void COM_OnBoxesAnswered();
    void COM_OnWatchTick();
    std::vector<CString> COM_ListPresentPorts();
    bool COM_PortOpensNow(const CString& strName);
    // Notes a complete frame at the start of the buffer as the answer; false drops or holds it.
    bool ZMCOMConfg_NoteAnswer();

    // Requests from outside the engine's sequences, each in its turn (CComPortTurns.cpp).
    enum class SingleShotKind
    {
        None,
        Plain,
        SoftwareConfig,
    };
    // Another exchange holds the line: an answer awaited or owed, an initialisation, a sensor restart (asked
    // for, or still to come after a write), a calibration reading or a search. (Whether a run holds the line
    // is the panel's to tell: Panel_IsRunOrRepeatUnderWay.)
    bool COM_IsLineTaken() const;
    void COM_AskTurn(CRequestTurns::Kind eKind, CRequestTurns::Send fnSend);
    // TIMER_RETRY_SW_CONFIG_BLOCK runs while a setting waits for a run's end or its repeat's decision.
    void COM_ArmSettingRetry(bool bArm);
    // A write that takes its turn: its result when it went out now, nothing while it waits.
    std::optional<bool> COM_AskWrite(CRequestTurns::Kind eKind, std::function<bool()> fnWrite);
    // The turn of a setting's write: it runs fnWrite (its result into pResult, when given) and, while its
    // exchange is undecided, the setting is the one sent (asked again as such when given up under a start).
    CRequestTurns::Send COM_SettingTurn(CRequestTurns::Kind eKind, std::function<bool()> fnWrite,
                                        std::shared_ptr<std::optional<bool>> pResult);
    // The line is closed, lost or searched: nothing waits for it any more, no restart is still to come and no
    // late answer is owed. A run's start that waited ends its run at the watchdog with nothing sent.
    void COM_DropTurns(const char* pszWhy);
    // The software configuration asked for takes its turn once its sensor is connected.
    void COM_AskSoftwareConfigTurn();
    bool COM_RequestSingleShot(SingleShotKind eKind);
    bool COM_IsSingleShotRefused() const;
    void COM_SendQueuedSingleShot();
    void COM_SendRequestedSingleShot(SingleShotKind eKind);
    void COM_SendRequestedControl(bool bOn);
    // Arms the timer that restarts the sensor after a write; the line stays taken until it runs.
    void COM_ArmRestartTimer(UINT uiTimerId, UINT uiMs);
    bool COM_RunTimerStep(UINT_PTR nIdEvent);

    // The exchange of a configuration write has ended (answered, its restart greeted, refused, given up or
    // dropped): the pages and the calibration buttons are given back.
    void COM_EndWriteExchange();
    void COM_LockPages();
    // The sensor refused a configuration write: it keeps what it held, which the record, the pages and the
    // bars show again; the exchange ends and the operator is told once.
    void ZMCOMConfg_WriteRefused();
    // The sensor acknowledged the block and then refused or ignored its restart: the block is stored, in
    // force from the sensor's next start. The operator is told so, and the configuration is read again.
    void ZMCOMConfg_RestartRefused(const char* pszHow);
    // The configuration is read again after a configuration write: the pages and the calibration buttons
    // stay the write's until it has been read. A sensor that does not answer it is lost.
    void COM_ReadConfigurationAgain();
    bool COM_SendInitRequest();
    void COM_RereadFailed();
    // The write's block is acknowledged (a restart follows).
    void COM_NoteBlockTaken();
    // The search after a baud-rate change connected the sensor at lBaudrate: another rate than the one
    // acknowledged is told.
    void COM_CheckBaudrateTaken(LONG lBaudrate);
    void COM_GiveBackRefusedWrite();
    void COM_GiveBackStoredBlock();
    void COM_StopRestartTimers();

    // Write helpers.
    bool COM_WriteBlock(const CString& strBlock, BOOL bSwitchOff);
    bool COM_WriteSoftwareConfigBlock(int iState);
    bool COM_WriteRotorSerialNumbers(int iWhich);
    bool COM_WriteBaudrate(int ucLUT);
    bool COM_WriteLowPassFilters();
    bool COM_WriteInaccuracy(double dPercent, int iAction);
    bool COM_WriteUserCalibActive(bool bActive);
    static bool COM_IsSettingWriteState(int iState);
    // The name of the port in use (its key's first word).
    CString COM_ActivePortName() const { return COM_PortNameOfKey(m_strActivePortKey); }
    // The channels set up from the sensor just read or connected again, with the software configuration
    // still to be written to it.
    void COM_SetupChannelsFromSensor();
    // The start request of the run begun (stream or polling); bWaited: it waited for its turn.
    void COM_SendStart(int iState, bool bWaited);
    // The run's start that waited for its turn is dropped: the run ends at its watchdog with nothing sent.
    void COM_DropWaitingStart();
    void COM_SendStreamStop();
    // The stop bytes, and the panel's bound on the records that still come after them.
    void COM_SendStreamStopBounded();

    // Receive path (CComPortReceive.cpp).
    enum class FrameScan
    {
        Complete,
        Incomplete,
        Broken,
    };
    void ZMCOMConfg_ProcessReceiveBuffer();
    bool ZMCOMConfg_ProcessOnce();
    void ZMCOMConfg_Dispatch();
    bool ZMCOMConfg_SyncFrame();
    bool ZMCOMConfg_SelectAnalyse();
    // Unstuffs the frame starting at iStart of str; iRawLength receives the bytes it takes there.
    static FrameScan ZMCOMConfg_ScanFrame(const CString& str, int iStart, CString& strFrame, int& iRawLength);
    void ZMCOMConfg_PlaceFrame(int iRawLength, const CString& strFrame);
    int ZMCOMConfg_FrameLength() const;
    CString ZMCOMConfg_CurrentFrame() const;
    void ZMCOMConfg_TakeFrame();
    void ZMCOMConfg_ClearReceiveBuffer();
    bool ZMCOMConfg_HandlerTakesFrames(int iState) const;
    static bool ZMCOMConfg_IsSlowState(int iState);
    void ZMCOMConfg_LogShortAnswer();
    void ZMCOMConfgERRCheckCmdFailed(int iRawLength, int iCheck);
    void ZMCOMConfgERRDataFrameToSmall();
    void ZMCOMConfgERRCmdNotFound(const CString& strDropped);
    void ZMCOMConfgERRCmdMissingAtSwitch();
    static CString ZMCOMConfg_RemoveStuffing(const CString& strIn, int iExpectedLength);

    // Answer handlers.
    void ZMCOMConfg_AnalyseNack();
    void ZMCOMConfg_AnalyseAck();
    void ZMCOMConfg_AnalyseHello();
    void ZMCOMConfg_AnalyseReadConfigStHeader();
    void ZMCOMConfg_AnalyseReadConfigStHardware();
    void ZMCOMConfg_AnalyseReadConfigStOperation();
    void ZMCOMConfg_AnalyseReadConfigStSoftwareConfiguration();
    void ZMCOMConfg_AnalyseReadConfigBlock4();
    void ZMCOMConfg_AnalyseReadConfigRtHeader();
    void ZMCOMConfg_AnalyseReadConfigRtFactCalib();
    void ZMCOMConfg_AnalyseReadConfigRtUserCalib();
    void ZMCOMConfg_AnalyseReadConfigRtOperation();
    bool ZMCOMConfg_TakeBlock(BYTE ucBlockNr, CString& strStored);
    void ZMCOMConfg_ContinueReadChain(BYTE ucBlockNr);
    void ZMCOMConfg_ClearSoftwareConfigFlags();
    // A request of a configuration read refused: asked again after its wait.
    bool ZMCOMConfg_RefusedInChain(BYTE ucReason, DWORD dwNow);
    // The request on its way reads the software configuration's block.
    bool COM_IsSoftwareConfigBlockAsked() const;
    void ZMCOMConfg_ReanalyseSoftwareConfiguration();
    // The sensor refused the software configuration written: what it holds is shown again, and told.
    void ZMCOMConfg_SoftwareConfigRefused();
    void ZMCOMConfg_ApplySoftwareScalingUnits();
    bool ZMCOMConfg_HasDigitalInput() const;

    // Values (CComPortStream.cpp).
    bool ZMCOMConfg_TakeRawValues();
    void ZMCOMConfg_AnalyseReadRaw();
    void ZMCOMConfg_AnalyseReadRawInit();
    void ZMCOMConfg_AnalyseMeasureStream();
    void ZMCOMConfg_AnalyseMeasureStreamOneChannel();
    void ZMCOMConfg_InitializeSensorConfigurationDone();
    void ZMCOMConfg_DeliverValues(int iReason, int iStateAfter);
    void ZMCOMConfg_AnalyseStreamStart();
    bool ZMCOMConfg_SkipAckBeforeFirstRecord();
    void ZMCOMConfg_AnalyseStreamRecords(int iRecordLength);
    void ZMCOMConfg_DeliverRecord(int iValueA, int iValueB);
    int ZMCOMConfg_IsExpectedAck(const CString& str, int iStart) const;
    int ZMCOMConfg_DigitalInputValue(int iValue) const;
    void ZMCOMConfg_TakeCalibSample();
    void ZMCOMConfg_FinishCalibReading();
    void ZMCOMConfg_CalculateCalibration();

    // Records nobody asked for (CComPortStream.cpp). While a search or an initialisation waits for answers,
    // a quiet line carries nothing else; the bytes outside the answers are kept until they hold a run of
    // stream records (a sensor that ignored its stop, or was left streaming). The stop then goes out at
    // once, and the search or initialisation does not take the sensor (m_bStreamOnLine).
    static bool ZMCOMConfg_IsLookingAtLine(int iState);
    static bool ZMCOMConfg_HoldsStreamRecords(const CString& str);
    void ZMCOMConfg_NoteStrayBytes(const CString& strBytes);
    // A probe of a port or an initialisation begins: nothing met on the line so far.
    void ZMCOMConfg_ForgetStrayBytes();

    CComPortHost* m_pHost;
    CComPortAdjustRole* m_pAdjust;
    CComPortPanelRole* m_pPanel;
    CComPortStartUpRole* m_pStartUp;
    CComPortConnectionRole* m_pConnection;
    CComPortInfoRole* m_pInfo;
    CComPortCalibRole* m_pCalib;
    CComPortDiagnosticRole* m_pDiagnostic;
    CComPortDocumentationRole* m_pDocumentation;
    WriteSink m_writeSink;
    CComPortLine* m_pLine = nullptr;
    // The exchange of the request sent last, and the earlier ones whose sends still owe answers.
    CSensorExchange m_exchange;
    std::deque<CSensorExchange> m_pastExchanges;
    CPolledRunClock m_runClock;
    // The control signal switched in a polled run, beside the run's ticks, and the switch it asked for.
    struct RunControl
    {
        CSensorExchange exchange;
        bool bOn;
        // The tick that switched, in place of its value's request.
        int iTick;
    };
    std::optional<RunControl> m_oRunControl;
    CReaderCatchUp m_readerCatchUp;
    // When the answer wait that runs ends, and whether its end is held for the port's reader.
    DWORD m_dwAnswerWaitEnds = 0;
    bool m_bAnswerWaitHeld = false;
    // Refusals during one read of the configuration blocks (the initialisation's or a port's in the search).
    int m_iChainRefusals = 0;
    // The address scan in parts: the next address (0 when the scan has ended), the progress step,
    // whether an address answered, and when the scan's last part was written.
    int m_iScanAddress = 0;
    int m_iScanStep = 1;
    bool m_bScanAnswered = false;
    DWORD m_dwScanWritten = 0;
    // Bytes outside the answers since the probe or initialisation began (the last few), whether they held
    // stream records, and whether the port under test is already being probed again after such records.
    CString m_strStrayBytes;
    bool m_bStreamOnLine = false;
    bool m_bStreamProbeRepeated = false;
    int m_iFrameInBuffer = 0;
    bool m_bReceiving = false;
    bool m_bMoreReceived = false;
    bool m_bBaudrate115200IsCheckedToo = false;
    bool m_bNoSecondTry = false;
    bool m_bStoredSearchFlagsArmed = true;
    bool m_bMeasuredValuesResetOnce = false;
    bool m_bSearchRunning = false;
    bool m_bSearchDeferred = false;
    // The running search, and the one put off, are nobody's request.
    bool m_bSearchQuiet = false;
    bool m_bDeferredQuiet = false;
    // The search put off was asked to look at all ports.
    bool m_bDeferredAllPorts = false;
    bool m_bDeferredSearchArmed = false;
    // The running initialisation was started by a quiet search.
    bool m_bInitQuiet = false;
    int m_iBoxesAnsweredListener = 0;
    bool m_bSensorReady = false;
    bool m_bWatching = false;
    CPortWatch m_portWatch;
    // The name of the port whose sensor was lost, until a sensor is ready again.
    CString m_strLostPort;
    // The ports on which the last search found an interface that is not supported and that were told so
    // (each by a message of its own, which shows its sensor's type and an error code, or, before a first
    // sensor, by the start-up dialog), while they stay.
    std::vector<CString> m_unsupportedPorts;
    // The ports whose bus was told to carry several sensors, while they stay.
    std::vector<CString> m_severalSensorPorts;
    // The requests waiting for the line, the kind of single shot among them, and the settings typed whose
    // write timers run.
    CRequestTurns m_turns;
    SingleShotKind m_eQueuedSingleShot = SingleShotKind::None;
    std::vector<UINT> m_typedWritesDue;
    // The writes typed before a run's start are being asked for by it.
    bool m_bTakingTypedWrites = false;
    bool m_bSettingRetryArmed = false;
    // The setting's write on its way until its exchange is decided: asked again when it is given up under a
    // run's start.
    struct SentSetting
    {
        CRequestTurns::Kind eKind;
        std::function<bool()> fnWrite;
    };
    std::optional<SentSetting> m_oSentSetting;
    CPendingSoftwareConfig m_pendingSwConfig;
    bool m_bRestartTimerArmed = false;
    // The configuration write whose exchange is under way: its state, and what it changes as the sensor held
    // it.
    struct WriteUnderWay
    {
        int iState;
        CString* pstrStored;
        CString strStored;
        SensorStruct sSensor;
        // The sensor acknowledged the block: what follows is its restart.
        bool bBlockTaken = false;
    };
    std::optional<WriteUnderWay> m_oWriteUnderWay;
    // The initialisation holds the pages, from the status answer until it has ended; with the write under way
    // the two owners of m_bPageSwitchLocked.
    bool m_bInitLocksPages = false;
    bool m_bRereading = false;
    DWORD m_dwSearchActivity = 0;
    // The baud rate the sensor acknowledged in its block, until the search after its restart has connected
    // it: at another rate, the restart did not take place.
    LONG m_lBaudrateAsked = 0;
};
