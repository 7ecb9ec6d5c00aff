#include "framework/CProgramWindowsLock.h"

#include "framework/CDockBar.h"
#include "framework/CFrameWnd.h"
#include "framework/CMiniDockFrameWnd.h"
#include "framework/CWinApp.h"

#include <algorithm>

namespace
{
// A plain pointer: thread_local objects with destructors crash mingw-w64 programs at thread exit.
thread_local CProgramWindowsLock* t_pOutermostLock = nullptr;

CFrameWnd* ProgramFrameOf(HWND hWndOwner)
{
    HWND hWndRoot = hWndOwner != nullptr ? ::GetAncestor(hWndOwner, GA_ROOTOWNER) : nullptr;
    auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndRoot));
    if (pFrame == nullptr || pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    return pFrame != nullptr && pFrame->m_hWnd != nullptr ? pFrame : nullptr;
}
} // namespace

CProgramWindowsLock::CProgramWindowsLock(HWND hWndOwner)
    : m_layer(hWndOwner), m_hWndOwnerTop(hWndOwner != nullptr ? ::GetAncestor(hWndOwner, GA_ROOT) : nullptr),
      m_bOwnerTopDisabled(m_hWndOwnerTop != nullptr && !::IsWindowEnabled(m_hWndOwnerTop)),
      m_hWndActive(::GetActiveWindow())
{
    if (t_pOutermostLock == nullptr)
        t_pOutermostLock = this;
    // The frame and its floating frames (the parents of its floating dock bars) also while hidden.
    if (CFrameWnd* pFrame = ProgramFrameOf(hWndOwner))
    {
        Hold(pFrame->m_hWnd);
        for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        {
            auto* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
            if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating)
                Hold(::GetParent(pBar->m_hWnd));
        }
    }
    ::EnumThreadWindows(::GetCurrentThreadId(), HoldTopLevelWindow, reinterpret_cast<LPARAM>(this));
}

CProgramWindowsLock::~CProgramWindowsLock()
{
    if (t_pOutermostLock == this)
        t_pOutermostLock = nullptr;
    // Under Wine a system box or common dialog enables its owner when it ends, also one that was disabled
    // before (by an outer box or dialog, which still needs it so).
    if (m_bOwnerTopDisabled && ::IsWindow(m_hWndOwnerTop))
        ::EnableWindow(m_hWndOwnerTop, FALSE);
    // A window destroyed meanwhile, or one owned elsewhere now (a frame that no longer floats for the
    // frame), is not touched.
    for (const Held& held : m_held)
    {
        if (::IsWindow(held.hWnd) && ::GetWindow(held.hWnd, GW_OWNER) == held.hWndOwner)
            ::EnableWindow(held.hWnd, TRUE);
    }
    RestoreActivation();
}

void CProgramWindowsLock::HoldMadeWindow(HWND hWnd)
{
    if (t_pOutermostLock != nullptr)
        t_pOutermostLock->Hold(hWnd);
}

// Every shown window; of the hidden ones only the program's own (those with an object of the framework),
// not a system's helper window of the thread.
BOOL CALLBACK CProgramWindowsLock::HoldTopLevelWindow(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd) || CWnd::FromHandlePermanent(hWnd) != nullptr)
        reinterpret_cast<CProgramWindowsLock*>(lParam)->Hold(hWnd);
    return TRUE;
}

void CProgramWindowsLock::Hold(HWND hWnd)
{
    if (hWnd == nullptr || hWnd == m_hWndOwnerTop || !::IsWindowEnabled(hWnd) || IsHeld(hWnd))
        return;
    m_held.push_back({hWnd, ::GetWindow(hWnd, GW_OWNER)});
    ::EnableWindow(hWnd, FALSE);
}

bool CProgramWindowsLock::IsHeld(HWND hWnd) const
{
    return std::any_of(m_held.begin(), m_held.end(), [hWnd](const Held& held) { return held.hWnd == hWnd; });
}

// The box or dialog gave the activation to its owner's window, or the system to another one, when it went:
// it goes back to the window that had it before, unless a window made meanwhile has it now.
void CProgramWindowsLock::RestoreActivation() const
{
    const HWND hWndNow = ::GetActiveWindow();
    if (m_hWndActive == nullptr || hWndNow == m_hWndActive || !::IsWindow(m_hWndActive) ||
        !::IsWindowVisible(m_hWndActive) || !::IsWindowEnabled(m_hWndActive))
        return;
    if (hWndNow == nullptr || hWndNow == m_hWndOwnerTop || IsHeld(hWndNow))
        ::SetActiveWindow(m_hWndActive);
}
