// The rows of a measured-value file, read back from the diagram's curve store after the measurement:
// the running number, then the X, Y1 and Y2 value columns of the channels, each formatted with its
// channel's decimals in the file's decimal separator and followed by its unit and the separator, all
// as the measurement's output format says.
// The bytes are collected in a buffer and written in large pieces.
#pragma once

#include <functional>

class CFile;
class CGraphicDisplayWnd;
class CMeasurementFormat;

class CValueRowWriter
{
public:
    // Percent and write rate in KB/s of a progress report.
    using Progress = std::function<void(double dPercent, double dRateKBs)>;

    // Rows of the last measurement, one per point the store holds on every series in use (series 0 for
    // Y1, series 1 for Y2; the x values from series 0 when Y1 is on, else from series 1), whatever ended
    // the measurement and whatever the chart still shows; none without a Y column or point, one fewer
    // when the last point is dropped. *piXSeries receives the series of the x values.
    static int RowCount(CGraphicDisplayWnd& curves, const int aiKind[3], bool bDropLastPoint, int* piXSeries);
    // Writes nRows rows of the store's points in the measurement's format (columns, decimals, decimal
    // separator, units, separator and line end), numbered from iRowNumber on (which is advanced), and none
    // for a point past the store's count on a series of its columns; for more than 5000 rows fnProgress is
    // called at every hundredth. A failed write leaves the file at its last whole row and passes the
    // framework's file exception to the caller.
    static void WriteRows(CFile& file, CGraphicDisplayWnd& curves, int nRows, int iXSeries,
                          const CMeasurementFormat& format, int& iRowNumber, const Progress& fnProgress);
    // Rows above this count report their progress.
    static constexpr int PROGRESS_ROWS = 5000;
};
