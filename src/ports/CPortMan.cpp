/*
 * Drives one serial port for an owner window. An open by name resolves the name through the port
 * directory, stages the settings in a pending record, swaps in a fresh port object when the device
 * differs, and makes one open attempt, or up to 20 on a reconnect. The close lock serialises open,
 * close, device-change and lending reactions across the owner's and the device-change threads; the
 * port lock guards the port object against writers while it is replaced; the record lock guards
 * names and open settings for short copies only. A port whose reader outlives its close is retired
 * with its thread and freed once that thread has ended. Removal closes the port as lost, the same
 * device's arrival reopens it, and lending closes it for another process and reopens it on return.
 */
#include "ports/CPortMan.h"

#include "framework/CSingleLock.h"
#include "ports/CDeviceChangeHandler.h"
#include "ports/CDeviceChangeReceiver.h"
#include "ports/CInterProcCommPortBorrow.h"
#include "ports/CPort.h"
#include "ports/CPortDataRelay.h"
#include "ports/CPortDirectory.h"
#include "ports/CThreadMan.h"
#include "ports/PortEnumeration.h"

#include <dbt.h>

#include <cstddef>

namespace
{
// Used between reconnect attempts: 20 attempts leave 19 pauses, 4.75 s of sleeping on top of the
// attempts' own time.
constexpr DWORD OPEN_RETRY_PAUSE_MS = 250;
constexpr int OPEN_ATTEMPTS_ON_RECONNECT = 20;
// Upper bound on a name taken from a notification, whatever dbch_size claims.
constexpr DWORD MAX_DEVICE_NAME = 1024;
// A reopen on the other thread holds the close lock for at most its 20 attempts and their pauses.
constexpr DWORD CLOSE_LOCK_WAIT_MS = 30000;

using CDataFunctor = TSpecificPortFunctor2<CPortMan, bool, unsigned char*, unsigned int>;
using CEventFunctor = TSpecificPortFunctor2<CPortMan, bool, unsigned long, unsigned long>;

// The text at nOffset of a notification of dbch_size bytes, cut at its first zero byte.
CString BoundedName(const DEV_BROADCAST_HDR* pHeader, size_t nOffset)
{
    // A size that ends at or before the name field leaves no name. The scan stops at the first
    // zero, at the end of the notification or after 1024 bytes: with dbch_size 40 and nOffset 12,
    // at most 28 bytes are read, so an unterminated name never runs past the buffer.
    if (pHeader->dbch_size <= nOffset)
        return CString();
    const char* pszName = reinterpret_cast<const char*>(pHeader) + nOffset;
    DWORD dwMax = pHeader->dbch_size - static_cast<DWORD>(nOffset);
    DWORD n = 0;
    while (n < dwMax && n < MAX_DEVICE_NAME && pszName[n] != 0)
        ++n;
    return CString(pszName, static_cast<int>(n));
}

// Names come only from port and device-interface notifications, read with the ANSI layouts; any
// other type, or a header shorter than DEV_BROADCAST_HDR, gives an empty name, which
// HandleDeviceChange treats as not its own.
CString DeviceNameFromHeader(const DEV_BROADCAST_HDR* pHeader)
{
    if (pHeader->dbch_size < sizeof(DEV_BROADCAST_HDR))
        return CString();
    if (pHeader->dbch_devicetype == DBT_DEVTYP_PORT)
        return BoundedName(pHeader, offsetof(DEV_BROADCAST_PORT_A, dbcp_name));
    if (pHeader->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
        return BoundedName(pHeader, offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name));
    return CString();
}

// Marks the calling thread as the one closing the port for the lifetime of the object.
class CClosingThread
{
public:
    // Keeps whatever thread was marked before and puts it back on destruction, so a nested mark on
    // the same thread does not clear the outer one early.
    explicit CClosingThread(std::atomic<DWORD>& dwThread) : m_dwThread(dwThread), m_dwPrevious(dwThread)
    {
        m_dwThread = GetCurrentThreadId();
    }
    ~CClosingThread() { m_dwThread = m_dwPrevious; }
    CClosingThread(const CClosingThread&) = delete;
    CClosingThread& operator=(const CClosingThread&) = delete;

private:
    std::atomic<DWORD>& m_dwThread;
    DWORD m_dwPrevious;
};
} // namespace

