// Measured values: the raw-value answer, the end of the initialisation, the calibration readings,
// the unframed stream with its counters, the measuring rates and the channel scale factors.
#include "protocol/CComPort.h"

#include "framework/CMessageBoxQueue.h"
#include "framework/CWinApp.h"
#include "protocol/CComPortAdjustRole.h"
#include "protocol/CComPortCalibRole.h"
#include "protocol/CComPortConnectionRole.h"
#include "protocol/CComPortDocumentationRole.h"
#include "protocol/CComPortHost.h"
#include "protocol/CComPortInfoRole.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/CComPortStartUpRole.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>
#include <utility>

namespace
{
constexpr int RAW_ANSWER_LENGTH = 16;
constexpr int CALIB_SAMPLES = 1250;
// Delay of the timer that the end of the initialisation arms, so a single shot follows it.
constexpr UINT INIT_DONE_SINGLE_SHOT_MS = 500;
// Error bits that the first calibration pass reports; only when both are set does the second pass
// get 0 as its first argument.
constexpr int CALIB_ERROR_END_A = 0x10;
constexpr int CALIB_ERROR_END_B = 0x20;
// Counter byte plus two bytes for each channel: 1 + 2 + 2 = 5.
constexpr int RECORD_TWO_CHANNELS = 5;
// Counter byte plus the two bytes of the one selected channel: 1 + 2 = 3.
constexpr int RECORD_ONE_CHANNEL = 3;
// Records in a row, their counters counting up, that make bytes outside the answers a stream.
constexpr int STREAM_RECORDS_MET = 8;
// The bytes outside the answers kept for the next look: a run of records cut short at the end.
constexpr int STRAY_BYTES_KEPT = STREAM_RECORDS_MET * RECORD_TWO_CHANNELS;
// Shown when no computation succeeds and the sensor's adjustment is not ADJUSTMENT_NONE.
const char* const TEXT_NO_RAW_SCALING =
    "Beim verbundenen Gerät ist es nicht möglich eine Skalierung in Bezug auf die Rohwerte durchzuführen.\n"
    "Wollen Sie dennoch eine Skalierung durchführen, so müssen zunächst der Werks- und der "
    "Benutzerkalibrierblock gelöscht werden.";

// Values of m_iCalibReadingKind: they pick which triple of calibration fields is stored and which
// trace title and name are written.
enum CalibKind
{
    CALIB_ZERO = 0,
    CALIB_SCALE = 1,
    CALIB_CONTROL = 2,
};

// One measuring-rate setting: whether values arrive as a stream, how many delivered values one
// display countdown spans, and an optional polling period.
struct RateMode
{
    BYTE bStreamMode;
    int iDisplayCountdownReload;
    int iPollingPeriod; // 0: unchanged
};
// Measuring-rate codes 0 to 19.
constexpr RateMode RATE_MODES[] = {{1, 250, 0},  {1, 125, 0},  {1, 62, 0},   {1, 50, 0},    {1, 25, 0},
                                   {1, 12, 0},   {1, 10, 0},   {1, 10, 0},   {1, 5, 0},     {1, 2, 0},
                                   {1, 1, 0},    {1, 1, 0},    {1, 1, 0},    {0, 1, 100},   {0, 1, 1000},
                                   {0, 1, 1200}, {0, 1, 3000}, {0, 1, 6000}, {0, 1, 60000}, {0, 1, 3600000}};

// std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Rounded(double d)
{
    return static_cast<int>(std::lround(d));
}

// Index into a ChannelScaleSource's adUnitFactor: 'A', 'S' and 'd' give 0, 'D' gives 2, and any
// other character gives 1.
int TypeClassIndex(char cTypeClass)
{
    switch (cTypeClass)
    {
        case 'A':
        case 'S':
        case 'd':
            return 0;
        case 'D':
            return 2;
        default:
            return 1;
    }
}
} // namespace

// ---- Raw values

