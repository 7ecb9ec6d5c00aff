// The main frame's losses and ends, in the test program with the connection, diagnostic, settings and panel
// pages and the panes of the bars, its engine on the simulated sensor (an RS485 interface on COM5): a
// sensor that falls silent under the box that announces it is lost once, shown before the box is answered,
// and looked for once after; a run lost so does not re-arm the auto-repeat trigger; a sensor connected after
// an earlier loss, with or without an initialisation, is seen lost again whoever reports it; a measurement
// ends once, whatever arms the watchdog after its end; a close that does not go ahead (File > Exit or Reset
// Views, also during another restart, which is told at once) leaves nothing pending, a close kept that meets
// an initialisation waits for its end, and Reset Views restarts once, after the messages waiting are
// answered.
#include "FramePanes.h"
#include "RestartMutexOwner.h"

#include "framework/AfxShellOpen.h"
#include "framework/AfxStartProcess.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CModalFreeStep.h"
#include "framework/CStatusBar.h"
#include "framework/CString.h"
#include "framework/CWinApp.h"
#include "resources/resource.h"
#include "app/AppTexts.h"
#include "app/CMainFrame.h"
#include "measurement/CAFormDiagram.h"
#include "measurement/CDlgMeasureAdjust.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurePanelState.h"
#include "measurement/MeasurementTexts.h"
#include "ports/CPortManGui.h"
#include "protocol/ComPortStruct.h"
#include "protocol/ComPortTimers.h"
#include "protocol/ProtocolTexts.h"
#include "protocol/ZMState.h"
#include "sensorpages/CDlgDiagnostic.h"
#include "sensorpages/CDlgSensorConnection.h"
#include "shell/ShellMessages.h"
#include "support/ProgramHarness.h"
#include "support/PumpUntil.h"
#include "support/SimClient.h"

#include <gtest/gtest.h>

#include <dbt.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// How long the first search may take to connect the simulated sensor, and a search to look at the ports.
constexpr unsigned SEARCH_TIMEOUT_MS = 30000;
// How long a box is held at most: past the watch's first look (2 s) under it.
constexpr unsigned BOX_HELD_MS = 10000;
constexpr int POLLED_RATE_CODE = 13;
constexpr int STREAM_RATE_CODE = 6;
// The simulated sensor's port, and the receive buffer the engine opens it with.
constexpr char SENSOR_PORT[] = "COM5";
constexpr unsigned PORT_BUFFER_SIZE = 256;

std::string Text(UINT nId)
{
    CString str;
    str.LoadString(nId);
    return str.GetString();
}

// Counts the ticks of one timer of a window that this thread's message loops take, nested ones too.
class CTimerTicks
{
public:
    CTimerTicks(HWND hWnd, UINT_PTR nIdEvent) : m_hWnd(hWnd), m_nIdEvent(nIdEvent)
    {
        s_pWatched = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, OnMessage, nullptr, ::GetCurrentThreadId());
    }
    ~CTimerTicks()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pWatched = nullptr;
    }
    CTimerTicks(const CTimerTicks&) = delete;
    CTimerTicks& operator=(const CTimerTicks&) = delete;

    int Count() const { return m_iTicks; }

private:
    static LRESULT CALLBACK OnMessage(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pWatched != nullptr && pMsg->message == WM_TIMER &&
            pMsg->hwnd == s_pWatched->m_hWnd && pMsg->wParam == s_pWatched->m_nIdEvent)
            ++s_pWatched->m_iTicks;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    static inline CTimerTicks* s_pWatched = nullptr;
    HWND m_hWnd;
    UINT_PTR m_nIdEvent;
    HHOOK m_hHook = nullptr;
    int m_iTicks = 0;
};

// Answers every box with OK after running the holder on it; the texts and owners in order.
class CHeldBoxes
{
public:
    explicit CHeldBoxes(std::function<void()> hold) : m_hold(std::move(hold))
    {
        m_previous = AfxSetMessageBoxHook(
            [this](HWND hWndOwner, LPCSTR lpszText, LPCSTR, UINT)
            {
                m_texts.push_back(lpszText);
                m_owners.push_back(hWndOwner);
                m_hold();
                return IDOK;
            });
    }
    ~CHeldBoxes() { AfxSetMessageBoxHook(std::move(m_previous)); }
    CHeldBoxes(const CHeldBoxes&) = delete;
    CHeldBoxes& operator=(const CHeldBoxes&) = delete;

    std::vector<std::string> m_texts;
    std::vector<HWND> m_owners;

private:
    std::function<void()> m_hold;
    AFX_MSGBOX_HOOK m_previous;
};
} // namespace

