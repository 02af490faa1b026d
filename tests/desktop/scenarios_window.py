"""Sizing and moving the window with the pointer; controls at the window's edges;
printing from the top band."""

import os
import re
import subprocess

from PIL import Image, ImageChops

from desktop import Failure, Rect, difference
from layout import DESIGN_HEIGHT, DESIGN_WIDTH
from scenarios_effects import choose_tool, open_camera, pick_distortion, rest


def expect_geometry(app, expected, what):
    seen = [None]

    def matches():
        seen[0] = app.geometry(app.window)
        return seen[0] == expected
    try:
        app.wait(matches, what)
    except Failure:
        raise Failure("%s: the window is at %s, expected %s" % (what, seen[0], expected))
    app.measure()


def expect_open_dialog(app, what):
    """The open button answers: its dialog comes and goes."""
    app.click_control("open")
    app.answer_message("Escape", what)


def size_by_edges(app, context):
    # One pointer position gives one size, however many motion events lead there:
    # the bottom edge from the start size, then the top edge of the smaller window.
    for edge in ("bottom", "top"):
        for steps in (1, 2, 3, 4):
            x, y, width, height = app.geometry(app.window)
            # No control covers these parts of the edges.
            px = x + width - 20 if edge == "bottom" else x + width // 2
            py = y + height - 2 if edge == "bottom" else y + 1
            dy = -30 if edge == "bottom" else 30
            app.drag((px, py), (px, py + dy), steps=steps)
            new_height = height - 30
            expected = (x, y if edge == "bottom" else y + 30, new_height * DESIGN_WIDTH // DESIGN_HEIGHT, new_height)
            expect_geometry(app, expected, "the %s edge dragged by 30 pixels in %d events" % (edge, steps))
    app.settle()
    expect_open_dialog(app, "the open dialog from the smaller window")


def controls_at_the_edges(app, context):
    # The open button's leftmost pixel column is the button's, not the border's.
    open_button = app.control("open")
    app.click(open_button.left, open_button.centre[1])
    app.answer_message("Escape", "the open dialog from the open button's left edge")

    # The slider's lowest pixels move the slider.
    plain = open_camera(app, context)
    choose_tool(app, "distortion")
    pick_distortion(app)
    slider = app.control("slider")
    x = slider.point(0.9, 0.5)[0]
    app.click(x, slider.bottom - 1)
    rest(app)
    at_bottom = app.settle(slider, "the slider after a click on its bottom pixels")
    # The same place higher up, where a click has always worked, shows the same.
    app.click(x, slider.centre[1])
    rest(app)
    in_middle = app.settle(slider, "the slider after a click in its middle")
    if difference(at_bottom, in_middle) > 1:
        raise Failure("a click on the slider's bottom pixels did not move it where a click above does")
    if difference(app.shot(app.control("photo")), plain) > 3:
        raise Failure("a click on the slider changed the photo")

    # The close button's top pixel row closes the program (nothing to save yet).
    close = app.control("close")
    app.click(close.centre[0], close.top)
    code = app.exit_code("a click on the close button's top edge to end the program")
    if code != 0:
        raise Failure("the program ended with exit code %d" % code)


def move_and_minimise(app, context):
    # There is no window manager here: the program moves itself by the top band,
    # and the minimise button leaves it usable.
    x, y, width, height = app.geometry(app.window)
    start = (x + width // 3, y + 20)
    app.drag(start, (start[0] + 40, start[1] + 30), steps=6)
    expect_geometry(app, (x + 40, y + 30, width, height), "a drag on the top band to move the window")

    app.click_control("minimise")
    app.settle()
    if app.geometry(app.window) != (x + 40, y + 30, width, height):
        raise Failure("minimise without a window manager changed the window to %s" % (app.geometry(app.window),))
    expect_open_dialog(app, "the open dialog after minimise")


def top_band(app):
    """The top band's buttons, from the print button to the window's right edge."""
    left = app.control("print").left - 4
    close = app.control("close")
    return Rect(left, close.top, app.origin[0] + app.size[0], close.bottom + 4)


def expect_print_dialog(app, what):
    dialog = app.wait_dialog(what)
    if app.title(dialog) != "Print":
        raise Failure("%s is titled %r, not the print dialog" % (what, app.title(dialog)))
    return dialog


def expect_printed_page(path, photo_path):
    """One page, the photo on it centred, 4:3 and the right way round."""
    pages = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    if not re.search(r"^Pages:\s+1$", pages, re.MULTILINE):
        raise Failure("the printed file does not hold exactly one page:\n" + pages)
    prefix = path[:-len(".pdf")]
    subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", path, prefix], check=True)
    with Image.open(prefix + ".png") as rendered:
        page = rendered.convert("RGB")
    ink = ImageChops.difference(page, Image.new("RGB", page.size, "white")).convert("L")
    box = ink.point(lambda v: 255 if v > 20 else 0).getbbox()
    if box is None:
        raise Failure("the printed page is blank")
    left, top, right, bottom = box
    width, height = right - left, bottom - top
    if page.width <= page.height:
        raise Failure("the photo printed on upright paper (%dx%d)" % page.size)
    if abs(left - (page.width - right)) > 2 or abs(top - (page.height - bottom)) > 2:
        raise Failure("the photo is not centred: %s on a %dx%d page" % (box, *page.size))
    if abs(width * 3 - height * 4) > 8:
        raise Failure("the printed photo is %dx%d, not 4:3" % (width, height))
    with Image.open(photo_path) as photo:
        expected = photo.convert("RGB").resize((160, 120))
    seen = page.crop(box).resize((160, 120))
    if difference(seen, expected) > 8:
        raise Failure("the printed photo differs from the photo by %.1f on average" % difference(seen, expected))


def print_photo(app, context):
    # No photo: the print button is greyed and neither it nor Ctrl+P opens anything;
    # the next dialog to show is the one the open button asks for.
    band = top_band(app)
    greyed = app.shot(band)
    app.click_control("print")
    app.key("ctrl+p")
    app.click_control("open")
    dialog = app.wait_dialog("the open dialog after print without a photo")
    if app.title(dialog) == "Print":
        raise Failure("print without a photo opened the print dialog")
    covered = app.dialog_rect(dialog)
    app.key("Escape")
    app.wait_dialog_gone(dialog, "the open dialog to close", covered)

    # With a photo the button takes its colour, like its neighbours.
    photo = open_camera(app, context)
    app.wait_change(band, greyed, "the print button to show it can print", threshold=0.5)
    ready = app.settle(band, "the top band with a photo")
    greyed.save(os.path.join(context.shots, "print-button-greyed.png"))
    ready.save(os.path.join(context.shots, "print-button.png"))

    # The button opens the print dialog; Cancel leaves everything as it was.
    app.click_control("print")
    dialog = expect_print_dialog(app, "the print dialog from the print button")
    app.window_picture(dialog).save(os.path.join(context.shots, "print-dialog.png"))
    covered = app.dialog_rect(dialog)
    app.key("Escape")
    app.wait_dialog_gone(dialog, "the print dialog to close", covered)
    app.wait_like(app.control("photo"), photo, "the photo after the print dialog was cancelled")
    printed = os.path.join(app.home, "camera.pdf")
    if os.path.exists(printed):
        raise Failure("a cancelled print wrote " + printed)

    # Ctrl+P too; with no printer the dialog prints to a PDF file named after the photo.
    app.key("ctrl+p")
    dialog = expect_print_dialog(app, "the print dialog from Ctrl+P")
    covered = app.dialog_rect(dialog)
    app.key("Return")
    app.wait_dialog_gone(dialog, "the print dialog to print", covered)
    # The file is whole once pdfinfo reads it.
    app.wait(lambda: os.path.exists(printed)
             and subprocess.run(["pdfinfo", printed], capture_output=True).returncode == 0,
             "the printed file " + printed)
    expect_printed_page(printed, context.fixtures["camera"])
    app.wait_like(app.control("photo"), photo, "the photo after printing")

    # Printing is no edit: the close button ends the program without the save question.
    app.click_control("close")
    code = app.exit_code("the program to end without asking to save")
    if code != 0:
        raise Failure("the program ended with exit code %d" % code)


SCENARIOS = [
    ("size-by-edges", size_by_edges),
    ("controls-at-the-edges", controls_at_the_edges),
    ("move-and-minimise", move_and_minimise),
    ("print-photo", print_photo),
]
