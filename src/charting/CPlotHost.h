// What the chart elements (axes, labels, notes) use of the chart that owns them. The chart control
// implements it; an element reaches its chart only through this interface. An element not yet in a
// chart talks to None(): no window, no axes, no curves.
#pragma once

#include "charting/CurvePoints.h"
#include "charting/PlotPainters.h"
#include "framework/CRect.h"
#include "framework/CString.h"

#include <vector>

class CPlotAxis;
class CWnd;

// One curve as the elements read it.
struct PlotCurveInfo
{
    CurvePoints pData;
    int iCount = 0;
    int iXAxis = 0;
    int iYAxis = 0;
    bool bVisible = true;
    int iMarkerMode = 0; // 0 numbered square, 1 MarkerSymbol
    int iMarkerSymbol = 0;
    COLORREF crColor = 0;
    CString strTitle;
};

class CPlotHost
{
public:
    static CPlotHost& None();

    // The chart window; null before it is created.
    virtual CWnd* GetPlotWnd() { return nullptr; }
    // The plot rectangle of the last layout.
    virtual CRect GetPlotRect() const { return CRect(); }
    // The colour of the area inside the margins that is not plot.
    virtual COLORREF GetInnerAreaColor() const;
    // The axes by number; null for a number the chart does not have.
    virtual CPlotAxis* GetXAxisAt(int /*nAxis*/) { return nullptr; }
    virtual CPlotAxis* GetYAxisAt(int /*nAxis*/) { return nullptr; }
    // The axis' number among the x axes, else among the y axes, else -1.
    virtual int GetAxisIndex(const CPlotAxis* /*pAxis*/) const { return -1; }
    virtual int GetCurveCount() const { return 0; }
    // False for a number the chart does not have.
    virtual bool GetCurveInfo(int /*nCurve*/, PlotCurveInfo& /*info*/) const { return false; }
    // The painter of a MarkerSymbol; null outside the symbols.
    virtual MarkerPainter GetMarkerPainter(int nSymbol) const;
    // The interaction mode (PlotMode) the chart is in.
    virtual int GetPlotMode() const { return 0; }
    // The rectangles the axes' titles and tick labels have taken in the drawing under way: a label is
    // drawn only where it overlaps none of them. Null where no chart keeps them: each axis keeps its own.
    virtual std::vector<CRect>* GetLabelRooms() { return nullptr; }

protected:
    ~CPlotHost() = default;
};
