// What the diagram pane needs of the main frame beyond what every pane needs: the measurement settings
// record, the connected sensor's digital input, the output format of the measurement it shows, the diagram
// bar and whether it is shown, the status bar, the wait cursor, the panel's Start and Stop and its re-arm of
// the trigger, the close that waits for the measurement, the removed port, and the storage side
// (documentation settings and the frame's diagram output). The main frame implements it and hands itself to
// the pane as soon as the diagram bar has made it; until then the pane talks to None(), which does nothing,
// stores nothing and has no bar. User-interface thread only.
#pragma once

#include "measurement/CDiagramOutput.h"
#include "measurement/CMeasureDocumentation.h"
#include "measurement/CPaneHost.h"

class CMeasurementFormat;
class CWnd;
struct MeasureAdjustStruct;

class CDiagramPaneHost : public CPaneHost
{
public:
    static CDiagramPaneHost& None()
    {
        static CDiagramPaneHost s_none;
        return s_none;
    }

    // The measurement settings record; null while the settings page is not there.
    virtual const MeasureAdjustStruct* GetMeasureAdjust() { return nullptr; }
    // Channel B is the digital input of the interface.
    virtual bool HasDigitalInputB() { return false; }
    // The output format of the measurement whose values the diagram holds; null while it holds none.
    virtual const CMeasurementFormat* GetMeasurementFormat() { return nullptr; }
    // The diagram bar; null without one.
    virtual CWnd* GetDiagramBar() { return nullptr; }
    // The diagram bar is shown (its state in the view record is 1).
    virtual bool IsDiagramBarShown() { return false; }
    virtual void ShowStatusMessage(int /*iStatusId*/) {}
    virtual void EndWaitCursorOnce() {}
    virtual void FocusPanelStart() {}
    // A running measurement ends as the panel's Stop ends it.
    virtual void StopMeasurement() {}
    virtual bool IsMeasuredPortRemoved() { return false; }
    // A close of the program waits for the measurement's output.
    virtual bool IsClosePending() { return false; }
    // Something a close may wait for has ended: the close gate decides whether a close kept goes on.
    virtual void TellCloseGate() {}
    virtual void RearmTriggerAfterStorage() {}
    // A file of the measurement's output (here its picture) could not be written: its trigger is not
    // repeated.
    virtual void MarkOutputFailed() {}
    virtual CMeasureDocumentation& GetDocumentation() { return CMeasureDocumentation::None(); }
    virtual CDiagramOutput& GetDiagramOutput() { return CDiagramOutput::None(); }
};
