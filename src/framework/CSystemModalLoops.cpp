#include "framework/CSystemModalLoops.h"

#include "framework/CCloseGate.h"

namespace
{
// The thread's state of the system's loops.
struct ThreadLoops
{
    HHOOK hMessageFilter = nullptr;
    // The window that held the mouse capture when a loop of the system (a scroll bar's tracking, a menu's
    // loop, a move or size) passed a message through the filter last, or null. The loop counts as up while
    // that window holds the capture; the window is forgotten once it loses the capture or goes.
    HWND hWndLoopCapture = nullptr;
    // Watches the messages sent on the thread for either, installed while a window is remembered: in any
    // loop of the system that holds the capture. It costs every message sent meanwhile (measured under Wine:
    // some 0.1 ms, about 200 times a plain send to a framework window).
    HHOOK hCaptureWatch = nullptr;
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

LRESULT CALLBACK CaptureWatch(int nCode, WPARAM wParam, LPARAM lParam);

void WatchCaptureEnd(ThreadLoops& loops)
{
    loops.hCaptureWatch = ::SetWindowsHookExA(WH_CALLWNDPROC, CaptureWatch, nullptr, ::GetCurrentThreadId());
    if (loops.hCaptureWatch == nullptr)
        ::OutputDebugStringA("CSystemModalLoops: no capture watch, a loop's end is seen only when asked\n");
}

void StopWatchingCapture(ThreadLoops& loops)
{
    if (!::UnhookWindowsHookEx(loops.hCaptureWatch))
        ::OutputDebugStringA("CSystemModalLoops: the capture watch cannot be removed\n");
    loops.hCaptureWatch = nullptr;
}

// hWnd holds the capture for a loop (null: no loop holds it); the capture's end is watched for meanwhile.
void RememberLoopCapture(HWND hWnd)
{
    ThreadLoops& loops = Loops();
    loops.hWndLoopCapture = hWnd;
    if (hWnd != nullptr && loops.hCaptureWatch == nullptr)
        WatchCaptureEnd(loops);
    else if (hWnd == nullptr && loops.hCaptureWatch != nullptr)
        StopWatchingCapture(loops);
}

// The loop's window loses the capture (WM_CAPTURECHANGED, sent also on ReleaseCapture) or goes: the loop has
// ended. Wine sends a WM_CAPTURECHANGED that names the window itself when it takes the capture it holds (no
// loss), and none to a window that goes holding the capture. A hook may remove itself while it runs.
LRESULT CALLBACK CaptureWatch(int nCode, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = ::CallNextHookEx(Loops().hCaptureWatch, nCode, wParam, lParam);
    const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode != HC_ACTION || pMsg->hwnd != Loops().hWndLoopCapture)
        return lResult;
    const bool bLost =
        pMsg->message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(pMsg->lParam) != pMsg->hwnd;
    if (bLost || pMsg->message == WM_NCDESTROY)
        RememberLoopCapture(nullptr);
    return lResult;
}

LRESULT CALLBACK MessageFilter(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (IsSystemLoopCode(nCode))
        RememberLoopCapture(::GetCapture());
    return ::CallNextHookEx(Loops().hMessageFilter, nCode, wParam, lParam);
}

// A loop seen by the filter is up while the window that held the capture then still holds it.
bool IsFilteredLoopUp()
{
    const HWND hWnd = Loops().hWndLoopCapture;
    if (hWnd != nullptr && ::GetCapture() == hWnd)
        return true;
    RememberLoopCapture(nullptr);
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
