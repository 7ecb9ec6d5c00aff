/*
 * A dialog page edits the measurement settings held in one owned MeasureAdjustStruct: channel
 * selection, sampling rate, low-pass filters, display and diagram options, start and stop
 * triggers, two limit conditions and the programs run at start and stop. The constructor zeroes
 * the record and sets its defaults; the first InitPage, called from OnInitDialog, then replaces it
 * with a stored copy or resets it to defaults. SetAdjustHost must be called before anything
 * reaches the pipeline or the channels, because those calls dereference m_pAdjustHost.
 * UpdateLanguageTexts sets the captions and browse texts, then UpdateControls refills every group.
 * The sensor engine reads the selection, cut-offs and scaling state through the Adjust_ methods.
 */
#include "measurement/CDlgMeasureAdjust.h"

#include "controls/ControlTexts.h"
#include "framework/CDataExchange.h"
#include "framework/CPaintDC.h"
#include "framework/CWinApp.h"
#include "measurement/CAdjustHost.h"
#include "measurement/CAdjustPanel.h"
#include "measurement/CDlgMeasureDiagram.h"
#include "measurement/CDiagramAxisRules.h"
#include "measurement/CDlgSoftwareConfig.h"
#include "measurement/CEditInputAdapter.h"
#include "measurement/CLimitRules.h"
#include "measurement/CPipelineClock.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasurementTexts.h"
#include "measurement/MeasureAdjustStruct.h"
#include "protocol/CComPort.h"
#include "protocol/ZMState.h"
#include "resources/resource.h"
#include "resources/resource_adjust.h"
#include "shell/CPageHost.h"
#include "shell/CStoredRecord.h"
#include "shell/PointerTable.h"
#include "shell/ShellMessages.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDlgMeasureAdjust, CModePage)

namespace
{
// A registered message id is known only at run time, so it is fetched once during static
// initialization and the message map names it through ON_REGISTERED_MESSAGE.
const UINT s_nBrowseNotify = CPathBrowseCtrl::GetBrowseNotifyMessage();
}

