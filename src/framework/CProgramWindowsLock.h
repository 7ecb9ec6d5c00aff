// Holds the program's windows while a modal box or dialog is up, whichever of them owns it (the frame, a
// bar, a floating frame, a popup, a dialog): the program's frame, its floating frames, every other
// top-level window shown on the calling thread (the popups, the dialogs under it) and the thread's hidden
// top-level windows of the program (so one shown under the box is held too) that are enabled when the
// lock is taken are disabled, and so is a floating frame made while a lock is up; those of them still
// there (owned as before) are enabled again when the lock that holds them is released; then the
// activation goes back to the window that had it. A window disabled before (by an outer box too) is left
// as it is, and so is the owner's own top-level window, which the box or dialog disables itself; when
// that one was disabled already, it is disabled again at the release, since a system box or common dialog
// may enable its owner when it ends. The box or dialog is a layer of the thread's modal stack for the
// lock's life.
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CModalLayer.h"

#include <vector>

class CProgramWindowsLock
{
public:
    // hWndOwner: the owner of the box or dialog (null: none). The program's frame is the owner's root
    // owner when that is a frame other than a floating one, else the application's main window.
    explicit CProgramWindowsLock(HWND hWndOwner);
    ~CProgramWindowsLock();
    CProgramWindowsLock(const CProgramWindowsLock&) = delete;
    CProgramWindowsLock& operator=(const CProgramWindowsLock&) = delete;

    // The dialog's window, once made.
    void SetModalWindow(HWND hWnd) { m_layer.SetWindow(hWnd); }

    // A top-level window of the program made now (a floating frame): while a lock is up on the calling
    // thread, the outermost one holds it, disabled until the last box or dialog has gone.
    static void HoldMadeWindow(HWND hWnd);

private:
    struct Held
    {
        HWND hWnd;
        HWND hWndOwner;
    };

    // Disables hWnd when it is enabled and not the owner's top-level window.
    void Hold(HWND hWnd);
    bool IsHeld(HWND hWnd) const;
    void RestoreActivation() const;
    static BOOL CALLBACK HoldTopLevelWindow(HWND hWnd, LPARAM lParam);

    CModalLayer m_layer;
    HWND m_hWndOwnerTop;
    bool m_bOwnerTopDisabled; // when the lock was taken
    HWND m_hWndActive;
    std::vector<Held> m_held;
};
