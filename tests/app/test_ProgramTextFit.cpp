// No text of the program is cut, in German, English and French, at the default window size: the text
// host (the program with a text probe) measures every text its visible windows show with the control's
// own font against the room the control gives it, on the start-up dialog, on each operating-mode page
// with the bars and panes beside it, while measuring, and on the dialogs the operator opens (the ones the
// operator cannot reach, the calibration's, included); no cut is allowed. Start and Stop show their whole
// text enabled and disabled. The program measuring for 10 s is kept as a screenshot per language in
// build/tests/screenshots (texts_measuring_de.bmp, _en, _fr).
#include "ProgramTestSupport.h"
#include "TextFitProbe.h"
#include "support/PumpUntil.h"

#include "framework/CString.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "resources/resource_calibration.h"
#include "resources/resource_chartdlg.h"
#include "resources/resource_panel.h"
#include "resources/resource_storage.h"
#include "storage/StorageTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int PAGE_DIAGNOSTIC = 139;
constexpr UINT ID_CHART_PROPERTIES = 60012; // the diagram's command that shows its property window
constexpr int CHART_TABS = 3;
constexpr DWORD STREAM_MS = 10000;
constexpr DWORD PROBE_TIMEOUT_MS = 20000;
// The calibration's zero step closes after its zero and control readings, 1250 samples each at one request
// per 8 ms tick: 20 s on an idle machine, more on a busy one, whose late ticks are merged.
constexpr DWORD ZERO_STEP_TIMEOUT_MS = 90000;
// The measured texts of a view with the program's pages, panes and bars: far more than this.
constexpr size_t MIN_TEXTS_OF_A_VIEW = 20;

// The operating-mode pages, by command and caption string.
const struct
{
    UINT nCommand;
    int iCaptionId;
    const char* pszName;
} PAGES[] = {
    {ID_MODE_SENSOR_CONNECTION, 5021, "connection"},
    {ID_MODE_SENSOR_INFORMATION, 5022, "information"},
    {ID_MODE_MEASURE_ADJUST, 5054, "measure settings"},
    {ID_MODE_DOCUMENTATION, 5024, "documentation"},
    {ID_MODE_SENSOR_CALIBRATION, 5025, "sensor adjustment"},
    {ID_MODE_MEASURE_DIAGRAM, 5057, "operator panel"},
};

struct ProbeText
{
    std::string strKind;
    int iControlId = 0;
    std::string strOwner;
    std::string strText;
    long lNeedX = 0, lNeedY = 0, lRoomX = 0, lRoomY = 0;

    bool Fits() const { return lNeedX <= lRoomX && lNeedY <= lRoomY; }
    std::string Describe() const
    {
        return strKind + " " + std::to_string(iControlId) + " (" + strOwner + ") \"" + strText + "\" needs " +
               std::to_string(lNeedX) + " x " + std::to_string(lNeedY) + ", has " + std::to_string(lRoomX) +
               " x " + std::to_string(lRoomY);
    }
};

bool ParseSize(const std::string& str, long& lX, long& lY)
{
    return std::sscanf(str.c_str(), "%ldx%ld", &lX, &lY) == 2;
}

std::vector<ProbeText> ParseReport(const std::string& strReport)
{
    std::vector<ProbeText> texts;
    std::istringstream lines(strReport);
    std::string strLine;
    while (std::getline(lines, strLine))
    {
        std::vector<std::string> fields;
        std::istringstream parts(strLine);
        for (std::string strField; std::getline(parts, strField, '\t');)
            fields.push_back(strField);
        ProbeText text;
        if (fields.size() != 6 || !ParseSize(fields[4], text.lNeedX, text.lNeedY) ||
            !ParseSize(fields[5], text.lRoomX, text.lRoomY))
        {
            ADD_FAILURE() << "report line not understood: " << strLine;
            continue;
        }
        text.strKind = fields[0];
        text.iControlId = std::atoi(fields[1].c_str());
        text.strOwner = fields[2];
        text.strText = fields[3];
        texts.push_back(text);
    }
    return texts;
}