// Each ON_CONTROL_RANGE covers consecutive control ids. The limit range spans the four limit edits
// from IDC_ADJ_LOWER1 to IDC_ADJ_UPPER2, the same ids DoDataExchange binds as IDC_ADJ_LOWER1 + i.
// The two sign combos are mapped as separate one-id ranges, so a control whose id lies between
// them gets no handler.
BEGIN_MESSAGE_MAP(CDlgMeasureAdjust, CModePage)
ON_WM_SHOWWINDOW()
ON_WM_PAINT()
ON_BN_CLICKED(IDC_ADJ_CHECK_A, OnCheckChannelA)
ON_BN_CLICKED(IDC_ADJ_CHECK_B, OnCheckChannelB)
ON_CBN_SELCHANGE(IDC_ADJ_RATE, OnSelChangeRate)
ON_CBN_SELCHANGE(IDC_ADJ_LOWPASS_A, OnSelChangeLowPassA)
ON_CBN_SELCHANGE(IDC_ADJ_LOWPASS_B, OnSelChangeLowPassB)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_ADJ_DECIMALS_A, IDC_ADJ_DECIMALS_B, OnSelChangeDisplay)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_ADJ_UNIT_A, IDC_ADJ_UNIT_B, OnSelChangeDisplay)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_ADJ_MEAN_A, IDC_ADJ_MEAN_B, OnSelChangeDisplay)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_ADJ_SIGN_A, IDC_ADJ_SIGN_A, OnSelChangeDisplay)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_ADJ_SIGN_B, IDC_ADJ_SIGN_B, OnSelChangeDisplay)
ON_BN_CLICKED(IDC_ADJ_SCALING_A, OnBtnScalingA)
ON_BN_CLICKED(IDC_ADJ_SCALING_B, OnBtnScalingB)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_ADJ_SERIAL_A, IDC_ADJ_SERIAL_B, OnKillFocusSerial)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_ADJ_AXIS_X, IDC_ADJ_AXIS_Y2, OnSelChangeAxis)
ON_EN_CHANGE(IDC_ADJ_AVERAGING, OnChangeAveraging)
ON_CBN_SELCHANGE(IDC_ADJ_START_SOURCE, OnSelChangeStartSource)
ON_CBN_SELCHANGE(IDC_ADJ_STOP_SOURCE, OnSelChangeStopSource)
ON_CBN_SELCHANGE(IDC_ADJ_START_DIRECTION, OnSelChangeStartDirection)
ON_CBN_SELCHANGE(IDC_ADJ_STOP_DIRECTION, OnSelChangeStopDirection)
ON_EN_CHANGE(IDC_ADJ_START_VALUE, OnChangeStartValue)
ON_EN_CHANGE(IDC_ADJ_STOP_VALUE, OnChangeStopValue)
ON_EN_CHANGE(IDC_ADJ_DURATION, OnChangeDuration)
ON_EN_CHANGE(IDC_ADJ_COUNT, OnChangeCount)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_ADJ_START_TIME, OnStartTimeChange)
ON_CBN_SELCHANGE(IDC_ADJ_MEASURAND1, OnSelChangeMeasurand1)
ON_CBN_SELCHANGE(IDC_ADJ_MEASURAND2, OnSelChangeMeasurand2)
ON_BN_CLICKED(IDC_ADJ_CONDITION1_ON, OnClickCondition1)
ON_BN_CLICKED(IDC_ADJ_CONDITION2_ON, OnClickCondition2)
ON_CONTROL_RANGE(EN_CHANGE, IDC_ADJ_LOWER1, IDC_ADJ_UPPER2, OnChangeLimit)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_ADJ_LOWER1, IDC_ADJ_UPPER2, OnKillFocusLimit)
ON_REGISTERED_MESSAGE(s_nBrowseNotify, OnBrowseNotify)
END_MESSAGE_MAP()

namespace
{
// Profile section that LoadStoredSettings reads for the start and stop programs, the limit
// measurands and the four limit texts.
const char* const SECTION = "DespiteReset";
// Characters the serial-number edits accept; their length is capped by SERIAL_LENGTH.
const char* const SERIAL_CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ?";
const char* const PROGRAM_FILTER = "Executables (*.bat,*.exe)|*.bat;*.exe||";
constexpr int SERIAL_LENGTH = 6;
// Layout value passed to SetMeasureLayout when the diagram page is the active mode.
constexpr int LAYOUT_PANEL_SHOWN = 3;
// A view narrower than 549 or lower than 355 gives the outer group a fixed 530 by 340 in that
// dimension instead of following the view.
constexpr int MIN_CLIENT_WIDTH = 549;
constexpr int MIN_CLIENT_HEIGHT = 355;
constexpr int SMALL_GROUP_WIDTH = 530;
constexpr int SMALL_GROUP_HEIGHT = 340;

// One caption: the control, the base string id loaded at the language offset, and a suffix
// appended to the loaded text.
struct Caption
{
    int iCtrlId;
    int iStringId;
    const char* pszAfter;
};
constexpr Caption CAPTIONS[] = {
    {IDC_ADJ_GROUP, IDS_TREE_MEASURE_ADJUST, ""},
    {IDC_ADJ_MEASURAND_GROUP, IDS_MEASURED_VARIABLE, ""},
    {IDC_ADJ_RATE_GROUP, IDS_SAMPLING_RATE, ""},
    {IDC_ADJ_DISPLAY_GROUP, IDS_DISPLAY, ""},
    {IDC_ADJ_DIAGRAM_GROUP, IDS_DIAGRAM, ""},
    {IDC_ADJ_TRIGGER_GROUP, IDS_TRIGGER, ""},
    {IDC_ADJ_START_GROUP, IDS_TRIGGER_START, ""},
    {IDC_ADJ_STOP_GROUP, IDS_TRIGGER_STOP, ""},
    {IDC_ADJ_START_SOURCE_LABEL, IDS_SOURCE, ":"},
    {IDC_ADJ_STOP_SOURCE_LABEL, IDS_SOURCE, ":"},
    {IDC_ADJ_IONIO_GROUP, IDS_TREE_IO_NIO, ""},
    {IDC_ADJ_CONDITION1_GROUP, IDS_FIRST_CONDITION, ""},
    {IDC_ADJ_CONDITION2_GROUP, IDS_SECOND_CONDITION, ""},
    {IDC_ADJ_MEASURAND1_LABEL, IDS_MEASURED_VARIABLE, ""},
    {IDC_ADJ_MEASURAND2_LABEL, IDS_MEASURED_VARIABLE, ""},
    {IDC_ADJ_LOWER1_LABEL, IDS_LOWER_LIMIT, ""},
    {IDC_ADJ_LOWER2_LABEL, IDS_LOWER_LIMIT, ""},
    {IDC_ADJ_UPPER1_LABEL, IDS_UPPER_LIMIT, ""},
    {IDC_ADJ_UPPER2_LABEL, IDS_UPPER_LIMIT, ""},
    {IDC_ADJ_START_PROGRAM_LABEL, IDS_START_PROGRAM, ""},
    {IDC_ADJ_STOP_PROGRAM_LABEL, IDS_STOP_PROGRAM, ""},
};
} // namespace