class MainFrameLoss : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Connect()) << "sensor simulator not reachable (SENSORSIM_PORT)";
        ASSERT_TRUE(m_sim.Reset());
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_status", "fields": {"interface_kind": 0}})"));
        ASSERT_TRUE(CProgramHarness::ClearSettings());
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        m_hFrame = m_pFrame->GetSafeHwnd();
        for (const Page& page : Pages())
        {
            page.pPage->SetPageHost(*m_pFrame);
            ASSERT_TRUE(page.pPage->Create(page.nTemplate, m_pFrame));
            m_pFrame->RegisterPointerDirect(page.pPage, 0, page.iKind);
        }
        m_panel.SetPanelHost(*m_pFrame);
        m_adjust.SetAdjustHost(*m_pFrame);
        ASSERT_TRUE(RegisterPanesAtFirstUpdate(*m_pFrame));
        m_pFrame->COM_AttachHost(m_pFrame);
        m_pFrame->COM_Init(m_pFrame);
    }
    void TearDown() override
    {
        m_sim.ClearFaults();
        if (!::IsWindow(m_hFrame))
            return;
        for (const Page& page : Pages())
            page.pPage->DestroyWindow();
        m_pFrame->m_sPointer.pDlgSensorConnection = nullptr;
        m_pFrame->m_sPointer.pDlgDiagnostic = nullptr;
        m_pFrame->m_sPointer.pDlgMeasureAdjust = nullptr;
        m_pFrame->m_sPointer.pDlgMeasureDiagram = nullptr;
        m_pFrame->DestroyWindow();
    }

    struct Page
    {
        CModePage* pPage;
        UINT nTemplate;
        int iKind;
    };
    std::vector<Page> Pages()
    {
        return {{&m_connection, IDD_DLG_SENSOR_CONNECTION, REGISTER_KIND_DLG_SENSOR_CONNECTION},
                {&m_diagnostic, IDD_DLG_DIAGNOSTIC, REGISTER_KIND_DLG_DIAGNOSTIC},
                {&m_adjust, IDD_DLG_MEASURE_ADJUST, REGISTER_KIND_DLG_MEASURE_ADJUST},
                {&m_panel, IDD_DLG_MEASURE_DIAGRAM, REGISTER_KIND_DLG_MEASURE_DIAGRAM}};
    }

    // The first search, as the start-up dialog starts it, connects the sensor measuring at its rate code.
    void Connect(int iRateCode)
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "set_block", "block": "stator_software_config", "fields": )"
                                  R"({"rate_code": )" +
                                  std::to_string(iRateCode) + "}}"));
        m_pFrame->Frame_SetTimer(TIMER_START_SEARCH, USER_TIMER_MINIMUM);
        ASSERT_TRUE(PumpUntil([&] { return StatusText() == Text(IDS_STATUS_READY); }, SEARCH_TIMEOUT_MS))
            << "status \"" << StatusText() << "\"";
    }
    std::string StatusText() { return m_pFrame->m_wndStatusBar.GetPaneText(0).GetString(); }
    // The state of the port's entry in the port table (a row of the connection list); -1 without one.
    int PortState(const CString& strPort)
    {
        for (const ComPortStruct& entry : m_pFrame->m_sComPort)
        {
            if (entry.strComPort == strPort)
                return entry.iTervaneState;
        }
        return -1;
    }
    int DiagramPoints() { return m_pFrame->m_sPointer.pDiagram->m_feed.m_iPointsY1; }
    void Click(CButton& button) { button.SendMessage(BM_CLICK); }
    // Pumps until the measurement has recorded a few values.
    bool Recording()
    {
        return PumpUntil([&] { return DiagramPoints() >= 5; }, 10000);
    }

    CSimClient m_sim;
    CMainFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CDlgSensorConnection m_connection;
    CDlgDiagnostic m_diagnostic;
    CDlgMeasureAdjust m_adjust;
    CDlgMeasureDiagram m_panel;
};

// ---- A silent sensor under its box

struct SilentSensorCase
{
    const char* pszName;
    int iRateCode;
    UINT nBox;
};

