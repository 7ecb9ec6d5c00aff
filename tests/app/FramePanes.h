// The panes of an in-process main frame register at their first update, which they post to the
// application's main window: the frame stands in for it meanwhile.
#pragma once

#include "app/CMainFrame.h"
#include "framework/CWinApp.h"
#include "support/PumpUntil.h"

// True once the channel, diagram and light panes have registered.
inline bool RegisterPanesAtFirstUpdate(CMainFrame& frame)
{
    CWinApp* pApp = AfxGetApp();
    CWnd* pMainWnd = pApp->m_pMainWnd;
    pApp->m_pMainWnd = &frame;
    frame.SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    pApp->m_pMainWnd = pMainWnd;
    const CMainFrame::PointerTable& p = frame.m_sPointer;
    return PumpUntil([&] { return p.pChannelA && p.pChannelB && p.pDiagram && p.pLight; });
}