CDlgMeasureAdjust::CDlgMeasureAdjust(CWnd* pParent, void*)
    : CModePage(IDD_DLG_MEASURE_ADJUST, pParent), m_psMeasureAdjust(std::make_unique<MeasureAdjustStruct>())
{
    // Bytes that neither the defaults nor a stored copy set stay 0, so a record never loaded fails the
    // frame's start-up check.
    std::memset(m_psMeasureAdjust.get(), 0, sizeof(MeasureAdjustStruct));
    // Defaults are applied over the zeroed bytes, so only the bytes SetDefaults leaves alone stay
    // 0.
    m_psMeasureAdjust->SetDefaults();
    // Each program browser gets this page as its host before the controls are bound.
    for (CPathBrowseCtrl& browse : m_browseProgram)
        browse.SetHost(*this);
}

CDlgMeasureAdjust::~CDlgMeasureAdjust() = default;

void CDlgMeasureAdjust::DoDataExchange(CDataExchange* pDX)
{
    CModePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADJ_CHECK_A, m_chkChannel[0]);
    DDX_Control(pDX, IDC_ADJ_CHECK_B, m_chkChannel[1]);
    DDX_Control(pDX, IDC_ADJ_RATE, m_cbRate);
    DDX_Control(pDX, IDC_ADJ_LOWPASS_A, m_cbLowPass[0]);
    DDX_Control(pDX, IDC_ADJ_LOWPASS_B, m_cbLowPass[1]);
    DDX_Control(pDX, IDC_ADJ_DECIMALS_A, m_cbDecimals[0]);
    DDX_Control(pDX, IDC_ADJ_DECIMALS_B, m_cbDecimals[1]);
    DDX_Control(pDX, IDC_ADJ_UNIT_A, m_cbUnit[0]);
    DDX_Control(pDX, IDC_ADJ_UNIT_B, m_cbUnit[1]);
    DDX_Control(pDX, IDC_ADJ_MEAN_A, m_cbMean[0]);
    DDX_Control(pDX, IDC_ADJ_MEAN_B, m_cbMean[1]);
    DDX_Control(pDX, IDC_ADJ_SIGN_A, m_cbSign[0]);
    DDX_Control(pDX, IDC_ADJ_SIGN_B, m_cbSign[1]);
    DDX_Control(pDX, IDC_ADJ_SCALING_A, m_btnScaling[0]);
    DDX_Control(pDX, IDC_ADJ_SCALING_B, m_btnScaling[1]);
    DDX_Control(pDX, IDC_ADJ_SERIAL_A, m_edSerial[0]);
    DDX_Control(pDX, IDC_ADJ_SERIAL_B, m_edSerial[1]);
    DDX_Control(pDX, IDC_ADJ_AXIS_X, m_cbAxis[0]);
    DDX_Control(pDX, IDC_ADJ_AXIS_Y1, m_cbAxis[1]);
    DDX_Control(pDX, IDC_ADJ_AXIS_Y2, m_cbAxis[2]);
    DDX_Control(pDX, IDC_ADJ_AVERAGING, m_edAveraging);
    DDX_Control(pDX, IDC_ADJ_START_SOURCE, m_cbStartSource);
    DDX_Control(pDX, IDC_ADJ_START_DIRECTION, m_cbStartDirection);
    DDX_Control(pDX, IDC_ADJ_STOP_SOURCE, m_cbStopSource);
    DDX_Control(pDX, IDC_ADJ_STOP_DIRECTION, m_cbStopDirection);
    DDX_Control(pDX, IDC_ADJ_START_VALUE, m_edStartValue);
    DDX_Control(pDX, IDC_ADJ_STOP_VALUE, m_edStopValue);
    DDX_Control(pDX, IDC_ADJ_DURATION, m_edDuration);
    DDX_Control(pDX, IDC_ADJ_COUNT, m_edCount);
    DDX_Control(pDX, IDC_ADJ_START_TIME, m_dtStartTime);
    DDX_Control(pDX, IDC_ADJ_MEASURAND1, m_cbLimitMeasurand[0]);
    DDX_Control(pDX, IDC_ADJ_MEASURAND2, m_cbLimitMeasurand[1]);
    DDX_Control(pDX, IDC_ADJ_CONDITION1_ON, m_chkCondition[0]);
    DDX_Control(pDX, IDC_ADJ_CONDITION2_ON, m_chkCondition[1]);
    DDX_Control(pDX, IDC_ADJ_START_PROGRAM, m_browseProgram[0]);
    DDX_Control(pDX, IDC_ADJ_STOP_PROGRAM, m_browseProgram[1]);
    // The loop relies on the four limit edits having consecutive ids from IDC_ADJ_LOWER1; each one
    // is bound both as a control and as text in m_strLimitText.
    for (int i = 0; i < 4; ++i)
    {
        DDX_Control(pDX, IDC_ADJ_LOWER1 + i, m_edLimit[i]);
        DDX_Text(pDX, IDC_ADJ_LOWER1 + i, m_strLimitText[i]);
    }
}

