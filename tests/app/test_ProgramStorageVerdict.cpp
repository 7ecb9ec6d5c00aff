// A result file's verdicts are those of the measurement it stands for: a measurement that received no
// value, or that was cut short by a loss of its sensor or of its values, is not written as passed (a
// condition of it fails only by an upper limit its values exceeded), and a condition switched off or on after
// the measurement's stop changes nothing of what was judged at the stop. IO/NIO results are stored
// automatically in one file; condition 1 names channel A.
#include "LightColour.h"
#include "ProgramStorageFixture.h"

#include "resources/resource.h"

#include <algorithm>

using namespace program_storage;

namespace
{
enum class VerdictCase
{
    NoValueAfterAJudgedOne,       // a measurement judged IO, then one whose stream sends no record
    NoValueFromAFreshStart,       // the first measurement since the start sends no record
    FailingConditionOffAfterStop, // failing (NIO), switched off after the Stop, before the files are written
    ConditionOnAfterTheEndSaved,  // switched on after the end with limits the values fail, then File > Save
    CablePulledPartway,           // limits the whole ramp passes, the sensor's cable pulled during the run
    ValuesStoppedPartway,         // the same, the sensor's records stop during the run
    OperatorStopPartway,          // the same, stopped by the operator
    CablePulledBelowLowerLimit,   // pulled before the ramp has reached the lower limit
    CablePulledAboveUpperLimit    // pulled after the ramp has exceeded the upper limit
};

struct VerdictRow
{
    const char* pszName;
    VerdictCase eCase;
    // Condition 1's limits (none: no condition before the measurement).
    const char* pszLower = "0";
    const char* pszUpper = "100";
};

void PrintTo(const VerdictRow& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

} // namespace

class ProgramStorageVerdictTest : public ProgramStorageTest, public ::testing::WithParamInterface<VerdictRow>
{
protected:
    void SetUp() override
    {
        ProgramStorageTest::SetUp();
        m_strFolder = std::string(ROOT) + "\\Verdict" + GetParam().pszName;
        RemoveFolder(m_strFolder);
        m_strResults = m_strFolder + "\\ERG.csv";
    }
    // The result file once the program has closed it (it holds it open without sharing until then).
    std::string FinishedResults(size_t nLines)
    {
        std::string strText;
        EXPECT_TRUE(m_program.WaitFor("the result line", 15000,
                                      [&]
                                      {
                                          strText = ReadWholeFile(m_strResults);
                                          return VerdictLines(strText).size() >= nLines;
                                      }))
            << m_program.LastError();
        return strText;
    }
    // Condition 1 not judged, condition 2 not set, and the part not passed.
    static void ExpectNotJudged(const std::vector<std::string>& verdict)
    {
        const std::vector<std::string> notJudged(verdict.begin() + 2, verdict.begin() + 8);
        EXPECT_EQ(notJudged, std::vector<std::string>(6, " -")) << Joined(verdict);
        EXPECT_EQ(verdict[8], "NIO") << Joined(verdict);
    }

    // A ramp within the limits measured until iRecords records have come, then ended by eCase.
    void MeasurePartway(VerdictCase eCase, int iRecords)
    {
        ASSERT_TRUE(ShowPanel()) << m_program.LastError();
        ASSERT_TRUE(m_sim.ClearLog());
        ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
        ASSERT_TRUE(WaitForRecords(iRecords)) << m_program.LastError();
        switch (eCase)
        {
            case VerdictCase::CablePulledPartway:
                ASSERT_TRUE(m_sim.Unplug());
                ASSERT_TRUE(m_program.WaitForText(m_hStatusBar, LangText(IDS_STATUS_DISCONNECTED)))
                    << m_program.LastError();
                break;
            case VerdictCase::ValuesStoppedPartway:
                ASSERT_TRUE(m_sim.Command(R"({"cmd": "end_stream"})"));
                ASSERT_NO_FATAL_FAILURE(AnswerMessage(LangText(IDS_PROTOCOL_ERROR)));
                break;
            default:
                ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
                break;
        }
    }
    // The pass/fail light's colour, set at the judgement (before the result line is written).
    Light LightShown()
    {
        HWND hLight = Control(BAR_LIGHT);
        EXPECT_TRUE(CProgramHarness::IsVisible(hLight));
        return LightAtCentre(hLight);
    }

