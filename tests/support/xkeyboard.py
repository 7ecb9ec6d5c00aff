#!/usr/bin/env python3
"""Types on the X display (DISPLAY) as its keyboard does, through the XTEST extension: the keys go down
and up on the X keyboard itself, as an operator's would, so Wine reads the same key state when it takes it
anew from the X keyboard (after a change of the focus) as from the key events.

    xkeyboard.py ANSWER_PORT TIMEOUT_S type WINDOW KEY...
        waits until the X window WINDOW (a number) or one inside it has the input focus (given to it here
        when Wine has not within a second), then gives the keys
    xkeyboard.py ANSWER_PORT TIMEOUT_S away KEY...
        a window of its own, another X client's, takes the input focus and gets the keys (it waits until
        they came); then it goes, leaving the focus to no window
    xkeyboard.py ANSWER_PORT TIMEOUT_S release KEY...
        gives the keys wherever the focus is (keys a test left held)

KEY is "+NAME" (pressed) or "-NAME" (let go), NAME a keysym name such as Control_L, Shift_L, t or F5.
Started by the test programs under Wine; the answer, one line "ok" or "error: WHAT", goes to the test
program on 127.0.0.1:ANSWER_PORT ("-": to the standard output). Every wait is bounded by TIMEOUT_S."""
import ctypes
import socket
import sys
import time

XID = ctypes.c_ulong
FOCUS_CHANGE_MASK = 1 << 21
KEY_PRESS_MASK = 1 << 0
KEY_RELEASE_MASK = 1 << 1
STRUCTURE_NOTIFY_MASK = 1 << 17
KEY_PRESS, KEY_RELEASE, FOCUS_IN, MAP_NOTIFY = 2, 3, 9, 19
REVERT_TO_NONE, REVERT_TO_PARENT = 0, 2
CURRENT_TIME = 0
POLL_S = 0.01
# How long Wine has to give the window in front the display's input focus before it is given here.
FOCUS_GRACE_S = 1.0


class Failure(Exception):
    pass


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


# A request on a window that has just gone (the focus window Wine destroys meanwhile) fails; Xlib's own
# handler would end the helper without its answer. The request's result tells instead.
XErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
IGNORE_X_ERRORS = XErrorHandler(lambda display, error: 0)


