/*
 * A window stands in for the main frame: it passes the port manager's data and event messages and
 * its own WM_TIMER to the CComPort engine, while the CTestComPortHost part records what the engine
 * asks for. Frame timers keep their ids on the window. Panel timers are shifted by
 * PANEL_TIMER_BASE, so OnTimer can tell them apart and run their panel step once. A CHandling
 * guard in each handler raises m_iHandling, which IsHandlingLineOrTimer reads.
 */
#include "ComPortTestFrame.h"

#include "ports/PortTypes.h"
#include "protocol/ComPortTimers.h"

namespace
{
// Panel timers run on the same window, above the frame's ids.
constexpr UINT_PTR PANEL_TIMER_BASE = 1000;
constexpr UINT ID_PORT_COMBO = 100;

// Raises the frame's marker while a handler runs, also when it throws.
class CHandling
{
public:
    // Raised for the guard's life and lowered in the destructor, so the depth is restored even
    // when the handler throws; nested handlers stack, e.g. depth 2 while two run.
    explicit CHandling(int& iDepth) : m_iDepth(iDepth) { ++m_iDepth; }
    ~CHandling() { --m_iDepth; }
    CHandling(const CHandling&) = delete;
    CHandling& operator=(const CHandling&) = delete;

private:
    int& m_iDepth;
};
} // namespace

BEGIN_MESSAGE_MAP(CComPortTestFrame, CWnd)
ON_MESSAGE(WM_PORTMAN_DATA, OnPortManData)
ON_MESSAGE(WM_PORTMAN_EVENT, OnPortManEvent)
ON_WM_TIMER()
END_MESSAGE_MAP()

CComPortTestFrame::CComPortTestFrame() : CTestComPortHost(this)
{
    // Diagnostic_GetPortCombo hands this pointer to the engine. By the base order, CComPort is
    // built before CTestComPortHost(this) attaches to it.
    m_pPortCombo = &m_comboPorts;
}

CComPortTestFrame::~CComPortTestFrame()
{
    // The window exists only if CreateEx succeeded, so a frame whose CreateAndInit failed or never
    // ran is not destroyed.
    if (GetSafeHwnd())
        DestroyWindow();
}

bool CComPortTestFrame::CreateAndInit()
{
    // COM_Init runs last, once the window and the combo box it may use both exist; the combo box
    // has no WS_VISIBLE.
    if (!CreateEx(0, nullptr, "engine test frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr))
        return false;
    const RECT rect = {0, 0, 280, 200};
    if (!m_comboPorts.Create(WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, rect, this, ID_PORT_COMBO))
        return false;
    COM_Init(this);
    return true;
}

void CComPortTestFrame::Frame_SetTimer(UINT_PTR nIdEvent, UINT uiElapse)
{
    // The host records the timer so FrameTimerRuns sees it, and the real window timer makes
    // OnTimer fire.
    CTestComPortHost::Frame_SetTimer(nIdEvent, uiElapse);
    SetTimer(nIdEvent, uiElapse);
}

void CComPortTestFrame::Frame_KillTimer(UINT_PTR nIdEvent)
{
    CTestComPortHost::Frame_KillTimer(nIdEvent);
    KillTimer(nIdEvent);
}

void CComPortTestFrame::Panel_SetTimer(UINT_PTR nIdEvent, UINT uiElapse)
{
    CTestComPortHost::Panel_SetTimer(nIdEvent, uiElapse);
    // Example: panel timer 2 runs on the window as timer 1002.
    SetTimer(PANEL_TIMER_BASE + nIdEvent, uiElapse);
}

void CComPortTestFrame::Panel_KillTimer(UINT_PTR nIdEvent)
{
    CTestComPortHost::Panel_KillTimer(nIdEvent);
    KillTimer(PANEL_TIMER_BASE + nIdEvent);
}

bool CComPortTestFrame::IsHandlingLineOrTimer() const
{
    // Inside a handler the depth is above zero. Otherwise the message being dispatched to this
    // window decides, which covers the window procedure around the handler.
    if (m_iHandling > 0)
        return true;
    const MSG* pMsg = GetCurrentMessage();
    return pMsg->hwnd == m_hWnd && (pMsg->message == WM_PORTMAN_DATA || pMsg->message == WM_PORTMAN_EVENT ||
                                    pMsg->message == WM_TIMER);
}

LRESULT CComPortTestFrame::OnPortManData(WPARAM wParam, LPARAM lParam)
{
    const CHandling handling(m_iHandling);
    return COM_OnReceiveData(static_cast<UINT>(wParam), reinterpret_cast<const BYTE*>(lParam));
}

LRESULT CComPortTestFrame::OnPortManEvent(WPARAM wParam, LPARAM lParam)
{
    const CHandling handling(m_iHandling);
    return COM_OnPortEvent(wParam, lParam);
}

void CComPortTestFrame::OnTimer(UINT_PTR nIdEvent)
{
    const CHandling handling(m_iHandling);
    // Ids from 1000 up are panel timers: the base is subtracted and m_timersFired is not counted.
    if (nIdEvent >= PANEL_TIMER_BASE)
    {
        OnPanelTimer(nIdEvent - PANEL_TIMER_BASE);
        return;
    }
    // operator[] starts an unseen id at 0, so the first firing gives 1.
    ++m_timersFired[nIdEvent];
    COM_OnTimer(nIdEvent);
}

void CComPortTestFrame::OnPanelTimer(UINT_PTR nPanelTimer)
{
    // Killed first, so each panel timer fires once although window timers repeat.
    Panel_KillTimer(nPanelTimer);
    switch (nPanelTimer)
    {
        case TIMER_PANEL_DEFERRED_SEARCH:
            COM_RunDeferredSearch();
            break;
        case TIMER_PANEL_WATCHDOG:
            // The watchdog only counts expiries, for tests to read.
            ++m_iWatchdogExpired;
            break;
        default:
            break;
    }
}
