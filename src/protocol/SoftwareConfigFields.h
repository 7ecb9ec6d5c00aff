// The fields of the software-configuration block (number 3) in a sensor record, in the order its writer and
// its reader take them: the one list that every copy, write, read and store of these fields goes through.
#pragma once

#include "protocol/SensorStruct.h"

#include <tuple>

// References to the fields of sSensor (const references for a const record).
template <class Sensor> auto SoftwareConfigFields(Sensor& s)
{
    return std::tie(s.ucSwCfg7, s.dSwScaleA, s.dSwScaleB, s.strSwUnitA, s.strSwUnitB, s.ucUnitA, s.ucUnitB,
                    s.ucDecimalsA, s.ucDecimalsB, s.ucMeanCodeA, s.ucMeanCodeB, s.ucSignA, s.ucSignB,
                    s.ucSwScalingA, s.ucSwScalingB, s.iAveragingCount, s.iMeasuringRateCode, s.ucDisplayA,
                    s.ucDisplayB);
}

// The channels' shown bytes: what a setting asked for without the sensor's block carries.
template <class Sensor> auto SoftwareConfigShownFields(Sensor& s)
{
    return std::tie(s.ucDisplayA, s.ucDisplayB);
}
