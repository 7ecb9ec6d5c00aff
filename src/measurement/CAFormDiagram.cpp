/*
 * Runs the diagram pane around the embedded graph window, which gets the curve store and takes
 * this pane as its host. The first OnInitialUpdate creates the graph, seeds it and sets its texts;
 * until then m_bFirstInit holds back the text refreshes from SetHost and OnShowWindow and the
 * drawing in OnPaint. A measurement goes StartMeasureDiagram (the feed starts, the redraw timer is
 * armed), AddMeasuredValues for each pair, UpdateDiagram on each TIMER_REDRAW tick (re-arming
 * itself), then StopMeasureDiagram. StopMeasureDiagram either ends at once or arms
 * TIMER_STORE_BITMAP to write the picture first. m_nPointsWhenFull carries a refused point from
 * OnCurveStoreFull to the one report after the end, and m_bPicturePending keeps the end picture
 * from being written twice.
 */
#include "measurement/CAFormDiagram.h"

#include "controls/CResizableBar.h"
#include "framework/AfxDib.h"
#include "framework/CDataExchange.h"
#include "framework/CMessageBoxQueue.h"
#include "framework/CModalFreeStep.h"
#include "framework/CPaintDC.h"
#include "framework/CWinApp.h"
#include "measurement/CDiagramOutput.h"
#include "measurement/CDiagramPaneHost.h"
#include "measurement/CDiagramRules.h"
#include "measurement/CMeasureDocumentation.h"
#include "measurement/CMeasureHost.h"
#include "measurement/CValuePipeline.h"
#include "measurement/MeasureAdjustStruct.h"
#include "measurement/MeasurementTexts.h"
#include "protocol/Language.h"
#include "resources/resource.h"
#include "shell/CPaneRegistration.h"
#include "shell/ShellMessages.h"

IMPLEMENT_DYNCREATE(CAFormDiagram, CFormView)

BEGIN_MESSAGE_MAP(CAFormDiagram, CFormView)
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace
{
// Each of the two curves gets this many (0, 0) points in the first OnInitialUpdate.
constexpr int WARM_UP_POINTS = 10;
// The graph sits this far in from the left and top of the bar's client rectangle.
constexpr int GRAPH_MARGIN = 9;
// Taken off the graph's width and height: a 400 x 300 client rectangle at (0, 0) gives a 381 x 281
// graph at (9, 9), leaving 9 pixels left and top and 10 right and bottom. GetHeightForPlot adds it
// back.
constexpr int GRAPH_SHRINK = 19;

// Menu texts of the commands 60001 to 60005 and 60008, German and every other language.
struct MenuTexts
{
    const char* pszZoomIn;
    const char* pszZoomOut;
    const char* pszPan;
    const char* pszCursor;
    const char* pszGrid;
    const char* pszLegend;
};
// Chosen only for LANGUAGE_GERMAN; every other language offset gets MENU_OTHER.
const MenuTexts MENU_GERMAN = {"Zoom in", "Zoom out",       "Verschieben",
                               "Cursor",  "Raster ein/aus", "Legende anzeigen"};
const MenuTexts MENU_OTHER = {"Zoom in", "Zoom out", "Scrolling", "Cursor", "Grid on/off", "show Legend"};
} // namespace

// A fresh CDataManager becomes the curve store.
CAFormDiagram::CAFormDiagram() : CAFormDiagram(std::make_unique<CDataManager>()) {}

CAFormDiagram::CAFormDiagram(std::unique_ptr<CDataManager> pStore)
    : CFormView(IDD_FORM_DIAGRAM), m_wndGraph(std::move(pStore))
{
    // The graph reports to this pane as its CGraphicDisplayHost, which is how OnCurveStoreFull
    // reaches it.
    m_wndGraph.setHost(*this);
}

CAFormDiagram::~CAFormDiagram()
{
    // Drops the queued calls owned by this pane, such as the print-report lambda from OnTimer,
    // which captures this.
    CMessageBoxQueue::Get().ForgetCalls(this);
}

