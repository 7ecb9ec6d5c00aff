// The end of a configuration write's exchange: whatever it ends with (its answer, its restart's greeting, a
// refusal, its give-up, a search, a loss or a closed port), the pages and the calibration buttons it took are
// given back. A refused write gives the record, the pages and the bars back what the sensor holds; a restart
// refused or ignored after its block was taken leaves the block stored, and the configuration is read again
// before the pages are given back. Either is told once.
#include "protocol/CComPort.h"

#include "protocol/CComPortAdjustRole.h"
#include "protocol/CComPortCalibRole.h"
#include "protocol/CComPortConnectionRole.h"
#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/CComPortStartUpRole.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ProtocolTexts.h"

#include <tuple>
#include <utility>

// The pages are locked while a configuration write's exchange or an initialisation holds them.
void CComPort::COM_LockPages()
{
    m_bPageSwitchLocked = m_oWriteUnderWay.has_value() || m_bInitLocksPages;
}

// The pages stay locked while an initialisation holds them.
void CComPort::COM_EndWriteExchange()
{
    const bool bEnded = m_oWriteUnderWay.has_value();
    m_oWriteUnderWay.reset();
    COM_LockPages();
    if (bEnded)
        m_pCalib->Calib_EnableCalibButtons(m_bSensorReady && COM_IsCompatibleInterface(m_sSensor) ? 1 : 0);
}

// What the write changed, as the sensor holds it: the stored block it patched, and the record's fields it set
// (the serial numbers as that block holds them: the page sets the record's as they are typed).
void CComPort::COM_GiveBackRefusedWrite()
{
    if (!m_oWriteUnderWay)
        return;
    COM_GiveBackStoredBlock();
    const WriteUnderWay& write = *m_oWriteUnderWay;
    SensorStruct& s = m_sSensor;
    switch (write.iState)
    {
        case ZM_SET_SERIAL_NUBMER_ROTOR_OPERATION:
            TerSend_ReadSerialNumbers(write.strStored, s.strSerialNoA, s.strSerialNoB);
            break;
        case ZM_CNFG_SET_NEW_BAUDRATE:
        case ZM_CNFG_SET_NEW_LOW_PASS_FILTER:
        {
            const SensorStruct& b = write.sSensor;
            std::tie(s.ucStOp12, s.ucBusAddress, s.ucStOp15Bit0, s.ucBaudCode, s.ucStOp17, s.ucStOp18,
                     s.iLowPassHzA, s.iLowPassHzB) =
                std::tie(b.ucStOp12, b.ucBusAddress, b.ucStOp15Bit0, b.ucBaudCode, b.ucStOp17, b.ucStOp18,
                         b.iLowPassHzA, b.iLowPassHzB);
            break;
        }
        default:
            break;
    }
}

// The stored block the write patched is the sensor's again: a write not taken leaves it as it was.
void CComPort::COM_GiveBackStoredBlock()
{
    if (m_oWriteUnderWay && m_oWriteUnderWay->pstrStored)
        *m_oWriteUnderWay->pstrStored = m_oWriteUnderWay->strStored;
}

void CComPort::COM_StopRestartTimers()
{
    m_bRestartTimerArmed = false;
    for (const UINT uiTimerId : {TIMER_INACCURACY_RESTART, TIMER_LOW_PASS_RESTART, TIMER_BAUDRATE_RESTART})
        m_pHost->Frame_KillTimer(uiTimerId);
}

void CComPort::COM_NoteBlockTaken()
{
    if (!m_oWriteUnderWay)
        return;
    m_oWriteUnderWay->bBlockTaken = true;
    if (m_oWriteUnderWay->iState == ZM_CNFG_SET_NEW_BAUDRATE)
        m_lBaudrateAsked = m_sSensor.ucBaudCode == BAUD_CODE_230400 ? 230400 : 115200;
}

void CComPort::ZMCOMConfg_RestartRefused(const char* pszHow)
{
    COM_Trace(CString("ZMCOMConfg: Neustart vom Sensor ") + pszHow + ", " +
              COM_GetZMStateName(m_iZMCOMConfgFlow) + ", Konfiguration neu gelesen");
    COM_StopRestartTimers();
    m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
    COM_ShowMessage(LoadText(IDS_SETTING_STORED_NOT_APPLIED + m_pHost->Frame_GetLanguageOffset()));
    COM_ReadConfigurationAgain();
}

// The write's exchange ends with the initialisation's end; the answers still owed to its requests stay
// theirs.
void CComPort::COM_ReadConfigurationAgain()
{
    m_bRereading = true;
    m_bInitLocksPages = true;
    COM_LockPages();
    COM_SetExchangeAside();
    COM_SendInitRequest();
}

// The sensor answered the configuration write and then stopped answering: it is lost, as a sensor that stops
// answering any other request.
void CComPort::COM_RereadFailed()
{
    COM_Trace("ZMCOMConfg: Konfiguration nicht wieder gelesen, Sensor verloren");
    m_bRereading = false;
    m_bInitQuiet = false;
    m_pHost->Frame_EndWaitCursor();
    COM_SensorLost();
}

void CComPort::COM_CheckBaudrateTaken(LONG lBaudrate)
{
    const LONG lAsked = std::exchange(m_lBaudrateAsked, 0);
    if (lAsked == 0 || lAsked == lBaudrate)
        return;
    COM_Trace("ZMCOMConfg: Sensor nach dem Baudratenwechsel mit der alten Baudrate gefunden");
    CString strText;
    strText.Format(LoadText(IDS_BAUDRATE_STORED_NOT_APPLIED + m_pHost->Frame_GetLanguageOffset()),
                   static_cast<int>(lBaudrate));
    COM_ShowMessage(strText);
}

void CComPort::ZMCOMConfg_WriteRefused()
{
    const int iState = m_oWriteUnderWay->iState;
    COM_Trace("ZMCOMConfg: Einstellung vom Sensor abgelehnt, " + COM_GetZMStateName(m_iZMCOMConfgFlow));
    COM_GiveBackRefusedWrite();
    COM_StopRestartTimers();
    m_iZMCOMConfgFlow = ZM_STOP_MEASURE;
    COM_EndWriteExchange();
    if (iState == ZM_CNFG_SET_NEW_BAUDRATE)
    {
        m_pStartUp->StartUp_HideSearchProgress();
        m_pConnection->Connection_ClearBaudChangePending();
        COM_RefillConnectionList();
    }
    const int iOffset = m_pHost->Frame_GetLanguageOffset();
    m_pAdjust->Adjust_UpdateControls(iOffset);
    m_pPanel->Panel_OnSensorConnected();
    COM_ShowMessage(LoadText(IDS_SETTING_REFUSED + iOffset));
}
