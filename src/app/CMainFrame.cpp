/*
 * Main frame window that builds the status bar, five docking bars and the navigation tree, then
 * waits for its pages and panes to register. Each registration message carries a window and a
 * kind; EnterPointer stores the window in that kind's slot of m_sPointer. Once every required slot
 * is filled, RunOneTimeInit runs exactly once, reading those pages' stored records and starting
 * the sensor engine. ShowMainWindow later restores the saved layout. Menu drawing, status-pane
 * prompts in the interface language, port-manager messages and a wait cursor are also handled
 * here.
 */
#include "app/CMainFrame.h"

#include "app/AppTexts.h"
#include "controls/CPictureBitmap.h"
#include "controls/CResizableMiniDockFrameWnd.h"
#include "controls/ControlTexts.h"
#include "framework/CBitmap.h"
#include "framework/CCloseGate.h"
#include "framework/CDockState.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "measurement/CAFormChannelA.h"
#include "measurement/CAFormChannelB.h"
#include "measurement/CAFormDiagram.h"
#include "measurement/CAFormLight.h"
#include "measurement/CDlgMeasureAdjust.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasureDgrmStruct.h"
#include "measurement/MeasurementTexts.h"
#include "measurement/StoredRecord.h"
#include "ports/PortTypes.h"
#include "resources/resource.h"
#include "sensorpages/CDlgDiagnostic.h"
#include "sensorpages/CDlgSensorCalibration.h"
#include "sensorpages/CDlgSensorConnection.h"
#include "sensorpages/CDlgSensorInformationQbx.h"
#include "shell/CDlgLMBk.h"
#include "shell/CModePage.h"
#include "shell/ShellMessages.h"
#include "app/TreeCtrlStruct.h"
#include "storage/CBmpFileReader.h"
#include "storage/CDlgDocumentation.h"
#include "storage/DocumentationStruct.h"

#include <ctime>
#include <type_traits>

// The message map sends each registration message to a handler that differs only in the kind it
// hands to Register. The command ranges cover every id between their two ends, so the ids inside
// each range must stay contiguous.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_DEVICECHANGE()
ON_WM_WINDOWPOSCHANGING()
ON_WM_GETMINMAXINFO()
ON_WM_SETCURSOR()
ON_WM_MENUSELECT()
ON_WM_MEASUREITEM()
ON_WM_MENUCHAR()
ON_WM_INITMENUPOPUP()
ON_MESSAGE(WM_PORTMAN_DATA, OnPortManData)
ON_MESSAGE(WM_PORTMAN_EVENT, OnPortManEvent)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_REGISTER_VIEW, OnRegisterView)
ON_MESSAGE(WM_REGISTER_DLG_LMBK, OnRegisterDlgLMBk)
ON_MESSAGE(WM_REGISTER_DLG_SENSOR_CONNECTION, OnRegisterDlgSensorConnection)
ON_MESSAGE(WM_REGISTER_DLG_SENSOR_INFORMATION, OnRegisterDlgSensorInformation)
ON_MESSAGE(WM_REGISTER_DLG_MEASURE_ADJUST, OnRegisterDlgMeasureAdjust)
ON_MESSAGE(WM_REGISTER_DLG_DOCUMENTATION, OnRegisterDlgDocumentation)
ON_MESSAGE(WM_REGISTER_DLG_SENSOR_CALIBRATION, OnRegisterDlgSensorCalibration)
ON_MESSAGE(WM_REGISTER_DLG_MEASURE_DIAGRAM, OnRegisterDlgMeasureDiagram)
ON_MESSAGE(WM_REGISTER_DLG_DIAGNOSTIC, OnRegisterDlgDiagnostic)
ON_MESSAGE(WM_REGISTER_CHANNEL_A, OnRegisterChannelA)
ON_MESSAGE(WM_REGISTER_CHANNEL_B, OnRegisterChannelB)
ON_MESSAGE(WM_REGISTER_LIGHT, OnRegisterLight)
ON_MESSAGE(WM_REGISTER_DIAGRAM, OnRegisterDiagram)
ON_MESSAGE(WM_REGISTER_DLG_CALIB_DO_CALIB, OnRegisterCalibDoCalib)
ON_MESSAGE(WM_REGISTER_DLG_CALIB_VALUE_ZERO, OnRegisterCalibValueZero)
ON_MESSAGE(WM_REGISTER_DLG_CALIB_VALUE_END, OnRegisterCalibValueEnd)
ON_MESSAGE(WM_REGISTER_DLG_CALIB_WRONG_SCALE, OnRegisterCalibWrongScale)
ON_MESSAGE(WM_REGISTER_DLG_CALIB_DELETE, OnRegisterCalibDelete)
ON_MESSAGE(WM_REGISTER_DLG_STARTUP, OnRegisterStartUp)
ON_COMMAND_RANGE(ID_MODE_SENSOR_CONNECTION, ID_MODE_DIAGNOSTIC, OnModeCommand)
ON_COMMAND(ID_FILE_EXIT, OnFileExit)
ON_COMMAND(ID_FILE_SAVE_DIAGRAM, OnFileSaveDiagram)
ON_COMMAND(ID_FILE_PRINT_REPORT, PrintCommand)
ON_COMMAND(ID_FILE_SAVE_MEASURED_VALUES, SaveMeasuredValues)
ON_MESSAGE(WM_CONVERT_FILE_NOTIFY, OnConvertFileNotify)
ON_COMMAND(ID_VIEW_NAVIGATION_BAR, OnViewNavigationBar)
ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
ON_COMMAND(ID_VIEW_DIAGRAM_BAR, OnViewDiagramBar)
ON_COMMAND_RANGE(ID_VIEW_CHANNEL_A, ID_VIEW_CHANNEL_B, OnViewChannelCommand)
ON_COMMAND(ID_VIEW_RESET, OnViewReset)
ON_COMMAND_RANGE(ID_LANGUAGE_GERMAN, ID_LANGUAGE_SPANISH, OnLanguageCommand)
ON_COMMAND(ID_HELP_INFO, OnHelpInfo)
ON_COMMAND(ID_HELP_ADVICE, OnHelpAdvice)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_TIME, OnUpdateTime)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_DATE, OnUpdateDate)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_WEEKDAY, OnUpdateWeekday)
ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_SAVE_MEASURED_VALUES, ID_FILE_SAVE_DIAGRAM, OnUpdateSave)
ON_UPDATE_COMMAND_UI_RANGE(ID_MODE_SENSOR_CONNECTION, ID_MODE_DIAGNOSTIC, OnUpdateModeCommand)
ON_UPDATE_COMMAND_UI(ID_VIEW_NAVIGATION_BAR, OnUpdateViewNavigationBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_DIAGRAM_BAR, OnUpdateViewDiagramBar)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_CHANNEL_A, ID_VIEW_CHANNEL_B, OnUpdateViewChannelBar)
ON_UPDATE_COMMAND_UI_RANGE(ID_LANGUAGE_GERMAN, ID_LANGUAGE_SPANISH, OnUpdateLanguage)
END_MESSAGE_MAP()

