"""Sizing and moving the window with the pointer; controls at the window's edges."""

from desktop import Failure, difference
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


SCENARIOS = [
    ("size-by-edges", size_by_edges),
    ("controls-at-the-edges", controls_at_the_edges),
    ("move-and-minimise", move_and_minimise),
]
