"""Pages made by tarvinex-cli with the menu script, opened in headless Chromium.

One browser per test file: a test module sets `setUpModule = start_browser` and
`tearDownModule = stop_browser`, and its classes derive from BrowserTest. Each page lies in a
folder of its own with apmenu.js beside it, as a user would publish it.
"""

import os
import subprocess
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

CLI = os.environ.get("TARVINEX_CLI", "tarvinex-cli")
CHROMIUM = os.environ.get("TARVINEX_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("TARVINEX_CHROMEDRIVER", "/usr/bin/chromedriver")

# Runs before every page's own scripts: collects script errors, records sounds instead of
# playing them, and keeps the timers that have not run yet (window.__timers), so that a test can
# wait until everything the page put off has happened.
PAGE_PROBE = """
window.__errors = [];
addEventListener('error', e => __errors.push(String((e.error && e.error.message) || e.message)));
addEventListener('unhandledrejection', e => __errors.push(String((e.reason && e.reason.message) || e.reason)));
window.__played = [];
HTMLMediaElement.prototype.play = function () {
    __played.push(this.src.split('/').pop());
    return Promise.resolve();
};
(() => {
    const timers = window.__timers = new Set();
    const set = window.setTimeout.bind(window), clear = window.clearTimeout.bind(window);
    window.setTimeout = function (callback, delay, ...args) {
        if (typeof callback !== 'function') return set(callback, delay, ...args);
        const id = set(function () {
            timers.delete(id);
            callback.apply(this, args);
        }, delay);
        timers.add(id);
        return id;
    };
    window.clearTimeout = function (id) {
        timers.delete(id);
        clear(id);
    };
})();
"""

# The options of the worked example, as command-line settings.
WORKED_EXAMPLE = {
    "AppletName": "MyMenu", "PercentToggle": "1", "WidthEdit": "100", "ButtonType": "2",
    "Border3D": "1", "AlignCenter": "1", "ArrowSolid": "1", "UseSound": "0",
    "BoldButton": "1", "SubUsesSame": "0",
}
WORKED_TREE = [
    (0, "Home[Start],index.html"),
    (0, "Products[Produkte],products.html,_self"),
    (1, "Software[Software],soft.html,_blank"),
    (2, "Tools[Werkzeuge],tools.html"),
    (1, "-[-]"),
]

# JavaScript helpers for the menu inside its shadow root.
JS_HELPERS = """
const menu = (n) => apMenu.menus[n || 0];
const root = (n) => menu(n).shadowRoot;
const items = (n) => Array.from(root(n).querySelectorAll('[role="menuitem"]'));
const item = (label, n) => items(n).find(e => e.textContent === label);
const style = (el) => getComputedStyle(el);
// The focused item's text after the texts of the items whose submenus hold it: "Products > Tools".
const focusPath = () => {
    const path = [];
    for (let el = root().activeElement; el; ) {
        path.unshift(el.textContent);
        const popup = el.closest('[role="menu"]');
        el = popup ? popup.parentElement.querySelector(':scope > [role="menuitem"]') : null;
    }
    return path.join(' > ');
};
"""


class Browser:
    def __init__(self, width=1000, height=700):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # File pages may reach each other, as a page and its script on one web server do: the
        # message of a script's error is not hidden as another address's ("Script error.").
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                    "--hide-scrollbars", "--force-device-scale-factor=1",
                    "--allow-file-access-from-files", f"--window-size={width},{height}"):
            options.add_argument(arg)
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PAGE_PROBE})
        self.folder = tempfile.TemporaryDirectory(prefix="tarvinex-web-")
        self.pages = 0
        self.left_errors = []  # of the pages left behind

    def close(self):
        self.driver.quit()
        self.folder.cleanup()

    # ---- Pages ----

    def make_page(self, tree=(), settings=None, lang=1, params=None, pre=None, post=None,
                  extra_files=None, defaults=False):
        """Writes the tree file, runs tarvinex-cli generate (from Default Settings if asked)
        with IncludeMenuScript on and the settings, puts apmenu.js beside the page and returns
        the page's folder."""
        self.pages += 1
        folder = os.path.join(self.folder.name, f"page{self.pages}")
        os.makedirs(folder)
        tree_file = os.path.join(folder, "menu.txt")
        with open(tree_file, "wb") as f:
            for level, text in tree:
                f.write(("\t" * level + text + "\r\n").encode("utf-8"))
        args = [CLI, "generate", "--tree", tree_file, "--lang", str(lang),
                "--set", "IncludeMenuScript=1", "-o", os.path.join(folder, "index.htm")]
        if defaults:
            args.append("--defaults")
        for name, value in (settings or {}).items():
            args += ["--set", f"{name}={value}"]
        for flag, text in (("--params", params), ("--pre", pre), ("--post", post)):
            if text is not None:
                path = os.path.join(folder, flag[2:] + ".txt")
                with open(path, "wb") as f:
                    f.write(text.encode("utf-8"))
                args += [flag, path]
        if pre is not None or post is not None:
            args += ["--set", "IncludeBasicHTML=1"]
        subprocess.run(args, check=True)
        subprocess.run([CLI, "script", "-o", folder], check=True)
        for name, text in (extra_files or {}).items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        return folder

    def open(self, folder, page="index.htm", menu=True):
        """Opens the page and, unless menu is false, waits for its menu."""
        self.keep_errors()
        self.driver.get("file://" + os.path.join(folder, page))
        if menu:
            self.wait_for("return !!window.apMenu && apMenu.menus.length > 0")

    def load(self, tree=(), settings=None, **kwargs):
        folder = self.make_page(tree, settings, **kwargs)
        self.open(folder)
        return folder

    # ---- Looking and acting ----

    def js(self, body, *args):
        return self.driver.execute_script(JS_HELPERS + body, *args)

    def wait_for(self, condition, *args, timeout=5.0):
        """Runs the script until it returns something true, and returns that."""
        return self.wait_until(lambda: self.js(condition, *args), condition, timeout)

    @staticmethod
    def wait_until(check, what, timeout=5.0):
        """Calls check until it returns something true, and returns that."""
        end = time.monotonic() + timeout
        while True:
            value = check()
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError("timed out waiting for: " + what)
            time.sleep(0.02)

    def settle(self):
        """Waits until every timer the page has set has run or been cleared: what the menu does
        later (a submenu that follows the mouse, menus that close after it left) has happened."""
        self.wait_for("return window.__timers.size === 0")

    def item(self, label, menu=0):
        return self.js("return item(arguments[0], arguments[1])", label, menu)

    def focused_label(self):
        return self.js("const a = root().activeElement; return a ? a.textContent : null")

    def focus_path(self):
        return self.js("return focusPath()")

    # A key or a click may follow a link: the errors of the page so far are kept first.

    def keys(self, *keys):
        self.keep_errors()
        chain = ActionChains(self.driver)
        for k in keys:
            chain.send_keys(k)
        chain.perform()

    def shift_tab(self):
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
            Keys.SHIFT).perform()

    def hover(self, element):
        ActionChains(self.driver).move_to_element(element).perform()

    def click(self, element):
        self.keep_errors()
        ActionChains(self.driver).move_to_element(element).click().perform()

    def move_away(self):
        """Moves the mouse to the bottom right corner of the window, away from the menu."""
        actions = ActionChains(self.driver)
        width, height = self.js("return [innerWidth, innerHeight]")
        actions.w3c_actions.pointer_action.move_to_location(width - 2, height - 2)
        actions.perform()

    def keep_errors(self):
        """Keeps the script errors of the page shown, before the test may leave it."""
        self.left_errors += self.driver.execute_script(
            "return window.__errors ? window.__errors.splice(0) : []")

    def errors(self):
        """The script errors since the last call: of the pages left and of the page shown."""
        self.keep_errors()
        found, self.left_errors = self.left_errors, []
        return found


_browser = None


def start_browser():
    global _browser
    _browser = Browser()


def stop_browser():
    global _browser
    if _browser:
        _browser.close()
        _browser = None


class BrowserTest(unittest.TestCase):
    """A test class using the test file's browser."""

    @classmethod
    def setUpClass(cls):
        cls.browser = _browser

    def tearDown(self):
        # Every page a case showed ran without a script error.
        self.assertEqual(self.browser.errors(), [])