void PrintTo(const SilentSensorCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class MainFrameSilentSensor : public MainFrameLoss, public ::testing::WithParamInterface<SilentSensorCase>
{
};

// A triggered run with auto-repeat whose sensor falls silent: a polled one gets no values (the panel's tick
// tells it), a streamed one on the RS485 interface no more records (the measurement's end tells it). The box
// is held until the measurement has ended and the watch has looked for the sensor once beneath it (the
// answer wait would have given up meanwhile): the disconnected display is shown by then, and no search has
// run. Answered, the loss's search runs once; the trigger is not armed again for the lost run.
TEST_P(MainFrameSilentSensor, IsLostOnceShownUnderItsBoxAndLookedForOnceAfter)
{
    const SilentSensorCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect(c.iRateCode));
    Click(m_panel.m_chkAutoRepeat);
    Click(m_panel.m_btnTrigger);
    Click(m_panel.m_btnStart);
    ASSERT_TRUE(Recording()) << "status \"" << StatusText() << "\"";
    const CString strPort = m_pFrame->COM_GetPortDisplayName();

    CTimerTicks watchLooks(m_hFrame, TIMER_LINE_SEARCH);
    bool bHeld = false;
    bool bSearchUnderBox = false;
    std::string strStatusUnderBox;
    int iPortStateUnderBox = -1;
    CHeldBoxes boxes(
        [&]
        {
            const int iLooksBefore = watchLooks.Count();
            bHeld = PumpUntil(
                [&]
                {
                    bSearchUnderBox |= m_pFrame->COM_IsSearchRunning();
                    return !m_panel.IsRunning() && watchLooks.Count() > iLooksBefore;
                },
                BOX_HELD_MS);
            strStatusUnderBox = StatusText();
            iPortStateUnderBox = PortState(strPort);
        });
    // The stream ends as at a restart of the sensor; then nothing answers.
    if (c.iRateCode == STREAM_RATE_CODE)
    {
        ASSERT_TRUE(m_sim.Command(R"({"cmd": "restart"})"));
    }
    ASSERT_TRUE(m_sim.InjectFault("no_answer", "all"));
    ASSERT_TRUE(PumpUntil([&] { return !boxes.m_texts.empty(); }, BOX_HELD_MS + 5000));

    int iSearches = 0;
    bool bSearchRunning = false;
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            const bool bRunning = m_pFrame->COM_IsSearchRunning();
            iSearches += bRunning && !bSearchRunning;
            bSearchRunning = bRunning;
            return iSearches > 0 && !bRunning;
        },
        SEARCH_TIMEOUT_MS))
        << "the loss's search ran to its end";
    EXPECT_EQ(boxes.m_texts, std::vector<std::string>{Text(c.nBox)});
    EXPECT_TRUE(bHeld) << "the measurement ended and the watch looked under the box";
    EXPECT_EQ(strStatusUnderBox, Text(IDS_STATUS_DISCONNECTED)) << "the loss shown under the box";
    EXPECT_EQ(iPortStateUnderBox, ID_PORT_NO_ANSWER) << "the lost port's row marked under the box";
    EXPECT_FALSE(bSearchUnderBox) << "the loss's search waits for the box";
    EXPECT_EQ(iSearches, 1);
    EXPECT_EQ(StatusText(), Text(IDS_STATUS_DISCONNECTED));
    EXPECT_EQ(0, m_panel.m_psMsureDgrm->bTriggerActive) << "a lost run is not repeated";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MainFrameSilentSensor,
    ::testing::Values(SilentSensorCase{"NoValuesOfAPolledRun", POLLED_RATE_CODE, IDS_NO_VALUES_RECEIVED},
                      SilentSensorCase{"Rs485StreamWithoutRecords", STREAM_RATE_CODE, IDS_RS485_PROBLEM}),
    [](const ::testing::TestParamInfo<SilentSensorCase>& info) { return std::string(info.param.pszName); });

// ---- A loss after a connection made without an initialisation

// How the sensor is connected again after an earlier loss.
enum class Reconnection
{
    Initialisation,
    SamePortAgain,
    RowChosen
};
// How the loss of the sensor connected so is reported.
enum class LossReport
{
    Removal,
    Silence,
    BrokenLine,
    PolledRunFallsSilent
};
const char* const RECONNECTION_NAMES[] = {"Initialisation", "SamePortAgain", "RowChosen"};
const char* const LOSS_REPORT_NAMES[] = {"Removal", "Silence", "BrokenLine", "PolledRunFallsSilent"};

void PrintTo(Reconnection eHow, std::ostream* pOut)
{
    *pOut << RECONNECTION_NAMES[static_cast<int>(eHow)];
}

void PrintTo(LossReport eHow, std::ostream* pOut)
{
    *pOut << LOSS_REPORT_NAMES[static_cast<int>(eHow)];
}

