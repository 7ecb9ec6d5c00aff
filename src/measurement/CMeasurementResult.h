// The pass/fail result of one measurement: which conditions were set when it was judged, the value and
// channel each was judged by, and each verdict. The operator panel takes it once, when the measurement is
// judged at its stop, and clears it at the start; the main frame keeps it with the measurement's output
// format, and the light, the result line and a manual save show it, whatever the settings page holds later.
// A condition whose channel received no value is not judged, and a measurement is a pass only when it
// recorded values, ended well, and every condition set at its judgement was judged and held. A measurement
// cut short (its sensor lost, its values stopped) keeps the failures its values showed, an upper limit
// exceeded; a condition that held on the values so far, or whose lower limit they had not reached yet, was
// not shown to hold or to fail and is not judged.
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
        NotJudged, // set, and no value of its channel was compared, or the run was cut short before it failed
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
    // What the run gave to be judged.
    struct Run
    {
        bool bValuesRecorded = false; // it recorded at least one value pair
        bool bEndedWell = true;       // neither its sensor nor its values were lost before its stop
    };

    // The measurement of these maxima judged by the conditions.
    static CMeasurementResult Judge(const MeasuredValuesStruct& values, const Conditions& conditions,
                                    const Run& run);

    bool IsJudged() const { return m_bJudged; }
    bool HasConditionSet() const;
    // IO: judged with values, ended well, and every condition set then judged and held.
    bool IsPass() const;
    // Red when a condition failed, green when the measurement passed with a condition set, else grey.
    int GetLight() const;
    const Condition& GetCondition(int iCondition) const { return m_condition[iCondition & 1]; }
    // The result line's columns after the stop's date and time: value, unit and verdict of each condition
    // (" -" three times for one not set or not judged), then the overall verdict, each followed by the
    // format's separator.
    CString FormatColumns(const CMeasurementFormat& format) const;

private:
    Condition m_condition[2];
    bool m_bJudged = false;
    bool m_bValues = false;
    bool m_bEndedWell = false;
};