// m_dcbOpen starts as a copy of the record's settings. The timeouts make reads return at once with
// what has arrived (interval MAXDWORD, read multiplier and constant 0) and give each write 5000
// ms.
CPortMan::CPortMan(HWND hOwner, UINT uiEventMessage, UINT uiDataMessage, bool bOwnDeviceChangeThread,
                   unsigned char ucPortFlag)
    : m_ucPortFlag(ucPortFlag), m_dcbOpen(m_dcb), m_timeouts{MAXDWORD, 0, 0, 0, 5000}
{
    m_pPort.reset(CPort::Create(this, m_ucPortFlag));
    m_pThreadMan = std::make_unique<CThreadMan>();
    m_pThreadMan->SetPort(m_pPort.get());
    m_pPort->SetThreadMan(m_pThreadMan.get());
    m_pBorrow = std::make_unique<CInterProcCommPortBorrow>();
    EnumerateAllPorts();
    // The default callbacks must exist before SetMessageTarget, which selects them when a message
    // and a window are given.
    m_pDefaultDataCallback = std::make_unique<CDataFunctor>(this, &CPortMan::OnDataDefault);
    m_pDefaultEventCallback = std::make_unique<CEventFunctor>(this, &CPortMan::OnEventDefault);
    SetMessageTarget(hOwner, uiDataMessage, uiEventMessage, bOwnDeviceChangeThread);
}

// A reader that never ended keeps its port object and thread, and the relay window it may be delivering
// through: freeing them under it would corrupt memory.
CPortMan::~CPortMan()
{
    m_pDeviceChange.reset();
    ClosePort(false);
    // Detaching the port first lets RetireReadingPort move the port and its thread manager into
    // the retired list when the reader still runs.
    m_pThreadMan->SetPort(nullptr);
    RetireReadingPort();
    for (CRetiredPort& retired : m_aRetired)
    {
        if (!retired.m_pPort->IsReaderRunning())
            continue;
        retired.m_pPort.release();
        retired.m_pThreadMan.release();
        m_pRelay.release();
    }
}

void CPortMan::SetMessageTarget(HWND hOwner, UINT uiDataMessage, UINT uiEventMessage,
                                bool bOwnDeviceChangeThread)
{
    m_hOwner = hOwner;
    // The owner window's thread: CreateRelay compares it with the caller's, and GetDeliveryThread
    // reports it for the default data callback.
    m_dwOwnerThread = hOwner != nullptr ? GetWindowThreadProcessId(hOwner, nullptr) : 0;
    m_uiDataMessage = uiDataMessage;
    m_uiEventMessage = uiEventMessage;
    // The old handler is destroyed before the new one is made, so two never exist together; a null
    // window is passed when bOwnDeviceChangeThread asks for a device-change thread of its own.
    m_pDeviceChange.reset();
    m_pDeviceChange = std::make_unique<CDeviceChangeHandler>(bOwnDeviceChangeThread ? nullptr : hOwner, this);
    CreateRelay();
    // Both callbacks go back to the defaults, or to none without a message or window, dropping any
    // client callback set before.
    SelectDataCallback(nullptr);
    SelectEventCallback(nullptr);
}

// A client's callback, else the default one when there is a message and a window to send it to.
void CPortMan::SelectDataCallback(CPortDataCallback* pDataCallback)
{
    bool bTarget = m_uiDataMessage != 0 && m_hOwner != nullptr;
    m_pDataCallback = pDataCallback != nullptr ? pDataCallback
                      : bTarget                ? m_pDefaultDataCallback.get()
                                               : nullptr;
}

void CPortMan::SelectEventCallback(CPortEventCallback* pEventCallback)
{
    bool bTarget = m_uiEventMessage != 0 && m_hOwner != nullptr;
    m_pEventCallback = pEventCallback != nullptr ? pEventCallback
                       : bTarget                 ? m_pDefaultEventCallback.get()
                                                 : nullptr;
}

