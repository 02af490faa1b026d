"""A virtual desktop with the real program on it, driven as a user drives it.

`Desktop` owns one Xvfb server for the whole suite. `App` is one run of the
program on it: it clicks, drags and types through XTest (xdotool), looks at the
screen, answers the real dialogs and reads the files the program writes. Every
wait watches for something to be seen and fails with a message after a limit;
nothing here depends on how fast the machine is.
"""

import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time

from PIL import Image, ImageChops, ImageStat

from layout import Layout, Rect, start_size

SCREEN = (1920, 1080)
# Generous limits: the suite must hold on a loaded two-core machine.
WAIT = 20.0
POLL = 0.05


class Failure(AssertionError):
    pass


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


class Desktop:
    """One Xvfb server on a free display, ended by its process id."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % SCREEN,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()

    def env(self):
        return dict(os.environ, DISPLAY=self.display)


def difference(a, b):
    """Mean absolute difference per channel of two same-sized pictures, 0 to 255."""
    stat = ImageStat.Stat(ImageChops.difference(a.convert("RGB"), b.convert("RGB")))
    return sum(stat.mean) / 3


def changed_fraction(a, b, threshold=24):
    """The share of pixels whose largest channel difference exceeds the threshold."""
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB")).convert("L")
    histogram = diff.point(lambda v: 255 if v > threshold else 0).histogram()
    return histogram[255] / max(1, a.width * a.height)


def mean_colour(image):
    return tuple(round(c) for c in ImageStat.Stat(image.convert("RGB")).mean)


class App:
    """One run of the program, from start to exit."""

    def __init__(self, desktop, program, workdir, args=(), env=None, user=None):
        """`env` changes the program's environment (None removes a variable); `user`
        (a user id) runs it as that user, who then owns its home and folders."""
        self.desktop = desktop
        self.program = program
        self.workdir = workdir
        self.home = os.path.join(workdir, "home")
        self.tmp = os.path.join(workdir, "tmp")
        os.makedirs(self.home, exist_ok=True)
        os.makedirs(self.tmp, exist_ok=True)
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.config = os.path.join(self.home, ".config")
        self.env = dict(desktop.env(), HOME=self.home, TMPDIR=self.tmp,
                        XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=self.config,
                        LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)
        for name, value in (env or {}).items():
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        as_user = {}
        if user is not None:
            for folder in (self.home, self.tmp, runtime, os.path.join(workdir, "out")):
                os.makedirs(folder, exist_ok=True)
                os.chown(folder, user, user)
            as_user = dict(user=user, group=user, extra_groups=[])
        self.log_path = os.path.join(workdir, "program.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([program, *args], env=self.env, cwd=self.home,
                                        stdout=self.log, stderr=subprocess.STDOUT, **as_user)
        self.last_shot = None
        self.shots = 0
        self.window = None
        self.origin = (0, 0)
        self.size = (0, 0)
        self.layout = None

    # -- the program and its windows -------------------------------------

    def xdo(self, *args):
        return run("xdotool", *map(str, args), env=self.desktop.env())

    def windows(self):
        """The program's mapped top-level windows, excluding tooltips and pop-ups."""
        try:
            out = self.xdo("search", "--onlyvisible", "--pid", self.process.pid)
        except subprocess.CalledProcessError:
            return []
        found = []
        for w in out.split():
            try:
                kind = run("xprop", "-id", w, "_NET_WM_WINDOW_TYPE", env=self.desktop.env())
            except subprocess.CalledProcessError:
                continue
            if "TOOLTIP" in kind or "POPUP" in kind or "COMBO" in kind or "DROPDOWN" in kind:
                continue
            found.append(int(w))
        return found

    def geometry(self, window):
        out = self.xdo("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def title(self, window):
        return self.xdo("getwindowname", window).strip()

    def size_limits(self, window):
        """The smallest and largest size a window asks the window manager for, None where it names none."""
        out = run("xprop", "-id", str(window), "WM_NORMAL_HINTS", env=self.desktop.env())
        limits = {}
        for line in out.splitlines():
            words = line.split()
            for kind in ("minimum", "maximum"):
                if "specified %s size:" % kind in line:
                    limits[kind] = (int(words[-3]), int(words[-1]))
        return limits.get("minimum"), limits.get("maximum")

    def wait_started(self):
        """Waits for the main window to be mapped and drawn; measures it and lays it out."""
        def mapped():
            self.check_running()
            ws = self.windows()
            return ws[0] if len(ws) == 1 else None
        self.window = self.wait(mapped, "the main window to appear")
        self.measure()
        # Drawn: the top band is no longer the server's black background.
        self.wait(lambda: mean_colour(self.shot(self.client_rect(Rect(0, 0, self.size[0], 10)))) != (0, 0, 0),
                  "the main window to be painted")
        self.settle()
        return self

    def measure(self):
        x, y, w, h = self.geometry(self.window)
        self.origin = (x, y)
        self.size = (w, h)
        self.layout = Layout(w, h, SCREEN)

    def check_running(self):
        code = self.process.poll()
        if code is not None:
            raise Failure("the program ended unexpectedly with exit code %d" % code)

    def exit_code(self, what="the program to end"):
        self.wait(lambda: self.process.poll() is not None or None, what)
        return self.process.returncode

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()

    def temp_folders(self):
        return [n for n in os.listdir(self.tmp) if n.startswith("zelkor-")]

    # -- what a user sees ---------------------------------------------------

    def client_rect(self, rect):
        """A rectangle of the main window's client area in screen coordinates."""
        return rect.moved(*self.origin)

    def control(self, name):
        return self.client_rect(self.layout[name])

    def shot(self, rect=None):
        """The screen, or a rectangle of it (screen coordinates)."""
        # xwd reads the windows one by one and fails when one goes away meanwhile
        # (a tooltip, the window that follows a drag): take the picture again.
        for attempt in range(5):
            dump = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, env=self.desktop.env())
            if dump.returncode == 0:
                break
            time.sleep(POLL)
        else:
            raise RuntimeError("xwd failed: " + dump.stderr.decode(errors="replace"))
        image = read_xwd(dump.stdout)
        self.last_shot = image
        self.shots += 1
        return image.crop(rect.box()) if rect else image

    def window_picture(self, window):
        """What a window shows, read from the window itself: a dialog over the main
        window is not in the screen's own dump here (no compositor draws it there)."""
        dump = subprocess.run(["xwd", "-id", str(window), "-silent"], capture_output=True, env=self.desktop.env())
        if dump.returncode != 0:
            raise RuntimeError("xwd failed: " + dump.stderr.decode(errors="replace"))
        return read_xwd(dump.stdout)

    def region(self, name):
        """What the user sees of a control of the layout."""
        return self.shot(self.control(name))

    def save_shot(self, name):
        path = os.path.join(self.workdir, name + ".png")
        (self.last_shot or self.shot()).save(path)
        return path

    def wait(self, predicate, what, timeout=WAIT):
        """Polls until the predicate gives something other than None or False."""
        deadline = time.monotonic() + timeout
        while True:
            value = predicate()
            if value is not None and value is not False:
                return value
            if time.monotonic() > deadline:
                if self.process.poll() is None:
                    self.shot()
                raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
            time.sleep(POLL)

    def wait_change(self, rect, before, what, threshold=1.0):
        """Waits until a screen rectangle differs from a picture taken of it before."""
        return self.wait(lambda: (lambda now: now if difference(now, before) > threshold else None)(self.shot(rect)),
                         what)

    def wait_like(self, rect, reference, what, tolerance=2.0):
        """Waits until a screen rectangle matches a reference picture within a mean difference."""
        last = [None]

        def alike():
            last[0] = difference(self.shot(rect), reference)
            return last[0] <= tolerance
        try:
            self.wait(alike, what)
        except Failure:
            raise Failure("%s: still differs by %.1f on average" % (what, last[0]))

    def settle(self, rect=None, what="the screen to settle"):
        """Waits until two pictures of the screen in a row are the same; returns the last."""
        previous = [self.shot(rect)]

        def steady():
            now = self.shot(rect)
            same = ImageChops.difference(now.convert("RGB"), previous[0].convert("RGB")).getbbox() is None
            previous[0] = now
            return now if same else None
        return self.wait(steady, what)

    # -- real input ---------------------------------------------------------

    def pointer(self):
        values = dict(line.split("=", 1) for line in self.xdo("getmouselocation", "--shell").split())
        return int(values["X"]), int(values["Y"])

    def move(self, x, y):
        # A move onto the spot the pointer is at makes no event, and --sync would wait for one.
        if self.pointer() != (x, y):
            self.xdo("mousemove", "--sync", x, y)

    def click(self, x, y):
        self.move(x, y)
        self.xdo("click", 1)

    def click_control(self, name):
        self.click(*self.control(name).centre)

    def drag(self, start, end, steps=12):
        """Presses at start, moves in steps to end and releases, as a hand would."""
        self.move(*start)
        self.xdo("mousedown", 1)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.02)
        # A last move on the spot lets a drag loop see where the button goes up.
        self.move(*end)
        self.xdo("mouseup", 1)

    def key(self, *keys):
        self.xdo("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdo("type", "--delay", 5, text)

    # -- dialogs ------------------------------------------------------------

    def wait_dialog(self, what):
        """Waits for a second top-level window of the program (a dialog or message box)."""
        def dialog():
            self.check_running()
            # The newest: a dialog just closed can still be on its way out.
            others = [w for w in self.windows() if w != self.window]
            return max(others) if others else None
        window = self.wait(dialog, what)
        # Ready for keys once it holds the input focus. On a busy machine with no
        # window manager the toolkit's own request for it is now and then lost
        # (the X server drops a request older than the last focus change); the
        # harness then hands the focus over, as a window manager would.
        try:
            self.wait(lambda: self.focused() == window, what + " to take the keyboard", timeout=5)
        except Failure:
            def focused_dialog():
                current = dialog()
                return current if current is not None and self.hand_focus(current) else None
            window = self.wait(focused_dialog, what + " to take the keyboard")
        return window

    def hand_focus(self, window):
        """Asks for the focus on a window's behalf, as a window manager would, until it
        holds it; the request fails while the window is not yet viewable."""
        try:
            self.xdo("windowfocus", window)
        except subprocess.CalledProcessError:
            return False
        return self.focused() == window

    def focused(self):
        try:
            return int(self.xdo("getwindowfocus", "-f").strip())
        except (subprocess.CalledProcessError, ValueError):
            return None

    def wait_dialog_gone(self, window, what, covered=None):
        """Waits for a dialog to close and for the program to repaint what it covered.

        The repaint is what a user sees before the next click, and the program
        only takes input again once it is back in its own event loop.
        """
        if covered is None:
            covered = self.dialog_rect(window)
        self.wait(lambda: window not in self.windows(), what)
        if covered is None:
            return
        rect, picture = covered
        # A program that ends after the dialog repaints nothing.
        self.wait(lambda: self.process.poll() is not None or self.window not in self.windows()
                  or difference(self.shot(rect), picture) > 1.0, what + " (the window beneath repainted)")

    def dialog_rect(self, window):
        """The dialog's rectangle on the screen and a picture of it, or None once it is gone."""
        try:
            x, y, w, h = self.geometry(window)
        except subprocess.CalledProcessError:
            return None
        rect = Rect(x, y, x + w, y + h)
        return rect, self.shot(rect)

    def choose_file(self, path, what):
        """Types a full path into the file dialog's name field and accepts it."""
        dialog = self.wait_dialog(what)
        self.key("ctrl+a")
        self.type(path)
        covered = self.dialog_rect(dialog)
        self.key("Return")
        # The name field's completer may take the first Return.
        deadline = time.monotonic() + 2
        while dialog in self.windows() and time.monotonic() < deadline:
            time.sleep(POLL)
        if dialog in self.windows() and self.focused() == dialog:
            self.key("Return")
        self.wait_dialog_gone(dialog, what + " to close", covered)

    def answer_message(self, key, what):
        """Waits for a message box and answers it with a key (Return, Escape, y, n)."""
        box = self.wait_dialog(what)
        covered = self.dialog_rect(box)
        self.key(key)
        self.wait_dialog_gone(box, what + " to close", covered)

    # -- what a child does ----------------------------------------------------

    def open_photo(self, path, by_keys=False):
        """Opens a photo through the open button (or Ctrl+O) and the real file dialog."""
        if by_keys:
            self.key("ctrl+o")
        else:
            self.click_control("open")
        self.choose_file(path, "the open dialog")

    def save_photo(self, path, warning=None, by_keys=False):
        """Saves through the save button (or Ctrl+S) and the real dialog; waits for the file."""
        before = os.stat(path).st_mtime_ns if os.path.exists(path) else None
        if by_keys:
            self.key("ctrl+s")
        else:
            self.click_control("save")
        self.choose_file(path, "the save dialog")
        if warning:
            warning(self)
        self.wait(lambda: os.path.exists(path) and os.stat(path).st_mtime_ns != before
                  and not any(n.startswith(os.path.basename(path) + ".") for n in os.listdir(os.path.dirname(path))),
                  "the saved file " + path)

    def photo_shot(self):
        return self.region("photo")


def read_xwd(data):
    """Decodes the screen dump of `xwd -root` (24-bit colour, 24 or 32 bits a pixel)."""
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolours = header[7], header[11], header[12], header[19]
    modes = {(24, 0): "BGR", (24, 1): "RGB", (32, 0): "BGRX", (32, 1): "XRGB"}
    mode = modes.get((bits_per_pixel, byte_order))
    if not mode:
        raise RuntimeError("unexpected screen dump: %d bits a pixel" % bits_per_pixel)
    start = header_size + ncolours * 12
    raw = data[start:start + bytes_per_line * height]
    return Image.frombuffer("RGB", (width, height), raw, "raw", mode, bytes_per_line, 1)


__all__ = ["App", "Desktop", "Failure", "Rect", "SCREEN", "changed_fraction", "difference", "mean_colour",
           "start_size"]
