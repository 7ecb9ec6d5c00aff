// The file-pacing worker against a window that records its notifications: the order of its events,
// the interval of each wait (3000 ms while recording, 1000 ms after), no ticks while paused, and a
// superseded run that ends without its finished event.
#include "storage/CThreadedConvertFile.h"

#include "framework/AfxAllocator.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
// A private message above WM_APP, so it cannot be mistaken for a system message.
constexpr UINT WM_TEST_NOTIFY = WM_APP + 182;

// A global, since the window procedure has no way to reach the fixture. RecordingProc appends to
// it on the thread that dispatches the window's messages.
std::vector<WPARAM> g_events;

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // wParam carries the event code. Every other message goes to the default procedure.
    if (uMsg == WM_TEST_NOTIFY)
    {
        g_events.push_back(wParam);
        return 1;
    }
    return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

class FakeOwner : public CConvertFileOwner
{
public:
    // Atomic because IsRecordingValues is read on the worker's thread, and the wait function also
    // clears it there.
    std::atomic<bool> m_bRecording{true};
    bool IsRecordingValues() const override { return m_bRecording; }
};

class ThreadedConvertFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // From the second test on, RegisterClassA fails because the class already exists. The
        // result is ignored and the window is made from the first registration.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ConvertFileRecorder";
        ::RegisterClassA(&wc);
        // HWND_MESSAGE makes a message-only window that is never shown but still receives posted
        // messages.
        m_hWnd = ::CreateWindowA("ConvertFileRecorder", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        g_events.clear();
    }
    void TearDown() override { ::DestroyWindow(m_hWnd); }

    // A wait that returns a timeout at once for the first nTicks waits, then waits for the stop event.
    CThreadedConvertFile::WaitFunction Ticks(int nTicks)
    {
        // Each call records its interval under the lock. The first nTicks calls return
        // WAIT_TIMEOUT at once. When the count reaches m_iEndAfter (2), the owner stops reporting
        // recording, and from the third wait on the worker asks for 1000. Later calls block on the
        // stop event. Ticks(4) thus gives four ticks and a fifth, blocked wait.
        return [this, nTicks](HANDLE hStop, DWORD dwInterval)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_intervals.push_back(dwInterval);
                if (static_cast<int>(m_intervals.size()) <= nTicks)
                {
                    if (static_cast<int>(m_intervals.size()) == m_iEndAfter)
                        m_owner.m_bRecording = false;
                    return static_cast<DWORD>(WAIT_TIMEOUT);
                }
            }
            // Blocks outside the lock, so Intervals can still be read while the worker waits.
            return ::WaitForSingleObject(hStop, INFINITE);
        };
    }
    size_t Intervals()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_intervals.size();
    }

    HWND m_hWnd = nullptr;
    FakeOwner m_owner;
    std::mutex m_mutex;
    std::vector<DWORD> m_intervals;
    int m_iEndAfter = 2;
};

TEST_F(ThreadedConvertFile, TicksEveryThreeSecondsWhileRecordingAndEverySecondAfter)
{
    CThreadedConvertFile worker(m_hWnd, WM_TEST_NOTIFY, &m_owner);
    worker.SetWaitFunction(Ticks(4));
    ASSERT_EQ(worker.Start(), 0u);
    EXPECT_TRUE(worker.IsRunning());
    // Five waits means four ticks plus the blocked one. Five events means the start plus four
    // counts.
    ASSERT_TRUE(PumpUntil([&] { return Intervals() == 5 && g_events.size() == 5; }, 5000));
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    // Stop releases the blocked wait. The finished event that follows is the sixth.
    ASSERT_TRUE(PumpUntil([&] { return g_events.size() == 6; }, 5000));
    const std::vector<DWORD> expectedIntervals = {3000, 3000, 1000, 1000, 1000};
    EXPECT_EQ(m_intervals, expectedIntervals);
    const std::vector<WPARAM> expectedEvents = {CThreadedConvertFile::EV_ConvertFileStarted,
                                                CThreadedConvertFile::EV_Count,
                                                CThreadedConvertFile::EV_Count,
                                                CThreadedConvertFile::EV_Count,
                                                CThreadedConvertFile::EV_Count,
                                                CThreadedConvertFile::EV_ConvertFileFinished};
    EXPECT_EQ(g_events, expectedEvents);
}

TEST_F(ThreadedConvertFile, PausedWorkerPostsNoTicks)
{
    CThreadedConvertFile worker(m_hWnd, WM_TEST_NOTIFY, &m_owner);
    worker.SetWaitFunction(Ticks(3));
    // The waits still happen while paused, three timeouts plus the blocked one, but no EV_Count is
    // posted.
    worker.m_bPaused = 1;
    ASSERT_EQ(worker.Start(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return Intervals() == 4 && !g_events.empty(); }, 5000));
    worker.Stop();
    ASSERT_TRUE(PumpUntil([&] { return g_events.size() == 2; }, 5000));
    EXPECT_EQ(g_events[0], static_cast<WPARAM>(CThreadedConvertFile::EV_ConvertFileStarted));
    EXPECT_EQ(g_events[1], static_cast<WPARAM>(CThreadedConvertFile::EV_ConvertFileFinished));
}

