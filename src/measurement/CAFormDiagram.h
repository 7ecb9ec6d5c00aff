// The diagram pane (form 184) in the main frame's diagram bar: it embeds the diagram window, lays its
// axes and curves out from the measurement settings (x: time or a channel; y1, y2: channels), feeds it
// the value pairs of a measurement (CDiagramFeed), redraws it on timer 6 while the measurement runs,
// and at the end stores the diagram bitmap when the documentation settings ask for it (timer 10). A
// diagram that can hold no more points stops the measurement, which says so once it has ended. The
// frame's commands that save the diagram or print the report write the bitmap through timers 11 and
// 12. The frame hands it its host as soon as the diagram bar has made it (until then
// CDiagramPaneHost::None()); the pane enters itself in the frame's window table on its first update.
#pragma once

#include "charting/CGraphicDisplayWnd.h"
#include "framework/CFormView.h"
#include "measurement/CDiagramFeed.h"
#include "measurement/CDiagramPaneHost.h"
#include "measurement/CMeasurementFormat.h"
#include "measurement/CPipelineDiagram.h"

#include <memory>

class CAFormDiagram : public CFormView,
                      public CPipelineDiagram,
                      private CDiagramCurves,
                      private CGraphicDisplayHost
{
    DECLARE_DYNCREATE(CAFormDiagram)

public:
    static constexpr UINT_PTR TIMER_REDRAW = 6;
    static constexpr UINT_PTR TIMER_STORE_BITMAP = 10;
    static constexpr UINT_PTR TIMER_SAVE_BITMAP = 11;
    static constexpr UINT_PTR TIMER_PRINT_BITMAP = 12;
    // While the trigger waits for its start event the redraw only looks again.
    static constexpr UINT TRIGGER_WAIT_REDRAW_MS = 50;
    static constexpr UINT OUTPUT_DELAY_MS = 1;

    CAFormDiagram();
    // With a curve store of the caller's (tests use one whose memory runs out).
    explicit CAFormDiagram(std::unique_ptr<CDataManager> pStore);
    ~CAFormDiagram() override;

    // The frame's services, handed once when the pane is made; the texts follow its language.
    void SetHost(CDiagramPaneHost& host);

    // ---- A measurement's diagram
    // With bClear both curves are emptied and the chart's modes and zoom reset.
    void StartMeasureDiagram(bool bClear);
    // One value pair; with time along x, *pdTime receives the point's time.
    void AddMeasuredValues(double dValueA, double dValueB, double* pdTime);
    // A polled value's time in its run: the next pair's time.
    void TimeNextPair(double dRunSeconds) { m_feed.TimeNextPair(dRunSeconds); }
    // One redraw step; bLast is the final one of a measurement and starts no further step.
    void UpdateDiagram(bool bLast);
    // Ends the drawing and stores the diagram when the documentation settings ask for it.
    void StopMeasureDiagram();
    // The picture of the measurement's end, when it is still to be written, is written now: before a new run
    // or a trigger's arming changes the diagram or the status.
    void CompletePendingPicture();
    // The measurement's automatic picture waits for its timer.
    bool IsPicturePending() const { return m_bPicturePending; }
    void SetPointLimit(bool bOn, int iLimit) { m_feed.SetPointLimit(bOn, iLimit); }
    void ResetPointsY1() { m_feed.ResetPointsY1(); }
    void ResetPointsY2() { m_feed.ResetPointsY2(); }
    int GetPointsY1() override { return m_feed.m_iPointsY1; }
    int GetPointsY2() override { return m_feed.m_iPointsY2; }

    // ---- Texts and layout
    // Context menu, property pages, axis and curve texts in the interface language.
    BOOL UpdateLanguageTexts();
    void UpdateAxisTexts(int iLanguageOffset);
    // Name and unit of an axis quantity (0 off, 1 time, 2 channel A, 3 channel B) with the units of
    // AxisFormat, on two lines with bTwoLine.
    CString GetQuantityText(int iQuantity, int iLanguageOffset, bool bTwoLine);
    // The tick format of a channel quantity and its decimals into *piDecimals ("n.a." for others).
    CString GetQuantityFormat(int iQuantity, int* piDecimals);
    // Fills the diagram bar's client rectangle; any other bar is ignored.
    void ResizeInBar(HWND hBar, int iLeft, int iTop, int iRight, int iBottom);
    // The bar's client height at which the curves of both y axes, titled with a quantity's name and unit,
    // span at least nPlotHeight pixels.
    int GetHeightForPlot(int nPlotHeight);

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CGraphicDisplayWnd m_wndGraph;
    CGraphicDisplayWnd* m_pGraphWnd = nullptr;
    CDiagramFeed m_feed;
    int m_iRedrawPeriod = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    int AddPoint(int iCurve, double dX, double dY) override;
    // CGraphicDisplayHost: the first point refused during a measurement stops it.
    void OnCurveStoreFull(int iCurve, int nPoints) override;
    // The measurement that the full diagram stopped has ended: the operator is told why.
    void ReportFullDiagram();
    int LanguageOffset();
    // The units and decimals of the axes: those of the measurement the curves hold (the frame's), else the
    // channels' as they are now.
    const CMeasurementFormat& AxisFormat();
    void EndOfMeasurement();
    void FinishDiagramOutput();
    // Writes the bitmap and restores the bar (timers 10 to 12); false, after the report, when the bitmap
    // could not be written.
    bool WriteBitmap(const CString& strFile);
    void OnStoreBitmapTimer();

    CDiagramPaneHost* m_pPaneHost = &CDiagramPaneHost::None();
    BYTE m_bFirstInit = 1;
    bool m_bRegistrationPending = true;
    // The points the diagram held when it refused one in this measurement; 0 while none was refused.
    int m_nPointsWhenFull = 0;
    // The picture of the measurement's end waits for its timer.
    bool m_bPicturePending = false;
    // The channels' units and decimals while no measurement holds the curves (taken at each AxisFormat).
    CMeasurementFormat m_channelsFormat;
};
