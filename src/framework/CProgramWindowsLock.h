// Keeps the program's frame and its floating frames disabled while a modal box or dialog is up, whichever
// of the program's windows owns it (the frame, a bar, a floating frame, a popup): those enabled when the
// lock is taken are disabled, and those of them that are still there (the floating frames: still floating
// for the frame) are enabled again when it is released. A window disabled before (by an outer box too) is
// left as it is, and so is the owner's own top-level window, which the box or dialog disables itself.
#pragma once

#include "framework/AfxWin32.h"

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

private:
    HWND m_hWndFrame = nullptr;
    bool m_bFrameDisabled = false;
    std::vector<HWND> m_disabled; // floating frames
};