class MainFrameConnectionLoss : public MainFrameLoss,
                                public ::testing::WithParamInterface<std::tuple<Reconnection, LossReport>>
{
protected:
    // The removal of the sensor's port, as Windows tells it (Wine tells none for a pty).
    void RemovePort()
    {
        const std::string strName = SENSOR_PORT;
        std::vector<BYTE> broadcast(sizeof(DEV_BROADCAST_PORT_A) + strName.size(), 0);
        auto* pPort = reinterpret_cast<DEV_BROADCAST_PORT_A*>(broadcast.data());
        pPort->dbcp_size = static_cast<DWORD>(broadcast.size());
        pPort->dbcp_devicetype = DBT_DEVTYP_PORT;
        std::memcpy(pPort->dbcp_name, strName.c_str(), strName.size() + 1);
        m_pFrame->SendMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(pPort));
    }
    // The row of the port on the connection page; -1 without one.
    int RowOf(const CString& strKey)
    {
        CCellListCtrl& list = m_connection.GetList();
        for (int iRow = 0; iRow < list.GetItemCount(); ++iRow)
        {
            const CString strText = list.GetItemText(iRow, CDlgSensorConnection::COL_INTERFACE);
            if (m_pFrame->COM_DisplayTextToPortKey(strText) == strKey)
                return iRow;
        }
        return -1;
    }
    bool RowShowsAvailable(const CString& strKey)
    {
        CString strAvailable;
        strAvailable.LoadString(IDS_PORT_AVAILABLE + static_cast<UINT>(m_pFrame->Frame_GetLanguageOffset()));
        const int iRow = RowOf(strKey);
        return iRow >= 0 &&
               m_connection.GetList().GetItemText(iRow, CDlgSensorConnection::COL_STATE) == strAvailable;
    }
    // An earlier loss whose search finds the sensor and whose initialisation then gets no answer (the
    // sensor answers the search only): the loss is handled, nothing is connected, and the sensor's row
    // shows it available.
    void LoseLeavingTheRowAvailable(const CString& strKey)
    {
        ASSERT_TRUE(m_sim.InjectFault("no_answer", "all", R"("command": "B", "spare_scan": true)"));
        RemovePort();
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                return RowShowsAvailable(strKey) && !m_pFrame->COM_IsSearchRunning() &&
                       !m_pFrame->COM_IsPortOpen() && m_pFrame->COM_GetZMCOMConfgFlow() == ZM_STOP_MEASURE;
            },
            SEARCH_TIMEOUT_MS))
            << "status \"" << StatusText() << "\"";
        ASSERT_TRUE(m_sim.ClearFaults());
    }
    void Reconnect(Reconnection eHow, const CString& strKey)
    {
        switch (eHow)
        {
            case Reconnection::Initialisation:
                // The operator's Update with the port closed: its connection initialises the sensor.
                m_pFrame->COM_CheckConnection(0);
                break;
            case Reconnection::SamePortAgain:
                // A search that starts with the port open (as the port manager reopens a lost port when it
                // arrives) connects the sensor with the record it read.
                ASSERT_TRUE(m_pFrame->m_pPort->OpenConnection(strKey, nullptr, PORT_BUFFER_SIZE));
                m_pFrame->COM_CheckConnection(0);
                break;
            case Reconnection::RowChosen:
                // A double-click on the available row takes over the record the search read.
                m_connection.ClickedListCtrlItem(RowOf(strKey), 0);
                break;
        }
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                return StatusText() == Text(IDS_STATUS_READY) && m_pFrame->COM_IsSensorReady() &&
                       !m_pFrame->COM_IsSearchRunning();
            },
            SEARCH_TIMEOUT_MS))
            << "status \"" << StatusText() << "\"";
    }
    void ReportLoss(LossReport eHow)
    {
        switch (eHow)
        {
            case LossReport::Removal:
                RemovePort();
                break;
            case LossReport::Silence:
                // The operator's single shot gets no answer.
                ASSERT_TRUE(m_sim.InjectFault("no_answer", "all"));
                Click(m_panel.m_btnSingleShot);
                break;
            case LossReport::BrokenLine:
                ASSERT_TRUE(m_sim.Unplug());
                break;
            case LossReport::PolledRunFallsSilent:
                Click(m_panel.m_btnStart);
                ASSERT_TRUE(Recording()) << "status \"" << StatusText() << "\"";
                ASSERT_TRUE(m_sim.InjectFault("no_answer", "all"));
                break;
        }
    }
};

// The sensor, lost once and connected again (by an initialisation, by a search that starts with its port
// open, or by its row chosen), is lost again: however that is reported, the loss is shown (the
// disconnected status and Start disabled), one search looks for the sensor, and a measurement that ran is
// stopped once.
TEST_P(MainFrameConnectionLoss, IsShownSearchedAndEndsTheMeasurementOnce)
{
    const auto [eReconnection, eLoss] = GetParam();
    const bool bPolledRun = eLoss == LossReport::PolledRunFallsSilent;
    CHeldBoxes boxes([] {});
    ASSERT_NO_FATAL_FAILURE(Connect(bPolledRun ? POLLED_RATE_CODE : STREAM_RATE_CODE));
    const CString strKey = m_pFrame->COM_GetPortDisplayName();
    ASSERT_NO_FATAL_FAILURE(LoseLeavingTheRowAvailable(strKey));
    ASSERT_NO_FATAL_FAILURE(Reconnect(eReconnection, strKey));

    ASSERT_NO_FATAL_FAILURE(ReportLoss(eLoss));
    bool bShown = false;
    int iSearches = 0;
    bool bSearchRunning = false;
    int iStops = 0;
    bool bRunning = m_panel.IsRunning();
    const bool bEnded = PumpUntil(
        [&]
        {
            bShown |= StatusText() == Text(IDS_STATUS_DISCONNECTED) && !m_panel.m_btnStart.IsWindowEnabled();
            const bool bSearching = m_pFrame->COM_IsSearchRunning();
            iSearches += bSearching && !bSearchRunning;
            bSearchRunning = bSearching;
            iStops += bRunning && !m_panel.IsRunning();
            bRunning = m_panel.IsRunning();
            return bShown && iSearches > 0 && !bSearching && !bRunning;
        },
        SEARCH_TIMEOUT_MS);
    EXPECT_TRUE(bEnded) << "status \"" << StatusText() << "\", searches " << iSearches << ", running "
                        << bRunning;
    EXPECT_TRUE(bShown) << "the loss shown";
    EXPECT_EQ(iSearches, 1);
    EXPECT_EQ(iStops, bPolledRun ? 1 : 0) << "measurements stopped";
}

