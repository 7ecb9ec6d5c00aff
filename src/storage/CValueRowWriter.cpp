/*
 * Writes measured-value rows from the curve store. RowCount finds how many rows every series in
 * use holds and which series gives the x values. WriteRows builds the rows in a string buffer and
 * hands it to CWholeAppend in pieces of about 64 KiB, together with the end of each row, so a
 * failed write leaves only whole rows in the file.
 */
#include "storage/CValueRowWriter.h"

#include "charting/CGraphicDisplayWnd.h"
#include "charting/CurvePoints.h"
#include "framework/CFile.h"
#include "measurement/CMeasurementFormat.h"
#include "measurement/MeasurementTexts.h"
#include "controls/ControlTexts.h"
#include "shell/CStopwatch.h"
#include "storage/CWholeAppend.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Column kinds that hold a channel's values; a column of any other kind gets no value.
constexpr int AXIS_CHANNEL_A = 2;
constexpr int AXIS_CHANNEL_B = 3;
constexpr std::size_t FLUSH_BYTES = 1 << 16;

bool IsChannel(int iKind)
{
    return iKind == AXIS_CHANNEL_A || iKind == AXIS_CHANNEL_B;
}

// One series' points as the store holds them, not as the chart last got them.
class CStoredSeries
{
public:
    CStoredSeries(CGraphicDisplayWnd& curves, int iSeries)
    {
        m_points = curves.getStoredPoints(iSeries, m_nCount);
    }
    int Count() const { return m_nCount; }
    // X and Y check no bounds, so callers keep i below Count.
    double X(int i) const { return m_points[i].x; }
    double Y(int i) const { return m_points[i].y; }

private:
    CurvePoints m_points;
    int m_nCount = 0;
};
} // namespace

int CValueRowWriter::RowCount(CGraphicDisplayWnd& curves, const int aiKind[3], bool bDropLastPoint,
                              int* piXSeries)
{
    // A point refused on one series (its store full) has no row: the other series' value would stand
    // beside a value never measured.
    int nRows = 0;
    bool bAnySeries = false;
    for (int iSeries : {0, 1})
    {
        if (aiKind[iSeries + 1] == 0)
            continue;
        const int nPoints = curves.getStoredPointCount(iSeries);
        // Example: series 0 with 500 points and series 1 with 498 give 498 rows, or 497 when the
        // last point is dropped.
        nRows = bAnySeries ? std::min(nRows, nPoints) : nPoints;
        bAnySeries = true;
    }
    if (bDropLastPoint && nRows > 0)
        --nRows;
    if (piXSeries)
        *piXSeries = aiKind[1] == 0 && aiKind[2] != 0 ? 1 : 0;
    return nRows;
}

void CValueRowWriter::WriteRows(CFile& file, CGraphicDisplayWnd& curves, int nRows, int iXSeries,
                                const CMeasurementFormat& format, int& iRowNumber, const Progress& fnProgress)
{
    const CStoredSeries xSeries(curves, iXSeries);
    const CStoredSeries aySeries[2] = {{curves, 0}, {curves, 1}};
    // A row stands only for a point every series of its columns holds.
    for (int iColumn = 0; iColumn < 3; ++iColumn)
    {
        // Column 0 is clamped to the x series' count, and columns 1 and 2 to the counts of series
        // 0 and 1.
        if (IsChannel(format.m_iColumnKind[iColumn]))
            nRows = std::min(nRows, (iColumn == 0 ? xSeries : aySeries[iColumn - 1]).Count());
    }
    CString astrSuffix[2];
    // Each suffix belongs to a channel; a column takes the suffix of its kind's channel, not of
    // its position.
    for (int i = 0; i < 2; ++i)
        astrSuffix[i] = (format.m_bUnitAfterValues ? " " + format.m_channel[i].strUnit : CString()) +
                        format.m_strSeparator;
    std::string buffer;
    // The extra 256 bytes leave room for the row that crosses FLUSH_BYTES before the flush.
    buffer.reserve(FLUSH_BYTES + 256);
    // Where each row of the buffer ends: a failed write keeps the rows that reached the file whole.
    std::vector<std::size_t> rowEnds;
    const auto append = [&buffer](const CString& str) { buffer.append(str.GetString(), str.GetLength()); };
    const auto flush = [&]
    {
        CWholeAppend::AppendPieces(file, buffer.data(), buffer.size(), rowEnds);
        buffer.clear();
        rowEnds.clear();
    };
    // Example: 6000 rows give iStep 60 and reports at rows 60, 120 up to 5940, as 1 to 99 percent.
    const int iStep = static_cast<int>(std::lround(nRows / 100.0));
    ULONGLONG ullBytes = 0;
    ULONGLONG ullBytesReported = 0;
    CStopwatch stopwatch;
    stopwatch.GetElapsedSeconds();
    char szNumber[16];
    for (int i = 0; i < nRows; ++i)
    {
        if (nRows > PROGRESS_ROWS && i != 0 && iStep > 0 && i % iStep == 0 && fnProgress)
        {
            const double dSeconds = stopwatch.GetElapsedSeconds();
            // The rate counts the bytes since the last report, buffered ones included.
            const double dKBytes = static_cast<double>(ullBytes + buffer.size() - ullBytesReported) / 1024.0;
            ullBytesReported = ullBytes + buffer.size();
            fnProgress(i / iStep, dSeconds > 0.0 ? dKBytes / dSeconds : 0.0);
        }
        const int nNumber = std::snprintf(szNumber, sizeof(szNumber), "%d", iRowNumber++);
        buffer.append(szNumber, static_cast<std::size_t>(nNumber));
        append(format.m_strSeparator);
        for (int iColumn = 0; iColumn < 3; ++iColumn)
        {
            const int iKind = format.m_iColumnKind[iColumn];
            if (!IsChannel(iKind))
                continue;
            const double dValue = iColumn == 0 ? xSeries.X(i) : aySeries[iColumn - 1].Y(i);
            const bool bA = iKind == AXIS_CHANNEL_A;
            append(format.FormatFileValue(dValue, bA ? IDS_CHANNEL_A : IDS_CHANNEL_B));
            append(astrSuffix[bA ? 0 : 1]);
        }
        append(format.m_strLineEnd);
        // Row ends count from the buffer's start, as AppendPieces takes them for a piece written
        // from the file's current position.
        rowEnds.push_back(buffer.size());
        if (buffer.size() >= FLUSH_BYTES)
        {
            ullBytes += buffer.size();
            flush();
        }
    }
    // A failed flush throws out of this method; by then iRowNumber has already been advanced past
    // the rows that were cut off.
    if (!buffer.empty())
        flush();
}
