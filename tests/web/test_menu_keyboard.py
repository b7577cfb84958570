"""Using the rendered menu: the keys of the menubar pattern, the mouse, links, scripts, sounds."""

import unittest

from selenium.webdriver.common.keys import Keys

from menu_browser import BrowserTest, start_browser, stop_browser

setUpModule = start_browser
tearDownModule = stop_browser

TREE = [
    (0, "Home[Start],index.htm"),
    (0, "Products[Produkte],products.html"),
    (1, "Software[Software],soft.html"),
    (2, "Tools[Werkzeuge],tools.html"),
    (2, "Games[Spiele],games.html"),
    (1, "-[-]"),
    (1, "Hardware[Hardware],hard.html,_blank"),
    (1, "Support[Hilfe]"),
    (0, "About[Info],about.html"),
    (1, "Team[Team],team.html,_self"),
    (1, "Contact[Kontakt],javascript:window.__ran=(window.__ran||0)+1"),
]
TARGETS = {name: f"<!DOCTYPE html><title>{name}</title><p>{name}</p>"
           for name in ("tools.html", "hard.html", "team.html", "products.html")}
RIGHT, LEFT, UP, DOWN = Keys.ARROW_RIGHT, Keys.ARROW_LEFT, Keys.ARROW_UP, Keys.ARROW_DOWN


class KeyboardWalk(BrowserTest):
    def expanded(self):
        return self.browser.js("return items().filter(e => e.getAttribute('aria-expanded') === "
                               "'true').map(e => e.textContent)")

    def walk(self, steps):
        """Presses each step's keys and checks the focused item (with the items whose submenus
        hold it) and the open submenus."""
        b = self.browser
        for keys, focused, expanded in steps:
            b.keys(*keys)
            self.assertEqual((b.focus_path(), self.expanded()), (focused, expanded),
                             f"after {keys!r}")

    def test_the_keys_of_the_menubar_pattern(self):
        b = self.browser
        folder = b.load(TREE, {}, extra_files=TARGETS)
        b.keys(Keys.TAB)
        self.assertEqual(b.focused_label(), "Home")
        tab_stops = "return items().filter(e => e.tabIndex === 0).map(e => e.textContent)"
        self.assertEqual(b.js(tab_stops), ["Home"])
        self.walk([
            ([RIGHT], "Products", []),
            ([RIGHT], "About", []),
            ([RIGHT], "Home", []),           # wraps
            ([LEFT], "About", []),
            ([Keys.HOME], "Home", []),
            ([Keys.END], "About", []),
            ([LEFT], "Products", []),
            # The submenu of an item with a link of its own begins with an entry for that link.
            ([DOWN], "Products > Products", ["Products"]),
            ([DOWN], "Products > Software", ["Products"]),
            ([DOWN], "Products > Hardware", ["Products"]),  # over the separator
            ([DOWN], "Products > Support", ["Products"]),
            ([DOWN], "Products > Products", ["Products"]),  # wraps
            ([UP], "Products > Support", ["Products"]),
            ([Keys.HOME], "Products > Products", ["Products"]),
            ([Keys.END], "Products > Support", ["Products"]),
            ([Keys.HOME, DOWN, RIGHT], "Products > Software > Software", ["Products", "Software"]),
            ([DOWN], "Products > Software > Tools", ["Products", "Software"]),
            ([DOWN], "Products > Software > Games", ["Products", "Software"]),
            ([LEFT], "Products > Software", ["Products"]),
            ([Keys.ESCAPE], "Products", []),
            ([UP], "Products > Support", ["Products"]),     # opens at the last item
            ([RIGHT], "About", ["About"]),                  # next button, its submenu open
            ([DOWN], "About > About", ["About"]),
            ([DOWN], "About > Team", ["About"]),
            ([LEFT], "Products", ["Products"]),  # previous button, its submenu open
            ([Keys.ESCAPE], "Products", []),
            (["h"], "Home", []),                  # type-ahead
            (["p"], "Products", []),
            ([Keys.ENTER], "Products > Products", ["Products"]),
            (["s"], "Products > Software", ["Products"]),
            (["s"], "Products > Support", ["Products"]),
            (["h"], "Products > Hardware", ["Products"]),
        ])
        self.assertEqual(b.js(tab_stops), ["Products"])
        # Space opens a submenu; Enter follows an item's link.
        self.walk([([Keys.HOME, DOWN, " "], "Products > Software > Software", ["Products", "Software"]),
                   ([DOWN], "Products > Software > Tools", ["Products", "Software"])])
        b.keys(Keys.ENTER)
        b.wait_for("return location.href.endsWith('/tools.html')")
        self.assertTrue(b.driver.current_url.startswith("file://" + folder))

    def test_the_link_of_an_item_with_a_submenu_is_its_submenus_first_entry(self):
        b = self.browser
        folder = b.load(TREE, {}, extra_files=TARGETS)
        b.js("item('Products').focus()")
        self.walk([([Keys.ENTER], "Products > Products", ["Products"])])
        entry = b.js("""const a = root().activeElement;
            return [a.getAttribute('role'), a.getAttribute('href'), a.closest('[role=menu]')
                .getAttribute('aria-label'), item('Products').getAttribute('href')]""")
        self.assertEqual(entry, ["menuitem", "products.html", "Products", "products.html"])
        b.keys(Keys.ENTER)
        b.wait_for("return location.href.endsWith('/products.html')")
        self.assertEqual(b.driver.current_url, "file://" + folder + "/products.html")

    def test_tab_leaves_the_menu_and_shift_tab_returns_to_its_button(self):
        b = self.browser
        b.load(TREE, {}, pre="<!DOCTYPE html><button id=before>before</button>",
               post="<button id=after>after</button>")
        b.keys(Keys.TAB, Keys.TAB, RIGHT, DOWN)
        self.assertEqual((b.focus_path(), self.expanded()), ("Products > Products", ["Products"]))
        b.keys(Keys.TAB)
        self.assertEqual(b.js("return document.activeElement.id"), "after")
        self.assertEqual(self.expanded(), [])
        b.shift_tab()
        self.assertEqual(b.focus_path(), "Products")

    def test_vertical_bar(self):
        b = self.browser
        b.load(TREE, {"isVertical": "1"})
        self.assertEqual(b.js("return root().querySelector('[role=menubar]')"
                              ".getAttribute('aria-orientation')"), "vertical")
        b.keys(Keys.TAB)
        self.walk([
            ([DOWN], "Products", []),
            ([RIGHT], "Products > Products", ["Products"]),
            ([DOWN, DOWN, DOWN], "Products > Support", ["Products"]),
            ([LEFT], "Products", []),
            ([UP], "Home", []),
            ([UP], "About", []),
        ])