bool CComPort::ZMCOMConfg_TakeRawValues()
{
    // A frame too short to hold bytes 5 to 13 stays in the buffer, and the caller learns nothing
    // was read.
    if (ZMCOMConfg_FrameLength() < RAW_ANSWER_LENGTH)
        return false;
    const CString strAnswer = ZMCOMConfg_CurrentFrame();
    MeasuredValuesStruct& m = m_sMeasuredValues;
    m.iRawA = TerSend_BytesToUInt16(ByteAt(strAnswer, 5), ByteAt(strAnswer, 6));
    m.iRawB = TerSend_BytesToUInt16(ByteAt(strAnswer, 7), ByteAt(strAnswer, 8));
    m.iValueA = TerSend_BytesToInt16(ByteAt(strAnswer, 9), ByteAt(strAnswer, 10));
    // Channel B goes through the digital-input mapping, so a digital sensor reports 0 or 1 here.
    m.iValueB =
        ZMCOMConfg_DigitalInputValue(TerSend_BytesToInt16(ByteAt(strAnswer, 11), ByteAt(strAnswer, 12)));
    m.ucControlState = ByteAt(strAnswer, 13);
    // The frame is consumed only after all its bytes are copied, because strAnswer is the last
    // view of them.
    ZMCOMConfg_TakeFrame();
    // Three states use the answer: a single shot (dropped when a start request is queued, else
    // delivered) and the calibration read, which only counts here.
    if (m_iZMCOMConfgFlow == ZM_SINGLE_SHOT && m_turns.Has(CRequestTurns::Kind::Start))
    {
        // A run begun since the single shot went measures for itself: this value is none of its records.
        COM_Trace("ZMCOMConfg: Einzelmessung vor dem Start, ihr Wert gehört nicht zur Messung");
        // The dropped value ends the single shot; clearing MAIN_FKTPTR stops the receive step from
        // calling this handler again.
        m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
        MAIN_FKTPTR = nullptr;
    }
    else if (m_iZMCOMConfgFlow == ZM_SINGLE_SHOT)
    {
        // A polled run takes every answer until it has ended (its end leaves the state).
        ZMCOMConfg_DeliverValues(1, COM_IsTickedRequest() ? ZM_SINGLE_SHOT : ZM_STOP_MEASURE);
        // Delivery has already set the state after the shot, so only the receive handler is
        // cleared.
        MAIN_FKTPTR = nullptr;
        if (m_bSingleShotForSoftwareConfig)
            m_pAdjust->Adjust_ShowCurrentValue(m.iValueA, m.iValueB);
    }
    else if (m_iZMCOMConfgFlow == ZM_READ_RAW_CALIB_INIT)
    {
        // The count rises before ZMCOMConfg_AnalyseReadRawInit calls ZMCOMConfg_TakeCalibSample,
        // so the 1250th answer is the one that finishes the reading.
        ++m_iCalibReadingCount;
        m_pCalib->Calib_AdvanceCalibProgress(0);
    }
    // Cleared on every accepted answer, whatever the state, so a request for the adjust page
    // counts for one answer only.
    m_bSingleShotForSoftwareConfig = 0;
    return true;
}

void CComPort::ZMCOMConfg_AnalyseReadRaw()
{
    // The result is not needed: a short frame just waits for more bytes.
    ZMCOMConfg_TakeRawValues();
}

void CComPort::ZMCOMConfg_AnalyseReadRawInit()
{
    // Nothing is acted on until a complete answer has been taken.
    if (!ZMCOMConfg_TakeRawValues())
        return;
    // The panel gets the control state before any state-specific step, including the no-answer
    // path below.
    m_pPanel->Panel_SetControlState(m_sMeasuredValues.ucControlState);
    switch (m_iZMCOMConfgFlow)
    {
        case ZM_START_INIT:
            // Set by ZMCOMConfg_NoteStrayBytes once unrequested stream records were seen on the
            // line.
            if (m_bStreamOnLine)
            {
                // A sensor that streams unasked does not answer as it should: it is not connected.
                COM_Trace("ZMCOMConfg: Initialisierung mit Messwerten ohne Anfrage, Sensor nicht verbunden");
                COM_ZMCOMConfgStartInitNoAnswer();
                break;
            }
            // The first values go to the pipeline in the init state, then the connection is
            // declared ready.
            ZMCOMConfg_DeliverValues(2, ZM_START_INIT);
            ZMCOMConfg_InitializeSensorConfigurationDone();
            break;
        case ZM_LIST_CTRL_CHANGE_READ_RAW:
            // A raw read asked for by a list change delivers once and leaves the port stopped.
            ZMCOMConfg_DeliverValues(2, ZM_STOP_MEASURE);
            break;
        case ZM_READ_RAW_CALIB_INIT:
            // Each calibration answer adds one sample; the count was raised in
            // ZMCOMConfg_TakeRawValues.
            ZMCOMConfg_TakeCalibSample();
            break;
        default:
            break;
    }
}

// The pipeline sees a single value in the stream state; the state after it is given.
void CComPort::ZMCOMConfg_DeliverValues(int iReason, int iStateAfter)
{
    // The state is set back to iStateAfter unconditionally, so a state change made by the pipeline
    // during the call does not survive it.
    m_iZMCOMConfgFlow = ZM_START_MEASURE_SOSM;
    m_pHost->Frame_ProcessMeasuredValues(iReason);
    m_iZMCOMConfgFlow = iStateAfter;
}

int CComPort::ZMCOMConfg_DigitalInputValue(int iValue) const
{
    // Without a digital input the value passes unchanged; with one, any value of zero or more
    // gives 1 and a negative one 0 (-5 gives 0, 0 gives 1).
    if (!ZMCOMConfg_HasDigitalInput())
        return iValue;
    return iValue >= 0 ? 1 : 0;
}

