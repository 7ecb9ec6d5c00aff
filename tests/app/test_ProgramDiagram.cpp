// The diagram of the running program, read through the soak host (the program with a probe of its own,
// which reads the chart's layout on its user-interface thread): in the default layout on a 1366 x 768
// screen (the host's injected monitor source: one such monitor, its work area above a 40-pixel task bar)
// and on the session's 1920 x 1080 display, every y axis spans at least 120 pixels after a two-channel
// measurement and no two axis numbers overlap, before and after it; a bar dragged larger keeps its size
// after a restart, and at its minimum and at twice its height the numbers still keep apart; saving the
// diagram and printing the report leave the axes' ranges, the zoom and the scroll position as they were;
// narrow ranges show axis numbers that each read differently, and no grid line crosses them.
#include "ProgramTestSupport.h"
#include "ReportPrintCommand.h"

#include "SoakProbe.h"
#include "framework/AfxRes.h"
#include "resources/resource.h"
#include "resources/resource_panel.h"
#include "storage/CDiagramSizing.h"
#include "support/BuildTreePath.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int BAR_DIAGRAM = 185;
constexpr int DIAGRAM_WINDOW = 1209;
constexpr int POS_SLIDER = 4711;
constexpr UINT ID_MENU_ZOOM_IN = 60001;
// The save dialog's file name: the edit of its combo box (explorer style), or its edit field.
constexpr int FILE_NAME_COMBO = 0x47C;
constexpr int FILE_NAME_EDIT = 0x480;
const char* const BAR_SECTION = "AllViewState\\BarState\\ViewBar-ResBar-185";