std::string ConnectionLossName(const ::testing::TestParamInfo<MainFrameConnectionLoss::ParamType>& info)
{
    return std::string(RECONNECTION_NAMES[static_cast<int>(std::get<0>(info.param))]) + "_" +
           LOSS_REPORT_NAMES[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Connections, MainFrameConnectionLoss,
    ::testing::Combine(::testing::Values(Reconnection::Initialisation, Reconnection::SamePortAgain,
                                         Reconnection::RowChosen),
                       ::testing::Values(LossReport::Removal, LossReport::Silence, LossReport::BrokenLine,
                                         LossReport::PolledRunFallsSilent)),
    ConnectionLossName);

// ---- The end of a measurement

// A triggered stream that stops at its count runs the stop program from the handling of the record that
// reached it. The program's start holds that handling up (as the shell's message about a program it cannot
// find would) until the watchdog has ended the measurement; the records after that one, handled then, arm
// the watchdog again, which ends nothing: the values stay there for saving by hand, the records after the
// end are not recorded, and the panel stays ready.
TEST_F(MainFrameLoss, AStreamHeldPastItsEndEndsOnceAndKeepsItsValuesForSavingByHand)
{
    ASSERT_NO_FATAL_FAILURE(Connect(STREAM_RATE_CODE));
    MeasureAdjustStruct& settings = *m_adjust.m_psMeasureAdjust;
    settings.iStopSource = MeasureAdjustStruct::STOP_COUNT;
    settings.dCount = 100;
    m_adjust.m_strStopProgram = "C:\\stop.bat";
    CTimerTicks watchdog(m_panel.GetSafeHwnd(), TIMER_PANEL_WATCHDOG);
    bool bHeld = false;
    int iTicksAtEnd = -1;
    BYTE bValuesAtEnd = 0;
    int iPointsAtEnd = 0;
    const AFX_SHELLOPEN_HOOK previous = AfxSetShellOpenHook(
        [&](HWND, LPCSTR, int)
        {
            const int iTicksBefore = watchdog.Count();
            bHeld = PumpUntil([&] { return watchdog.Count() > iTicksBefore; }, 5000);
            iTicksAtEnd = watchdog.Count();
            bValuesAtEnd = m_pFrame->m_bValuesAvailable;
            iPointsAtEnd = DiagramPoints();
            return false;
        });
    Click(m_panel.m_btnTrigger);
    Click(m_panel.m_btnStart);
    const bool bArmedAgain =
        PumpUntil([&] { return iTicksAtEnd >= 0 && watchdog.Count() > iTicksAtEnd; }, 10000);
    AfxSetShellOpenHook(previous);
    ASSERT_TRUE(bHeld) << "the measurement ended under the stop program's start";
    ASSERT_TRUE(bArmedAgain) << "the records after the end armed the watchdog";
    EXPECT_EQ(1, bValuesAtEnd);
    EXPECT_EQ(1, m_pFrame->m_bValuesAvailable) << "the values for saving by hand are kept";
    EXPECT_EQ(iPointsAtEnd, DiagramPoints()) << "records after the end";
    EXPECT_EQ(StatusText(), Text(IDS_STATUS_READY));
    EXPECT_TRUE(m_panel.m_btnStart.IsWindowEnabled());
}

// ---- A close that does not go ahead

namespace
{
// The main window's closes posted to it (the panel's at a measurement's end, the queue's after the last
// answer) and the exit commands posted to it, as this thread's message loops take them. The sensor may be
// made to begin an initialisation when the next posted close comes, which the test then ends.
class CPostedCloses
{
public:
    explicit CPostedCloses(CMainFrame& frame) : m_frame(frame), m_hWnd(frame.GetSafeHwnd())
    {
        s_pWatched = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, OnMessage, nullptr, ::GetCurrentThreadId());
    }
    ~CPostedCloses()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pWatched = nullptr;
    }
    CPostedCloses(const CPostedCloses&) = delete;
    CPostedCloses& operator=(const CPostedCloses&) = delete;

    int Closes() const { return m_iCloses; }
    int Exits() const { return m_iExits; }
    void BeginInitialisingAtClose() { m_bBeginInitialising = true; }
    bool IsInitialising() const { return m_iFlowBeforeInit >= 0; }
    // The initialisation ends as the engine ends it: in a step.
    void EndInitialisation()
    {
        const CModalFreeStep step;
        m_frame.COM_SetZMCOMConfgFlow(std::exchange(m_iFlowBeforeInit, -1));
    }

private:
    static LRESULT CALLBACK OnMessage(int nCode, WPARAM wParam, LPARAM lParam)
    {
        auto* pMsg = reinterpret_cast<MSG*>(lParam);
        CPostedCloses* p = s_pWatched;
        if (nCode == HC_ACTION && wParam == PM_REMOVE && p != nullptr && pMsg->hwnd == p->m_hWnd)
        {
            p->m_iExits += pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_APP_EXIT;
            if (pMsg->message == WM_CLOSE)
                p->OnClose();
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    void OnClose()
    {
        ++m_iCloses;
        if (!std::exchange(m_bBeginInitialising, false))
            return;
        m_iFlowBeforeInit = m_frame.COM_GetZMCOMConfgFlow();
        m_frame.COM_SetZMCOMConfgFlow(ZM_START_INIT);
    }

    static inline CPostedCloses* s_pWatched = nullptr;
    CMainFrame& m_frame;
    HWND m_hWnd;
    HHOOK m_hHook = nullptr;
    int m_iCloses = 0;
    int m_iExits = 0;
    bool m_bBeginInitialising = false;
    int m_iFlowBeforeInit = -1;
};

// Dispatches what is queued now and what that posts.
void DispatchQueued()
{
    PumpUntil([] { return true; }, 0);
}

const char VIEW_STATE_SECTION[] = "AllViewState";
const char VIEW_STATE_PROBE[] = "ResetProbe";
} // namespace

// What runs when the close is asked for.
enum class RunState
{
    Idle,
    Measuring,
    // The trigger armed and waiting for its start: a measurement runs under the idle buttons.
    TriggerArmed
};

// The frame as the application's main window, which File > Exit and Reset Views close; the new instances
// of its restarts are counted, not started. A value in the view state tells whether Reset Views deleted it.
class MainFrameClose : public MainFrameLoss
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainFrameLoss::SetUp());
        m_pPreviousMainWnd = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = m_pFrame;
        m_previousStart = AfxSetStartProcessHook(
            [this](LPCSTR lpszCommandLine)
            {
                m_starts.push_back(lpszCommandLine);
                return m_bProcessCreated;
            });
        ASSERT_TRUE(AfxGetApp()->WriteProfileInt(VIEW_STATE_SECTION, VIEW_STATE_PROBE, 1));
        m_pCloses = std::make_unique<CPostedCloses>(*m_pFrame);
    }
    void TearDown() override
    {
        if (FrameAlive() && m_pCloses->IsInitialising())
            m_pCloses->EndInitialisation();
        m_pCloses.reset();
        AfxSetStartProcessHook(std::move(m_previousStart));
        AfxGetApp()->m_pMainWnd = m_pPreviousMainWnd;
        MainFrameLoss::TearDown();
        // A closed main window ended the thread's loop; a counted new instance would have waited for this
        // process's end, which lets the restart mutex go.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        {
        }
        GiveUpRestart();
        if (g_hRestartMutex != nullptr)
        {
            ::ReleaseMutex(g_hRestartMutex);
            ::CloseHandle(std::exchange(g_hRestartMutex, nullptr));
        }
    }

    bool FrameAlive() const { return ::IsWindow(m_hFrame) != FALSE; }
    bool ViewStateKept() { return AfxGetApp()->GetProfileInt(VIEW_STATE_SECTION, VIEW_STATE_PROBE, 0) == 1; }
    // Stops the measurement by its button and pumps until its end is complete, or the program has ended.
    bool EndsByStop()
    {
        CTimerTicks watchdog(m_panel.GetSafeHwnd(), TIMER_PANEL_WATCHDOG);
        Click(m_panel.m_btnStop);
        return PumpUntil(
            [&]
            {
                return !FrameAlive() ||
                       (watchdog.Count() > 0 && !m_panel.IsRunning() && m_pFrame->m_bOutputFinished == 1 &&
                        StatusText() == Text(IDS_STATUS_READY));
            },
            10000);
    }
    // Begins what runs when a close is asked for.
    void BeginRun(RunState eRun)
    {
        if (eRun == RunState::Measuring)
        {
            Click(m_panel.m_btnStart);
            ASSERT_TRUE(Recording()) << "status \"" << StatusText() << "\"";
        }
        else if (eRun == RunState::TriggerArmed)
        {
            Click(m_panel.m_btnTrigger);
            ASSERT_TRUE(PumpUntil([&] { return m_panel.IsRunning() && m_panel.ShowsIdleButtons(); }));
        }
    }
    // A close during a measurement stops it, and the program ends once the measurement has ended.
    void CloseStopsTheRunAndEnds()
    {
        Click(m_panel.m_btnStart);
        ASSERT_TRUE(Recording()) << "status \"" << StatusText() << "\"";
        m_pFrame->SendMessage(WM_COMMAND, ID_APP_EXIT);
        ASSERT_TRUE(FrameAlive()) << "a close during a run ended the program before the run";
        EXPECT_FALSE(m_panel.IsRunning()) << "the close stopped the run";
        EXPECT_TRUE(PumpUntil([&] { return !FrameAlive(); }, 10000)) << "the close went on at the run's end";
    }

    std::unique_ptr<CPostedCloses> m_pCloses;
    std::vector<std::string> m_starts;
    bool m_bProcessCreated = true;

