#include "framework/CModalLayer.h"

#include "framework/CCloseGate.h"
#include "framework/CString.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

#include <utility>

namespace
{
thread_local CModalLayer* t_pInnermostLayer = nullptr;

bool IsShownAndEnabled(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd);
}

// The first shown and enabled dialog window (a box, a common dialog) of this thread that hWndOwner owns.
struct DialogSearch
{
    HWND hWndOwner;
    HWND hWndFound = nullptr;
};

BOOL CALLBACK FindOwnedDialog(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<DialogSearch*>(lParam);
    char szClass[8] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (::GetWindow(hWnd, GW_OWNER) != pSearch->hWndOwner || CString(szClass) != "#32770" ||
        !IsShownAndEnabled(hWnd))
        return TRUE;
    pSearch->hWndFound = hWnd;
    return FALSE;
}
} // namespace

CModalLayer::CModalLayer(HWND hWndOwner)
    : m_hWndOwner(hWndOwner != nullptr ? ::GetAncestor(hWndOwner, GA_ROOT) : nullptr),
      m_pOuter(std::exchange(t_pInnermostLayer, this))
{
}

CModalLayer::~CModalLayer()
{
    // Layers live on the stack of their thread: the innermost one always ends first.
    t_pInnermostLayer = m_pOuter;
    CCloseGate::Get().Settle();
}

bool CModalLayer::IsAnyUp()
{
    return t_pInnermostLayer != nullptr;
}

HWND CModalLayer::FrontWindow() const
{
    if (m_hWnd != nullptr)
        return IsShownAndEnabled(m_hWnd) ? m_hWnd : nullptr;
    if (m_hWndOwner == nullptr)
        return nullptr;
    DialogSearch search{m_hWndOwner};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.hWndFound;
}

HWND CModalLayer::GetFront()
{
    for (const CModalLayer* pLayer = t_pInnermostLayer; pLayer != nullptr; pLayer = pLayer->m_pOuter)
    {
        if (HWND hWnd = pLayer->FrontWindow())
            return hWnd;
    }
    // No layer takes input (none is up, or a dialog is under a prompt of its own, which is no layer):
    // the main window while it does, else the enabled window of the thread in front.
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hMainWnd = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
    if (hMainWnd != nullptr && ::IsWindowVisible(hMainWnd))
    {
        if (::IsWindowEnabled(hMainWnd))
            return hMainWnd;
        if (HWND hPopup = ::GetLastActivePopup(hMainWnd); IsShownAndEnabled(hPopup))
            return hPopup;
    }
    HWND hActive = ::GetActiveWindow();
    return IsShownAndEnabled(hActive) ? hActive : nullptr;
}
