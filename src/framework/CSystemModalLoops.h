// The modal loops the system runs for windows of the calling thread, which tell the framework neither their
// start nor their end: a menu's (the menu bar's, the system menu's, a tracked popup's, the menu a control
// such as an EDIT tracks for itself), a move or size, and a scroll bar's tracking. Whichever window started
// one, the CCloseGate asks IsAnyUp, and while a close waits under one it has the end checked for.
#pragma once

#include "framework/AfxWin32.h"

class CSystemModalLoops
{
public:
    // Installs the calling thread's message filter, once: from its first window on, a loop that passes its
    // messages through the filter is seen.
    static void WatchThread();
    // A loop of the system is up on the calling thread.
    static bool IsAnyUp();
    // Once no loop is up any more, the close gate settles: a timer of the thread checks until then.
    static void SettleGateAtTheEnd();
};
