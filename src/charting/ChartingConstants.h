// Constants that several sources of the charting layer use.
#pragma once

#include "framework/AfxWin32.h"

// Black and white, the colours of a monochrome chart.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Pen styles offered for lines and grids: PS_SOLID to PS_DASHDOTDOT.
constexpr int kPenStyleCount = 5;

// Seconds of a day: the time axes keep dates and steps in days (OLE dates).
constexpr double kSecondsPerDay = 86400.0;
