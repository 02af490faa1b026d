"""Saving photos, closing the program, and quick clicks on its buttons."""

import os

from PIL import Image

from desktop import Failure, Rect, difference
from fixtures import CAMERA_MAKE, CAMERA_MODEL, exif_orientation, exif_tags
from scenarios_effects import pick_frame as lay_frame
from scenarios_start import expect_photo


def canvas_size(width, height):
    """The white 4:3 canvas a photo of this size is put on (width a multiple of 4, at most 1600)."""
    scale = min(1.0, 1600 / width, 1200 / height)
    w, h = round(width * scale), round(height * scale)
    if w * 1200 > h * 1600:
        cw, ch = w, w * 1200 // 1600
    else:
        ch, cw = h, h * 1600 // 1200
    if cw >= 1600:
        cw = 1600
    elif cw % 4:
        cw += 4 - cw % 4
        ch = cw * 1200 // 1600
    return cw, ch


def expect_saved(path, source, tags):
    with Image.open(path) as saved:
        if saved.format != "JPEG":
            raise Failure("%s was saved as %s, not JPEG" % (os.path.basename(path), saved.format))
        with Image.open(source) as photo:
            expected = canvas_size(*photo.size)
        if saved.size != expected:
            raise Failure("%s is %dx%d, expected the canvas size %dx%d" % (os.path.basename(path), *saved.size, *expected))
    found = exif_tags(path)
    if found != tags:
        raise Failure("%s carries Make and Model %s, expected %s" % (os.path.basename(path), found, tags))


def pick_frame(app, row=0):
    """Puts the frame of a panel row on the photo and waits for the hover box to go."""
    lay_frame(app, app.photo_shot(), row)


def warning_answer(tick):
    """Answers the size warning, ticking 'do not show again' when asked."""
    def answer(app):
        box = app.wait_dialog("the size warning")
        # A plain note: a blank caption, and a size the window manager may not change.
        if app.title(box):
            raise Failure("the size warning is titled %r, not blank" % app.title(box))
        smallest, largest = app.size_limits(box)
        if smallest is None or smallest != largest:
            raise Failure("the size warning may be sized from %s to %s" % (smallest, largest))
        if tick:
            app.key("space")
        covered = app.dialog_rect(box)
        app.key("Return")
        app.wait_dialog_gone(box, "the size warning to close", covered)
    return answer


def save_camera_and_other(app, context):
    saved = os.path.join(context.out, "from camera.jpg")
    app.open_photo(context.fixtures["camera"])
    expect_photo(app, context.fixtures["camera"], "the camera photo")
    app.save_photo(saved)
    expect_saved(saved, context.fixtures["camera"], (CAMERA_MAKE, CAMERA_MODEL))

    other = os.path.join(context.out, "other.jpg")
    app.open_photo(context.fixtures["other"])
    expect_photo(app, context.fixtures["other"], "the other camera's photo")
    app.save_photo(other)
    expect_saved(other, context.fixtures["other"], (None, None))


def turned_photo_upright(app, context):
    # A phone photo stored on its side shows upright: as the camera photo it was turned from.
    app.open_photo(context.fixtures["turned"])
    expect_photo(app, context.fixtures["camera"], "the phone photo turned upright")
    app.shot().save(os.path.join(context.shots, "turned-photo-upright.png"))
    # Upright it is 4:3 already: saved without a size warning, upright, with nothing left to turn it again.
    saved = os.path.join(context.out, "upright.jpg")
    app.save_photo(saved)
    expect_saved(saved, context.fixtures["camera"], (CAMERA_MAKE, CAMERA_MODEL))
    if exif_orientation(saved) not in (None, 1):
        raise Failure("the saved photo carries orientation %s" % exif_orientation(saved))
    with Image.open(saved) as upright, Image.open(context.fixtures["camera"]) as camera:
        if difference(upright, camera) > 6:
            raise Failure("the saved photo differs from the upright photo by %.1f on average"
                          % difference(upright, camera))


def save_size_warning(app, context):
    # A photo that is not 4:3 is saved at its canvas size, with a warning first.
    first = os.path.join(context.out, "portrait.jpg")
    app.open_photo(context.fixtures["portrait"])
    app.save_photo(first, warning=warning_answer(tick=False))
    expect_saved(first, context.fixtures["portrait"], (None, None))

    # Saved once at the new size, the photo has that size now: no warning.
    again = os.path.join(context.out, "portrait again.jpg")
    app.save_photo(again)

    # Another photo of a new size warns again, until the child says not to.
    wide = os.path.join(context.out, "wide.jpg")
    app.open_photo(context.fixtures["png"])
    app.save_photo(wide, warning=warning_answer(tick=True))
    expect_saved(wide, context.fixtures["png"], (None, None))

    last = os.path.join(context.out, "drawing.jpg")
    app.open_photo(context.fixtures["bmp"])
    app.save_photo(last)
    expect_saved(last, context.fixtures["bmp"], (None, None))


def expect_clean_exit(app):
    code = app.exit_code("the program to end after closing")
    if code != 0:
        raise Failure("the program ended with exit code %d" % code)
    if app.temp_folders():
        raise Failure("the private temporary folder is left behind: %s" % app.temp_folders())


def close_unchanged(app, context):
    app.open_photo(context.fixtures["camera"])
    expect_photo(app, context.fixtures["camera"], "the camera photo")
    app.click_control("close")
    expect_clean_exit(app)


