// A measurement's pass/fail result as judged at its stop: the verdict of each condition set then, the
// overall verdict, the light, and the columns of the result line in the measurement's format. A condition
// whose channel received no value is not judged, and such a measurement is never a pass; nor is one cut
// short, whose conditions keep only the failures they saw.
#include "measurement/CMeasurementResult.h"

#include "measurement/CMeasurementFormat.h"
#include "protocol/Language.h"
#include "protocol/MeasuredValuesStruct.h"

#include <gtest/gtest.h>

namespace
{
constexpr double NONE = MeasuredValuesStruct::NO_MAXIMUM;

constexpr CMeasurementResult::Run ENDED_WELL = {true, true};
constexpr CMeasurementResult::Run NO_RECORD = {false, true};
constexpr CMeasurementResult::Run CUT_SHORT = {true, false};

struct ResultCase
{
    const char* pszName;
    CMeasurementResult::Run run;
    double dMaxA;
    double dMaxB;
    // Per condition: its measurand (-1: not set), lower and upper limit.
    int aiMeasurand[2];
    const char* apszLimit[4];
    const char* pszColumns;
    int iLight;
};

// Channel A in N·m with 2 decimals, channel B in kN with 3, German numbers, ";" between columns.
CMeasurementFormat Format()
{
    CMeasurementFormat format;
    format.m_channel[0] = {"N\xB7m", 2};
    format.m_channel[1] = {"kN", 3};
    format.m_iFileLanguage = LANGUAGE_GERMAN;
    format.m_strSeparator = ";";
    return format;
}
} // namespace

TEST(MeasurementResult, EachConditionSetIsJudgedByItsChannelsValueAndOnlyAllJudgedAndHeldPass)
{
    const ResultCase cases[] = {
        {"condition 1 holds",
         ENDED_WELL,
         0.7,
         0.1,
         {0, -1},
         {"0", "1", "", ""},
         "0,70;N\xB7m;IO; -; -; -;IO;",
         IONIO_PASS},
        {"condition 1 fails",
         ENDED_WELL,
         0.7,
         0.1,
         {0, -1},
         {"0", "0,5", "", ""},
         "0,70;N\xB7m;NIO; -; -; -;NIO;",
         IONIO_FAIL},
        {"no value received",
         NO_RECORD,
         NONE,
         NONE,
         {0, -1},
         {"0", "100", "", ""},
         " -; -; -; -; -; -;NIO;",
         IONIO_NOT_EVALUATED},
        {"no value of the condition's channel",
         ENDED_WELL,
         0.7,
         NONE,
         {-1, 1},
         {"", "", "0", "1"},
         " -; -; -; -; -; -;NIO;",
         IONIO_NOT_EVALUATED},
        {"no condition set",
         ENDED_WELL,
         0.7,
         0.1,
         {-1, -1},
         {"", "", "", ""},
         " -; -; -; -; -; -;IO;",
         IONIO_NOT_EVALUATED},
        {"no condition and no value",
         NO_RECORD,
         NONE,
         NONE,
         {-1, -1},
         {"", "", "", ""},
         " -; -; -; -; -; -;NIO;",
         IONIO_NOT_EVALUATED},
        {"condition 2 on B fails",
         ENDED_WELL,
         0.7,
         2.5,
         {0, 1},
         {"0", "1", "", "2"},
         "0,70;N\xB7m;IO;2,500;kN;NIO;NIO;",
         IONIO_FAIL},
        {"maxima set, no record (a Tara before the first)",
         NO_RECORD,
         0.3,
         NONE,
         {0, -1},
         {"0", "0,75", "", ""},
         " -; -; -; -; -; -;NIO;",
         IONIO_NOT_EVALUATED},
        {"cut short, the condition held so far",
         CUT_SHORT,
         0.3,
         0.1,
         {0, -1},
         {"0", "0,75", "", ""},
         " -; -; -; -; -; -;NIO;",
         IONIO_NOT_EVALUATED},
        {"cut short, the condition failed",
         CUT_SHORT,
         0.9,
         0.1,
         {0, 1},
         {"0", "0,75", "0", "1"},
         "0,90;N\xB7m;NIO; -; -; -;NIO;",
         IONIO_FAIL},
        {"cut short below the lower limit, which later values may reach",
         CUT_SHORT,
         1.42,
         0.1,
         {0, 1},
         {"2", "100", "0,5", ""},
         " -; -; -; -; -; -;NIO;",
         IONIO_NOT_EVALUATED},
        {"cut short, the upper limit exceeded while the other condition's lower one is not reached",
         CUT_SHORT,
         0.9,
         0.1,
         {0, 1},
         {"0", "0,75", "0,5", "1"},
         "0,90;N·m;NIO; -; -; -;NIO;",
         IONIO_FAIL},
        {"cut short, no condition",
         CUT_SHORT,
         0.7,
         0.1,
         {-1, -1},
         {"", "", "", ""},
         " -; -; -; -; -; -;NIO;",
         IONIO_NOT_EVALUATED},
        {"condition 2 alone, a lower limit",
         ENDED_WELL,
         0.7,
         2.5,
         {-1, 1},
         {"", "", "1", ""},
         " -; -; -;2,500;kN;IO;IO;",
         IONIO_PASS},
    };
    const CMeasurementFormat format = Format();
    for (const ResultCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        MeasuredValuesStruct values;
        values.dMaxA = c.dMaxA;
        values.dMaxB = c.dMaxB;
        CMeasurementResult::Conditions conditions;
        for (int i = 0; i < 2; ++i)
        {
            conditions.abSet[i] = c.aiMeasurand[i] >= 0;
            conditions.aiMeasurand[i] = c.aiMeasurand[i] >= 0 ? c.aiMeasurand[i] : -2;
        }
        for (int i = 0; i < 4; ++i)
            conditions.astrLimit[i] = c.apszLimit[i];
        const CMeasurementResult result = CMeasurementResult::Judge(values, conditions, c.run);
        EXPECT_TRUE(result.IsJudged());
        EXPECT_STREQ(c.pszColumns, result.FormatColumns(format));
        EXPECT_EQ(c.iLight, result.GetLight());
        EXPECT_EQ(c.aiMeasurand[0] >= 0 || c.aiMeasurand[1] >= 0, result.HasConditionSet());
    }
}

// Cleared at a start and never judged (a run that ended without its stop): nothing set, and no pass.
TEST(MeasurementResult, ANeverJudgedResultIsNoPass)
{
    const CMeasurementResult result;
    EXPECT_FALSE(result.IsJudged());
    EXPECT_FALSE(result.HasConditionSet());
    EXPECT_FALSE(result.IsPass());
    EXPECT_EQ(IONIO_NOT_EVALUATED, result.GetLight());
    EXPECT_STREQ(" -; -; -; -; -; -;NIO;", result.FormatColumns(Format()));
}
