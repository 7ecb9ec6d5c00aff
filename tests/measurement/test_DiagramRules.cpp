// The diagram pane's rules: redraw period, axis texts and formats, and what the feed makes of the value
// pairs (rounding, reduction, running time, x range, point limit).
#include "PipelineFixture.h"

#include "measurement/CDiagramFeed.h"
#include "measurement/CDiagramRules.h"
#include "measurement/CMeasurementFormat.h"
#include "protocol/Language.h"

#include <vector>

namespace
{
// One recorded AddPoint call: the curve index and the point's coordinates.
struct Point
{
    int iCurve;
    double dX, dY;
};

class CRecordingCurves : public CDiagramCurves
{
public:
    std::vector<Point> m_points;
    // These are per-curve counts; AddPoint returns the count after incrementing it, and iCurve is
    // used as an index, so it must be 0 or 1.
    int m_aiCount[2] = {};

    int AddPoint(int iCurve, double dX, double dY) override
    {
        m_points.push_back({iCurve, dX, dY});
        return ++m_aiCount[iCurve];
    }
};
} // namespace

// Fast rates are redrawn every 200 ms from the start, so that the curve keeps up with the values.
TEST(DiagramRules, RedrawPeriodIsTwoThirdsOfTheSamplePeriodAndAtLeast450MsBut200MsForFastRates)
{
    // Two thirds of a 1.0 s sample period, truncated, gives 666 ms; 0.6 s gives 400, which is
    // raised to 450; 3.0 s gives 2000; from 0.0199 s down the period is 200 ms.
    EXPECT_EQ(666, CDiagramRules::FirstRedrawPeriod(1.0));
    EXPECT_EQ(450, CDiagramRules::FirstRedrawPeriod(0.6)); // 400 raised
    EXPECT_EQ(450, CDiagramRules::FirstRedrawPeriod(0.02));
    EXPECT_EQ(200, CDiagramRules::FirstRedrawPeriod(0.0199));
    EXPECT_EQ(200, CDiagramRules::FirstRedrawPeriod(0.0002));
    EXPECT_EQ(2000, CDiagramRules::FirstRedrawPeriod(3.0));
    // NextRedrawPeriod follows the same thresholds whatever period is passed in: 0.0199 s with 450
    // gives 200.
    EXPECT_EQ(200, CDiagramRules::NextRedrawPeriod(0.001, 200));
    EXPECT_EQ(200, CDiagramRules::NextRedrawPeriod(0.0199, 450));
    EXPECT_EQ(450, CDiagramRules::NextRedrawPeriod(0.02, 450));
    EXPECT_EQ(666, CDiagramRules::NextRedrawPeriod(1.0, 666));
}

TEST(DiagramRules, TimeAxisScrollsOnlyForFastPointsPastFiveSeconds)
{
    // With a 0.0002 s sample period, the whole range is shown up to 4.9 s but not at 5.0 s; a true
    // second argument or a 0.05 s period still shows all 60 s.
    EXPECT_TRUE(CDiagramRules::ShowsWholeTimeRange(4.9, false, 0.0002));
    EXPECT_FALSE(CDiagramRules::ShowsWholeTimeRange(5.0, false, 0.0002));
    EXPECT_TRUE(CDiagramRules::ShowsWholeTimeRange(60.0, true, 0.0002));
    EXPECT_TRUE(CDiagramRules::ShowsWholeTimeRange(60.0, false, 0.05));
}