// Sent, so the reader waits until the owner's thread has taken the bytes.
bool CPortMan::OnDataDefault(unsigned char* pBytes, unsigned int uiCount)
{
    // wParam carries the count and lParam the reader's buffer; the message's result is ignored and
    // the delivery always reports success.
    SendMessageA(m_hOwner, m_uiDataMessage, uiCount, reinterpret_cast<LPARAM>(pBytes));
    return true;
}

void CPortMan::CreateRelay()
{
    m_pRelay.reset();
    // A relay is made only when there is an owner and this is its window's thread; if the relay
    // window cannot be created none is kept, and RelayBatch leaves delivery to the caller.
    if (m_hOwner == nullptr || m_dwOwnerThread != GetCurrentThreadId())
        return;
    m_pRelay = std::make_unique<CPortDataRelay>();
    if (!m_pRelay->CreateRelay())
        m_pRelay.reset();
}

HWND CPortMan::GetRelayWindow() const
{
    return m_pRelay != nullptr ? m_pRelay->GetSafeHwnd() : nullptr;
}

bool CPortMan::RelayBatch(CPort& port, unsigned char* pBytes, unsigned int uiCount)
{
    // Only bytes bound for the default callback are relayed; a client's callback gets them from
    // the caller.
    return m_pRelay != nullptr && port.GetDataCallback() == m_pDefaultDataCallback.get() &&
           m_pRelay->Relay(port, pBytes, uiCount);
}

DWORD CPortMan::GetDeliveryThread(const CPortDataCallback* pCallback) const
{
    return pCallback == m_pDefaultDataCallback.get() ? m_dwOwnerThread : 0;
}

bool CPortMan::OnEventDefault(unsigned long ulBits, unsigned long ulValue)
{
    // Posted, unlike data: the event is queued and the caller does not wait for the owner to
    // handle it.
    PostMessageA(m_hOwner, m_uiEventMessage, ulBits, ulValue);
    return true;
}

void CPortMan::RaiseEvent(unsigned long ulBits)
{
    // The callback pointer is read once so the test and the call use the same one; only bits in
    // the event mask are raised, always with value 0.
    CPortEventCallback* pCallback = m_pEventCallback;
    if ((ulBits & m_ulEventMask) != 0 && pCallback != nullptr)
        (*pCallback)(ulBits, 0);
}

bool CPortMan::IsClosingThread() const
{
    return m_dwClosingThread == GetCurrentThreadId();
}

bool CPortMan::OpenConnection(const CString& strName, CPortDataCallback* pDataCallback,
                              unsigned int uiBufferSize)
{
    CSingleLock lock(&m_closeLock);
    // The closing thread is refused rather than re-entering the manager, and a close lock not got
    // within 30 s fails the call.
    if (IsClosingThread() || !lock.Lock(CLOSE_LOCK_WAIT_MS))
        return false;
    // Buffer size and callback are stored even when the open below fails; the next open uses them.
    m_uiRxBufferSize = uiBufferSize;
    SelectDataCallback(pDataCallback);
    return OpenByName(strName);
}

bool CPortMan::OpenByName(CString strName)
{
    if (strName.IsEmpty())
        return false;
    EnsureKnown(strName);
    // Asking again for the port already open returns true without reopening it.
    if (m_iState == PORT_OPEN && IsSamePort(strName, m_strSymbolicLink))
        return true;
    strName = GetPortDirectory().GetDisplayName(strName);
    {
        CSingleLock lock(&m_csRecord, TRUE);
        // Copies this manager's record part into the pending record; the set m_ucOpenSucceeded
        // marks it as waiting for OpenWithRetry to take it over.
        m_pending = *this;
        m_pending.m_ucOpenSucceeded = 1;
        m_pending.m_strDisplayName = strName;
        m_pending.m_strRequestedName = strName;
        // Settings snapshot for opens on other threads, taken under the lock OpenAttempt reads it
        // with.
        m_dcbOpen = m_dcb;
    }
    return OpenWithRetry(true);
}

