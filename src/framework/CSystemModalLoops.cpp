#include "framework/CSystemModalLoops.h"

#include "framework/CCloseGate.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace
{
enum class SystemLoopKind
{
    TrackedPopup, // held by the CMenu::TrackPopupMenu call
    Menu,         // told by WM_ENTERMENULOOP / WM_EXITMENULOOP
    SizeMove,     // told by WM_ENTERSIZEMOVE / WM_EXITSIZEMOVE
};

struct SystemLoop
{
    HWND hWnd;
    SystemLoopKind kind;
};

// A plain pointer: thread_local objects with destructors crash mingw-w64 programs at thread exit.
thread_local std::vector<SystemLoop>* t_pSystemLoops = nullptr;

std::vector<SystemLoop>& SystemLoops()
{
    if (t_pSystemLoops == nullptr)
        t_pSystemLoops = new std::vector<SystemLoop>;
    return *t_pSystemLoops;
}

bool HasSystemLoop(HWND hWnd, SystemLoopKind kind)
{
    const std::vector<SystemLoop>& loops = SystemLoops();
    return std::any_of(loops.begin(), loops.end(),
                       [&](const SystemLoop& loop) { return loop.hWnd == hWnd && loop.kind == kind; });
}

// A loop told again for the same window is the one already up.
void BeginToldSystemLoop(HWND hWnd, SystemLoopKind kind)
{
    if (!HasSystemLoop(hWnd, kind))
        SystemLoops().push_back({hWnd, kind});
}

void EndToldSystemLoops(HWND hWnd, std::initializer_list<SystemLoopKind> kinds)
{
    const auto nEnded =
        std::erase_if(SystemLoops(), [&](const SystemLoop& loop)
                      { return loop.hWnd == hWnd && std::ranges::find(kinds, loop.kind) != kinds.end(); });
    if (nEnded > 0)
        CCloseGate::Get().Settle();
}
} // namespace

CSystemModalLoops::CTrackedPopup::CTrackedPopup(HWND hWndOwner) : m_hWndOwner(hWndOwner)
{
    SystemLoops().push_back({hWndOwner, SystemLoopKind::TrackedPopup});
}

// A popup tracked from inside another's loop returns first: the last one held for the owner ends.
CSystemModalLoops::CTrackedPopup::~CTrackedPopup()
{
    std::vector<SystemLoop>& loops = SystemLoops();
    const auto it =
        std::find_if(loops.rbegin(), loops.rend(),
                     [&](const SystemLoop& loop)
                     { return loop.hWnd == m_hWndOwner && loop.kind == SystemLoopKind::TrackedPopup; });
    if (it != loops.rend())
        loops.erase(std::next(it).base());
    CCloseGate::Get().Settle();
}

void CSystemModalLoops::OnWindowMessage(HWND hWnd, UINT nMsg, WPARAM wParam)
{
    switch (nMsg)
    {
        case WM_ENTERMENULOOP:
            // wParam TRUE: a popup's loop, already up when CMenu tracks it for hWnd.
            if (!(wParam && HasSystemLoop(hWnd, SystemLoopKind::TrackedPopup)))
                BeginToldSystemLoop(hWnd, SystemLoopKind::Menu);
            break;
        case WM_EXITMENULOOP:
            EndToldSystemLoops(hWnd, {SystemLoopKind::Menu});
            break;
        case WM_ENTERSIZEMOVE:
            BeginToldSystemLoop(hWnd, SystemLoopKind::SizeMove);
            break;
        case WM_EXITSIZEMOVE:
            EndToldSystemLoops(hWnd, {SystemLoopKind::SizeMove});
            break;
        case WM_NCDESTROY:
            EndToldSystemLoops(hWnd, {SystemLoopKind::Menu, SystemLoopKind::SizeMove});
            break;
        default:
            break;
    }
}

bool CSystemModalLoops::IsAnyUp()
{
    return t_pSystemLoops != nullptr && !t_pSystemLoops->empty();
}