TEST_F(PipelineTest, DiagramQuantityTextsAndFormats)
{
    CMeasurementFormat format;
    format.TakeChannels(pipeline.m_sChannel, false);
    // Quantity 1 is the time, 2 channel A, 3 channel B and 0 "Aus"; unknown quantity 9 and unknown
    // language 500 get fixed texts, and a true third argument puts the unit on a new line.
    EXPECT_EQ("Zeit [sek]", CDiagramRules::QuantityText(1, LANGUAGE_GERMAN, false, format));
    EXPECT_EQ("Time\n[sec]", CDiagramRules::QuantityText(1, LANGUAGE_ENGLISH, true, format));
    EXPECT_EQ("Kanal A [N·m]", CDiagramRules::QuantityText(2, LANGUAGE_GERMAN, false, format));
    EXPECT_EQ("Channel B\n[N·m]", CDiagramRules::QuantityText(3, LANGUAGE_ENGLISH, true, format));
    EXPECT_EQ("Aus [N.L]", CDiagramRules::QuantityText(0, LANGUAGE_GERMAN, false, format));
    EXPECT_EQ("n.a. [default]", CDiagramRules::QuantityText(9, LANGUAGE_GERMAN, false, format));
    EXPECT_EQ("not  [available]", CDiagramRules::QuantityText(1, 500, false, format));

    // The value -1 shows whether QuantityFormat writes the decimals.
    int iDecimals = -1;
    format.m_bDigitalInputB = true;
    EXPECT_EQ("%0.2f", CDiagramRules::QuantityFormat(2, format, &iDecimals));
    EXPECT_EQ(2, iDecimals);
    EXPECT_EQ("%0.1f", CDiagramRules::QuantityFormat(3, format, &iDecimals));
    // A digital input on channel B gives a one-decimal format but reports 0 decimals.
    EXPECT_EQ(0, iDecimals); // the digital input: one decimal shown, whole numbers drawn
    pipeline.m_sChannel[1].iDecimals = 9;
    format.TakeChannels(pipeline.m_sChannel, false);
    // Channel B's decimals of 9 are capped at 8; TakeChannels must run again because the format
    // keeps what it took before.
    EXPECT_EQ("%0.8f", CDiagramRules::QuantityFormat(3, format, &iDecimals));
    EXPECT_EQ(8, iDecimals);
    iDecimals = 5;
    // The time quantity gives "n.a." and leaves iDecimals at 5.
    EXPECT_EQ("n.a.", CDiagramRules::QuantityFormat(1, format, &iDecimals));
    EXPECT_EQ(5, iDecimals);
}

// Time along x, channel A on y1, channel B on y2, 1 ms per sample.
class DiagramFeedTest : public PipelineTest
{
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        settings.dSamplePeriod = 0.001;
        settings.iAxisX = MeasureAdjustStruct::AXIS_TIME;
        settings.iAxisY1 = MeasureAdjustStruct::AXIS_CHANNEL_A;
        settings.iAxisY2 = MeasureAdjustStruct::AXIS_CHANNEL_B;
        settings.bAxisXShown = settings.bAxisY1Shown = settings.bAxisY2Shown = 1;
    }
    void Start()
    {
        pipeline.ResetMeanLists(0);
        feed.Start(settings, pipeline.m_iAveragingCount);
        // The decimals are fixed at 2 after Start, so the rounding checked below does not depend
        // on the channel records.
        feed.m_iDecimalsY1 = feed.m_iDecimalsY2 = 2;
        feed.m_iDecimalsA = feed.m_iDecimalsB = 2;
    }
    double Add(double dA, double dB)
    {
        // The value -1 shows whether Add wrote a time.
        double dTime = -1.0;
        feed.Add(dA, dB, pipeline, curves, &dTime);
        return dTime;
    }

    CDiagramFeed feed;
    CRecordingCurves curves;
};

TEST_F(DiagramFeedTest, PairsBecomeRoundedPointsAlongTheRunningTime)
{
    Start();
    EXPECT_EQ(0.0, Add(1.23456, 0.0));
    EXPECT_FALSE(feed.m_bDrawingEnabled); // the first pair adds points but does not enable drawing
    // The time advances by the 0.001 s sample period.
    EXPECT_DOUBLE_EQ(0.001, Add(-2.005, 3.0));
    EXPECT_TRUE(feed.m_bDrawingEnabled);
    ASSERT_EQ(4u, curves.m_points.size());
    EXPECT_EQ(1.23, curves.m_points[0].dY);
    EXPECT_EQ(0.0, curves.m_points[1].dY);
    EXPECT_DOUBLE_EQ(0.001, curves.m_points[2].dX);
    EXPECT_EQ(2, feed.m_iPointsY1);
    EXPECT_EQ(2, feed.m_iPointsY2);
    EXPECT_EQ(0.0, feed.m_dDataXMin);
    EXPECT_DOUBLE_EQ(0.001, feed.m_dDataXMax);

    feed.Stop();
    // After Stop, Add neither writes the time nor adds points.
    EXPECT_EQ(-1.0, Add(5.0, 5.0));
    EXPECT_EQ(4u, curves.m_points.size());
}