// A second start ends the first run quietly: the frame would otherwise re-arm in mid-measurement.
TEST_F(ThreadedConvertFile, SecondStartSupersedesTheRunningThreadWithoutItsFinishedEvent)
{
    CThreadedConvertFile worker(m_hWnd, WM_TEST_NOTIFY, &m_owner);
    // With no ticks, each run blocks at its first wait.
    worker.SetWaitFunction(Ticks(0));
    ASSERT_EQ(worker.Start(), 0u);
    ASSERT_EQ(worker.Start(), 0u);
    // There is one interval per run. The second Start ends the first run, which posts no finished
    // event, so the only one comes from Stop.
    ASSERT_TRUE(PumpUntil([&] { return Intervals() == 2 && g_events.size() == 2; }, 5000));
    worker.Stop();
    ASSERT_TRUE(PumpUntil([&] { return g_events.size() == 3; }, 5000));
    const std::vector<WPARAM> expected = {CThreadedConvertFile::EV_ConvertFileStarted,
                                          CThreadedConvertFile::EV_ConvertFileStarted,
                                          CThreadedConvertFile::EV_ConvertFileFinished};
    EXPECT_EQ(g_events, expected);
}

TEST_F(ThreadedConvertFile, StopWithoutStartAndPostWithoutWindowAreHarmless)
{
    // No window, message 0 and no owner.
    CThreadedConvertFile worker(nullptr, 0);
    worker.Stop();
    EXPECT_TRUE(worker.WaitStopped());
    // Posting without a window still reports success.
    EXPECT_TRUE(worker.PostEvent(CThreadedConvertFile::EV_Count, 0));
}

// A framework exception in the thread: its report is answered, the finished event still comes, and the
// thread ends with the failure's system error, or 1359 when there was none.
TEST_F(ThreadedConvertFile, ExceptionEndsTheThreadWithTheFailuresErrorOr1359)
{
    for (const DWORD dwError : {static_cast<DWORD>(ERROR_SUCCESS), static_cast<DWORD>(ERROR_DISK_FULL)})
    {
        SCOPED_TRACE(dwError);
        g_events.clear();
        CThreadedConvertFile worker(m_hWnd, WM_TEST_NOTIFY, &m_owner);
        worker.SetWaitFunction(
            [dwError](HANDLE, DWORD) -> DWORD
            {
                ::SetLastError(dwError);
                // The error code is set just before the throw, so the failure carries it.
                AfxThrowMemoryException();
            });
        std::atomic<UINT> nExitCode{0};
        std::atomic<bool> bEnded{false};
        // ThreadProc is called on a plain thread so its return value can be read directly.
        std::thread thread(
            [&]
            {
                nExitCode = CThreadedConvertFile::ThreadProc(&worker);
                bEnded = true;
            });
        const bool bAnswered = PumpUntil(
            [&]
            {
                // The error report is a dialog of class "#32770". Pressing OK lets ThreadProc go
                // on and return.
                if (HWND hBox = ::FindWindowA("#32770", "TQ5"))
                    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                return bEnded.load();
            },
            10000);
        // The thread is joined before any assertion, so it never outlives worker or the locals it
        // holds by reference.
        thread.join();
        ASSERT_TRUE(bAnswered);
        EXPECT_EQ(nExitCode.load(), dwError != ERROR_SUCCESS ? dwError : 1359u);
        ASSERT_TRUE(PumpUntil([&] { return g_events.size() == 2; }, 5000));
        EXPECT_EQ(g_events[1], static_cast<WPARAM>(CThreadedConvertFile::EV_ConvertFileFinished));
    }
}
// Whatever the thread ends by, it no longer runs: a close that waits for the worker goes on.
TEST_F(ThreadedConvertFile, AnyExceptionEndsTheRunReportedWithItsFinishedEvent)
{
    // One standard exception and one of a type unrelated to any exception class.
    const std::vector<std::function<void()>> throwers = {[] { throw std::runtime_error("disk gone"); },
                                                         [] { throw 42; }};
    for (size_t i = 0; i < throwers.size(); ++i)
    {
        SCOPED_TRACE(i);
        g_events.clear();
        CThreadedConvertFile worker(m_hWnd, WM_TEST_NOTIFY, &m_owner);
        const std::function<void()> fnThrow = throwers[i];
        worker.SetWaitFunction(
            [fnThrow](HANDLE, DWORD) -> DWORD
            {
                fnThrow();
                // Never reached, since fnThrow always throws here.
                return WAIT_TIMEOUT;
            });
        ASSERT_EQ(worker.Start(), 0u);
        bool bReported = false;
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                if (HWND hBox = ::FindWindowA("#32770", "TQ5"))
                {
                    bReported = true;
                    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                }
                // The run counts as ended only once the finished event has arrived and IsRunning
                // is false.
                return g_events.size() == 2 && !worker.IsRunning();
            },
            10000));
        EXPECT_TRUE(bReported);
        EXPECT_EQ(g_events[1], static_cast<WPARAM>(CThreadedConvertFile::EV_ConvertFileFinished));
        worker.Stop();
    }
}
} // namespace
