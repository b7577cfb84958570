#!/usr/bin/env python3
"""Starts the real program on an X display and reads the hints its window gives the window
manager: a window of one fixed size, which no window manager should offer to resize or maximise.

WM_NORMAL_HINTS must give the same smallest and largest size, and _MOTIF_WM_HINTS must allow
moving and closing and the window menu, but no resizing, no maximising and no resize handles.

Usage (under xvfb-run): window_hints.py PATH-TO-tarvinex
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xutil, display

# _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
HINTS_FUNCTIONS, HINTS_DECORATIONS = 1 << 0, 1 << 1
FUNC_ALL, FUNC_RESIZE, FUNC_MOVE, FUNC_MINIMIZE, FUNC_MAXIMIZE, FUNC_CLOSE = (
    1 << 0, 1 << 1, 1 << 2, 1 << 3, 1 << 4, 1 << 5)
DECOR_ALL, DECOR_BORDER, DECOR_RESIZEH, DECOR_TITLE, DECOR_MENU, DECOR_MINIMIZE, \
    DECOR_MAXIMIZE = 1 << 0, 1 << 1, 1 << 2, 1 << 3, 1 << 4, 1 << 5, 1 << 6


def find_window(name, timeout=60.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               capture_output=True, text=True).stdout.split()
        if found:
            return int(found[-1])
        time.sleep(0.2)
    raise AssertionError(f"no window named {name!r} appeared")


def main():
    exe = sys.argv[1]
    work = tempfile.mkdtemp(prefix="tarvinex-hints-")
    program = None
    try:
        env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"), QT_QPA_PLATFORM="xcb",
                   QTWEBENGINE_DISABLE_SANDBOX="1")
        # A copy of its own, so that nothing it writes lands beside the build.
        program_dir = os.path.join(work, "program")
        os.makedirs(program_dir)
        shutil.copy2(exe, program_dir)
        program = subprocess.Popen([os.path.join(program_dir, os.path.basename(exe))], env=env,
                                   cwd=work)
        window_id = find_window("^Tarvinex - apPopupMenu")

        d = display.Display()
        window = d.create_resource_object("window", window_id)
        size = window.get_wm_normal_hints()
        assert size.flags & Xutil.PMinSize and size.flags & Xutil.PMaxSize, size
        assert (size.min_width, size.min_height) == (714, 509), size
        assert (size.max_width, size.max_height) == (714, 509), size

        motif = d.intern_atom("_MOTIF_WM_HINTS")
        prop = window.get_full_property(motif, X.AnyPropertyType)
        assert prop is not None, "no _MOTIF_WM_HINTS"
        flags, functions, decorations = prop.value[:3]
        assert flags & HINTS_FUNCTIONS and flags & HINTS_DECORATIONS, list(prop.value)
        assert functions & FUNC_MOVE and functions & FUNC_CLOSE, hex(functions)
        assert not functions & (FUNC_ALL | FUNC_RESIZE | FUNC_MAXIMIZE | FUNC_MINIMIZE), \
            hex(functions)
        assert decorations & DECOR_BORDER and decorations & DECOR_TITLE, hex(decorations)
        assert decorations & DECOR_MENU, hex(decorations)
        assert not decorations & (DECOR_ALL | DECOR_RESIZEH | DECOR_MAXIMIZE | DECOR_MINIMIZE), \
            hex(decorations)
        d.close()
        print("window hints: fixed size 714 x 509; move, close and the window menu only")
    finally:
        if program is not None:
            program.terminate()
            program.wait(timeout=30)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