namespace
{
// Name of the folder that PrepareLogoFiles makes under the user's local application data.
const char* const MAKER_FOLDER = "Tervane";
// Appended to the USERPROFILE path; a file at the resulting path replaces the built-in report
// logo.
const char* const CUSTOM_LOGO_PATH = "\\AppData\\Local\\Tervane\\Custom_Print_Logo.bmp";
// Period of each of the three date and time pane timers started in OnCreate.
constexpr UINT STATUS_PANE_TIMER_MS = 1000;

// The separator pane comes first and shows messages; the count 4 passed to SetIndicators in
// OnCreate must match this array's length.
const UINT s_indicators[] = {ID_SEPARATOR, ID_INDICATOR_WEEKDAY, ID_INDICATOR_DATE, ID_INDICATOR_TIME};

// The docking bars: control id, title string, docking sides.
struct BarSpec
{
    UINT nId;
    // Loaded through LoadText, so the bar's caption follows the interface language.
    UINT nTitleId;
    DWORD dwDocking;
};
// The order here (channel A, channel B, light) must match the indexes of m_wndViewBar and
// paneClasses in CreateBars.
const BarSpec VIEW_BARS[3] = {{123, IDS_CHANNEL_A, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT},
                              {125, IDS_CHANNEL_B, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT},
                              {122, IDS_BAR_LIGHT, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT}};
// The diagram bar may dock only at the top or bottom; every other bar docks only at the left or
// right.
const BarSpec DIAGRAM_BAR = {185, IDS_DIAGRAM, CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM};
const BarSpec NAVI_BAR = {127, IDS_BAR_NAVIGATION, CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT};
constexpr DWORD BAR_CREATE_STYLE = WS_CHILD | WS_VISIBLE | CBRS_TOP;

// Calls f with the window-table slot of iKind; false for a kind without a slot.
template <class F> bool VisitSlot(CMainFrame::PointerTable& table, int iKind, F f)
{
    // Each case passes the member itself by reference, typed as that page's own pointer, so a
    // generic lambda can both read the slot and overwrite it with the exact type. An unknown kind
    // never calls f.
    switch (iKind)
    {
        case REGISTER_KIND_VIEW:
            f(table.pView);
            return true;
        case REGISTER_KIND_CHANNEL_A:
            f(table.pChannelA);
            return true;
        case REGISTER_KIND_CHANNEL_B:
            f(table.pChannelB);
            return true;
        case REGISTER_KIND_DIAGRAM:
            f(table.pDiagram);
            return true;
        case REGISTER_KIND_DLG_LMBK:
            f(table.pDlgLMBk);
            return true;
        case REGISTER_KIND_DLG_SENSOR_CONNECTION:
            f(table.pDlgSensorConnection);
            return true;
        case REGISTER_KIND_DLG_SENSOR_INFORMATION:
            f(table.pDlgSensorInformationQbx);
            return true;
        case REGISTER_KIND_DLG_MEASURE_ADJUST:
            f(table.pDlgMeasureAdjust);
            return true;
        case REGISTER_KIND_DLG_DOCUMENTATION:
            f(table.pDlgDocumentation);
            return true;
        case REGISTER_KIND_DLG_SENSOR_CALIBRATION:
            f(table.pDlgSensorCalibration);
            return true;
        case REGISTER_KIND_DLG_MEASURE_DIAGRAM:
            f(table.pDlgMeasureDiagram);
            return true;
        case REGISTER_KIND_DLG_DIAGNOSTIC:
            f(table.pDlgDiagnostic);
            return true;
        case REGISTER_KIND_DLG_CALIB_DO_CALIB:
            f(table.pDlgCalibMsgDoCalib);
            return true;
        case REGISTER_KIND_DLG_CALIB_VALUE_ZERO:
            f(table.pDlgCalibMsgGetValueZero);
            return true;
        case REGISTER_KIND_DLG_CALIB_VALUE_END:
            f(table.pDlgCalibMsgGetValueEnd);
            return true;
        case REGISTER_KIND_DLG_CALIB_WRONG_SCALE:
            f(table.pDlgCalibMsgWrongScaleValue);
            return true;
        case REGISTER_KIND_DLG_CALIB_DELETE:
            f(table.pDlgCalibMsgDeleteCalib);
            return true;
        case REGISTER_KIND_DLG_STARTUP:
            f(table.pDlgStartUp);
            return true;
        case REGISTER_KIND_LIGHT:
            f(table.pLight);
            return true;
        default:
            return false;
    }
}

// These are the only kinds that UnregisterPointer clears; every other slot keeps its window once
// entered.
constexpr int CALIB_KINDS[] = {REGISTER_KIND_DLG_CALIB_DO_CALIB, REGISTER_KIND_DLG_CALIB_VALUE_ZERO,
                               REGISTER_KIND_DLG_CALIB_VALUE_END, REGISTER_KIND_DLG_CALIB_WRONG_SCALE,
                               REGISTER_KIND_DLG_CALIB_DELETE};
} // namespace

