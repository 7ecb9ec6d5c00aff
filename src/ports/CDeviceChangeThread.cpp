#include "ports/CDeviceChangeThread.h"

#include "ports/CDeviceChangeReceiver.h"

#include <memory>

CDeviceChangeThread::CDeviceChangeThread(CPortMan* pPortMan,
                                         std::shared_ptr<CDeviceChangeHandler::CThreadSync> pSync)
    : m_pPortMan(pPortMan), m_pSync(std::move(pSync))
{
}

// The ready event is set also when the window fails, so the handler does not wait in vain. A receiver
// whose creation failed is still this thread's to free; a created one frees itself with its window.
BOOL CDeviceChangeThread::InitInstance()
{
    auto pReceiver = std::make_unique<CDeviceChangeReceiver>(m_pPortMan);
    if (!pReceiver->CreateReceiver())
    {
        m_pSync->m_ready.SetEvent();
        return FALSE;
    }
    m_pMainWnd = pReceiver.release();
    m_registration.Register(m_pMainWnd->GetSafeHwnd());
    m_pSync->m_dwThreadId = GetCurrentThreadId();
    m_pSync->m_hWnd = m_pMainWnd->GetSafeHwnd();
    m_pSync->m_ready.SetEvent();
    return TRUE;
}

int CDeviceChangeThread::ExitInstance()
{
    m_registration.Unregister();
    m_pSync->m_hWnd = nullptr;
    if (m_pMainWnd != nullptr)
        m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    int iResult = CWinThread::ExitInstance();
    m_pSync->m_ended.SetEvent();
    return iResult;
}
