// The port manager: opens one port by name, writes to it, delivers its bytes and events to the owner
// window from the reader thread, follows the device through removal and arrival and lends the port.
#pragma once

#include "framework/CCriticalSection.h"
#include "framework/CEvent.h"
#include "ports/CDcb.h"
#include "ports/CMsgWaitLock.h"

#include <atomic>
#include <memory>
#include <vector>

class CDeviceChangeHandler;
class CDeviceChangeReceiver;
class CInterProcCommPortBorrow;
class CPort;
class CPortDataRelay;
class CThreadMan;

class CPortMan : public CDcb
{
public:
    CPortMan(HWND hOwner, UINT uiEventMessage, UINT uiDataMessage, bool bOwnDeviceChangeThread,
             unsigned char ucPortFlag);
    ~CPortMan() override;
    CPortMan(const CPortMan&) = delete;
    CPortMan& operator=(const CPortMan&) = delete;

    bool OpenConnection(const CString& strName, CPortDataCallback* pDataCallback, unsigned int uiBufferSize);
    bool ClosePort(bool bLost);
    bool WriteByte(unsigned char ucByte);
    bool WriteBuffer(const unsigned char* pBytes, unsigned int uiCount);
    bool WriteString(CString strFrame);
    // How far back the open port's reader may not have handed on what came (CPort::GetUnheardMs); 0 while
    // no port is open. It does not wait for a port that another thread holds (a write, a replacement): that
    // one counts as not heard, which at worst puts off a verdict of silence.
    DWORD GetUnheardMs();
    bool SetEventCallback(CPortEventCallback* pEventCallback, unsigned long ulEventMask);
    // Read under the record lock: the device-change thread may be renaming the port meanwhile.
    CString GetCurrentDisplayName();
    CString GetPortName();
    HWND GetOwnerWindow() const { return m_hOwner; }

    // Device notifications and lending (receiver window, and the owner's WM_DEVICECHANGE).
    int HandleDeviceChange(UINT uiEventType, DWORD_PTR dwData);
    // The reopen of an arrival, on the device-change thread.
    void ReopenArrivedPort(const CString& strDevice);
    void OnLendQuery(HWND hAsker, LPARAM lValue);
    void OnLendReturn();
    void OnLendReply();
    void ReturnBorrowedPort();
    void AttachReceiver(CDeviceChangeReceiver* pReceiver);

    // Delivers a batch of the port's bytes on the owner's thread in one sent message, when the port hands
    // its bytes to the owner window; false when it does not, and the caller delivers them itself.
    bool RelayBatch(CPort& port, unsigned char* pBytes, unsigned int uiCount);
    // The thread that a call of the data callback waits for: the owner window's for the default callback,
    // which sends the bytes there; 0 for a client's.
    DWORD GetDeliveryThread(const CPortDataCallback* pCallback) const;

    HANDLE GetStateChangedEvent() const { return m_stateChanged; }
    // The hidden receiver window of the device-change thread (null when the owner window is used).
    HWND GetDeviceChangeWindow() const;
    // The window that takes batches to the owner's thread (null when there is none).
    HWND GetRelayWindow() const;

protected:
    // The pause between two open attempts on a reconnect.
    virtual void PauseBeforeRetry();

    bool OnDataDefault(unsigned char* pBytes, unsigned int uiCount);
    bool OnEventDefault(unsigned long ulBits, unsigned long ulValue);
    void SetMessageTarget(HWND hOwner, UINT uiDataMessage, UINT uiEventMessage, bool bOwnDeviceChangeThread);
    void CreateRelay();
    void SelectDataCallback(CPortDataCallback* pDataCallback);
    void SelectEventCallback(CPortEventCallback* pEventCallback);
    bool OpenByName(CString strName);
    void EnsureKnown(const CString& strName);
    bool OpenWithRetry(bool bOpen);
    bool EnsurePortObject();
    void ReplacePortObject(const CString& strName);
    void RetireReadingPort();
    void FreeEndedReaders();
    bool IsSamePort(const CString& strA, const CString& strB);
    bool IsOwnEntry(const CString& strName);
    bool IsOwnPort(const CString& strDevice);
    void MarkPresence(const CString& strDevice, bool bArrival);
    void RaiseEvent(unsigned long ulBits);
    bool OpenAttempt();
    bool CloseLocked(bool bLost);
    void ReopenOwnPort();
    // True on the thread that is closing the port: a call from there (a message handled while the reader
    // stops) must not re-enter the manager.
    bool IsClosingThread() const;

    // A port object whose reader went on after its close (held by a delivery the owner's thread is handling,
    // or not answering), with the thread that runs it; the thread ends first when it is freed.
    struct CRetiredPort
    {
        std::unique_ptr<CPort> m_pPort;
        std::unique_ptr<CThreadMan> m_pThreadMan;
    };

    unsigned char m_ucPortFlag;
    std::unique_ptr<CInterProcCommPortBorrow> m_pBorrow;
    std::unique_ptr<CPort> m_pPort;
    // Kept until their threads have ended; under the close lock.
    std::vector<CRetiredPort> m_aRetired;
    unsigned char m_ucReconnect = 0;
    CDcb m_pending;
    // The serial settings of the last open request, taken on the owner's thread, which writes the record
    // (m_dcb); opens on the device-change thread use these.
    DCB m_dcbOpen;
    COMMTIMEOUTS m_timeouts;
    unsigned int m_uiRxBufferSize = 256;
    unsigned long m_ulEventMask = 0;
    CPortEventCallback* m_pEventCallback = nullptr;
    std::unique_ptr<CPortEventCallback> m_pDefaultEventCallback;
    CPortDataCallback* m_pDataCallback = nullptr;
    std::unique_ptr<CPortDataCallback> m_pDefaultDataCallback;
    UINT m_uiDataMessage = 0;
    UINT m_uiEventMessage = 0;
    HWND m_hOwner = nullptr;
    DWORD m_dwOwnerThread = 0;
    CEvent m_stateChanged;
    // Port lock: held while the port object is replaced and while a write uses it.
    CCriticalSection m_csPort;
    // Close lock: serialises open, close and the device-change and lending reactions of both threads.
    CMsgWaitLock m_closeLock;
    // Guards the record's texts and the open settings against readers on other threads; never held while
    // waiting.
    CCriticalSection m_csRecord;
    std::atomic<DWORD> m_dwClosingThread{0};
    std::unique_ptr<CDeviceChangeHandler> m_pDeviceChange;
    // On the owner window's thread; none when the manager was made on another thread.
    std::unique_ptr<CPortDataRelay> m_pRelay;
    std::unique_ptr<CThreadMan> m_pThreadMan;
};
