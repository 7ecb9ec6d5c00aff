// A software-configuration write still pending at exit, as the frame stores it (116 bytes, little-endian):
// its state, whether it carries all fields or only the channels' shown bytes, the sensor it is meant for (its
// serial number; for one whose serial number reads 0, the port it was on and its kind), the fields in the
// block's order (SoftwareConfigFields), and the three check ints.
#pragma once

#include "framework/AfxWin32.h"

#include <cstddef>
#include <cstdint>

// The fields' bytes: bytes and ints as they are, doubles as 8 bytes, the unit texts as 5 characters (the
// block's width).
constexpr UINT SOFTWARE_CONFIG_STORED_BYTES = 47;
constexpr UINT STORED_PORT_NAME_BYTES = 32;

struct PendingSoftwareConfigStruct
{
    int32_t iState;
    BYTE bAllFields;
    BYTE ucStatorType;
    BYTE ucTypeClassA;
    BYTE ucTypeClassB;
    uint32_t ulSerialNo;
    int32_t iStHeaderNo;
    int32_t iRangeCodeA;
    int32_t iRangeCodeB;
    // The port's name, zero-filled.
    char szPort[STORED_PORT_NAME_BYTES];
    BYTE aucFields[SOFTWARE_CONFIG_STORED_BYTES];
    BYTE ucReserved;
    int32_t iSizeOfStruct;
    int32_t iSumOfStruct;
    int32_t iWeightedSumOfStruct;
};

static_assert(sizeof(PendingSoftwareConfigStruct) == 116, "stored record size");
static_assert(offsetof(PendingSoftwareConfigStruct, ulSerialNo) == 8, "stored record layout");
static_assert(offsetof(PendingSoftwareConfigStruct, szPort) == 24, "stored record layout");
static_assert(offsetof(PendingSoftwareConfigStruct, aucFields) == 56, "stored record layout");
static_assert(offsetof(PendingSoftwareConfigStruct, iSizeOfStruct) == 104, "stored record layout");