void CAFormDiagram::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    // Binds m_wndGraph to the IDC_DIAGRAM_PLACE control; UpdateData(FALSE) in UpdateDiagram runs
    // this exchange again.
    DDX_Control(pDX, IDC_DIAGRAM_PLACE, m_wndGraph);
}

void CAFormDiagram::SetHost(CDiagramPaneHost& host)
{
    m_pPaneHost = &host;
    // Before the first initial update nothing is shown yet; OnInitialUpdate sets the texts itself.
    if (!m_bFirstInit)
        UpdateLanguageTexts();
}

int CAFormDiagram::LanguageOffset()
{
    // m_pPaneHost is never null: it starts as CDiagramPaneHost::None().
    return m_pPaneHost->GetMeasureHost().GetLanguageOffset();
}

void CAFormDiagram::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // Later initial updates only run the base class.
    if (!m_bFirstInit)
        return;
    // The pane's own flag makes the registration message go out at most once.
    CPaneRegistration::PostOnce(this, WM_REGISTER_DIAGRAM, m_bRegistrationPending);
    // m_pGraphWnd stays null when creation fails, and OnPaint and UpdateLanguageTexts then draw
    // nothing.
    if (m_wndGraph.create(this))
        m_pGraphWnd = &m_wndGraph;
    for (int i = 0; i < WARM_UP_POINTS; ++i)
    {
        m_wndGraph.addPoint(0, 0.0, 0.0);
        m_wndGraph.addPoint(1, 0.0, 0.0);
    }
    // Curves 0 and 1 are the y1 and y2 curves that UpdateAxisTexts and UpdateDiagram address by
    // index.
    for (int iCurve : {0, 1})
    {
        m_wndGraph.showCurve(iCurve, true, true, true);
        m_wndGraph.setCurveLineWidth(iCurve, 1);
    }
    UpdateLanguageTexts();
    // Cleared only after the texts are set, so SetHost, OnShowWindow and OnPaint act only from
    // here on.
    m_bFirstInit = 0;
}

// ---- Texts

BOOL CAFormDiagram::UpdateLanguageTexts()
{
    const int iLanguage = LanguageOffset();
    // The menu set follows the same language offset that UpdateAxisTexts receives below.
    const MenuTexts& menu = iLanguage == LANGUAGE_GERMAN ? MENU_GERMAN : MENU_OTHER;
    CGraphicDisplayWnd& graph = m_wndGraph;
    graph.setMenuTextZoomIn(menu.pszZoomIn);
    graph.setMenuTextZoomOut(menu.pszZoomOut);
    graph.setMenuTextPan(menu.pszPan);
    graph.setMenuTextCursor(menu.pszCursor);
    graph.setMenuTextGrid(menu.pszGrid);
    graph.setMenuTextLegend(menu.pszLegend);
    // The other entries are left out of the menu.
    graph.setMenuTextSelect(CString());
    graph.setMenuTextFitX(CString());
    graph.setMenuTextFitY(CString());
    graph.setMenuTextCurveOnOff(CString());
    graph.setMenuTextMeasure(CString());
    graph.setMenuTextReset(CString());
    graph.setMenuTextProperties(CString());
    // One table serves all three property pages: each GetDefault call fills it again before its
    // set call.
    DlgTextTable texts;
    GetDefaultChartPageTexts(texts);
    graph.setChartPageTexts(texts);
    GetDefaultAxisPageTexts(texts);
    graph.setAxisPageTexts(texts);
    GetDefaultCurvePageTexts(texts);
    graph.setCurvePageTexts(texts);
    // UpdateAxisTexts itself does nothing while the graph has no window.
    UpdateAxisTexts(iLanguage);
    // The graph repaints at once only when it was created and still has its window.
    if (m_pGraphWnd != nullptr && m_wndGraph.GetSafeHwnd())
        m_wndGraph.SendMessage(WM_PAINT);
    return TRUE;
}

