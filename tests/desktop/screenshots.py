#!/usr/bin/python3
"""Takes the AppStream screenshots from the real program on a virtual display:
the start screen, and a photo decorated with a funny face, a frame and stamps.

Usage: tests/desktop/screenshots.py [--build DIR] [--out DIR]   (scripts/screenshots.sh)
"""

import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import App, Desktop, Rect, difference  # noqa: E402
from fixtures import make_fixtures  # noqa: E402
from scenarios_effects import (choose_tool, distort_at, glide, open_camera, pick_distortion, pick_frame,  # noqa: E402
                               rest, wait_nudging)
from scenarios_frames_stamps import hover_box, photo_point, thumb  # noqa: E402


def window_shot(app, path):
    app.settle()
    app.shot(Rect(app.origin[0], app.origin[1], app.origin[0] + app.size[0], app.origin[1] + app.size[1])).save(path)
    print("wrote %s" % path)


def drop_stamp(app, row, where):
    """Drags a stamp out of its hover box onto the photo."""
    t = thumb(app, row)
    plain = app.shot(t)
    glide(app, t.centre)
    wait_nudging(app, t.centre, lambda: difference(app.shot(t), plain) > 3, "the hover box over stamp %d" % row)
    app.drag(hover_box(app, row).centre, where)
    rest(app)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--out", default="dist/screenshots")
    options = parser.parse_args()
    program = os.path.abspath(os.path.join(options.build, "app", "ZelkorPictavo"))
    os.makedirs(options.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zelkor-screenshots-")
    desktop = Desktop()
    app = None
    try:
        fixtures = make_fixtures(os.path.join(work, "fixtures"))
        app = App(desktop, program, os.path.join(work, "run")).wait_started()
        window_shot(app, os.path.join(options.out, "start.png"))

        class Context:
            pass
        context = Context()
        context.fixtures = fixtures
        plain = open_camera(app, context)
        choose_tool(app, "distortion")
        pick_distortion(app, 2)
        plain = distort_at(app, plain, 0.5, 0.45)
        choose_tool(app, "frame")
        pick_frame(app, plain, 3)
        choose_tool(app, "stamp")
        drop_stamp(app, 0, photo_point(app, 0.25, 0.3))
        drop_stamp(app, 2, photo_point(app, 0.75, 0.7))
        app.click(*photo_point(app, 0.9, 0.15))
        rest(app)
        window_shot(app, os.path.join(options.out, "decorated.png"))
    finally:
        if app:
            app.kill()
        desktop.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
