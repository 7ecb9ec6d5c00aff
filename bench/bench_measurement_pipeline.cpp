// Value pipeline from the bytes to the curve store: a measured-value stream recorded from the sensor
// simulator at its highest rate (5000 records per second) is fed again and again through
// CComPort::COM_OnReceiveData into the value pipeline, whose pairs go through the reduction step into a
// diagram's curve store, two curves (channel A on Y1, channel B on Y2, time along x). The panes are fakes
// that take their texts. Runs with mean code 0 and 9, averaging count 1 and 100, the trigger off and armed.
// Prints records per second and the ratio to the stream rate; goal 1000 times the stream rate, that is
// 200 ns per record.
#include "BenchGoal.h"
#include "BenchSensor.h"
#include "SimulatorStream.h"

#include "charting/CDataManager.h"
#include "framework/CCriticalSection.h"
#include "framework/CSingleLock.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasureFakes.h"
#include "measurement/PipelineComPortHost.h"
#include "shell/CEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
using namespace bench_stream;

constexpr double GOAL_RATIO = 1000.0;
constexpr int REPLAYS = 50;
constexpr int CURVES = 2;

// The diagram window's curve store with the lock the window adds under.
class CCurveStore
{
public:
    // The new count of the curve.
    int AddPoint(int iCurve, double dX, double dY)
    {
        CSingleLock lock(&m_lock, TRUE);
        return m_store.addPoint(iCurve, dX, dY);
    }
    void ClearCurves()
    {
        CSingleLock lock(&m_lock, TRUE);
        for (int i = 0; i < CURVES; ++i)
            m_store.clearCurve(i);
    }
    unsigned GetCount(int iCurve) const { return static_cast<unsigned>(m_store.getCount(iCurve, "bench")); }

private:
    CDataManager m_store;
    CCriticalSection m_lock;
};

// The main frame's recording step and the diagram pane's adding of a pair: rounded to the channels'
// decimals, reduced by groups of the averaging count, time along x.
class CBenchFrame : public CFakeMeasureHost
{
public:
    CBenchFrame(CValuePipeline& pipeline, CCurveStore& store, double dSamplePeriod)
        : m_pipeline(pipeline), m_store(store), m_dSamplePeriod(dSamplePeriod)
    {
        m_psChannel = pipeline.m_sChannel;
        m_bFirstPairSeen = true;
    }

    void RecordValuePair(double dValueA, double dValueB) override
    {
        const double dA = CEnvironment::RoundToDecimals(dValueA, m_pipeline.m_sChannel[0].iDecimals);
        const double dB = CEnvironment::RoundToDecimals(dValueB, m_pipeline.m_sChannel[1].iDecimals);
        double dReduced = 0.0;
        if (m_pipeline.ReduceValue(CValuePipeline::REDUCE_Y1, dA, &dReduced))
            m_store.AddPoint(0, m_dTime, dReduced);
        if (m_pipeline.ReduceValue(CValuePipeline::REDUCE_Y2, dB, &dReduced))
            m_store.AddPoint(1, m_dTime, dReduced);
        m_dTime += m_dSamplePeriod;
        ++m_llRecords;
    }

    double m_dTime = 0.0;
    long long m_llRecords = 0;

private:
    CValuePipeline& m_pipeline;
    CCurveStore& m_store;
    double m_dSamplePeriod;
};

// Trigger starts and stops only count: the cycle stays armed for the whole run.
class CBenchPanel : public CFakePanel
{
public:
    void OnBtnMeasureStart() override { ++m_iStarts; }
    void OnBtnMeasureStop() override { ++m_iStops; }
};

struct Configuration
{
    int iMeanCode;
    int iAveragingCount;
    bool bTrigger;
};

struct Result
{
    long long llRecords;
    double dWall;
    double dCpu;
};
} // namespace