void CComPort::ZMCOMConfg_InitializeSensorConfigurationDone()
{
    // Ready and no longer rereading: later answers are treated as those of a connected sensor.
    m_bSensorReady = true;
    m_bRereading = false;
    COM_StopWatching();
    m_bInitLocksPages = false;
    // A configuration write whose configuration was read again ends now.
    COM_EndWriteExchange();
    m_pHost->Frame_BeginConnection();
    // The port is left stopped with no receive handler and an empty buffer, so no byte from the
    // initialisation is read as a later answer.
    m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
    MAIN_FKTPTR = nullptr;
    ZMCOMConfg_ClearReceiveBuffer();
    m_pHost->Frame_SetSensorConfigRead(true);
    // What ends the initialisation is armed before a box of the panel's or of this one's is told.
    const bool bQuiet = std::exchange(m_bInitQuiet, false);
    // The single shot that ends the initialisation also answers one asked for during it.
    if (m_eQueuedSingleShot == SingleShotKind::Plain && m_turns.Remove(CRequestTurns::Kind::SingleShot))
        m_eQueuedSingleShot = SingleShotKind::None;
    // The closing single shot is armed here, before any dialog below can block, as the comment
    // above requires.
    m_pHost->Frame_SetTimer(TIMER_INIT_DONE_SINGLE_SHOT, INIT_DONE_SINGLE_SHOT_MS);
    m_pStartUp->StartUp_HideSearchProgress();
    m_pConnection->Connection_ClearBaudChangePending();
    m_pInfo->Info_SetDataValid();
    m_pInfo->Info_UpdatePage(true);
    m_pPanel->Panel_SetConnectionState(1);
    m_pPanel->Panel_OnSensorConnected();
    m_pConnection->Connection_ResetListMarks();
    // Checked after the pages are updated, so a message about several interfaces appears over a
    // finished connection.
    if (COM_HasSeveralInterfaces(m_iActiveArray))
        COM_ReportSeveralInterfaces(bQuiet);
}

// A quiet initialisation tells it once while the port stays plugged in (COM_ForgetGonePorts), the
// operator's every time.
void CComPort::COM_ReportSeveralInterfaces(bool bQuiet)
{
    // The key is the port string of the active entry; the list holds each port once.
    const CString strKey = COM_Entry(m_iActiveArray).strComPort;
    // Linear search; a port is added only when absent, so the list never holds duplicates.
    const bool bToldBefore = std::find(m_severalSensorPorts.begin(), m_severalSensorPorts.end(), strKey) !=
                             m_severalSensorPorts.end();
    if (!bToldBefore)
        m_severalSensorPorts.push_back(strKey);
    // Only a quiet initialisation on an already reported port is silenced; the first report always
    // shows, quiet or not.
    if (bQuiet && bToldBefore)
    {
        COM_Trace("ZMCOMConfg: mehrere Sensoren am Bus, schon gemeldet: " + strKey);
        return;
    }
    const int iOffset = m_pHost->Frame_GetLanguageOffset();
    CString strMessage;
    // Both texts are resource IDs shifted by the language offset, with the port's display text
    // quoted between them.
    strMessage.Format("%s \"%s\" %s", LoadText(IDS_ONE_SENSOR_PER_BUS + iOffset).GetString(),
                      COM_PortKeyToDisplayText(strKey).GetString(),
                      LoadText(IDS_DISCONNECT_ODD_SENSORS + iOffset).GetString());
    COM_ShowMessage(strMessage);
}

// ---- Calibration readings

void CComPort::ZMCOMConfg_TakeCalibSample()
{
    const MeasuredValuesStruct& m = m_sMeasuredValues;
    const bool bDigital = ZMCOMConfg_HasDigitalInput();
    // With a digital input channel B is a copy of channel A, so both sample rings get the same
    // numbers.
    m_pHost->Frame_AddCalibSample(m.iRawA, bDigital ? m.iRawA : m.iRawB, m.iValueA,
                                  bDigital ? m.iValueA : m.iValueB);
    // Equality, not greater-or-equal: each sample is taken once per count, so the finish runs
    // once.
    if (m_iCalibReadingCount == CALIB_SAMPLES)
        ZMCOMConfg_FinishCalibReading();
}

