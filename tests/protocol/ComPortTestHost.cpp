/*
 * Each engine call to the host is recorded in m_log as "Name args", with deliveries and trace
 * lines kept in their own vectors. Queries are answered from public fields that tests set. The
 * host attaches itself to the engine in every role when constructed and detaches with nulls when
 * destroyed. A few panel reactions call back into the engine: toggling the control signal, the
 * single-shot button, and a connected sensor that is not supported. Timer maps hold an id only
 * while it is armed.
 */
#include "ComPortTestHost.h"

#include "framework/CWinApp.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

CTestComPortHost::CTestComPortHost(CComPort* pEngine) : m_pEngine(pEngine)
{
    // pEngine must be non-null, since it is used at once; in the test frame it is the frame's own
    // CComPort base.
    AttachAll(true);
}

CTestComPortHost::~CTestComPortHost()
{
    AttachAll(false);
}

void CTestComPortHost::AttachAll(bool bAttach)
{
    m_pEngine->COM_AttachHost(bAttach ? this : nullptr);
    m_pEngine->COM_AttachAdjust(bAttach ? this : nullptr);
    m_pEngine->COM_AttachPanel(bAttach ? this : nullptr);
    m_pEngine->COM_AttachStartUp(bAttach ? this : nullptr);
    m_pEngine->COM_AttachConnection(bAttach ? this : nullptr);
    m_pEngine->COM_AttachInfo(bAttach ? this : nullptr);
    m_pEngine->COM_AttachCalib(bAttach ? this : nullptr);
    m_pEngine->COM_AttachDiagnostic(bAttach ? this : nullptr);
    m_pEngine->COM_AttachDocumentation(bAttach ? this : nullptr);
}

int CTestComPortHost::Count(const std::string& strCall) const
{
    // Matches the whole entry or a prefix followed by a blank (rfind at 0 tests for a prefix).
    // Count("Panel_SetTimer") counts "Panel_SetTimer 3" but not "Panel_SetTimerX".
    return static_cast<int>(std::count_if(m_log.begin(), m_log.end(),
                                          [&strCall](const std::string& str)
                                          { return str == strCall || str.rfind(strCall + " ", 0) == 0; }));
}

bool CTestComPortHost::Has(const std::string& strEntry) const
{
    // Unlike Count, the entry must match in full, arguments included.
    return std::find(m_log.begin(), m_log.end(), strEntry) != m_log.end();
}

void CTestComPortHost::ClearLog()
{
    // Only the log, deliveries and traces are cleared; timers, rows, calibration sums and inputs
    // stay.
    m_log.clear();
    m_deliveries.clear();
    m_traces.clear();
}

void CTestComPortHost::Frame_Trace(const CString& strLine)
{
    m_traces.push_back(strLine);
}

void CTestComPortHost::Frame_SetTimer(UINT_PTR nIdEvent, UINT uiElapse)
{
    // Re-arming an id overwrites both its elapse and its arm time; the time comes from
    // Frame_GetTickCount, so it is m_oNow when that is set.
    m_frameTimers[nIdEvent] = uiElapse;
    m_frameTimerArmed[nIdEvent] = Frame_GetTickCount();
    Log("Frame_SetTimer " + std::to_string(nIdEvent));
}

void CTestComPortHost::Frame_KillTimer(UINT_PTR nIdEvent)
{
    // Only the running set is updated: the arm time stays, and the kill is not logged.
    m_frameTimers.erase(nIdEvent);
}

void CTestComPortHost::Frame_WriteDiagnosticLog(const SensorStruct&, const CString& strText1, const CString&)
{
    Log("Frame_WriteDiagnosticLog " + std::string(strText1.GetString()));
}

void CTestComPortHost::Frame_ProcessMeasuredValues(int iReason)
{
    const MeasuredValuesStruct& m = m_pEngine->m_sMeasuredValues;
    // A snapshot taken at the call, including the engine's flow state at that moment.
    m_deliveries.push_back(
        {iReason, m.iValueA, m.iValueB, m_pEngine->COM_GetZMCOMConfgFlow(), m.dRunSeconds});
}

void CTestComPortHost::Frame_ResetCalibLists()
{
    std::fill(std::begin(m_adCalibSum), std::end(m_adCalibSum), 0.0);
    m_iCalibSamples = 0;
    Log("Frame_ResetCalibLists");
}