int main()
{
    CComPort engine;
    CValuePipeline pipeline(engine);
    CPipelineComPortHost portHost(pipeline);
    portHost.AttachTo(engine);
    engine.COM_SetWriteSink([](const CString&) { return true; });
    const Chunks chunks = LoadStream(engine);

    CCurveStore store;
    CBenchFrame frame(pipeline, store, 1.0 / STREAM_RECORDS_PER_S);
    MeasureAdjustStruct settings{};
    settings.SetDefaults();
    CBenchPanel panel;
    CFakeChannelPane paneA(0, &frame);
    CFakeChannelPane paneB(1, &frame);
    CFakeDiagram diagram;
    pipeline.Attach(frame, &settings, &panel, &paneA, &paneB, &diagram);
    engine.m_sSensor = BenchSensor();
    pipeline.SetupChannels(1, nullptr);
    engine.COM_UpdateScaleFactors();
    engine.COM_SetMeasuringRateMode();
    panel.m_state.bRunning = 1;
    // Thresholds the recorded signal crosses, so that the trigger starts and stops again and again.
    settings.iStartSource = MeasureAdjustStruct::SOURCE_CHANNEL_A;
    settings.iStopSource = MeasureAdjustStruct::SOURCE_CHANNEL_A;
    settings.iStopDirection = MeasureAdjustStruct::DIRECTION_UNDER_RUN;
    pipeline.m_dTrgStartHysteresis = pipeline.m_dTrgStopHysteresis = 0.05;

    auto run = [&](const Configuration& c)
    {
        pipeline.m_sChannel[0].iMeanCode = pipeline.m_sChannel[1].iMeanCode = c.iMeanCode;
        pipeline.m_iAveragingCount = c.iAveragingCount;
        panel.m_state.bTriggerActive = c.bTrigger ? 1 : 0;
        panel.m_iStarts = panel.m_iStops = 0;
        store.ClearCurves();
        frame.m_llRecords = 0;
        const Timing timing = ReplayStream(engine, chunks, REPLAYS);
        return Result{frame.m_llRecords, timing.dWall, timing.dCpu};
    };
    auto print = [&](const char* pszName, const Result& r)
    {
        const double dRecordsPerS = r.llRecords / r.dWall;
        std::printf("%-40s %12.0f %10.1f %8.1f %7.0f   (points %u/%u, trigger %d/%d)\n", pszName,
                    dRecordsPerS, r.dWall * 1e9 / r.llRecords, r.dCpu * 1e9 / r.llRecords,
                    dRecordsPerS / STREAM_RECORDS_PER_S, store.GetCount(0), store.GetCount(1),
                    panel.m_iStarts, panel.m_iStops);
        return dRecordsPerS;
    };

    std::printf("%-40s %12s %10s %8s %7s\n", "configuration", "records/s", "ns/record", "CPU ns", "ratio");
    // The first run grows the store from nothing; cleared curves keep their arrays, so every later
    // measurement of a session writes into memory it already has. Fresh memory is slow under Wine.
    print("first run, store growing (not counted)", run({0, 1, false}));

    const Configuration configurations[] = {{0, 1, false},   {9, 1, false}, {0, 100, false},
                                            {9, 100, false}, {0, 1, true},  {9, 100, true}};
    const long long llExpected = static_cast<long long>(RECORDED_RECORDS) * REPLAYS;
    bool bAllHandedOn = true;
    double dSlowest = 1e300;
    for (const Configuration& c : configurations)
    {
        const Result r = run(c);
        char szName[64];
        std::snprintf(szName, sizeof(szName), "mean code %d, averaging %3d, trigger %s", c.iMeanCode,
                      c.iAveragingCount, c.bTrigger ? "armed" : "off");
        dSlowest = std::min(dSlowest, print(szName, r));
        bAllHandedOn = bAllHandedOn && r.llRecords == llExpected;
    }
    BenchGoals goals;
    goals.AtLeast("slowest configuration, ratio to the stream rate (5000 records/s)",
                  dSlowest / STREAM_RECORDS_PER_S, GOAL_RATIO, "times");
    goals.Holds("every record handed on", bAllHandedOn);
    return goals.Finish();
}
