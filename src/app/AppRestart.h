// Restart of the program after "Reset Views": the old instance holds the named restart mutex until its
// user-interface thread has ended; the new instance, started with "--Restart", waits for it first.
#pragma once

#include "framework/AfxWin32.h"

// How long a restarted instance waits at its start for the instance that holds the restart mutex to end.
constexpr DWORD RESTART_WAIT_MS = 120000;
// The name of the restart mutex, shared by every instance of the program.
constexpr const char* RESTART_MUTEX_NAME = "YOUR_RESTART-MUTEX_NAME";

// The restart mutex taken by PrepareRestart; null when none is held.
extern HANDLE g_hRestartMutex;

// The process's command line contains "--Restart" anywhere.
bool IsRestartRequested();
// Waits until an instance that holds the restart mutex has ended (at most dwTimeoutMs); true.
bool WaitForPreviousInstance(DWORD dwTimeoutMs = INFINITE);
// At exit: closes the handle of the mutex; a mutex this thread owns stays owned until it ends. True
// when it released the mutex.
bool ReleaseRestartMutex();
// Takes the restart mutex (owned by the calling thread) and builds the new instance's command line; false at
// once, with nothing held, when a restart is already in progress (the mutex exists: it is not waited for)
// or the program's path cannot be had. True while a restart is prepared and not yet started.
bool PrepareRestart();
// A restart is prepared and not yet started or given up.
bool IsRestartPrepared();
// Starts the prepared restart's process; false when none is prepared or the process cannot be created
// (the restart is then given up).
bool StartPreparedRestart();
// A prepared restart that is not started lets the mutex go, so a later restart can take it.
void GiveUpRestart();