    std::string m_strResults;
};

TEST_P(ProgramStorageVerdictTest, TheResultLineSaysWhatTheMeasurementWasJudged)
{
    const VerdictCase eCase = GetParam().eCase;
    ASSERT_TRUE(m_sim.SetRamp('A', 1000, 10)); // 1.00 N·m, rising 0.01 N·m a record
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    if (eCase != VerdictCase::ConditionOnAfterTheEndSaved)
    {
        ASSERT_NO_FATAL_FAILURE(SetCondition(GetParam().pszLower, GetParam().pszUpper));
    }
    ASSERT_TRUE(ShowDocumentation()) << m_program.LastError();
    if (eCase == VerdictCase::FailingConditionOffAfterStop)
    {
        // The rows wait for the worker's first tick, 3 s after the first values: so does the result line.
        ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_MW_AUTO, IDS_DOCU_STORAGE_ONE_FILE, m_strFolder));
    }
    ASSERT_NO_FATAL_FAILURE(ChooseStorage(IDC_DOCU_IONIO_AUTO, IDS_DOCU_STORAGE_ONE_FILE, m_strFolder));

    switch (eCase)
    {
        case VerdictCase::NoValueAfterAJudgedOne:
        {
            ASSERT_NO_FATAL_FAILURE(Measure());
            ASSERT_NO_FATAL_FAILURE(MeasureWithoutValues());
            const auto verdicts = VerdictLines(FinishedResults(2));
            ASSERT_EQ(verdicts.size(), 2u) << ReadWholeFile(m_strResults);
            EXPECT_EQ(verdicts[0][4], "IO") << Joined(verdicts[0]);
            EXPECT_EQ(verdicts[0][8], "IO") << Joined(verdicts[0]);
            ExpectNotJudged(verdicts[1]);
            break;
        }
        case VerdictCase::NoValueFromAFreshStart:
        {
            ASSERT_NO_FATAL_FAILURE(MeasureWithoutValues());
            const auto verdicts = VerdictLines(FinishedResults(1));
            ASSERT_EQ(verdicts.size(), 1u) << ReadWholeFile(m_strResults);
            ExpectNotJudged(verdicts[0]);
            break;
        }
        case VerdictCase::FailingConditionOffAfterStop:
        {
            ASSERT_TRUE(ShowPanel()) << m_program.LastError();
            ASSERT_TRUE(m_sim.ClearLog());
            ASSERT_TRUE(ClickEnabled(IDC_PANEL_START)) << m_program.LastError();
            ASSERT_TRUE(WaitForRecords(40)) << m_program.LastError();
            const long long llHeader = FileSize(m_strResults);
            ASSERT_GT(llHeader, 0) << "the header written at the start";
            ASSERT_TRUE(m_program.Click(Control(IDC_PANEL_STOP))) << m_program.LastError();
            ASSERT_TRUE(WaitForLog("the stop at the sensor", "\"event\": \"stream_stop\""))
                << m_program.LastError();
            ASSERT_TRUE(ShowSettings()) << m_program.LastError();
            ASSERT_TRUE(m_program.Click(Control(IDC_ADJ_CONDITION1_ON))) << m_program.LastError();
            ASSERT_TRUE(
                m_program.WaitFor("the condition off", CProgramHarness::DEFAULT_TIMEOUT_MS,
                                  [&] { return CProgramHarness::GetText(Control(IDC_ADJ_UPPER1)).empty(); }));
            ASSERT_EQ(FileSize(m_strResults), llHeader) << "the result line was written before the change";
            const auto verdicts = VerdictLines(FinishedResults(1));
            ASSERT_EQ(verdicts.size(), 1u) << ReadWholeFile(m_strResults);
            EXPECT_GT(ParseValue(verdicts[0][2]), 0.5) << Joined(verdicts[0]);
            EXPECT_EQ(verdicts[0][3], "N\xB7m");
            EXPECT_EQ(verdicts[0][4], "NIO") << Joined(verdicts[0]);
            EXPECT_EQ(verdicts[0][8], "NIO") << Joined(verdicts[0]);
            break;
        }
        case VerdictCase::ConditionOnAfterTheEndSaved:
        {
            ASSERT_NO_FATAL_FAILURE(Measure());
            ASSERT_NO_FATAL_FAILURE(SetCondition("0", "0,5"));
            const std::string strSaved = m_strFolder + "\\saved.csv";
            ASSERT_NO_FATAL_FAILURE(SaveAs(ID_FILE_SAVE_MEASURED_VALUES, strSaved));
            // Readable once the program has closed it, after its last line.
            std::string strText;
            ASSERT_TRUE(WaitForEndText(strSaved, strText)) << m_program.LastError();
            EXPECT_EQ(strText.find(Text(IDS_IONIO_TEST_1)), std::string::npos) << "no result header";
            EXPECT_TRUE(VerdictLines(strText).empty()) << strText;
            // The measurement's own line: no condition was set.
            const auto verdicts = VerdictLines(ReadWholeFile(m_strResults));
            ASSERT_EQ(verdicts.size(), 1u) << ReadWholeFile(m_strResults);
            EXPECT_EQ(std::vector<std::string>(verdicts[0].begin() + 2, verdicts[0].begin() + 8),
                      std::vector<std::string>(6, " -"))
                << Joined(verdicts[0]);
            EXPECT_EQ(verdicts[0][8], "IO") << "values and no condition: " << Joined(verdicts[0]);
            break;
        }
        case VerdictCase::CablePulledPartway:
        case VerdictCase::ValuesStoppedPartway:
        case VerdictCase::CablePulledBelowLowerLimit:
        {
            // Cut short at about 1.40 N·m: the condition held so far, or whose lower limit the values have
            // not reached yet, is not judged, and the part not passed.
            ASSERT_NO_FATAL_FAILURE(MeasurePartway(
                eCase == VerdictCase::ValuesStoppedPartway ? eCase : VerdictCase::CablePulledPartway, 40));
            const auto verdicts = VerdictLines(FinishedResults(1));
            ASSERT_EQ(verdicts.size(), 1u) << ReadWholeFile(m_strResults);
            ExpectNotJudged(verdicts[0]);
            EXPECT_EQ(LightShown(), Light::GREY);
            break;
        }
        case VerdictCase::CablePulledAboveUpperLimit:
        {
            // The ramp passed 1.20 N·m before the pull at about 1.40 N·m: the limit its values broke fails.
            ASSERT_NO_FATAL_FAILURE(MeasurePartway(VerdictCase::CablePulledPartway, 40));
            const auto verdicts = VerdictLines(FinishedResults(1));
            ASSERT_EQ(verdicts.size(), 1u) << ReadWholeFile(m_strResults);
            EXPECT_GT(ParseValue(verdicts[0][2]), 1.2) << Joined(verdicts[0]);
            EXPECT_EQ(verdicts[0][3], "N\xB7m") << Joined(verdicts[0]);
            EXPECT_EQ(verdicts[0][4], "NIO") << Joined(verdicts[0]);
            EXPECT_EQ(verdicts[0][8], "NIO") << Joined(verdicts[0]);
            EXPECT_EQ(LightShown(), Light::RED);
            break;
        }
        case VerdictCase::OperatorStopPartway:
        {
            ASSERT_NO_FATAL_FAILURE(MeasurePartway(eCase, 40));
            const auto verdicts = VerdictLines(FinishedResults(1));
            ASSERT_EQ(verdicts.size(), 1u) << ReadWholeFile(m_strResults);
            EXPECT_EQ(verdicts[0][4], "IO") << Joined(verdicts[0]);
            EXPECT_EQ(verdicts[0][8], "IO") << Joined(verdicts[0]);
            EXPECT_EQ(LightShown(), Light::GREEN);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, ProgramStorageVerdictTest,
    ::testing::Values(
        VerdictRow{"NoValueAfterAJudgedOne", VerdictCase::NoValueAfterAJudgedOne},
        VerdictRow{"NoValueFromAFreshStart", VerdictCase::NoValueFromAFreshStart},
        VerdictRow{"FailingConditionOffAfterStop", VerdictCase::FailingConditionOffAfterStop, "0", "0,5"},
        VerdictRow{"ConditionOnAfterTheEndSaved", VerdictCase::ConditionOnAfterTheEndSaved},
        VerdictRow{"CablePulledPartway", VerdictCase::CablePulledPartway},
        VerdictRow{"ValuesStoppedPartway", VerdictCase::ValuesStoppedPartway},
        VerdictRow{"OperatorStopPartway", VerdictCase::OperatorStopPartway},
        VerdictRow{"CablePulledBelowLowerLimit", VerdictCase::CablePulledBelowLowerLimit, "2", "100"},
        VerdictRow{"CablePulledAboveUpperLimit", VerdictCase::CablePulledAboveUpperLimit, "0", "1,2"}),
    [](const ::testing::TestParamInfo<VerdictRow>& info) { return std::string(info.param.pszName); });