void CComPort::ZMCOMConfg_FinishCalibReading()
{
    // Measuring stops before the averages are read, so no sample arrives while they are stored.
    m_pPanel->Panel_StopMeasureTimer();
    const CalibRingAverages rings = m_pHost->Frame_GetCalibAverages();
    for (int iChannel = 0; iChannel < 2; ++iChannel)
    {
        CalibValuesStruct& c = m_sCalibValues[iChannel];
        // The rings hold raw averages at 0 and 1 and value averages at 2 and 3, one per channel.
        const double dRaw = rings.adAverage[iChannel];
        const double dValue = rings.adAverage[2 + iChannel];
        // One reading: the averaged raw count and value, each also rounded, and its taken flag.
        auto store = [&](double& dRawOut, int& iRawOut, double& dValOut, int& iValOut, BYTE& bRead)
        {
            dRawOut = dRaw;
            iRawOut = Rounded(dRaw);
            dValOut = dValue;
            iValOut = Rounded(dValue);
            bRead = 1;
        };
        // An unknown kind stores nothing, but the trace below still prints the zero-point line.
        switch (m_iCalibReadingKind)
        {
            case CALIB_ZERO:
                store(c.dRawZero, c.iRawZero, c.dValZero, c.iValZero, c.bZeroRead);
                break;
            case CALIB_SCALE:
                store(c.dRawScale, c.iRawScale, c.dValScale, c.iValScale, c.bScaleRead);
                break;
            case CALIB_CONTROL:
                store(c.dRawCtrl, c.iRawCtrl, c.dValCtrl, c.iValCtrl, c.bCtrlRead);
                break;
            default:
                break;
        }
    }
    const CalibValuesStruct& a = m_sCalibValues[0];
    const CalibValuesStruct& b = m_sCalibValues[1];
    const char* const apszTitle[] = {"Nullpunkt einlesen...", "Skalierwert einlesen...",
                                     "Kontrolle einlesen..."};
    const char* const apszName[] = {"Nullpunkt  ", "Skalierwert", "Kontrolle  "};
    // Keeps the array index in range: kind 7 would print the zero-point title and fields.
    const int iKind =
        m_iCalibReadingKind >= CALIB_ZERO && m_iCalibReadingKind <= CALIB_CONTROL ? m_iCalibReadingKind : 0;
    COM_Trace(CString('-', 63));
    COM_Trace(apszTitle[iKind]);
    COM_Trace(CString('-', 25));
    CString strLine;
    // Fill counts of the two rings, for the trace only.
    strLine.Format("\tFifo           A = %6d B = %6d", rings.aiCount[0], rings.aiCount[1]);
    COM_Trace(strLine);
    const int aiRaw[3][2] = {{a.iRawZero, b.iRawZero}, {a.iRawScale, b.iRawScale}, {a.iRawCtrl, b.iRawCtrl}};
    const int aiValue[3][2] = {
        {a.iValZero, b.iValZero}, {a.iValScale, b.iValScale}, {a.iValCtrl, b.iValCtrl}};
    strLine.Format("\t  %s Raw: A = %6d   B = %6d     Scal: A = %6d   B = %6d", apszName[iKind],
                   aiRaw[iKind][0], aiRaw[iKind][1], aiValue[iKind][0], aiValue[iKind][1]);
    COM_Trace(strLine);

    // Follow-up by kind: after the zero point the control reading is switched on unless a control
    // value exists, which closes the zero dialog instead.
    switch (m_iCalibReadingKind)
    {
        case CALIB_ZERO:
            if (!a.bCtrlRead && !b.bCtrlRead)
                COM_ZMCOMConfgSetCtrlOn();
            else
                m_pCalib->CalibZero_CloseFromProtocol();
            break;
        case CALIB_CONTROL:
            // The control reading ends by switching control off; its acknowledgement restarts the
            // stream.
            COM_ZMCOMConfgSetCtrlOff();
            break;
        case CALIB_SCALE:
            // The computation may ask the operator: it runs once the receive step has returned.
            if (a.bZeroRead && b.bZeroRead && a.bScaleRead && b.bScaleRead && a.bCtrlRead && b.bCtrlRead)
                CMessageBoxQueue::Get().PostCall(this, [this] { ZMCOMConfg_CalculateCalibration(); });
            break;
        default:
            break;
    }
}

// Runs as a queued call: a computation that may ask (the first does not) and a message are dialogs,
// and a port that ended under one is not touched after it.
void CComPort::ZMCOMConfg_CalculateCalibration()
{
    const CMessageBoxQueue& queue = CMessageBoxQueue::Get();
    int iErrors = 0;
    // First pass only to collect error bits; its result is not used.
    m_pCalib->Calib_CalcualteCalibValues(0, 0, iErrors);
    const bool bBothEndsWrong = (iErrors & CALIB_ERROR_END_A) && (iErrors & CALIB_ERROR_END_B);
    // Example: bits 0x10 and 0x20 both set give 0 as the first argument, either bit alone gives 1.
    const bool bCalculated = m_pCalib->Calib_CalcualteCalibValues(bBothEndsWrong ? 0 : 1, 0, iErrors);
    // A dialog inside the computation may have ended the port; nothing of it is touched then.
    if (queue.IsCallOwnerGone())
        return;
    if (bCalculated)
    {
        COM_ZMCOMConfgSetNewUserCalib();
        return;
    }
    // A signed computation is tried only for a sensor without adjustment; others get the fixed
    // text.
    if (m_sSensor.ucAdjustment == ADJUSTMENT_NONE)
    {
        const bool bSigned = m_pCalib->Calib_CalcualteCalibValues(1, 1, iErrors);
        if (queue.IsCallOwnerGone())
            return;
        if (bSigned)
        {
            COM_ZMCOMConfgSetNewUserCalib();
            return;
        }
        AfxMessageBox(IDS_CHECK_CALIBRATION_LOAD + m_pHost->Frame_GetLanguageOffset(), MB_OK);
    }
    else
        AfxMessageBox(TEXT_NO_RAW_SCALING, MB_OK);
    if (queue.IsCallOwnerGone())
        return;
    // COM_IsCalibIdle is true when either channel is idle, so cleanup runs only when both are
    // busy.
    if (!COM_IsCalibIdle())
    {
        m_pCalib->Calib_ClearCalibRunning();
        m_pCalib->CalibEnd_CloseFromProtocol();
    }
}

// ---- Stream

void CComPort::ZMCOMConfg_AnalyseMeasureStream()
{
    ZMCOMConfg_AnalyseStreamRecords(RECORD_TWO_CHANNELS);
}

void CComPort::ZMCOMConfg_AnalyseMeasureStreamOneChannel()
{
    ZMCOMConfg_AnalyseStreamRecords(RECORD_ONE_CHANNEL);
}