void CAFormDiagram::UpdateAxisTexts(int iLanguageOffset)
{
    // Without the graph window neither titles nor the feed's decimals and axis flags change.
    if (!m_wndGraph.GetSafeHwnd())
        return;
    CDiagramFeed& f = m_feed;
    const CMeasurementFormat& format = AxisFormat();
    // The channels' decimals come from AxisFormat, so they match the units of the curves'
    // measurement.
    f.m_iDecimalsA = format.m_channel[0].iDecimals;
    f.m_iDecimalsB = format.m_channel[1].iDecimals;
    // Any x quantity above 0 titles the x axis and sets its decimals; the format string returned
    // here is not used for x. At 0 or below, the title is emptied and the x axis turned off.
    if (f.m_iQuantityX > 0)
    {
        m_wndGraph.setXAxisTitle(GetQuantityText(f.m_iQuantityX, iLanguageOffset, false));
        GetQuantityFormat(f.m_iQuantityX, &f.m_iDecimalsX);
    }
    else
    {
        m_wndGraph.setXAxisTitle(CString());
        f.m_bAxisOnX = 0;
    }
    // The references point into m_feed, so the loop writes each axis's decimals and on flag into
    // the feed itself.
    struct YAxis
    {
        int iQuantity;
        int& iDecimals;
        BYTE& bAxisOn;
        COLORREF crCurve;
    };
    const YAxis axes[2] = {{f.m_iQuantityY1, f.m_iDecimalsY1, f.m_bAxisOnY1, CDiagramRules::COLOUR_Y1},
                           {f.m_iQuantityY2, f.m_iDecimalsY2, f.m_bAxisOnY2, CDiagramRules::COLOUR_Y2}};
    for (int i = 0; i < 2; ++i)
    {
        const YAxis& axis = axes[i];
        // Only a channel can lie along y. Any other quantity, off or time, empties both titles and
        // turns that axis off: with m_iQuantityY2 at 0, m_bAxisOnY2 becomes 0 and UpdateDiagram
        // then skips curve 1.
        if (axis.iQuantity == MeasureAdjustStruct::AXIS_CHANNEL_A ||
            axis.iQuantity == MeasureAdjustStruct::AXIS_CHANNEL_B)
        {
            // The axis title takes two lines and the curve title one; the curve keeps its fixed
            // rule colour.
            m_wndGraph.setYAxisTitle(i, GetQuantityText(axis.iQuantity, iLanguageOffset, true));
            m_wndGraph.setYAxisFormat(i, GetQuantityFormat(axis.iQuantity, &axis.iDecimals));
            m_wndGraph.setCurveTitle(i, GetQuantityText(axis.iQuantity, iLanguageOffset, false));
            m_wndGraph.setCurveColor(i, axis.crCurve);
        }
        else
        {
            m_wndGraph.setYAxisTitle(i, CString());
            m_wndGraph.setCurveTitle(i, CString());
            axis.bAxisOn = 0;
        }
    }
}

CString CAFormDiagram::GetQuantityText(int iQuantity, int iLanguageOffset, bool bTwoLine)
{
    return CDiagramRules::QuantityText(iQuantity, iLanguageOffset, bTwoLine, AxisFormat());
}

CString CAFormDiagram::GetQuantityFormat(int iQuantity, int* piDecimals)
{
    return CDiagramRules::QuantityFormat(iQuantity, AxisFormat(), piDecimals);
}

const CMeasurementFormat& CAFormDiagram::AxisFormat()
{
    // The frame's format while a measurement holds the curves; the units then stay those of that
    // measurement.
    if (const CMeasurementFormat* pFormat = m_pPaneHost->GetMeasurementFormat())
        return *pFormat;
    // Otherwise the channels' current units are copied into m_channelsFormat on each call, and the
    // returned reference is to that member.
    m_channelsFormat.TakeChannels(m_pPaneHost->GetPipeline().m_sChannel, m_pPaneHost->HasDigitalInputB());
    return m_channelsFormat;
}

