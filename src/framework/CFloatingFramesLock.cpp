/*
 * Disables the floating frames of the top-level frame that contains a window for the lifetime of
 * the object, and re-enables on destruction only those it disabled itself.
 */
#include "framework/CFloatingFramesLock.h"

#include "framework/CDockBar.h"
#include "framework/CFrameWnd.h"

namespace
{
CFrameWnd* TopLevelFrameOf(HWND hWnd)
{
    // Climbs through child windows to the first top-level window; the result is null unless that
    // window is a framework frame.
    while (hWnd != nullptr && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(hWnd));
}
} // namespace

CFloatingFramesLock::CFloatingFramesLock(HWND hWndOwner)
{
    CFrameWnd* pFrame = TopLevelFrameOf(hWndOwner);
    if (pFrame == nullptr)
        return;
    m_hWndFrame = pFrame->m_hWnd;
    // The floating frames are the parents of the frame's floating dock bars.
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        auto* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        if (!pBar->IsDockBar() || !static_cast<CDockBar*>(pBar)->m_bFloating)
            continue;
        HWND hWndFloating = ::GetParent(pBar->m_hWnd);
        // Frames that were already disabled are not recorded, so they stay disabled afterwards.
        if (::IsWindowEnabled(hWndFloating))
        {
            ::EnableWindow(hWndFloating, FALSE);
            m_disabled.push_back(hWndFloating);
        }
    }
}

CFloatingFramesLock::~CFloatingFramesLock()
{
    // A floating frame destroyed meanwhile is not touched.
    for (HWND hWndFloating : m_disabled)
    {
        // A frame is re-enabled only if it still exists and is still owned by the same frame
        // window.
        if (::IsWindow(hWndFloating) && ::GetWindow(hWndFloating, GW_OWNER) == m_hWndFrame)
            ::EnableWindow(hWndFloating, TRUE);
    }
}
