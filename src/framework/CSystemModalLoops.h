// The modal loops the system runs inside a call for windows of the calling thread: a popup menu tracked by
// CMenu::TrackPopupMenu, a menu loop told to a window (its menu bar's, its system menu's, a popup's that
// another tracks for it) and a move or size of a window. Each is up from its start until it ends or its
// window goes, and counts once; the CCloseGate asks IsAnyUp and hears when one ends.
#pragma once

#include "framework/AfxWin32.h"

class CSystemModalLoops
{
public:
    // Holds the popup tracked for hWndOwner from the call to its return: its loop is up also when it tells
    // its owner nothing (TPM_NONOTIFY), and the WM_ENTERMENULOOP it tells adds no second loop.
    class CTrackedPopup
    {
    public:
        explicit CTrackedPopup(HWND hWndOwner);
        ~CTrackedPopup();
        CTrackedPopup(const CTrackedPopup&) = delete;
        CTrackedPopup& operator=(const CTrackedPopup&) = delete;

    private:
        HWND m_hWndOwner;
    };

    // A message to hWnd, before its handler: WM_ENTERMENULOOP and WM_ENTERSIZEMOVE begin a loop of hWnd,
    // WM_EXITMENULOOP and WM_EXITSIZEMOVE end it, and WM_NCDESTROY ends the loops told to hWnd (no exit
    // comes for a window gone inside its loop).
    static void OnWindowMessage(HWND hWnd, UINT nMsg, WPARAM wParam);
    // A loop is up on the calling thread.
    static bool IsAnyUp();
};
