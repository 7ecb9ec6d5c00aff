// Texts of the protocol engine and the ones it shares with the layers above (German ids).
#pragma once

#include "framework/TextIds.h"

// An X-macro list of text ids and their numbers: every use passes a macro that takes the name and
// the number, so the ids are kept in one list; each line but the last must end with the backslash,
// or the list stops there.
#define PROTOCOL_TEXTS(X)                                                                                    \
    X(IDS_PORT_ACTIVE, 5125)                                                                                 \
    X(IDS_PORT_AVAILABLE, 5126)                                                                              \
    X(IDS_CHECK_CALIBRATION_LOAD, 5269)                                                                      \
    X(IDS_CONNECTION_UNSTABLE, 5292)                                                                         \
    X(IDS_UNIT_ADU, 5319)                                                                                    \
    X(IDS_ONE_SENSOR_PER_BUS, 5359)                                                                          \
    X(IDS_DISCONNECT_ODD_SENSORS, 5360)                                                                      \
    X(IDS_SETTING_REFUSED, 5494)                                                                             \
    X(IDS_SETTING_STORED_NOT_APPLIED, 5500)                                                                  \
    X(IDS_BAUDRATE_STORED_NOT_APPLIED, 5501)

// Expands the list once with DECLARE_TEXT_ID, so each entry becomes one declaration through that
// macro.
PROTOCOL_TEXTS(DECLARE_TEXT_ID)
