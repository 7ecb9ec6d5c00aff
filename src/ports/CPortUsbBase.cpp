/*
 * Base of ports read with overlapped ReadFile on a reader thread. Each completed read goes to
 * OnReceived, and bytes delivered without a data callback wait in a ring buffer that the Read
 * methods drain. Writes go through WriteWaited, one at a time under the write lock, with a 5 s
 * limit. SetQueueSizes, SetTimeouts and PurgeBuffers act on the ring, which starts at 10240 bytes.
 */
#include "ports/CPortUsbBase.h"

#include "framework/CSingleLock.h"
#include "ports/CRxRingBuffer.h"
#include "ports/PortWait.h"

#include <new>
#include <vector>

namespace
{
constexpr unsigned int DEFAULT_RING_BYTES = 10240;
constexpr DWORD WRITE_WAIT_MS = 5000;
} // namespace

CPortUsbBase::CPortUsbBase(CPortMan* pOwner, unsigned char ucPortFlag)
    : CPort(pOwner, ucPortFlag), m_timeouts{MAXDWORD, 0, 0, 0, 0},
      m_pRing(std::make_unique<CRxRingBuffer>(DEFAULT_RING_BYTES))
{
}

CPortUsbBase::~CPortUsbBase() = default;

// Refused while the reader runs: it puts into the ring.
bool CPortUsbBase::SetQueueSizes(unsigned int uiRxSize, unsigned int)
{
    // A new ring drops the old one's bytes; on allocation failure the old ring stays and the call
    // fails. The transmit size is ignored.
    if (IsReaderRunning())
        return false;
    try
    {
        m_pRing = std::make_unique<CRxRingBuffer>(uiRxSize);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

unsigned int CPortUsbBase::Read(unsigned char* pBuffer, unsigned int uiCount)
{
    return m_pRing->GetWait(uiCount, pBuffer);
}

unsigned int CPortUsbBase::ReadAvailable(unsigned char* pBuffer, unsigned int uiMax)
{
    return m_pRing->Get(uiMax, pBuffer);
}

int CPortUsbBase::ReadByte()
{
    return m_pRing->GetByteWait();
}

bool CPortUsbBase::ReadByteTo(int* piByte)
{
    int iByte = m_pRing->GetByteWait();
    // A negative result from the ring means no byte: *piByte is left as it was.
    if (iByte < 0)
        return false;
    *piByte = iByte;
    return true;
}

bool CPortUsbBase::PurgeBuffers()
{
    // Only the ring is emptied, and the call always succeeds.
    m_pRing->Reset();
    return true;
}

bool CPortUsbBase::SetTimeouts(const COMMTIMEOUTS* pTimeouts)
{
    m_timeouts = *pTimeouts;
    m_pRing->SetTimeouts(*pTimeouts);
    // The ring gets the same timeouts as the port; ApplyTimeouts here does nothing and succeeds.
    return ApplyTimeouts();
}

bool CPortUsbBase::ApplyTimeouts()
{
    return true;
}

void CPortUsbBase::OnReadError(DWORD dwError)
{
    ReportError(dwError);
}

void CPortUsbBase::Deliver(unsigned char* pBytes, unsigned int uiCount)
{
    // An empty delivery is dropped. The callback pointer is read once so the test and the call
    // agree; without a callback the bytes wait in the ring for the Read methods.
    if (uiCount == 0)
        return;
    CPortDataCallback* pCallback = m_pDataCallback;
    if (pCallback != nullptr)
        CallDataCallback(*pCallback, pBytes, uiCount);
    else
        m_pRing->Put(uiCount, pBytes);
}

void CPortUsbBase::WaitReadCancelled()
{
    // A cancellation that outlasts this wait completes later into m_abReadBuffer, which is still there.
    CancelIo(m_hPort);
    WaitForSingleObject(m_readEvent, COMPLETION_WAIT_MS);
}

DWORD CPortUsbBase::ReaderLoop()
{
    // Read once: this run of the loop keeps that size even if it changes meanwhile.
    const unsigned int uiSize = m_uiRxBufferSize;
    // Grows only: a read of an earlier reader may still be pending on it.
    if (m_abReadBuffer.size() < uiSize + 4)
        m_abReadBuffer.resize(uiSize + 4);
    unsigned char* pBuffer = m_abReadBuffer.data();
    // The order fixes the wait results: 0 stop, 1 read done, 2 settings update.
    HANDLE ahWait[3] = {m_stopEvent, m_readEvent, m_updatePair.GetRequestEvent()};
    for (;;)
    {
        m_readEvent.ResetEvent();
        m_olRead.Offset = 0;
        m_olRead.OffsetHigh = 0;
        DWORD dwRead = 0;
        // An immediate completion is handed on and the loop reads again without waiting.
        if (ReadFile(m_hPort, pBuffer, uiSize, &dwRead, &m_olRead))
        {
            OnReceived(pBuffer, dwRead);
            // A device that completes every read at once must still see a stop request.
            if (WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0)
                return 0;
            continue;
        }
        DWORD dwError = GetLastError();
        // Any failure other than a pending read is reported and ends the loop with that error.
        if (dwError != ERROR_IO_PENDING)
        {
            OnReadError(dwError);
            return dwError;
        }
        for (bool bPending = true; bPending;)
        {
            // An update request is acknowledged while the same read stays pending; only
            // completion, a stop or any other wait result leaves this loop.
            DWORD dwWait = WaitForMultipleObjects(3, ahWait, FALSE, m_dwLoopWait);
            if (dwWait == WAIT_OBJECT_0 + 1)
            {
                bPending = false;
                if (!GetOverlappedResult(m_hPort, &m_olRead, &dwRead, FALSE))
                {
                    dwError = GetLastError();
                    OnReadError(dwError);
                    return dwError;
                }
                OnReceived(pBuffer, dwRead);
            }
            else if (dwWait == WAIT_OBJECT_0 + 2)
                m_updatePair.Acknowledge();
            else
            {
                // A stop ends with 0, any other wait result with GetLastError; either way the
                // pending read is cancelled first.
                dwError = dwWait == WAIT_OBJECT_0 ? 0 : GetLastError();
                WaitReadCancelled();
                return dwError;
            }
        }
    }
}

// A write that is aborted or does not finish in time is cancelled before the OVERLAPPED is reused.
bool CPortUsbBase::WriteWaited(HANDLE hTarget, const unsigned char* pBytes, unsigned int uiCount)
{
    CSingleLock lock(&m_csWrite, TRUE);
    m_olWrite.Offset = 0;
    m_olWrite.OffsetHigh = 0;
    DWORD dwWritten = 0;
    // A write done at once succeeds only if every byte went.
    if (WriteFile(hTarget, pBytes, uiCount, &dwWritten, &m_olWrite))
        return dwWritten == uiCount;
    if (GetLastError() != ERROR_IO_PENDING)
        return false;
    // Success needs the second handle, the write's completion, within 5 s; the first handle or a
    // timeout cancels the write and waits for the cancel before returning false.
    if (WaitForMultipleObjects(2, m_ahWriteWait, FALSE, WRITE_WAIT_MS) == WAIT_OBJECT_0 + 1)
        return GetOverlappedResult(hTarget, &m_olWrite, &dwWritten, FALSE) && dwWritten == uiCount;
    CancelIo(hTarget);
    WaitForSingleObject(m_olWrite.hEvent, COMPLETION_WAIT_MS);
    return false;
}