CMainFrame::CMainFrame()
    : m_dlgStartUp(nullptr, nullptr), m_psTreeCtrlStruct(std::make_unique<TreeCtrlStruct>()),
      m_dlgTrace(nullptr)
{
    // Both dialogs are built without windows; their own windows are made in OnCreate and
    // RunOneTimeInit.
    m_dlgStartUp.SetPageHost(*this);
    m_dlgTrace.SetPageHost(*this);
    // Every channel starts with bTareOff set to 1 at construction, before OnCreate loads any
    // settings.
    for (ChannelSettingsStruct& channel : m_pipeline.m_sChannel)
        channel.bTareOff = 1;
    // Paired with DetachWork in the destructor, so the close gate never holds this frame after it
    // is gone.
    CCloseGate::Get().AttachWork(*this);
}

CMainFrame::~CMainFrame()
{
    CCloseGate::Get().DetachWork(*this);
}

CString CMainFrame::LoadText(UINT nId) const
{
    CString str;
    // The resource loaded is the id plus the language offset: with an offset of 100, IDS_MENU_FILE
    // (5045) would load 5145.
    str.LoadString(nId + m_iLanguageOffset);
    return str;
}

// ---- Window creation ----------------------------------------------------------------------------------

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The base class fills its defaults first; the style is then replaced as a whole, so any style
    // bits the base set are dropped.
    const BOOL bResult = CFrameWnd::PreCreateWindow(cs);
    cs.style = WS_OVERLAPPEDWINDOW;
    return bResult;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // IsReadyForInit requires pApp, so the one-time initialisation cannot run before OnCreate.
    m_sPointer.pApp = AfxGetApp();
    COM_SetStreamGapInterpolation(true);
    CWinApp* pApp = AfxGetApp();
    // ShowMainWindow opens the measure-adjust page when the stored version differs from this
    // build's.
    m_bSameApplicationVersion =
        pApp->GetProfileString("DespiteReset", "ApplicationVersion", "") == APPLICATION_VERSION;
    // Settings and logo paths are ready before the base OnCreate and before the bars and panes are
    // created.
    LoadSettings();
    PrepareLogoFiles();
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(s_indicators, 4))
        return -1;
    CFrameDateTime::FitPaneWidths(m_wndStatusBar);
    // The create context carried in lpCreateParams is what the bars use to make their pane views;
    // any failure here aborts creation with -1.
    if (!CreateBars(static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)) || !CreateNaviTree())
        return -1;
    DockBars();
    // Start time for the date and time panes.
    m_tStatusTime = _time64(nullptr);
    // Each pane's id is also its timer's id, so all three timers run at the same one-second
    // period.
    for (UINT nPane : {ID_INDICATOR_TIME, ID_INDICATOR_DATE, ID_INDICATOR_WEEKDAY})
        SetTimer(nPane, STATUS_PANE_TIMER_MS);
    if (!m_dlgTrace.Create(IDD_DLG_TRACE, this))
        return -1;
    // The converter reports to this window through WM_CONVERT_FILE_NOTIFY, which the message map
    // routes to OnConvertFileNotify.
    m_pConvertFile = std::make_unique<CThreadedConvertFile>(GetSafeHwnd(), WM_CONVERT_FILE_NOTIFY, this);
    return 0;
}

