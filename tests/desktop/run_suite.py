#!/usr/bin/python3
"""Runs the desktop acceptance scenarios against the built program.

Usage: tests/desktop/run_suite.py [--build DIR] [--only NAME ...] [--repeat N] [--program PATH]

Each scenario starts a fresh program on one virtual X server and drives it with
real pointer and key events. A failed scenario keeps its screenshots, its files
and the program's output in DIR/desktop-failures/<scenario>/, named in the
failure message.
"""

import argparse
import os
import shutil
import sys
import time
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import App, Desktop, Failure  # noqa: E402
from fixtures import make_fixtures  # noqa: E402
import scenarios_effects  # noqa: E402
import scenarios_files  # noqa: E402
import scenarios_frames_stamps  # noqa: E402
import scenarios_installed  # noqa: E402
import scenarios_keys  # noqa: E402
import scenarios_open  # noqa: E402
import scenarios_start  # noqa: E402
import scenarios_window  # noqa: E402

SCENARIOS = (scenarios_start.SCENARIOS + scenarios_frames_stamps.SCENARIOS + scenarios_effects.SCENARIOS
             + scenarios_keys.SCENARIOS + scenarios_files.SCENARIOS + scenarios_open.SCENARIOS
             + scenarios_window.SCENARIOS
             + scenarios_installed.SCENARIOS)
MARKER = "disableResizeWarning"


class Context:
    """What a scenario gets: the program's folder, the fixtures and a folder for its own files."""

    def __init__(self, program, build, fixtures, workdir, shots):
        self.program = program
        self.app_folder = os.path.dirname(program)
        self.build = build
        self.fixtures = fixtures
        self.workdir = workdir
        self.shots = shots
        self.out = os.path.join(workdir, "out")
        os.makedirs(self.out, exist_ok=True)


def remove_tree(path):
    """Removes a folder, read-only parts (an install made read-only) too."""
    for root, dirs, _ in os.walk(path):
        for d in dirs:
            full = os.path.join(root, d)
            if not os.path.islink(full):
                os.chmod(full, 0o755)
    shutil.rmtree(path, ignore_errors=True)


def run_one(desktop, program, build, fixtures, name, scenario, failures_root, work_root, shots):
    workdir = os.path.join(work_root, name)
    remove_tree(workdir)
    os.makedirs(workdir)
    # The size warning's marker lives beside the program; every scenario starts without it.
    marker = os.path.join(os.path.dirname(program), MARKER)
    if os.path.exists(marker):
        os.remove(marker)
    context = Context(program, build, fixtures, workdir, shots)
    args = getattr(scenario, "args", lambda c: ())(context)
    env = getattr(scenario, "env", lambda c: {})(context)
    started = time.monotonic()
    # A scenario may run another copy of the program (an installed one), as another user.
    run_program, user = getattr(scenario, "program", lambda c: (program, None))(context)
    app = App(desktop, run_program, workdir, args, env, user)
    try:
        if not getattr(scenario, "manual_start", False):
            app.wait_started()
        scenario(app, context)
        outcome = None
    except Failure as failure:
        outcome = str(failure)
    except Exception:  # noqa: BLE001 - any fault fails the scenario, with its evidence kept
        outcome = traceback.format_exc(limit=-3)
    finally:
        if app.last_shot is not None and outcome is not None:
            app.save_shot("last-screen")
        app.kill()
        if os.path.exists(marker):
            os.remove(marker)
    seconds = time.monotonic() - started
    if outcome is None:
        remove_tree(workdir)
        print("PASS  %-28s %5.1f s" % (name, seconds), flush=True)
        return True
    kept = os.path.join(failures_root, name)
    shutil.rmtree(kept, ignore_errors=True)
    shutil.move(workdir, kept)
    print("FAIL  %-28s %5.1f s\n      %s\n      screenshots and program output: %s"
          % (name, seconds, outcome.strip().replace("\n", "\n      "), kept), flush=True)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--only", action="append", default=[], help="run only scenarios whose name contains this")
    parser.add_argument("--repeat", type=int, default=1, help="run the chosen scenarios this many times")
    parser.add_argument("--program", help="run this program (an installed one) in place of the build's")
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    program = os.path.abspath(options.program or os.path.join(build, "app", "ZelkorPictavo"))
    if not os.access(program, os.X_OK):
        sys.exit("no program at %s: build first" % program)
    chosen = [(n, s) for n, s in SCENARIOS if not options.only or any(o in n for o in options.only)]
    if not chosen:
        sys.exit("no scenario matches %s" % options.only)

    failures_root = os.path.join(build, "desktop-failures")
    work_root = os.path.join(build, "desktop-work")
    shots = os.path.join(build, "desktop-shots")
    remove_tree(failures_root)
    remove_tree(work_root)
    os.makedirs(shots, exist_ok=True)
    fixtures = make_fixtures(os.path.join(work_root, "fixtures"))

    # A marker a developer made by hand is put back afterwards.
    marker = os.path.join(os.path.dirname(program), MARKER)
    kept_marker = open(marker, "rb").read() if os.path.exists(marker) else None

    desktop = Desktop()
    passed = failed = 0
    started = time.monotonic()
    try:
        for _ in range(options.repeat):
            for name, scenario in chosen:
                if run_one(desktop, program, build, fixtures, name, scenario, failures_root, work_root, shots):
                    passed += 1
                else:
                    failed += 1
    finally:
        desktop.close()
        if kept_marker is not None:
            with open(marker, "wb") as f:
                f.write(kept_marker)
    remove_tree(work_root)
    print("desktop suite took %.0f s" % (time.monotonic() - started))
    print("desktop: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
