#include "measurement/CMeasurementResult.h"

#include "measurement/CMeasurementFormat.h"
#include "protocol/MeasuredValuesStruct.h"

#include <algorithm>

CMeasurementResult CMeasurementResult::Judge(const MeasuredValuesStruct& values, const Conditions& conditions,
                                             const Run& run)
{
    CMeasurementResult result;
    result.m_bJudged = true;
    // A unit change outside a run sets the maxima from the present value: values came if records came.
    result.m_bValues = run.bValuesRecorded;
    result.m_bEndedWell = run.bEndedWell;
    // The limits of a condition not set are not compared. A run cut short broke an upper limit with a value
    // it recorded, but a lower limit its values have not reached yet was not shown to fail: that one is left
    // out.
    const auto limit = [&](int i)
    {
        const bool bLower = i % 2 == 0;
        return conditions.abSet[i / 2] && (run.bEndedWell || !bLower) ? conditions.astrLimit[i] : CString();
    };
    IONIOResultPair pair;
    IONIOComparedValue compared[2];
    CValidation_IO_NIO().Execute(&pair, &values, conditions.aiMeasurand[0], conditions.aiMeasurand[1],
                                 limit(0), limit(1), limit(2), limit(3), 0, compared);
    const BYTE abHeld[2] = {pair.bCondition1, pair.bCondition2};
    for (int i = 0; i < 2; ++i)
    {
        if (!conditions.abSet[i])
            continue;
        Condition& c = result.m_condition[i];
        const bool bCompared = run.bValuesRecorded && compared[i].iChannelStringId != 0 &&
                               compared[i].dValue != MeasuredValuesStruct::NO_MAXIMUM;
        // A limit broken is broken by a value the run gave; one held so far says nothing of a run cut short.
        if (!bCompared || (abHeld[i] && !run.bEndedWell))
        {
            c.eVerdict = Verdict::NotJudged;
            continue;
        }
        c.compared = compared[i];
        c.eVerdict = abHeld[i] ? Verdict::Pass : Verdict::Fail;
    }
    return result;
}

bool CMeasurementResult::HasConditionSet() const
{
    return std::any_of(std::begin(m_condition), std::end(m_condition),
                       [](const Condition& c) { return c.eVerdict != Verdict::NotSet; });
}

bool CMeasurementResult::IsPass() const
{
    return m_bJudged && m_bValues && m_bEndedWell &&
           std::all_of(std::begin(m_condition), std::end(m_condition),
                       [](const Condition& c)
                       { return c.eVerdict == Verdict::NotSet || c.eVerdict == Verdict::Pass; });
}

int CMeasurementResult::GetLight() const
{
    const auto any = [&](Verdict e)
    {
        return std::any_of(std::begin(m_condition), std::end(m_condition),
                           [e](const Condition& c) { return c.eVerdict == e; });
    };
    if (any(Verdict::Fail))
        return IONIO_FAIL;
    return HasConditionSet() && IsPass() ? IONIO_PASS : IONIO_NOT_EVALUATED;
}

CString CMeasurementResult::FormatColumns(const CMeasurementFormat& format) const
{
    const CString& S = format.m_strSeparator;
    CString strColumns;
    for (const Condition& c : m_condition)
    {
        const int iChannel = CMeasurementFormat::ChannelOfStringId(c.compared.iChannelStringId);
        if ((c.eVerdict != Verdict::Pass && c.eVerdict != Verdict::Fail) || iChannel < 0)
        {
            strColumns += " -" + S + " -" + S + " -" + S;
            continue;
        }
        strColumns += format.FormatFileValue(c.compared.dValue, c.compared.iChannelStringId) + S +
                      format.m_channel[iChannel].strUnit + S + (c.eVerdict == Verdict::Pass ? "IO" : "NIO") +
                      S;
    }
    return strColumns + (IsPass() ? "IO" : "NIO") + S;
}