// ---- Layout and window messages

void CAFormDiagram::ResizeInBar(HWND hBar, int iLeft, int iTop, int iRight, int iBottom)
{
    CWnd* pBar = m_pPaneHost->GetDiagramBar();
    // Resizes of other bars, or any resize while the pane has no window, are ignored.
    if (pBar == nullptr || pBar->GetSafeHwnd() != hBar || !GetSafeHwnd())
        return;
    const int cx = iRight - iLeft;
    const int cy = iBottom - iTop;
    // The pane itself is placed at (0, 0) with the rectangle's size; only the graph is offset by
    // iLeft and iTop.
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_wndGraph.GetSafeHwnd())
        m_wndGraph.SetWindowPos(nullptr, iLeft + GRAPH_MARGIN, iTop + GRAPH_MARGIN, cx - GRAPH_SHRINK,
                                cy - GRAPH_SHRINK, SWP_NOZORDER | SWP_NOACTIVATE);
}

int CAFormDiagram::GetHeightForPlot(int nPlotHeight)
{
    // The y axes' titles hold a quantity's name and unit on two lines.
    return GRAPH_SHRINK + m_wndGraph.getHeightForPlot(nPlotHeight, "A\n[A]");
}

void CAFormDiagram::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CFormView::OnShowWindow(bShow, nStatus);
    // Each show after the first initial update sets the texts again, in the host's current
    // language.
    if (bShow && !m_bFirstInit)
        UpdateLanguageTexts();
}

void CAFormDiagram::OnPaint()
{
    // The CPaintDC ends the pane's paint cycle even when the graph is not drawn.
    CPaintDC dc(this);
    if (!m_bFirstInit && IsWindowVisible() && m_pGraphWnd != nullptr)
    {
        // The whole graph is invalidated without erasing, and UpdateWindow paints it at once.
        m_wndGraph.InvalidateRect(nullptr, FALSE);
        m_wndGraph.UpdateWindow();
    }
}

BOOL CAFormDiagram::PreTranslateMessage(MSG* pMsg)
{
    // Alt pressed while the pane floats takes the focus from the pane; the key still goes on to
    // the base class.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_MENU && CResizableBar::IsInFloatingBar(this))
        m_pPaneHost->TakeFocusFromPane();
    return CFormView::PreTranslateMessage(pMsg);
}

// ---- A measurement's diagram

void CAFormDiagram::StartMeasureDiagram(bool bClear)
{
    // With no settings the feed is not restarted, but the axis texts and the redraw timer are
    // still set.
    const MeasureAdjustStruct* psSettings = m_pPaneHost->GetMeasureAdjust();
    // Clears a refused count of an earlier run, so ReportFullDiagram cannot report it again.
    m_nPointsWhenFull = 0;
    if (bClear && m_wndGraph.GetSafeHwnd())
    {
        // Each curve is cleared together with the feed's point count for it.
        m_wndGraph.clearCurve(0);
        ResetPointsY1();
        m_wndGraph.clearCurve(1);
        ResetPointsY2();
        m_wndGraph.resetMode();
        m_wndGraph.resetZoom();
    }
    if (psSettings != nullptr)
        m_feed.Start(*psSettings, m_pPaneHost->GetPipeline().m_iAveragingCount);
    // After m_feed.Start, so the axes follow the quantities the feed now holds.
    UpdateAxisTexts(LanguageOffset());
    // The first period comes from the sample period; later ones come from NextRedrawPeriod in
    // UpdateDiagram.
    m_iRedrawPeriod = CDiagramRules::FirstRedrawPeriod(m_feed.m_dSamplePeriod);
    SetTimer(TIMER_REDRAW, static_cast<UINT>(m_iRedrawPeriod));
}

