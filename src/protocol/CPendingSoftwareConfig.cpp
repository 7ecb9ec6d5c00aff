#include "protocol/CPendingSoftwareConfig.h"

#include "protocol/SoftwareConfigFields.h"
#include "protocol/ZMState.h"

void CPendingSoftwareConfig::Ask(int iState, const SensorStruct& sSensor, bool bRead)
{
    if (bRead)
    {
        m_ulSerial = sSensor.ulSerialNo;
        m_bAllFields = true;
    }
    else if (!m_bPending)
    {
        m_ulSerial = m_ulLastSerial;
        m_bAllFields = false;
    }
    CopyFields(sSensor, m_sFields, bRead);
    if (!m_bPending || iState != ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS)
        m_iState = iState;
    m_bPending = true;
    ++m_iAsked;
}

void CPendingSoftwareConfig::NoteTaken()
{
    if (m_iWritten == m_iAsked)
        m_bPending = false;
}

bool CPendingSoftwareConfig::TakeOver(SensorStruct& sSensor)
{
    m_ulLastSerial = sSensor.ulSerialNo;
    if (!m_bPending)
        return false;
    if (m_ulSerial == 0 || sSensor.ulSerialNo != m_ulSerial)
    {
        m_bPending = false;
        return false;
    }
    CopyFields(m_sFields, sSensor, m_bAllFields);
    return true;
}

void CPendingSoftwareConfig::CopyFields(const SensorStruct& sFrom, SensorStruct& sTo, bool bAll)
{
    if (bAll)
        SoftwareConfigFields(sTo) = SoftwareConfigFields(sFrom);
    else
        SoftwareConfigShownFields(sTo) = SoftwareConfigShownFields(sFrom);
}