// Before the records: the acknowledgement of the start command, or its refusal; other bytes go.
void CComPort::ZMCOMConfg_AnalyseStreamStart()
{
    for (;;)
    {
        // With no STX in the buffer nothing can become an answer, so all bytes go.
        const int iStx = m_strReceiveCOM.Find(static_cast<char>(STX));
        if (iStx < 0)
        {
            ZMCOMConfg_ClearReceiveBuffer();
            return;
        }
        // Bytes before the STX are dropped; the answer, if any, now starts at 0.
        m_strReceiveCOM.Delete(0, iStx);
        // The code byte is needed to decide; one byte waits for more.
        if (m_strReceiveCOM.GetLength() < 2)
            return;
        const BYTE ucCode = ByteAt(m_strReceiveCOM, 1);
        CString strFrame;
        int iRawLength = 0;
        // Only acknowledgement and refusal are scanned; any other code counts as broken.
        const FrameScan scan = ucCode == CODE_ACK || ucCode == CODE_NAK
                                   ? ZMCOMConfg_ScanFrame(m_strReceiveCOM, 0, strFrame, iRawLength)
                                   : FrameScan::Broken;
        if (scan == FrameScan::Incomplete)
            return;
        if (scan == FrameScan::Broken || TerSend_CheckAnswer(strFrame, FALSE) != ANSWER_OK)
        {
            // Dropping just the STX lets the loop find a later one within the same bytes.
            m_strReceiveCOM.Delete(0, 1);
            continue;
        }
        if (ucCode == CODE_ACK)
        {
            // The start is acknowledged: records follow with counter 0, and an extra
            // acknowledgement may precede them.
            m_strReceiveCOM.Delete(0, iRawLength);
            m_ucExpectedCounter = 0;
            m_bStreamStarted = 1;
            m_bStreamAwaitsFirstRecord = true;
            m_pPanel->Panel_SetTimer(TIMER_PANEL_WATCHDOG, TIMER_PANEL_WATCHDOG_MS);
            return;
        }
        // A refusal becomes the current frame so that ZMCOMConfg_AnalyseNack can read it.
        ZMCOMConfg_PlaceFrame(iRawLength, strFrame);
        // Reason byte at index 5 if the frame holds it, else 0, which matches neither case.
        const BYTE ucReason = strFrame.GetLength() > 5 ? ByteAt(strFrame, 5) : 0;
        // Only '=' and '+' refusals are handled; '+' also marks the stream refused.
        if (ucReason == '=' || ucReason == '+')
        {
            m_pPanel->Panel_SetTimer(TIMER_PANEL_WATCHDOG, TIMER_PANEL_WATCHDOG_MS);
            if (ucReason == '+')
                m_bStreamRefused = 1;
            ZMCOMConfg_AnalyseNack();
        }
        // Frees the placed frame whether or not it was handled.
        if (m_iFrameInBuffer > 0)
            ZMCOMConfg_TakeFrame();
        // On to what follows it: one refusal per chunk would let the buffer grow.
    }
}

// An acknowledgement between the start's and the first record is the start's own: the one taken before it
// answered another request, later than its bound. False while the bytes may still become one.
bool CComPort::ZMCOMConfg_SkipAckBeforeFirstRecord()
{
    // Only at the buffer's head and only before the first record; records never start with STX
    // here.
    while (m_bStreamAwaitsFirstRecord && !m_strReceiveCOM.IsEmpty() && ByteAt(m_strReceiveCOM, 0) == STX)
    {
        const int iAck = ZMCOMConfg_IsExpectedAck(m_strReceiveCOM, 0);
        // A partial acknowledgement: the caller stops and waits for the rest.
        if (iAck < 0)
            return false;
        if (iAck == 0)
            break;
        COM_Trace("ZMCOMConfg: zweite Bestätigung vor dem ersten Messwert, die erste war eine späte Antwort");
        m_strReceiveCOM.Delete(0, iAck);
        // Consumed bytes are counted like records.
        m_iStreamConsumed += iAck;
    }
    return true;
}

// Length of the expected acknowledgement when the buffer holds it at iStart, -1 while the bytes
// there are the start of it, 0 when they are not.
int CComPort::ZMCOMConfg_IsExpectedAck(const CString& str, int iStart) const
{
    // The expected acknowledgement, built as the sensor would send it and then stuffed, so it
    // matches raw buffer bytes.
    BYTE aucAck[NAK_BUFFER_SIZE] = {STX, CODE_ACK,  m_ucAddressOwn, m_ucAddressInterface,
                                    0,   m_ucAckCS, m_ucAckWCS};
    // Seven bytes before stuffing; stuffing may lengthen it, within NAK_BUFFER_SIZE.
    int iAckLength = 7;
    TerSend_StuffBuffer(aucAck, iAckLength, NAK_BUFFER_SIZE);
    const int iAvailable = str.GetLength() - iStart;
    // Only the bytes present are compared; any mismatch settles it as 0.
    for (int i = 0; i < iAckLength && i < iAvailable; ++i)
    {
        if (ByteAt(str, iStart + i) != aucAck[i])
            return 0;
    }
    // Example: three matching bytes of seven gives -1; an empty tail also gives -1.
    return iAvailable >= iAckLength ? iAckLength : -1;
}

