// Keeps a frame's floating frames disabled with the frame while a modal box or dialog it owns is up:
// those enabled when the lock is taken are disabled, and those of them that still float for the frame
// are enabled again when it is released. A floating frame disabled before (by an outer box too) is
// left as it is.
#pragma once

#include "framework/AfxWin32.h"

#include <vector>

class CFloatingFramesLock
{
public:
    // hWndOwner: the owner of the box or dialog; its top-level window, when that is a frame, counts.
    explicit CFloatingFramesLock(HWND hWndOwner);
    ~CFloatingFramesLock();
    CFloatingFramesLock(const CFloatingFramesLock&) = delete;
    CFloatingFramesLock& operator=(const CFloatingFramesLock&) = delete;

private:
    HWND m_hWndFrame = nullptr;
    std::vector<HWND> m_disabled;
};
