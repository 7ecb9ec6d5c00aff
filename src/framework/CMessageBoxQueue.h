// Message boxes told by code that must not run a modal loop: the handling of received bytes, timer and
// engine steps, device changes. Such code marks itself with a CModalFreeStep and hands its box to the
// queue, which the application's thread shows once no step is on its stack: one box at a time, in the
// order told, owned by the front of the modal stack (CModalLayer::GetFront, never a disabled window). A
// computation that asks questions on its way is queued as a whole (PostCall) and runs in turn with the
// boxes, so it goes on with the answers.
// Everything else goes on under a box; a listener learns when the last box waiting has been answered, and
// the CCloseGate hears when the queue is idle again.
#pragma once

#include "framework/AfxWin32.h"
#include "framework/CString.h"

#include <deque>
#include <functional>
#include <map>

// Posted to the queue's own window: show the boxes waiting.
#define WM_AFX_SHOWQUEUEDBOXES 0x036D

class CMessageBoxQueue
{
public:
    // The queue of the calling thread's boxes (the application's thread).
    static CMessageBoxQueue& Get();

    // Queues a box of AfxMessageBox's types; a text waiting already is not queued twice.
    void Post(const CString& strText, UINT nType = MB_OK);
    // Queues fn of pOwner, which may open boxes of its own; the queue counts as busy while it runs.
    void PostCall(const void* pOwner, std::function<void()> fn);
    // The calls of pOwner still waiting are dropped (pOwner ends); a call of pOwner under way learns so.
    void ForgetCalls(const void* pOwner);
    // Inside a call: ForgetCalls was made for its owner since the call began (the owner ended under one
    // of the call's dialogs), so nothing of the owner may be touched any more.
    bool IsCallOwnerGone() const { return m_bCallOwnerGone; }
    // A box is up or waiting.
    bool IsBusy() const { return m_bShowing || !m_waiting.empty(); }
    // A step runs on this thread: no box of the queue opens until the outermost one has ended.
    bool IsInStep() const { return m_iStepDepth > 0; }

    // fn runs each time the last box waiting has been answered; the id removes it again.
    int AddIdleListener(std::function<void()> fn);
    void RemoveIdleListener(int iId);

    void EnterStep() { ++m_iStepDepth; }
    void LeaveStep();

    // The window procedure of the queue's window.
    LRESULT OnShowMessage();

private:
    // A box, or a call when call is set.
    struct Box
    {
        CString strText;
        UINT nType = MB_OK;
        const void* pOwner = nullptr;
        std::function<void()> call;
    };

    CMessageBoxQueue() = default;
    bool IsWaiting(const CString& strText) const;
    void ScheduleShow();
    HWND Window();
    void ShowWaiting();
    void ShowBox(Box& box);
    void RunCall(const Box& box);
    void NotifyIdle();

    std::deque<Box> m_waiting;
    std::map<int, std::function<void()>> m_idleListeners;
    int m_iNextListener = 1;
    int m_iStepDepth = 0;
    bool m_bShowing = false;
    bool m_bShowPosted = false;
    bool m_bIdleOwed = false; // calls were dropped: the listeners hear of it at the next show
    HWND m_hWnd = nullptr;
    const void* m_pCallOwner = nullptr; // of the call under way
    bool m_bCallOwnerGone = false;
};

// Queues a box of the calling thread's queue.
void AfxPostMessageBox(const CString& strText, UINT nType = MB_OK);