void CComPort::ZMCOMConfg_AnalyseStreamRecords(int iRecordLength)
{
    if (!m_bStreamStarted)
    {
        // Until the start is acknowledged the bytes are searched for its answer; records arrive
        // only after it.
        ZMCOMConfg_AnalyseStreamStart();
        if (!m_bStreamStarted)
            return;
    }
    if (!ZMCOMConfg_SkipAckBeforeFirstRecord())
        return;
    bool bChannelA = true;
    bool bChannelB = true;
    // For one-channel records only the A flag matters: set means the record holds A.
    m_pAdjust->Adjust_GetChannelSelection(bChannelA, bChannelB);
    const bool bOneChannelIsA = bChannelA;
    int iPos = 0;
    // Only whole records are read; a partial one stays for the next chunk.
    while (m_strReceiveCOM.GetLength() - iPos >= iRecordLength)
    {
        if (m_pPanel->Panel_TakeControlRequest())
            m_pPanel->Panel_ToggleControlSignal(1);
        // While a control command waits, its acknowledgement can appear between records at iPos.
        if (m_iZMCOMConfgFlowNext == ZM_SET_CTRL_ON_SOSM || m_iZMCOMConfgFlowNext == ZM_SET_CTRL_OFF_SOSM)
        {
            const int iAck = ZMCOMConfg_IsExpectedAck(m_strReceiveCOM, iPos);
            // A partial acknowledgement stops the loop; the records before it are still consumed
            // below.
            if (iAck < 0)
                break;
            if (iAck > 0)
            {
                // The control command is acknowledged; its handler starts the stream anew.
                m_strReceiveCOM.Delete(0, iPos + iAck);
                // Records before the acknowledgement and the acknowledgement itself go together.
                m_iStreamConsumed += iPos + iAck;
                m_iZMCOMConfgFlow = m_iZMCOMConfgFlowNext;
                m_iZMCOMConfgFlowNext = -1;
                ZMCOMConfg_AnalyseAck();
                return;
            }
        }
        const auto recordByte = [this, iPos](int iIndex) { return ByteAt(m_strReceiveCOM, iPos + iIndex); };
        const BYTE ucCounter = recordByte(0);
        // BYTE arithmetic wraps: after counter 255 the next expected is 0.
        bool bMatch = ucCounter == m_ucExpectedCounter;
        if (bMatch)
            m_bDeliverTwice = 0;
        else if (m_bStreamGapInterpolation && ucCounter == static_cast<BYTE>(m_ucExpectedCounter + 1))
        {
            // One record is missing: it is filled in with the mean of its neighbours.
            bMatch = true;
            m_bDeliverTwice = 1;
            ++m_ucExpectedCounter;
        }
        // Values reach the pipeline only while in sync.
        if (bMatch && m_bStreamInSync)
        {
            const int iFirst = TerSend_BytesToInt16(recordByte(1), recordByte(2));
            if (iRecordLength == RECORD_TWO_CHANNELS)
            {
                const int iSecond = TerSend_BytesToInt16(recordByte(3), recordByte(4));
                ZMCOMConfg_DeliverRecord(iFirst, ZMCOMConfg_DigitalInputValue(iSecond));
            }
            else if (bOneChannelIsA)
                ZMCOMConfg_DeliverRecord(iFirst, m_sMeasuredValues.iValueB);
            else
                ZMCOMConfg_DeliverRecord(m_sMeasuredValues.iValueA, ZMCOMConfg_DigitalInputValue(iFirst));
        }
        else if (m_bStreamInSync)
        {
            // The first mismatch stops the stream once; later records are consumed without
            // delivery.
            COM_SendStreamStop();
            m_pDocumentation->Documentation_SetStopTime(_time64(nullptr));
            m_bStreamInSync = 0;
        }
        iPos += iRecordLength;
        // The counter advances for every record, mismatched or not.
        ++m_ucExpectedCounter;
    }
    // Once any record was read, a later acknowledgement is no longer the start's.
    if (iPos > 0)
    {
        m_bStreamAwaitsFirstRecord = false;
        m_strReceiveCOM.Delete(0, iPos);
        m_iStreamConsumed += iPos;
        // The watchdog restarts with the records of each chunk.
        m_pPanel->Panel_SetTimer(TIMER_PANEL_WATCHDOG, TIMER_PANEL_WATCHDOG_MS);
    }
}

void CComPort::ZMCOMConfg_DeliverRecord(int iValueA, int iValueB)
{
    MeasuredValuesStruct& m = m_sMeasuredValues;
    auto deliver = [this]
    {
        // Every value lowers the countdown; at zero or below it reloads, e.g. reload 5 counts 4,
        // 3, 2, 1, 0 and then restarts at 5.
        --m_iDisplayCountdown;
        m_pHost->Frame_ProcessMeasuredValues(0);
        if (m_iDisplayCountdown <= 0)
            m_iDisplayCountdown = m_iDisplayCountdownReload;
    };
    if (m_bDeliverTwice)
    {
        // The missing record is the integer mean of the last and the new value, truncated toward
        // zero: (10 + 13) / 2 = 11, (-3 + 0) / 2 = -1.
        m.iValueA = (m.iValueA + iValueA) / 2;
        m.iValueB = (m.iValueB + iValueB) / 2;
        deliver();
        m_bDeliverTwice = 0;
    }
    // The received record is always delivered after any filled-in one.
    m.iValueA = iValueA;
    m.iValueB = iValueB;
    deliver();
}

