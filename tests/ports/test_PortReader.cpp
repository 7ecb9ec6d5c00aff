// The reader thread's start, result and exception handling, on a port "opened" on a stand-in handle, and the
// chunking of a batch.
#include "framework/AfxExceptionReport.h"
#include "framework/CInvalidArgException.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "ports/CComm2.h"
#include "ports/CPort.h"
#include "ports/CPortBulk.h"
#include "ports/CThreadMan.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
class CFakeOpenPort : public CPort
{
public:
    explicit CFakeOpenPort(std::function<DWORD()> fnLoop) : CPort(nullptr, 0), m_fnLoop(std::move(fnLoop))
    {
        m_hPort = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    ~CFakeOpenPort() override
    {
        // The reader is stopped, waiting for it, before the handle is closed and before m_fnLoop
        // is destroyed, so no loop of this object can still be running when its members go away.
        StopReader(true);
        CloseHandle(m_hPort);
    }
    // The reader thread runs the function given at construction, and its return value is what
    // GetReaderResult reports afterwards.
    DWORD ReaderLoop() override { return m_fnLoop(); }
    // A loop that runs until it is asked to stop.
    DWORD WaitForStop() { return WaitForSingleObject(m_stopEvent, INFINITE) == WAIT_OBJECT_0 ? 0 : 1; }

private:
    std::function<DWORD()> m_fnLoop;
};
} // namespace

TEST(PortReader, StartFailsWithoutAThreadAndTheLoopsResultIsKept)
{
    CFakeOpenPort noThread([] { return 0u; });
    // No thread manager has been set, so the reader cannot be started and SetCallbacks returns
    // false.
    EXPECT_FALSE(noThread.SetCallbacks(nullptr, 256, nullptr, 0));

    CThreadMan threadMan;
    CFakeOpenPort failing([] { return static_cast<DWORD>(ERROR_GEN_FAILURE); });
    failing.SetThreadMan(&threadMan);
    threadMan.SetPort(&failing);
    failing.SetCallbacks(nullptr, 256, nullptr, 0);
    // The loop returns ERROR_GEN_FAILURE at once, so the reader ends by itself; the messages are
    // pumped until it is seen as stopped.
    EXPECT_TRUE(PumpUntil([&] { return !failing.IsReaderRunning(); }));
    EXPECT_EQ(static_cast<DWORD>(ERROR_GEN_FAILURE), failing.GetReaderResult());

    // The same thread starts the next loop.
    CFakeOpenPort* pWaiting = nullptr;
    // The lambda captures pWaiting by reference, because the object cannot name itself in its own
    // initializer; the pointer is set on the next line, before the reader can start.
    CFakeOpenPort waiting([&] { return pWaiting->WaitForStop(); });
    pWaiting = &waiting;
    waiting.SetThreadMan(&threadMan);
    threadMan.SetPort(&waiting);
    EXPECT_TRUE(waiting.SetCallbacks(nullptr, 256, nullptr, 0));
    EXPECT_TRUE(waiting.IsReaderRunning());
    // StopReader signals m_stopEvent, so WaitForStop returns 0 and that becomes the reader result.
    EXPECT_TRUE(waiting.StopReader(true));
    EXPECT_EQ(0u, waiting.GetReaderResult());
    // The manager is declared first and destroyed last, so the port is detached here and it keeps
    // no pointer to the ports destroyed before it.
    threadMan.SetPort(nullptr);
}

// Without an owner the report goes to the application's main window.
TEST(PortReader, LoopThatThrowsIsReportedOnTheApplicationsThreadAndEnds)
{
    std::vector<DWORD> adwThreads;
    AFX_EXCEPTION_REPORT_HOOK previous =
        AfxSetExceptionReportHook([&](const CString&) { adwThreads.push_back(GetCurrentThreadId()); });
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CWnd* pPreviousMain = AfxGetApp()->m_pMainWnd;
    // With no owner window given, the report is routed to m_pMainWnd, so it must be a real window
    // for the duration of the test.
    AfxGetApp()->m_pMainWnd = &mainWnd;
    {
        CThreadMan threadMan;
        CFakeOpenPort throwing([]() -> DWORD { AfxThrowInvalidArgException(); });
        throwing.SetThreadMan(&threadMan);
        threadMan.SetPort(&throwing);
        throwing.SetCallbacks(nullptr, 256, nullptr, 0);
        EXPECT_TRUE(PumpUntil([&] { return !throwing.IsReaderRunning(); }));
        // A loop that ends by throwing gets ERROR_INTERNAL_ERROR as its result.
        EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNAL_ERROR), throwing.GetReaderResult());
        // The report arrives after the reader has ended, so the messages are pumped again until
        // the hook has fired.
        EXPECT_TRUE(PumpUntil([&] { return !adwThreads.empty(); }));
        threadMan.SetPort(nullptr);
    }
    // The main window is put back before it is destroyed, and the hook is put back last, so no
    // report can reach a window that is gone.
    AfxGetApp()->m_pMainWnd = pPreviousMain;
    mainWnd.DestroyWindow();
    AfxSetExceptionReportHook(previous);
    ASSERT_EQ(1u, adwThreads.size());
    // Exactly one report is made, and it runs on the test's own thread rather than on the reader
    // thread.
    EXPECT_EQ(GetCurrentThreadId(), adwThreads[0]);
}