std::string FileText(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Describe(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
           "," + std::to_string(rc.bottom) + ")";
}

// The edit a file name is typed into: inside the file name combo box (its edit, as deep as it lies), or
// the dialog's own field.
HWND FileNameEdit(HWND hDialog)
{
    for (HWND hWnd = ::GetDlgItem(hDialog, FILE_NAME_COMBO); hWnd != nullptr;
         hWnd = ::GetWindow(hWnd, GW_CHILD))
    {
        char szClass[16] = {};
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        if (::lstrcmpiA(szClass, "Edit") == 0)
            return hWnd;
    }
    return ::GetDlgItem(hDialog, FILE_NAME_EDIT);
}

// Every pair of tick labels drawn on the visible axes that overlaps, named by axis and rectangle.
std::vector<std::string> OverlappingLabels(const SoakDiagram& diagram)
{
    struct Label
    {
        int iAxis;
        RECT rc;
    };
    std::vector<Label> labels;
    for (int i = 0; i < diagram.lAxes; ++i)
    {
        const SoakAxis& axis = diagram.axes[i];
        for (LONG k = 0; axis.lVisible && k < axis.lLabels; ++k)
            labels.push_back({i, axis.rcLabels[k]});
    }
    std::vector<std::string> overlaps;
    for (size_t a = 0; a < labels.size(); ++a)
        for (size_t b = a + 1; b < labels.size(); ++b)
        {
            RECT rcCommon;
            if (::IntersectRect(&rcCommon, &labels[a].rc, &labels[b].rc))
                overlaps.push_back("axis " + std::to_string(labels[a].iAxis) + " " + Describe(labels[a].rc) +
                                   " and axis " + std::to_string(labels[b].iAxis) + " " +
                                   Describe(labels[b].rc));
        }
    return overlaps;
}

// Each number of a visible axis that reads as its neighbour, and each that reads "-0", named by axis.
std::vector<std::string> NumbersThatMeanNothing(const SoakDiagram& diagram)
{
    std::vector<std::string> faults;
    for (int i = 0; i < diagram.lAxes; ++i)
    {
        const SoakAxis& axis = diagram.axes[i];
        for (LONG k = 0; axis.lVisible && k < axis.lLabels; ++k)
        {
            const std::string str = axis.szLabels[k];
            const size_t iSign = str.find_first_not_of(' ');
            if (iSign != std::string::npos && str[iSign] == '-' &&
                str.find_first_not_of("0.,", iSign + 1) == std::string::npos)
                faults.push_back("axis " + std::to_string(i) + " reads \"" + str + "\"");
            if (k > 0 && str == axis.szLabels[k - 1])
                faults.push_back("axis " + std::to_string(i) + " reads \"" + str + "\" twice");
        }
    }
    return faults;
}

// The rows where a dotted grid line runs through the numbers of a y axis, as the screen shows the chart:
// two or more pixels of the grid's colour in the column its numbers take (the widest number's left edge
// to its ticks), outside the numbers' own rectangles.
std::vector<std::string> GridThroughNumbers(HWND hChart, const SoakDiagram& diagram)
{
    constexpr BYTE GRID = 0x96; // 0x969696, the axes' grid colour
    RECT rcChart = {};
    ::GetClientRect(hChart, &rcChart);
    ::MapWindowPoints(hChart, nullptr, reinterpret_cast<POINT*>(&rcChart), 2);
    const int cx = rcChart.right - rcChart.left;
    std::vector<BYTE> pixels;
    if (!CProgramHarness::CopyScreen(rcChart, pixels))
        return {"the screen could not be copied"};
    const auto isGrid = [&](int x, int y)
    {
        const BYTE* p = &pixels[(static_cast<size_t>(y) * cx + x) * 4];
        return p[0] == GRID && p[1] == GRID && p[2] == GRID;
    };
    std::vector<std::string> faults;
    for (int i = 0; i < diagram.lAxes; ++i)
    {
        const SoakAxis& axis = diagram.axes[i];
        if (!axis.lVertical || !axis.lVisible || axis.lLabels == 0)
            continue;
        RECT rcColumn = axis.rcLabels[0];
        for (LONG k = 1; k < axis.lLabels; ++k)
            ::UnionRect(&rcColumn, &rcColumn, &axis.rcLabels[k]);
        for (int y = std::max(0L, rcColumn.top); y < std::min(rcColumn.bottom, rcChart.bottom - rcChart.top);
             ++y)
        {
            int nGrid = 0;
            for (int x = std::max(0L, rcColumn.left); x < std::min<LONG>(rcColumn.right, cx); ++x)
            {
                const POINT pt = {x, y};
                bool bInNumber = false;
                for (LONG k = 0; k < axis.lLabels && !bInNumber; ++k)
                    bInNumber = ::PtInRect(&axis.rcLabels[k], pt) != FALSE;
                nGrid += !bInNumber && isGrid(x, y);
            }
            if (nGrid >= 2)
                faults.push_back("axis " + std::to_string(i) + " row " + std::to_string(y));
        }
    }
    return faults;
}

// The visible y axes' lengths, the shortest first.
std::vector<LONG> YAxisLengths(const SoakDiagram& diagram)
{
    std::vector<LONG> lengths;
    for (int i = 0; i < diagram.lAxes; ++i)
        if (diagram.axes[i].lVertical && diagram.axes[i].lVisible)
            lengths.push_back(diagram.axes[i].lLength);
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

// What an output must leave as it was: each axis' ranges, step and zoom steps, the visible x range and
// the sliders.
std::string ViewText(const SoakDiagram& d)
{
    std::ostringstream text;
    text.precision(17);
    for (int i = 0; i < d.lAxes; ++i)
    {
        const SoakAxis& a = d.axes[i];
        text << (a.lVertical ? "y" : "x") << i << " [" << a.dMin << ", " << a.dMax << "] full ["
             << a.dRangeMin << ", " << a.dRangeMax << "] step " << a.dStep << " zoom " << a.lZoomSteps
             << "\n";
    }
    text << "x range [" << d.dXMin << ", " << d.dXMax << "] interval " << d.lIntervalMode << "/"
         << d.dIntervalWidth << " position " << d.lPosSlider << " slider [" << d.dIntervalLeft << ", "
         << d.dIntervalRight << "]\n";
    return text.str();
}
} // namespace

class ProgramDiagram : public ConnectedProgramTest
{
protected:
    void SetUp() override
    {
        ConnectedProgramTest::SetUp();
        m_program.SetProgramPath(BuildTreePath("tools/soakhost.exe").GetString());
        // Two channels, both ramps, so that both curves and y axes show.
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0}})"));
        ASSERT_TRUE(m_sim.Command(
            R"({"cmd": "set_block", "block": "stator_software_config", "fields": {"cfg7": 1}})"));
        ASSERT_TRUE(m_sim.SetRamp('A', -9000, 7));
        ASSERT_TRUE(m_sim.SetRamp('B', 4000, -3));
    }
    void TearDown() override
    {
        ::SetEnvironmentVariableA("TQ5_SOAK_SCREEN", nullptr);
        ConnectedProgramTest::TearDown();
    }

    // The host started on the screen asked for ("" the session's display) and connected.
    void StartOn(const char* lpszScreen)
    {
        ::SetEnvironmentVariableA("TQ5_SOAK_SCREEN", *lpszScreen ? lpszScreen : nullptr);
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_TRUE(ShowPage(ID_MODE_MEASURE_DIAGRAM, ProgramText(IDS_PAGE_MEASURE_DIAGRAM, m_iLanguage)))
            << m_program.LastError();
        m_hBar = Control(BAR_DIAGRAM);
        ASSERT_TRUE(m_hBar);
        ASSERT_TRUE(m_program.WaitForVisible(m_hBar, true)) << m_program.LastError();
    }
    // Two seconds of stream, stopped.
    void Measure()
    {
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, ProgramText(IDS_STATUS_MEASURING, m_iLanguage)))
            << m_program.LastError();
        ASSERT_TRUE(m_program.WaitFor("two seconds of stream", 60000, [&] { return ChartPoints() >= 400; }))
            << m_program.LastError();
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_STOP)) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, ProgramText(IDS_STATUS_READY, m_iLanguage)))
            << m_program.LastError();
    }
    LONG ChartPoints()
    {
        SoakFigures figures = {};
        return AskSoakHost(m_program.ProcessId(), figures, "askcurves") ? figures.lCurvePoints[0] : 0;
    }
    // The diagram once the chart has painted it as it stands (a paint after the call).
    SoakDiagram ReadDiagram()
    {
        SoakFigures figures = {};
        EXPECT_TRUE(AskSoakHost(m_program.ProcessId(), figures, "askdiagram")) << "the host's probe";
        const LONG lPaints = figures.diagram.lPaints;
        HWND hChart = ::GetWindow(m_program.FindControl(m_hFrame, DIAGRAM_WINDOW), GW_CHILD);
        ::RedrawWindow(hChart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(m_program.WaitFor("a paint of the chart", 10000,
                                      [&] {
                                          return AskSoakHost(m_program.ProcessId(), figures, "askdiagram") &&
                                                 figures.diagram.lPaints > lPaints;
                                      }))
            << m_program.LastError();
        return figures.diagram;
    }
    int BarHeight()
    {
        RECT rc = {};
        ::GetWindowRect(m_hBar, &rc);
        return rc.bottom - rc.top;
    }
    void ExpectNumbersApart(const char* lpszWhen)
    {
        const SoakDiagram diagram = ReadDiagram();
        int nLabels = 0;
        for (int i = 0; i < diagram.lAxes; ++i)
            nLabels += diagram.axes[i].lVisible ? diagram.axes[i].lLabels : 0;
        EXPECT_GE(nLabels, 4) << lpszWhen;
        for (const std::string& strOverlap : OverlappingLabels(diagram))
            ADD_FAILURE() << lpszWhen << ": labels overlap: " << strOverlap;
    }

    // The numbers as the screen shows them (a screenshot kept under the name): each reads differently from
    // its neighbours, none reads "-0", and no grid line crosses the numbers of a y axis.
    void ExpectNumbersThatMeanSomething(const std::string& strShot)
    {
        const SoakDiagram diagram = ReadDiagram();
        EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, strShot)) << m_program.LastError();
        for (const std::string& strFault : NumbersThatMeanNothing(diagram))
            ADD_FAILURE() << strShot << ": " << strFault;
        HWND hChart = ::GetWindow(m_program.FindControl(m_hFrame, DIAGRAM_WINDOW), GW_CHILD);
        for (const std::string& strFault : GridThroughNumbers(hChart, diagram))
            ADD_FAILURE() << strShot << ": a grid line through the numbers of " << strFault;
    }

    // Drags the bar's inner edge (the top of a bar docked at the bottom) by dy pixels, as the mouse does.
    void DragBarTop(int dy)
    {
        RECT rc = {};
        ::GetWindowRect(m_hBar, &rc);
        const POINT ptEdge = {(rc.left + rc.right) / 2, rc.top + 2};
        POINT ptClient = {ptEdge.x, ptEdge.y + dy};
        ::ScreenToClient(m_hBar, &ptClient);
        ::PostMessageA(m_hBar, WM_NCLBUTTONDOWN, HTTOP, MAKELPARAM(ptEdge.x, ptEdge.y));
        ::PostMessageA(m_hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
        ::PostMessageA(m_hBar, WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
    }

    // Command 10002 with the file name typed into the save dialog; waits for the bitmap.
    void SaveDiagram(const std::string& strFile)
    {
        std::remove(strFile.c_str());
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_FILE_SAVE_DIAGRAM));
        HWND hDialog = m_program.WaitForWindow(CProgramHarness::Dialog());
        ASSERT_TRUE(hDialog) << m_program.LastError();
        HWND hName = FileNameEdit(hDialog);
        ASSERT_TRUE(hName) << "no file name field in \"" << CProgramHarness::GetText(hDialog) << "\"";
        ASSERT_TRUE(m_program.SetEditText(hName, strFile)) << m_program.LastError();
        ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hDialog, IDOK)));
        // A new file may be asked for first (the dialog's create prompt): yes.
        ASSERT_TRUE(m_program.WaitFor("the diagram saved", 30000,
                                      [&]
                                      {
                                          for (HWND hBox : m_program.TopWindows(CProgramHarness::Dialog()))
                                              if (hBox != hDialog && ::GetDlgItem(hBox, IDYES) != nullptr)
                                                  m_program.AnswerMessageBox(hBox, IDYES);
                                          return FileText(strFile).size() > 1000;
                                      }))
            << m_program.LastError();
    }
    // Command 10003: the note and the print dialog answered, the page printed.
    void PrintReport()
    {
        const std::string strPort = SessionPath("printer/port300.ps").GetString();
        std::remove(strPort.c_str());
        ASSERT_NO_FATAL_FAILURE(RunReportPrintCommand(m_program, m_hFrame, "TQ5 Test 300", true));
        ASSERT_TRUE(m_program.WaitFor("the printed page", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return FileText(strPort).find("%%EOF") != std::string::npos; }))
            << m_program.LastError();
    }
    // The view as it was before the output, once the chart has painted again in the bar.
    void ExpectViewAsBefore(const std::string& strBefore, const char* lpszAfter)
    {
        std::string strAfter;
        m_program.WaitFor("the diagram as before", 10000,
                          [&] { return (strAfter = ViewText(ReadDiagram())) == strBefore; });
        EXPECT_EQ(strBefore, strAfter) << "after " << lpszAfter;
    }

    HWND m_hBar = nullptr;
};

