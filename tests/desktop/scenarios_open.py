"""Photos that come from outside: named on the command line (the desktop's
"open with"), dropped on the window from another program."""

import os
import subprocess

from desktop import SCREEN, Failure
from scenarios_effects import pick_frame
from scenarios_start import TOOLS, expect_enabled, expect_photo, start

LANG_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lang")
GERMAN = {"LANG": "de_DE.UTF-8", "LC_ALL": None, "LANGUAGE": None}


def lang_text(language, key):
    """A text of the user's language, as the program's language file gives it."""
    with open(os.path.join(LANG_FOLDER, language + ".tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(key + "\t"):
                return line.rstrip("\n").split("\t", 1)[1]
    raise KeyError(key)


def other_program(context):
    return os.path.join(context.build, "tests", "other_program")


def message_text(app, context, box):
    """The text of a message box, as a user would select it: a triple click on
    its first line of text, read back from the screen's selection."""
    x, y, _, _ = app.geometry(box)

    def first_line():
        # The text is the topmost neutral dark ink; the icon beside it is coloured.
        picture = app.window_picture(box).convert("RGB")
        width, height = picture.size
        if min(picture.getpixel((2, 2))) < 150:
            return None  # the background is not drawn yet
        for row in range(height):
            ink = [col for col in range(width) if max(picture.getpixel((col, row))) < 90
                   and max(picture.getpixel((col, row))) - min(picture.getpixel((col, row))) < 20]
            if ink:
                return ink[len(ink) // 2], row + 2
        return None
    spot = app.wait(first_line, "the message's text to be drawn")

    def selected():
        app.move(x + spot[0], y + spot[1])
        app.xdo("click", "--repeat", 3, "--delay", 60, 1)
        out = subprocess.run([other_program(context), "selection"], env=app.env, capture_output=True,
                             text=True, timeout=30).stdout
        return out if out.strip() else None
    return app.wait(selected, "the message's text to be selected")


# -- the command line ----------------------------------------------------------


def started_with(fixture):
    def scenario(app, context):
        path = context.fixtures[fixture]
        expect_photo(app, path, "the %s photo named on the command line" % fixture)
        expect_enabled(app, {"open", "save", *TOOLS}, "the tools enabled for the photo")
    scenario.args = lambda context: (context.fixtures[fixture],)
    return scenario


def started_with_unopenable(name, key, language="English"):
    """The program is given a file it cannot open: the message in the user's
    language, then the start screen without a photo."""
    def scenario(app, context):
        def both():
            app.check_running()
            ws = app.windows()
            return ws if len(ws) == 2 else None
        # The main window is made first; the message over it after it is shown.
        windows = app.wait(both, "the main window and the message")
        app.window = min(windows)
        app.measure()
        box = max(windows)
        text = message_text(app, context, box)
        expected = lang_text(language, key)
        if expected not in text:
            raise Failure("the message says %r, not %r" % (text.strip(), expected))
        app.answer_message("Return", "the message")
        app.check_running()
        app.settle()
        start(app, context)  # the start logo, only the open button
    scenario.args = lambda context: (context.fixtures.get(name) or os.path.join(context.workdir, name),)
    scenario.manual_start = True
    if language == "Deutsch":
        scenario.env = lambda context: GERMAN
    return scenario


# -- drops -------------------------------------------------------------------

SOURCE = (SCREEN[0] - 160, SCREEN[1] // 2)  # right of the main window


class DragSource:
    """Another program's small window, from which a drag starts."""

    def __init__(self, app, context, *what):
        self.app = app
        self.log = os.path.join(context.workdir, "drag-source-%d.log" % app.shots)
        self.out = open(self.log, "w")
        self.process = subprocess.Popen([other_program(context), "drag", *map(str, SOURCE), *what],
                                        env=app.env, stdout=self.out, stderr=subprocess.STDOUT)
        self.wait_line("ready")
        centre = (SOURCE[0] + 40, SOURCE[1] + 40)
        app.wait(lambda: app.shot().getpixel(centre) == (255, 0, 255), "the drag source's window to show")
        self.centre = centre

    def lines(self):
        with open(self.log) as f:
            return f.read().split("\n")

    def wait_line(self, line):
        def seen():
            if self.process.poll() is not None and line not in self.lines():
                raise Failure("the drag source ended without %r: %s" % (line, self.lines()))
            return line in self.lines()
        self.app.wait(seen, "the drag source to say %r" % line)

    def drag_to(self, target, accepted):
        """Drags from the source to the target point and lets go there; with
        `accepted`, only once the program has answered that it takes the drop."""
        app = self.app
        app.move(*self.centre)
        app.xdo("mousedown", 1)
        steps = 16
        for i in range(1, steps + 1):
            app.move(self.centre[0] + (target[0] - self.centre[0]) * i // steps,
                     self.centre[1] + (target[1] - self.centre[1]) * i // steps)
        for dx in (3, -3, 0):
            app.move(target[0] + dx, target[1])
        if accepted:
            self.wait_line("action copy")
        app.xdo("mouseup", 1)
        self.wait_line("dropped " + ("copy" if accepted else "ignore"))

    def close(self):
        self.process.kill()
        self.process.wait()
        self.out.close()


def drop(app, context, target, *what, accepted=True, then=None):
    """Drops from another program; `then` checks the outcome while that program
    still runs, as the program reads the dropped data from it."""
    source = DragSource(app, context, *what)
    try:
        source.drag_to(target, accepted)
        if then:
            then()
    finally:
        source.close()


def drop_files(app, context):
    camera, bmp, png = (context.fixtures[n] for n in ("camera", "bmp", "png_named_jpeg"))
    app.open_photo(camera)
    expect_photo(app, camera, "the camera photo")
    # Over the photo, over the frame panel and over the skin (the top band
    # between the logo and the top buttons) alike.
    drop(app, context, app.control("photo").centre, bmp,
         then=lambda: expect_photo(app, bmp, "the BMP dropped on the photo"))
    drop(app, context, app.control("panel").centre, png,
         then=lambda: expect_photo(app, png, "the PNG dropped on the panel"))
    drop(app, context, (app.control("photo").centre[0], app.origin[1] + 30), camera,
         then=lambda: expect_photo(app, camera, "the camera photo dropped on the skin"))
    # With a frame on, the save question comes first; No opens the dropped photo.
    pick_frame(app, app.photo_shot())

    def save_question_first():
        box = app.wait_dialog("the save question")
        expected = lang_text("English", "Save editing on this photo?")
        if expected not in message_text(app, context, box):
            raise Failure("the save question did not come before the dropped photo opened")
        app.answer_message("n", "the save question")
        expect_photo(app, bmp, "the BMP dropped after the save question")
    drop(app, context, app.control("photo").centre, bmp, then=save_question_first)
    expect_enabled(app, {"open", "save", *TOOLS}, "the tools enabled for the dropped photo")


def drop_text_refused(app, context):
    camera = context.fixtures["camera"]
    app.open_photo(camera)
    expect_photo(app, camera, "the camera photo")
    before = app.photo_shot()
    for target in (app.control("photo").centre, app.control("panel").centre):
        drop(app, context, target, "--text", context.fixtures["bmp"], accepted=False)
    # Nothing opened and nothing said: the photo is the same and one window is up.
    app.wait_like(app.control("photo"), before, "the camera photo to stay after the text drops")
    if len(app.windows()) != 1:
        raise Failure("a text drop brought up a window")
    # The same place takes a file.
    drop(app, context, app.control("photo").centre, context.fixtures["bmp"],
         then=lambda: expect_photo(app, context.fixtures["bmp"], "the BMP dropped after the text"))


SCENARIOS = [
    ("open-at-start-jpeg", started_with("camera")),
    ("open-at-start-png-named-jpeg", started_with("png_named_jpeg")),
    ("open-at-start-bmp", started_with("bmp")),
    ("open-at-start-not-a-picture", started_with_unopenable("not_a_picture", "Not supported files")),
    ("open-at-start-missing", started_with_unopenable("vanished.jpg", "File not found.")),
    ("open-at-start-german-not-a-picture",
     started_with_unopenable("not_a_picture", "Not supported files", "Deutsch")),
    ("open-at-start-german-missing", started_with_unopenable("vanished.jpg", "File not found.", "Deutsch")),
    ("drop-files", drop_files),
    ("drop-text-refused", drop_text_refused),
]