void CAFormDiagram::AddMeasuredValues(double dValueA, double dValueB, double* pdTime)
{
    m_feed.Add(dValueA, dValueB, m_pPaneHost->GetPipeline(), *this, pdTime);
}

int CAFormDiagram::AddPoint(int iCurve, double dX, double dY)
{
    // The graph's addPoint result goes back unchanged.
    return m_wndGraph.addPoint(iCurve, dX, dY);
}

// The measured-value file holds the diagram's points: nothing more would be recorded, so the measurement
// ends now, as Stop ends it, and says why once it has ended.
void CAFormDiagram::OnCurveStoreFull(int /*iCurve*/, int nPoints)
{
    // A refused point counts only while the feed marks a measurement as started.
    if (!m_feed.m_bGraphMeasureStart)
        return;
    // Kept before the stop, so the report after the end can name the count.
    m_nPointsWhenFull = nPoints;
    m_pPaneHost->StopMeasurement();
}

void CAFormDiagram::ReportFullDiagram()
{
    // 0 means no point was refused, or the report was already made.
    if (m_nPointsWhenFull == 0)
        return;
    CString strFormat;
    // The message ids are laid out by language: the base id plus the offset.
    strFormat.LoadString(static_cast<UINT>(IDS_DIAGRAM_FULL + LanguageOffset()));
    CString strText;
    strText.Format(strFormat, m_nPointsWhenFull);
    // Cleared before the message is posted, so each refusal is reported once.
    m_nPointsWhenFull = 0;
    AfxPostMessageBox(strText, MB_OK | MB_ICONWARNING);
}

void CAFormDiagram::UpdateDiagram(bool bLast)
{
    // While the trigger waits nothing is drawn; the timer looks again every TRIGGER_WAIT_REDRAW_MS
    // unless this is the final step.
    if (m_pPaneHost->GetPipeline().m_bTriggerWait)
    {
        KillTimer(TIMER_REDRAW);
        if (!bLast)
            SetTimer(TIMER_REDRAW, TRIGGER_WAIT_REDRAW_MS);
        return;
    }
    // The timer is stopped here and armed again at the end with the next period.
    KillTimer(TIMER_REDRAW);
    const CDiagramFeed& f = m_feed;
    // Auto-scaling with time along x until the data pass SCROLL_WIDTH, with a channel along x only
    // on the final step, and with anything else always. Every final step thus scales and draws.
    bool bScaling = true;
    if (f.IsTimeOnX())
        bScaling = f.m_dDataXMax < CDiagramRules::SCROLL_WIDTH || bLast;
    else if (f.IsChannelOnX())
        bScaling = bLast;
    if ((f.m_bDrawingEnabled && m_pPaneHost->IsDiagramBarShown()) || bScaling)
    {
        // A curve whose axis UpdateAxisTexts turned off is neither shown nor scaled.
        const BYTE abAxisOn[2] = {f.m_bAxisOnY1, f.m_bAxisOnY2};
        for (int iCurve : {0, 1})
        {
            if (!abAxisOn[iCurve])
                continue;
            m_wndGraph.showCurve(iCurve, true, true, true);
            if (bScaling)
                m_wndGraph.setYAxisAutoScale(iCurve, true);
        }
        // No x range before the first point.
        const bool bHasData = f.m_dDataXMin <= f.m_dDataXMax;
        // With time along x, while ShowsWholeTimeRange is false, the view scrolls with a window of
        // SCROLL_WIDTH; otherwise time or a channel along x shows the data's own range. Any other
        // x quantity leaves the range as it is.
        if (f.IsTimeOnX() && !CDiagramRules::ShowsWholeTimeRange(f.m_dDataXMax, bLast, f.m_dPointPeriod))
            m_wndGraph.setIntervalWidth(CDiagramRules::SCROLL_WIDTH);
        else if ((f.IsTimeOnX() || f.IsChannelOnX()) && bHasData)
            m_wndGraph.setXRange(f.m_dDataXMin, f.m_dDataXMax);
        // Runs DoDataExchange, which sends the data to the controls.
        UpdateData(FALSE);
    }
    // Each period is derived from the previous one and the sample period.
    m_iRedrawPeriod = CDiagramRules::NextRedrawPeriod(f.m_dSamplePeriod, m_iRedrawPeriod);
    if (!bLast)
        SetTimer(TIMER_REDRAW, static_cast<UINT>(m_iRedrawPeriod));
}

