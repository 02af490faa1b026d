"""Frames and stamps: the hover box, laying a frame, paging a panel, and a stamp
dropped, picked, moved, sized, turned, mirrored and erased.

Every check compares what is on screen with the plain photo or with the
program's own pictures in data/, never with stored screenshots.
"""

import os
import time

from PIL import Image, ImageChops, ImageFilter, ImageStat

from desktop import Failure, Rect, changed_fraction, difference
from layout import BOTTOM_CONTROLS
from scenarios_start import expect_photo

FRAME_FILES = ["B%02d.png" % i for i in range(12)]
STAMP_FILES = ["S%02d.png" % i for i in range(5)]
# The dog: its patch and tongue sit off the middle, so a mirror shows.
STAMP_ROW = 1
DEFAULT_SCALE = 55
SCALE_RANGE = (10, 100)
STEP = 0.1
TURN = 15


# -- pictures ---------------------------------------------------------------

def data_picture(context, folder, name):
    with Image.open(os.path.join(context.app_folder, "data", folder, name)) as image:
        return image.convert("RGBA")


def fit(pw, ph, cw, ch):
    """The program's aspect fit: (x, y, w, h) of a picture centred in a cw x ch box."""
    if pw * ch > ph * cw:
        w, h = cw, cw * ph // pw
    else:
        w, h = ch * pw // ph, ch
    return (cw - w) // 2, (ch - h) // 2, w, h


def over(base, picture, box):
    """The base picture with another laid over it at (x, y, w, h), through its alpha."""
    out = base.convert("RGBA")
    x, y, w, h = box
    layer = Image.new("RGBA", out.size, (0, 0, 0, 0))
    layer.paste(picture.resize((w, h), Image.Resampling.BILINEAR), (x, y))
    return Image.alpha_composite(out, layer).convert("RGB")


def thumbnail_look(picture, size, square):
    """A panel thumbnail: the picture fitted on white, frames in the whole slot, stamps in a
    square as wide as the slot."""
    w, h = size
    box = fit(picture.width, picture.height, w, w if square else h)
    return over(Image.new("RGB", size, (255, 255, 255)), picture, box)


def changed_mask(now, plain, threshold=40):
    """White where the largest channel difference exceeds the threshold."""
    r, g, b = ImageChops.difference(now.convert("RGB"), plain.convert("RGB")).split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v > threshold else 0)


def bounds(mask):
    box = mask.getbbox()
    return Rect(*box) if box else None


