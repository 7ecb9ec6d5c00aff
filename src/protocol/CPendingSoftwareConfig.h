// A write of the sensor's software configuration that was asked for and that no sensor has taken yet: the
// settings it carries, the sensor they are meant for, and the write on its way. It stays until that sensor
// has acknowledged a write of everything asked for, through a run, a loss, an exit (the frame stores it) and
// the sensor's return; another sensor keeps its own settings and the write is dropped. A sensor is known by
// its serial number; one whose serial number reads 0 by the port it was on and its kind.
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CString.h"
#include "protocol/SensorStruct.h"

struct PendingSoftwareConfigStruct;

class CPendingSoftwareConfig
{
public:
    // Asked for in state iState (35 to 38). With the sensor's configuration read (bRead), every software-
    // configuration field of sSensor is kept for that sensor, on port strPort; without one (lost), only its
    // shown bytes are, for the sensor connected last.
    void Ask(int iState, const SensorStruct& sSensor, bool bRead, const CString& strPort);
    bool IsPending() const { return m_bPending; }
    // The state of the write: a scaling write asked for keeps its state through later display writes.
    int GetState() const { return m_iState; }
    // The write goes out now, with everything asked for so far.
    void NoteWritten() { m_iWritten = m_iAsked; }
    // A write of everything asked for so far has gone out and is not answered yet.
    bool IsOnItsWay() const { return m_bPending && m_iWritten == m_iAsked; }
    // The sensor acknowledged the write: done, unless more was asked for since it went out.
    void NoteTaken();
    // The sensor refused the write: it will not take it.
    void Drop() { m_bPending = false; }
    // A sensor has been read (sSensor, on port strPort): the one the write is meant for gets the settings
    // asked for back, and the write stays pending (true); another sensor drops it.
    bool TakeOver(SensorStruct& sSensor, const CString& strPort);
    // Before any sensor has been read, the sensor connected last is the last session's (its serial number, as
    // stored at its exit); one whose serial number reads 0 cannot be told from another of its kind by what is
    // stored, and is nobody's.
    void KnowLastSession(ULONG ulSerialNo);

    // The write pending, as the frame stores it at exit (check ints left to the frame); false, and the
    // record untouched, when none is.
    bool Store(PendingSoftwareConfigStruct& record) const;
    // A stored write, its check ints tested, pending again as asked for and not yet written; a record that
    // holds no software-configuration write leaves nothing pending (false).
    bool Load(const PendingSoftwareConfigStruct& record);

    // The fields of the software-configuration block (all, or the shown bytes only) from one record into
    // another.
    static void CopyFields(const SensorStruct& sFrom, SensorStruct& sTo, bool bAll);

private:
    struct Identity
    {
        ULONG ulSerialNo = 0;
        CString strPort;
        int iStHeaderNo = 0;
        BYTE ucStatorType = 0;
        BYTE ucTypeClassA = 0;
        BYTE ucTypeClassB = 0;
        int iRangeCodeA = 0;
        int iRangeCodeB = 0;

        // Of a sensor record, or of the stored record (the same field names).
        template <class Record> static Identity Of(const Record& r, const CString& strPort)
        {
            return {.ulSerialNo = r.ulSerialNo,
                    .strPort = strPort,
                    .iStHeaderNo = r.iStHeaderNo,
                    .ucStatorType = r.ucStatorType,
                    .ucTypeClassA = r.ucTypeClassA,
                    .ucTypeClassB = r.ucTypeClassB,
                    .iRangeCodeA = r.iRangeCodeA,
                    .iRangeCodeB = r.iRangeCodeB};
        }
        bool operator==(const Identity&) const = default;
    };
    bool IsMeantFor(const Identity& sensor) const;

    bool m_bPending = false;
    bool m_bAllFields = false;
    int m_iState = 0;
    // The sensor the write is meant for, and the sensor connected last (none yet: nobody's).
    Identity m_sensor;
    Identity m_lastSensor;
    SensorStruct m_sFields;
    int m_iAsked = 0;
    int m_iWritten = -1;
};
