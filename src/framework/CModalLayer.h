// A layer of the calling thread's modal stack: a box or dialog up on the thread, from before its window is
// made until it has gone (the CProgramWindowsLock around every box and dialog makes it one). A dialog of
// DoModal names its window; the window of a box or common dialog is the dialog window its owner has.
// GetFront tells which window a box told now belongs to; the CCloseGate hears when a layer ends.
#pragma once

#include "framework/AfxWin32.h"

class CModalLayer
{
public:
    // hWndOwner: the owner of the box or dialog (null: none).
    explicit CModalLayer(HWND hWndOwner);
    ~CModalLayer();
    CModalLayer(const CModalLayer&) = delete;
    CModalLayer& operator=(const CModalLayer&) = delete;

    void SetWindow(HWND hWnd) { m_hWnd = hWnd; }

    // The window in front of the calling thread's modal stack: the innermost box or dialog that is shown
    // and enabled, else the application's main window while it is shown and enabled, else the enabled
    // window of the thread in front (the main window's last active popup, or the active window); never a
    // disabled window, null when there is none.
    static HWND GetFront();
    // A box or dialog is up on the calling thread.
    static bool IsAnyUp();

private:
    // The layer's window while it is shown and enabled, else null.
    HWND FrontWindow() const;

    HWND m_hWndOwner;
    HWND m_hWnd = nullptr;
    CModalLayer* m_pOuter;
};
