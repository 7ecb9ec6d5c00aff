// Finding a sensor again without the operator: after a loss the port is closed and a quiet search looks
// for the sensor at once; while none is connected, a watch looks at the machine's ports every 2 s and
// runs a quiet search when a port appears or a watched port opens again, and, while the lost sensor's
// port stays open without a sensor answering as it should (silent, or streaming unasked), after pauses
// that grow from 2 s to 30 s (CPortWatch). The search a device arrival puts off and the watch are one
// mechanism: neither starts a search while a sensor is connected and ready, nor closes the port of one that
// is being connected.
#include "protocol/CComPort.h"

#include "framework/CMessageBoxQueue.h"
#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/ComPortTimers.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr UINT WATCH_PERIOD_MS = 2000;
} // namespace

CString CComPort::COM_PortNameOfKey(const CString& strKey)
{
    CString strName = strKey;
    strName.Trim();
    const int iBlank = strName.Find(' ');
    return iBlank < 0 ? strName : strName.Left(iBlank);
}

bool CComPort::COM_IsSensorReady()
{
    return m_bSensorReady && COM_IsPortOpen();
}

void CComPort::COM_NoteLostPort()
{
    m_bSensorReady = false;
    if (m_strActivePortKey != m_strClosedPortName && !m_strActivePortKey.IsEmpty())
        m_strLostPort = COM_PortNameOfKey(m_strActivePortKey);
}

void CComPort::COM_ShowMessage(const CString& strText)
{
    AfxPostMessageBox(strText, MB_OK);
}

bool CComPort::COM_IsMessageShown()
{
    return CMessageBoxQueue::Get().IsBusy();
}

// A search asked for while boxes were up follows the last one's answer.
void CComPort::COM_OnBoxesAnswered()
{
    if (m_bSearchDeferred && !COM_IsSearchRunning())
        COM_RunDeferredSearchLater();
}

void CComPort::COM_ShowMessageUnlessQuiet(bool bQuiet, const CString& strText)
{
    if (bQuiet)
    {
        COM_Trace("ZMCOMConfg: Suche ohne Bedienung, keine Meldung: " + strText);
        return;
    }
    COM_ShowMessage(strText);
}

void CComPort::COM_ReportUnsupportedInterface(bool bQuiet)
{
    std::vector<CString> found;
    std::vector<CString> told;
    int iReported = -1;
    for (int i = 0; i < PORT_TABLE_SIZE && !COM_Entry(i).strComPort.IsEmpty(); ++i)
    {
        const ComPortStruct& entry = COM_Entry(i);
        if (entry.iTervaneState != ID_PORT_WRONG_DEVICE)
            continue;
        const bool bToldBefore = std::find(m_unsupportedPorts.begin(), m_unsupportedPorts.end(),
                                           entry.strComPort) != m_unsupportedPorts.end();
        if (iReported < 0 && (!bQuiet || !bToldBefore))
            iReported = i;
        found.push_back(entry.strComPort);
        if (bToldBefore)
            told.push_back(entry.strComPort);
    }
    // A port counts as told once its message is: a search that connected a sensor tells nothing, and one
    // message (its sensor's type and an error code) tells one port.
    if (iReported < 0 || COM_IsPortOpen())
    {
        m_unsupportedPorts = std::move(told);
        return;
    }
    const CString& strReported = COM_Entry(iReported).strComPort;
    COM_Trace("ZMCOMConfg: Schnittstelle nicht unterstuetzt: " + strReported);
    // Before a first sensor, the start-up dialog tells that the search found none it supports.
    if (m_bOneTimeInitCheckIfQbxUsbTyp)
    {
        m_unsupportedPorts = std::move(found);
        return;
    }
    if (std::find(told.begin(), told.end(), strReported) == told.end())
        told.push_back(strReported);
    m_unsupportedPorts = std::move(told);
    m_pPanel->Panel_OnSensorNotSupported(COM_Entry(iReported).sSensor);
}