void CAFormDiagram::StopMeasureDiagram()
{
    m_feed.Stop();
    // While the trigger waits the run has not ended: neither the picture nor the end steps follow.
    if (m_pPaneHost->GetPipeline().m_bTriggerWait)
        return;
    CMeasureDocumentation& docs = m_pPaneHost->GetDocumentation();
    const int iStorage = docs.GetAutoStorageDiagram();
    // Only the auto-indexed and the constant-file-name storage write a picture; any other setting
    // ends the measurement now.
    if (iStorage != CMeasureDocumentation::DM_AUTO_INDEXED &&
        iStorage != CMeasureDocumentation::DM_CONSTANT_FILE_NAME)
    {
        EndOfMeasurement();
        return;
    }
    const CString strDirectory = docs.GetDiagramDirectory();
    // A folder that already exists counts as made.
    if (::CreateDirectoryA(strDirectory, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS)
    {
        docs.BuildDiagramFileName();
        // The diagram is sized for output first; the picture is written from the
        // TIMER_STORE_BITMAP tick after OUTPUT_DELAY_MS.
        m_pPaneHost->GetDiagramOutput().SizeDiagramForOutput();
        m_bPicturePending = true;
        SetTimer(TIMER_STORE_BITMAP, OUTPUT_DELAY_MS);
        return;
    }
    // The measurement still ends; the operator is told which folder failed, and the output is
    // marked failed and finished as a written picture's would be.
    EndOfMeasurement();
    const int iLanguage = LanguageOffset();
    CString strBefore;
    CString strAfter;
    strBefore.LoadString(static_cast<UINT>(IDS_DIAGRAM_FOLDER_FAILED + iLanguage));
    strAfter.LoadString(static_cast<UINT>(IDS_DIAGRAM_FOLDER_FAILED_END + iLanguage));
    AfxPostMessageBox(strBefore + " '" + strDirectory + "' " + strAfter, MB_OK);
    m_pPaneHost->MarkOutputFailed();
    FinishDiagramOutput();
}

void CAFormDiagram::CompletePendingPicture()
{
    // Without a pending picture nothing is written, so a stray tick or a second call is harmless.
    if (!m_bPicturePending)
        return;
    // The timer is stopped before the picture is written now, so its tick cannot queue another
    // run.
    KillTimer(TIMER_STORE_BITMAP);
    OnStoreBitmapTimer();
}

// The diagram's output is complete: the re-arm of the auto-repeat trigger is decided (none while a close
// waits), and the close gate is told.
void CAFormDiagram::FinishDiagramOutput()
{
    // The trigger's re-arm is decided before the close gate is told.
    m_pPaneHost->RearmTriggerAfterStorage();
    m_pPaneHost->TellCloseGate();
}

// The values shown once more, the ready message and the focus on Start (not after the sensor's port was
// removed), and no more wait cursor.
void CAFormDiagram::EndOfMeasurement()
{
    // The values are processed once more whether or not the sensor's port is still there.
    m_pPaneHost->GetPipeline().ProcessMeasuredValues(CValuePipeline::REASON_TARE);
    if (!m_pPaneHost->IsMeasuredPortRemoved())
    {
        m_pPaneHost->ShowStatusMessage(IDS_STATUS_READY);
        m_pPaneHost->FocusPanelStart();
    }
    m_pPaneHost->EndWaitCursorOnce();
    // The full-diagram message comes after the ready message.
    ReportFullDiagram();
}

// ---- Bitmap output

bool CAFormDiagram::WriteBitmap(const CString& strFile)
{
    CDiagramOutput& output = m_pPaneHost->GetDiagramOutput();
    // The bar is restored whether or not the bitmap was written.
    const AfxDibWriteResult result = m_wndGraph.saveBitmap(strFile);
    output.RestoreDiagramAfterOutput();
    // A bitmap that cannot be written is reported; the sequence goes on.
    if (!result.bWritten)
        output.ReportBitmapNotWritten(strFile, result.dwError);
    return result.bWritten;
}

// The picture of the measurement's end names its axes in the measurement's language (a switch since has
// renamed them); the pane then speaks the interface's again.
void CAFormDiagram::OnStoreBitmapTimer()
{
    // Cleared first, so CompletePendingPicture does nothing once this has run.
    m_bPicturePending = false;
    const CMeasurementFormat* pFormat = m_pPaneHost->GetMeasurementFormat();
    // The axes are switched only when a measurement format exists and its language differs from
    // the interface's: a German measurement shown after a switch to another language is stored
    // with German axes, then renamed back.
    const bool bOtherLanguage = pFormat != nullptr && pFormat->m_iLanguage != LanguageOffset();
    if (bOtherLanguage)
        UpdateAxisTexts(pFormat->m_iLanguage);
    // The bitmap goes to the documentation's file name with ".bmp" added.
    if (!WriteBitmap(m_pPaneHost->GetDocumentation().GetDiagramFileName() + ".bmp"))
        m_pPaneHost->MarkOutputFailed();
    if (bOtherLanguage)
        UpdateAxisTexts(LanguageOffset());
    if (!m_pPaneHost->IsMeasuredPortRemoved())
    {
        m_pPaneHost->GetPipeline().ProcessMeasuredValues(CValuePipeline::REASON_TARE);
        m_pPaneHost->ShowStatusMessage(IDS_STATUS_READY);
        m_pPaneHost->FocusPanelStart();
    }
    m_pPaneHost->EndWaitCursorOnce();
    ReportFullDiagram();
    // The output is finished whether or not the bitmap was written.
    FinishDiagramOutput();
}

void CAFormDiagram::OnTimer(UINT_PTR nIDEvent)
{
    const CModalFreeStep step;
    switch (nIDEvent)
    {
        case TIMER_REDRAW:
            // UpdateDiagram stops and re-arms TIMER_REDRAW itself.
            UpdateDiagram(false);
            break;
        case TIMER_STORE_BITMAP:
            // A tick already queued when a Start or an arming wrote the picture writes nothing.
            CompletePendingPicture();
            break;
        case TIMER_SAVE_BITMAP:
            // The save and print timers fire once.
            KillTimer(nIDEvent);
            // The result is not needed: WriteBitmap has already reported a failure.
            WriteBitmap(m_pPaneHost->GetDiagramOutput().GetManualDiagramFile());
            m_pPaneHost->EndWaitCursorOnce();
            break;
        case TIMER_PRINT_BITMAP:
            KillTimer(nIDEvent);
            // No report with a stale or empty diagram. The report asks the operator: it runs once this
            // step has returned.
            if (!WriteBitmap(m_pPaneHost->GetDiagramOutput().GetReportBitmapPath()))
            {
                m_pPaneHost->EndWaitCursorOnce();
                break;
            }
            // Owned by this pane, so the destructor's ForgetCalls drops the call if the pane ends
            // first.
            CMessageBoxQueue::Get().PostCall(this,
                                             [this]
                                             {
                                                 m_pPaneHost->GetDiagramOutput().PrintReport();
                                                 // A pane that ended under the report's dialogs is
                                                 // not touched after them.
                                                 if (!CMessageBoxQueue::Get().IsCallOwnerGone())
                                                     m_pPaneHost->EndWaitCursorOnce();
                                             });
            break;
        default:
            break;
    }
    // The base class sees every timer, these included.
    CFormView::OnTimer(nIDEvent);
}
