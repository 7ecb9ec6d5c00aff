/*
 * Keeps a record of whether Ctrl and Shift are down by hooking the key messages that the
 * user-interface thread reads. Watch installs a thread hook whose static procedure forwards each
 * read message, through t_pWatching, to Take. SetProgramActive clears the record when another
 * thread gets the keyboard, and IsDown answers from the record or from Windows' key state.
 */
#include "app/CHeldModifiers.h"

namespace
{
thread_local CHeldModifiers* t_pWatching = nullptr;
}

CHeldModifiers::~CHeldModifiers()
{
    if (m_hHook != nullptr)
        ::UnhookWindowsHookEx(m_hHook);
    if (t_pWatching == this)
        t_pWatching = nullptr;
}

bool CHeldModifiers::Watch()
{
    t_pWatching = this;
    m_hHook = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardProc, nullptr, ::GetCurrentThreadId());
    return m_hHook != nullptr;
}

LRESULT CALLBACK CHeldModifiers::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // HC_ACTION: the message is taken from the queue (HC_NOREMOVE: only looked at).
    if (nCode == HC_ACTION)
        t_pWatching->Take(wParam, lParam);
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void CHeldModifiers::Take(WPARAM wVirtualKey, LPARAM lKeyData)
{
    // While the program lacks the keyboard, every message counts as a release; otherwise a clear
    // KF_UP bit means pressed.
    const bool bDown = m_bProgramActive && (HIWORD(lKeyData) & KF_UP) == 0;
    if (wVirtualKey == VK_CONTROL)
        m_bCtrlHeld = bDown;
    else if (wVirtualKey == VK_SHIFT)
        m_bShiftHeld = bDown;
}

void CHeldModifiers::SetProgramActive(bool bActive, DWORD dwOtherThreadId)
{
    // Lost to no thread: the held keys are kept, and even m_bProgramActive stays as it was.
    if (!bActive && dwOtherThreadId == 0)
        return;
    m_bProgramActive = bActive;
    if (bActive)
        return;
    m_bCtrlHeld = false;
    m_bShiftHeld = false;
}

bool CHeldModifiers::IsDown(int iVirtualKey) const
{
    const bool bHeld = iVirtualKey == VK_CONTROL ? m_bCtrlHeld : iVirtualKey == VK_SHIFT && m_bShiftHeld;
    // GetKeyState is negative when the key's high bit is set, so either source saying down is
    // enough.
    return bHeld || ::GetKeyState(iVirtualKey) < 0;
}