def drag_taken_up(app, start, end, rect, creep=6):
    """Presses at start, creeps towards end until the picture in rect starts to follow, then
    goes on in steps as app.drag does and releases. A drag begins only once the pointer has
    travelled a little, and where it begins fixes the grip on what it carries; creeping until
    the screen shows it under way keeps that grip within a few pixels however busy the machine."""
    before = app.shot(rect)
    app.move(*start)
    app.xdo("mousedown", 1)
    length = max(1.0, ((end[0] - start[0]) ** 2 + (end[1] - start[1]) ** 2) ** 0.5)
    travelled = 0
    while True:
        travelled += creep
        if travelled * 2 > length:
            app.xdo("mouseup", 1)
            raise Failure("the drag from %s was not taken up within %d pixels" % (start, travelled))
        point = (start[0] + round((end[0] - start[0]) * travelled / length),
                 start[1] + round((end[1] - start[1]) * travelled / length))
        app.move(*point)
        if difference(app.shot(rect), before) > 0.1:
            break
    steps = 12
    for i in range(1, steps + 1):
        app.move(point[0] + (end[0] - point[0]) * i // steps, point[1] + (end[1] - point[1]) * i // steps)
        time.sleep(0.02)
    app.move(*end)
    app.xdo("mouseup", 1)
    return travelled


# -- where things are ---------------------------------------------------------

def park(app):
    """Rests the pointer on the empty stretch of the bottom band, where nothing hovers."""
    left, right = app.control("zoom_in").right, app.control("rotate_left").left
    app.move((left + right) // 2, app.control("zoom_in").centre[1])


def thumb(app, row):
    return app.client_rect(app.layout.thumbs[row])


def column(app):
    rows = app.layout.thumbs
    return app.client_rect(Rect(rows[0].left, rows[0].top, rows[-1].right, rows[-1].bottom))


def hover_box(app, row):
    """The hover box over a thumbnail: twice its width, as tall as it is wide, centred on its left edge."""
    t = thumb(app, row)
    return Rect(t.left - t.width, t.top, t.left + t.width, t.top + t.width)


def photo_point(app, fx, fy):
    return app.control("photo").point(fx, fy)


def in_photo(app, point):
    photo = app.control("photo")
    return point[0] - photo.left, point[1] - photo.top


# -- the panel ----------------------------------------------------------------

def shown_items(app, pictures, square, looks):
    """For each row of the panel, the name of the picture it looks most like, or None when empty.
    `looks` keeps the thumbnails drawn for each size."""
    screen = app.shot()
    names = []
    for row in app.layout.thumbs:
        seen = screen.crop(app.client_rect(row).box())
        if difference(seen, Image.new("RGB", seen.size, (255, 255, 255))) < 1.0:
            names.append(None)
            continue
        if seen.size not in looks:
            looks[seen.size] = {name: thumbnail_look(picture, seen.size, square) for name, picture in pictures.items()}
        scores = {name: difference(seen, look) for name, look in looks[seen.size].items()}
        names.append(min(scores, key=scores.get))
    return names


def expect_items(app, pictures, wanted, square, what):
    seen = [None]
    looks = {}

    def matches():
        seen[0] = shown_items(app, pictures, square, looks)
        return seen[0] == wanted
    try:
        app.wait(matches, what)
    except Failure:
        raise Failure("%s: the panel shows %s, expected %s" % (what, seen[0], wanted))


def expect_hover_box(app, row, before, what, picture_width):
    """Waits for the hover box over a thumbnail; checks that its right half, beside the
    picture it shows from its left, is plain white."""
    box = hover_box(app, row)
    app.move(*thumb(app, row).centre)
    app.wait_change(box, before, what)
    shown = app.settle(box, what + " to settle")
    right = shown.crop((max(box.width // 2, picture_width) + 2, 2, box.width - 2, box.height - 2))
    white = Image.new("RGB", right.size, (255, 255, 255))
    if changed_fraction(right, white, 8) > 0.01:
        raise Failure("%s: the right half of the box is not white where the thumbnail was" % what)
    return shown


# -- frames ---------------------------------------------------------------------

def frame(app, context):
    app.open_photo(context.fixtures["camera"])
    expect_photo(app, context.fixtures["camera"], "the photo on its canvas")
    frames = {name: data_picture(context, "frame", name) for name in FRAME_FILES}
    per_page = len(app.layout.thumbs)
    first_page = FRAME_FILES[:per_page]
    park(app)
    expect_items(app, frames, first_page, False, "the frame panel after opening")
    photo = app.control("photo")
    plain = app.settle(photo)
    page_one = app.shot(column(app))

    # Resting on a thumbnail raises the box; its left half shows that frame over the photo.
    row = 1
    t = thumb(app, row)
    box = hover_box(app, row)
    before = app.shot(box)
    shown = expect_hover_box(app, row, before, "the hover box over frame %d" % row, t.width)
    square = shown.crop((0, 0, t.width, box.height))
    under = before.crop((0, 0, t.width, box.height))
    picture = frames[first_page[row]]
    expected = over(under, picture, fit(picture.width, picture.height, t.width, box.height))
    if difference(square, expected) > 8 or difference(square, expected) > difference(square, under) / 3:
        raise Failure("the hover box does not show the hovered frame (differs by %.1f, from the plain "
                      "screen by %.1f)" % (difference(square, expected), difference(square, under)))

    # A click on the box lays that frame over the whole photo; the box goes with the pointer.
    app.click(*t.centre)
    park(app)
    app.wait_like(t, before.crop((t.left - box.left, 0, box.width, t.height)), "the hover box to go")
    # The frame's picture stretched over the photo, through its see-through middle.
    framed = over(plain, picture, (0, 0, photo.width, photo.height))
    app.wait_like(photo, framed, "the frame over the photo", tolerance=2.0)
    now = app.settle(photo)

    # Paging: the next frames, the short last page, and back to the first.
    down, up = app.client_rect(app.layout.page_button(True)), app.client_rect(app.layout.page_button(False))
    pages = [FRAME_FILES[i:i + per_page] for i in range(0, len(FRAME_FILES), per_page)]
    pages[-1] += [None] * (per_page - len(pages[-1]))
    looks = [page_one]
    for number in range(1, len(pages)):
        app.click(*down.centre)
        app.wait_change(column(app), looks[-1], "page %d of the frames" % (number + 1))
        expect_items(app, frames, pages[number], False, "page %d of the frames" % (number + 1))
        looks.append(app.settle(column(app)))
    for number in range(len(pages) - 2, -1, -1):
        app.click(*up.centre)
        app.wait_like(column(app), looks[number], "page %d of the frames again" % (number + 1), tolerance=0.5)
    # The panel holds the frame on the photo through the paging.
    app.wait_like(photo, now, "the frame still on the photo", tolerance=0.5)


# -- stamps ---------------------------------------------------------------------

class Stamp:
    """What the user sees of the one stamp on the photo, against the plain photo."""

    def __init__(self, app, plain, source):
        self.app = app
        self.plain = plain
        # The share of the stamp picture's width its solid pixels take (its soft shadow hardly shows).
        alpha = source.getchannel("A").point(lambda v: 255 if v > 128 else 0).getbbox()
        self.content = (alpha[2] - alpha[0]) / source.width
        self.image = None
        self.mask = None
        self.box = None

    def copy(self):
        """The stamp as it looks now, kept to compare with after a change."""
        kept = Stamp.__new__(Stamp)
        kept.__dict__.update(self.__dict__)
        return kept

    def look(self, what, before=None):
        """Waits for the photo to change from `before` (if given) and settle; measures the stamp."""
        rect = self.app.control("photo")
        park(self.app)
        if before is not None:
            self.app.wait_change(rect, before, what, threshold=0.3)
        self.image = self.app.settle(rect, what + " to settle")
        self.mask = changed_mask(self.image, self.plain)
        self.box = bounds(self.mask)
        if self.box is None:
            raise Failure("%s: no stamp on the photo" % what)
        return self

    def width_percent(self):
        """The stamp's width as a percent of the photo's width, from its visible pixels."""
        return 100.0 * self.box.width / self.content / self.app.control("photo").width

    def expect_scale(self, percent, what):
        seen = self.width_percent()
        if abs(seen - percent) > max(1.5, percent * 0.05):
            raise Failure("%s: the stamp is %.1f%% of the photo's width, expected %d%%" % (what, seen, percent))

    def radius(self, centre):
        """Half the side of a square about the centre that holds the whole stamp."""
        b = self.box
        return max(abs(b.left - centre[0]), abs(b.right - centre[0]), abs(b.top - centre[1]),
                   abs(b.bottom - centre[1])) + 4


def square(centre, radius):
    return (centre[0] - radius, centre[1] - radius, centre[0] + radius, centre[1] + radius)


def likeness(before, after, change, centre, moves=((0, 0),)):
    """How far the stamp after is from the stamp before with a change applied about its centre:
    the mean largest-channel difference over the solid inside of the stamp before, which shows
    the stamp's own colours whatever the photo beneath. With moves, the stamp after is looked
    for at each offset and the best is taken."""
    radius = before.radius(centre)
    box = square(centre, radius)
    expected = change(before.image.crop(box))
    inside = change(before.mask.crop(box).filter(ImageFilter.MinFilter(5)))
    best = None
    for dx, dy in moves:
        seen = after.image.crop(square((centre[0] + dx, centre[1] + dy), radius))
        r, g, b = ImageChops.difference(expected, seen).split()
        score = ImageStat.Stat(ImageChops.lighter(ImageChops.lighter(r, g), b), inside).mean[0]
        best = score if best is None else min(best, score)
    return best


def expect_change(before, after, centre, changes, wanted, what):
    """Checks the stamp changed the way named, and clearly not one of the other ways."""
    scores = {name: likeness(before, after, change, centre) for name, change in changes.items()}
    if scores[wanted] > 0.6 * min(v for name, v in scores.items() if name != wanted):
        raise Failure("%s: the stamp looks %s" % (what, ", ".join(
            "%.1f from %s" % (v, n) for n, v in sorted(scores.items(), key=lambda i: i[1]))))


def bottom_row(app):
    return [app.control(name) for name in BOTTOM_CONTROLS]


def expect_bottom_row(app, hidden, shown, what):
    """Waits until every control of the bottom row is shown (or hidden), against its look with none."""
    def state():
        screen = app.shot()
        return all((difference(screen.crop(r.box()), hidden.crop(r.box())) > 10) == shown
                   for r in bottom_row(app))
    app.wait(state, what)


def click_slider(app, fx, fy):
    """A click at fractions of the slider's width and height; returns the position the slider takes."""
    rect = app.control("slider")
    x = int(rect.width * fx)
    app.click(rect.left + x, rect.top + int(rect.height * fy))
    return x / rect.width


def scale_at(position):
    low, high = SCALE_RANGE
    return low + int((high - low) * position)


def stamp(app, context):
    app.open_photo(context.fixtures["camera"])
    expect_photo(app, context.fixtures["camera"], "the photo on its canvas")
    photo = app.control("photo")
    stamps = {name: data_picture(context, "stamp", name) for name in STAMP_FILES}
    app.click_control("stamp")
    park(app)
    expect_items(app, stamps, STAMP_FILES[:len(app.layout.thumbs)], True, "the stamp panel")
    plain = app.settle(photo)
    hidden = app.shot()
    dog = Stamp(app, plain, stamps[STAMP_FILES[STAMP_ROW]])

    # The hover box holds the stamp in a square as tall as the box, in its middle.
    t = thumb(app, STAMP_ROW)
    box = hover_box(app, STAMP_ROW)
    before = app.shot(box)
    side = box.height
    shown = expect_hover_box(app, STAMP_ROW, before, "the hover box over a stamp", (box.width + side) // 2)
    square = Rect((box.width - side) // 2, 0, (box.width + side) // 2, side)
    under = before.copy()
    under.paste((255, 255, 255), (box.width // 2, 0, box.width, box.height))
    expected = over(under, stamps[STAMP_FILES[STAMP_ROW]], (square.left, 0, side, side))
    if difference(shown.crop(square.box()), expected.crop(square.box())) > 8:
        raise Failure("the hover box does not show the stamp (differs by %.1f)"
                      % difference(shown.crop(square.box()), expected.crop(square.box())))

    # Dragged out of the box and dropped: the stamp sits centred where it was let go, at the
    # default size, selected.
    drop = photo_point(app, 0.4, 0.5)
    app.drag((box.left + square.centre[0], box.top + square.centre[1]), drop)
    app.wait_like(t, before.crop((t.left - box.left, 0, box.width, t.height)), "the hover box to go")
    dog.look("the dropped stamp", plain)
    centre = in_photo(app, drop)
    if not (dog.box.left < centre[0] < dog.box.right and dog.box.top < centre[1] < dog.box.bottom) \
            or abs((dog.box.left + dog.box.right) / 2 - centre[0]) > photo.width // 40:
        raise Failure("the stamp dropped at %s lies at %s" % (centre, dog.box))
    dog.expect_scale(DEFAULT_SCALE, "the dropped stamp")
    expect_bottom_row(app, hidden, True, "the bottom row with the stamp selected after the drop")

    # A click beside it lets it go; a click on it picks it again.
    app.click(*photo_point(app, 0.95, 0.5))
    expect_bottom_row(app, hidden, False, "the bottom row to go with no stamp selected")
    app.click(*drop)
    expect_bottom_row(app, hidden, True, "the bottom row for the stamp picked by a click")

    # Size: a step up, a step down, a click on the ramp, a click above the ramp that does
    # nothing, and a step up from where the ramp was clicked.
    app.click_control("zoom_in")
    dog.look("the stamp after zooming in", dog.image)
    dog.expect_scale(scale_at(0.5 + STEP), "zoomed in")
    app.click_control("zoom_out")
    dog.look("the stamp after zooming out", dog.image)
    dog.expect_scale(DEFAULT_SCALE, "zoomed back out")
    position = click_slider(app, 0.2, 0.85)
    dog.look("the stamp after a click on the slider", dog.image)
    dog.expect_scale(scale_at(position), "sized by the slider")
    click_slider(app, 0.1, 0.1)
    app.click_control("zoom_in")
    dog.look("the stamp after zooming in from the slider", dog.image)
    dog.expect_scale(scale_at(position + STEP), "a click above the slider's ramp ignored, then zoomed in")

    # Turning: each button turns it its own way, and the other turns it back.
    def turn(degrees):
        return lambda image: image.rotate(degrees, Image.Resampling.NEAREST)
    turns = {"right": turn(-TURN), "left": turn(TURN), "unturned": lambda image: image}
    upright = dog.copy()
    app.click_control("rotate_right")
    dog.look("the stamp turned right", upright.image)
    expect_change(upright, dog, centre, turns, "right", "turned right")
    app.click_control("rotate_left")
    park(app)
    app.wait_like(photo, upright.image, "the stamp turned back upright", tolerance=0.5)
    app.click_control("rotate_left")
    dog.look("the stamp turned left", upright.image)
    expect_change(upright, dog, centre, turns, "left", "turned left")

    # Mirroring the turned stamp: each about its own axis through the stamp's middle.
    mirrors = {"left-right": lambda i: i.transpose(Image.Transpose.FLIP_LEFT_RIGHT),
               "up-down": lambda i: i.transpose(Image.Transpose.FLIP_TOP_BOTTOM),
               "unmirrored": lambda i: i}
    for button, wanted in (("mirror_left_right", "left-right"), ("mirror_up_down", "up-down")):
        previous = dog.copy()
        app.click_control(button)
        dog.look("the stamp mirrored " + wanted, previous.image)
        expect_change(previous, dog, centre, mirrors, wanted, "mirrored " + wanted)

    # Still movable: dragged, it leaves its place and shows whole where it is let go.
    moved_from = dog.copy()
    target = photo_point(app, 0.7, 0.45)
    drag_taken_up(app, drop, target, photo)
    dog.look("the moved stamp", moved_from.image)
    shift = (dog.box.left - moved_from.box.left, dog.box.top - moved_from.box.top)
    wanted = (target[0] - drop[0], target[1] - drop[1])
    if abs(shift[0] - wanted[0]) > photo.width // 40 or abs(shift[1] - wanted[1]) > photo.width // 40:
        raise Failure("the stamp dragged by %s moved by %s" % (wanted, shift))
    left_behind = Rect(moved_from.box.left, moved_from.box.top, min(moved_from.box.right, dog.box.left),
                       moved_from.box.bottom)
    if changed_fraction(dog.image.crop(left_behind.box()), plain.crop(left_behind.box())) > 0.01:
        raise Failure("the stamp left a trace where it was")
    new_centre = (centre[0] + shift[0], centre[1] + shift[1])
    # Found to a pixel or two by the box of its changed pixels, which the new photo beneath shifts.
    score = likeness(moved_from, dog, lambda i: i, centre,
                     [(shift[0] + dx, shift[1] + dy) for dx in range(-3, 4) for dy in range(-3, 4)])
    if score > 10:
        raise Failure("the moved stamp does not look as it did before the move (differs by %.1f)" % score)

    # Still selectable after the move, and erased: the plain photo again, with nothing selected.
    app.click(*photo_point(app, 0.05, 0.5))
    expect_bottom_row(app, hidden, False, "the bottom row to go after clicking beside the moved stamp")
    app.click(photo.left + new_centre[0], photo.top + new_centre[1])
    expect_bottom_row(app, hidden, True, "the bottom row for the moved stamp picked by a click")
    app.click_control("erase")
    park(app)
    app.wait_like(photo, plain, "the plain photo after erasing the stamp", tolerance=0.5)
    expect_bottom_row(app, hidden, False, "the bottom row to go after erasing")


SCENARIOS = [
    ("frame", frame),
    ("stamp", stamp),
]