void CPortMan::EnsureKnown(const CString& strName)
{
    if (!GetPortDirectory().IsKnown(strName))
        EnumerateAllPorts();
}

bool CPortMan::IsSamePort(const CString& strA, const CString& strB)
{
    return GetPortDirectory().IsSamePort(strA, strB);
}

// Lending matches only a name that leads to a directory entry, never two unknown names.
bool CPortMan::IsOwnEntry(const CString& strName)
{
    CPortDetailsEx* pEntry = GetPortDirectory().Find(strName);
    return pEntry != nullptr && pEntry == GetPortDirectory().Find(m_strSymbolicLink);
}

void CPortMan::PauseBeforeRetry()
{
    Sleep(OPEN_RETRY_PAUSE_MS);
}

// An ordinary open makes one attempt; a reconnect makes up to 20, pausing only between two of them.
bool CPortMan::OpenWithRetry(bool bOpen)
{
    // A pending record is copied into this one once, under the record lock, and its mark cleared;
    // a reconnect with no new request keeps the current record.
    if (m_pending.m_ucOpenSucceeded != 0)
    {
        CSingleLock lock(&m_csRecord, TRUE);
        static_cast<CDcb&>(*this) = m_pending;
        m_pending.m_ucOpenSucceeded = 0;
    }
    if (!EnsurePortObject())
        return false;
    // The copy brought the pending mark along; it stays cleared until an attempt succeeds.
    m_ucOpenSucceeded = 0;
    if (!bOpen)
        return true;
    for (int iAttempt = 1;; ++iAttempt)
    {
        if (OpenAttempt())
            return true;
        // An ordinary open (m_ucReconnect 0) breaks after attempt 1 with no pause; a reconnect
        // pauses after each of attempts 1 to 19 and gives up after attempt 20.
        if (iAttempt >= OPEN_ATTEMPTS_ON_RECONNECT || m_ucReconnect == 0)
            break;
        PauseBeforeRetry();
    }
    // Failure ends the reconnect, so a later open makes one attempt unless one is asked for again.
    // Any state but PORT_OPEN stays: a failed reopen after a lend return stays PORT_REOPENING,
    // where a later arrival of the device reopens it.
    m_ucReconnect = 0;
    // A failed open never leaves PORT_OPEN behind: the port object it named is closed or replaced.
    if (m_iState == PORT_OPEN)
        m_iState = PORT_CLOSED;
    return false;
}

bool CPortMan::OpenAttempt()
{
    DCB dcb;
    {
        CSingleLock lock(&m_csRecord, TRUE);
        // The settings are copied out so the record lock is not held through Open.
        dcb = m_dcbOpen;
    }
    if (!m_pPort->Open(m_strSymbolicLink, &dcb, m_pDataCallback, m_uiRxBufferSize, m_pEventCallback,
                       m_ulEventMask))
        return false;
    m_iState = PORT_OPEN;
    m_ucOpenSucceeded = 1;
    // The manager's timeouts are applied after each open; their result does not fail the open.
    m_pPort->SetTimeouts(&m_timeouts);
    m_ucReconnect = 0;
    return true;
}

bool CPortMan::EnsurePortObject()
{
    CString strName = m_strDisplayName;
    if (strName.IsEmpty())
        return false;
    EnsureKnown(strName);
    // An open or lent port on the same device keeps its object; anything else, a closed or lost
    // port included, gets a new one from the directory's factory.
    bool bKeep = m_pPort != nullptr && (m_iState == PORT_OPEN || m_iState == PORT_GRANTED) &&
                 IsSamePort(strName, m_strSymbolicLink);
    if (!bKeep)
        ReplacePortObject(strName);
    // Rebinds both ways every time: ReplacePortObject may have retired the thread manager and made
    // a new one. False when the factory gave no object.
    m_pThreadMan->SetPort(m_pPort.get());
    if (m_pPort != nullptr)
        m_pPort->SetThreadMan(m_pThreadMan.get());
    return m_pPort != nullptr;
}

