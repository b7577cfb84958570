#!/usr/bin/env python3
"""Starts the real program twice on an X display and closes it as a user does.

The first run (a fresh settings store) must open on "Preferences & About", centred, with the
defaults; an item is added on page 3, the window is moved and closed, and the tree is saved
through the dialog. The second run must open on page 1 where the window stood, with the saved
settings and the tree reloaded (saved again at the second close to prove it).

Controls are found by their accessible names in the display's accessibility tree (AT-SPI, as a
screen reader sees the program), never by where they sit: the test brings up a D-Bus session bus
of its own, on which AT-SPI's bus starts when first asked for and which takes it along at the
end. The clicks and keys go to the controls so found, through the X server, as a user's would.
Each step waits for what it brings about (a page shown, a field focused, a text typed, a dialog
up), never for a fixed time.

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
PATIENCE = 60.0  # seconds a step may take before the test gives up on it
PAGES = ("1. Generic settings", "2. Additional settings", "3. Menu Structure", "4. Presettings",
         "5. Code Generation", "6. Preview Menu", "Preferences & About")


def wait_until(condition, what):
    """The condition's first true value, asked again and again until it comes."""
    deadline = time.monotonic() + PATIENCE
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {PATIENCE:.0f} s")
        time.sleep(0.05)


def xdo(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def x_window(name):
    """The X window whose title matches the pattern."""
    def found():
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                                 capture_output=True, text=True).stdout.split()
        return int(windows[-1]) if windows else None
    return wait_until(found, f"a window named {name!r}")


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
    # A round trip, so that the server has passed the message on before the connection ends: it
    # may drop what a closed connection left unread.
    d.sync()
    d.close()