// The maker's folder keeps the temporary diagram bitmap and the logo of the printed report; a logo of
// the user's own replaces the built-in one. The built-in logo's file is written again when it is missing
// or cannot be read as the report reads it; the diagram's file is written anew for every printout.
void CMainFrame::PrepareLogoFiles()
{
    const CString strFolder = CreateLocalAppDataFolder(GetSafeHwnd(), MAKER_FOLDER);
    m_strTempDiagramBmp = strFolder + "\\TEMP_DIAGRAM.bmp";
    m_strLogoBmp = strFolder + "\\TEMP_TERVANE.bmp";
    // The check uses the same reader as the report, so a file that exists but cannot be read is
    // written again.
    if (!CBmpFileReader().Load(m_strLogoBmp))
    {
        // The logo bitmap is loaded with a white background colour.
        CPictureBitmap logo(RGB(255, 255, 255));
        if (!logo.LoadBitmap(IDB_PRINT_LOGO) ||
            !SaveBitmapToFile(this, m_strLogoBmp, static_cast<HBITMAP>(logo.m_hObject)))
            Frame_Trace("--> CMainFrame: the logo file " + m_strLogoBmp + " cannot be written");
    }
    // Room for 100 characters plus the terminator.
    char szProfile[101] = {};
    const DWORD dwLength = ::GetEnvironmentVariableA("USERPROFILE", szProfile, sizeof(szProfile));
    // GetEnvironmentVariableA returns 0 when the variable is missing, and the needed size when the
    // buffer is too small. A profile path of 120 characters returns 121, so the custom logo is
    // skipped and the built-in one stays.
    if (dwLength == 0 || dwLength >= sizeof(szProfile))
        return;
    const CString strCustomLogo = CString(szProfile) + CUSTOM_LOGO_PATH;
    // The custom logo is only taken when the file exists; otherwise m_strLogoBmp keeps the
    // built-in logo.
    if (FileExists(strCustomLogo))
        m_strLogoBmp = strCustomLogo;
}

bool CMainFrame::CreateBars(CCreateContext* pContext)
{
    // The captioned bars lay out the frame's panes and keep its record of shown bars.
    for (CResizableBarCF* pBar :
         {static_cast<CResizableBarCF*>(&m_wndViewBar[0]), static_cast<CResizableBarCF*>(&m_wndViewBar[1]),
          static_cast<CResizableBarCF*>(&m_wndViewBar[2]),
          static_cast<CResizableBarCF*>(&m_wndViewBarDiagram),
          static_cast<CResizableBarCF*>(&m_wndViewBarNavi)})
        pBar->SetFrameLink(this);
    // The pane classes are in the same order as VIEW_BARS, so index i pairs each bar with its pane
    // and caption.
    const CRuntimeClass* paneClasses[3] = {RUNTIME_CLASS(CAFormChannelA), RUNTIME_CLASS(CAFormChannelB),
                                           RUNTIME_CLASS(CAFormLight)};
    for (int i = 0; i < 3; ++i)
    {
        // Any bar that fails to be created makes OnCreate fail as a whole.
        if (!m_wndViewBar[i].Create(this, paneClasses[i], pContext, LoadText(VIEW_BARS[i].nTitleId),
                                    VIEW_BARS[i].nId, BAR_CREATE_STYLE))
            return false;
    }
    if (!m_wndViewBarDiagram.Create(this, RUNTIME_CLASS(CAFormDiagram), pContext,
                                    LoadText(DIAGRAM_BAR.nTitleId), DIAGRAM_BAR.nId, BAR_CREATE_STYLE) ||
        !m_wndViewBarNavi.CreateBar(LoadText(NAVI_BAR.nTitleId), this, NAVI_BAR.nId, BAR_CREATE_STYLE))
        return false;
    // The bars have made their panes of the classes given above: each pane takes its host at once.
    for (int i : {0, 1})
        static_cast<CChannelPane*>(m_wndViewBar[i].GetPaneView())->SetHost(*this);
    static_cast<CAFormDiagram*>(m_wndViewBarDiagram.GetPaneView())->SetHost(*this);
    // For the diagram and navigation bars, RBS_SHOWEDGES and RBS_SIZECHILD are set first, then
    // every bit of RBS_EDGEALL is cleared.
    for (CResizableBar* pBar :
         {static_cast<CResizableBar*>(&m_wndViewBarDiagram), static_cast<CResizableBar*>(&m_wndViewBarNavi)})
        pBar->m_dwSizingStyle = (pBar->m_dwSizingStyle | RBS_SHOWEDGES | RBS_SIZECHILD) & ~RBS_EDGEALL;
    return true;
}

// The navigation tree fills its bar.
bool CMainFrame::CreateNaviTree()
{
    // An empty rectangle is enough because the navigation bar was given RBS_SIZECHILD in
    // CreateBars and sizes its child.
    if (!m_wndNaviTree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS, CRect(0, 0, 0, 0),
                              &m_wndViewBarNavi, IDC_NAVI_TREE))
        return false;
    m_wndNaviTree.ModifyStyle(0, TVS_TRACKSELECT);
    // The tree's tooltip window, if it has one, is raised to the top of the z-order without being
    // moved, sized or activated.
    if (HWND hTips = reinterpret_cast<HWND>(m_wndNaviTree.SendMessage(TVM_GETTOOLTIPS)))
        ::SetWindowPos(hTips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The frame itself is the callback's context.
    m_wndNaviTree.SetItemCallback(NaviTreeCallback, this);
    // A missing text or picture is only traced; the tree is still used.
    if (!InitNaviTree())
        Frame_Trace("--> CMainFrame: the navigation tree lacks a text or a picture");
    return true;
}

