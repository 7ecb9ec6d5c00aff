/*
 * Holds one software-configuration write until the sensor it is meant for has taken it. Ask
 * records the settings and the target sensor, NoteWritten and NoteTaken compare counters to tell
 * whether the acknowledged write covered every ask, and TakeOver hands the settings to a sensor
 * that has just been read. Store and Load move the pending write to and from a fixed-size record.
 * They walk a byte cursor through the tuple of field references that SoftwareConfigFields yields,
 * in the same order both ways.
 */
#include "protocol/CPendingSoftwareConfig.h"

#include "protocol/PendingSoftwareConfigStruct.h"
#include "protocol/SoftwareConfigFields.h"
#include "protocol/ZMState.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace
{
// Unit texts take exactly this many bytes in the stored record: shorter ones are zero-filled,
// longer ones are cut.
constexpr int STORED_UNIT_TEXT_BYTES = 5;

// The bytes a field takes in the stored record.
template <class T> constexpr UINT StoredFieldBytes()
{
    if constexpr (std::is_same_v<T, CString>)
        return STORED_UNIT_TEXT_BYTES;
    else
        return sizeof(T);
}

template <class Fields> struct StoredFieldsWidth;
// Sums the stored width over the tuple of references; remove_const lets a const CString reference
// still count as a unit text.
template <class... T> struct StoredFieldsWidth<std::tuple<T&...>>
{
    static constexpr UINT value = (StoredFieldBytes<std::remove_const_t<T>>() + ...);
};
// A field added to SoftwareConfigFields without the stored bytes growing breaks the build instead
// of shifting every later field in stored records.
static_assert(StoredFieldsWidth<decltype(SoftwareConfigFields(std::declval<SensorStruct&>()))>::value ==
                  SOFTWARE_CONFIG_STORED_BYTES,
              "the stored fields fill their bytes");

// A unit text as the block's writer takes it: trimmed, its first five characters, zero-filled.
void PutStoredField(BYTE*& pucTo, const CString& strText)
{
    CString strTrimmed = strText;
    strTrimmed.Trim();
    const size_t nLength =
        std::min<size_t>(static_cast<size_t>(strTrimmed.GetLength()), STORED_UNIT_TEXT_BYTES);
    // Zeroing first leaves a 3-character text with zeros in bytes 3 and 4, which GetStoredField
    // reads as its end; a 5-character text has no zero and is read back whole.
    std::memset(pucTo, 0, STORED_UNIT_TEXT_BYTES);
    std::memcpy(pucTo, strTrimmed.GetString(), nLength);
    pucTo += STORED_UNIT_TEXT_BYTES;
}

// Other fields are copied raw, in the machine's own layout and byte order.
template <class T> void PutStoredField(BYTE*& pucTo, const T& value)
{
    std::memcpy(pucTo, &value, sizeof(T));
    pucTo += sizeof(T);
}

void GetStoredField(const BYTE*& pucFrom, CString& strText)
{
    const char* pch = reinterpret_cast<const char*>(pucFrom);
    // The text ends at the first zero byte or after five bytes, whichever comes first.
    strText = CString(pch, static_cast<int>(std::find(pch, pch + STORED_UNIT_TEXT_BYTES, '\0') - pch));
    pucFrom += STORED_UNIT_TEXT_BYTES;
}

template <class T> void GetStoredField(const BYTE*& pucFrom, T& value)
{
    std::memcpy(&value, pucFrom, sizeof(T));
    pucFrom += sizeof(T);
}

bool IsSoftwareConfigWriteState(int iState)
{
    // Load accepts only states in this range, so a record holding anything else revives nothing.
    return iState >= ZM_CNFG_SW_CONFIG_SET_SCALING_A && iState <= ZM_CNFG_SW_CONFIG_DELETE_BLOCK;
}
} // namespace

// A serial number names one sensor; without one, the same port and the same kind do.
bool CPendingSoftwareConfig::IsMeantFor(const Identity& sensor) const
{
    if (m_sensor.ulSerialNo != 0)
        return sensor.ulSerialNo == m_sensor.ulSerialNo;
    // With no serial number and no port, no sensor matches, and TakeOver drops the write.
    return !m_sensor.strPort.IsEmpty() && sensor == m_sensor;
}