class Accessibility:
    """The accessibility tree of the programs on the display, on a session bus of the test's own
    (with its own home and runtime folders, so that nothing reaches the user's)."""

    def __init__(self, work):
        run = os.path.join(work, "run")
        os.makedirs(run, mode=0o700)
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            env=dict(os.environ, HOME=work, XDG_RUNTIME_DIR=run))
        address = self.bus.stdout.readline().strip()
        assert address, "the session bus did not start"
        # The programs started from here, and this process's AT-SPI library, use this bus.
        self.env = {"DBUS_SESSION_BUS_ADDRESS": address,
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.atspi = Atspi
        # The first question starts AT-SPI's bus and registry. Before the first program: started
        # alongside one, it now and then kept that program from reaching the X server.
        Atspi.get_desktop(0).get_child_count()

    def close(self):
        self.bus.terminate()
        self.bus.wait()

    def application(self, process):
        """The program's root in the tree, once it is there. Nothing of it is cached here: this
        process runs no event loop that would hear of changes, so every question goes to the
        program."""
        desktop = self.atspi.get_desktop(0)
        desktop.set_cache_mask(self.atspi.Cache.NONE)

        def found():
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == process.pid:
                    return app
            return None
        app = wait_until(found, "the program in the accessibility tree")
        app.set_cache_mask(self.atspi.Cache.NONE)
        return app

    def has(self, accessible, state):
        return accessible.get_state_set().contains(getattr(self.atspi.StateType, state))

    def controls(self, root):
        """Every control below root that shows, depth first, with its role and name."""
        stack = [root]
        while stack:
            node = stack.pop()
            try:
                if not self.has(node, "SHOWING") and node is not root:
                    continue
                role, name = node.get_role_name(), node.get_name()
                children = [node.get_child_at_index(i) for i in range(node.get_child_count())]
            except Exception:  # a control that went away while the tree was read
                continue
            yield node, role, name
            stack.extend(child for child in reversed(children) if child is not None)

    def find(self, root, role, name):
        """The first showing control of the role and accessible name below root, or None."""
        return next((node for node, r, n in self.controls(root) if (r, n) == (role, name)), None)

    def wait_for(self, root, role, name):
        return wait_until(lambda: self.find(root, role, name), f"the {role} {name!r}")

    def shown_page(self, app):
        """The caption of the window's page that shows."""
        return next((n for _, r, n in self.controls(app) if r == "filler" and n in PAGES), None)

    def click(self, accessible):
        box = accessible.get_extents(self.atspi.CoordType.SCREEN)
        xdo("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
        xdo("click", "1")

    def text(self, accessible):
        return accessible.get_text(0, -1)

    def position(self, accessible):
        box = accessible.get_extents(self.atspi.CoordType.SCREEN)
        return box.x, box.y


def keys(*names):
    for name in names:
        xdo("key", "--delay", "40", name)


def type_text(text):
    xdo("type", "--delay", "30", text)


def read_store(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith('"') and '"="' in line:
                name, value = line[1:-1].split('"="', 1)
                values[name] = value
    return values


def close_and_save_tree(a11y, app, window, process, tree_file):
    request_close(window)
    question = a11y.wait_for(app, "alert", "Confirm")
    assert a11y.find(question, "label", "Save project file before exit ?"), "another question"
    a11y.click(a11y.find(question, "push button", "Yes"))
    dialog = a11y.wait_for(app, "dialog", "Save menu tree as text file")
    name = a11y.find(dialog, "text", "File name:")
    a11y.click(name)
    wait_until(lambda: a11y.has(name, "FOCUSED"), "the file name field focused")
    keys("ctrl+a")
    type_text(tree_file)
    wait_until(lambda: a11y.text(name) == tree_file, "the file name typed")
    keys("Return")
    assert process.wait(timeout=PATIENCE) == 0, "the program did not end normally"


def main():
    exe = sys.argv[1]
    work = tempfile.mkdtemp(prefix="tarvinex-e2e-")
    a11y = None
    try:
        a11y = Accessibility(work)
        program_dir = os.path.join(work, "program")
        os.makedirs(program_dir)
        shutil.copy2(exe, program_dir)
        env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"), QT_QPA_PLATFORM="xcb",
                   QTWEBENGINE_DISABLE_SANDBOX="1", **a11y.env)
        store = os.path.join(work, "config", "Kelvaro Tarvinex", "settings.reg")
        program = os.path.join(program_dir, os.path.basename(exe))

        # First run: defaults, "Preferences & About", centred.
        first = subprocess.Popen([program], env=env)
        app = a11y.application(first)
        frame = a11y.wait_for(app, "filler", "Tarvinex")
        window = x_window("^Tarvinex - apPopupMenu")
        assert a11y.shown_page(app) == "Preferences & About", a11y.shown_page(app)
        x, y, width, height = geometry(window)
        assert abs(x - (SCREEN[0] - width) // 2) <= 2 and abs(y - (SCREEN[1] - height) // 2) <= 2, \
            f"first run not centred: {x},{y} {width}x{height}"
        a11y.click(a11y.wait_for(app, "page tab", "3. Menu Structure"))
        wait_until(lambda: a11y.shown_page(app) == "3. Menu Structure", "page 3 shown")
        tree = a11y.wait_for(app, "tree", "Menu tree")
        a11y.click(tree)  # the empty tree: the page has the focus
        wait_until(lambda: a11y.has(tree, "FOCUSED"), "the menu tree focused")
        keys("F5")  # New Item; the focus goes to "Label Language 1"
        label = a11y.wait_for(app, "text", "Label Language 1")
        wait_until(lambda: a11y.has(label, "FOCUSED"), "the new item's label focused")
        keys("ctrl+a")
        type_text("Home")
        wait_until(lambda: a11y.text(label) == "Home", "the label typed")
        xdo("windowmove", "--sync", str(window), "100", "80")
        wait_until(lambda: a11y.position(frame) == (100, 80), "the window moved")
        tree_one = os.path.join(work, "menu.txt")
        close_and_save_tree(a11y, app, window, first, tree_one)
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
        app = a11y.application(second)
        a11y.wait_for(app, "filler", "Tarvinex")
        window = x_window("^Tarvinex - apPopupMenu")
        assert a11y.shown_page(app) == "1. Generic settings", a11y.shown_page(app)
        x, y, _, _ = geometry(window)
        assert (x, y) == (100, 80), f"second run at {x},{y}"
        tree_two = os.path.join(work, "again.txt")
        close_and_save_tree(a11y, app, window, second, tree_two)
        values = read_store(store)
        assert values.get("CurrentTabsheet") == "0", "the second run did not open on page 1"
        with open(tree_two, "rb") as f:
            assert f.read() == b"Home[Empty]\r\n", "the tree was not reloaded"
        assert not os.path.exists(os.path.join(program_dir, "PreviewTMP.HTM"))
        print("1 passed, 0 failed")
    finally:
        if a11y:
            a11y.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
