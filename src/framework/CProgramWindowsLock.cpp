#include "framework/CProgramWindowsLock.h"

#include "framework/CDockBar.h"
#include "framework/CFrameWnd.h"
#include "framework/CMiniDockFrameWnd.h"
#include "framework/CWinApp.h"

namespace
{
CFrameWnd* ProgramFrameOf(HWND hWndOwner)
{
    HWND hWndRoot = hWndOwner != nullptr ? ::GetAncestor(hWndOwner, GA_ROOTOWNER) : nullptr;
    auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWndRoot));
    if (pFrame == nullptr || pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    return pFrame != nullptr && pFrame->m_hWnd != nullptr ? pFrame : nullptr;
}

// Disables hWnd when it is enabled and not hWndKeep; whether it did.
bool Disable(HWND hWnd, HWND hWndKeep)
{
    if (hWnd == hWndKeep || !::IsWindowEnabled(hWnd))
        return false;
    ::EnableWindow(hWnd, FALSE);
    return true;
}
} // namespace

CProgramWindowsLock::CProgramWindowsLock(HWND hWndOwner)
{
    CFrameWnd* pFrame = ProgramFrameOf(hWndOwner);
    if (pFrame == nullptr)
        return;
    m_hWndFrame = pFrame->m_hWnd;
    // A box or dialog disables its owner's top-level window itself, and enables it before it goes, so
    // that the activation returns there.
    const HWND hWndOwnerTop = hWndOwner != nullptr ? ::GetAncestor(hWndOwner, GA_ROOT) : nullptr;
    m_bFrameDisabled = Disable(m_hWndFrame, hWndOwnerTop);
    // The floating frames are the parents of the frame's floating dock bars.
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating)
        {
            HWND hWndFloating = ::GetParent(pBar->m_hWnd);
            if (Disable(hWndFloating, hWndOwnerTop))
                m_disabled.push_back(hWndFloating);
        }
    }
}

CProgramWindowsLock::~CProgramWindowsLock()
{
    // A window destroyed meanwhile, or a frame that no longer floats for the frame, is not touched.
    for (HWND hWndFloating : m_disabled)
    {
        if (::IsWindow(hWndFloating) && ::GetWindow(hWndFloating, GW_OWNER) == m_hWndFrame)
            ::EnableWindow(hWndFloating, TRUE);
    }
    if (m_bFrameDisabled && ::IsWindow(m_hWndFrame))
        ::EnableWindow(m_hWndFrame, TRUE);
}
