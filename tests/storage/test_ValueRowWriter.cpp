// The rows of a measured-value file from a diagram's curve store: row counts by the axes and the points
// recorded, the columns and their formatting, progress reports beyond 5000 rows, and the running number.
#include "storage/CValueRowWriter.h"

#include "charting/CGraphicDisplayWnd.h"
#include "framework/CFile.h"
#include "framework/CFileException.h"
#include "measurement/CMeasurementFormat.h"
#include "protocol/Language.h"

#include "LimitedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr int A = 2;
constexpr int B = 3;
constexpr int TIME = 1;

class ValueRowWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "rows", WS_POPUP, 0, 0, 420, 320, nullptr, nullptr));
        ASSERT_TRUE(m_curves.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 400, 300), &m_parent, 1209));
        ASSERT_TRUE(m_curves.create(&m_parent, 1209, 0));
        m_format.m_channel[0] = {"N\xB7m", 2};
        m_format.m_channel[1] = {"N", 1};
        m_format.m_iFileLanguage = LANGUAGE_GERMAN;
        m_format.m_strSeparator = ";";
        m_format.m_strLineEnd = "\r\n";
        char szTemp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, szTemp);
        m_strPath = CString(szTemp) + "tq5_rows_test.csv";
    }
    void TearDown() override
    {
        ::DeleteFileA(m_strPath);
        m_parent.DestroyWindow();
    }
    void AddPoints(int nPoints, int nCurves = 2)
    {
        for (int i = 0; i < nPoints; ++i)
            for (int iCurve = 0; iCurve < nCurves; ++iCurve)
                m_curves.addPoint(iCurve, i * 0.5, iCurve == 0 ? i * 1.26 : -i * 0.5);
        for (int iCurve = 0; iCurve < nCurves; ++iCurve)
            m_curves.showCurve(iCurve, true, true, false);
    }
    const CMeasurementFormat& Format(const int aiKind[3])
    {
        std::copy(aiKind, aiKind + 3, m_format.m_iColumnKind);
        return m_format;
    }
    std::string Contents()
    {
        CFile in;
        EXPECT_TRUE(in.Open(m_strPath, CFile::modeRead));
        std::string strText(static_cast<size_t>(in.GetLength()), '\0');
        in.Read(strText.data(), static_cast<UINT>(strText.size()));
        return strText;
    }
    std::string Write(const int aiKind[3], int nRows, int iXSeries, int* pnReports = nullptr)
    {
        CFile file;
        EXPECT_TRUE(file.Open(m_strPath, CFile::modeWrite | CFile::modeCreate));
        int iRowNumber = 0;
        int nReports = 0;
        CValueRowWriter::WriteRows(file, m_curves, nRows, iXSeries, Format(aiKind), iRowNumber,
                                   [&](double, double) { ++nReports; });
        file.Close();
        if (pnReports)
            *pnReports = nReports;
        const std::string strText = Contents();
        EXPECT_EQ(iRowNumber, std::count(strText.begin(), strText.end(), '\n')) << "numbered as written";
        return strText;
    }

    CWnd m_parent;
    CGraphicDisplayWnd m_curves;
    CMeasurementFormat m_format;
    CString m_strPath;
};