void CPortMan::ReplacePortObject(const CString& strName)
{
    // Stop the reader before taking the port lock: it may be waiting for a thread that writes.
    if (m_pPort != nullptr)
        m_pPort->Close(false);
    // The directory lookups run before the port lock, so writers wait only for the swap itself.
    CPortDirectory& directory = GetPortDirectory();
    CString strDisplayName = directory.GetDisplayName(strName);
    CString strDevicePath = directory.GetDevicePath(strName);
    PortFactory pfnFactory = directory.GetFactory(strName);
    // Writers hold this lock while they use the object, so none sees it freed. The order matters:
    // the thread manager lets go of the port, ended retirees are freed, a still-reading port is
    // retired with its thread, and only then is the current object destroyed.
    CSingleLock lock(&m_csPort, TRUE);
    m_pThreadMan->SetPort(nullptr);
    FreeEndedReaders();
    RetireReadingPort();
    m_pPort.reset();
    // Retiring moved the thread manager away; the next port gets a new one.
    if (m_pThreadMan == nullptr)
        m_pThreadMan = std::make_unique<CThreadMan>();
    {
        CSingleLock recordLock(&m_csRecord, TRUE);
        m_strDisplayName = strDisplayName;
        m_strSymbolicLink = strDevicePath;
    }
    // The factory's result may be null, which EnsurePortObject reports as failure.
    m_pPort.reset(pfnFactory(this, m_ucPortFlag));
}

// A reader that goes on after the close (held by a delivery its owner's thread is handling, or not
// answering) keeps its port object and its thread, which ends after it; the next port gets a thread of its
// own.
void CPortMan::RetireReadingPort()
{
    if (m_pPort == nullptr || !m_pPort->IsReaderRunning())
        return;
    // Asks the thread to end without waiting (0); the result is not used, as the entry stays
    // retired until FreeEndedReaders sees the thread end.
    m_pThreadMan->EndThread(0);
    m_aRetired.push_back({std::move(m_pPort), std::move(m_pThreadMan)});
}

void CPortMan::FreeEndedReaders()
{
    // An entry is dropped only once its thread has ended; destroying it then frees the thread
    // manager before the port, since members go in reverse order of declaration.
    std::erase_if(m_aRetired, [](const CRetiredPort& retired) { return retired.m_pThreadMan->EndThread(0); });
}

// A close asked for while this thread closes already (from a message handled meanwhile) is that close.
bool CPortMan::ClosePort(bool bLost)
{
    if (IsClosingThread())
        return true;
    CSingleLock lock(&m_closeLock);
    // A close lock not got within 30 s returns false without closing.
    if (!lock.Lock(CLOSE_LOCK_WAIT_MS))
        return false;
    return CloseLocked(bLost);
}

bool CPortMan::CloseLocked(bool bLost)
{
    CClosingThread closing(m_dwClosingThread);
    // The state changes before the port closes, so checks on other threads already see the port as
    // not open.
    m_iState = bLost ? PORT_LOST : PORT_CLOSED;
    // False when there is no port object or its close fails; ended retirees are swept either way.
    bool bClosed = m_pPort != nullptr && m_pPort->Close(bLost);
    FreeEndedReaders();
    // Only a close that is not a loss calls ReturnBorrowedPort.
    if (!bLost)
        ReturnBorrowedPort();
    return bClosed;
}

bool CPortMan::WriteByte(unsigned char ucByte)
{
    // The port lock keeps the object from being replaced mid-write; a missing object fails the
    // write.
    CSingleLock lock(&m_csPort, TRUE);
    return m_pPort != nullptr && m_pPort->WriteByte(ucByte);
}

bool CPortMan::WriteBuffer(const unsigned char* pBytes, unsigned int uiCount)
{
    CSingleLock lock(&m_csPort, TRUE);
    return m_pPort != nullptr && m_pPort->Write(pBytes, uiCount);
}

