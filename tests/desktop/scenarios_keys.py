"""The keyboard: a stamp sized, turned, moved, erased and let go with keys, each
change undone and redone with Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and a move's drag
called off with Escape. The files saved after key edits are compared with the
files saved after the same edits made with the pointer. And the peek at the
photo as it was opened, with the Space bar or the right button held."""

import os

from PIL import Image, ImageChops

from desktop import Failure, difference, run
from scenarios_frames_stamps import (STAMP_FILES, STAMP_ROW, Stamp, data_picture, drag_taken_up,
                                     expect_bottom_row, expect_hover_box, hover_box, park, photo_point)
from scenarios_files import pick_frame
from scenarios_start import expect_photo

# The arrows' steps, in pixels of the photo.
BIG_STEP = 10


def saved_picture(app, context, name, by_keys):
    path = os.path.join(context.out, name)
    app.save_photo(path, by_keys=by_keys)
    with Image.open(path) as picture:
        return picture.convert("RGB")


def expect_same_file(a, b, what):
    if a.size != b.size or difference(a, b) > 0.5:
        raise Failure("%s: the saved pictures differ (by %.2f)" % (what, difference(a, b) if a.size == b.size else 255))


def offset_between(before, after, near, reach):
    """The shift within `reach` pixels that best carries the changed part of `before` onto `after`."""
    box = ImageChops.difference(before, after).convert("L").point(lambda v: 255 if v > 40 else 0).getbbox()
    if box is None:
        raise Failure("nothing moved between the saved pictures")
    left, top, right, bottom = box
    scores = {}
    for dx in range(near[0] - reach, near[0] + reach + 1):
        for dy in range(near[1] - reach, near[1] + reach + 1):
            moved = after.crop((left + dx, top + dy, right + dx, bottom + dy))
            scores[(dx, dy)] = difference(before.crop((left, top, right, bottom)), moved)
    return min(scores, key=scores.get)


def tooltip_window(app):
    for window in app.xdo("search", "--onlyvisible", "--pid", app.process.pid).split():
        if "TOOLTIP" in run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", env=app.desktop.env()):
            return int(window)
    return None


