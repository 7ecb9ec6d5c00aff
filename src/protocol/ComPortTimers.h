// Window timers that continue the engine's sequences. The TIMER_ ids run on the main frame's window
// (CComPort::COM_OnTimer carries out their steps); the TIMER_PANEL_ ids run on the operator panel.
#pragma once

constexpr unsigned TIMER_SEARCH_PORT_NO_ANSWER = 23;
constexpr unsigned TIMER_SEARCH_STATUS_LONG = 24;
constexpr unsigned TIMER_SEARCH_NEXT_PORT = 26;
constexpr unsigned TIMER_SEARCH_END = 27;
constexpr unsigned TIMER_SEARCH_END_CONNECT = 28;
constexpr unsigned TIMER_SEARCH_TEST_PORT = 30;
constexpr unsigned TIMER_START_SEARCH = 31;
constexpr unsigned TIMER_BAUDRATE_CLOSE = 32;
constexpr unsigned TIMER_BAUDRATE_RESEARCH = 33;
constexpr unsigned TIMER_LIST_CONNECT = 34;
constexpr unsigned TIMER_BAUDRATE_RESTART = 35;
constexpr unsigned TIMER_WAIT_BAUDRATE_CHANGED = 36;
constexpr unsigned TIMER_WAIT_UPDATE_MSR_RATE_SW_CONFIG_BLOCK = 37;
constexpr unsigned TIMER_WAIT_UPDATE_SERIAL_NO_ROT_OPERATION = 38;
constexpr unsigned TIMER_RETRY_SW_CONFIG_BLOCK = 39;
constexpr unsigned TIMER_INIT_DONE_SINGLE_SHOT = 40;
constexpr unsigned TIMER_INACCURACY_RESTART = 41;
constexpr unsigned TIMER_LOW_PASS_RESTART = 42;
// The engine's own frame timers: the wait for an awaited answer, the next part of the address scan, the
// watch for a sensor while none is connected, a write that failed on the open port, taken as a broken
// line outside the write, the give-up time of the next send whose answer may still come, and the wait for
// the answer to the control signal switched in a polled run.
constexpr unsigned TIMER_ANSWER_WAIT = 43;
constexpr unsigned TIMER_SEARCH_SCAN = 44;
constexpr unsigned TIMER_LINE_SEARCH = 45;
constexpr unsigned TIMER_LINE_BROKEN = 46;
constexpr unsigned TIMER_LATE_ANSWERS = 47;
constexpr unsigned TIMER_CONTROL_WAIT = 48;

// Operator panel timers: 0 blinks the trigger LED, 1 starts a search that was put off, 2 bounds the end
// of a stream after its stop, 5 is the value watchdog.
constexpr unsigned TIMER_PANEL_TRIGGER_LED = 0;
constexpr unsigned TIMER_PANEL_DEFERRED_SEARCH = 1;
constexpr unsigned TIMER_PANEL_STOP_BOUND = 2;
constexpr unsigned TIMER_PANEL_WATCHDOG = 5;
// The value watchdog's period: a measurement that gets no answer for this long is stopped.
constexpr unsigned TIMER_PANEL_WATCHDOG_MS = 800;
// A stream whose records still come this long after its stop bytes gets them once more; when they still
// come as long again after that, its run ends without them.
constexpr unsigned STREAM_STOP_REPEAT_MS = 3 * TIMER_PANEL_WATCHDOG_MS;
constexpr unsigned STREAM_STOP_GIVE_UP_MS = 3 * TIMER_PANEL_WATCHDOG_MS;