BOOL CDlgMeasureAdjust::OnInitDialog()
{
    CModePage::OnInitDialog();
    InitPage();
    return TRUE;
}

// ---- Hosts and parts of the frame ---------------------------------------------------------------------

void CDlgMeasureAdjust::SetAdjustHost(CAdjustHost& host)
{
    // Both pointers are set together; Pipeline, Channels and Now dereference m_pAdjustHost without
    // a check.
    m_pAdjustHost = &host;
    m_pMeasureHost = &host.GetMeasureTextHost();
}

CComPort& CDlgMeasureAdjust::Engine() const
{
    return GetPageHost().GetComPort();
}

CValuePipeline& CDlgMeasureAdjust::Pipeline() const
{
    return m_pAdjustHost->GetPipeline();
}

ChannelSettingsStruct* CDlgMeasureAdjust::Channels() const
{
    return m_pAdjustHost->GetPipeline().m_sChannel;
}

CAdjustPanel& CDlgMeasureAdjust::Panel() const
{
    return CAdjustPanel::Of(Pointers().pDlgMeasureDiagram);
}

bool CDlgMeasureAdjust::IsInitPending() const
{
    return GetPageHost().IsInitPending();
}

bool CDlgMeasureAdjust::IsSensorConnected() const
{
    return Panel().IsSensorConnected();
}

