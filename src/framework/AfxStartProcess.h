// Starting a program as a new process: everything the program starts goes through AfxStartProcess, so a
// test can replace the start by a hook that records the command line.
#pragma once

#include "framework/AfxWin32.h"

#include <functional>

// Returns true when the process was created.
typedef std::function<bool(LPCSTR lpszCommandLine)> AFX_STARTPROCESS_HOOK;
AFX_STARTPROCESS_HOOK AfxSetStartProcessHook(AFX_STARTPROCESS_HOOK hook);
// Starts the command line with default start-up information, no inherited handles and no creation flags;
// the new process's handles are not kept.
bool AfxStartProcess(LPCSTR lpszCommandLine);