// The default bar on both screens leaves every y axis at least 120 pixels; the axis numbers keep apart
// before the first measurement (both y axes at -1 to 1) and after one.
TEST_F(ProgramDiagram, TheDefaultBarGivesEachYAxis120PixelsAndNoAxisNumbersOverlap)
{
    for (const char* lpszScreen : {"1366x768", ""})
    {
        SCOPED_TRACE(*lpszScreen ? lpszScreen : "the session's 1920x1080");
        ASSERT_TRUE(CProgramHarness::ClearSettings());
        ASSERT_NO_FATAL_FAILURE(StartOn(lpszScreen));
        RECT rcFrame = {};
        ::GetWindowRect(m_hFrame, &rcFrame);
        if (*lpszScreen)
        {
            EXPECT_LE(rcFrame.right - rcFrame.left, 1366);
            EXPECT_LE(rcFrame.bottom - rcFrame.top, 768 - 40);
        }
        ExpectNumbersApart("before the first measurement");
        ASSERT_NO_FATAL_FAILURE(Measure());
        const SoakDiagram diagram = ReadDiagram();
        const std::vector<LONG> lengths = YAxisLengths(diagram);
        ASSERT_EQ(2u, lengths.size()) << "y axes shown";
        EXPECT_GE(lengths.front(), CDiagramSizing::DEFAULT_PLOT_HEIGHT)
            << "bar " << BarHeight() << " px, plot " << Describe(diagram.rcPlot);
        ExpectNumbersApart("after a measurement");
        EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, std::string("diagram_default_") +
                                                           (*lpszScreen ? lpszScreen : "1920x1080")))
            << m_program.LastError();
        ASSERT_TRUE(m_program.Close()) << m_program.LastError();
    }
}

