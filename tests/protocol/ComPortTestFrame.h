// Test frame around the sensor engine: a window that, as the main frame does, hands WM_PORTMAN_DATA
// and WM_PORTMAN_EVENT to the engine and runs its protocol timers, and that also owns the operator
// panel's timers (start-up answer, deferred search, watchdog) with their panel steps. It knows on its
// own when such a message is being handled, so a test can tell a box opened inside one.
#pragma once

#include "ComPortTestHost.h"

#include "framework/CComboBox.h"
#include "framework/CWnd.h"
#include "protocol/CComPort.h"

#include <map>

class CComPortTestFrame : public CWnd, public CComPort, public CTestComPortHost
{
public:
    CComPortTestFrame();
    ~CComPortTestFrame() override;

    // Creates the window and its port combo box, then the engine's port manager.
    bool CreateAndInit();

    void Frame_SetTimer(UINT_PTR nIdEvent, UINT uiElapse) override;
    void Frame_KillTimer(UINT_PTR nIdEvent) override;
    void Panel_SetTimer(UINT_PTR nIdEvent, UINT uiElapse) override;
    void Panel_KillTimer(UINT_PTR nIdEvent) override;

    // Received bytes, a port event or a timer of this window is being handled: its handler, or the window
    // procedure around it (which reports what the handler threw), is on the stack.
    bool IsHandlingLineOrTimer() const;

    int m_iWatchdogExpired = 0;
    // How often each timer of the frame (frame ids) has fired.
    std::map<UINT_PTR, int> m_timersFired;
    CComboBox m_comboPorts;

protected:
    afx_msg LRESULT OnPortManData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPortManEvent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIdEvent);
    DECLARE_MESSAGE_MAP()

private:
    void OnPanelTimer(UINT_PTR nPanelTimer);

    int m_iHandling = 0;
};