private:
    CWnd* m_pPreviousMainWnd = nullptr;
    AFX_STARTPROCESS_HOOK m_previousStart;
};

// What asks for the close, and why it does not go ahead.
enum class CloseAsker
{
    Exit,
    ResetViews
};
enum class CloseRefusal
{
    // The sensor initialises when the close is asked for.
    SensorInitialises,
    // Another restart holds the restart mutex when Reset Views is answered.
    RestartHeld,
    // The new instance's process cannot be created at the close.
    ProcessFails
};

struct DroppedCloseCase
{
    const char* pszName;
    CloseAsker eAsker;
    CloseRefusal eRefusal;
    int iRateCode;
    RunState eRun;
};

void PrintTo(const DroppedCloseCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class MainFrameDroppedClose : public MainFrameClose, public ::testing::WithParamInterface<DroppedCloseCase>
{
};

// A close that does not go ahead leaves nothing behind: the program stays, no new instance runs and the
// restart mutex is free, the view state is kept; the next measurement's end closes nothing, and a later
// close during a run stops the run again and ends the program at the run's end, without a restart. Reset
// Views whose restart cannot start changes nothing: a measurement running goes on. Another restart under
// way is told at once, over the frame, while it still holds the mutex: the test's pump sees the box, which
// it could not while the window waited for that restart, and a polled run is not lost meanwhile.
TEST_P(MainFrameDroppedClose, LeavesNothingPending)
{
    const DroppedCloseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect(c.iRateCode));
    ASSERT_NO_FATAL_FAILURE(BeginRun(c.eRun));
    std::optional<RestartMutexOwner> otherRestart;
    if (c.eRefusal == CloseRefusal::RestartHeld)
        otherRestart.emplace();
    m_bProcessCreated = c.eRefusal != CloseRefusal::ProcessFails;
    bool bMutexHeldUnderBox = false;
    CHeldBoxes boxes([&] { bMutexHeldUnderBox = !IsRestartMutexFree(); });

    const int iFlow = m_pFrame->COM_GetZMCOMConfgFlow();
    if (c.eRefusal == CloseRefusal::SensorInitialises)
        m_pFrame->COM_SetZMCOMConfgFlow(ZM_START_INIT);
    m_pFrame->PostMessage(WM_COMMAND, c.eAsker == CloseAsker::Exit ? ID_APP_EXIT : ID_VIEW_RESET);
    if (c.eRefusal == CloseRefusal::SensorInitialises)
    {
        DispatchQueued();
        ASSERT_TRUE(FrameAlive()) << "a close asked while the sensor initialises went on";
        m_pFrame->COM_SetZMCOMConfgFlow(iFlow);
        EXPECT_EQ(0, m_pCloses->Closes()) << "the close was kept";
    }
    else if (c.eRefusal == CloseRefusal::RestartHeld)
    {
        ASSERT_TRUE(PumpUntil([&] { return boxes.m_texts.size() >= 2; }, 10000)) << "the refusal was told";
        EXPECT_EQ(boxes.m_texts, (std::vector<std::string>{Text(IDS_RESET_VIEWS_QUESTION),
                                                           Text(IDS_RESET_VIEWS_OTHER_RESTART)}));
        EXPECT_EQ(boxes.m_owners.back(), m_hFrame) << "the refusal's box is the frame's";
        EXPECT_TRUE(bMutexHeldUnderBox) << "told while the other restart still runs, not after it";
        DispatchQueued();
        const int iPoints = DiagramPoints();
        if (c.eRun == RunState::Measuring)
        {
            EXPECT_TRUE(PumpUntil([&] { return !FrameAlive() || DiagramPoints() >= iPoints + 5; }, 10000) &&
                        FrameAlive() && m_panel.IsRunning())
                << "the measurement goes on";
        }
        EXPECT_EQ(0, m_pCloses->Exits()) << "no exit posted";
    }
    else
    {
        EXPECT_TRUE(PumpUntil(
            [&] { return !FrameAlive() || (m_pCloses->Closes() > 0 && !m_panel.IsRunning()); }, 10000))
            << "the close came again at the measurement's end";
    }
    ASSERT_TRUE(FrameAlive()) << "the program stays";
    otherRestart.reset();
    EXPECT_EQ(m_starts.size(), c.eRefusal == CloseRefusal::ProcessFails ? 1u : 0u) << "processes asked for";
    EXPECT_TRUE(IsRestartMutexFree());
    EXPECT_TRUE(ViewStateKept());
    EXPECT_EQ(0, m_pFrame->m_sEnvReg.bIsRegResetedFromView);

    if (!m_panel.IsRunning())
    {
        Click(m_panel.m_btnStart);
        ASSERT_TRUE(Recording()) << "status \"" << StatusText() << "\"";
    }
    EXPECT_TRUE(EndsByStop()) << "status \"" << StatusText() << "\"";
    ASSERT_TRUE(FrameAlive()) << "the next measurement's end closed the program";
    const size_t nStarts = m_starts.size();
    ASSERT_NO_FATAL_FAILURE(CloseStopsTheRunAndEnds());
    EXPECT_EQ(m_starts.size(), nStarts) << "a restart at the later close";
}

