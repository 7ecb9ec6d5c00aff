/*
 * The soak host's look at the diagram, split over two threads. The constructor starts a sampling
 * thread that polls the curve store every 2 ms and notes when Y1's count grows; once that thread
 * has subclassed the chart, ChartProc runs on the user-interface thread, notes each paint with the
 * points it drew and answers layout requests. ReadLag pairs every noted point with the first paint
 * that drew it and sums up the lags in histograms. The arrival and paint lists pass between the
 * threads under m_lock, and m_bChartGone stops the sampler once the chart's window is destroyed.
 */
#include "SoakDiagramProbe.h"

#include "app/CMainFrame.h"
#include "charting/CDataManager.h"
#include "charting/CFlatSliderCtrl.h"
#include "charting/CGraphicDisplayWnd.h"
#include "charting/CIntervalSlider.h"
#include "charting/CPlot.h"
#include "framework/CSingleLock.h"
#include "framework/CWinApp.h"
#include "measurement/CAFormDiagram.h"

#include <algorithm>

namespace
{
constexpr DWORD SAMPLE_MS = 2;
constexpr DWORD LAYOUT_TIMEOUT_MS = 10000;
constexpr double FIRST_SECONDS_MS = 10000;
// A lag is cut to fit: anything from 119999 ms up lands in the last bin, and a negative lag lands
// in bin 0.
constexpr int LAG_BINS = 120000; // 1 ms each; longer lags count in the last
CSoakDiagramProbe* g_pProbe = nullptr;

double NowMs()
{
    static const double s_dFrequency = []
    {
        LARGE_INTEGER frequency = {};
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER now = {};
    ::QueryPerformanceCounter(&now);
    // The counter's ticks become milliseconds. The frequency is read once, by the static's first
    // call.
    return static_cast<double>(now.QuadPart) * 1000.0 / s_dFrequency;
}

// Y1's count in the store. The last-index flag, set for a moment by the window's handlers, takes one off.
LONG StoreCount(const CDataManager& store)
{
    const int n = store.getCount(0, "soak probe");
    return store.isLastIndex() ? n + 1 : n;
}

// Lags in 1 ms bins.
class LagHistogram
{
public:
    void Add(double dMs)
    {
        // A lag of 3.7 ms goes into bin 3 by truncation, and P99 then reports it as 4 ms, the
        // upper end of that bin.
        ++m_bins[static_cast<size_t>(std::clamp(dMs, 0.0, static_cast<double>(LAG_BINS - 1)))];
        ++m_lTotal;
        m_dMax = std::max(m_dMax, dMs);
    }
    LONG Total() const { return m_lTotal; }
    double Max() const { return m_dMax; }
    // The lag 99 % of the points stay within (the upper end of its bin).
    double P99() const
    {
        // With 200 points, dWanted is 198. The first bin where the running sum reaches 198 gives i
        // + 1. With no points, the m_lTotal test fails in every bin and 0 is returned.
        const double dWanted = 0.99 * m_lTotal;
        double dSeen = 0;
        for (size_t i = 0; i < m_bins.size(); ++i)
        {
            dSeen += m_bins[i];
            if (dSeen >= dWanted && m_lTotal > 0)
                return static_cast<double>(i + 1);
        }
        return 0;
    }

private:
    // Holds 120000 LONG bins, about 480 KB per histogram, and ReadLag builds two on each call.
    std::vector<LONG> m_bins = std::vector<LONG>(LAG_BINS, 0);
    LONG m_lTotal = 0;
    double m_dMax = 0;
};

RECT ToRect(const CRect& rc)
{
    return RECT{rc.left, rc.top, rc.right, rc.bottom};
}

void FillAxis(CPlotAxis& axis, SoakAxis& out)
{
    out.lVertical = axis.m_iType == 1;
    out.lVisible = axis.m_bVisible;
    out.lLength = axis.m_iLength;
    out.dMin = axis.m_dMin;
    out.dMax = axis.m_dMax;
    out.dRangeMin = axis.m_dRangeMin;
    out.dRangeMax = axis.m_dRangeMax;
    out.dStep = axis.m_dStep;
    out.lZoomSteps = static_cast<LONG>(axis.m_ZoomHistory.size());
    // The labels are capped at SOAK_MAX_LABELS. A rectangle without a matching text gets an empty
    // string, and lstrcpynA keeps at most 23 characters plus the terminator.
    out.lLabels = static_cast<LONG>(std::min<size_t>(axis.m_LabelRects.size(), SOAK_MAX_LABELS));
    for (LONG i = 0; i < out.lLabels; ++i)
    {
        const size_t n = static_cast<size_t>(i);
        out.rcLabels[i] = ToRect(axis.m_LabelRects[n]);
        ::lstrcpynA(out.szLabels[i], n < axis.m_LabelTexts.size() ? axis.m_LabelTexts[n].GetString() : "",
                    SOAK_LABEL_CHARS);
    }
}
} // namespace

CSoakDiagramProbe::CSoakDiagramProbe() : m_nLayoutMessage(::RegisterWindowMessageA("TQ5Soak_DiagramLayout"))
{
    // Set before the thread starts, so that the static ChartProc, which runs only after Attach has
    // subclassed the chart, finds this object.
    g_pProbe = this;
    m_thread = std::thread([this] { Sample(); });
}

CSoakDiagramProbe::~CSoakDiagramProbe()
{
    // The sampler sees the flag within one sleep, or has already returned on m_bChartGone. The
    // handle it opened is closed only after the join.
    m_bEnd = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_hSampler)
        ::CloseHandle(m_hSampler);
    g_pProbe = nullptr;
}