std::string ModuleFolder()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    const std::string str(szPath);
    return str.substr(0, str.find_last_of('\\'));
}

// The columns (left and right, in the button) where the screen shows the button's text, painted anew: pixels
// well off the button's face colour inside its edges and focus frame; {-1, -1} when there are none.
std::pair<int, int> ShownTextInk(HWND hButton)
{
    constexpr int EDGE = 5;
    constexpr int THRESHOLD = 60;
    // Raised and painted first, as a screenshot is taken.
    HWND hTop = ::GetAncestor(hButton, GA_ROOT);
    ::SetWindowPos(hTop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::RedrawWindow(hButton, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    DWORD_PTR dwResult = 0;
    ::SendMessageTimeoutA(hButton, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &dwResult);
    RECT rc = {};
    ::GetClientRect(hButton, &rc);
    ::MapWindowPoints(hButton, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    ::InflateRect(&rc, -EDGE, -EDGE);
    std::vector<BYTE> pixels;
    if (!CProgramHarness::CopyScreen(rc, pixels))
        return {-1, -1};
    const int cx = rc.right - rc.left;
    const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE);
    std::pair<int, int> ink = {-1, -1};
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    {
        const int iDiff = std::abs(pixels[i] - GetBValue(crFace)) +
                          std::abs(pixels[i + 1] - GetGValue(crFace)) +
                          std::abs(pixels[i + 2] - GetRValue(crFace));
        const int x = static_cast<int>(i / 4) % cx + EDGE;
        if (iDiff > THRESHOLD)
            ink = {ink.first < 0 ? x : std::min(ink.first, x), std::max(ink.second, x)};
    }
    return ink;
}

// The button's text columns once the screen shows them: a repaint raced by the copy (the button erased, its
// text not drawn yet, as a busy program may leave it for a moment) is looked at again.
std::pair<int, int> TextInk(HWND hButton)
{
    std::pair<int, int> ink = {-1, -1};
    PumpUntil([&] { return (ink = ShownTextInk(hButton)).first >= 0; }, CProgramHarness::DEFAULT_TIMEOUT_MS);
    return ink;
}

const char* LanguageCode(int iLanguage)
{
    return iLanguage == LANGUAGE_ENGLISH ? "en" : iLanguage == LANGUAGE_FRENCH ? "fr" : "de";
}
} // namespace

class ProgramTextFitTest : public ConnectedProgramTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        ConnectedProgramTest::SetUp();
        m_iLanguage = GetParam();
        // A two-channel interface with the low-pass filter and software scaling: the most texts on the
        // pages and panes, and the calibration page's dialogs.
        ASSERT_TRUE(
            m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0, "stator_rev": 7}})"));
        ASSERT_TRUE(m_sim.Command(
            R"({"cmd": "set_block", "block": "stator_software_config", "fields": {"cfg7": 1}})"));
        m_program.SetProgramPath(ModuleFolder() + "\\texthost.exe");
        // The first start takes the system's language: the stored language counts from the second on.
        ASSERT_NO_FATAL_FAILURE(RunOnce());
        ASSERT_TRUE(CProgramHarness::WriteInt("Language", "Language", static_cast<DWORD>(m_iLanguage)));
        // The diagnostic page is shown only when it is stored as the page in front.
        ASSERT_TRUE(CProgramHarness::WriteInt("AllViewState\\Configs", "ActivDisplayMenu", PAGE_DIAGNOSTIC));
    }

    std::string LangText(int iId) const { return ProgramText(iId, m_iLanguage); }

    HWND FindProbe() const
    {
        for (HWND h = ::FindWindowExA(HWND_MESSAGE, nullptr, TEXT_PROBE_CLASS, nullptr); h != nullptr;
             h = ::FindWindowExA(HWND_MESSAGE, h, TEXT_PROBE_CLASS, nullptr))
        {
            DWORD dwProcessId = 0;
            ::GetWindowThreadProcessId(h, &dwProcessId);
            if (dwProcessId == m_program.ProcessId())
                return h;
        }
        return nullptr;
    }

    // The texts of the program's visible windows once their layout has settled: two reports in a row
    // give every text the same room (the values may change meanwhile).
    std::vector<ProbeText> Measure()
    {
        std::vector<ProbeText> texts;
        std::string strLayout;
        EXPECT_TRUE(m_program.WaitFor("the layout to settle", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&]
                                      {
                                          texts = MeasureNow();
                                          std::string strNow;
                                          for (const ProbeText& text : texts)
                                              strNow += text.strKind + std::to_string(text.iControlId) +
                                                        text.strOwner + std::to_string(text.lRoomX) + "x" +
                                                        std::to_string(text.lRoomY) + "\n";
                                          const bool bSettled = !texts.empty() && strNow == strLayout;
                                          strLayout = strNow;
                                          return bSettled;
                                      }))
            << m_program.LastError();
        return texts;
    }

    // The texts the program's visible windows show now; empty when the probe did not answer.
    std::vector<ProbeText> MeasureNow()
    {
        HWND hProbe = FindProbe();
        DWORD_PTR dwCount = 0;
        if (hProbe == nullptr ||
            !::SendMessageTimeoutA(hProbe, WM_TEXT_PROBE_MEASURE, 0, 0, SMTO_NORMAL, PROBE_TIMEOUT_MS,
                                   &dwCount) ||
            static_cast<LRESULT>(dwCount) < 0)
        {
            ADD_FAILURE() << "the text probe did not answer";
            return {};
        }
        HANDLE hMapping =
            ::OpenFileMappingA(FILE_MAP_READ, FALSE, TextProbeReportName(m_program.ProcessId()).c_str());
        const char* pReport =
            hMapping ? static_cast<const char*>(::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
        const std::string strReport =
            pReport ? std::string(pReport, ::strnlen(pReport, TEXT_PROBE_REPORT_SIZE)) : "";
        if (pReport)
            ::UnmapViewOfFile(pReport);
        if (hMapping)
            ::CloseHandle(hMapping);
        std::vector<ProbeText> texts = ParseReport(strReport);
        EXPECT_EQ(dwCount, texts.size());
        return texts;
    }

    // Every text shown now fits its control; at least nMinTexts were measured.
    void ExpectAllFit(const std::string& strWhere, size_t nMinTexts = 1)
    {
        const std::vector<ProbeText> texts = Measure();
        EXPECT_LE(nMinTexts, texts.size()) << strWhere;
        for (const ProbeText& text : texts)
        {
            if (!text.Fits())
                ADD_FAILURE() << strWhere << " in " << LanguageCode(m_iLanguage) << ": " << text.Describe();
        }
    }

    // The page of the command in front, once the page switch has let it.
    bool ShowPageOf(UINT nCommand, int iCaptionId) { return ShowPage(nCommand, LangText(iCaptionId)); }

    // A control of the page in front (control ids repeat from page to page).
    HWND PageControl(int iId)
    {
        constexpr int VIEW_ID = 0xE900;
        HWND hView = ::GetDlgItem(m_hFrame, VIEW_ID);
        for (HWND hPage = hView ? ::GetWindow(hView, GW_CHILD) : nullptr; hPage;
             hPage = ::GetWindow(hPage, GW_HWNDNEXT))
        {
            if (::IsWindowVisible(hPage) && ::GetDlgItem(hPage, iId))
                return ::GetDlgItem(hPage, iId);
        }
        return nullptr;
    }
    // Clicks the page's button once it is enabled, without waiting for what the click opens.
    bool PostClickEnabled(int iId)
    {
        HWND hButton = PageControl(iId);
        return m_program.WaitFor("an enabled button " + std::to_string(iId),
                                 CProgramHarness::DEFAULT_TIMEOUT_MS,
                                 [&] { return hButton != nullptr && ::IsWindowEnabled(hButton) != FALSE; }) &&
               m_program.PostClick(hButton);
    }

    // A shown dialog of the program that has the control (and iAlso, but not iWithout); null after a
    // time-out. A dialog that closes is hidden first and then loses its controls one by one: one still
    // shown after its controls were read was whole when they were, not a closing one that has lost some
    // (the closing uncertainty dialog, without its first field, would pass for its range message).
    HWND WaitForDialogWith(const std::string& strWhat, int iControl, int iWithout = 0, int iAlso = 0)
    {
        HWND hFound = nullptr;
        m_program.WaitFor(strWhat, CProgramHarness::DEFAULT_TIMEOUT_MS,
                          [&]
                          {
                              for (HWND hDialog : m_program.TopWindows(CProgramHarness::Dialog()))
                              {
                                  if (::GetDlgItem(hDialog, iControl) != nullptr &&
                                      (iWithout == 0 || ::GetDlgItem(hDialog, iWithout) == nullptr) &&
                                      (iAlso == 0 || ::GetDlgItem(hDialog, iAlso) != nullptr) &&
                                      ::IsWindowVisible(hDialog))
                                      hFound = hDialog;
                              }
                              return hFound != nullptr;
                          });
        return hFound;
    }
    // Measures the dialog that has the control and iClose (and not iWithout), then presses iClose and waits
    // until the dialog is hidden.
    void CheckDialogWith(const std::string& strWhat, int iControl, int iClose = IDCANCEL, int iWithout = 0,
                         DWORD dwCloseTimeoutMs = CProgramHarness::DEFAULT_TIMEOUT_MS)
    {
        HWND hDialog = WaitForDialogWith(strWhat, iControl, iWithout, iClose);
        ASSERT_TRUE(hDialog) << m_program.LastError();
        ExpectAllFit(strWhat);
        ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hDialog, iClose))) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForVisible(hDialog, false, dwCloseTimeoutMs)) << m_program.LastError();
    }

    // Opens the frame's dialog by its command, measures it and closes it.
    void CheckDialog(UINT nCommand, const std::string& strTitle)
    {
        ASSERT_TRUE(m_program.PostCommand(m_hFrame, nCommand)) << m_program.LastError();
        HWND hDialog = m_program.WaitForWindow(CProgramHarness::Dialog(strTitle));
        ASSERT_TRUE(hDialog) << m_program.LastError();
        ExpectAllFit("the dialog \"" + strTitle + "\"");
        ::PostMessageA(hDialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(m_program.WaitForNoWindow(CProgramHarness::Dialog(strTitle))) << m_program.LastError();
    }

    // The trace window, shown and hidden by Ctrl+Shift+T.
    void CheckTraceWindow()
    {
        HWND hTrace = TraceWindow();
        ASSERT_TRUE(hTrace);
        ASSERT_TRUE(ShowTraceWindow(hTrace)) << m_program.LastError();
        ExpectAllFit("the trace window");
        ASSERT_TRUE(m_program.TypeKey(m_hFrame, 'T', true, true)) << m_program.LastError();
        EXPECT_TRUE(m_program.WaitForVisible(hTrace, false)) << m_program.LastError();
    }

    // The diagram's property window on each of its tabs (the operator panel is in front).
    void CheckChartProperties()
    {
        HWND hDiagram = m_program.FindControl(m_hFrame, IDC_DIAGRAM_PLACE);
        ASSERT_TRUE(hDiagram) << m_program.LastError();
        ::PostMessageA(hDiagram, WM_COMMAND, ID_CHART_PROPERTIES, 0);
        HWND hWindow = WaitForDialogWith("the diagram's property window", IDC_PROP_TAB);
        ASSERT_TRUE(hWindow) << m_program.LastError();
        HWND hTab = ::GetDlgItem(hWindow, IDC_PROP_TAB);
        for (int iTab = 0; iTab < CHART_TABS; ++iTab)
        {
            if (iTab > 0)
            {
                // The focus on a tab selects it and tells the window, as a click does.
                DWORD_PTR dwResult = 0;
                ASSERT_TRUE(::SendMessageTimeoutA(hTab, TCM_SETCURFOCUS, static_cast<WPARAM>(iTab), 0,
                                                  SMTO_NORMAL, CProgramHarness::DEFAULT_TIMEOUT_MS,
                                                  &dwResult));
                ASSERT_TRUE(m_program.WaitFor("the next tab", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                              [&]
                                              { return ::SendMessageA(hTab, TCM_GETCURSEL, 0, 0) == iTab; }))
                    << m_program.LastError();
            }
            ExpectAllFit("the diagram's property window, tab " + std::to_string(iTab));
        }
        ::PostMessageA(hWindow, WM_CLOSE, 0, 0);
        EXPECT_TRUE(m_program.WaitForVisible(hWindow, false)) << m_program.LastError();
    }

    // The note that a storage choice brings up, cancelled (the documentation page is in front).
    void CheckStorageNote()
    {
        HWND hCombo = PageControl(IDC_DOCU_MW_AUTO);
        ASSERT_TRUE(hCombo) << m_program.LastError();
        auto choice =
            std::async(std::launch::async, [&]
                       { return m_program.SelectComboItem(hCombo, LangText(IDS_DOCU_STORAGE_OWN_INDEX)); });
        HWND hNote = WaitForDialogWith("the storage note", IDC_NOTE_DONT_SHOW);
        if (hNote != nullptr)
        {
            ExpectAllFit("the storage note");
            EXPECT_TRUE(m_program.PostClick(::GetDlgItem(hNote, IDCANCEL))) << m_program.LastError();
        }
        EXPECT_TRUE(hNote) << m_program.LastError();
        EXPECT_TRUE(choice.get()) << m_program.LastError();
    }

    // The uncertainty dialog, its range message and its warning; the user calibration's start question,
    // zero step, end-value step and range message; the deletion question (the calibration page is in
    // front). Nothing is written to the sensor.
    void CheckCalibrationDialogs()
    {
        HWND hPage = ::GetParent(PageControl(IDC_CALIB_USER_UNCERTAINTY));
        ASSERT_TRUE(PostClickEnabled(IDC_CALIB_USER_UNCERTAINTY)) << m_program.LastError();
        HWND hDefine = WaitForDialogWith("the uncertainty dialog", IDC_CALIB_UNCERTAINTY_A);
        ASSERT_TRUE(hDefine) << m_program.LastError();
        ExpectAllFit("the uncertainty dialog");
        ASSERT_TRUE(m_program.SetEditText(::GetDlgItem(hDefine, IDC_CALIB_UNCERTAINTY_A), "5"));
        ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hDefine, IDOK))) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(CheckDialogWith(
            "the uncertainty's range message", IDC_CALIB_UNCERTAINTY_LABEL_B, IDOK, IDC_CALIB_UNCERTAINTY_A));
        hDefine = WaitForDialogWith("the uncertainty dialog again", IDC_CALIB_UNCERTAINTY_A);
        ASSERT_TRUE(hDefine) << m_program.LastError();
        ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hDefine, IDC_CALIB_DELETE_A))) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(CheckDialogWith("the uncertainty's warning", IDC_CALIB_NOTE_1));
        ASSERT_TRUE(m_program.WaitFor("the uncertainty dialog closed", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&]
                                      {
                                          bool bOpen = false;
                                          for (HWND hDialog : m_program.TopWindows(CProgramHarness::Dialog()))
                                          {
                                              if (HWND hField =
                                                      ::GetDlgItem(hDialog, IDC_CALIB_UNCERTAINTY_A))
                                              {
                                                  m_program.PostClick(::GetDlgItem(hDialog, IDCANCEL));
                                                  bOpen = hField != nullptr;
                                              }
                                          }
                                          return !bOpen;
                                      }))
            << m_program.LastError();

        ::PostMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_CALIB_USER_RUN, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hPage, IDC_CALIB_USER_RUN)));
        ASSERT_NO_FATAL_FAILURE(
            CheckDialogWith("the calibration's start question", IDC_CALIB_WARNING_TEXT, IDOK));
        ASSERT_NO_FATAL_FAILURE(CheckDialogWith("the calibration's zero step", IDC_CALIB_ZERO_TEXT, IDOK, 0,
                                                ZERO_STEP_TIMEOUT_MS));
        HWND hEnd = WaitForDialogWith("the calibration's end-value step", IDC_CALIB_ADJUST_A);
        ASSERT_TRUE(hEnd) << m_program.LastError();
        ExpectAllFit("the calibration's end-value step");
        ASSERT_TRUE(m_program.SetEditText(::GetDlgItem(hEnd, IDC_CALIB_ADJUST_A), "0"));
        ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hEnd, IDOK))) << m_program.LastError();
        ASSERT_NO_FATAL_FAILURE(
            CheckDialogWith("the calibration's range message", IDC_CALIB_WRONG_SCALE_TEXT, IDOK));
        hEnd = WaitForDialogWith("the end-value step again", IDC_CALIB_ADJUST_A);
        ASSERT_TRUE(hEnd) << m_program.LastError();
        ASSERT_TRUE(m_program.PostClick(::GetDlgItem(hEnd, IDCANCEL))) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitForVisible(hEnd, false)) << m_program.LastError();

        ::PostMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_CALIB_USER_DELETE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hPage, IDC_CALIB_USER_DELETE)));
        ASSERT_NO_FATAL_FAILURE(
            CheckDialogWith("the calibration's deletion question", IDC_CALIB_DELETE_TEXT));
    }

    // The start-up dialog of a search that found nothing, then the sensor found by searching again.
    void CheckStartUpDialog()
    {
        ASSERT_TRUE(m_sim.InjectFault("no_answer", "all", "\"command\": \"B\""));
        ASSERT_TRUE(m_program.Start()) << m_program.LastError();
        HWND hStartUp = m_program.WaitForWindow(CProgramHarness::StartUpDialog());
        ASSERT_TRUE(hStartUp) << m_program.LastError();
        ExpectAllFit("the start-up dialog searching");
        HWND hSearchAgain = ::GetDlgItem(hStartUp, IDC_STARTUP_SEARCH_AGAIN);
        ASSERT_TRUE(m_program.WaitForVisible(hSearchAgain, true, START_TIMEOUT_MS)) << m_program.LastError();
        ExpectAllFit("the start-up dialog after a search that found nothing");
        ASSERT_TRUE(m_sim.ClearFaults());
        ASSERT_TRUE(m_program.Click(hSearchAgain)) << m_program.LastError();
        m_hFrame = WaitForMainWindow();
        ASSERT_TRUE(m_hFrame) << m_program.LastError() << "; " << m_strStartUpState;
        m_hStatusBar = m_program.FindControl(m_hFrame, AFX_IDW_STATUS_BAR);
        ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, LangText(IDS_STATUS_READY))) << m_program.LastError();
    }

    // The operator panel measuring for 10 s (kept as a screenshot), and after the stop. Start and Stop show
    // their whole text enabled and disabled.
    void CheckMeasuring()
    {
        ASSERT_TRUE(ShowPageOf(ID_MODE_MEASURE_DIAGRAM, 5057)) << m_program.LastError();
        HWND hStart = PageControl(IDC_PANEL_START);
        HWND hStop = PageControl(IDC_PANEL_STOP);
        ASSERT_TRUE(m_program.WaitFor("Start enabled", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return ::IsWindowEnabled(hStart) != FALSE; }))
            << m_program.LastError();
        ExpectAllFit("the operator panel before the measurement", MIN_TEXTS_OF_A_VIEW);
        const std::pair<int, int> inkStartEnabled = TextInk(hStart);
        const std::pair<int, int> inkStopDisabled = TextInk(hStop);
        ASSERT_TRUE(m_program.Click(hStart)) << m_program.LastError();
        ASSERT_TRUE(WaitForLog("the stream start", "\"event\": \"stream_start\"")) << m_program.LastError();
        const ULONGLONG ullEnd = ::GetTickCount64() + STREAM_MS;
        ASSERT_TRUE(m_program.WaitFor("10 s of streaming", 2 * STREAM_MS,
                                      [&] { return ::GetTickCount64() >= ullEnd; }));
        const std::string strShot = std::string("texts_measuring_") + LanguageCode(m_iLanguage);
        std::string strPath;
        EXPECT_TRUE(m_program.SaveScreenshot(m_hFrame, strShot, &strPath)) << m_program.LastError();
        std::printf("screenshot: %s\n", strPath.c_str());
        ExpectAllFit("the operator panel measuring", MIN_TEXTS_OF_A_VIEW);
        const std::pair<int, int> inkStartDisabled = TextInk(hStart);
        const std::pair<int, int> inkStopEnabled = TextInk(hStop);
        EXPECT_GE(inkStartEnabled.first, 0) << "no text seen on Start";
        EXPECT_GE(inkStopEnabled.first, 0) << "no text seen on Stop";
        // Disabled, a button draws its text grey (and perhaps embossed a pixel down and right), never
        // shorter.
        EXPECT_LE(inkStartDisabled.first, inkStartEnabled.first + 1) << "Start disabled";
        EXPECT_GE(inkStartDisabled.second, inkStartEnabled.second) << "Start disabled";
        EXPECT_LE(inkStopDisabled.first, inkStopEnabled.first + 1) << "Stop disabled";
        EXPECT_GE(inkStopDisabled.second, inkStopEnabled.second) << "Stop disabled";
        ASSERT_TRUE(m_program.Click(hStop)) << m_program.LastError();
        ASSERT_TRUE(m_program.WaitFor("Start enabled again", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                      [&] { return ::IsWindowEnabled(hStart) != FALSE; }));
        ExpectAllFit("the operator panel after the measurement", MIN_TEXTS_OF_A_VIEW);
    }
};