// ---- Records nobody asked for

bool CComPort::ZMCOMConfg_IsLookingAtLine(int iState)
{
    // States in which unrequested bytes are checked for a stream; in others
    // ZMCOMConfg_NoteStrayBytes ignores them.
    return iState == ZM_CHECK_IF_QBX_USB_TQ5_CHECK_ADDRESSES ||
           iState == ZM_CHECK_IF_QBX_USB_TQ5_IS_CONNECTED || iState == ZM_START_INIT;
}

// A run of STREAM_RECORDS_MET records of one length (one channel or both) whose counters count up by one:
// line noise and a stray answer hold no such run.
bool CComPort::ZMCOMConfg_HoldsStreamRecords(const CString& str)
{
    for (const int iLength : {RECORD_ONE_CHANNEL, RECORD_TWO_CHANNELS})
    {
        // Offset of the run's last counter from its first: 7 * 5 = 35 for two channels, so 36
        // bytes are needed from iStart.
        const int iLastCounter = (STREAM_RECORDS_MET - 1) * iLength;
        // Every start offset is tried, since records may begin anywhere in the stray bytes.
        for (int iStart = 0; iStart + iLastCounter < str.GetLength(); ++iStart)
        {
            int iRecord = 1;
            // Each counter must be its predecessor plus one, wrapping at 256, iLength bytes
            // further on.
            while (iRecord < STREAM_RECORDS_MET &&
                   ByteAt(str, iStart + iRecord * iLength) ==
                       static_cast<BYTE>(ByteAt(str, iStart + (iRecord - 1) * iLength) + 1))
                ++iRecord;
            if (iRecord == STREAM_RECORDS_MET)
                return true;
        }
    }
    return false;
}

void CComPort::ZMCOMConfg_NoteStrayBytes(const CString& strBytes)
{
    // Once a stream was seen, or outside the checking states, stray bytes are not kept.
    if (m_bStreamOnLine || !ZMCOMConfg_IsLookingAtLine(m_iZMCOMConfgFlow))
        return;
    m_strStrayBytes += strBytes;
    if (!ZMCOMConfg_HoldsStreamRecords(m_strStrayBytes))
    {
        // Only the last 40 bytes are kept, enough for the longest run (8 * 5) begun at the end.
        if (m_strStrayBytes.GetLength() > STRAY_BYTES_KEPT)
            m_strStrayBytes.Delete(0, m_strStrayBytes.GetLength() - STRAY_BYTES_KEPT);
        return;
    }
    // The flag stays until ZMCOMConfg_ForgetStrayBytes; the init handler treats the sensor as not
    // connected.
    m_bStreamOnLine = true;
    m_strStrayBytes.Empty();
    COM_Trace("ZMCOMConfg: Messwerte ohne Anfrage auf der Leitung, Stopp gesendet");
    COM_SendStreamStop();
}

void CComPort::ZMCOMConfg_ForgetStrayBytes()
{
    m_strStrayBytes.Empty();
    m_bStreamOnLine = false;
}

// ---- Rates, resets and scale factors

void CComPort::COM_SetMeasuringRateMode()
{
    // A code outside 0 to 19 leaves the settings unchanged but still reloads the countdown.
    const int iCode = m_pHost->Frame_GetMeasuringRateCode();
    if (iCode >= 0 && iCode < static_cast<int>(std::size(RATE_MODES)))
    {
        const RateMode& mode = RATE_MODES[iCode];
        m_bStreamMode = mode.bStreamMode;
        m_iDisplayCountdownReload = mode.iDisplayCountdownReload;
        // A period of 0 keeps the current polling period.
        if (mode.iPollingPeriod > 0)
            m_iPollingPeriod = mode.iPollingPeriod;
    }
    m_iDisplayCountdown = m_iDisplayCountdownReload;
}

void CComPort::COM_ResetSensorStruct()
{
    // All sensor fields return to their defaults, calibration blocks included.
    m_sSensor = SensorStruct();
}

void CComPort::COM_ResetMeasuredValues()
{
    MeasuredValuesStruct& m = m_sMeasuredValues;
    // Values are zeroed only on the first reset; later resets keep the last values.
    if (!m_bMeasuredValuesResetOnce)
    {
        m.iValueA = 0;
        m.iValueB = 0;
        m_bMeasuredValuesResetOnce = true;
    }
    // The previous values differ from the current ones by 1 and 2, so the next comparison sees a
    // change.
    m.iPrevA = m.iValueA + 1;
    m.iPrevB = m.iValueB + 2;
    // The shown copies differ from what the fields would show now, so that the next refresh writes them: a
    // reset mark is never shown (an unset extreme shows the value).
    auto shown = [](double dValue) { return dValue == -10.0 ? -9.0 : -10.0; };
    // Example: a value of -10 gets a shown copy of -9; any other value gets -10.
    m.dShownValueA = shown(m.dValueA);
    m.dShownValueB = shown(m.dValueB);
    m.dShownTareA = shown(m.dTareA);
    m.dShownTareB = shown(m.dTareB);
    // 1e99 exceeds any real value, so the first value becomes the minimum.
    m.dMinA = m.dMinB = m.dShownMinA = m.dShownMinB = 1e99;
    m.dMaxA = m.dMaxB = m.dShownMaxA = m.dShownMaxB = MeasuredValuesStruct::NO_MAXIMUM;
    // Scale factors are recomputed from the current unit and range.
    COM_UpdateScaleFactors();
}