void CPendingSoftwareConfig::Ask(int iState, const SensorStruct& sSensor, bool bRead, const CString& strPort)
{
    // After a read, the full field set is kept for the sensor just read. Without one, the first
    // ask targets the sensor connected last, and later asks keep the target and field set of the
    // first.
    if (bRead)
    {
        m_sensor = Identity::Of(sSensor, strPort);
        m_bAllFields = true;
    }
    else if (!m_bPending)
    {
        m_sensor = m_lastSensor;
        m_bAllFields = false;
    }
    CopyFields(sSensor, m_sFields, bRead);
    // While a write is pending, an ask in the EXPSTN_CONFIGS state leaves the pending state as it
    // is.
    if (!m_bPending || iState != ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS)
        m_iState = iState;
    m_bPending = true;
    // Each ask moves m_iAsked past the NoteWritten snapshot. For example, with asked at 2 and
    // written at 2, a third ask makes 3 against 2, so NoteTaken keeps the write pending.
    ++m_iAsked;
}

void CPendingSoftwareConfig::NoteTaken()
{
    if (m_iWritten == m_iAsked)
        m_bPending = false;
}

void CPendingSoftwareConfig::KnowLastSession(ULONG ulSerialNo)
{
    // Only fills a last sensor that is still empty; a serial number of 0 leaves it nobody's.
    if (ulSerialNo != 0 && m_lastSensor == Identity{})
        m_lastSensor.ulSerialNo = ulSerialNo;
}

bool CPendingSoftwareConfig::TakeOver(SensorStruct& sSensor, const CString& strPort)
{
    // Every sensor read becomes the last sensor, even with nothing pending, so a later ask without
    // a read targets it.
    m_lastSensor = Identity::Of(sSensor, strPort);
    if (!m_bPending)
        return false;
    if (!IsMeantFor(m_lastSensor))
    {
        m_bPending = false;
        return false;
    }
    CopyFields(m_sFields, sSensor, m_bAllFields);
    return true;
}

bool CPendingSoftwareConfig::Store(PendingSoftwareConfigStruct& record) const
{
    if (!m_bPending)
        return false;
    // The whole record is zeroed first, so the port, copied to at most STORED_PORT_NAME_BYTES - 1
    // bytes, always ends in a zero.
    record = {};
    record.iState = m_iState;
    record.bAllFields = m_bAllFields ? 1 : 0;
    record.ucStatorType = m_sensor.ucStatorType;
    record.ucTypeClassA = m_sensor.ucTypeClassA;
    record.ucTypeClassB = m_sensor.ucTypeClassB;
    record.ulSerialNo = m_sensor.ulSerialNo;
    record.iStHeaderNo = m_sensor.iStHeaderNo;
    record.iRangeCodeA = m_sensor.iRangeCodeA;
    record.iRangeCodeB = m_sensor.iRangeCodeB;
    std::memcpy(
        record.szPort, m_sensor.strPort.GetString(),
        std::min<size_t>(static_cast<size_t>(m_sensor.strPort.GetLength()), STORED_PORT_NAME_BYTES - 1));
    BYTE* pucTo = record.aucFields;
    std::apply([&](const auto&... field) { (PutStoredField(pucTo, field), ...); },
               SoftwareConfigFields(m_sFields));
    return true;
}

bool CPendingSoftwareConfig::Load(const PendingSoftwareConfigStruct& record)
{
    // Cleared first, so a rejected record leaves nothing pending.
    m_bPending = false;
    if (!IsSoftwareConfigWriteState(record.iState) || record.bAllFields > 1)
        return false;
    m_iState = record.iState;
    m_bAllFields = record.bAllFields != 0;
    const char* pszPort = record.szPort;
    const char* pszPortEnd = std::find(pszPort, pszPort + STORED_PORT_NAME_BYTES, '\0');
    m_sensor = Identity::Of(record, CString(pszPort, static_cast<int>(pszPortEnd - pszPort)));
    const BYTE* pucFrom = record.aucFields;
    std::apply([&](auto&... field) { (GetStoredField(pucFrom, field), ...); },
               SoftwareConfigFields(m_sFields));
    m_bPending = true;
    // The loaded write counts as asked but not written, so IsOnItsWay stays false until
    // NoteWritten.
    ++m_iAsked;
    return true;
}

void CPendingSoftwareConfig::CopyFields(const SensorStruct& sFrom, SensorStruct& sTo, bool bAll)
{
    if (bAll)
        SoftwareConfigFields(sTo) = SoftwareConfigFields(sFrom);
    else
        SoftwareConfigShownFields(sTo) = SoftwareConfigShownFields(sFrom);
}