// One row per point the diagram recorded, whatever ended the measurement: never the configured count of
// a stop by count, never a point one series could not store.
TEST_F(ValueRowWriter, RowCountIsThePointsRecorded)
{
    const struct
    {
        const char* pszWhat;
        int nPointsY1, nPointsY2;
        int aiKind[3];
        bool bDropLastPoint;
        int nRows, iXSeries;
    } cases[] = {
        {"Stop: the points and the end point", 401, 401, {TIME, A, B}, false, 401, 0},
        {"duration reached: no end point", 400, 400, {TIME, A, B}, false, 400, 0},
        {"count of 1000 reached", 1000, 1000, {TIME, A, B}, false, 1000, 0},
        {"count of 1000 ended early by Stop", 401, 401, {TIME, A, B}, false, 401, 0},
        {"count of 1000 ended early by the watchdog", 400, 400, {TIME, A, B}, true, 399, 0},
        {"channel A along x", 401, 401, {A, B, 0}, false, 401, 0},
        {"only Y2", 0, 5, {TIME, 0, B}, false, 5, 1},
        {"Y2's store full", 401, 300, {TIME, A, B}, false, 300, 0},
        {"Y1's store full", 300, 401, {TIME, A, B}, false, 300, 0},
        {"no y column", 401, 401, {TIME, 0, 0}, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        for (int iCurve : {0, 1})
        {
            m_curves.clearCurve(iCurve);
            for (int i = 0; i < (iCurve == 0 ? c.nPointsY1 : c.nPointsY2); ++i)
                m_curves.addPoint(iCurve, i * 0.005, 1.0 + i);
            m_curves.showCurve(iCurve, true, true, false);
        }
        int iXSeries = -1;
        EXPECT_EQ(CValueRowWriter::RowCount(m_curves, c.aiKind, c.bDropLastPoint, &iXSeries), c.nRows)
            << c.pszWhat;
        EXPECT_EQ(iXSeries, c.iXSeries) << c.pszWhat;
    }
}

// The rows are the points the store holds, not those the chart was last given: a run that recorded nothing
// has no row, points not shown yet have theirs, and the last-index flag leaves out the last as for the chart.
// A row asked for past the store's count on a series of its columns is not written.
TEST_F(ValueRowWriter, RowsAreTheStoresPointsNotTheChartsCopy)
{
    AddPoints(5);
    const int aiTimeAB[3] = {TIME, A, B};
    int iXSeries = -1;
    for (int iCurve : {0, 1})
        m_curves.clearCurve(iCurve);
    EXPECT_EQ(CValueRowWriter::RowCount(m_curves, aiTimeAB, false, &iXSeries), 0);
    EXPECT_EQ(Write(aiTimeAB, 0, iXSeries), "");
    for (int i = 0; i < 2; ++i)
    {
        m_curves.addPoint(0, i, 7.0 + i);
        m_curves.addPoint(1, i, 8.0 + i);
    }
    ASSERT_EQ(CValueRowWriter::RowCount(m_curves, aiTimeAB, false, &iXSeries), 2);
    EXPECT_EQ(Write(aiTimeAB, 2, iXSeries), "0;7,00 N\xB7m;8,0 N;\r\n1;8,00 N\xB7m;9,0 N;\r\n");
    m_curves.GetDataManager()->setLastIndex(true);
    EXPECT_EQ(CValueRowWriter::RowCount(m_curves, aiTimeAB, false, &iXSeries), 1);
    EXPECT_EQ(Write(aiTimeAB, 2, iXSeries), "0;7,00 N\xB7m;8,0 N;\r\n") << "no point past the store's count";
    m_curves.GetDataManager()->setLastIndex(false);
}

// Either series short of the rows asked for ends them: its column would hold a value nobody measured.
TEST_F(ValueRowWriter, NoRowPastEitherSeriesCount)
{
    const int aiTimeAB[3] = {TIME, A, B};
    const int aiXAYB[3] = {A, B, 0};
    const int aiXBOnlyY2[3] = {B, 0, A};
    const struct
    {
        const char* pszWhat;
        int nPointsY1, nPointsY2;
        const int* piKind;
        int iXSeries;
        const char* pszRows;
    } cases[] = {
        {"Y1 short", 1, 3, aiTimeAB, 0, "0;0,00 N\xB7m;0,0 N;\r\n"},
        {"Y2 short", 3, 2, aiTimeAB, 0, "0;0,00 N\xB7m;0,0 N;\r\n1;1,26 N\xB7m;-0,5 N;\r\n"},
        {"x and Y1 from series 0, which is short", 1, 3, aiXAYB, 0, "0;0,00 N\xB7m;0,0 N;\r\n"},
        {"x from series 1, which is short", 3, 1, aiXBOnlyY2, 1, "0;0,0 N;0,00 N\xB7m;\r\n"},
        {"no point on Y2", 3, 0, aiTimeAB, 0, ""},
    };
    for (const auto& c : cases)
    {
        for (int iCurve : {0, 1})
        {
            m_curves.clearCurve(iCurve);
            for (int i = 0; i < (iCurve == 0 ? c.nPointsY1 : c.nPointsY2); ++i)
                m_curves.addPoint(iCurve, i * 0.5, iCurve == 0 ? i * 1.26 : -i * 0.5);
        }
        EXPECT_EQ(Write(c.piKind, 3, c.iXSeries), c.pszRows) << c.pszWhat;
    }
}

TEST_F(ValueRowWriter, ColumnsPerAxisWithDecimalsAndSuffixes)
{
    AddPoints(3);
    const int aiTimeAB[3] = {TIME, A, B};
    EXPECT_EQ(Write(aiTimeAB, 3, 0),
              "0;0,00 N\xB7m;0,0 N;\r\n1;1,26 N\xB7m;-0,5 N;\r\n2;2,52 N\xB7m;-1,0 N;\r\n");
    // Channel A on x: the point's x first, then Y1 as channel B.
    const int aiXAYB[3] = {A, B, 0};
    EXPECT_EQ(Write(aiXAYB, 2, 0), "0;0,00 N\xB7m;0,0 N;\r\n1;0,50 N\xB7m;1,3 N;\r\n");
    // Without the units, in the decimal point, another separator and line end.
    m_format.m_bUnitAfterValues = false;
    m_format.m_iFileLanguage = LANGUAGE_ENGLISH;
    m_format.m_strSeparator = "\t";
    m_format.m_strLineEnd = "\n";
    EXPECT_EQ(Write(aiTimeAB, 2, 0), "0\t0.00\t0.0\t\n1\t1.26\t-0.5\t\n");
}

TEST_F(ValueRowWriter, ProgressIsReportedAtEveryHundredthOnlyBeyond5000Rows)
{
    AddPoints(5001, 1);
    const int aiTimeA[3] = {TIME, A, 0};
    int nReports = -1;
    Write(aiTimeA, 5000, 0, &nReports);
    EXPECT_EQ(nReports, 0);
    const std::string strText = Write(aiTimeA, 5001, 0, &nReports);
    EXPECT_EQ(nReports, 100) << "rows 50, 100, ... 5000";
    EXPECT_EQ(strText.substr(strText.size() - 20), "\n5000;6300,00 N\xB7m;\r\n");
}

// The drive fills up in the second buffer of rows: the file ends at the last row that reached it whole.
TEST_F(ValueRowWriter, FullDriveLeavesTheFileAtItsLastWholeRow)
{
    AddPoints(8000, 1);
    const int aiTimeA[3] = {TIME, A, 0};
    constexpr ULONGLONG BUDGET = 100000;
    {
        LimitedFile file(BUDGET);
        ASSERT_TRUE(file.Open(m_strPath, CFile::modeWrite | CFile::modeCreate));
        int iRowNumber = 0;
        int iCause = -1;
        try
        {
            CValueRowWriter::WriteRows(file, m_curves, 8000, 0, Format(aiTimeA), iRowNumber, {});
        }
        catch (CFileException* e)
        {
            iCause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(iCause, CFileException::diskFull);
    }
    const std::string strText = Contents();
    ASSERT_GT(strText.size(), BUDGET - 30);
    ASSERT_LE(strText.size(), BUDGET);
    ASSERT_EQ(strText.substr(strText.size() - 2), "\r\n");
    const size_t nLastRow = strText.rfind("\r\n", strText.size() - 3) + 2;
    // The last row whole: its number and the value of its point (1.26 a point).
    const long nLast = static_cast<long>(std::count(strText.begin(), strText.end(), '\n')) - 1;
    char szValue[32];
    std::snprintf(szValue, sizeof(szValue), "%ld;%.2f N\xB7m;\r\n", nLast, nLast * 1.26);
    std::string strExpected = szValue;
    std::replace(strExpected.begin(), strExpected.end(), '.', ',');
    EXPECT_EQ(strText.substr(nLastRow), strExpected);
}
} // namespace
