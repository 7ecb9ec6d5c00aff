#include "framework/CCloseGate.h"

#include "framework/CMessageBoxQueue.h"
#include "framework/CModalLayer.h"
#include "framework/CSystemModalLoops.h"
#include "framework/CWorkUnderWay.h"

#include <algorithm>

namespace
{
// A plain pointer: thread_local objects with destructors crash mingw-w64 programs at thread exit.
thread_local CCloseGate* t_pGate = nullptr;
} // namespace

CCloseGate& CCloseGate::Get()
{
    if (t_pGate == nullptr)
        t_pGate = new CCloseGate;
    return *t_pGate;
}

bool CCloseGate::IsFrameworkBusy()
{
    const CMessageBoxQueue& queue = CMessageBoxQueue::Get();
    return queue.IsBusy() || queue.IsInStep() || CModalLayer::IsAnyUp() || IsSystemLoopUp();
}

// A loop of the system's own tells nothing when it ends: while one holds the close, its end is checked for.
bool CCloseGate::IsSystemLoopUp()
{
    if (!CSystemModalLoops::IsAnyUp())
        return false;
    CSystemModalLoops::SettleGateAtTheEnd();
    return true;
}

bool CCloseGate::IsWorkUnderWay() const
{
    return std::any_of(m_works.begin(), m_works.end(), [](CWorkUnderWay* p) { return p->IsUnderWay(); });
}

// Nothing of the close happens inside a step, a modal loop or under a box: the work hears of it only once
// those have ended, and only once per close (a second close while it ends changes nothing).
bool CCloseGate::Defer(HWND hWnd)
{
    m_hWndKept = hWnd;
    m_bPosted = false;
    if (IsFrameworkBusy())
        return true;
    if (!m_bWorkTold && IsWorkUnderWay())
        TellWork();
    // What the work did on hearing of the close (a stop) may have told a box of its own.
    if (IsFrameworkBusy() || IsWorkUnderWay())
        return true;
    m_hWndKept = nullptr;
    m_bWorkTold = false;
    return false;
}

void CCloseGate::TellWork()
{
    m_bWorkTold = true;
    const std::vector<CWorkUnderWay*> works = m_works;
    for (CWorkUnderWay* pWork : works)
    {
        if (pWork->IsUnderWay())
            pWork->OnCloseWaits();
    }
}

// Work under way that has not heard of the close yet hears of it from the close posted now.
void CCloseGate::Settle()
{
    if (m_hWndKept == nullptr || m_bPosted || IsFrameworkBusy() || (m_bWorkTold && IsWorkUnderWay()))
        return;
    if (!::IsWindow(m_hWndKept))
    {
        Forget(m_hWndKept);
        return;
    }
    m_bWorkTold = false;
    // Not posted: the close stays kept, and the next end tries again.
    m_bPosted = ::PostMessageA(m_hWndKept, WM_CLOSE, 0, 0) != FALSE;
    if (!m_bPosted)
        ::OutputDebugStringA("CCloseGate: the close that waited cannot be posted\n");
}

void CCloseGate::Forget(HWND hWnd)
{
    if (m_hWndKept != hWnd)
        return;
    m_hWndKept = nullptr;
    m_bPosted = false;
    m_bWorkTold = false;
}

void CCloseGate::AttachWork(CWorkUnderWay& work)
{
    if (std::find(m_works.begin(), m_works.end(), &work) == m_works.end())
        m_works.push_back(&work);
}

void CCloseGate::DetachWork(CWorkUnderWay& work)
{
    std::erase(m_works, &work);
}
