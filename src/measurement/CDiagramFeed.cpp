/*
 * Feeds measured value pairs into the diagram's two curves. Start copies the axis quantities and
 * periods from the settings and resets the x range, point-time offset and drawing countdown; Add
 * rounds each pair, picks x, y1 and y2 by quantity, reduces them through the pipeline and passes
 * the points to the CDiagramCurves sink. TimeNextPair replaces the running x with a time measured
 * from the first polled pair. The fields carry state from Start until Stop.
 */
#include "measurement/CDiagramFeed.h"

#include "measurement/CValuePipeline.h"
#include "measurement/MeasureAdjustStruct.h"
#include "shell/CEnvironment.h"

#include <algorithm>

namespace
{
// The empty range starts inverted, so the first x sets both minimum and maximum.
constexpr double NO_DATA_MIN = 1e99;
constexpr double NO_DATA_MAX = -1e99;

int QuantityShown(int iQuantity, BYTE bShown)
{
    return bShown ? iQuantity : -1;
}

// A value of exactly 0 is taken as it is.
double Rounded(double dValue, int iDecimals)
{
    return dValue == 0.0 ? dValue : CEnvironment::RoundToDecimals(dValue, iDecimals);
}
} // namespace

void CDiagramFeed::Start(const MeasureAdjustStruct& s, int iAveragingCount)
{
    m_bMeasurementStarted = 1;
    m_bGraphMeasureStart = 1;
    m_bDrawingEnabled = 0;
    m_iDrawingCountdown = DRAWING_COUNTDOWN;
    m_dSamplePeriod = s.dSamplePeriod;
    // Averaging 10 at 0.01 s gives a point period of 0.1 s.
    m_dPointPeriod = iAveragingCount * m_dSamplePeriod;
    m_iQuantityX = QuantityShown(s.iAxisX, s.bAxisXShown);
    m_iQuantityY1 = QuantityShown(s.iAxisY1, s.bAxisY1Shown);
    m_iQuantityY2 = QuantityShown(s.iAxisY2, s.bAxisY2Shown);
    m_bAxisOnX = s.bAxisXShown;
    m_bAxisOnY1 = s.bAxisY1Shown;
    m_bAxisOnY2 = s.bAxisY2Shown;
    if (IsTimeOnX())
        m_dValueX = 0.0;
    else if (IsChannelOnX())
        m_dValueX = X_BEFORE_FIRST_CHANNEL_VALUE;
    m_dDataXMin = NO_DATA_MIN;
    m_dDataXMax = NO_DATA_MAX;
    m_oRunTimeAtStart.reset();
}

void CDiagramFeed::TimeNextPair(double dSeconds)
{
    if (!IsTimeOnX())
        return;
    // The first polled pair fixes the offset so its x stays where it was: x 0 at run time 5.2 s
    // makes a pair at 5.7 s lie at x 0.5.
    if (!m_oRunTimeAtStart)
        m_oRunTimeAtStart = dSeconds - m_dValueX;
    m_dValueX = dSeconds - *m_oRunTimeAtStart;
}

void CDiagramFeed::SetPointLimit(bool bOn, int iLimit)
{
    m_bPointLimit = bOn ? 1 : 0;
    m_iPointLimit = iLimit;
}

double CDiagramFeed::ChannelValue(int iQuantity, double dValueA, double dValueB, double dOther)
{
    if (iQuantity == MeasureAdjustStruct::AXIS_CHANNEL_A)
        return dValueA;
    if (iQuantity == MeasureAdjustStruct::AXIS_CHANNEL_B)
        return dValueB;
    return dOther;
}

bool CDiagramFeed::Reduced(CValuePipeline& pipeline, int iIndex, double dValue, int iDecimals, double& dOut)
{
    double dMean = 0.0;
    // A completed group's mean is used; without an active value list each value is plotted as it
    // is; with a list but no completed group there is no point.
    if (pipeline.ReduceValue(iIndex, dValue, &dMean))
        dOut = Rounded(dMean, iDecimals);
    else if (!pipeline.IsValueListActive())
        dOut = Rounded(dValue, iDecimals);
    else
        return false;
    return true;
}

void CDiagramFeed::Add(double dValueA, double dValueB, CValuePipeline& pipeline, CDiagramCurves& curves,
                       double* pdTime)
{
    if (m_bPointLimit && m_iPointsY1 >= m_iPointLimit)
        return;
    dValueA = Rounded(dValueA, m_iDecimalsA);
    dValueB = Rounded(dValueB, m_iDecimalsB);
    if (!m_bGraphMeasureStart)
        return;
    // A quantity that is not a channel keeps the previous value, so a time x keeps its running
    // count.
    m_dValueX = ChannelValue(m_iQuantityX, dValueA, dValueB, m_dValueX);
    m_dDataXMin = std::min(m_dDataXMin, m_dValueX);
    m_dDataXMax = std::max(m_dDataXMax, m_dValueX);
    // The countdown of 2 enables drawing on the second pair after Start.
    if (!m_bDrawingEnabled && --m_iDrawingCountdown <= 0)
        m_bDrawingEnabled = 1;
    m_dValueY1 = ChannelValue(m_iQuantityY1, dValueA, dValueB, m_dValueY1);
    m_dValueY2 = ChannelValue(m_iQuantityY2, dValueA, dValueB, m_dValueY2);

    // The three reductions share one group size and advance together, so x and y come from one group.
    double dX = m_dValueX;
    // A time x is never reduced; dY is shared, Y1's value being used before Y2's reduction
    // overwrites it.
    const bool bX = IsTimeOnX() || Reduced(pipeline, CValuePipeline::REDUCE_X, m_dValueX, m_iDecimalsX, dX);
    double dY = 0.0;
    const bool bY1 =
        m_bAxisOnY1 && Reduced(pipeline, CValuePipeline::REDUCE_Y1, m_dValueY1, m_iDecimalsY1, dY);
    if (bY1 && bX)
        m_iPointsY1 = curves.AddPoint(0, dX, dY);
    const bool bY2 =
        m_bAxisOnY2 && Reduced(pipeline, CValuePipeline::REDUCE_Y2, m_dValueY2, m_iDecimalsY2, dY);
    if (bY2 && bX)
        m_iPointsY2 = curves.AddPoint(1, dX, dY);
    // Time advances one sample period per pair, also for pairs that produced no point.
    if (IsTimeOnX())
    {
        if (pdTime)
            *pdTime = m_dValueX;
        m_dValueX += m_dSamplePeriod;
    }
}