// Both y axes on the left: before the first measurement (both at -1 to 1) and after one of a constant
// channel A shown with no decimals and a channel B shown with two that spans a few hundredths (both in
// kN·m), in each language (switched by its menu command), every axis number reads differently from its
// neighbours, none reads "-0", and the grid lines of the outer axis leave the numbers of the inner one
// free.
TEST_F(ProgramDiagram, NarrowRangesShowNumbersThatMeanSomething)
{
    ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                              R"({"decimals_a": 0, "decimals_b": 2}})"));
    ASSERT_TRUE(m_sim.SetConstant('A', 4000));
    ASSERT_TRUE(m_sim.SetRamp('B', -30000, 150));
    ASSERT_NO_FATAL_FAILURE(StartOn(""));
    const auto expectInEachLanguage = [&](const std::string& strWhen)
    {
        for (const int iLanguage : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH, LANGUAGE_FRENCH})
        {
            m_iLanguage = iLanguage;
            ASSERT_TRUE(m_program.PostCommand(m_hFrame, ID_LANGUAGE_GERMAN + iLanguage / LANGUAGE_ENGLISH));
            ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, ProgramText(IDS_STATUS_READY, iLanguage)))
                << m_program.LastError();
            const char* const lpszCode = iLanguage == LANGUAGE_ENGLISH  ? "en"
                                         : iLanguage == LANGUAGE_FRENCH ? "fr"
                                                                        : "de";
            ExpectNumbersThatMeanSomething("diagram_narrow_" + strWhen + "_" + lpszCode);
        }
    };
    ASSERT_NO_FATAL_FAILURE(expectInEachLanguage("before"));
    ASSERT_NO_FATAL_FAILURE(Measure());
    ASSERT_NO_FATAL_FAILURE(expectInEachLanguage("after"));
}