void CComPort::COM_ForgetGonePorts(const std::vector<CString>& present)
{
    const auto gone = [&](const CString& strKey)
    {
        const CString strName = COM_PortNameOfKey(strKey);
        return std::find(present.begin(), present.end(), strName) == present.end() ||
               m_portWatch.IsClosedLostPort(strName);
    };
    std::erase_if(m_unsupportedPorts, gone);
    std::erase_if(m_severalSensorPorts, gone);
}

// Before a first search has found a sensor, the start-up dialog's search is the only one.
void CComPort::COM_SearchAfterLoss()
{
    if (m_bOneTimeInitCheckIfQbxUsbTyp)
        return;
    COM_Trace("ZMCOMConfg: Sensor verloren, Suche ohne Bedienung");
    COM_NoteLostPort();
    if (COM_IsPortOpen())
        COM_ClosePort();
    COM_WatchForSensor();
    COM_StartSearch(CHECK_SEARCH, true);
}

void CComPort::COM_SearchInBackground()
{
    if (COM_IsPortOpen())
    {
        m_bPortListOutdated = true;
        return;
    }
    COM_StartSearch(CHECK_SEARCH, true);
}

void CComPort::COM_RunDeferredSearch()
{
    m_bDeferredSearchArmed = false;
    if (m_bDeferredQuiet && (COM_IsSensorReady() || !COM_IsActionAllowed()))
    {
        COM_Trace("void CComPort::COM_RunDeferredSearch \tSensor verbunden, keine weitere Suche");
        return;
    }
    COM_StartSearch(CHECK_SEARCH, m_bDeferredQuiet);
}

// What to look at: the lost sensor's port and the port whose sensor this search did not find again
// (the one open before it), and the ports that opened in this search's open test.
void CComPort::COM_WatchForSensor()
{
    const CPortWatch::OpensNow opens = [this](const CString& strName) { return COM_PortOpensNow(strName); };
    const std::vector<CString> present = COM_ListPresentPorts();
    m_portWatch.WatchLostPort(m_strLostPort, present, opens);
    if (m_strPortBeforeSearch != m_strClosedPortName)
        m_portWatch.WatchLostPort(COM_PortNameOfKey(m_strPortBeforeSearch), present, opens);
    std::vector<CString> candidates;
    for (int i = 0; i < PORT_TABLE_SIZE && !COM_Entry(i).strComPort.IsEmpty(); ++i)
    {
        const ComPortStruct& entry = COM_Entry(i);
        if (entry.iIsCompatibelToBaudrate[ID_BAUD_115200] == 1 ||
            entry.iIsCompatibelToBaudrate[ID_BAUD_230400] == 1)
            candidates.push_back(COM_PortNameOfKey(entry.strComPort));
    }
    m_portWatch.Remember(present, candidates, opens);
    if (!m_bWatching)
        m_pHost->Frame_SetTimer(TIMER_LINE_SEARCH, WATCH_PERIOD_MS);
    m_bWatching = true;
}

void CComPort::COM_StopWatching()
{
    m_pHost->Frame_KillTimer(TIMER_LINE_SEARCH);
    m_bWatching = false;
    m_portWatch.Forget();
    m_strLostPort.Empty();
}

// Waits while a search, a run (until its last record) or its repeat, a sensor's initialisation or a message
// of the engine runs; ends once a sensor is ready.
void CComPort::COM_OnWatchTick()
{
    if (COM_IsSearchRunning() || m_pPanel->Panel_IsRunOrRepeatUnderWay() || !COM_IsActionAllowed() ||
        COM_IsMessageShown())
        return;
    if (COM_IsSensorReady())
    {
        COM_StopWatching();
        return;
    }
    // A port open without a sensor ready (reopened by the port manager on an arrival) is searched.
    if (!COM_IsPortOpen())
    {
        const std::vector<CString> present = COM_ListPresentPorts();
        const bool bSearch =
            m_portWatch.Look(present, [this](const CString& strName) { return COM_PortOpensNow(strName); });
        COM_ForgetGonePorts(present);
        if (!bSearch)
            return;
    }
    COM_Trace("ZMCOMConfg: Port wieder da, Suche ohne Bedienung");
    COM_StartSearch(CHECK_SEARCH, true);
}