def stamp_keys(app, context):
    # Ctrl+O opens, as the open button does (the harness gives the window the focus, as
    # a window manager would).
    app.wait(lambda: app.hand_focus(app.window), "the window to take the keyboard")
    app.open_photo(context.fixtures["camera"], by_keys=True)
    expect_photo(app, context.fixtures["camera"], "the photo opened with Ctrl+O")
    photo = app.control("photo")
    app.click_control("stamp")
    park(app)
    plain = app.settle(photo)
    hidden = app.shot()
    dog = Stamp(app, plain, data_picture(context, "stamp", STAMP_FILES[STAMP_ROW]))
    box = hover_box(app, STAMP_ROW)
    expect_hover_box(app, STAMP_ROW, app.shot(box), "the hover box over a stamp", (box.width + box.height) // 2)
    drop = photo_point(app, 0.4, 0.5)
    app.drag((box.left + box.width // 2, box.top + box.height // 2), drop)
    dropped = dog.look("the dropped stamp", plain).copy()
    expect_bottom_row(app, hidden, True, "the bottom row with the stamp selected")

    # Resting on a button shows its tooltip, which names its keys.
    app.move(*app.control("rotate_right").centre)
    tip = app.wait(lambda: tooltip_window(app), "the turn button's tooltip")
    # Read from the tooltip's own window: no compositor draws it into the screen's dump.
    app.window_picture(tip).save(os.path.join(context.shots, "stamp-keys-tooltip.png"))

    # Bigger and turned with the pointer, then the same with keys: the same file.
    app.click_control("zoom_in")
    dog.look("the stamp made bigger with the button", dropped.image)
    app.click_control("rotate_right")
    dog.look("the stamp turned with the button", dog.copy().image)
    by_pointer = saved_picture(app, context, "by pointer.jpg", by_keys=False)
    app.key("ctrl+z")
    app.key("ctrl+z")
    park(app)
    app.wait_like(photo, dropped.image, "two Ctrl+Z to undo the size and the turn", tolerance=0.5)
    # Undo lets the stamp go, as it does after the buttons: a click picks it again.
    app.click(*drop)
    expect_bottom_row(app, hidden, True, "the bottom row for the stamp picked again")
    app.key("plus")
    dog.look("the stamp made bigger with +", dropped.image)
    app.key("ctrl+Right")
    edited = dog.look("the stamp turned with Ctrl+Right", dog.copy().image).copy()
    by_keys = saved_picture(app, context, "by keys.jpg", by_keys=True)
    expect_same_file(by_pointer, by_keys, "+ and Ctrl+Right against the buttons")

    # The arrows move it a pixel of the photo, ten with Shift: twice right with Shift, three
    # times down.
    for key in ("shift+Right", "shift+Right", "Down", "Down", "Down"):
        app.key(key)
    moved = dog.look("the stamp moved with the arrows", edited.image).copy()
    after_arrows = saved_picture(app, context, "moved.jpg", by_keys=True)
    shift = offset_between(by_keys, after_arrows, (2 * BIG_STEP, 3), 4)
    if shift != (2 * BIG_STEP, 3):
        raise Failure("the arrows moved the stamp by %s pixels of the photo, expected (20, 3)" % (shift,))

    # Each arrow press is one step back; Ctrl+Y and Ctrl+Shift+Z bring them back.
    for _ in range(5):
        app.key("ctrl+z")
    park(app)
    app.wait_like(photo, edited.image, "five Ctrl+Z to take the arrow moves back", tolerance=0.5)
    for key in ("ctrl+y", "ctrl+shift+z", "ctrl+y", "ctrl+shift+z", "ctrl+y"):
        app.key(key)
    app.wait_like(photo, moved.image, "the arrow moves redone", tolerance=0.5)

    # Delete takes it away as the erase button does; Ctrl+Z brings it back.
    centre = (photo.left + (moved.box.left + moved.box.right) // 2, photo.top + (moved.box.top + moved.box.bottom) // 2)
    app.click(*centre)
    expect_bottom_row(app, hidden, True, "the bottom row for the moved stamp picked by a click")
    app.key("Delete")
    app.wait_like(photo, plain, "Delete to erase the stamp", tolerance=0.5)
    expect_bottom_row(app, hidden, False, "the bottom row to go with the stamp erased")
    app.key("ctrl+z")
    app.wait_like(photo, moved.image, "Ctrl+Z to bring the erased stamp back", tolerance=0.5)

    # Escape lets the stamp go.
    app.click(*centre)
    expect_bottom_row(app, hidden, True, "the bottom row for the stamp picked by a click")
    app.key("Escape")
    expect_bottom_row(app, hidden, False, "Escape to let the stamp go")

    # Escape during a move's drag puts the stamp back, with nothing recorded: the redo of the
    # erase still waits, and Ctrl+Y erases it again.
    target = photo_point(app, 0.75, 0.3)
    app.move(*centre)
    app.xdo("mousedown", 1)
    for i in range(1, 13):
        app.move(centre[0] + (target[0] - centre[0]) * i // 12, centre[1] + (target[1] - centre[1]) * i // 12)
    app.wait_change(photo, moved.image, "the stamp to follow the drag", threshold=0.3)
    # The button is still down: Escape alone, without the harness's clearing of modifiers.
    app.xdo("key", "Escape")
    app.xdo("mouseup", 1)
    park(app)
    app.wait_like(photo, moved.image, "Escape to put the dragged stamp back", tolerance=0.5)
    app.key("ctrl+y")
    app.wait_like(photo, plain, "Ctrl+Y to erase the stamp again after the drag called off", tolerance=0.5)


def peek(app, context):
    app.open_photo(context.fixtures["camera"])
    expect_photo(app, context.fixtures["camera"], "the photo")
    photo = app.control("photo")
    park(app)
    plain = app.settle(photo)
    pick_frame(app)
    framed = app.settle(photo)
    before = saved_picture(app, context, "before the peek.jpg", by_keys=False)

    # Held, the Space bar shows the photo as it was opened; let go, the frame is back.
    app.wait(lambda: app.hand_focus(app.window), "the window to take the keyboard")
    app.xdo("keydown", "space")
    app.wait_like(photo, plain, "the photo as opened while Space is held", tolerance=0.5)
    app.xdo("keyup", "space")
    app.wait_like(photo, framed, "the frame back after Space", tolerance=0.5)

    # The same with the right button held on the photo.
    app.move(*photo.centre)
    app.xdo("mousedown", 3)
    app.wait_like(photo, plain, "the photo as opened while the right button is held", tolerance=0.5)
    app.xdo("mouseup", 3)
    park(app)
    app.wait_like(photo, framed, "the frame back after the right button", tolerance=0.5)

    # Nothing changed: saved again, the file is the same.
    after = saved_picture(app, context, "after the peek.jpg", by_keys=True)
    expect_same_file(before, after, "saved before and after the peeks")


SCENARIOS = [
    ("stamp-keys", stamp_keys),
    ("peek", peek),
]
