"""The installed program, run by a user who cannot write to it; and the program in
the user's own language, Qt's texts included."""

import os
import stat

from desktop import Failure, run
from scenarios_effects import pick_frame
from scenarios_files import expect_clean_exit, warning_answer
from scenarios_start import expect_photo, start

PACKAGE = "zelkor-pictavo"
MARKER = "disableResizeWarning"
NOBODY = 65534


def installed(context):
    """Installs the build into a prefix of the scenario's own, makes it read-only
    and runs it from bin/. Run as root, the program runs as nobody: root may write
    anywhere."""
    prefix = os.path.join(context.workdir, "prefix")
    run("cmake", "--install", context.build, "--prefix", prefix)
    for root, dirs, files in os.walk(prefix):
        for name in dirs + files:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                os.chmod(path, stat.S_IMODE(os.stat(path).st_mode) & ~0o222)
    os.chmod(prefix, 0o555)
    context.share = os.path.join(prefix, "share", PACKAGE)
    return os.path.join(prefix, "bin", PACKAGE), (NOBODY if os.geteuid() == 0 else None)


def expect_window_icon(app):
    out = run("xprop", "-id", str(app.window), "_NET_WM_ICON", env=app.desktop.env())
    if "_NET_WM_ICON(CARDINAL)" not in out:
        raise Failure("the window has no icon: %s" % out.strip())


def installed_read_only(app, context):
    start(app, context)  # the skin and the start logo, found in share/
    expect_window_icon(app)
    # The size warning's "do not show again" goes into the user's settings folder.
    saved = os.path.join(context.out, "portrait.jpg")
    app.open_photo(context.fixtures["portrait"])
    expect_photo(app, context.fixtures["portrait"], "the portrait photo")
    app.save_photo(saved, warning=warning_answer(tick=True))
    marker = os.path.join(app.config, PACKAGE, MARKER)
    app.wait(lambda: os.path.exists(marker), "the size warning's marker in " + os.path.dirname(marker))
    with open(marker, "rb") as f:
        if f.read(1) != b"D":
            raise Failure("the marker does not start with D")
    if os.path.exists(os.path.join(context.share, MARKER)):
        raise Failure("a marker appeared in the read-only install")
    # Read back from there: another photo of a new size saves without the warning.
    app.open_photo(context.fixtures["png"])
    app.save_photo(os.path.join(context.out, "wide.jpg"))
    app.click_control("close")
    expect_clean_exit(app)


installed_read_only.program = installed


def expect_dialog_title(app, title, what):
    dialog = app.wait_dialog(what)
    seen = app.title(dialog)
    if seen != title:
        raise Failure("%s is titled %r, not %r" % (what, seen, title))
    return dialog


def shot_of_dialog(app, dialog, name, context):
    """Keeps a picture of the screen with the dialog drawn on it, in the build's desktop-shots/."""
    x, y, _, _ = app.geometry(dialog)
    picture = app.wait(lambda: (lambda p: p if p.convert("L").getextrema()[1] > 0 else None)(app.window_picture(dialog)),
                       "the dialog to be drawn")
    screen = app.shot()
    screen.paste(picture, (x, y))
    screen.save(os.path.join(context.shots, name + ".png"))


def german(app, context):
    # Qt's own dialogs speak German: the open dialog's title, then the save question.
    app.click_control("open")
    shot_of_dialog(app, expect_dialog_title(app, "Öffnen", "the open dialog"), "german-open-dialog", context)
    app.choose_file(context.fixtures["camera"], "the open dialog")
    expect_photo(app, context.fixtures["camera"], "the camera photo")
    pick_frame(app, app.photo_shot())
    app.click_control("close")
    shot_of_dialog(app, app.wait_dialog("the save question"), "german-save-question", context)
    app.answer_message("n", "the save question")
    expect_clean_exit(app)


german.env = lambda context: {"LANG": "de_DE.UTF-8", "LC_ALL": None, "LANGUAGE": None}


def french_from_the_system(app, context):
    # No Lang.zlang beside the program: the system's French is used, for our
    # texts (the help page's name) and Qt's (the open dialog's title).
    if os.path.exists(os.path.join(context.app_folder, "Lang.zlang")):
        raise Failure("a Lang.zlang lies beside the program: remove it to run this scenario")
    app.click_control("open")
    expect_dialog_title(app, "Ouvrir", "the open dialog")
    app.key("Escape")
    app.wait(lambda: len(app.windows()) == 1, "the open dialog to close")
    opened = os.path.join(context.workdir, "opened")
    app.click_control("help")
    app.wait(lambda: os.path.exists(opened) and open(opened).read().strip(), "the help page to be opened")
    page = os.path.basename(open(opened).read().strip())
    if page != "aide.html":
        raise Failure("the help command opened %s, not the French aide.html" % page)


def french_environment(context):
    # The desktop's file opener is a stand-in that notes what it was asked to open.
    tools = os.path.join(context.workdir, "bin")
    os.makedirs(tools)
    opener = os.path.join(tools, "xdg-open")
    with open(opener, "w") as f:
        f.write('#!/bin/sh\necho "$1" > "%s"\n' % os.path.join(context.workdir, "opened"))
    os.chmod(opener, 0o755)
    return {"LANG": "fr_FR.UTF-8", "LC_ALL": None, "LANGUAGE": None,
            "PATH": tools + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")}


french_from_the_system.env = french_environment

SCENARIOS = [
    ("installed-read-only", installed_read_only),
    ("german", german),
    ("french-from-the-system", french_from_the_system),
]
