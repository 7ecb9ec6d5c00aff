// What the calibration page and its message dialogs need of the main frame besides the page host: the
// wait cursor, the focus helper of the edit fields and the trace window. The main frame implements it;
// the view hands it to the page before it creates the page, and until then the page and its dialogs
// talk to None(), which does nothing. User-interface thread only.
#pragma once

#include "framework/CString.h"

class CWnd;

class CCalibHost
{
public:
    virtual ~CCalibHost() = default;

    static CCalibHost& None()
    {
        static CCalibHost s_none;
        return s_none;
    }

    virtual void BeginWaitCursorOnce() {}
    virtual void EndWaitCursorOnce() {}
    // The frame's wait cursor is on (the reading dialogs keep it while they are open).
    virtual bool IsWaitCursorOn() { return false; }
    // Gives the edit the focus, selects its text and scrolls the caret into view.
    virtual void FocusEditSelectAll(CWnd* /*pEdit*/) {}
    // One line in the trace window.
    virtual void AddTraceLine(const CString& /*strLine*/) {}
};