INSTANTIATE_TEST_SUITE_P(
    Closes, MainFrameDroppedClose,
    ::testing::Values(DroppedCloseCase{"Exit_SensorInitialises", CloseAsker::Exit,
                                       CloseRefusal::SensorInitialises, STREAM_RATE_CODE, RunState::Idle},
                      DroppedCloseCase{"ResetViews_SensorInitialises", CloseAsker::ResetViews,
                                       CloseRefusal::SensorInitialises, STREAM_RATE_CODE, RunState::Idle},
                      DroppedCloseCase{"ResetViewsOfAStream_RestartHeld", CloseAsker::ResetViews,
                                       CloseRefusal::RestartHeld, STREAM_RATE_CODE, RunState::Measuring},
                      DroppedCloseCase{"ResetViewsOfAPolledRun_RestartHeld", CloseAsker::ResetViews,
                                       CloseRefusal::RestartHeld, POLLED_RATE_CODE, RunState::Measuring},
                      DroppedCloseCase{"ResetViewsIdle_RestartHeld", CloseAsker::ResetViews,
                                       CloseRefusal::RestartHeld, STREAM_RATE_CODE, RunState::Idle},
                      DroppedCloseCase{"ResetViewsOfAStream_ProcessFails", CloseAsker::ResetViews,
                                       CloseRefusal::ProcessFails, STREAM_RATE_CODE, RunState::Measuring}),
    [](const ::testing::TestParamInfo<DroppedCloseCase>& info) { return std::string(info.param.pszName); });

