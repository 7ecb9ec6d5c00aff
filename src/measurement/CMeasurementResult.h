// The pass/fail result of one measurement: which conditions were set when it was judged, the value and
// channel each was judged by, and each verdict. The operator panel takes it once, when the measurement is
// judged at its stop, and clears it at the start; the main frame keeps it with the measurement's output
// format, and the light, the result line and a manual save show it, whatever the settings page holds later.
// A condition whose channel received no value is not judged, and a measurement is a pass only when every
// condition set at its judgement was judged and held.
#pragma once

#include "framework/CString.h"
#include "measurement/CValidation_IO_NIO.h"

class CMeasurementFormat;
struct MeasuredValuesStruct;

class CMeasurementResult
{
public:
    enum class Verdict
    {
        NotSet,    // no limit text at the judgement
        NotJudged, // set, and no value of its channel was compared
        Pass,
        Fail,
    };
    struct Condition
    {
        Verdict eVerdict = Verdict::NotSet;
        IONIOComparedValue compared; // the value judged and its channel's string id, when judged
    };
    // The conditions as the settings page holds them.
    struct Conditions
    {
        bool abSet[2] = {false, false};
        int aiMeasurand[2] = {-2, -2}; // 0 channel A, 1 channel B
        CString astrLimit[4];          // lower 1, upper 1, lower 2, upper 2, as typed
    };

    // The measurement of these maxima judged by the conditions.
    static CMeasurementResult Judge(const MeasuredValuesStruct& values, const Conditions& conditions);

    bool IsJudged() const { return m_bJudged; }
    bool HasConditionSet() const;
    // IO: judged with values, and every condition set then judged and held.
    bool IsPass() const;
    // Red when a condition failed, green when every condition set passed, else grey (not evaluated).
    int GetLight() const;
    // The result line's columns after the stop's date and time: value, unit and verdict of each condition
    // (" -" three times for one not set or not judged), then the overall verdict, each followed by the
    // format's separator.
    CString FormatColumns(const CMeasurementFormat& format) const;

    Condition m_condition[2];

private:
    bool m_bJudged = false;
    bool m_bValues = false;
};
