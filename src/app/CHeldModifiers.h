// Ctrl and Shift as the key messages read on the user-interface thread show them: pressed and not let go
// yet. Windows' key state says the same; under Wine a change of the active window takes the key state anew
// from the X keyboard, on which keys given with SendInput are not down, so that Ctrl and Shift can read up
// while their releases are still to be read.
#pragma once

#include "framework/AfxWin32.h"

class CHeldModifiers
{
public:
    CHeldModifiers() = default;
    CHeldModifiers(const CHeldModifiers&) = delete;
    CHeldModifiers& operator=(const CHeldModifiers&) = delete;
    ~CHeldModifiers();

    // Watches the key messages the calling thread reads, in any of its message loops (menus, message boxes
    // and dialogs included), until destroyed; false when the hook cannot be set.
    bool Watch();
    // A key message read: its virtual key and keystroke data (the release bit).
    void Take(WPARAM wVirtualKey, LPARAM lKeyData);
    // The program got the keyboard, or lost it to the thread dwOtherThreadId: while another program has
    // it, that one reads the releases, and nothing is held here; a key message read meanwhile came before
    // the change. Lost to no thread (under Wine the keyboard goes to no window for a moment as a window of
    // the program is shown), no program reads them: what is held stays.
    void SetProgramActive(bool bActive, DWORD dwOtherThreadId);
    // VK_CONTROL or VK_SHIFT down for the key message being read: so in the key state, or held.
    bool IsDown(int iVirtualKey) const;

private:
    static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);

    bool m_bProgramActive = true;
    bool m_bCtrlHeld = false;
    bool m_bShiftHeld = false;
    HHOOK m_hHook = nullptr;
};
