// The keyboard of the X display the test programs' Wine draws on: keys pressed and let go on it through the
// X server (XTEST, by tests/support/xkeyboard.py), as an operator's keyboard gives them. Wine reads them as
// key events and finds them in the X keyboard's state when it takes that anew (after a change of the focus).
// Every call waits for the helper's answer, bounded; a failure says why in LastError().
#pragma once

#include "framework/AfxWin32.h"

#include <string>
#include <vector>

class CXKeyboard
{
public:
    static constexpr DWORD TIMEOUT_MS = 30000;

    CXKeyboard() = default;
    // Lets go the keys still held (a test that failed halfway): the display's keyboard outlives the test.
    ~CXKeyboard();
    CXKeyboard(const CXKeyboard&) = delete;
    CXKeyboard& operator=(const CXKeyboard&) = delete;

    // A key pressed (or let go): a virtual key of a letter, a digit, Ctrl, Shift, Tab, Return, Escape, F1 to
    // F12.
    struct KeyStroke
    {
        WORD wVirtualKey;
        bool bUp;
    };

    // Gives the keys once the top-level window of hWnd has the X display's input focus. Without a desktop
    // on the display Wine gives it; what Wine leaves unsettled for a moment the helper settles, as a desktop
    // gives the window in front the keyboard.
    bool Type(HWND hWnd, const std::vector<KeyStroke>& keys);
    // A window of another X client (no window of Wine's) takes the input focus and gets the keys; then it
    // goes, leaving the keyboard to no window.
    bool TypeElsewhere(const std::vector<KeyStroke>& keys);
    const std::string& LastError() const { return m_strLastError; }

private:
    // Runs the helper's command with the keys, " +NAME" for each pressed, " -NAME" for each let go (NAME its
    // keysym name), and counts them held or let go.
    bool Give(const std::string& strCommand, const std::vector<KeyStroke>& keys);
    // Runs the helper with the arguments after its answer port and time-out; true when it answered "ok".
    bool Run(const std::string& strArguments);
    bool Fail(const std::string& strError);

    std::string m_strLastError;
    std::vector<WORD> m_held; // pressed and not let go; a press that may have been given counts
};