// A bar dragged 100 pixels higher is as high after a restart; stored at its minimum or at twice the
// default height it is taken so, and the axis numbers keep apart.
TEST_F(ProgramDiagram, StoredBarHeightsWinAndTheAxisNumbersKeepApartAtEach)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(""));
    const int nDefault = BarHeight();
    DragBarTop(-100);
    ASSERT_TRUE(
        m_program.WaitFor("the bar dragged higher", 10000, [&] { return BarHeight() == nDefault + 100; }))
        << m_program.LastError() << "; bar " << BarHeight() << " px, default " << nDefault;
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();
    ASSERT_NO_FATAL_FAILURE(StartOn(""));
    EXPECT_EQ(nDefault + 100, BarHeight());
    ASSERT_TRUE(m_program.Close()) << m_program.LastError();

    for (const int nHeight : {160, 2 * nDefault})
    {
        SCOPED_TRACE(nHeight);
        ASSERT_TRUE(CProgramHarness::WriteInt(BAR_SECTION, "sizeHorzCY", static_cast<DWORD>(nHeight)));
        ASSERT_NO_FATAL_FAILURE(StartOn(""));
        EXPECT_EQ(nHeight, BarHeight());
        ASSERT_NO_FATAL_FAILURE(Measure());
        ExpectNumbersApart("after a measurement");
        EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, "diagram_bar_" + std::to_string(nHeight)))
            << m_program.LastError();
        ASSERT_TRUE(m_program.Close()) << m_program.LastError();
    }
}