TEST_P(ProgramTextFitTest, EveryTextFitsItsControl)
{
    ASSERT_NO_FATAL_FAILURE(CheckStartUpDialog());
    ASSERT_TRUE(m_program.WaitFor("the diagnostic page", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return ActivePageCaption(m_hFrame) == LangText(5027); }))
        << "the page in front: " << ActivePageCaption(m_hFrame);
    ExpectAllFit("the diagnostic page", MIN_TEXTS_OF_A_VIEW);
    for (const auto& page : PAGES)
    {
        ASSERT_TRUE(ShowPageOf(page.nCommand, page.iCaptionId)) << m_program.LastError();
        ExpectAllFit(std::string("the page ") + page.pszName, MIN_TEXTS_OF_A_VIEW);
        if (page.nCommand == ID_MODE_MEASURE_ADJUST)
        {
            ASSERT_TRUE(PostClickEnabled(IDC_ADJ_SCALING_A)) << m_program.LastError();
            EXPECT_NO_FATAL_FAILURE(CheckDialogWith("the scaling dialog", IDC_SCALE_READ_CURRENT));
        }
        else if (page.nCommand == ID_MODE_DOCUMENTATION)
        {
            EXPECT_NO_FATAL_FAILURE(CheckStorageNote());
        }
        else if (page.nCommand == ID_MODE_SENSOR_CALIBRATION)
        {
            EXPECT_NO_FATAL_FAILURE(CheckCalibrationDialogs());
        }
    }
    ASSERT_NO_FATAL_FAILURE(CheckMeasuring());
    EXPECT_NO_FATAL_FAILURE(CheckChartProperties());
    EXPECT_NO_FATAL_FAILURE(CheckDialog(ID_HELP_INFO, LangText(5043)));
    EXPECT_NO_FATAL_FAILURE(CheckDialog(ID_HELP_ADVICE, LangText(5044)));
    EXPECT_NO_FATAL_FAILURE(CheckDialog(ID_VERSIONSNUMMERN, "Versionsnummern"));
    EXPECT_NO_FATAL_FAILURE(CheckTraceWindow());
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramTextFitTest,
                         ::testing::Values(LANGUAGE_GERMAN, LANGUAGE_ENGLISH, LANGUAGE_FRENCH),
                         [](const ::testing::TestParamInfo<int>& info) { return LanguageCode(info.param); });