void CMainFrame::DockBars()
{
    const struct
    {
        CControlBar* pBar;
        DWORD dwDocking;
    } bars[] = {{&m_wndViewBar[0], VIEW_BARS[0].dwDocking},
                {&m_wndViewBar[1], VIEW_BARS[1].dwDocking},
                {&m_wndViewBar[2], VIEW_BARS[2].dwDocking},
                {&m_wndViewBarDiagram, DIAGRAM_BAR.dwDocking},
                {&m_wndViewBarNavi, NAVI_BAR.dwDocking}};
    for (const auto& bar : bars)
    {
        // Every bar gets tooltips, fly-by status prompts and dynamic sizing before docking is
        // enabled.
        bar.pBar->SetBarStyle(bar.pBar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        bar.pBar->EnableDocking(bar.dwDocking);
    }
    // The frame must accept docking before DockControlBar is called for any bar.
    EnableDocking(CBRS_ALIGN_ANY);
    // Bars that float use resizable mini frames.
    m_pFloatingFrameClass = RUNTIME_CLASS(CResizableMiniDockFrameWnd);
    RecalcLayout();
    // The bars not yet docked take room at the top: the column on the right is laid out after them.
    DockControlBar(&m_wndViewBarNavi, AFX_IDW_DOCKBAR_LEFT);
    DockControlBar(&m_wndViewBarDiagram, AFX_IDW_DOCKBAR_BOTTOM);
    // The diagram bar is docked but hidden at once; FALSE for the delay hides it immediately.
    ShowControlBar(&m_wndViewBarDiagram, FALSE, FALSE);
    DockControlBar(&m_wndViewBar[0], AFX_IDW_DOCKBAR_RIGHT);
    for (int i = 1; i < 3; ++i)
    {
        CRect rect;
        // Docking at the previous bar's rectangle moved one pixel down places each bar below the
        // previous one in the same right column; bar 1 goes under bar 0, and bar 2 under bar 1.
        m_wndViewBar[i - 1].GetWindowRect(rect);
        rect.OffsetRect(0, 1);
        DockControlBar(&m_wndViewBar[i], AFX_IDW_DOCKBAR_RIGHT, rect);
    }
}

// ---- Registration ---------------------------------------------------------------------------------------

// A page that enters takes up its roles for the sensor engine.
bool CMainFrame::EnterPointer(CWnd* pWnd, int iKind)
{
    // Only windows of this thread's framework objects are taken: a stray message cannot plant a pointer.
    if (pWnd == nullptr || !CWnd::IsPermanentObject(pWnd))
        return false;
    // Stays false for an unknown kind, an occupied slot or a window of the wrong type.
    bool bEntered = false;
    VisitSlot(m_sPointer, iKind,
              [pWnd, &bEntered](auto*& slot)
              {
                  using T = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
                  // The first window entered for a kind keeps its slot; a later one of the same
                  // kind is ignored.
                  if (slot != nullptr)
                      return;
                  // The message carries the window untyped: its kind names the type it must have.
                  slot = dynamic_cast<T*>(pWnd);
                  bEntered = slot != nullptr;
                  // Only slots whose type derives from CModePage are told they were registered.
                  if constexpr (std::is_base_of_v<CModePage, T>)
                  {
                      if (bEntered)
                          slot->OnRegistered();
                  }
              });
    return bEntered;
}

void CMainFrame::UnregisterPointer(CWnd* pWnd)
{
    // Any calibration message slot that holds pWnd is cleared; the other kinds are never cleared
    // here.
    for (int iKind : CALIB_KINDS)
        VisitSlot(m_sPointer, iKind,
                  [pWnd](auto*& slot)
                  {
                      if (slot == pWnd)
                          slot = nullptr;
                  });
}

bool CMainFrame::IsReadyForInit() const
{
    const PointerTable& p = m_sPointer;
    // Requires pApp and thirteen windows; the light pane, the startup dialog and the calibration
    // message dialogs are not needed. RunOneTimeInit clears m_bInitPending, so this is true at
    // most once.
    return m_bInitPending && p.pApp && p.pView && p.pChannelA && p.pChannelB && p.pDiagram && p.pDlgLMBk &&
           p.pDlgSensorConnection && p.pDlgSensorInformationQbx && p.pDlgMeasureAdjust &&
           p.pDlgDocumentation && p.pDlgSensorCalibration && p.pDlgMeasureDiagram && p.pDlgDiagnostic;
}

bool CMainFrame::RegisterPointer(CWnd* pWnd, LPARAM, int iKind)
{
    // Measurement windows are attached again after each successful entry.
    if (EnterPointer(pWnd, iKind))
        AttachMeasurementWindows();
    // The readiness check runs even when the entry failed, so any registration message can start
    // the initialisation once all slots are filled.
    if (!IsReadyForInit())
        return false;
    // True only for the call that ran the initialisation.
    return RunOneTimeInit();
}

bool CMainFrame::RegisterPointerDirect(CWnd* pWnd, LPARAM lValue, int iKind)
{
    // Lets a caller register without sending a message; the result is the same as for a message.
    return RegisterPointer(pWnd, lValue, iKind);
}

LRESULT CMainFrame::Register(WPARAM wParam, LPARAM lParam, int iKind)
{
    // The message carries the window pointer in wParam; the result is dropped and the message
    // always returns 0.
    RegisterPointer(reinterpret_cast<CWnd*>(wParam), lParam, iKind);
    return 0;
}

// Each handler below passes its message's kind to Register and otherwise does the same.
LRESULT CMainFrame::OnRegisterView(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_VIEW);
}
LRESULT CMainFrame::OnRegisterDlgLMBk(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_LMBK);
}
LRESULT CMainFrame::OnRegisterDlgSensorConnection(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_SENSOR_CONNECTION);
}
LRESULT CMainFrame::OnRegisterDlgSensorInformation(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_SENSOR_INFORMATION);
}
LRESULT CMainFrame::OnRegisterDlgMeasureAdjust(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_MEASURE_ADJUST);
}
LRESULT CMainFrame::OnRegisterDlgDocumentation(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_DOCUMENTATION);
}
LRESULT CMainFrame::OnRegisterDlgSensorCalibration(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_SENSOR_CALIBRATION);
}
LRESULT CMainFrame::OnRegisterDlgMeasureDiagram(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_MEASURE_DIAGRAM);
}
LRESULT CMainFrame::OnRegisterDlgDiagnostic(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_DIAGNOSTIC);
}
LRESULT CMainFrame::OnRegisterChannelA(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_CHANNEL_A);
}
LRESULT CMainFrame::OnRegisterChannelB(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_CHANNEL_B);
}
LRESULT CMainFrame::OnRegisterLight(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_LIGHT);
}
LRESULT CMainFrame::OnRegisterDiagram(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DIAGRAM);
}
LRESULT CMainFrame::OnRegisterCalibDoCalib(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_CALIB_DO_CALIB);
}
LRESULT CMainFrame::OnRegisterCalibValueZero(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_CALIB_VALUE_ZERO);
}
LRESULT CMainFrame::OnRegisterCalibValueEnd(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_CALIB_VALUE_END);
}
LRESULT CMainFrame::OnRegisterCalibWrongScale(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_CALIB_WRONG_SCALE);
}
LRESULT CMainFrame::OnRegisterCalibDelete(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_CALIB_DELETE);
}
LRESULT CMainFrame::OnRegisterStartUp(WPARAM w, LPARAM l)
{
    return Register(w, l, REGISTER_KIND_DLG_STARTUP);
}

