#include "framework/CMessageBoxQueue.h"

#include "framework/AfxExceptionReport.h"
#include "framework/CCloseGate.h"
#include "framework/CModalLayer.h"
#include "framework/CWinApp.h"

#include <utility>
#include <vector>

namespace
{
const char* const QUEUE_WINDOW_CLASS = "AfxMessageBoxQueue";

// A plain pointer: thread_local objects with destructors crash mingw-w64 programs at thread exit.
thread_local CMessageBoxQueue* t_pQueue = nullptr;

LRESULT CALLBACK QueueWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_AFX_SHOWQUEUEDBOXES)
        return CMessageBoxQueue::Get().OnShowMessage();
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND CreateQueueWindow()
{
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(AfxGetInstanceHandle(), QUEUE_WINDOW_CLASS, &wc))
    {
        wc.lpfnWndProc = QueueWindowProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.lpszClassName = QUEUE_WINDOW_CLASS;
        if (::RegisterClassA(&wc) == 0)
            return nullptr;
    }
    return ::CreateWindowExA(0, QUEUE_WINDOW_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             AfxGetInstanceHandle(), nullptr);
}
} // namespace

CMessageBoxQueue& CMessageBoxQueue::Get()
{
    if (t_pQueue == nullptr)
        t_pQueue = new CMessageBoxQueue;
    return *t_pQueue;
}

void CMessageBoxQueue::Post(const CString& strText, UINT nType)
{
    if (IsWaiting(strText))
        return;
    m_waiting.push_back({strText, nType, nullptr, {}});
    ScheduleShow();
}

void CMessageBoxQueue::PostCall(const void* pOwner, std::function<void()> fn)
{
    m_waiting.push_back({CString(), MB_OK, pOwner, std::move(fn)});
    ScheduleShow();
}

// Calls dropped while nothing is shown may leave the queue idle: the listeners and the close gate hear it
// from the queue's own message, as when the last box is answered.
void CMessageBoxQueue::ForgetCalls(const void* pOwner)
{
    const size_t nDropped =
        std::erase_if(m_waiting, [pOwner](const Box& box) { return box.call && box.pOwner == pOwner; });
    if (m_pCallOwner != nullptr && m_pCallOwner == pOwner)
        m_bCallOwnerGone = true;
    if (nDropped > 0 && !m_bShowing)
    {
        m_bIdleOwed = true;
        ScheduleShow();
    }
}

bool CMessageBoxQueue::IsWaiting(const CString& strText) const
{
    for (const Box& box : m_waiting)
    {
        if (!box.call && box.strText == strText)
            return true;
    }
    return false;
}

int CMessageBoxQueue::AddIdleListener(std::function<void()> fn)
{
    const int iId = m_iNextListener++;
    m_idleListeners.emplace(iId, std::move(fn));
    return iId;
}

void CMessageBoxQueue::RemoveIdleListener(int iId)
{
    m_idleListeners.erase(iId);
}

// The outermost step's end shows what waits, tells the listeners what they are owed, and tells the close
// gate that the step has ended.
void CMessageBoxQueue::LeaveStep()
{
    if (--m_iStepDepth != 0)
        return;
    if (!m_waiting.empty() || m_bIdleOwed)
        ScheduleShow();
    CCloseGate::Get().Settle();
}

// The boxes open from a message of their own, so the code that told them has returned by then.
void CMessageBoxQueue::ScheduleShow()
{
    if (m_bShowing || m_bShowPosted)
        return;
    HWND hWnd = Window();
    m_bShowPosted = hWnd != nullptr && ::PostMessageA(hWnd, WM_AFX_SHOWQUEUEDBOXES, 0, 0);
    // Nothing to show them with: the next box told or the next step's end tries again.
    if (!m_bShowPosted)
        ::OutputDebugStringA("CMessageBoxQueue: the boxes waiting cannot be scheduled\n");
}

HWND CMessageBoxQueue::Window()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        m_hWnd = CreateQueueWindow();
    return m_hWnd;
}

LRESULT CMessageBoxQueue::OnShowMessage()
{
    m_bShowPosted = false;
    ShowWaiting();
    return 0;
}

// A step under way (its own pumping wait dispatched the message) keeps the boxes waiting: its end
// schedules them again.
void CMessageBoxQueue::ShowWaiting()
{
    if (m_bShowing || IsInStep())
        return;
    m_bShowing = true;
    // Calls dropped meanwhile are owed to the listeners as answered boxes are.
    bool bTellIdle = std::exchange(m_bIdleOwed, false);
    while (!m_waiting.empty())
    {
        Box box = std::move(m_waiting.front());
        m_waiting.pop_front();
        ShowBox(box);
        bTellIdle = true;
    }
    m_bShowing = false;
    if (bTellIdle)
        NotifyIdle();
    // A listener may have told a box again: the gate sees that one too.
    CCloseGate::Get().Settle();
}

// The box is owned by the window in front of the modal stack (the box holds it with the program's other
// windows): the innermost dialog or box up, else the main window, else the thread's enabled window in
// front; never a disabled window, which the box would enable when it ends. No owner when there is none.
void CMessageBoxQueue::ShowBox(Box& box)
{
    if (box.call)
    {
        RunCall(box);
        return;
    }
    AfxShowMessageBox(CModalLayer::GetFront(), box.strText, AfxGetAppName(), box.nType);
}

void CMessageBoxQueue::RunCall(const Box& box)
{
    m_pCallOwner = box.pOwner;
    m_bCallOwnerGone = false;
    AfxCallGuarded(box.call);
    m_pCallOwner = nullptr;
    m_bCallOwnerGone = false;
}

void CMessageBoxQueue::NotifyIdle()
{
    std::vector<std::function<void()>> listeners;
    for (const auto& entry : m_idleListeners)
        listeners.push_back(entry.second);
    for (const auto& fn : listeners)
        AfxCallGuarded(fn);
}

void AfxPostMessageBox(const CString& strText, UINT nType)
{
    CMessageBoxQueue::Get().Post(strText, nType);
}
