"""Where a user finds each control, computed from the window's design units.

The main window is laid out in a 1934 x 1404 design space scaled to its client
size. These functions repeat that rule from the design numbers, so a suite that
clicks where they say also checks the program's layout.
"""

from dataclasses import dataclass

DESIGN_WIDTH = 1934
DESIGN_HEIGHT = 1404
PHOTO_DESIGN_HEIGHT = 1200


def trunc(v):
    # Products such as 1200 * (P / 1200) are meant to be whole: a tiny slack keeps
    # floating-point error from cutting them one pixel short.
    return int(v + (1e-7 if v >= 0 else -1e-7))


@dataclass(frozen=True)
class Rect:
    """Right-and-bottom exclusive, like the program's rectangles."""
    left: int
    top: int
    right: int
    bottom: int

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    @property
    def centre(self):
        return ((self.left + self.right) // 2, (self.top + self.bottom) // 2)

    def moved(self, dx, dy):
        return Rect(self.left + dx, self.top + dy, self.right + dx, self.bottom + dy)

    def inset(self, d):
        return Rect(self.left + d, self.top + d, self.right - d, self.bottom - d)

    def box(self):
        """As a PIL crop box."""
        return (self.left, self.top, self.right, self.bottom)

    def point(self, fx, fy):
        """The point at fractions (fx, fy) across the rectangle."""
        return (self.left + int(self.width * fx), self.top + int(self.height * fy))


TOP_BUTTONS = ("close", "help", "minimise", "print")
LEFT_BUTTONS = ("open", "save", "erase", "undo", "reset",
                "frame", "stamp", "distortion", "animation", "kaleidoscope")
BOTTOM_CONTROLS = ("zoom_out", "slider", "zoom_in",
                   "rotate_left", "rotate_right", "mirror_left_right", "mirror_up_down")


def start_size(screen_width, screen_height, taskbar_height=0):
    """The window's start size for a screen: the largest design-shaped window on it."""
    aw = screen_width
    ah = min(screen_height + 2 - taskbar_height, screen_height)
    if ah * DESIGN_WIDTH < aw * DESIGN_HEIGHT:
        s = ah / DESIGN_HEIGHT
        return trunc(s * DESIGN_WIDTH), ah, s
    s = aw / DESIGN_WIDTH
    return aw, trunc(s * DESIGN_HEIGHT), s


class Layout:
    """Every control's rectangle in client coordinates for a client size."""

    def __init__(self, width, height, screen):
        self.width = width
        self.height = height
        rw, rh = width, height
        if rh * DESIGN_WIDTH < rw * DESIGN_HEIGHT:
            s = rh / DESIGN_HEIGHT
            dw = trunc(DESIGN_WIDTH * s)
            dh = rh
            off_x = int((rw - dw) / 2)
        else:
            s = rw / DESIGN_WIDTH
            dh = trunc(DESIGN_HEIGHT * s)
            off_x = 0
        p = trunc(PHOTO_DESIGN_HEIGHT * s)
        p -= p % 10
        s = p / PHOTO_DESIGN_HEIGHT
        step = p // 10
        t0 = int((dh - p) / 2)
        self.scale = s
        self.photo_height = p
        self.rects = {}

        for index, name in enumerate(TOP_BUTTONS):
            left = trunc(rw - (41 * s + 2) * (index + 1))
            self.rects[name] = Rect(left, 0, trunc(left + 41 * s), trunc(41 * s))
        for index, name in enumerate(LEFT_BUTTONS):
            top = t0 + index * step
            self.rects[name] = Rect(0, top, trunc(off_x + 144 * s), top + step)
        photo_left = trunc(off_x + 144 * s)
        self.rects["photo"] = Rect(photo_left, t0, photo_left + trunc(1600 * s), trunc(t0 + 1200 * s))
        self.rects["panel"] = Rect(trunc(off_x + 1744 * s - 1), t0, rw, t0 + p)
        cx, cy = photo_left, t0 + p
        for index, name in enumerate(BOTTOM_CONTROLS):
            if index == 3:
                cx = trunc(1272 * s)
            width = 310 if name == "slider" else 118
            r = Rect(cx, cy, trunc(cx + width * s), trunc(cy + 100 * s))
            self.rects[name] = r
            cx = r.right

        # Panels lay out their column once, at the size they were created with
        # (the start layout), and scale it with the panel after.
        _, _, s0 = start_size(*screen)
        x1 = trunc(144 * s0) + trunc(1600 * s0)
        y0 = trunc(102 * s0)
        self._panel_start = (trunc(1934 * s0 + 1) - x1, trunc(y0 + 1200 * s0) - y0)
        self.thumbs = self._thumb_rows()

    def __getitem__(self, name):
        return self.rects[name]

    def _in_panel(self, left, top, right, bottom):
        """A rectangle of the panel's start layout, scaled with the panel, in client coordinates."""
        panel = self.rects["panel"]
        w0, h0 = self._panel_start
        sx, sy = panel.width / w0, panel.height / h0
        w, h = right - left, bottom - top
        return Rect(int(left * sx), int(top * sy), int(w * sx + left * sx), int(h * sy + top * sy)).moved(
            panel.left, panel.top)

    def _thumb_rows(self):
        w0, h0 = self._panel_start
        t = (w0 * 3) // 4
        g = (t * 8) // 21
        a = h0 - 70
        n = a // (t + g)
        m = n
        r = a - n * (t + g)
        centred = True
        if r > t:
            n += 1
        elif r > g:
            m += 1
            centred = False
        else:
            m -= 1
        slack = a - n * t - m * g
        y = 80 + (slack // 2 if centred else 0)
        left = (w0 - t) // 2
        rows = [self._in_panel(left, y + i * (t + g), left + t, y + i * (t + g) + t) for i in range(min(n, 20))]
        # A last row clipped by the panel's bottom edge is not one a user would pick.
        return [r for r in rows if r.bottom <= self.rects["panel"].bottom]

    def page_button(self, down):
        """The panel's up (False) or down (True) page button."""
        w0, h0 = self._panel_start
        top = h0 - 30 if down else 0
        return self._in_panel(w0 // 2 - 17, top, w0 // 2 + 18, top + 30)