def close_answer_yes(app, context):
    saved = os.path.join(context.out, "kept.jpg")
    app.open_photo(context.fixtures["camera"])
    pick_frame(app)
    app.click_control("close")
    app.answer_message("y", "the save question")
    app.choose_file(saved, "the save dialog")
    expect_clean_exit(app)
    expect_saved(saved, context.fixtures["camera"], (CAMERA_MAKE, CAMERA_MODEL))


def close_answer_no(app, context):
    app.open_photo(context.fixtures["camera"])
    pick_frame(app)
    app.click_control("close")
    app.answer_message("n", "the save question")
    expect_clean_exit(app)
    if os.listdir(context.out):
        raise Failure("answering No wrote files: %s" % os.listdir(context.out))


def close_answer_cancel(app, context):
    app.open_photo(context.fixtures["camera"])
    pick_frame(app)
    photo = app.shot(app.control("photo"))
    app.click_control("close")
    app.answer_message("Escape", "the save question")
    # Still running, with the decorated photo, and asks again on the next close.
    app.wait_like(app.control("photo"), photo, "the decorated photo after Cancel")
    app.check_running()
    app.click_control("close")
    app.answer_message("n", "the save question again")
    expect_clean_exit(app)


def close_asks_after_undo(app, context):
    # The photo changed since it was opened, though undo took the change back.
    app.open_photo(context.fixtures["camera"])
    pick_frame(app)
    app.click_control("undo")
    app.click_control("close")
    app.answer_message("n", "the save question after undo")
    expect_clean_exit(app)


def save_into_missing_folder(app, context):
    # The folder went away (a memory stick pulled out): the child is told, and nothing is lost.
    app.open_photo(context.fixtures["camera"])
    pick_frame(app)
    title = app.title(app.window)
    decorated = app.photo_shot()
    gone = os.path.join(context.out, "stick", "decorated.jpg")
    app.click_control("save")
    app.choose_file(gone, "the save dialog")
    app.answer_message("Return", "the message that the picture was not saved")
    if app.title(app.window) != title:
        raise Failure("the title changed to %r after a failed save" % app.title(app.window))
    app.wait_like(app.control("photo"), decorated, "the decorated photo after the failed save")
    if os.listdir(context.out):
        raise Failure("the failed save wrote %s" % os.listdir(context.out))

    # Closing with Yes fails the same way; the question comes again and another place works.
    app.click_control("close")
    app.answer_message("y", "the save question")
    app.choose_file(gone, "the save dialog")
    app.answer_message("Return", "the message that the picture was not saved")
    kept = os.path.join(context.out, "kept.jpg")
    app.answer_message("y", "the save question again")
    app.choose_file(kept, "the save dialog again")
    expect_clean_exit(app)
    expect_saved(kept, context.fixtures["camera"], (CAMERA_MAKE, CAMERA_MODEL))


def open_repaints_before_loading(app, context):
    # Once the open dialog closes, the window is painted again before the file is read:
    # behind the "not supported" message it shows the photo, not the dialog.
    app.open_photo(context.fixtures["camera"])
    expect_photo(app, context.fixtures["camera"], "the camera photo")
    photo = app.control("photo")
    before = app.shot(photo)
    app.click_control("open")
    dialog_rect, _ = app.dialog_rect(app.wait_dialog("the open dialog"))
    app.choose_file(context.fixtures["not_a_picture"], "the open dialog")
    box = app.wait_dialog("the 'not supported' message")
    x, y, w, h = app.geometry(box)
    message = Rect(x, y, x + w, y + h).moved(-photo.left, -photo.top)
    seen = Rect(max(photo.left, dialog_rect.left), max(photo.top, dialog_rect.top),
                min(photo.right, dialog_rect.right), min(photo.bottom, dialog_rect.bottom)).moved(-photo.left, -photo.top)

    def uncovered(picture):
        # Where the dialog was, without the message box on top.
        picture = picture.copy()
        picture.paste((0, 0, 0), message.box())
        return picture.crop(seen.box())
    expected = uncovered(before)
    last = [None]

    def repainted():
        last[0] = difference(uncovered(app.shot(photo)), expected)
        return last[0] <= 2.0
    try:
        app.wait(repainted, "the photo to show again where the open dialog was")
    except Failure:
        raise Failure("behind the 'not supported' message the window still differs by %.1f where the open dialog was"
                      % last[0])
    app.answer_message("Return", "the 'not supported' message")
    app.wait_like(photo, before, "the photo already open to stay")


def double_click_undo(app, context):
    # Two quick clicks are two clicks: a double click on undo takes back two frames.
    app.open_photo(context.fixtures["camera"])
    expect_photo(app, context.fixtures["camera"], "the camera photo")
    plain = app.shot(app.control("photo"))
    pick_frame(app, 0)
    pick_frame(app, 1)
    app.move(*app.control("undo").centre)
    app.xdo("click", "--repeat", 2, "--delay", 60, 1)
    app.wait_like(app.control("photo"), plain, "the plain photo after a double click on undo")


SCENARIOS = [
    ("save-make-and-model", save_camera_and_other),
    ("save-turned-photo-upright", turned_photo_upright),
    ("save-size-warning", save_size_warning),
    ("close-unchanged", close_unchanged),
    ("close-yes-saves", close_answer_yes),
    ("close-no-discards", close_answer_no),
    ("close-cancel-keeps", close_answer_cancel),
    ("close-asks-after-undo", close_asks_after_undo),
    ("save-into-missing-folder", save_into_missing_folder),
    ("open-repaints-before-loading", open_repaints_before_loading),
    ("double-click-undo", double_click_undo),
]
