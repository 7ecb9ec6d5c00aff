// The one place that decides whether a close of the program's frame goes on now. While anything is under
// way the close waits, and is posted again once the last of it has ended: a box told and not answered (or a
// queued call running), a step (received bytes, a timer, a drag, the tracker), a modal loop of the thread (a
// dialog's, a box's, a common dialog's, and the system's own: any menu's, a window's move or size, a scroll
// bar's tracking, whichever window started it), and the work the program attaches (a measurement until its
// output is complete). Whatever ends tells the gate (Settle); posting the close again is all it does there.
#pragma once

#include "framework/AfxWin32.h"

#include <vector>

class CWorkUnderWay;

class CCloseGate
{
public:
    // The gate of the calling thread (the application's thread).
    static CCloseGate& Get();

    // A close of hWnd asked for now: true while anything is under way (the close is kept, and WM_CLOSE is
    // posted to hWnd again once nothing is), false when it goes on. The attached work that is under way
    // hears once that a close waits for it, once the framework's own waits are over.
    bool Defer(HWND hWnd);
    // Something under way has ended: the close kept is posted again when nothing is under way now.
    void Settle();
    // A close of hWnd is kept: from the Defer that kept it until it goes on, also while the close posted
    // again waits in the queue. A close asked again meanwhile is the one kept.
    bool IsKept(HWND hWnd) const { return hWnd != nullptr && m_hWndKept == hWnd; }
    // hWnd goes: a close of it kept is forgotten.
    void Forget(HWND hWnd);

    void AttachWork(CWorkUnderWay& work);
    void DetachWork(CWorkUnderWay& work);

private:
    CCloseGate() = default;
    // A box is up or waiting, a step runs, or a modal loop (a box's, a dialog's, a menu's, a move's, a scroll
    // bar's) runs on this thread.
    static bool IsFrameworkBusy();
    static bool IsSystemLoopUp();
    bool IsWorkUnderWay() const;
    void TellWork();

    std::vector<CWorkUnderWay*> m_works;
    HWND m_hWndKept = nullptr;
    // The close kept is posted again and not yet handled: no second one is posted.
    bool m_bPosted = false;
    // The work under way has heard of the close kept: its end, not the framework's, lets the close go on.
    bool m_bWorkTold = false;
};