def load_x():
    try:
        xlib = ctypes.CDLL("libX11.so.6")
        xtst = ctypes.CDLL("libXtst.so.6")
    except OSError as error:
        raise Failure(f"the X libraries cannot be loaded ({error}); scripts/install-deps.sh installs them")
    display = ctypes.c_void_p
    xlib.XOpenDisplay.restype = display
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [display]
    xlib.XSync.argtypes = [display, ctypes.c_int]
    xlib.XStringToKeysym.restype = ctypes.c_ulong
    xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xlib.XKeysymToKeycode.argtypes = [display, ctypes.c_ulong]
    xlib.XGetInputFocus.argtypes = [display, ctypes.POINTER(XID), ctypes.POINTER(ctypes.c_int)]
    xlib.XQueryTree.argtypes = [display, XID, ctypes.POINTER(XID), ctypes.POINTER(XID),
                                ctypes.POINTER(ctypes.POINTER(XID)), ctypes.POINTER(ctypes.c_uint)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = XID
    xlib.XDefaultRootWindow.argtypes = [display]
    xlib.XCreateSimpleWindow.restype = XID
    xlib.XCreateSimpleWindow.argtypes = [display, XID, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                         ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XSelectInput.argtypes = [display, XID, ctypes.c_long]
    xlib.XMapRaised.argtypes = [display, XID]
    xlib.XDestroyWindow.argtypes = [display, XID]
    xlib.XSetInputFocus.argtypes = [display, XID, ctypes.c_int, ctypes.c_ulong]
    xlib.XCheckWindowEvent.argtypes = [display, XID, ctypes.c_long, ctypes.POINTER(XEvent)]
    xlib.XSetErrorHandler.restype = ctypes.c_void_p
    xlib.XSetErrorHandler.argtypes = [XErrorHandler]
    xtst.XTestQueryExtension.argtypes = [display] + [ctypes.POINTER(ctypes.c_int)] * 4
    xtst.XTestFakeKeyEvent.argtypes = [display, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    return xlib, xtst


class Keyboard:
    def __init__(self, timeout_s):
        self.deadline = time.monotonic() + timeout_s
        self.xlib, self.xtst = load_x()
        self.xlib.XSetErrorHandler(IGNORE_X_ERRORS)
        self.display = self.xlib.XOpenDisplay(None)
        if not self.display:
            raise Failure("the X display (DISPLAY) cannot be opened")
        numbers = [ctypes.c_int() for _ in range(4)]
        if not self.xtst.XTestQueryExtension(self.display, *[ctypes.byref(n) for n in numbers]):
            raise Failure("the X display has no XTEST extension")

    def close(self):
        self.xlib.XCloseDisplay(self.display)

    def wait(self, what, condition, until=None):
        """True once condition() holds; False when until (a time) came first. what() tells at a time-out."""
        while not condition():
            if until is not None and time.monotonic() > until:
                return False
            if time.monotonic() > self.deadline:
                raise Failure(f"timed out waiting for {what()}")
            time.sleep(POLL_S)
        return True

    def keys(self, tokens):
        """(keycode, pressed) of each KEY token."""
        keys = []
        for token in tokens:
            if len(token) < 2 or token[0] not in "+-":
                raise Failure(f"no key: {token!r} (+NAME or -NAME)")
            keysym = self.xlib.XStringToKeysym(token[1:].encode())
            keycode = self.xlib.XKeysymToKeycode(self.display, keysym) if keysym else 0
            if not keycode:
                raise Failure(f"the X keyboard has no key {token[1:]!r}")
            keys.append((keycode, token[0] == "+"))
        return keys

    def give(self, keys):
        for keycode, pressed in keys:
            self.xtst.XTestFakeKeyEvent(self.display, keycode, pressed, CURRENT_TIME)
        self.xlib.XSync(self.display, False)

    def focus(self):
        window, revert = XID(), ctypes.c_int()
        self.xlib.XGetInputFocus(self.display, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def is_inside(self, window, outer):
        root, parent, children, count = XID(), XID(), ctypes.POINTER(XID)(), ctypes.c_uint()
        while window > 1:
            if window == outer:
                return True
            if not self.xlib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                        ctypes.byref(children), ctypes.byref(count)):
                return False
            if children:
                self.xlib.XFree(children)
            window = parent.value
        return False

    def event(self, window, mask, kind):
        event = XEvent()
        while self.xlib.XCheckWindowEvent(self.display, window, mask, ctypes.byref(event)):
            if event.type == kind:
                return True
        return False

    def type(self, window, tokens):
        """A desktop gives the input focus to the window in front; on a display without one Wine does, and
        under Wine 8 it can leave it with a window it has just shown, or with none, while another of its
        windows is in front. What Wine has not settled within a grace is settled here, as a desktop would."""
        keys = self.keys(tokens)
        while not self.wait(lambda: f"the input focus on window {window:#x} (it is on {self.focus():#x})",
                            lambda: self.is_inside(self.focus(), window), time.monotonic() + FOCUS_GRACE_S):
            self.xlib.XSetInputFocus(self.display, window, REVERT_TO_PARENT, CURRENT_TIME)
            self.xlib.XSync(self.display, False)
        self.give(keys)

    def away(self, tokens):
        keys = self.keys(tokens)
        root = self.xlib.XDefaultRootWindow(self.display)
        window = self.xlib.XCreateSimpleWindow(self.display, root, 0, 0, 160, 80, 0, 0, 0)
        mask = STRUCTURE_NOTIFY_MASK | FOCUS_CHANGE_MASK | KEY_PRESS_MASK | KEY_RELEASE_MASK
        self.xlib.XSelectInput(self.display, window, mask)
        self.xlib.XMapRaised(self.display, window)
        self.wait(lambda: "the window of another X client shown", lambda: self.event(window, mask, MAP_NOTIFY))
        self.xlib.XSetInputFocus(self.display, window, REVERT_TO_NONE, CURRENT_TIME)
        self.wait(lambda: "the input focus on the window of another X client",
                  lambda: self.event(window, mask, FOCUS_IN))
        self.give(keys)
        for kind in (KEY_PRESS if pressed else KEY_RELEASE for _, pressed in keys):
            self.wait(lambda: "the keys in the window of another X client",
                      lambda: self.event(window, mask, kind))
        self.xlib.XDestroyWindow(self.display, window)
        self.xlib.XSync(self.display, False)


def run(timeout_s, command, args):
    keyboard = Keyboard(timeout_s)
    try:
        if command == "type" and args:
            keyboard.type(int(args[0], 0), args[1:])
        elif command == "away":
            keyboard.away(args)
        elif command == "release":
            keyboard.give(keyboard.keys(args))
        else:
            raise Failure(f"no such command: {command} {' '.join(args)}")
    finally:
        keyboard.close()


def answer(port, text):
    if port == "-":
        print(text)
        return
    with socket.create_connection(("127.0.0.1", int(port)), timeout=10) as connection:
        connection.sendall((text + "\n").encode())


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    port, timeout_s, command, args = argv[1], float(argv[2]), argv[3], argv[4:]
    try:
        run(timeout_s, command, args)
    except (Failure, ValueError) as error:
        answer(port, f"error: {error}")
        return 1
    answer(port, "ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