void CTestComPortHost::Frame_AddCalibSample(double dRawA, double dRawB, double dValueA, double dValueB)
{
    m_adCalibSum[0] += dRawA;
    m_adCalibSum[1] += dRawB;
    m_adCalibSum[2] += dValueA;
    m_adCalibSum[3] += dValueB;
    ++m_iCalibSamples;
}

CalibRingAverages CTestComPortHost::Frame_GetCalibAverages()
{
    CalibRingAverages averages;
    for (int i = 0; i < 4; ++i)
    {
        // Every channel is divided by the same sample count, e.g. sums 10 and 20 over 4 samples
        // give 2.5 and 5. With no samples the result is 0.0, not a division by zero.
        averages.adAverage[i] = m_iCalibSamples ? m_adCalibSum[i] / m_iCalibSamples : 0.0;
        averages.aiCount[i] = m_iCalibSamples;
    }
    return averages;
}

void CTestComPortHost::Frame_SetSoftwareScalingUnit(int iChannel, double, const CString& strUnit)
{
    Log("Frame_SetSoftwareScalingUnit " + std::to_string(iChannel) + " " + strUnit.GetString());
}

bool CTestComPortHost::Frame_GetChannelScaleSource(int iChannel, ChannelScaleSource& source)
{
    // Channel & 1 folds any channel onto index 0 or 1, e.g. channel 3 uses index 1.
    if (!m_abHasScaleSource[iChannel & 1])
        return false;
    source = m_aScaleSource[iChannel & 1];
    return true;
}

void CTestComPortHost::Frame_SetChannelScale(int iChannel, double dCountFactor, double)
{
    // Only the count factor is kept, folded the same way.
    m_adCountFactor[iChannel & 1] = dCountFactor;
}

void CTestComPortHost::Frame_OnMeasureStarting(bool bNewDiagram)
{
    Log(std::string("Frame_OnMeasureStarting ") + (bNewDiagram ? "1" : "0"));
}

void CTestComPortHost::Adjust_GetChannelSelection(bool& bChannelA, bool& bChannelB)
{
    bChannelA = m_bChannelA;
    bChannelB = m_bChannelB;
}

void CTestComPortHost::Adjust_GetLowPassHz(int& iHzA, int& iHzB)
{
    iHzA = m_iLowPassHzA;
    iHzB = m_iLowPassHzB;
}

void CTestComPortHost::Adjust_ShowCurrentValue(int iValueA, int iValueB)
{
    // std::exchange clears the flag as it reads it, so setting it makes exactly one call throw.
    if (std::exchange(m_bShowValueThrows, false))
        throw std::runtime_error("Adjust_ShowCurrentValue failed");
    Log("Adjust_ShowCurrentValue " + std::to_string(iValueA) + " " + std::to_string(iValueB));
}

void CTestComPortHost::Panel_SetTimer(UINT_PTR nIdEvent, UINT uiElapse)
{
    // Only recorded here; the test frame's override also arms the window timer.
    m_panelTimers[nIdEvent] = uiElapse;
    Log("Panel_SetTimer " + std::to_string(nIdEvent));
}

void CTestComPortHost::Panel_KillTimer(UINT_PTR nIdEvent)
{
    m_panelTimers.erase(nIdEvent);
}

void CTestComPortHost::Panel_EndRunning()
{
    m_bRunning = false;
    Log("Panel_EndRunning");
}

bool CTestComPortHost::Panel_TakeControlRequest()
{
    // Read once: the request is cleared, so a second call returns false until a test sets it
    // again.
    const bool bRequest = m_bControlRequest;
    m_bControlRequest = false;
    return bRequest;
}

// The panel switches the control signal to its other state, with the stream variant while it streams.
void CTestComPortHost::Panel_ToggleControlSignal(int iWhy)
{
    Log("Panel_ToggleControlSignal " + std::to_string(iWhy));
    // The LED state last shown by Panel_ShowControlLed picks the direction: LED on switches off,
    // LED off switches on. The SOSM variants are used in the start-measure-SOSM and trigger-active
    // states.
    const int iState = m_pEngine->COM_GetZMCOMConfgFlow();
    const bool bStreaming = iState == ZM_START_MEASURE_SOSM || iState == ZM_TRIGGER_ACTIV;
    if (bStreaming)
        m_bControlLed ? m_pEngine->COM_ZMCOMConfgSetCtrlOffSOSM() : m_pEngine->COM_ZMCOMConfgSetCtrlOnSOSM();
    else
        m_bControlLed ? m_pEngine->COM_ZMCOMConfgSetCtrlOff() : m_pEngine->COM_ZMCOMConfgSetCtrlOn();
}

