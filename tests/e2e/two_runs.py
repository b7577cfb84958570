#!/usr/bin/env python3
"""Starts the real program twice on an X display and closes it as a user does.

The first run (a fresh settings store) must open on "Preferences & About", centred, with the
defaults; an item is added on page 3, the window is moved and closed, and the tree is saved
through the dialog. The second run must open on page 1 where the window stood, with the saved
settings and the tree reloaded (saved again at the second close to prove it).

Usage (under xvfb-run): two_runs.py PATH-TO-tarvinex
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

SCREEN = (1280, 1024)


def xdo(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def find_window(name, timeout=60.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               capture_output=True, text=True).stdout.split()
        if found:
            time.sleep(0.5)  # let the window settle and take input
            return int(found[-1])
        time.sleep(0.2)
    raise AssertionError(f"no window named {name!r} appeared")


def geometry(window):
    values = dict(line.split("=", 1) for line in
                  xdo("getwindowgeometry", "--shell", str(window)).splitlines())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def request_close(window):
    """What a window manager sends when the user clicks the close box."""
    d = display.Display()
    w = d.create_resource_object("window", window)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=w, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(event, event_mask=X.NoEventMask)
    d.flush()
    d.close()


def click(window, x, y):
    left, top, _, _ = geometry(window)
    xdo("mousemove", "--sync", str(left + x), str(top + y))
    xdo("click", "1")
    time.sleep(0.3)


def keys(*names):
    for name in names:
        xdo("key", "--delay", "40", name)
    time.sleep(0.2)


def type_text(text):
    xdo("type", "--delay", "30", text)
    time.sleep(0.2)


def read_store(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith('"') and '"="' in line:
                name, value = line[1:-1].split('"="', 1)
                values[name] = value
    return values


def close_and_save_tree(window, process, tree_file):
    # On a busy machine the first request may come before the window takes it: ask again.
    question = None
    for _ in range(6):
        request_close(window)
        try:
            question = find_window("^Confirm$", timeout=10.0)
            break
        except AssertionError:
            continue
    assert question, "closing the window asked nothing"
    xdo("windowfocus", "--sync", str(question))
    keys("y")  # "Save project file before exit ?" -> Yes
    dialog = find_window("^Save menu tree as text file$")
    xdo("windowfocus", "--sync", str(dialog))
    keys("ctrl+a")
    type_text(tree_file)
    keys("Return")
    assert process.wait(timeout=30) == 0, "the program did not end normally"


def main():
    exe = sys.argv[1]
    work = tempfile.mkdtemp(prefix="tarvinex-e2e-")
    try:
        program_dir = os.path.join(work, "program")
        os.makedirs(program_dir)
        shutil.copy2(exe, program_dir)
        env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"), QT_QPA_PLATFORM="xcb",
                   QTWEBENGINE_DISABLE_SANDBOX="1")
        store = os.path.join(work, "config", "Kelvaro Tarvinex", "settings.reg")
        program = os.path.join(program_dir, os.path.basename(exe))

        # First run: defaults, "Preferences & About", centred.
        first = subprocess.Popen([program], env=env)
        window = find_window("^Tarvinex - apPopupMenu")
        x, y, width, height = geometry(window)
        assert abs(x - (SCREEN[0] - width) // 2) <= 2 and abs(y - (SCREEN[1] - height) // 2) <= 2, \
            f"first run not centred: {x},{y} {width}x{height}"
        click(window, 265, 12)       # the tab "3. Menu Structure"
        click(window, 370, 250)      # the tree's free area: the page has the focus
        keys("F5")                   # New Item; the focus goes to "Label Language 1"
        keys("ctrl+a")
        type_text("Home")
        xdo("windowmove", "--sync", str(window), "100", "80")
        time.sleep(0.3)
        tree_one = os.path.join(work, "menu.txt")
        close_and_save_tree(window, first, tree_one)
        values = read_store(store)
        assert values.get("RunBefore") == "1", values
        assert values.get("CurrentTabsheet") == "2", values
        assert values.get("StatusString") == "Navigate my website using this menu ...", values
        assert values.get("MRUTreeFile") == tree_one, values
        assert (values.get("Form1_Left"), values.get("Form1_Top")) == ("100", "80"), values
        with open(tree_one, "rb") as f:
            assert f.read() == b"Home[Empty]\r\n"

        # Second run: page 1, where the window stood, the settings and the tree back.
        second = subprocess.Popen([program], env=env)
        window = find_window("^Tarvinex - apPopupMenu")
        x, y, _, _ = geometry(window)
        assert (x, y) == (100, 80), f"second run at {x},{y}"
        tree_two = os.path.join(work, "again.txt")
        close_and_save_tree(window, second, tree_two)
        values = read_store(store)
        assert values.get("CurrentTabsheet") == "0", "the second run did not open on page 1"
        with open(tree_two, "rb") as f:
            assert f.read() == b"Home[Empty]\r\n", "the tree was not reloaded"
        assert not os.path.exists(os.path.join(program_dir, "PreviewTMP.HTM"))
        print("1 passed, 0 failed")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