// The pipeline's clock, against which it evaluates the start time.
__time64_t CDlgMeasureAdjust::Now()
{
    return Pipeline().GetClock().Now();
}

// ---- Record and page ------------------------------------------------------------------------------------

int CDlgMeasureAdjust::InitPage()
{
    // The body runs only once; later calls return 1 at once, just as the first call does.
    if (!m_bFirstInit)
        return 1;
    // Layout is skipped while the page host is still initializing; OnPaint lays the page out once
    // it is visible.
    if (!IsInitPending())
        LayoutPage();
    // UpdateLanguageTexts reads this copy, not the host's current offset.
    m_iLanguageOffsetCopy = GetPageHost().GetLanguageOffset();
    for (CMyEdit& edit : m_edSerial)
    {
        edit.SetMaxLength(SERIAL_LENGTH);
        edit.Configure(SERIAL_CHARS, 0, 1000, 2000, 3000, this, false);
    }
    // The record is loaded before m_iLastAxisX is taken, so the last x-axis starts from the loaded
    // or default record.
    LoadStoredSettings();
    m_iLastAxisX = m_psMeasureAdjust->iAxisX;
    // Caps in characters: 12 for the trigger values and the limits, 15 for the duration, 11 for
    // the count, 4 for the averaging count.
    m_edStartValue.SetLimitText(12);
    m_edStopValue.SetLimitText(12);
    m_edDuration.SetLimitText(15);
    m_edCount.SetLimitText(11);
    m_edAveraging.SetLimitText(4);
    for (CEdit& edit : m_edLimit)
        edit.SetLimitText(12);
    // Index 0 pairs with m_browseProgram[0], bound to IDC_ADJ_START_PROGRAM, and index 1 with the
    // stop program browser.
    const UINT anNotify[2] = {NOTIFY_START_PROGRAM, NOTIFY_STOP_PROGRAM};
    for (int i = 0; i < 2; ++i)
    {
        m_browseProgram[i].SetFileFilter(PROGRAM_FILTER);
        m_browseProgram[i].SetNotifyCode(anNotify[i]);
    }
    m_bFirstInit = false;
    return 1;
}

// A stored record is taken only with exactly its size and from this program version; the programs,
// measurands and limits stored with it come along. The limit texts reach the record through their
// fields' change handlers.
void CDlgMeasureAdjust::LoadStoredSettings()
{
    CWinApp* pApp = AfxGetApp();
    // The stored copy is used only if there is an application object and the record load succeeds.
    // Otherwise the record is reset to defaults and no profile key is read.
    if (pApp && CStoredRecord::Load(GetPageHost(), "MeasureAdjustStruct", m_psMeasureAdjust.get(),
                                    sizeof(MeasureAdjustStruct)))
    {
        // Both branches push the record's start and stop values into the pipeline, so the
        // pipeline's trigger thresholds match the record in use.
        SetTriggerThresholds();
        m_strStartProgram = pApp->GetProfileString(SECTION, "PartOfMeasureStartAddProg", "n.a.");
        m_strStopProgram = pApp->GetProfileString(SECTION, "PartOfMeasureStopAddProg", "n.a.");
        // A missing key reads as "n.a."; the index that yields is decided by
        // CLimitRules::ReadMeasurandIndex.
        m_iLimitMeasurandIndex[0] = CLimitRules::ReadMeasurandIndex(
            pApp->GetProfileString(SECTION, "IndexOfLimitedMeasurand_1", "n.a."));
        m_iLimitMeasurandIndex[1] = CLimitRules::ReadMeasurandIndex(
            pApp->GetProfileString(SECTION, "IndexOfLimitedMeasurand_2", "n.a."));
        const char* const apszLimit[4] = {"IOLowerLimitOfMeasurand_1", "IOUpperLimitOfMeasurand_1",
                                          "IOLowerLimitOfMeasurand_2", "IOUpperLimitOfMeasurand_2"};
        for (int i = 0; i < 4; ++i)
            m_edLimit[i].SetWindowText(pApp->GetProfileString(SECTION, apszLimit[i], ""));
    }
    else
    {
        SetDefaultMeasureAdjustStruct();
        SetTriggerThresholds();
    }
}