// ---- One-time initialisation ----------------------------------------------------------------------------

bool CMainFrame::RunOneTimeInit()
{
    // The channel panes exist since CreateBars, so their texts can be set before the rest of the
    // initialisation.
    UpdateChannelPaneTexts();
    // A stored layout naming a bar this frame does not have is dropped; the default layout stays.
    if (!VerifyBarState(BAR_STATE_SECTION))
    {
        // With the stored tree deleted, LoadBarState in ShowMainWindow finds no layout and the
        // docking from DockBars remains.
        DeleteRegistryTree(HKEY_CURRENT_USER, GetAppRegistryPath("AllViewState\\BarState"));
        Frame_Trace("--> CMainFrame: stored bar layout names a missing bar; the default layout is used");
    }
    LoadLastConnection();
    UpdateMenuTexts(true);
    // Mode 0 is selected before the pages are initialised.
    SelectMode(0);
    InitAllPages();
    m_wndNaviTree.m_pStatusWnd = this;
    // Clearing the flag makes IsReadyForInit false from now on, so later registrations never run
    // the initialisation again.
    m_bInitPending = FALSE;
    ShowStatusMessage(IDS_STATUS_DISCONNECTED);
    // Mouse docking of the diagram bar is allowed only when iVersionOS is 1 or 3.
    m_wndViewBarDiagram.m_bMouseDockingAllowed =
        (m_sEnvReg.iVersionOS == 1 || m_sEnvReg.iVersionOS == 3) ? 1 : 0;
    // The engine gets its host before COM_Init is called.
    COM_AttachHost(this);
    COM_Init(this);
    // Stored records are checked on every run except the application's first one.
    if (!m_sEnvReg.bIsFirstTimeOfApp)
        CheckStoredRecords();
    // The startup dialog has no owner window and is shown only when the flag is set and its
    // creation succeeds.
    if (m_bOneTimeInitCheckIfQbxUsbTyp && m_dlgStartUp.Create(IDD_DLG_STARTUP, nullptr))
        m_dlgStartUp.ShowWindow(SW_SHOW);
    m_dlgTrace.DumpSystemInfo(this);
    // Always true, whatever InitAllPages reported.
    return true;
}

void CMainFrame::CheckStoredRecords()
{
    // State 1 means the stored measure-adjust record was valid; state 2 means defaults replaced
    // it, which makes ShowMainWindow open that page.
    CDlgMeasureAdjust& adjustPage = *m_sPointer.pDlgMeasureAdjust;
    if (adjustPage.m_psMeasureAdjust->HasValidCheckSums())
        adjustPage.m_iStoredRecordState = 1;
    else
    {
        adjustPage.SetDefaultMeasureAdjustStruct();
        // The trigger thresholds follow the default start and stop values just set.
        SetTriggerThresholds(adjustPage.m_psMeasureAdjust->dStartValue,
                             adjustPage.m_psMeasureAdjust->dStopValue);
        adjustPage.m_bRefreshOnShow = 1;
        adjustPage.m_iStoredRecordState = 2;
    }
    // An invalid diagram record is replaced by defaults whose texts are then put into the
    // interface language.
    if (!m_sPointer.pDlgMeasureDiagram->m_psMeasureDgrmStruct->HasValidCheckSums())
    {
        m_sPointer.pDlgMeasureDiagram->SetDefaultMeasureDgrm();
        m_sPointer.pDlgMeasureDiagram->UpdateLanguageTexts();
    }
    // An invalid documentation record gets default settings and texts, then the texts are put into
    // the interface language.
    if (!HasValidRecordCheckSums(*m_sPointer.pDlgDocumentation->m_psDocumentation))
    {
        m_sPointer.pDlgDocumentation->SetDefaultSettings();
        m_sPointer.pDlgDocumentation->SetDefaultTexts();
        m_sPointer.pDlgDocumentation->UpdateLanguageTexts();
    }
}