void CComPort::COM_ResetCalibValues()
{
    for (CalibValuesStruct& c : m_sCalibValues)
    {
        // Both channels return to nothing read, idle.
        c.slOffset = 0;
        c.iRawZero = c.iRawScale = c.iRawCtrl = 0;
        c.iValZero = c.iValScale = c.iValCtrl = 0;
        c.dRawZero = c.dRawScale = c.dRawCtrl = CalibValuesStruct::NOT_READ;
        c.dValZero = c.dValScale = c.dValCtrl = CalibValuesStruct::NOT_READ;
        c.bZeroRead = c.bScaleRead = c.bCtrlRead = 0;
        c.bIdle = 1;
        c.bReserved = 0;
    }
}

void CComPort::COM_ClearCalibIdle()
{
    m_sCalibValues[0].bIdle = m_sCalibValues[1].bIdle = 0;
}

void CComPort::COM_SetCalibIdle()
{
    m_sCalibValues[0].bIdle = m_sCalibValues[1].bIdle = 1;
}

bool CComPort::COM_IsCalibIdle() const
{
    // True when either channel is idle.
    return m_sCalibValues[0].bIdle != 0 || m_sCalibValues[1].bIdle != 0;
}

double CComPort::COM_GetCalibInaccuracy(BYTE* pucInRange, BYTE* pucAdjustment, const double* pdValue,
                                        int iChannel)
{
    const BYTE ucAdjustment = m_sSensor.ucAdjustment;
    double dValue = 0.0;
    // A given value wins over the sensor's calibration blocks.
    if (pdValue)
        dValue = *pdValue;
    else if (ucAdjustment == 2 || ucAdjustment == 3)
    {
        // Adjustment 2 reads the factory block, 3 the user block; any other adjustment without
        // pdValue leaves 0.
        const CalibBlockValues& calib = ucAdjustment == 2 ? m_sSensor.sFactoryCalib : m_sSensor.sUserCalib;
        dValue = iChannel == 1 ? calib.dUncertaintyA : calib.dUncertaintyB;
    }
    if (pucAdjustment)
        *pucAdjustment = ucAdjustment;
    if (pucInRange)
        *pucInRange = dValue > 0.0 && dValue < 5.0 ? 1 : 0;
    return dValue;
}

bool CComPort::COM_IsUserCalibEqualFactoryCalib() const
{
    // Only a sensor with adjustment 3 is compared; it takes all eight fields equal.
    if (m_sSensor.ucAdjustment != 3)
        return false;
    const CalibBlockValues& u = m_sSensor.sUserCalib;
    const CalibBlockValues& f = m_sSensor.sFactoryCalib;
    return u.iGainA == f.iGainA && u.iOffsetA == f.iOffsetA && u.iGainB == f.iGainB &&
           u.iOffsetB == f.iOffsetB && u.iCtrlA == f.iCtrlA && u.iCtrlB == f.iCtrlB &&
           u.iCalib23 == f.iCalib23 && u.iCalib25 == f.iCalib25;
}

void CComPort::COM_UpdateScaleFactors()
{
    for (int iChannel = 0; iChannel < 2; ++iChannel)
    {
        ChannelScaleSource source;
        // A channel without a source or with a zero full-scale count keeps its factors, which also
        // avoids dividing by zero.
        if (!m_pHost->Frame_GetChannelScaleSource(iChannel, source) || source.iFullScaleCount == 0)
            continue;
        const double dRange = iChannel == 0 ? m_sSensor.dRangeA : m_sSensor.dRangeB;
        // Example: unit factor 1, range 10, full scale 20000 gives 0.0005 per count; with the ADU
        // unit the factor is used unchanged.
        double dCountFactor = source.iSelectedUnitStringId == IDS_UNIT_ADU
                                  ? source.dSelectedUnitFactor
                                  : source.dSelectedUnitFactor * dRange / source.iFullScaleCount;
        const double dBaseCountFactor =
            dRange * source.adUnitFactor[TypeClassIndex(source.cTypeClass)] / source.iFullScaleCount;
        // A digital channel B counts 0 or 1 as they are.
        if (iChannel == 1 && ZMCOMConfg_HasDigitalInput())
            dCountFactor = 1.0;
        (iChannel == 0 ? m_sMeasuredValues.dScaleA : m_sMeasuredValues.dScaleB) = dCountFactor;
        m_pHost->Frame_SetChannelScale(iChannel, dCountFactor, dBaseCountFactor);
    }
}

int CComPort::COM_GetTypeClassIndex(int iChannel)
{
    ChannelScaleSource source;
    m_pHost->Frame_GetChannelScaleSource(iChannel, source);
    return TypeClassIndex(source.cTypeClass);
}
