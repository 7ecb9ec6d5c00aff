"""The serial line: a pseudo-terminal whose slave a stable symlink names."""

import errno
import fcntl
import os
import pty
import struct
import select
import termios
import threading
import tty

BAUD = {getattr(termios, n): int(n[1:]) for n in dir(termios)
        if n.startswith("B") and n[1:].isdigit()}

HOUSEKEEPING = 0.1  # seconds between checks of the slave's input queue
STALE_AFTER = 1.0  # unread output older than this is lost while the port is closed, as on a real line
MAX_PENDING = 256 * 1024


class Line:
    """Owns the pty pair and the link. The slave stays open here (raw,
    115200 at first) so the link stays valid while the program has the
    port closed; the program's own open sets the rate we read back."""

    def __init__(self, path, loop, on_data, log):
        self.path, self.loop, self.on_data, self.log = path, loop, on_data, log
        self.master = self.slave = None
        self.slave_name = None
        self.pending = bytearray()
        self._timer = None
        self._written = 0  # bytes put into the slave's input queue since the last housekeeping
        self._reader = None  # reads the line as bytes come, apart from the event loop
        self._stop = None  # ends the reader: (event, wake pipe)
        self._held = None  # while a list, what comes waits in it (a busy sensor)
        self._hold_timer = None

    @property
    def is_open(self):
        return self.master is not None

    def open(self):
        if os.path.lexists(self.path) and not os.path.islink(self.path):
            raise OSError(errno.EEXIST, "link path exists and is not a symlink", self.path)
        master, slave = pty.openpty()
        tty.setraw(slave)
        attrs = termios.tcgetattr(slave)
        attrs[4] = attrs[5] = termios.B115200
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        os.set_blocking(master, False)
        self.master, self.slave = master, slave
        self.slave_name = os.ttyname(slave)
        folder = os.path.dirname(os.path.abspath(self.path))
        os.makedirs(folder, exist_ok=True)
        tmp = os.path.join(folder, ".%s.%d.tmp" % (os.path.basename(self.path), os.getpid()))
        if os.path.lexists(tmp):
            os.unlink(tmp)
        os.symlink(self.slave_name, tmp)
        os.replace(tmp, self.path)
        self._start_reader()
        self._last_inq, self._written, self._progress = 0, 0, self.loop.time()
        self._timer = self.loop.call_later(HOUSEKEEPING, self._housekeeping)
        self.log.add("event", event="plugged", link=self.path, tty=self.slave_name)

    def hold_input(self, seconds):
        """Leave what the program sends unhandled for a while (a busy sensor);
        it is handled, in order and at the rates it came at, when the hold
        ends."""
        if not self.is_open:
            raise ValueError("the sensor is unplugged")
        if self._hold_timer:
            self._hold_timer.cancel()
        if self._held is None:
            self._held = []
        self._hold_timer = self.loop.call_later(seconds, self._resume_input)

    def _resume_input(self):
        self._hold_timer = None
        held, self._held = self._held, None
        for data, rate in held:
            self.on_data(data, rate)

    def _end_hold(self):
        if self._hold_timer:
            self._hold_timer.cancel()
            self._hold_timer = None
        self._held = None

    # Bytes are taken at the rate in force when they come, as on a wire: a
    # thread of its own reads them, so a busy event loop does not read them
    # only after the program has set the line to another rate.
    def _start_reader(self):
        wake_r, wake_w = os.pipe()
        self._stop = (threading.Event(), wake_w)
        self._reader = threading.Thread(target=self._read_loop, name="line-reader",
                                        args=(self.master, self.slave, wake_r, self._stop[0]),
                                        daemon=True)
        self._reader.start()

    def _stop_reader(self):
        stop, wake_w = self._stop
        stop.set()
        os.write(wake_w, b"x")
        self._reader.join(5.0)
        os.close(wake_w)
        self._reader = self._stop = None

    def _read_loop(self, master, slave, wake_r, stop):
        try:
            while not stop.is_set():
                ready = select.select([master, wake_r], [], [])[0]
                if wake_r in ready:
                    os.read(wake_r, 64)
                    continue
                try:
                    data = os.read(master, 4096)
                    rate = BAUD.get(termios.tcgetattr(slave)[5])
                except (BlockingIOError, InterruptedError):
                    continue
                except OSError as e:
                    self.loop.call_soon_threadsafe(self._read_failed, stop, str(e))
                    return
                if data:
                    self.loop.call_soon_threadsafe(self._deliver, stop, data, rate)
        finally:
            os.close(wake_r)

    def _read_failed(self, stop, error):
        if not stop.is_set():
            self.log.add("event", event="read_error", error=error)

    def _deliver(self, stop, data, rate):
        if stop.is_set():
            return
        if self._held is not None:
            self._held.append((data, rate))
            self.log.add("event", event="held", rate=rate, bytes=len(data))
        else:
            self.on_data(data, rate)

    def close(self):
        """Hang up: close both ends and remove the link if it is still ours."""
        if not self.is_open:
            return
        self._end_hold()
        self._stop_reader()
        self.loop.remove_writer(self.master)
        if self._timer:
            self._timer.cancel()
        try:
            if os.readlink(self.path) == self.slave_name:
                os.unlink(self.path)
        except OSError:
            pass
        os.close(self.master)
        os.close(self.slave)
        self.master = self.slave = None
        self.pending = bytearray()
        self.log.add("event", event="unplugged", link=self.path)

    def rate(self):
        """Baud rate currently set on the line, None while unplugged."""
        if not self.is_open:
            return None
        return BAUD.get(termios.tcgetattr(self.slave)[5])

    def write(self, data):
        if not self.is_open:
            return
        if len(self.pending) + len(data) > MAX_PENDING:
            self.log.add("event", event="overflow", bytes=len(data))
            return
        was_idle = not self.pending
        self.pending += data
        if was_idle:
            self._drain()

    def _drain(self):
        try:
            n = os.write(self.master, self.pending)
            del self.pending[:n]
            self._written += n
        except BlockingIOError:
            pass
        except OSError as e:
            self.log.add("event", event="write_error", error=str(e))
            self.pending = bytearray()
        if self.pending:
            self.loop.add_writer(self.master, self._writable)

    def _writable(self):
        self.loop.remove_writer(self.master)
        if self.pending:
            self._drain()

    def _inq(self):
        buf = fcntl.ioctl(self.slave, termios.TIOCINQ, b"\0\0\0\0")
        return struct.unpack("i", buf)[0]

    def _open_elsewhere(self):
        """Another process has the slave open: the program's port (or Wine's
        server holding it for the program)."""
        me = str(os.getpid())
        for pid in os.listdir("/proc"):
            if not pid.isdigit() or pid == me:
                continue
            folder = "/proc/%s/fd" % pid
            try:
                if any(os.readlink(os.path.join(folder, fd)) == self.slave_name
                       for fd in os.listdir(folder)):
                    return True
            except OSError:
                continue
        return False

    def _housekeeping(self):
        """Bytes the program leaves unread while its port is closed are lost.
        A program that reads now and then keeps its bytes, however full the
        queue is when looked at, and so does one that has its port open but
        reads nothing for a while (stopped, or busy): a real port's driver keeps
        them."""
        now = self.loop.time()
        inq = self._inq()
        if inq == 0 or inq < self._last_inq + self._written:
            self._progress = now
        elif now - self._progress > STALE_AFTER and not self._open_elsewhere():
            termios.tcflush(self.slave, termios.TCIFLUSH)
            self.log.add("event", event="flushed", bytes=inq + len(self.pending))
            self.pending = bytearray()
            self.loop.remove_writer(self.master)
            inq, self._progress = 0, now
        self._last_inq, self._written = inq, 0
        self._timer = self.loop.call_later(HOUSEKEEPING, self._housekeeping)