void CDlgMeasureAdjust::SetTriggerThresholds()
{
    CValuePipeline& pipeline = Pipeline();
    pipeline.m_dTrgStartValue = m_psMeasureAdjust->dStartValue;
    pipeline.m_dTrgStopValue = m_psMeasureAdjust->dStopValue;
}

int CDlgMeasureAdjust::SetDefaultMeasureAdjustStruct()
{
    m_psMeasureAdjust->SetDefaults();
    // Without a window, only the record is reset. With one, the trigger value, duration and count
    // fields are rewritten and the duration is read back. The result is 1 in both cases.
    if (GetSafeHwnd() == nullptr)
        return 1;
    ShowStartValue();
    ShowStopValue();
    ShowDuration();
    ShowCount();
    ReadDuration();
    return 1;
}

BOOL CDlgMeasureAdjust::UpdateLanguageTexts()
{
    const int iLanguage = m_iLanguageOffsetCopy;
    BOOL bAll = TRUE;
    // The &= keeps calling SetText after a failure, so every caption is tried, and the result is
    // FALSE if any one failed.
    for (const Caption& caption : CAPTIONS)
        bAll &= SetText(caption.iCtrlId, caption.iStringId, iLanguage, caption.pszAfter);
    const CString strTip = Text(IDS_BROWSE_TIP, iLanguage);
    const CString strPrompt = Text(IDS_BROWSE_PROMPT, iLanguage);
    const CString strTitle = Text(IDS_BROWSE_TITLE, iLanguage);
    // A browse text that fails to load makes the result FALSE, but both browsers are still set up
    // with the texts as loaded.
    bAll &= !strTip.IsEmpty() && !strPrompt.IsEmpty() && !strTitle.IsEmpty();
    SetupProgramBrowser(m_browseProgram[0], strTip, strPrompt, strTitle, m_abUpdateFlag[FLAG_START_PROGRAM]);
    SetupProgramBrowser(m_browseProgram[1], strTip, strPrompt, strTitle, m_abUpdateFlag[FLAG_STOP_PROGRAM]);
    bAll &= UpdateControls(iLanguage);
    UpdateLimitConditions(0);
    ApplyProgramPaths();
    return bAll;
}

BOOL CDlgMeasureAdjust::UpdateControls(int iLanguage)
{
    // Nothing is refilled while the host is initializing or before the window exists, and that
    // case counts as success.
    if (IsInitPending() || GetSafeHwnd() == nullptr)
        return TRUE;
    // The x-axis rule and the trigger reset run before any group is filled, so the controls show
    // the adjusted record.
    ApplyXAxisRule(CDiagramAxisRules::MODE_KEEP);
    ResetTriggerSettings(1);
    // The diagram group is filled here and again after the rate combo; bAll starts from the first
    // result and ANDs in the second. In between, the sample period is set from the pipeline's
    // rate.
    BOOL bAll = FillDiagramGroup(iLanguage);
    SetSamplePeriodFromRate(*m_psMeasureAdjust, Pipeline().m_iMeasuringRate);
    bAll &= FillChannelTable(iLanguage);
    bAll &= FillChannelChecks(iLanguage);
    bAll &= FillLowPassGroup(iLanguage);
    bAll &= FillRateCombo(iLanguage);
    bAll &= FillDiagramGroup(iLanguage);
    bAll &= FillTriggerGroup();
    ShowAveragingCount();
    UpdateLimitUnits(0);
    UpdateLimitUnits(1);
    // The layout is switched to show the panel only when the diagram page is the active mode.
    if (m_pAdjustHost->GetActiveMode() == MODE_PAGE_MEASURE_DIAGRAM)
        m_pAdjustHost->SetMeasureLayout(LAYOUT_PANEL_SHOWN);
    return bAll;
}