DWORD CPortMan::GetUnheardMs()
{
    if (m_iState != PORT_OPEN)
        return 0;
    CSingleLock lock(&m_csPort);
    if (!lock.Lock(0))
        return CPort::UNHEARD_MAX_MS;
    return m_pPort != nullptr ? m_pPort->GetUnheardMs() : 0;
}

bool CPortMan::WriteString(CString strFrame)
{
    // The byte count is the CString's length; the copy taken by value keeps the buffer alive
    // through the write.
    return WriteBuffer(reinterpret_cast<const unsigned char*>(strFrame.GetString()),
                       static_cast<unsigned int>(strFrame.GetLength()));
}

bool CPortMan::SetEventCallback(CPortEventCallback* pEventCallback, unsigned long ulEventMask)
{
    CSingleLock lock(&m_closeLock);
    if (IsClosingThread() || !lock.Lock(CLOSE_LOCK_WAIT_MS))
        return false;
    // Mask and callback are kept while closed and passed to the port at the next open; an open
    // port gets them now, with the data callback and buffer size.
    m_ulEventMask = ulEventMask;
    SelectEventCallback(pEventCallback);
    if (m_iState != PORT_OPEN || m_pPort == nullptr)
        return true;
    return m_pPort->SetCallbacks(m_pDataCallback, m_uiRxBufferSize, m_pEventCallback, m_ulEventMask);
}

CString CPortMan::GetCurrentDisplayName()
{
    CSingleLock lock(&m_csRecord, TRUE);
    return CDcb::GetCurrentDisplayName();
}

CString CPortMan::GetPortName()
{
    CSingleLock lock(&m_csRecord, TRUE);
    return CDcb::GetPortName();
}

void CPortMan::MarkPresence(const CString& strDevice, bool bArrival)
{
    // Only an arrival enumerates again, so a new device has a directory entry before its presence
    // is set.
    if (bArrival)
        EnsureKnown(strDevice);
    GetPortDirectory().SetPresent(strDevice, bArrival);
}

bool CPortMan::IsOwnPort(const CString& strDevice)
{
    CString strPath = GetPortDirectory().GetDevicePath(strDevice);
    // A device matches by the current path, or by the previous one while the port is not open;
    // both compare case-insensitively.
    if (strPath.CompareNoCase(m_strSymbolicLink) == 0)
        return true;
    return m_iState != PORT_OPEN && !m_strPreviousLink.IsEmpty() &&
           strPath.CompareNoCase(m_strPreviousLink) == 0;
}

// A notification handled while this thread closes the port is left to the device-change thread, which
// gets it too. An arrival's reopen, with its retries and pauses, runs on the device-change thread.
int CPortMan::HandleDeviceChange(UINT uiEventType, DWORD_PTR dwData)
{
    bool bArrival = uiEventType == DBT_DEVICEARRIVAL;
    bool bRemoval = uiEventType == DBT_DEVICEREMOVEPENDING || uiEventType == DBT_DEVICEREMOVECOMPLETE;
    // A lent port ignores its device's notifications, as do other event types, a null header and
    // the closing thread. Results: 0 not handled, 1 an arrival of this port's device, -1 its
    // removal.
    if (m_iState == PORT_GRANTED || (!bArrival && !bRemoval) || dwData == 0 || IsClosingThread())
        return 0;
    CString strDevice = DeviceNameFromHeader(reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData));
    // The name is taken before the close lock; an empty one (foreign or malformed notification)
    // stops here.
    if (strDevice.IsEmpty())
        return 0;
    CSingleLock lock(&m_closeLock);
    // The state is checked again under the lock: a lend may have been granted while waiting.
    if (!lock.Lock(CLOSE_LOCK_WAIT_MS) || m_iState == PORT_GRANTED)
        return 0;
    MarkPresence(strDevice, bArrival);
    if (!IsOwnPort(strDevice))
        return 0;
    if (bArrival)
    {
        // Only a lost or reopening port is reopened; an arrival while the port is open or closed
        // on request still returns 1.
        if (m_iState != PORT_LOST && m_iState != PORT_REOPENING)
            return 0;
        // The reopen runs here when there is no handler, when this already is its thread, or when
        // posting to its window fails; otherwise that thread calls ReopenArrivedPort later.
        if (m_pDeviceChange == nullptr || m_pDeviceChange->IsHandlerThread() ||
            !CDeviceChangeReceiver::PostReopen(m_pDeviceChange->GetWindow(), strDevice))
            ReopenOwnPort();
        return 1;
    }
    // Only an open port is closed, as lost, which leaves m_strSymbolicLink in place so IsOwnPort
    // still matches the arrival; a removal while not open just returns -1.
    if (m_iState == PORT_OPEN)
    {
        CloseLocked(true);
        RaiseEvent(EV_PNP_REMOVE);
        m_stateChanged.SetEvent();
    }
    return -1;
}

