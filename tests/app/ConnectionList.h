// The connection page's list of ports in the running program: its columns, the row of a port, and a baud
// rate chosen in a row's cell as the operator does it (the cell clicked, the next rate chosen in the combo
// box it opens).
#pragma once

#include "support/ProgramHarness.h"

#include <string>

namespace connection_list
{
constexpr int COL_INTERFACE = 0;
constexpr int COL_BAUDRATE = 1;
constexpr int COL_ADDRESS = 2;
constexpr int COL_SERIAL = 3;
constexpr int COL_RANGE = 4;
constexpr int COL_STATE = 5;
constexpr int COL_SENSOR_TYPE = 6;

// The row whose interface text holds strPort; -1 when there is none.
inline int RowOfPort(CProgramHarness& program, HWND hList, const std::string& strPort)
{
    for (int iRow = 0; iRow < program.ListRowCount(hList); ++iRow)
    {
        if (program.ListCellText(hList, iRow, COL_INTERFACE).find(strPort) != std::string::npos)
            return iRow;
    }
    return -1;
}

// The row's baud-rate cell clicked: the combo box it opens, null when none comes.
inline HWND OpenBaudRateCombo(CProgramHarness& program, HWND hList, int iRow)
{
    if (!program.ClickListCell(hList, iRow, COL_BAUDRATE))
        return nullptr;
    CProgramHarness::WindowQuery comboQuery;
    comboQuery.strClass = "SuperComboBox";
    return program.WaitForWindow(comboQuery);
}

// The rate after the row's in the combo box chosen by the keyboard (Down, Enter).
inline void ChooseNextBaudRate(HWND hCombo)
{
    for (WPARAM wKey : {VK_DOWN, VK_RETURN})
        ::PostMessageA(hCombo, WM_KEYDOWN, wKey,
                       1 | static_cast<LPARAM>(::MapVirtualKeyA(UINT(wKey), MAPVK_VK_TO_VSC)) << 16);
}
} // namespace connection_list