bool CMainFrame::InitAllPages()
{
    CRect rcView;
    m_sPointer.pView->GetClientRect(rcView);
    // A WM_SIZE with the view's current client size is sent first, so the view lays out its pages
    // before they are updated.
    m_sPointer.pView->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcView.Width(), rcView.Height()));
    // The results are combined with &=, which does not short-circuit, so every page is updated
    // even after one has failed.
    bool bAll = true;
    bAll &= m_sPointer.pDlgSensorConnection->UpdateLanguageTexts() != FALSE;
    bAll &= m_sPointer.pDlgSensorInformationQbx->UpdatePage() != FALSE;
    bAll &= m_sPointer.pDlgMeasureAdjust->UpdateLanguageTexts() != FALSE;
    bAll &= m_sPointer.pDlgDocumentation->UpdateLanguageTexts() != FALSE;
    bAll &= m_sPointer.pDlgSensorCalibration->UpdateLanguageTexts() != FALSE;
    bAll &= m_sPointer.pDlgMeasureDiagram->UpdateLanguageTexts() != FALSE;
    bAll &= m_sPointer.pDlgDiagnostic->UpdateLanguageTexts() != FALSE;
    m_sPointer.pDlgSensorConnection->UpdateLayout();
    return bAll;
}

bool CMainFrame::VerifyBarState(LPCSTR lpszSection)
{
    CDockState state;
    state.LoadState(lpszSection);
    // Every stored bar, docked or floating, is checked.
    for (int i = 0; i < state.m_arrBarInfo.GetSize(); ++i)
    {
        const CControlBarInfo* pInfo = state.GetBarInfo(i);
        for (int j = 0; j < pInfo->m_arrBarID.GetSize(); ++j)
        {
            UINT nId = pInfo->m_arrBarID[j];
            // Entries with id 0 are skipped.
            if (nId == 0)
                continue;
            // Only the low 16 bits are compared: 0x1007B becomes 0x7B (123, the channel A bar's
            // id).
            if (nId > 0xFFFF)
                nId &= 0xFFFF;
            if (GetControlBar(nId) == nullptr)
                return false;
        }
        // The check on a bar's own id applies only to docked bars, not floating ones.
        if (!pInfo->m_bFloating && GetControlBar(pInfo->m_nBarID) == nullptr)
            return false;
    }
    return true;
}

bool CMainFrame::ShowMainWindow()
{
    // A missing entry reads as 0, so the window is then shown at normal size.
    const bool bMaximized =
        AfxGetApp()->GetProfileInt("AllViewState\\Configs\\WindowPos", "IsMaximized", 0) != 0;
    ShowWindow(bMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    m_bMainWindowShown = true;
    // The flag is set only while sizes and bar state are being loaded.
    m_bRestoringLayout = true;
    // Checked before LoadAllSizes, which is when the stored sizes are read.
    const bool bDiagramSizeStored = m_wndViewBarDiagram.HasStoredSizes(BAR_STATE_SECTION);
    CResizableBar::LoadAllSizes(this, BAR_STATE_SECTION);
    LoadBarState(BAR_STATE_SECTION);
    m_bRestoringLayout = false;
    // Without stored sizes, the diagram bar is sized to fit its plot.
    if (!bDiagramSizeStored)
        SizeDiagramBarForPlot();
    if (!m_bSameApplicationVersion || m_sPointer.pDlgMeasureAdjust->m_iStoredRecordState == 2)
        SelectMode(MODE_PAGE_MEASURE_ADJUST);
    return true;
}

void CMainFrame::ApplyBarVisibility()
{
    // In iCheckState, 0 means hide and 1 means show in the measure layout; for a channel bar that
    // is visible, 2 sends that bar's view command.
    const int* piCheck = m_psTreeCtrlStruct->iCheckState;
    for (int i = 0; i < 3; ++i)
    {
        CViewBar& bar = m_wndViewBar[i];
        // A visible bar is hidden outside the measure layout or when its state is 0.
        if (bar.IsVisible())
        {
            if (piCheck[i] == 2)
                OnViewChannelBar(GetChannelBarCommandId(i));
            else if (!m_bMeasureLayout || piCheck[i] == 0)
                ShowBar(bar, false);
        }
        else if (m_bMeasureLayout && piCheck[i] == 1)
            ShowBar(bar, true);
    }
    const bool bDiagramVisible = m_wndViewBarDiagram.IsVisible() != FALSE;
    // The diagram bar follows the same rule without state 2.
    if (!bDiagramVisible && m_bMeasureLayout && piCheck[CHECK_STATE_DIAGRAM] == 1)
        ShowBar(m_wndViewBarDiagram, true);
    else if (bDiagramVisible && (!m_bMeasureLayout || piCheck[CHECK_STATE_DIAGRAM] == 0))
        ShowBar(m_wndViewBarDiagram, false);
    int* piState = m_psTreeCtrlStruct->iCheckState;
    const struct
    {
        CControlBar* pBar;
        int iIndex;
    } others[] = {{&m_wndViewBarNavi, CHECK_STATE_NAVIGATION}, {&m_wndStatusBar, CHECK_STATE_STATUS_BAR}};
    for (const auto& other : others)
    {
        // The navigation and status bars are only hidden here, never shown; hidden ones are
        // skipped.
        if (!other.pBar->IsVisible())
            continue;
        if (piState[other.iIndex] == 0)
            ShowBar(*other.pBar, false);
        else if (piState[other.iIndex] != 1)
            piState[other.iIndex] = 1;
    }
}

void CMainFrame::ShowBar(CControlBar& bar, bool bShow)
{
    // FALSE for the delay applies the change at once.
    ShowControlBar(&bar, bShow ? TRUE : FALSE, FALSE);
}

// The prompts of the tree and of the commands 10001 to 10028 follow the interface language; the tree
// names the prompt of its item under the mouse.
void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    // For the tree, the prompt of the item under the mouse is used if there is one, that is, if
    // its id is 0 or above.
    if (nID == IDC_NAVI_TREE && m_wndNaviTree.GetPromptId() >= 0)
        nID = static_cast<UINT>(m_wndNaviTree.GetPromptId());
    // Only ids in this range are shifted; every other id is loaded as it is.
    if (nID >= IDC_NAVI_TREE && nID <= ID_VIEW_CHANNEL_C)
        nID += m_iLanguageOffset;
    CFrameWnd::GetMessageString(nID, rMessage);
}