// Scrolled and zoomed, the diagram is saved and printed twice each: every time the axes, the zoom, the x
// range and the sliders are as before.
TEST_F(ProgramDiagram, SavingAndPrintingLeaveTheRangesTheZoomAndTheScrollAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(""));
    ASSERT_NO_FATAL_FAILURE(Measure());
    HWND hDiagram = m_program.FindControl(m_hFrame, DIAGRAM_WINDOW);
    HWND hChart = ::GetWindow(hDiagram, GW_CHILD);
    // The position slider at three quarters, then a rectangle zoomed in the middle of the plot, each once the
    // one before has reached the chart: the slider's range goes to the x axis on a timer, the zoom's to the
    // sliders in a message after it.
    HWND hPosSlider = ::GetDlgItem(hDiagram, POS_SLIDER);
    const double dWholeMax = ReadDiagram().dXMax;
    ::SendMessageA(hPosSlider, TBM_SETPOS, TRUE, 7500);
    ::PostMessageA(hDiagram, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 7500),
                   reinterpret_cast<LPARAM>(hPosSlider));
    SoakDiagram scrolled = {};
    ASSERT_TRUE(m_program.WaitFor("the scrolled range on the x axis", 10000,
                                  [&]
                                  {
                                      scrolled = ReadDiagram();
                                      return scrolled.lPosSlider == 7500 && scrolled.dXMax < dWholeMax &&
                                             scrolled.axes[0].dRangeMax == scrolled.dXMax;
                                  }))
        << m_program.LastError();
    ::PostMessageA(hDiagram, WM_COMMAND, ID_MENU_ZOOM_IN, 0);
    const RECT rcPlot = ReadDiagram().rcPlot;
    const int cx = rcPlot.right - rcPlot.left;
    const int cy = rcPlot.bottom - rcPlot.top;
    const LPARAM lFrom = MAKELPARAM(rcPlot.left + cx / 4, rcPlot.top + cy / 4);
    const LPARAM lTo = MAKELPARAM(rcPlot.left + 3 * cx / 4, rcPlot.top + 3 * cy / 4);
    ::PostMessageA(hChart, WM_LBUTTONDOWN, MK_LBUTTON, lFrom);
    ::PostMessageA(hChart, WM_MOUSEMOVE, MK_LBUTTON, lTo);
    ::PostMessageA(hChart, WM_LBUTTONUP, 0, lTo);
    ASSERT_TRUE(m_program.WaitFor("the zoomed chart and its sliders", 10000,
                                  [&]
                                  {
                                      const SoakDiagram d = ReadDiagram();
                                      return d.axes[0].lZoomSteps == 1 && d.dXMin > scrolled.dXMin &&
                                             d.dXMax < scrolled.dXMax;
                                  }))
        << m_program.LastError();
    const std::string strBefore = ViewText(ReadDiagram());
    const std::string strFile = CProgramHarness::MakerFolder() + "\\diagram_saved.bmp";
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NO_FATAL_FAILURE(SaveDiagram(strFile));
        ExpectViewAsBefore(strBefore, "Save Diagram");
        ASSERT_NO_FATAL_FAILURE(PrintReport());
        ExpectViewAsBefore(strBefore, "Print");
    }
    std::remove(strFile.c_str());
}
