// The figures the soak host publishes about itself, and the names under which the soak driver and the
// program tests ask for them: the asker raises the ask event of the host's process id (askcurves: the
// curve figures only; askdiagram: the diagram's layout only; askcpu: the threads' CPU times only), the
// host fills the shared block and raises the told event.
#pragma once

#include "framework/AfxWin32.h"

#include <cstring>
#include <string>

constexpr int SOAK_MAX_AXES = 12;
constexpr int SOAK_MAX_LABELS = 48;
constexpr int SOAK_LABEL_CHARS = 24;

// One axis of the diagram's chart as its last drawing left it.
struct SoakAxis
{
    LONG lVertical; // 1 a y axis, 0 an x axis
    LONG lVisible;
    // Pixels the axis' values span: on a y axis the height its curve is drawn in.
    LONG lLength;
    double dMin; // displayed range
    double dMax;
    double dRangeMin; // full range
    double dRangeMax;
    double dStep;
    LONG lZoomSteps;
    // The tick labels drawn, in the chart's client coordinates.
    LONG lLabels;
    RECT rcLabels[SOAK_MAX_LABELS];
    char szLabels[SOAK_MAX_LABELS][SOAK_LABEL_CHARS]; // their texts, cut to fit
};

// The diagram: its chart's window and plot, the axes, and the visible x range with its sliders.
struct SoakDiagram
{
    RECT rcChart; // on the screen
    RECT rcPlot;  // in the chart's client coordinates
    LONG lAxes;   // x axes first, then y axes
    SoakAxis axes[SOAK_MAX_AXES];
    double dXMin;
    double dXMax;
    double dIntervalWidth;
    LONG lIntervalMode;
    LONG lPosSlider;
    double dIntervalLeft;
    double dIntervalRight;
    LONG lPaints; // paints of the chart since the host started
};

struct SoakFigures
{
    // Objects of the process: kernel handles (of named object types), GDI objects and windows.
    LONG lKernelHandles;
    LONG lGdiObjects;
    LONG lWindows;
    // The highest kernel handle value found, and the highest value probed.
    LONG lHighestHandle;
    LONG lHandleLimit;
    // Points of the diagram's curves Y1 and Y2.
    LONG lCurvePoints[2];
    // Steps between neighbouring points of Y1 that are not one count up (nor the wrap from 32767 to
    // -32768): each a record lost or delivered twice when Y1 carries a sequence source.
    LONG lIrregularSteps;
    // The first irregular step: the index of its second point.
    LONG lFirstIrregular;
    // One count of Y1 (the step seen most often); 0 when the curve does not resolve a count.
    double dCurveUnit;
    // Milliseconds the probe took.
    LONG lProbeMs;
    // The menu bar's titles, each ended by '|', the popups' items and the owner-drawn ones among them
    // (after each popup was prepared as for opening), and GetMenuState of the Spanish command.
    char szMenuTitles[256];
    LONG lMenuItems;
    LONG lOwnerDrawnItems;
    UINT nSpanishState;
    // Characters in the trace window.
    LONG lTraceChars;
    // The kernel handles by object type, as "Event 40, File 3, ...".
    char szHandleTypes[512];
    // The names of the File handles, each ended by '|' (where the platform gives no name: its kind).
    char szFileNames[4096];
    // Bytes and blocks in use in the program's own heap and in the platform's heaps (support/HeapUse.h).
    long long llProgramHeapBytes;
    long long llProgramHeapBlocks;
    long long llPlatformHeapBytes;
    long long llPlatformHeapBlocks;
    // How far the curve lags the records of the last measurement: for each point of Y1, the time from the
    // record's arrival (the host's look at the curve store before it held the point, every 2 ms) to the
    // first paint of the chart that drew it; milliseconds, over every point painted and over the points
    // of the measurement's first 10 s.
    LONG lLagPoints;
    double dLagP99Ms;
    double dLagMaxMs;
    double dLagFirst10sP99Ms;
    SoakDiagram diagram;
    // CPU seconds (user and kernel) since the host started: of the probe's own threads (the diagram's
    // sampler and the thread that answers the asks, this answer included), which are not the program's,
    // and of the program's user-interface thread. Every answer carries them.
    double dProbeCpuSeconds;
    double dUiCpuSeconds;
};

inline std::string SoakObjectName(DWORD dwProcessId, const char* pszWhat)
{
    return "TQ5Soak_" + std::to_string(dwProcessId) + "_" + pszWhat;
}

// pszAsk "ask": every figure; "askcurves": the curves and the lag; "askdiagram": the diagram's layout;
// "askcpu": the CPU times only. False when the host does not answer within 30 s.
inline bool AskSoakHost(DWORD dwProcessId, SoakFigures& figures, const char* pszAsk = "ask")
{
    HANDLE hAsk = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, SoakObjectName(dwProcessId, pszAsk).c_str());
    HANDLE hTold = ::OpenEventA(SYNCHRONIZE, FALSE, SoakObjectName(dwProcessId, "told").c_str());
    HANDLE hMapping =
        ::OpenFileMappingA(FILE_MAP_READ, FALSE, SoakObjectName(dwProcessId, "figures").c_str());
    const void* pView =
        hMapping ? ::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, sizeof(SoakFigures)) : nullptr;
    const bool bTold =
        hAsk && hTold && pView && ::SetEvent(hAsk) && ::WaitForSingleObject(hTold, 30000) == WAIT_OBJECT_0;
    if (bTold)
        std::memcpy(&figures, pView, sizeof(figures));
    if (pView)
        ::UnmapViewOfFile(pView);
    for (HANDLE h : {hAsk, hTold, hMapping})
    {
        if (h)
            ::CloseHandle(h);
    }
    return bTold;
}
