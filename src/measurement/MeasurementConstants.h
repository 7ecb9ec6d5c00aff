// Constants that several sources of the measurement layer use.
#pragma once

#include "framework/AfxWin32.h"

// The characters a number field of the configuration pages takes: a signed decimal, or digits only.
const char* const NUMBER_CHARS = "0123456789.,-+";
const char* const DIGITS = "0123456789";

// ChannelSettingsStruct::byShown of a channel that the sensor does not offer (0 and 1: offered).
constexpr BYTE SHOWN_NOT_OFFERED = 2;
