// The value pipeline: scaling, averaging, sign, tare, minimum and maximum, the pane fields, the
// refreshes and the hand-over of each pair.
#include "PipelineFixture.h"

#include "measurement/CMeasurementResult.h"
#include "measurement/CMovingAverageRing.h"
#include "measurement/CUnitTable.h"

#include <vector>

using namespace pipeline_test;

namespace
{
// The scale of one raw count: the unit's factor times the range end value over the full-scale count,
// or the factor alone for raw counts.
double Scale(int iUnit)
{
    const double dFactor = CUnitTable::ForTypeClass('D').CodeToFactor(iUnit);
    return iUnit == UNIT_ADU ? dFactor : dFactor * RANGE / FULL_SCALE;
}

struct FormulaCase
{
    int iUnit;
    int iLanguage;
    int iRaw;
    int iSign;
    const char* pszText;
};

class PipelineFormulaTest : public PipelineTest, public ::testing::WithParamInterface<FormulaCase>
{
};
} // namespace

TEST_P(PipelineFormulaTest, SingleValueIsScaledSignedAndShownWithItsUnit)
{
    const FormulaCase& c = GetParam();
    host.m_iLanguageOffset = c.iLanguage;
    pipeline.m_sChannel[0].iSign = c.iSign;
    SelectUnit(0, c.iUnit);

    SingleShot(c.iRaw);

    const double dExpected = (c.iSign == 1 ? -1.0 : 1.0) * (static_cast<double>(c.iRaw) * Scale(c.iUnit));
    EXPECT_DOUBLE_EQ(dExpected, Values().dValueA);
    EXPECT_STREQ(c.pszText, paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);
}

INSTANTIATE_TEST_SUITE_P(Units, PipelineFormulaTest,
                         ::testing::Values(FormulaCase{UNIT_N_M, 0, 12500, 0, "2,50 N·m"},
                                           FormulaCase{UNIT_N_M, 1000, 12500, 0, "2.50 N·m"},
                                           FormulaCase{UNIT_LBF_IN, 0, 12500, 0, "22,13 lbf·in"},
                                           FormulaCase{UNIT_MN_M, 0, 12500, 0, "2500,00 mN·m"},
                                           FormulaCase{UNIT_ADU, 0, 12500, 0, "12500,00 ADU"},
                                           FormulaCase{UNIT_N_M, 0, -1, 0, "0,00 N·m"},
                                           FormulaCase{UNIT_N_M, 0, 12500, 1, "-2,50 N·m"}));

TEST_F(PipelineTest, DigitalInputOnChannelBIsTakenUnscaled)
{
    SensorStruct s = TorqueSensor();
    s.ucStatorType = 5;
    s.ucNoDigitalInput = 0;
    Connect(s);

    SingleShot(12500, 1);

    EXPECT_EQ(1.0, Values().dScaleB);
    EXPECT_EQ(1.0, Values().dValueB);
    EXPECT_STREQ("1 IN", paneB.m_astrText[CChannelPaneFields::FIELD_VALUE]);
}

