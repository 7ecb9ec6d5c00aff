#include "framework/CSystemModalLoops.h"

#include "framework/CCloseGate.h"

namespace
{
// The thread's state of the system's loops.
struct ThreadLoops
{
    HHOOK hMessageFilter = nullptr;
    // The window that held the mouse capture when a loop passed a message through the filter last: such a
    // loop (a scroll bar's tracking) holds the capture until it ends.
    HWND hWndLoopCapture = nullptr;
    UINT_PTR nEndCheckTimer = 0;
};

// A plain pointer: thread_local objects with destructors crash mingw-w64 programs at thread exit.
thread_local ThreadLoops* t_pLoops = nullptr;

ThreadLoops& Loops()
{
    if (t_pLoops == nullptr)
        t_pLoops = new ThreadLoops;
    return *t_pLoops;
}

// The thread's GUI state during a menu's loop (any menu, also one a control tracks for itself) and a move or
// size. Wine 8 reports GUI_INMENUMODE alone for a popup, the system menu and a control's menu (no
// GUI_POPUPMENUMODE or GUI_SYSTEMMENUMODE), and GUI_INMOVESIZE for a move.
constexpr DWORD kLoopStates = GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE;

// How often the end of a loop that holds a close is checked.
constexpr UINT kEndCheckMs = 50;

bool IsInLoopState()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetCurrentThreadId(), &info))
    {
        ::OutputDebugStringA("CSystemModalLoops: the thread's GUI state cannot be read\n");
        return false;
    }
    return (info.flags & kLoopStates) != 0;
}

// Filter codes of the system's own loops: a menu's, a scroll bar's, the window switch and the others the
// system has below the programs' codes (MSGF_USER). A dialog's and a box's loops stay out: the framework
// counts those it runs (CModalLayer), and a dialog's keyboard handling may pass the filter from the
// framework's own loops. Wine 8 passes every message that a scroll bar's tracking takes (MSGF_SCROLLBAR),
// timers and posted messages included, and those of a menu's loop (MSGF_MENU) and of a move (code 4).
bool IsSystemLoopCode(int nCode)
{
    return nCode >= MSGF_MENU && nCode < MSGF_USER;
}

LRESULT CALLBACK MessageFilter(int nCode, WPARAM wParam, LPARAM lParam)
{
    ThreadLoops& loops = Loops();
    if (IsSystemLoopCode(nCode))
        loops.hWndLoopCapture = ::GetCapture();
    return ::CallNextHookEx(loops.hMessageFilter, nCode, wParam, lParam);
}

// A loop seen by the filter is up while the window that held the capture then still holds it.
bool IsFilteredLoopUp()
{
    ThreadLoops& loops = Loops();
    if (loops.hWndLoopCapture != nullptr && ::GetCapture() == loops.hWndLoopCapture)
        return true;
    loops.hWndLoopCapture = nullptr;
    return false;
}

void CALLBACK CheckLoopsEnded(HWND, UINT, UINT_PTR nIDEvent, DWORD)
{
    if (CSystemModalLoops::IsAnyUp())
        return;
    ::KillTimer(nullptr, nIDEvent);
    Loops().nEndCheckTimer = 0;
    CCloseGate::Get().Settle();
}
} // namespace

void CSystemModalLoops::WatchThread()
{
    ThreadLoops& loops = Loops();
    if (loops.hMessageFilter != nullptr)
        return;
    // Ends with the thread.
    loops.hMessageFilter = ::SetWindowsHookExA(WH_MSGFILTER, MessageFilter, nullptr, ::GetCurrentThreadId());
    if (loops.hMessageFilter == nullptr)
        ::OutputDebugStringA("CSystemModalLoops: no message filter, a scroll bar's tracking is not seen\n");
}

bool CSystemModalLoops::IsAnyUp()
{
    return IsInLoopState() || IsFilteredLoopUp();
}

void CSystemModalLoops::SettleGateAtTheEnd()
{
    ThreadLoops& loops = Loops();
    if (loops.nEndCheckTimer != 0)
        return;
    loops.nEndCheckTimer = ::SetTimer(nullptr, 0, kEndCheckMs, CheckLoopsEnded);
    if (loops.nEndCheckTimer == 0)
        ::OutputDebugStringA(
            "CSystemModalLoops: no timer, a close that waits for a loop of the system stays\n");
}