void CMainFrame::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // Ids without a prompt, and the base language with offset 0, pass through unchanged.
    if (CMyTreeCtrl::HasPrompt(nItemID) && m_iLanguageOffset > 0)
        nItemID += static_cast<UINT>(m_iLanguageOffset);
    CFrameWnd::OnMenuSelect(nItemID, nFlags, hSysMenu);
}

// ---- The owner-drawn menu -------------------------------------------------------------------------------

HMENU CMainFrame::CreateOwnerDrawnMenu()
{
    if (!m_menu.LoadMenu(IDR_MAINFRAME))
        return nullptr;
    // Command and the tree's picture.
    static const UINT MENU_PICTURES[][2] = {{ID_FILE_SAVE_MEASURED_VALUES, 15},
                                            {ID_FILE_SAVE_DIAGRAM, 16},
                                            {ID_FILE_PRINT_REPORT, 17},
                                            {ID_FILE_EXIT, 18},
                                            {ID_MODE_SENSOR_CONNECTION, 21},
                                            {ID_MODE_SENSOR_INFORMATION, 22},
                                            {ID_MODE_MEASURE_ADJUST, 23},
                                            {ID_MODE_DOCUMENTATION, 24},
                                            {ID_MODE_SENSOR_CALIBRATION, 25},
                                            {ID_MODE_MEASURE_DIAGRAM, 26},
                                            {ID_MODE_DIAGNOSTIC, 27},
                                            {ID_VIEW_RESET, 30},
                                            {ID_LANGUAGE_GERMAN, 3},
                                            {ID_LANGUAGE_ENGLISH, 4},
                                            {ID_LANGUAGE_FRENCH, 7},
                                            {ID_HELP_INFO, 33},
                                            {ID_HELP_ADVICE, 34}};
    // Without the image list, the items keep no pictures.
    if (m_ilNavi.GetSafeHandle() != nullptr)
    {
        for (const auto& picture : MENU_PICTURES)
            m_menu.ModifyItemA(nullptr, picture[0], &m_ilNavi, static_cast<int>(picture[1]));
    }
    // After Detach the caller owns the menu handle; m_menu no longer holds it.
    return m_menu.Detach();
}

void CMainFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Items of the owner-drawn menu are measured by m_menu; everything else goes to the base
    // class.
    if (lpMeasureItemStruct->CtlType == ODT_MENU &&
        COwnerMenu::IsOwnMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(lpMeasureItemStruct->itemID))))
    {
        m_menu.MeasureItem(lpMeasureItemStruct);
        return;
    }
    CFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

LRESULT CMainFrame::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
{
    // Mnemonic keys in the own menus are looked up by COwnerMenu.
    if (COwnerMenu::IsOwnMenu(pMenu))
        return COwnerMenu::FindMnemonic(nChar, nFlags, pMenu);
    return CFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    // The base class runs first, updating command state, before the own popup is refreshed.
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (!bSysMenu && COwnerMenu::IsOwnMenu(pPopupMenu))
        COwnerMenu::UpdatePopup(pPopupMenu);
}

BOOL CMainFrame::DestroyWindow()
{
    // Settings are saved while the bars and windows still exist.
    SaveSettings();
    return CFrameWnd::DestroyWindow();
}

// ---- Messages of the port manager and timers -----------------------------------------------------------

LRESULT CMainFrame::OnPortManData(WPARAM wParam, LPARAM lParam)
{
    // wParam is passed on as a number and lParam as a pointer to bytes; the engine's result is
    // returned.
    return COM_OnReceiveData(static_cast<UINT>(wParam), reinterpret_cast<const BYTE*>(lParam));
}

LRESULT CMainFrame::OnPortManEvent(WPARAM wParam, LPARAM lParam)
{
    // Port events are passed to the engine unchanged.
    return COM_OnPortEvent(wParam, lParam);
}

void CMainFrame::BeginWaitCursorOnce()
{
    // Repeated begins do nothing, so a single EndWaitCursorOnce restores the arrow cursor.
    if (m_bWaitCursor)
        return;
    m_bWaitCursor = true;
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void CMainFrame::EndWaitCursorOnce()
{
    // Without a begin, ending does nothing.
    if (!m_bWaitCursor)
        return;
    m_bWaitCursor = false;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

BOOL CMainFrame::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // While waiting, each WM_SETCURSOR sets the wait cursor and returns TRUE, so the base class
    // cannot replace it.
    if (m_bWaitCursor)
    {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        return TRUE;
    }
    return CFrameWnd::OnSetCursor(pWnd, nHitTest, message);
}