TEST_F(PipelineTest, StreamValuesAreTheMeanOfTheNewestWindowWithMinimumAndMaximum)
{
    pipeline.m_sChannel[0].iMeanCode = 2; // window of 4
    StartRunning();
    const int aiRaw[] = {0, 400, 800, 1200, 1600};
    std::vector<double> window;
    for (const int iRaw : aiRaw)
    {
        Record(iRaw);
        window.push_back(static_cast<double>(iRaw) * Scale(UNIT_N_M));
        if (window.size() > 4)
            window.erase(window.begin());
        double dSum = 0.0;
        for (const double d : window)
            dSum += d;
        EXPECT_DOUBLE_EQ(dSum / static_cast<double>(window.size()), Values().dValueA) << "raw " << iRaw;
    }
    EXPECT_NEAR(0.20, Values().dValueA, 1e-12);
    EXPECT_EQ(0.0, Values().dMinA);
    EXPECT_NEAR(0.20, Values().dMaxA, 1e-12);
    EXPECT_STREQ("0,20 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MIN]);
    ASSERT_EQ(5u, host.m_pairs.size());
    EXPECT_EQ(Values().dValueA, host.m_pairs.back().first);
}

TEST_F(PipelineTest, PaneFieldIsWrittenOnlyWhenTheValueChangedItIsReadyAndTheCountdownIsZero)
{
    StartRunning();
    paneA.m_bThrottle = true;
    Record(5000);
    ASSERT_EQ(1, paneA.m_aiWrites[CChannelPaneFields::FIELD_VALUE]);

    Record(6000); // field blocked (its 100 ms run)
    paneA.m_abReady[CChannelPaneFields::FIELD_VALUE] = true;
    port.m_iDisplayCountdown = 3;
    Record(7000); // not this record of the stream
    EXPECT_EQ(1, paneA.m_aiWrites[CChannelPaneFields::FIELD_VALUE]);

    port.m_iDisplayCountdown = 0;
    Record(7000);
    EXPECT_EQ(2, paneA.m_aiWrites[CChannelPaneFields::FIELD_VALUE]);
    EXPECT_STREQ("1,40 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);

    paneA.m_abReady[CChannelPaneFields::FIELD_VALUE] = true;
    Record(7000); // unchanged
    EXPECT_EQ(2, paneA.m_aiWrites[CChannelPaneFields::FIELD_VALUE]);
}

// A single value asked for just after another (a single shot pressed right after the one that ends a write)
// is shown although its field was written less than 100 ms before: no record follows that would show it.
TEST_F(PipelineTest, ASingleValueIsShownWhileItsFieldIsBlocked)
{
    paneA.m_bThrottle = true;
    SingleShot(12500);
    SingleShot(5000);
    EXPECT_EQ(2, paneA.m_aiWrites[CChannelPaneFields::FIELD_VALUE]);
    EXPECT_STREQ("1,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);
}

TEST_F(PipelineTest, StreamFromTheEngineReachesThePanesAtTheRateOfTheCountdown)
{
    port.m_iDisplayCountdownReload = 10;
    panel.m_state.bRunning = 1;
    port.TerSend_SetAddress(1, 255);
    ASSERT_TRUE(port.COM_ZMCOMConfgStartMeasure(-1, true));
    CString strStream;
    port.TerSend_Ack(strStream, TRUE);
    for (int i = 0; i < 30; ++i)
    {
        const int iValue = 100 * (i + 1);
        for (const int iByte : {i, iValue >> 8, iValue & 0xFF, 0, 0})
            strStream += static_cast<char>(iByte);
    }
    port.COM_OnReceiveData(static_cast<UINT>(strStream.GetLength()),
                           reinterpret_cast<const BYTE*>(strStream.GetString()));

    EXPECT_EQ(30u, host.m_pairs.size());
    EXPECT_EQ(3, paneA.m_aiWrites[CChannelPaneFields::FIELD_VALUE]);
    EXPECT_STREQ("0,60 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);
}

TEST_F(PipelineTest, TarePressedTwiceTakesTheValueAsTareAndThenTakesItOff)
{
    SingleShot(12500);

    pipeline.m_sChannel[0].bTareOff = 0; // the pane's Tara button toggles first
    pipeline.OnTaraA();
    EXPECT_EQ(2.5, Values().dTareA);
    EXPECT_EQ(0.0, Values().dValueA);
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);
    EXPECT_STREQ("2,50 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_TARE]);

    pipeline.m_sChannel[0].bTareOff = 1;
    pipeline.OnTaraA();
    EXPECT_EQ(0.0, Values().dTareA);
    EXPECT_EQ(2.5, Values().dValueA);
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_TARE]);
}

// A run is under way from its start until its last records have come, also once it is stopped.
// During a run Tara takes the value shown as the tare at once: the step adds no sample to the averaging and
// hands no pair over.
TEST_F(PipelineTest, TaraDuringARunAddsNoSampleAndHandsNothingOver)
{
    pipeline.m_sChannel[0].iMeanCode = 1; // window of 2
    StartRunning();
    Record(10000);
    Record(15000);
    const size_t nPairs = host.m_pairs.size();

    pipeline.m_sChannel[0].bTareOff = 0;
    pipeline.OnTaraA();

    EXPECT_EQ(nPairs, host.m_pairs.size());
    EXPECT_EQ(2, pipeline.m_pMeanList[0]->GetFilled());
    EXPECT_DOUBLE_EQ(2.5, Values().dTareA);
    EXPECT_EQ(0.0, Values().dValueA);
    EXPECT_STREQ("2,50 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_TARE]);
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);

    pipeline.ResetMaxA();
    EXPECT_EQ(nPairs, host.m_pairs.size());
    EXPECT_EQ(0.0, Values().dMaxA);
}

// Between the Stop and the run's end the records that still come keep the tare the run had at its Stop:
// Tara and the maximum reset pressed then change nothing until the run has ended, and take effect then.
// A tare on at the Stop and pressed twice meanwhile ends on, taken anew from the value without a tare.
TEST_F(PipelineTest, TaraAndResetAfterTheStopWaitForTheRunsEnd)
{
    for (const bool bTareAtStop : {false, true})
    {
        SCOPED_TRACE(bTareAtStop ? "a tare at the stop" : "no tare at the stop");
        pipeline.m_sChannel[0].bTareOff = 1;
        pipeline.OnTaraA();
        StartRunning();
        Record(5000); // 1.00 N·m
        if (bTareAtStop)
        {
            pipeline.m_sChannel[0].bTareOff = 0;
            pipeline.OnTaraA();
        }
        const double dTare = Values().dTareA;
        Record(15000); // 3.00 N·m
        panel.OnBtnMeasureStop();
        panel.m_bRecordsToCome = true;
        for (int iPress = 0; iPress < (bTareAtStop ? 2 : 1); ++iPress)
        {
            pipeline.m_sChannel[0].bTareOff ^= 1;
            pipeline.OnTaraA();
        }
        pipeline.ResetMaxA();
        EXPECT_EQ(dTare, Values().dTareA);

        Record(10000); // 2.00 N·m
        EXPECT_DOUBLE_EQ(2.0 - dTare, host.m_pairs.back().first) << "recorded with the stop's tare";

        panel.m_bRecordsToCome = false;
        pipeline.TakeDeferredPaneCommands();
        EXPECT_DOUBLE_EQ(2.0, Values().dTareA);
        EXPECT_STREQ("2,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_TARE]);
        EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);
        EXPECT_EQ(0.0, Values().dMaxA) << "the maximum reset: the present value";
        pipeline.TakeDeferredPaneCommands();
        EXPECT_DOUBLE_EQ(2.0, Values().dTareA) << "taken once";
    }
}

// Pane commands pressed between the Stop and the run's end are taken in the order they were pressed, as they
// would have been taken at once: a maximum reset before a Tara keeps the value before the tare as the
// maximum, one after it takes the value net of the new tare.
TEST_F(PipelineTest, PaneCommandsAfterTheStopAreTakenInTheOrderPressed)
{
    for (const bool bResetFirst : {true, false})
    {
        SCOPED_TRACE(bResetFirst ? "reset, then Tara" : "Tara, then reset");
        pipeline.m_sChannel[0].bTareOff = 1;
        pipeline.OnTaraA();
        StartRunning();
        pipeline.ResetRunExtremes();
        Record(15000); // 3.00 N·m
        Record(10000); // 2.00 N·m
        panel.OnBtnMeasureStop();
        panel.m_bRecordsToCome = true;
        const auto tara = [&]
        {
            pipeline.m_sChannel[0].bTareOff = 0;
            pipeline.OnTaraA();
        };
        bResetFirst ? pipeline.ResetMaxA() : tara();
        bResetFirst ? tara() : pipeline.ResetMaxA();
        panel.m_bRecordsToCome = false;
        pipeline.TakeDeferredPaneCommands();

        EXPECT_DOUBLE_EQ(2.0, Values().dTareA);
        EXPECT_DOUBLE_EQ(bResetFirst ? 2.0 : 0.0, Values().dMaxA);
    }
}

// The extremes a run is judged by are those of its own records: a maximum reset or a Tara between its start
// and its first record leaves them unset (the value shown then is one from before the run), and the records
// that follow, all below the condition's lower limit, fail it.
TEST_F(PipelineTest, APaneCommandBeforeARunsFirstRecordTakesNoValueIntoItsExtremes)
{
    CMeasurementResult::Conditions conditions;
    conditions.abSet[0] = true;
    conditions.aiMeasurand[0] = 0;
    conditions.astrLimit[0] = "0,5";
    conditions.astrLimit[1] = "0,75";
    for (const bool bTara : {false, true})
    {
        SCOPED_TRACE(bTara ? "Tara" : "maximum reset");
        pipeline.m_sChannel[0].bTareOff = 1;
        pipeline.OnTaraA();
        SingleShot(3250); // 0.65 N·m, within the limits
        StartRunning();
        pipeline.ResetRunExtremes();
        if (bTara)
        {
            pipeline.m_sChannel[0].bTareOff = 0;
            pipeline.OnTaraA();
        }
        else
            pipeline.ResetMaxA();
        EXPECT_EQ(MeasuredValuesStruct::NO_MAXIMUM, Values().dMaxA);
        EXPECT_EQ(1e99, Values().dMinA);

        const double dTare = Values().dTareA;
        Record(500);  // 0.10 N·m
        Record(1500); // 0.30 N·m
        EXPECT_DOUBLE_EQ(0.3 - dTare, Values().dMaxA);
        EXPECT_DOUBLE_EQ(0.1 - dTare, Values().dMinA);
        const CMeasurementResult result = CMeasurementResult::Judge(Values(), conditions, {true, true});
        EXPECT_EQ(CMeasurementResult::Verdict::Fail, result.GetCondition(0).eVerdict);
        EXPECT_FALSE(result.IsPass());
        panel.OnBtnMeasureStop();
    }
}

// From a run's start until its first record its extremes are unset, and their fields show the value in their
// place, as after a reset outside a run: at once (a field just written, the countdown running), and after a
// reset or a Tara pressed then; never the run before's extremes. The first record sets them.
TEST_F(PipelineTest, TheExtremesBeforeARunsFirstRecordShowTheValueNotAnEarlierRuns)
{
    StartRunning();
    pipeline.ResetRunExtremes();
    Record(15000); // 3.00 N·m
    Record(5000);  // 1.00 N·m
    panel.OnBtnMeasureStop();
    SingleShot(10000); // 2.00 N·m
    ASSERT_STREQ("3,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
    ASSERT_STREQ("1,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MIN]);

    paneA.m_bThrottle = true;
    paneA.m_abReady[CChannelPaneFields::FIELD_MAX] = false;
    StartRunning();
    port.m_iDisplayCountdown = 5;
    pipeline.ResetRunExtremes();
    EXPECT_STREQ("2,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
    EXPECT_STREQ("2,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MIN]);

    paneA.m_bThrottle = false;
    for (int iField = 0; iField < 4; ++iField)
        paneA.m_abReady[iField] = true;
    pipeline.ResetMaxA();
    EXPECT_STREQ("2,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
    port.m_iDisplayCountdown = 0;
    pipeline.m_sChannel[0].bTareOff = 0;
    pipeline.OnTaraA();
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]) << "the value, net of the tare";
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MIN]);
    EXPECT_EQ(MeasuredValuesStruct::NO_MAXIMUM, Values().dMaxA);

    Record(17500); // 3.50 N·m, 1.50 N·m net
    EXPECT_STREQ("1,50 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
    EXPECT_STREQ("1,50 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MIN]);
}

TEST_F(PipelineTest, MaximumResetWithoutARunMakesTheCurrentValueTheMaximumAtOnce)
{
    SingleShot(12500);
    SingleShot(5000);
    ASSERT_EQ(2.5, Values().dMaxA);

    pipeline.ResetMaxA();

    EXPECT_EQ(1.0, Values().dMaxA);
    EXPECT_EQ(1.0, Values().dValueA);
    EXPECT_STREQ("1,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
    EXPECT_EQ(1.0, Values().dMinA);
}

TEST_F(PipelineTest, LanguageRefreshKeepsMinimumAndMaximumWhileASettingsRefreshStartsThemAnew)
{
    SingleShot(12500);
    SingleShot(5000);

    host.m_iLanguageOffset = 1000;
    pipeline.ProcessMeasuredValues(CValuePipeline::REASON_LANGUAGE);
    EXPECT_STREQ("2.50 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
    EXPECT_STREQ("1.00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MIN]);
    EXPECT_STREQ("1.00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_VALUE]);
    EXPECT_EQ(2.5, Values().dMaxA);

    pipeline.ProcessMeasuredValues(CValuePipeline::REASON_REFRESH);
    EXPECT_EQ(1.0, Values().dMaxA);
    EXPECT_STREQ("1.00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
}

TEST_F(PipelineTest, InitialisationValueResetsTheMarksAndShowsAllFieldsWithoutHandOver)
{
    SetRaw(12500, -5000);
    pipeline.ProcessMeasuredValues(CValuePipeline::REASON_INIT);

    EXPECT_EQ(2.5, Values().dValueA);
    EXPECT_EQ(-1.0, Values().dMinB);
    EXPECT_STREQ("-1,00 N·m", paneB.m_astrText[CChannelPaneFields::FIELD_MAX]);
    EXPECT_STREQ("0,00 N·m", paneB.m_astrText[CChannelPaneFields::FIELD_TARE]);
    EXPECT_TRUE(host.m_pairs.empty());
}

TEST_F(PipelineTest, LanguageRefreshBeforeAnyValueShowsNoResetMark)
{
    port.COM_ResetMeasuredValues();
    pipeline.ProcessMeasuredValues(CValuePipeline::REASON_LANGUAGE);
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MIN]);
    EXPECT_STREQ("0,00 N·m", paneA.m_astrText[CChannelPaneFields::FIELD_MAX]);
}

TEST_F(PipelineTest, NothingIsProcessedBeforeThePanesAreAttached)
{
    pipeline.Attach(host, &settings, &panel, &paneA, nullptr, &diagram);
    SingleShot(12500);
    EXPECT_TRUE(host.m_pairs.empty());
    EXPECT_EQ(0, paneA.Writes());
}
