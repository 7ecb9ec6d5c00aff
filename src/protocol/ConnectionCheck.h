// What COM_CheckConnection and COM_CheckConnectionIfQbxUsbTyp are asked to do (their iWhatToDo, which
// their trace lines print as a number).
#pragma once

// Search all ports again (the refresh of the port list, a device change, a lost sensor).
constexpr int CHECK_SEARCH = 0;
// As CHECK_SEARCH, after the sensor's baud rate was changed; only the trace tells it apart.
constexpr int CHECK_SEARCH_NEW_BAUDRATE = 2;
// COM_CheckConnection only: choose and open the port to use once a search has ended.
constexpr int CHECK_CONNECT_AFTER_SEARCH = 3;
// COM_CheckConnectionIfQbxUsbTyp only: mark every port for the search, then as CHECK_SEARCH.
constexpr int CHECK_SEARCH_ALL_PORTS = 4;
