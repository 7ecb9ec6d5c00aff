// The end of a configuration write's exchange: whatever it ends with (its answer, its restart's greeting, a
// refusal, its give-up, a search, a loss or a closed port), the pages and the calibration buttons it took are
// given back; a refusal gives the record, the pages and the bars back what the sensor holds, and is told
// once.
#include "protocol/CComPort.h"

#include "protocol/CComPortAdjustRole.h"
#include "protocol/CComPortCalibRole.h"
#include "protocol/CComPortConnectionRole.h"
#include "protocol/CComPortHost.h"
#include "protocol/CComPortPanelRole.h"
#include "protocol/CComPortStartUpRole.h"
#include "protocol/ComPortHelpers.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolTexts.h"

#include <tuple>

void CComPort::COM_EndWriteExchange()
{
    if (!m_oWriteUnderWay)
        return;
    m_oWriteUnderWay.reset();
    m_bPageSwitchLocked = false;
    m_pCalib->Calib_EnableCalibButtons(m_bSensorReady && COM_IsCompatibleInterface(m_sSensor) ? 1 : 0);
}

// What the write changed, as the sensor holds it: the stored block it patched, and the record's fields it set
// (the serial numbers as that block holds them: the page sets the record's as they are typed).
void CComPort::COM_GiveBackRefusedWrite()
{
    if (!m_oWriteUnderWay)
        return;
    const WriteUnderWay& write = *m_oWriteUnderWay;
    if (write.pstrStored)
        *write.pstrStored = write.strStored;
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

void CComPort::COM_StopRestartTimers()
{
    m_bRestartTimerArmed = false;
    for (const UINT uiTimerId : {TIMER_INACCURACY_RESTART, TIMER_LOW_PASS_RESTART, TIMER_BAUDRATE_RESTART})
        m_pHost->Frame_KillTimer(uiTimerId);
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
