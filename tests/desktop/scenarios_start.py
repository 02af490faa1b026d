"""Starting the program and opening photos."""

from PIL import Image, ImageStat

from desktop import SCREEN, Failure, difference, start_size
from layout import LEFT_BUTTONS

TOOLS = ("frame", "stamp", "distortion", "animation", "kaleidoscope")


def colourfulness(image):
    """Mean saturation, 0 to 255: a disabled button is drawn grey."""
    return ImageStat.Stat(image.convert("HSV").getchannel("S")).mean[0]


def enabled_buttons(app):
    screen = app.shot()
    return {name: colourfulness(screen.crop(app.control(name).inset(6).box())) > 22 for name in LEFT_BUTTONS}


def expect_enabled(app, names, what):
    """Waits until exactly the named buttons of the left column look enabled."""
    wanted = {name: name in names for name in LEFT_BUTTONS}
    seen = {}

    def matches():
        seen.update(enabled_buttons(app))
        return seen == wanted
    try:
        app.wait(matches, what)
    except Failure:
        wrong = [n for n in LEFT_BUTTONS if seen.get(n) != wanted[n]]
        raise Failure("%s: these buttons look %s" % (what, ", ".join(
            "%s %s" % (n, "enabled" if seen.get(n) else "disabled") for n in wrong)))


def expected_view(path, size):
    """The photo centred on its white 4:3 canvas, scaled to the photo window's size."""
    with Image.open(path) as photo:
        photo = photo.convert("RGB")
        canvas_w = max(photo.width, photo.height * 4 // 3)
        canvas_h = canvas_w * 3 // 4
        canvas = Image.new("RGB", (canvas_w, canvas_h), (255, 255, 255))
        canvas.paste(photo, ((canvas_w - photo.width) // 2, (canvas_h - photo.height) // 2))
    return canvas.resize(size, Image.Resampling.BILINEAR)


def expect_photo(app, path, what):
    """Waits until the photo window shows the photo on its canvas."""
    rect = app.control("photo")
    expected = expected_view(path, (rect.width, rect.height))
    last = [None]

    def shown():
        last[0] = difference(app.shot(rect), expected)
        return last[0] < 10
    try:
        app.wait(shown, what)
    except Failure:
        raise Failure("%s: the photo window differs from the photo by %.1f on average" % (what, last[0]))


def start(app, context):
    width, height = app.size
    if app.origin != (0, 0):
        raise Failure("the window starts at %s, not in the screen's top-left corner" % (app.origin,))
    # The window takes the largest design-shaped size the screen holds.
    expected = start_size(*SCREEN)[:2]
    if (width, height) != expected:
        raise Failure("start size %dx%d, expected %dx%d" % (width, height, *expected))

    # The start logo sits in the middle of the work area, on the skin's plain background.
    photo = app.control("photo")
    screen = app.shot()
    middle = screen.crop(photo.inset(photo.height // 3).box())
    corner = screen.crop((photo.left + 20, photo.bottom - 60, photo.left + 80, photo.bottom - 20))
    if colourfulness(middle) < colourfulness(corner) + 20:
        raise Failure("no start logo in the middle of the window")
    expect_enabled(app, {"open"}, "only the open button enabled with no photo")


def open_photo_scenario(fixture):
    def scenario(app, context):
        path = context.fixtures[fixture]
        app.open_photo(path)
        expect_photo(app, path, "the %s photo on its canvas" % fixture)
        expect_enabled(app, {"open", "save", *TOOLS}, "the tools enabled after opening")
    return scenario


def open_not_a_picture(app, context):
    app.open_photo(context.fixtures["camera"])
    expect_photo(app, context.fixtures["camera"], "the camera photo")
    before = app.photo_shot()
    app.click_control("open")
    app.choose_file(context.fixtures["not_a_picture"], "the open dialog")
    app.answer_message("Return", "the 'not supported' message")
    app.wait_like(app.control("photo"), before, "the photo already open to stay after a file that is not a picture")
    expect_enabled(app, {"open", "save", *TOOLS}, "the tools still enabled")


def press_on_top_edge(app, context):
    # A press on the top edge at full size, away from the buttons, with the small
    # slip of a hand, leaves the window where it is.
    x = app.origin[0] + app.control("minimise").left // 2
    for y in (0, 1, 3):
        app.drag((x, app.origin[1] + y), (x, app.origin[1] + y + 1), steps=1)
    # The program has taken those presses once it answers the next click.
    app.click_control("open")
    app.answer_message("Escape", "the open dialog")
    geometry = app.geometry(app.window)
    if geometry != (0, 0, *app.size):
        raise Failure("presses on the top edge moved or sized the window to %s" % (geometry,))


SCENARIOS = [
    ("start", start),
    ("press-on-top-edge", press_on_top_edge),
    ("open-jpeg", open_photo_scenario("camera")),
    ("open-bmp", open_photo_scenario("bmp")),
    ("open-png", open_photo_scenario("png")),
    ("open-not-a-picture", open_not_a_picture),
]