// The page fills its view; the outer group keeps a least size.
void CDlgMeasureAdjust::LayoutPage()
{
    CSize sizeView;
    if (FillView(sizeView))
        PlaceControl(IDC_ADJ_GROUP, OuterGroupRect(sizeView.cx, sizeView.cy));
}

CRect CDlgMeasureAdjust::OuterGroupRect(int cx, int cy)
{
    // Example: an 800 by 600 view gives a group from (10, 5) to (791, 590), while a view 500 wide
    // gives the fixed width 530.
    const int iWidth = cx < MIN_CLIENT_WIDTH ? SMALL_GROUP_WIDTH : cx - 19;
    const int iHeight = cy < MIN_CLIENT_HEIGHT ? SMALL_GROUP_HEIGHT : cy - 15;
    return CRect(10, 5, 10 + iWidth, 5 + iHeight);
}

void CDlgMeasureAdjust::OnPaint()
{
    // Layout comes before the paint DC; the DC only begins and ends the paint, and the page draws
    // nothing itself.
    if (!IsInitPending() && IsWindowVisible())
        LayoutPage();
    CPaintDC dc(this);
}

void CDlgMeasureAdjust::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow)
    {
        // A measurement judges by what the page showed: a sign or separator left alone goes too.
        RefuseLimitTexts(true);
        CValuePipeline& pipeline = Pipeline();
        // An averaging count that LimitAveragingCount would change is set to 1, not to the limited
        // value, and the texts are refreshed on the next show.
        if (CDiagramAxisRules::LimitAveragingCount(pipeline.m_iAveragingCount) != pipeline.m_iAveragingCount)
        {
            pipeline.m_iAveragingCount = 1;
            m_bRefreshOnShow = 1;
        }
        return;
    }
    if (IsInitPending())
        return;
    // Each time the page is shown after initialization, the panel's measurement is stopped before
    // any refresh.
    Panel().StopMeasurement();
    if (m_bRefreshOnShow)
    {
        UpdateLanguageTexts();
        m_bRefreshOnShow = 0;
    }
}

// ---- Texts and fields -----------------------------------------------------------------------------------

CString CDlgMeasureAdjust::Text(int iStringId, int iLanguage) const
{
    // A failed load returns an empty string.
    CString strText;
    if (!strText.LoadString(static_cast<UINT>(iStringId + iLanguage)))
        strText.Empty();
    return strText;
}

BOOL CDlgMeasureAdjust::SetText(int iCtrlId, int iStringId, int iLanguage, const char* pszAfter)
{
    CString strText;
    CWnd* pCtrl = GetDlgItem(iCtrlId);
    // A missing control or string returns FALSE and leaves the text as it was; pszAfter appends,
    // for example, ":" to the source labels.
    if (pCtrl == nullptr || !strText.LoadString(static_cast<UINT>(iStringId + iLanguage)))
        return FALSE;
    pCtrl->SetWindowText(strText + pszAfter);
    return TRUE;
}

// A label with text is shown, an empty one hidden.
void CDlgMeasureAdjust::SetLabelText(int iCtrlId, const CString& strText)
{
    CWnd* pLabel = GetDlgItem(iCtrlId);
    if (pLabel == nullptr)
        return;
    pLabel->SetWindowText(strText);
    pLabel->ShowWindow(strText.IsEmpty() ? SW_HIDE : SW_SHOW);
}

