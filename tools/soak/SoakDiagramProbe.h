// The soak host's look at the diagram: the chart's window is subclassed once it exists, so that every
// paint is noted and the layout is read on the user-interface thread; a thread of its own notes the curve
// store's count of Y1 every 2 ms. From both follows how far the curve lags the records.
#pragma once

#include "SoakProbe.h"

#include "framework/CCriticalSection.h"

#include <atomic>
#include <thread>
#include <vector>

class CGraphicDisplayWnd;

// User and kernel seconds a thread has run; 0 when they cannot be read.
inline double ThreadCpuSeconds(HANDLE hThread)
{
    FILETIME ftCreation, ftExit, ftKernel, ftUser;
    if (hThread == nullptr || !::GetThreadTimes(hThread, &ftCreation, &ftExit, &ftKernel, &ftUser))
        return 0;
    const auto seconds = [](const FILETIME& ft)
    { return (static_cast<double>(ft.dwHighDateTime) * 4294967296.0 + ft.dwLowDateTime) / 1e7; };
    return seconds(ftKernel) + seconds(ftUser);
}

class CSoakDiagramProbe
{
public:
    CSoakDiagramProbe();
    ~CSoakDiagramProbe();
    CSoakDiagramProbe(const CSoakDiagramProbe&) = delete;
    CSoakDiagramProbe& operator=(const CSoakDiagramProbe&) = delete;

    // The lag of Y1's points behind their records, over the last measurement.
    void ReadLag(SoakFigures& figures);
    // The diagram's layout, read on the user-interface thread; false while there is no chart or the
    // thread does not answer.
    bool ReadLayout(SoakDiagram& diagram);
    // CPU seconds of the sampling thread.
    double SamplerCpuSeconds() const { return ThreadCpuSeconds(m_hSampler); }

private:
    struct Arrival
    {
        double dBeforeMs; // the last look at the store before it held the points
        LONG lCount;
    };
    struct Paint
    {
        double dMs;
        LONG lDrawn; // points of Y1 the paint drew
    };

    void Sample();
    bool Attach();
    void NotePaint();
    void FillLayout(SoakDiagram& diagram);
    static LRESULT CALLBACK ChartProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    CGraphicDisplayWnd* m_pGraph = nullptr;
    HWND m_hChart = nullptr;
    WNDPROC m_pfnChartProc = nullptr;
    UINT m_nLayoutMessage = 0;
    LONG m_lPaints = 0;
    // Not a std::mutex: that one takes an event handle the first time two threads meet at it, which the
    // handle counts would see as a handle kept by the program.
    CCriticalSection m_lock;
    bool m_bChartGone = false;
    std::vector<Arrival> m_arrivals;
    std::vector<Paint> m_paints;
    std::atomic<bool> m_bEnd{false};
    std::atomic<HANDLE> m_hSampler{nullptr};
    std::thread m_thread;
};
