// What the operator panel needs of the main frame to run a measurement: the status bar, the wait
// cursor, the close that waits for the measurement, the removed port, the value pipeline with the
// measurement state it shares, the frame's recording steps (the value list, the value files and the
// end of a measurement), the lost sensor, the data-received mark of the polling watchdog, the page in
// front, the diagnostic log, the storage side and the measurement's pass/fail result. The main frame
// implements it; the view hands it to the panel before it creates the panel, and until then the panel talks
// to None(), which does nothing, stores nothing and keeps an unattached pipeline. Every call runs on the
// user-interface thread.
#pragma once

#include "framework/CString.h"
#include "measurement/CMeasureDocumentation.h"

class CMeasurementResult;
class CValuePipeline;
struct SensorStruct;

class CPanelHost
{
public:
    virtual ~CPanelHost() = default;

    static CPanelHost& None()
    {
        static CPanelHost s_none;
        return s_none;
    }

    virtual void ShowStatusMessage(int /*iStatusId*/) {}
    virtual void BeginWaitCursorOnce() {}
    virtual void EndWaitCursorOnce() {}
    // A close of the program waits for the running measurement to end.
    virtual bool IsClosePending() { return false; }
    // Something a close may wait for has ended: the close gate decides whether a close kept goes on.
    virtual void TellCloseGate() {}
    // The port of the running measurement was removed (cleared when a measurement starts).
    virtual void SetMeasuredPortRemoved(bool /*bRemoved*/) {}
    // Finishes a stopped measurement: the last pair, the last redraw, the panel's end, a sensor lost
    // meanwhile, the values held for a file and the re-arm of the trigger.
    virtual void OnMeasurementEnd() {}

    virtual CValuePipeline& GetPipeline();
    // The values of the last measurement are no longer held.
    virtual void FreeValueList() {}
    // A measurement starts (mode 0): the value list freed and the output opened.
    virtual bool OpenValueFiles(int /*iMode*/) { return false; }
    // The measurement ended because its values stopped: the last row of its file is left out.
    virtual void SetDropLastPoint(bool /*bDrop*/) {}
    // The measurement begun last has recorded a value pair (for the diagram and its files).
    virtual bool HasRecordedValues() const { return false; }
    // The measurement's pass/fail result, kept for its output: cleared at its start, judged at its stop.
    virtual void KeepMeasurementResult(const CMeasurementResult& /*result*/) {}
    // The connected sensor no longer answers (a running measurement is stopped when bStop).
    virtual void HandleSensorLost(bool /*bStop*/) {}
    // The ModePageId of the page in front.
    virtual int GetActiveMode() const { return 0; }
    // One entry of the sensor's diagnostic log (an empty text: the connection entry).
    virtual void WriteDiagnosticLog(const SensorStruct& /*sSensor*/, const CString& /*strText*/) {}
    virtual CMeasureDocumentation& GetDocumentation() { return CMeasureDocumentation::None(); }
};
