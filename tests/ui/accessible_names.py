"""Starts the window and reads it through AT-SPI, as a screen reader does: the window is a frame
named by its caption, and the log list is named "Log".

Usage: accessible_names.py KUZO  (inside a D-Bus session, on an X display)
"""
import os
import subprocess
import sys
import time

import pyatspi

CAPTION = "Kuzo v.0.0.2"
# Long enough for the program to start and register; reaching it fails the test.
LONGEST_WAIT = 60


def find_frame():
    """The program's top-level window as the registry lists it, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == CAPTION:
                return window
    return None


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def main():
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([sys.argv[1]], env=environment)
    try:
        deadline = time.monotonic() + LONGEST_WAIT
        frame = find_frame()
        while frame is None:
            if program.poll() is not None:
                print(f"the program ended with {program.returncode} before its window was read",
                      file=sys.stderr)
                return 1
            if time.monotonic() > deadline:
                print(f"no window named {CAPTION!r} reached AT-SPI", file=sys.stderr)
                return 1
            time.sleep(0.1)
            frame = find_frame()

        failures = []
        if frame.getRole() != pyatspi.ROLE_FRAME:
            failures.append(f"the window's role is {frame.getRoleName()!r}, not 'frame'")
        lists = [each for each in descendants(frame)
                 if each.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX)]
        if [each.name for each in lists] != ["Log"]:
            failures.append(f"the lists are named {[each.name for each in lists]!r}, not ['Log']")
        for failure in failures:
            print(failure, file=sys.stderr)
        if not failures:
            print(f"{CAPTION!r} is a frame; its log list is named 'Log'")
        return 1 if failures else 0
    finally:
        program.terminate()
        program.wait(LONGEST_WAIT)


if __name__ == "__main__":
    sys.exit(main())
