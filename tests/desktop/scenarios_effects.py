"""The distortion, kaleidoscope and animation tools, undo and reset."""

import os
import subprocess
import time

from PIL import Image, ImageChops

from desktop import Failure, changed_fraction, difference
from scenarios_start import TOOLS, enabled_buttons, expect_enabled, expect_photo

# A repaint of the same picture is the same on screen; a little slack for nothing else.
SAME = 0.5


# -- pointer and panels -------------------------------------------------------

def rest_spot(app):
    """A spot on the bottom bar with no control under it, away from photo and panel."""
    left, right = app.control("zoom_in"), app.control("rotate_left")
    return ((left.right + right.left) // 2, left.centre[1])


def glide(app, point, steps=4):
    """Moves the pointer to a point in a few steps, as a hand does."""
    x0, y0 = app.pointer()
    for i in range(1, steps):
        app.xdo("mousemove", x0 + (point[0] - x0) * i // steps, y0 + (point[1] - y0) * i // steps)
        time.sleep(0.01)
    app.move(*point)


def rest(app):
    """Takes the pointer to the rest spot, round the photo and the thumbnails unless it is on the photo.

    A pointer crossing the photo leaves the kaleidoscope's outline behind (a
    known fault); one crossing the thumbnails opens their hover boxes.
    """
    spot = rest_spot(app)
    photo, panel = app.control("photo"), app.control("panel")
    x, y = app.pointer()
    if x >= photo.right:
        x = panel.right - 4
        glide(app, (x, y))
    if not photo.left <= x < photo.right:
        glide(app, (x, spot[1]))
    glide(app, spot)


def wait_nudging(app, point, predicate, what):
    """Waits for a predicate while the pointer twitches on a point.

    A window that held the mouse lets go of it only after the pointer has left,
    so the first moves after it may reach no one; a hand never stays that still.
    """
    step = [0]

    def check():
        step[0] += 1
        app.move(point[0] + step[0] % 2, point[1])
        return predicate()
    return app.wait(check, what)


def press(app, name):
    """Clicks a button and takes the pointer off it, so no tooltip lies over the photo."""
    app.click_control(name)
    rest(app)


def choose_tool(app, name):
    panel = app.control("panel")
    before = app.shot(panel)
    press(app, name)
    app.wait_change(panel, before, "the %s panel to show" % name)


def pick(app, index, what):
    """Picks a panel item: rest on its thumbnail, click the hover box, leave the box."""
    thumb = app.client_rect(app.layout.thumbs[index])
    plain = app.shot(thumb)
    glide(app, thumb.centre)
    wait_nudging(app, thumb.centre, lambda: difference(app.shot(thumb), plain) > 3,
                 "the hover box over %s" % what)
    app.click(*thumb.centre)
    # The box holds the mouse until the pointer has left it; clicks elsewhere would reach it.
    rest(app)
    app.wait_like(thumb, plain, "the hover box over %s to close" % what, tolerance=SAME)


# -- what the photo shows -------------------------------------------------------

def changed_box(image, plain, threshold=40):
    """The bounding box of what differs clearly from the plain photo, or None."""
    diff = ImageChops.difference(image.convert("RGB"), plain.convert("RGB")).convert("L")
    return diff.point(lambda v: 255 if v > threshold else 0).getbbox()


def centred_near(box, point, tolerance):
    if box is None:
        return False
    cx, cy = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2
    return abs(cx - point[0]) <= tolerance and abs(cy - point[1]) <= tolerance


def open_camera(app, context):
    """Opens the camera photo; returns how the plain photo looks."""
    app.open_photo(context.fixtures["camera"])
    rest(app)
    expect_photo(app, context.fixtures["camera"], "the camera photo")
    return app.settle(app.control("photo"), "the plain photo to settle")


def same_pixels(first, second):
    """Two saved JPEGs decode to the same pixels."""
    with Image.open(first) as a, Image.open(second) as b:
        if a.size != b.size:
            return False
        return ImageChops.difference(a.convert("RGB"), b.convert("RGB")).getbbox() is None


def file_difference(first, second):
    """Where two saved JPEGs of one size differ: the box round every pixel that does."""
    with Image.open(first) as a, Image.open(second) as b:
        return ImageChops.difference(a.convert("RGB"), b.convert("RGB")).getbbox()


# -- the tools ------------------------------------------------------------------

def pick_distortion(app, index=0):
    slider = app.control("slider")
    before = app.shot(slider)
    pick(app, index, "distortion %d" % (index + 1))
    app.wait_change(slider, before, "the strength slider after picking a distortion")


def preview_at(app, plain, fx, fy, what):
    """Rests the pointer on a spot of the photo and waits for the preview around it."""
    photo = app.control("photo")
    spot = photo.point(fx, fy)
    local = (spot[0] - photo.left, spot[1] - photo.top)
    glide(app, spot)
    wait_nudging(app, spot, lambda: centred_near(changed_box(app.shot(photo), plain), local, photo.width // 10),
                 "the %s preview centred on the pointer" % what)
    return spot


def distort_at(app, plain, fx, fy):
    """Applies the picked distortion at a spot and leaves the photo; returns what stays."""
    photo = app.control("photo")
    spot = preview_at(app, plain, fx, fy, "distortion")
    app.click(*spot)
    rest(app)
    local = (spot[0] - photo.left, spot[1] - photo.top)

    def applied():
        now = app.shot(photo)
        return now if centred_near(changed_box(now, plain), local, photo.width // 10) else None
    app.wait(applied, "the distortion to stay where it was clicked after the pointer left")
    return app.settle(photo, "the distorted photo to settle")


def distortion(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    before = os.path.join(context.out, "before.jpg")
    app.save_photo(before)
    rest(app)

    choose_tool(app, "distortion")
    pick_distortion(app)
    # The preview follows the pointer, and leaving the photo takes it away.
    preview_at(app, plain, 0.3, 0.45, "distortion")
    preview_at(app, plain, 0.7, 0.55, "distortion")
    rest(app)
    app.wait_like(photo, plain, "the preview to go when the pointer leaves the photo", tolerance=SAME)

    distort_at(app, plain, 0.32, 0.55)
    after = os.path.join(context.out, "after.jpg")
    app.save_photo(after)
    rest(app)
    if same_pixels(before, after):
        raise Failure("the photo saved after the distortion is the one saved before it")

    press(app, "undo")
    app.wait_like(photo, plain, "undo to bring back the photo before the distortion", tolerance=SAME)
    undone = os.path.join(context.out, "undone.jpg")
    app.save_photo(undone)
    rest(app)
    if not same_pixels(before, undone):
        raise Failure("the photo saved after undo differs from the one saved before the distortion in %s"
                      % file_difference(before, undone))

    distort_at(app, plain, 0.4, 0.5)
    press(app, "reset")
    app.wait_like(photo, plain, "reset to bring back the opened photo", tolerance=SAME)


def pick_kaleidoscope(app, index=0):
    slider = app.control("slider")
    before = app.shot(slider)
    pick(app, index, "kaleidoscope pattern %d" % (index + 1))
    app.wait_change(slider, before, "the zoom slider after picking a pattern")


def covered(app, rect, plain, what):
    """Waits for a pattern over the whole picture; returns it once it stays."""
    app.wait(lambda: changed_fraction(app.shot(rect), plain) > 0.5, what)
    return app.settle(rect, what + " to settle")


def rerendered(app, rect, plain, before, what):
    """Waits for the pattern to change and still cover the whole picture."""
    def changed():
        now = app.shot(rect)
        return difference(now, before) > 3 and changed_fraction(now, plain) > 0.5
    app.wait(changed, what)
    return app.settle(rect, what + " to settle")


def kaleidoscope(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    choose_tool(app, "kaleidoscope")
    pick_kaleidoscope(app)
    # Before the click only the pattern's outline follows the pointer.
    spot = preview_at(app, plain, 0.4, 0.45, "pattern")
    if changed_fraction(app.shot(photo), plain) > 0.3:
        raise Failure("the pattern covers the picture before any click")
    app.click(*spot)
    rest(app)
    first = covered(app, photo, plain, "a click to render a pattern over the whole picture")

    # Lower half of the slider: above the ramp's sloping top edge a click is ignored.
    app.click(*app.control("slider").point(0.9, 0.8))
    rest(app)
    larger = rerendered(app, photo, plain, first, "the slider to render the pattern at another size")
    press(app, "zoom_out")
    smaller = rerendered(app, photo, plain, larger, "zoom-out to render the pattern at another size")
    press(app, "zoom_in")
    rerendered(app, photo, plain, smaller, "zoom-in to render the pattern at another size")

    press(app, "erase")
    app.wait_like(photo, plain, "erase to take the pattern away", tolerance=SAME)


def around(image, point, half=60):
    return image.crop((point[0] - half, point[1] - half, point[0] + half, point[1] + half))


def whole_picture_moves(photo, plain, a, b, spot):
    box = changed_box(a, b)
    return box is not None and box[2] - box[0] > photo.width * 0.8 and box[3] - box[1] > photo.height * 0.5


def inset_moves(photo, plain, a, b, spot):
    # A small copy of the picture travels over it; the rest stays still.
    box = changed_box(a, b)
    return (box is not None and box[2] - box[0] < photo.width * 0.6 and box[3] - box[1] < photo.height * 0.6
            and changed_fraction(b, plain) < 0.3)


def sphere_rolls(photo, plain, a, b, spot):
    # The ball rolls on a dark ground that hides most of the picture.
    return changed_fraction(b, plain) > 0.5


def ripples_at_pointer(photo, plain, a, b, spot):
    return difference(around(b, spot), around(plain, spot)) > 1.0 and changed_fraction(b, plain) < 0.3


# The panel's first four items; the ripple answers the pointer, so it is played with one.
ANIMATIONS = (
    ("wave", whole_picture_moves, None),
    ("bounce", inset_moves, None),
    ("sphere", sphere_rolls, None),
    ("ripple", ripples_at_pointer, (0.75, 0.7)),
)


def expect_playing(app, plain, look, spot, what):
    """Waits until the photo moves from one picture to the next in the animation's own way."""
    photo = app.control("photo")
    point = photo.point(*spot) if spot else None
    local = (point[0] - photo.left, point[1] - photo.top) if spot else None
    if point:
        glide(app, point)
    state = {"previous": app.shot(photo), "step": 0}

    def moving():
        if point:
            # A hand stirring the water in a small square.
            state["step"] += 1
            app.move(point[0] + 30 * (state["step"] % 2), point[1] + 30 * (state["step"] // 2 % 2))
        now = app.shot(photo)
        previous, state["previous"] = state["previous"], now
        return difference(now, previous) > 0.2 and look(photo, plain, previous, now, local)
    app.wait(moving, what)
    if point:
        rest(app)


def animation(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    for index, (name, look, spot) in enumerate(ANIMATIONS):
        choose_tool(app, "animation")
        if index > 0:
            # The tool chosen again plays the animation picked before.
            before, before_look, before_spot = ANIMATIONS[index - 1]
            expect_playing(app, plain, before_look, before_spot, "the %s animation to play again" % before)
        pick(app, index, "the %s animation" % name)
        expect_playing(app, plain, look, spot, "the %s animation to play" % name)

        choose_tool(app, "frame")
        app.wait_like(photo, plain, "the %s animation to stop for the frame tool" % name, tolerance=SAME)
        still = app.settle(photo, "the photo to stay still after the %s animation" % name)
        if difference(still, plain) > SAME:
            raise Failure("the photo after the %s animation differs from the plain photo by %.2f"
                          % (name, difference(still, plain)))


def loop_size(width, height):
    """The animated picture's size for a photo window: its own, fitted into 800 x 600."""
    if width <= 800 and height <= 600:
        return width, height
    if 600 * width // height <= 800:
        return 600 * width // height, 600
    return 800, 800 * height // width


def animation_saved_as_gif(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    choose_tool(app, "animation")
    name, look, spot = ANIMATIONS[2]
    pick(app, 2, "the %s animation" % name)
    expect_playing(app, plain, look, spot, "the %s animation to play" % name)

    path = os.path.join(context.out, "rolling ball.gif")
    title = app.title(app.window)
    app.click_control("save")
    app.choose_file(path, "the save dialog")
    folder = os.path.dirname(path)
    app.wait(lambda: os.path.exists(path) and not any(n.startswith(".rolling ball.gif.") for n in os.listdir(folder)),
             "the animated picture " + path, timeout=60)

    # ImageMagick reads it: four seconds at 25 frames a second, looping for ever,
    # within its 8 MB.
    frames = subprocess.run(["identify", "-format", "%T %W %H\n", path], capture_output=True, text=True, check=True)
    lines = frames.stdout.split()
    expected = loop_size(photo.width, photo.height)
    if len(lines) != 3 * 100 or set(lines[0::3]) != {"4"}:
        raise Failure("the animated picture has %d frames with delays %s, expected 100 of 4 hundredths"
                      % (len(lines) // 3, sorted(set(lines[0::3]))))
    if os.path.getsize(path) > 8000000:
        raise Failure("the animated picture takes %d bytes, more than 8 MB" % os.path.getsize(path))
    width, height = int(lines[1]), int(lines[2])
    if abs(width - expected[0]) > 2 or abs(height - expected[1]) > 2:
        raise Failure("the animated picture is %dx%d, expected about %dx%d" % (width, height, *expected))
    verbose = subprocess.run(["identify", "-verbose", path + "[0]"], capture_output=True, text=True, check=True)
    if "Iterations: 0" not in verbose.stdout:
        raise Failure("the animated picture does not loop for ever")
    # Its first frame is the ball on the dark ground, the photo's colours on it.
    with Image.open(path) as gif:
        first = gif.convert("RGB")
        first.save(os.path.join(context.out, "rolling ball frame 0.png"))
    corner, centre = first.getpixel((2, 2)), first.getpixel((width // 2, height // 2))
    if max(corner) > 40 or max(centre) < 60:
        raise Failure("the first frame shows %s in the corner and %s in the middle, not the ball" % (corner, centre))
    # The photo was not saved, and the animation plays on.
    if app.title(app.window) != title:
        raise Failure("the title changed to %r after the animated picture was written" % app.title(app.window))
    expect_playing(app, plain, look, spot, "the %s animation to play on after the export" % name)

    # A name typed without an extension, with the animated picture chosen as the kind of
    # file (from the name field, Tab goes to the list of kinds; it is the second).
    bare = os.path.join(context.out, "rolling again")
    app.click_control("save")
    dialog = app.wait_dialog("the save dialog again")
    app.key("ctrl+a")
    app.type(bare)
    app.key("Tab", "Down")
    covered = app.dialog_rect(dialog)
    app.key("Return")
    app.wait_dialog_gone(dialog, "the save dialog to close", covered)
    app.wait(lambda: os.path.exists(bare + ".gif") and not any(n.startswith(".rolling again.gif.") for n in os.listdir(folder)),
             "the animated picture named with the kind of file chosen", timeout=60)
    if os.path.exists(bare + ".jpg") or os.path.exists(bare):
        raise Failure("a name without an extension was saved as something other than the animated picture")


def pick_frame(app, plain, index=0):
    photo = app.control("photo")
    pick(app, index, "frame %d" % (index + 1))
    app.wait_change(photo, plain, "the frame over the photo")
    return app.settle(photo, "the framed photo to settle")


def undo_to(app, reference, what):
    press(app, "undo")
    app.wait_like(app.control("photo"), reference, what, tolerance=SAME)


def expect_greyed(app, names, what):
    """Waits until the named buttons of the left column look disabled."""
    seen = {}

    def greyed():
        seen.update(enabled_buttons(app))
        return not any(seen[n] for n in names)
    try:
        app.wait(greyed, what)
    except Failure:
        raise Failure("%s: %s still look enabled" % (what, ", ".join(n for n in names if seen[n])))


def add_pattern(app, base):
    """Picks the first pattern and renders it with a click; returns the pattern once it stays."""
    choose_tool(app, "kaleidoscope")
    pick_kaleidoscope(app)
    spot = preview_at(app, base, 0.4, 0.45, "pattern")
    app.click(*spot)
    rest(app)
    return covered(app, app.control("photo"), base, "the pattern over the whole picture")


def add_distortion(app, base, fx):
    choose_tool(app, "distortion")
    pick_distortion(app)
    return distort_at(app, base, fx, 0.5)


def undo(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    opened = os.path.join(context.out, "opened.jpg")
    app.save_photo(opened)
    rest(app)

    # One change of each kind, each seen before the next.
    framed = pick_frame(app, plain)
    expect_enabled(app, {"open", "save", "erase", "undo", "reset", *TOOLS}, "undo and reset after a frame")
    distorted = add_distortion(app, framed, 0.3)
    pattern = add_pattern(app, distorted)
    app.click(*app.control("slider").point(0.9, 0.8))
    rest(app)
    larger = rerendered(app, photo, distorted, pattern, "the slider to render the pattern larger")
    # A single step of a zoom button is a change of its own.
    press(app, "zoom_out")
    rerendered(app, photo, distorted, larger, "the zoom-out button to render the pattern smaller")

    # Newest first; the last two from another tool than the one that made them.
    undo_to(app, larger, "undo to bring back the pattern's size before the zoom-out step")
    undo_to(app, pattern, "undo to bring back the pattern's size before the slider moved")
    undo_to(app, distorted, "undo to take the pattern away")
    choose_tool(app, "frame")
    app.wait_like(photo, distorted, "the distorted photo in the frame tool", tolerance=SAME)
    undo_to(app, framed, "undo to take the distortion away")
    undo_to(app, plain, "undo to take the frame away")
    expect_greyed(app, ("undo", "reset", "erase"), "undo, reset and erase disabled with nothing left to undo")
    undone = os.path.join(context.out, "undone.jpg")
    app.save_photo(undone)
    if not same_pixels(opened, undone):
        raise Failure("the photo saved after undoing every change differs from the opened one in %s"
                      % file_difference(opened, undone))


def undo_by_keyboard(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    framed = pick_frame(app, plain)
    add_distortion(app, framed, 0.4)
    app.key("ctrl+z")
    app.wait_like(photo, framed, "Ctrl+Z to take the distortion away", tolerance=SAME)
    app.key("ctrl+z")
    app.wait_like(photo, plain, "Ctrl+Z to take the frame away", tolerance=SAME)
    expect_greyed(app, ("undo", "reset", "erase"), "undo, reset and erase disabled after Ctrl+Z took everything back")
    # With nothing left to undo the keys change nothing.
    app.key("ctrl+z")
    app.settle(photo)
    if difference(app.shot(photo), plain) > SAME:
        raise Failure("Ctrl+Z with nothing to undo changed the photo")


def reset(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    framed = pick_frame(app, plain, 1)
    add_pattern(app, add_distortion(app, framed, 0.6))
    press(app, "reset")
    app.wait_like(photo, plain, "reset to bring back the opened photo", tolerance=SAME)
    # The reset itself can be undone; reset and erase have nothing left to do.
    expect_enabled(app, {"open", "save", "undo", *TOOLS}, "reset and erase disabled after reset")
    # Nothing of the changes waits in another tool either.
    for tool in ("distortion", "frame"):
        choose_tool(app, tool)
        app.wait_like(photo, plain, "the opened photo in the %s tool after reset" % tool, tolerance=SAME)
    expect_enabled(app, {"open", "save", "undo", *TOOLS}, "reset and erase still disabled in the frame tool")


def reset_undone(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    framed = pick_frame(app, plain, 1)
    distorted = add_distortion(app, framed, 0.6)
    edited = os.path.join(context.out, "edited.jpg")
    app.save_photo(edited)
    rest(app)
    press(app, "reset")
    app.wait_like(photo, plain, "reset to bring back the opened photo", tolerance=SAME)
    # One Undo brings back the whole picture, and the history behind it.
    press(app, "undo")
    app.wait_like(photo, distorted, "undo to bring back everything the reset took away", tolerance=SAME)
    expect_enabled(app, {"open", "save", "undo", "reset", *TOOLS}, "undo and reset after the reset was undone")
    restored = os.path.join(context.out, "restored.jpg")
    app.save_photo(restored)
    if not same_pixels(edited, restored):
        raise Failure("the photo saved after undoing the reset differs from the one saved before it in %s"
                      % file_difference(edited, restored))
    undo_to(app, framed, "undo after the undone reset to take the distortion away")


def redo_by_keyboard(app, context):
    photo = app.control("photo")
    plain = open_camera(app, context)
    framed = pick_frame(app, plain)
    distorted = add_distortion(app, framed, 0.4)
    edited = os.path.join(context.out, "edited.jpg")
    app.save_photo(edited)
    rest(app)
    app.key("ctrl+z")
    app.wait_like(photo, framed, "Ctrl+Z to take the distortion away", tolerance=SAME)
    app.key("ctrl+z")
    app.wait_like(photo, plain, "Ctrl+Z to take the frame away", tolerance=SAME)
    app.key("ctrl+y")
    app.wait_like(photo, framed, "Ctrl+Y to bring the frame back", tolerance=SAME)
    app.key("ctrl+shift+z")
    app.wait_like(photo, distorted, "Ctrl+Shift+Z to bring the distortion back", tolerance=SAME)
    # Everything is redone: the keys change nothing more.
    app.key("ctrl+y")
    app.settle(photo)
    if difference(app.shot(photo), distorted) > SAME:
        raise Failure("Ctrl+Y with nothing to redo changed the photo")
    redone = os.path.join(context.out, "redone.jpg")
    app.save_photo(redone)
    if not same_pixels(edited, redone):
        raise Failure("the photo saved after undo and redo differs from the one saved before in %s"
                      % file_difference(edited, redone))
    # A new change after an undo ends what could be redone.
    app.key("ctrl+z")
    app.wait_like(photo, framed, "Ctrl+Z to take the distortion away again", tolerance=SAME)
    again = distort_at(app, framed, 0.7, 0.5)
    app.key("ctrl+y")
    app.settle(photo)
    if difference(app.shot(photo), again) > SAME:
        raise Failure("Ctrl+Y after a new change brought back an older one")


SCENARIOS = [
    ("distortion-preview-undo", distortion),
    ("kaleidoscope-zoom-erase", kaleidoscope),
    ("animation-play-stop", animation),
    ("animation-saved-as-gif", animation_saved_as_gif),
    ("undo-each-change", undo),
    ("reset-all-changes", reset),
    ("undo-by-keyboard", undo_by_keyboard),
    ("reset-undone", reset_undone),
    ("redo-by-keyboard", redo_by_keyboard),
]