void CTestComPortHost::Panel_ShowControlLed(bool bOn)
{
    m_bControlLed = bOn;
    Log(std::string("Panel_ShowControlLed ") + (bOn ? "1" : "0"));
}

void CTestComPortHost::Panel_OnSensorConnected()
{
    Log("Panel_OnSensorConnected");
    // The not-supported report gets a copy of the engine's record. The flow is then set to
    // ZM_STOP_MEASURE in either case.
    if (!CComPort::COM_IsCompatibleInterface(m_pEngine->m_sSensor))
        Panel_OnSensorNotSupported(SensorStruct(m_pEngine->m_sSensor));
    m_pEngine->COM_SetZMCOMConfgFlow(ZM_STOP_MEASURE);
}

// The panel tells it by the engine's box.
void CTestComPortHost::Panel_OnSensorNotSupported(const SensorStruct& sSensor)
{
    // The same text is logged and shown in the engine's box, so a test finds one string in both.
    const std::string strEntry = "Panel_OnSensorNotSupported rev " + std::to_string(sSensor.ucStatorRev);
    Log(strEntry);
    m_pEngine->COM_ShowMessage(strEntry.c_str());
}

void CTestComPortHost::Panel_OnBtnSingleShot()
{
    Log("Panel_OnBtnSingleShot");
    // Logged even when ignored during a run; otherwise the mean lists are reset with reason 1
    // before the engine's single shot.
    if (m_bRunning)
        return;
    Frame_ResetMeanLists(1);
    m_pEngine->COM_SingleShot();
}

void CTestComPortHost::Panel_StartMeasureTimer(UINT uiPeriodMs)
{
    // A period of 0 marks the timer as stopped.
    m_iMeasureTimerPeriod = static_cast<int>(uiPeriodMs);
    Log("Panel_StartMeasureTimer " + std::to_string(uiPeriodMs));
}

void CTestComPortHost::Panel_StopMeasureTimer()
{
    m_iMeasureTimerPeriod = 0;
    Log("Panel_StopMeasureTimer");
}

void CTestComPortHost::Connection_BeginRefill()
{
    m_rows.clear();
    Log("Connection_BeginRefill");
}

void CTestComPortHost::Connection_SetPortRow(const CString& strListText, int iRow, int iState, ULONG)
{
    // The list grows to fit the row: row 3 into an empty list gives 4 rows, and rows 0 to 2 keep
    // state -1. Only column 0 and the state are set.
    if (iRow >= static_cast<int>(m_rows.size()))
        m_rows.resize(static_cast<size_t>(iRow) + 1);
    m_rows.at(static_cast<size_t>(iRow)).astrCell[0] = strListText;
    m_rows.at(static_cast<size_t>(iRow)).iState = iState;
}

CString CTestComPortHost::Connection_GetCellText(int iRow, int iColumn)
{
    // at() throws for a row that was never set.
    return m_rows.at(static_cast<size_t>(iRow)).astrCell[iColumn];
}

void CTestComPortHost::Connection_SetCellText(int iRow, int iColumn, const CString& strText)
{
    m_rows.at(static_cast<size_t>(iRow)).astrCell[iColumn] = strText;
}

bool CTestComPortHost::Calib_CalcualteCalibValues(BYTE ucFlag1, BYTE ucFlag2, int& iErrorBits)
{
    // Test error bits are OR-ed in. The yes/no box is used only for flags 1 0 with a question set;
    // otherwise the next queued result is taken, and an empty queue gives false.
    Log("Calib_CalcualteCalibValues " + std::to_string(ucFlag1) + " " + std::to_string(ucFlag2));
    iErrorBits |= m_iCalcErrorBits;
    if (ucFlag1 == 1 && ucFlag2 == 0 && !m_strCalcQuestion.IsEmpty())
        return AfxMessageBox(m_strCalcQuestion, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    if (m_calcResults.empty())
        return false;
    const bool bResult = m_calcResults.front();
    m_calcResults.pop_front();
    return bResult;
}

void CTestComPortHost::Calib_GetBlockValues(int& iCalib23, int& iCalib25)
{
    // Fixed values, whatever the sensor holds.
    iCalib23 = 1000;
    iCalib25 = 2000;
}

void CTestComPortHost::Documentation_SetStopTime(__time64_t tStop)
{
    m_tStopTime = tStop;
    Log("Documentation_SetStopTime");
}