void CDlgMeasureAdjust::WriteField(CEdit& edit, int iFlag, const CString& strText)
{
    if (edit.GetSafeHwnd() == nullptr)
        return;
    // The flag is 1 only during SetWindowText, whose EN_CHANGE notification is sent synchronously,
    // so a handler reading m_abUpdateFlag[iFlag] then sees the write in progress.
    m_abUpdateFlag[iFlag] = 1;
    edit.SetWindowText(strText);
    m_abUpdateFlag[iFlag] = 0;
}

double CDlgMeasureAdjust::ReadField(CEdit& edit, int iFlag, const char* pszAllowed)
{
    CEditInputAdapter input(edit);
    // The same flag goes to GetEditValue along with the characters allowed in the field.
    return GetEditValue(input, m_abUpdateFlag[iFlag], pszAllowed);
}

// A control of a channel that is not available is disabled (m_bViewUseShowWindow 1) or hidden (0); one
// of an available channel is shown and enabled.
void CDlgMeasureAdjust::ApplyChannelVisibility(CWnd& wnd, bool bAvailable)
{
    if (wnd.GetSafeHwnd() == nullptr)
        return;
    if (!bAvailable)
    {
        if (m_bViewUseShowWindow == 1)
            wnd.EnableWindow(FALSE);
        else
            wnd.ShowWindow(SW_HIDE);
        return;
    }
    // Show and enable are called only when the state differs; when m_bViewUseShowWindow is 1, the
    // control is only re-enabled here, never shown.
    if (m_bViewUseShowWindow == 0 && !wnd.IsWindowVisible())
        wnd.ShowWindow(SW_SHOW);
    if (!wnd.IsWindowEnabled())
        wnd.EnableWindow(TRUE);
}

// The display settings go into the sensor's software configuration, which is written now.
void CDlgMeasureAdjust::WriteSensorDisplaySettings()
{
    CValuePipeline& pipeline = Pipeline();
    // The pipeline stores the display settings first; then the engine is asked to write the
    // ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS block.
    pipeline.StoreDisplaySettings();
    CComPort& engine = Engine();
    engine.COM_ZMCOMConfgSetSoftwareConfigBlock(ZM_CNFG_SW_CONFIG_EXPSTN_CONFIGS);
}

// ---- What the sensor engine asks of the page
// ----------------------------------------------------------------

void CDlgMeasureAdjust::AttachRoles(CComPort& engine, bool bAttach)
{
    // Attaching hands the engine this page; detaching hands it nullptr.
    engine.COM_AttachAdjust(bAttach ? this : nullptr);
}

void CDlgMeasureAdjust::Adjust_GetChannelSelection(bool& bChannelA, bool& bChannelB)
{
    bChannelA = m_psMeasureAdjust->bCheckedA != 0;
    bChannelB = m_psMeasureAdjust->bCheckedB != 0;
}

// Cut-offs the page has not taken from the sensor yet leave the engine's own.
void CDlgMeasureAdjust::Adjust_GetLowPassHz(int& iHzA, int& iHzB)
{
    // Example: with m_iLowPassHz {0, 50}, iHzA keeps the caller's value and iHzB becomes 50.
    if (m_iLowPassHz[0] > 0)
        iHzA = m_iLowPassHz[0];
    if (m_iLowPassHz[1] > 0)
        iHzB = m_iLowPassHz[1];
}

bool CDlgMeasureAdjust::Adjust_IsSoftwareScalingChanged(int iChannel)
{
    // A channel other than 0 or 1 reports no change and does not index m_bUnitResetPending.
    return (iChannel == 0 || iChannel == 1) && m_bUnitResetPending[iChannel] != 0;
}

void CDlgMeasureAdjust::Adjust_UpdateControls(int iLanguageOffset)
{
    UpdateControls(iLanguageOffset);
}

void CDlgMeasureAdjust::Adjust_ShowCurrentValue(int iValueA, int iValueB)
{
    // Without a software-configuration dialog the values are dropped.
    if (m_pDlgSoftwareConfig)
        m_pDlgSoftwareConfig->ShowCurrentValue(iValueA, iValueB);
}
