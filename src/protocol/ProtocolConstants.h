// Constants that several sources use, of the protocol layer and of the layers above it.
#pragma once

#include "framework/AfxWin32.h"

// Numbers of the configuration blocks: stator blocks (ST) below 128, rotor blocks (RT) from 128.
constexpr BYTE BLOCK_ST_HEADER = 0;
constexpr BYTE BLOCK_ST_HARDWARE = 1;
constexpr BYTE BLOCK_ST_OPERATION = 2;
constexpr BYTE BLOCK_ST_SOFTWARE_CONFIG = 3;
constexpr BYTE BLOCK_RT_HEADER = 128;
constexpr BYTE BLOCK_RT_FACTORY_CALIB = 129;
constexpr BYTE BLOCK_RT_USER_CALIB = 130;
constexpr BYTE BLOCK_RT_OPERATION = 131;

// Baud-rate codes of the stator operation block.
constexpr BYTE BAUD_CODE_115200 = 9;
constexpr BYTE BAUD_CODE_230400 = 16;

// The calibration a sensor measures with (SensorStruct::ucAdjustment).
constexpr BYTE ADJUSTMENT_NONE = 1;
constexpr BYTE ADJUSTMENT_FACTORY = 2;
constexpr BYTE ADJUSTMENT_USER = 3;

// Kinds of stator (SensorStruct::ucStatorType).
constexpr BYTE STATOR_TYPE_RS485 = 4;
constexpr BYTE STATOR_TYPE_INTERFACE = 5;
constexpr BYTE STATOR_TYPE_DSP = 6;
constexpr BYTE STATOR_TYPE_SINGLE_CHANNEL_USB = 7;

// A measurement uncertainty in percent is stored in a calibration block as a count of 1/10000 %.
constexpr double UNCERTAINTY_SCALE = 10000.0;

// Part of the port key of the sensor's own USB interface.
const char* const USB_PORT_NAME = "Tervane USB";

// The text of a value that the sensor or the settings do not give.
const char* const NOT_AVAILABLE = "n.a.";

// The wait for a reading's answer (status, raw values, blocks) or a control command's acknowledgement before
// its request is repeated.
constexpr UINT ANSWER_WAIT_MS = 200;