struct KeptCloseCase
{
    const char* pszName;
    CloseAsker eAsker;
    int iRateCode;
    RunState eRun;
};

void PrintTo(const KeptCloseCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class MainFrameKeptClose : public MainFrameClose, public ::testing::WithParamInterface<KeptCloseCase>
{
};

// A close kept for a measurement's end that meets an initialisation of the sensor begun meanwhile is not
// dropped: it waits for the initialisation's end, and the program ends then (Reset Views restarting once).
TEST_P(MainFrameKeptClose, WaitsForAnInitialisationBegunMeanwhile)
{
    const KeptCloseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect(c.iRateCode));
    ASSERT_NO_FATAL_FAILURE(BeginRun(c.eRun));
    CHeldBoxes boxes([] {});
    m_pCloses->BeginInitialisingAtClose();

    m_pFrame->SendMessage(WM_COMMAND, c.eAsker == CloseAsker::Exit ? ID_APP_EXIT : ID_VIEW_RESET);
    ASSERT_TRUE(PumpUntil([&] { return !FrameAlive() || m_pCloses->IsInitialising(); }, 10000))
        << "the close came again at the measurement's end";
    DispatchQueued();
    ASSERT_TRUE(FrameAlive()) << "the close went on while the sensor initialised";
    EXPECT_EQ(0u, m_starts.size()) << "a restart while the sensor initialised";
    m_pCloses->EndInitialisation();
    EXPECT_TRUE(PumpUntil([&] { return !FrameAlive(); }, 10000)) << "the close was lost";
    EXPECT_EQ(m_starts.size(), c.eAsker == CloseAsker::ResetViews ? 1u : 0u) << "processes asked for";
}

INSTANTIATE_TEST_SUITE_P(
    Closes, MainFrameKeptClose,
    ::testing::Values(
        KeptCloseCase{"ExitOfAStream", CloseAsker::Exit, STREAM_RATE_CODE, RunState::Measuring},
        KeptCloseCase{"ExitOfAPolledRun", CloseAsker::Exit, POLLED_RATE_CODE, RunState::Measuring},
        KeptCloseCase{"ExitWithTheTriggerArmed", CloseAsker::Exit, STREAM_RATE_CODE, RunState::TriggerArmed},
        KeptCloseCase{"ResetViewsOfAStream", CloseAsker::ResetViews, STREAM_RATE_CODE, RunState::Measuring}),
    [](const ::testing::TestParamInfo<KeptCloseCase>& info) { return std::string(info.param.pszName); });

class MainFrameResetViewsUnderABox : public MainFrameClose, public ::testing::WithParamInterface<bool>
{
};

// Reset Views answered while a message waits: its close waits for the answer (a measurement running goes
// on meanwhile), then the new instance starts once, the view state is deleted and the program ends.
TEST_P(MainFrameResetViewsUnderABox, StartsTheRestartOnceAfterTheAnswer)
{
    const bool bRunning = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connect(STREAM_RATE_CODE));
    if (bRunning)
    {
        Click(m_panel.m_btnStart);
        ASSERT_TRUE(Recording()) << "status \"" << StatusText() << "\"";
    }
    const std::string strWaiting = "A message waiting";
    bool bHeld = false;
    size_t nStartsUnderBox = 0;
    bool bRunningUnderBox = false;
    CHeldBoxes boxes(
        [&]
        {
            if (boxes.m_texts.back() != strWaiting)
                return;
            bHeld = PumpUntil([&] { return !FrameAlive() || m_pCloses->Exits() > 0; }) && FrameAlive();
            nStartsUnderBox = m_starts.size();
            bRunningUnderBox = FrameAlive() && m_panel.IsRunning();
        });
    AfxPostMessageBox(strWaiting.c_str());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_RESET);

    EXPECT_TRUE(PumpUntil([&] { return !FrameAlive(); }, 10000)) << "the program ends";
    EXPECT_TRUE(bHeld) << "Reset Views' exit came under the box";
    EXPECT_EQ(0u, nStartsUnderBox) << "restarts before the answer";
    EXPECT_EQ(bRunning, bRunningUnderBox) << "the measurement went on under the box";
    ASSERT_EQ(1u, m_starts.size());
    EXPECT_NE(std::string::npos, m_starts[0].find("--Restart")) << m_starts[0];
    EXPECT_FALSE(ViewStateKept());
}

INSTANTIATE_TEST_SUITE_P(Boxes, MainFrameResetViewsUnderABox, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "DuringAMeasurement" : "Idle"); });