class Mouse(BrowserTest):
    def test_links_go_to_their_targets(self):
        b = self.browser
        folder = b.load(TREE, {}, extra_files=TARGETS)
        first_window = b.driver.current_window_handle
        b.click(b.item("Products"))
        b.click(b.item("Hardware"))                        # _blank: a new window
        b.wait_until(lambda: len(b.driver.window_handles) == 2, "a second window")
        handles = b.driver.window_handles
        self.assertEqual(b.js("return items().filter(e => e.getAttribute('aria-expanded') "
                              "=== 'true').length"), 0)
        b.driver.switch_to.window([h for h in handles if h != first_window][0])
        self.assertTrue(b.driver.current_url.endswith("/hard.html"))
        b.driver.close()
        b.driver.switch_to.window(first_window)

        b.click(b.item("About"))
        b.click(b.item("Team"))                            # _self: this window
        b.wait_for("return location.href.endsWith('/team.html')")
        self.assertEqual(b.driver.current_url, "file://" + folder + "/team.html")

    def test_a_script_link_runs_only_when_its_item_is_activated(self):
        b = self.browser
        b.load(TREE, {})
        ran = "return window.__ran || 0"
        b.click(b.item("About"))
        contact = b.item("Contact")
        b.hover(contact)
        b.js("item('Contact').focus()")
        self.assertEqual(b.js(ran), 0)
        b.keys(Keys.ENTER)
        b.wait_for("return window.__ran === 1")
        self.assertEqual(self.browser.js("return items().filter(e => "
                                         "e.getAttribute('aria-expanded') === 'true').length"), 0)
        b.click(b.item("About"))
        b.click(b.item("Contact"))
        b.wait_for("return window.__ran === 2")

    def test_click_opens_and_closes(self):
        b = self.browser
        b.load(TREE, {})
        menu_open = "return !!item('Software') && !item('Software').closest('[role=menu]').hidden"
        b.hover(b.item("Products"))
        b.settle()
        self.assertFalse(b.js(menu_open))                  # no popup on mouse-over
        b.click(b.item("Products"))
        self.assertTrue(b.js(menu_open))
        b.hover(b.item("About"))                           # an open menu follows the mouse
        b.wait_for("return item('About').getAttribute('aria-expanded') === 'true'")
        self.assertFalse(b.js(menu_open))
        b.click(b.item("About"))
        self.assertEqual(b.js("return item('About').getAttribute('aria-expanded')"), "false")
        b.click(b.item("Products"))
        b.move_away()
        b.settle()
        self.assertTrue(b.js(menu_open))                   # stays while the mouse is away
        b.driver.find_element("tag name", "html").click()  # a click elsewhere closes it
        self.assertFalse(b.js(menu_open))

    def test_popup_on_mouse_over(self):
        b = self.browser
        b.load(TREE, {"popupOver": "1"})
        b.hover(b.item("Products"))
        b.wait_for("return item('Products').getAttribute('aria-expanded') === 'true'")
        b.hover(b.item("Software"))
        b.wait_for("return item('Software').getAttribute('aria-expanded') === 'true'")
        b.hover(b.item("Tools"))
        b.settle()
        self.assertEqual(b.js("return item('Software').getAttribute('aria-expanded')"), "true")
        b.move_away()
        b.wait_for("return item('Products').getAttribute('aria-expanded') === 'false'")

    def test_sounds_play_after_the_first_interaction(self):
        b = self.browser
        b.load(TREE, {"UseSound": "1", "UseSoundfilename": "sounds\\over.wav",
                      "UseSoundclick": "click.au"})
        played = "return window.__played"
        b.hover(b.item("Home"))
        b.hover(b.item("Products"))
        self.assertEqual(b.js(played), [])                 # nobody has used the page yet
        b.click(b.item("Products"))
        self.assertEqual(b.js(played), ["click.au"])
        b.hover(b.item("Software"))
        b.wait_for("return __played.length === 2")
        self.assertEqual(b.js(played), ["click.au", "over.wav"])


if __name__ == "__main__":
    unittest.main()