// Every 2 ms: the chart subclassed once there is one, and a new count of Y1 noted with the time of the
// look before (the points came after it). A smaller count starts a new measurement.
void CSoakDiagramProbe::Sample()
{
    // A real handle rather than the pseudo handle of the current thread, so that SamplerCpuSeconds
    // can read this thread's times from another thread.
    m_hSampler = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, ::GetCurrentThreadId());
    double dBeforeMs = NowMs();
    LONG lLast = 0;
    while (!m_bEnd)
    {
        ::Sleep(SAMPLE_MS);
        // Attach is tried again each period until the chart exists. After that m_hChart is set and
        // no further try is made.
        if (m_hChart == nullptr && !Attach())
            continue;
        const double dNowMs = NowMs();
        CSingleLock lock(&m_lock, TRUE);
        // The diagram goes with the program's end: its store is not read any more.
        if (m_bChartGone)
            return;
        const LONG lCount = StoreCount(*m_pGraph->GetDataManager());
        if (lCount != lLast)
        {
            // A count that drops marks a new measurement. Both lists are cleared so that lags pair
            // only within it, and a count of 0 is not noted.
            if (lCount < lLast)
            {
                m_arrivals.clear();
                m_paints.clear();
            }
            if (lCount > 0)
                m_arrivals.push_back({dBeforeMs, lCount});
            lLast = lCount;
        }
        // The next arrival is stamped with this look's time. If looks happen at 10.0 and 12.1 ms
        // and the count grows at the 12.1 look, the arrival gets 10.0.
        dBeforeMs = dNowMs;
    }
}

bool CSoakDiagramProbe::Attach()
{
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetApp()->m_pMainWnd);
    CAFormDiagram* pDiagram = pFrame ? pFrame->m_sPointer.pDiagram : nullptr;
    CPlot* pChart = pDiagram ? pDiagram->m_wndGraph.GetChart() : nullptr;
    HWND hChart = pChart ? pChart->GetSafeHwnd() : nullptr;
    if (hChart == nullptr)
        return false;
    m_pGraph = &pDiagram->m_wndGraph;
    // SetWindowLongPtrA returns the previous procedure, which ChartProc passes every message on
    // to.
    m_pfnChartProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hChart, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSoakDiagramProbe::ChartProc)));
    m_hChart = hChart;
    return true;
}

LRESULT CALLBACK CSoakDiagramProbe::ChartProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    CSoakDiagramProbe& probe = *g_pProbe;
    if (nMessage == probe.m_nLayoutMessage)
    {
        // The layout message is answered here and not passed on. The TRUE it returns is what
        // ReadLayout checks.
        probe.FillLayout(*reinterpret_cast<SoakDiagram*>(lParam));
        return TRUE;
    }
    if (nMessage == WM_DESTROY)
    {
        // Setting the flag under the lock, before the original procedure runs, means the sampler
        // reads the store no more after this.
        CSingleLock lock(&probe.m_lock, TRUE);
        probe.m_bChartGone = true;
    }
    const LRESULT lResult = ::CallWindowProcA(probe.m_pfnChartProc, hWnd, nMessage, wParam, lParam);
    // NotePaint runs after the original procedure, so the chart's count reflects the paint just
    // done.
    if (nMessage == WM_PAINT)
        probe.NotePaint();
    return lResult;
}

