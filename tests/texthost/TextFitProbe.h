// What the text host (the program with a text probe) and the text-fit test share: the probe window that
// the test finds by its class and process, the message that asks it to measure, and the shared block the
// report is written into. The report has one line per text shown:
//     kind TAB control id TAB owner TAB text TAB need width x height TAB room width x height
// (the owner: the id of the control's parent, then the title of its top-level window, as "1087 in Main").
#pragma once

#include "framework/AfxWin32.h"

#include <string>

constexpr const char* TEXT_PROBE_CLASS = "TQ5TextProbe";
// wParam 0: every visible window of the process.
constexpr UINT WM_TEXT_PROBE_MEASURE = WM_APP + 0x242;
constexpr DWORD TEXT_PROBE_REPORT_SIZE = 1024 * 1024;

inline std::string TextProbeReportName(DWORD dwProcessId)
{
    return "TQ5TextProbe_" + std::to_string(dwProcessId);
}