// Ports without modem lines (the null port, the USB kinds) fail every line operation.
TEST(PortReader, LineOperationsFailWithoutLines)
{
    CPort nullPort(nullptr, 0);
    CPortBulk bulk(nullptr, 0);
    for (CPort* pPort : {&nullPort, static_cast<CPort*>(&bulk)})
    {
        // A marker value shows that a failing GetModemStatus leaves its out parameter untouched.
        DWORD dwStatus = 0x12345678;
        EXPECT_FALSE(pPort->GetModemStatus(&dwStatus));
        EXPECT_EQ(0x12345678u, dwStatus);
        EXPECT_FALSE(pPort->SetRts());
        EXPECT_FALSE(pPort->ClearRts());
        EXPECT_FALSE(pPort->SetDtr());
        EXPECT_FALSE(pPort->ClearDtr());
        EXPECT_FALSE(pPort->SetBreak());
        EXPECT_FALSE(pPort->ClearBreak());
    }
}

TEST(PortReader, LinePollsBecomeSerialEvents)
{
    // Each case gives the error flags, the old and new modem status with whether each could be
    // read, and the serial events expected from them.
    const struct
    {
        DWORD dwErrors;
        DWORD dwOld;
        bool bOldKnown;
        DWORD dwNew;
        bool bNewKnown;
        DWORD dwEvents;
    } aCases[] = {
        {0, 0, true, 0, true, 0},
        {CE_FRAME, 0, false, 0, false, EV_ERR},
        {CE_OVERRUN | CE_BREAK, 0, false, 0, false, EV_ERR | EV_BREAK},
        {CE_RXPARITY, MS_CTS_ON, true, MS_CTS_ON, true, EV_ERR},
        {0, MS_CTS_ON, true, MS_DSR_ON, true, EV_CTS | EV_DSR},
        {0, 0, true, MS_RLSD_ON | MS_RING_ON, true, EV_RLSD | EV_RING},
        {0, MS_RING_ON, true, 0, true, 0},               // the ring indicator going off is no ring
        {0, 0, false, MS_CTS_ON | MS_DSR_ON, true, 0},   // nothing to compare with yet
        {CE_BREAK, MS_CTS_ON, true, 0, false, EV_BREAK}, // the lines could not be read
    };
    for (const auto& test : aCases)
        EXPECT_EQ(test.dwEvents,
                  CComm2::LineEvents(test.dwErrors, test.dwOld, test.bOldKnown, test.dwNew, test.bNewKnown))
            << test.dwErrors << " " << test.dwOld << " " << test.dwNew;
}

// A batch reaches the data callback in chunks of at most the receive buffer size, in order, and a
// callback taken away meanwhile (a stop) gets nothing more.
TEST(PortReader, BatchesAreHandedOnInChunksOfTheBufferSize)
{
    // Each chunk is copied when it arrives, so the test can check chunk sizes and byte order after
    // delivery; fnAfter runs after each copy.
    struct CRecording : CPortDataCallback
    {
        bool operator()(unsigned char* pBytes, unsigned int uiCount) override
        {
            chunks.emplace_back(pBytes, pBytes + uiCount);
            if (fnAfter)
                fnAfter();
            return true;
        }
        std::vector<std::vector<unsigned char>> chunks;
        std::function<void()> fnAfter;
    };
    const struct
    {
        unsigned int uiBuffer;
        unsigned int uiCount;
        std::vector<size_t> chunkSizes;
    } aCases[] = {
        {256, 0, {}},
        {256, 1, {1}},
        {256, 256, {256}},
        {256, 257, {256, 1}},
        {256, 1000, {256, 256, 256, 232}},
        {100, 250, {100, 100, 50}},
    };
    // The bytes follow i*7 truncated to 8 bits, so a chunk out of order or shifted shows up as a
    // mismatch against the batch.
    std::vector<unsigned char> abBatch(1000);
    for (size_t i = 0; i < abBatch.size(); ++i)
        abBatch[i] = static_cast<unsigned char>(i * 7);
    CPort port(nullptr, 0);
    for (const auto& test : aCases)
    {
        CRecording recording;
        // Each case installs a fresh recorder and buffer size; for example, 1000 bytes with a
        // 256-byte buffer gives 256, 256 and 256, leaving 232.
        ASSERT_TRUE(port.SetCallbacks(&recording, test.uiBuffer, nullptr, 0));
        port.DeliverChunks(abBatch.data(), test.uiCount);
        std::vector<size_t> sizes;
        std::vector<unsigned char> abJoined;
        for (const std::vector<unsigned char>& chunk : recording.chunks)
        {
            sizes.push_back(chunk.size());
            abJoined.insert(abJoined.end(), chunk.begin(), chunk.end());
        }
        EXPECT_EQ(test.chunkSizes, sizes) << test.uiBuffer << " " << test.uiCount;
        // The joined chunks are compared with the start of the batch; an empty delivery matches
        // trivially.
        EXPECT_TRUE(std::equal(abJoined.begin(), abJoined.end(), abBatch.begin())) << test.uiCount;
    }
    CRecording stopping;
    // After the second chunk the callbacks are cleared in the middle of the batch, so of the 1000
    // bytes only two 256-byte chunks are delivered.
    stopping.fnAfter = [&]
    {
        if (stopping.chunks.size() == 2)
            port.SetCallbacks(nullptr, 256, nullptr, 0);
    };
    ASSERT_TRUE(port.SetCallbacks(&stopping, 256, nullptr, 0));
    port.DeliverChunks(abBatch.data(), 1000);
    EXPECT_EQ(2u, stopping.chunks.size());
}