// The points of Y1 this paint drew: the chart's count, but no more than the store holds (at the start of a
// measurement the chart still has the count of the one before).
void CSoakDiagramProbe::NotePaint()
{
    CPlot* pChart = m_pGraph->GetChart();
    CDataManager& store = *m_pGraph->GetDataManager();
    const bool bLastIndex = store.isLastIndex();
    // The flag is cleared for a moment so that getCount gives the full count, and then restored,
    // whereas StoreCount adds one instead.
    store.setLastIndex(false);
    const LONG lStored = store.getCount(0, "soak probe");
    store.setLastIndex(bLastIndex);
    // If the chart still holds 5000 points from the previous measurement while the store holds
    // 120, lDrawn is 120.
    const LONG lDrawn = pChart->GetCurveCount() > 0 && pChart->GetCurve(0).m_bVisible
                            ? std::min<LONG>(pChart->GetCurve(0).m_iCount, lStored)
                            : 0;
    ++m_lPaints;
    CSingleLock lock(&m_lock, TRUE);
    m_paints.push_back({NowMs(), lDrawn});
}

void CSoakDiagramProbe::ReadLag(SoakFigures& figures)
{
    LagHistogram all;
    LagHistogram first;
    {
        CSingleLock lock(&m_lock, TRUE);
        // The first-10 s window is measured from the first arrival of the measurement.
        const double dStartMs = m_arrivals.empty() ? 0 : m_arrivals.front().dBeforeMs;
        size_t iPaint = 0;
        LONG lPoint = 0;
        for (const Arrival& arrival : m_arrivals)
        {
            // Counts are cumulative, so lPoint carries on from one arrival to the next. If
            // arrivals have counts 3 and then 5, points 3 and 4 take the second arrival's time.
            for (; lPoint < arrival.lCount; ++lPoint)
            {
                while (iPaint < m_paints.size() && m_paints[iPaint].lDrawn <= lPoint)
                    ++iPaint;
                // No paint has drawn this point yet. iPaint stays at the end, so the points of
                // every later arrival are skipped as well.
                if (iPaint == m_paints.size())
                    break;
                const double dLagMs = m_paints[iPaint].dMs - arrival.dBeforeMs;
                all.Add(dLagMs);
                if (arrival.dBeforeMs - dStartMs < FIRST_SECONDS_MS)
                    first.Add(dLagMs);
            }
        }
    }
    figures.lLagPoints = all.Total();
    figures.dLagP99Ms = all.P99();
    figures.dLagMaxMs = all.Max();
    figures.dLagFirst10sP99Ms = first.P99();
}

bool CSoakDiagramProbe::ReadLayout(SoakDiagram& diagram)
{
    DWORD_PTR dwResult = 0;
    // Blocks for up to 10 s waiting on the user-interface thread. dwResult is TRUE only when
    // ChartProc handled the message.
    return m_hChart != nullptr &&
           ::SendMessageTimeoutA(m_hChart, m_nLayoutMessage, 0, reinterpret_cast<LPARAM>(&diagram),
                                 SMTO_NORMAL, LAYOUT_TIMEOUT_MS, &dwResult) &&
           dwResult == TRUE;
}

void CSoakDiagramProbe::FillLayout(SoakDiagram& diagram)
{
    CPlot& chart = *m_pGraph->GetChart();
    CRect rcChart;
    chart.GetWindowRect(&rcChart);
    diagram.rcChart = ToRect(rcChart);
    diagram.rcPlot = ToRect(chart.GetPlotRect());
    diagram.lAxes = 0;
    // The x axes are filled first, then the y axes, with the total capped at SOAK_MAX_AXES.
    for (int i = 0; i < chart.GetXAxisCount() && diagram.lAxes < SOAK_MAX_AXES; ++i)
        FillAxis(chart.GetXAxis(i), diagram.axes[diagram.lAxes++]);
    for (int i = 0; i < chart.GetYAxisCount() && diagram.lAxes < SOAK_MAX_AXES; ++i)
        FillAxis(chart.GetYAxis(i), diagram.axes[diagram.lAxes++]);
    m_pGraph->GetXRange(diagram.dXMin, diagram.dXMax);
    diagram.dIntervalWidth = m_pGraph->getIntervalWidth();
    diagram.lIntervalMode = m_pGraph->getIntervalMode();
    // Without a position slider the value is -1. Without an interval slider, dIntervalLeft and
    // dIntervalRight keep whatever the caller put there.
    diagram.lPosSlider = m_pGraph->GetPosSlider() ? m_pGraph->GetPosSlider()->GetPos() : -1;
    if (m_pGraph->GetIntervalSlider())
        m_pGraph->GetIntervalSlider()->GetRange(diagram.dIntervalLeft, diagram.dIntervalRight);
    diagram.lPaints = m_lPaints;
}
