/*
 * Supplies the defaults CPlotHost keeps: one shared do-nothing chart, the marker painter for a
 * symbol number, and the system workspace colour.
 */
#include "charting/CPlotHost.h"

CPlotHost& CPlotHost::None()
{
    struct CNoChart final : CPlotHost
    {
    };
    static CNoChart s_none;
    return s_none;
}

MarkerPainter CPlotHost::GetMarkerPainter(int nSymbol) const
{
    return nSymbol >= 0 && nSymbol < MARKER_SYMBOL_COUNT ? PLOT_MARKER_PAINTERS[nSymbol] : nullptr;
}

COLORREF CPlotHost::GetInnerAreaColor() const
{
    return ::GetSysColor(COLOR_APPWORKSPACE);
}