void CPortMan::ReopenArrivedPort(const CString& strDevice)
{
    CSingleLock lock(&m_closeLock);
    // State and ownership are checked again: the request was posted, and both may have changed
    // since.
    if (lock.Lock(CLOSE_LOCK_WAIT_MS) && (m_iState == PORT_LOST || m_iState == PORT_REOPENING) &&
        IsOwnPort(strDevice))
        ReopenOwnPort();
}

void CPortMan::ReopenOwnPort()
{
    // Marks a reconnect, so up to 20 attempts; EV_PNP_ARRIVE is raised and the state event set
    // whether or not the reopen succeeds.
    m_ucReconnect = 1;
    OpenWithRetry(true);
    RaiseEvent(EV_PNP_ARRIVE);
    m_stateChanged.SetEvent();
}

void CPortMan::OnLendQuery(HWND hAsker, LPARAM lValue)
{
    CString strName = m_pBorrow->ReadPortName();
    CSingleLock lock(&m_closeLock);
    // Lends only when the asked name leads to this port's directory entry.
    if (!lock.Lock(CLOSE_LOCK_WAIT_MS) || !IsOwnEntry(strName))
        return;
    // Closes as not lost, then sets PORT_GRANTED, which makes HandleDeviceChange ignore the device
    // until the port is returned.
    CloseLocked(false);
    m_iState = PORT_GRANTED;
    m_pBorrow->PostReply(hAsker, lValue);
    RaiseEvent(EV_STATUS);
    m_stateChanged.SetEvent();
}

void CPortMan::OnLendReturn()
{
    CString strName = m_pBorrow->ReadPortName();
    CSingleLock lock(&m_closeLock);
    if (!lock.Lock(CLOSE_LOCK_WAIT_MS) || m_iState != PORT_GRANTED || !IsOwnEntry(strName))
        return;
    // The reopen makes one attempt unless a reconnect is pending; on failure the state stays
    // PORT_REOPENING.
    m_iState = PORT_REOPENING;
    OpenWithRetry(true);
    RaiseEvent(EV_STATUS);
    m_stateChanged.SetEvent();
}

void CPortMan::OnLendReply()
{
    CString strName = m_pBorrow->ReadPortName();
    CSingleLock lock(&m_closeLock);
    if (!lock.Lock(CLOSE_LOCK_WAIT_MS))
        return;
    // The state becomes PORT_REOPENING in either branch.
    m_iState = PORT_REOPENING;
    if (IsOwnEntry(strName))
        m_pBorrow->SetBorrowedName(strName);
    else
        OpenWithRetry(true);
}

void CPortMan::ReturnBorrowedPort()
{
    m_pBorrow->ReturnPort();
}

HWND CPortMan::GetDeviceChangeWindow() const
{
    return m_pDeviceChange != nullptr ? m_pDeviceChange->GetWindow() : nullptr;
}

void CPortMan::AttachReceiver(CDeviceChangeReceiver* pReceiver)
{
    // The receiver window gets the lending traffic, and the receiver class learns the three
    // lending message ids.
    m_pBorrow->SetReceiverWindow(pReceiver->GetSafeHwnd());
    CDeviceChangeReceiver::SetLendMessages(m_pBorrow->m_uiQueryMessage, m_pBorrow->m_uiReplyMessage,
                                           m_pBorrow->m_uiReturnMessage);
}