TEST_F(DiagramFeedTest, PointLimitDropsEveryLaterPairWhole)
{
    Start();
    feed.SetPointLimit(true, 100);
    for (int i = 0; i < 150; ++i)
        Add(i, -i);
    EXPECT_EQ(100, feed.m_iPointsY1);
    EXPECT_EQ(100, curves.m_aiCount[0]);
    EXPECT_EQ(100, curves.m_aiCount[1]);
    // Pairs 100 to 149 are dropped whole; m_dValueX stops at 0.1 while the last drawn x is 0.099.
    EXPECT_NEAR(0.1, feed.m_dValueX, 1e-12); // no time advance for the dropped pairs
    EXPECT_NEAR(0.099, feed.m_dDataXMax, 1e-12);
    feed.SetPointLimit(false, 0);
    Add(1, 1);
    EXPECT_EQ(101, feed.m_iPointsY1);
}

TEST_F(DiagramFeedTest, ReducedPointsOnlyWhileTheValueListIsActive)
{
    pipeline.m_iAveragingCount = 4;
    Start();
    // The point period is the averaging count 4 times the 0.001 s sample period.
    EXPECT_DOUBLE_EQ(0.004, feed.m_dPointPeriod);
    for (int i = 1; i <= 4; ++i)
        Add(i, 0);
    EXPECT_EQ(4, feed.m_iPointsY1) << "no value list: every pair, unreduced";
    ASSERT_EQ(8u, curves.m_points.size());
    EXPECT_EQ(4.0, curves.m_points[6].dY);

    // m_bFirstPairSeen switches the value list on, and the curves are replaced so that only the
    // reduced points are counted.
    host.m_bFirstPairSeen = true;
    curves = CRecordingCurves();
    Start();
    for (int i = 1; i <= 8; ++i)
        Add(i, 10 * i);
    ASSERT_EQ(4u, curves.m_points.size()); // two groups of four, two curves
    EXPECT_EQ(2.5, curves.m_points[0].dY);
    EXPECT_EQ(25.0, curves.m_points[1].dY);
    // Pairs 1–4 average 2.5 on A and 25 on B; pairs 5–8 average 6.5 on A at x 0.007, the time of
    // the eighth pair counted from 0.
    EXPECT_EQ(6.5, curves.m_points[2].dY);
    EXPECT_DOUBLE_EQ(0.007, curves.m_points[2].dX); // the time of the group's last pair
}

TEST_F(DiagramFeedTest, ChannelAlongXGivesItsValueAsXAndNoTime)
{
    settings.iAxisX = MeasureAdjustStruct::AXIS_CHANNEL_A;
    settings.iAxisY1 = MeasureAdjustStruct::AXIS_CHANNEL_B;
    settings.bAxisY2Shown = 0;
    Start();
    feed.m_bAxisOnY2 = 0;
    // X starts at the sentinel, and without a second y axis the Y2 quantity is -1.
    EXPECT_EQ(CDiagramFeed::X_BEFORE_FIRST_CHANNEL_VALUE, feed.m_dValueX);
    EXPECT_EQ(-1, feed.m_iQuantityY2);
    EXPECT_EQ(-1.0, Add(7.0, 2.0)); // the time is left as it was
    Add(-3.0, 4.0);
    ASSERT_EQ(2u, curves.m_points.size());
    EXPECT_EQ(7.0, curves.m_points[0].dX);
    EXPECT_EQ(2.0, curves.m_points[0].dY);
    EXPECT_EQ(-3.0, feed.m_dDataXMin);
    // Channel A's values become x, so the data range runs from -3 to 7.
    EXPECT_EQ(7.0, feed.m_dDataXMax);
}
