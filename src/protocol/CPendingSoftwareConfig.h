// A write of the sensor's software configuration that was asked for and that no sensor has taken yet: the
// settings it carries, the sensor they are meant for, and the write on its way. It stays until that sensor
// has acknowledged a write of everything asked for, through a run, a loss and the sensor's return; another
// sensor keeps its own settings and the write is dropped.
#pragma once

#include "framework/AfxWin32.h"
#include "protocol/SensorStruct.h"

class CPendingSoftwareConfig
{
public:
    // Asked for in state iState (35 to 38). With the sensor's configuration read (bRead), every software-
    // configuration field of sSensor is kept for that sensor; without one (lost), only its shown bytes are,
    // for the sensor connected last.
    void Ask(int iState, const SensorStruct& sSensor, bool bRead);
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
    // A sensor has been read (sSensor): the one the write is meant for gets the settings asked for back, and
    // the write stays pending (true); another sensor drops it.
    bool TakeOver(SensorStruct& sSensor);

    // The fields of the software-configuration block (all, or the shown bytes only) from one record into
    // another.
    static void CopyFields(const SensorStruct& sFrom, SensorStruct& sTo, bool bAll);

private:
    bool m_bPending = false;
    bool m_bAllFields = false;
    int m_iState = 0;
    ULONG m_ulSerial = 0;
    // The serial number of the sensor connected last (0: none yet).
    ULONG m_ulLastSerial = 0;
    SensorStruct m_sFields;
    int m_iAsked = 0;
    int m_iWritten = -1;
};
