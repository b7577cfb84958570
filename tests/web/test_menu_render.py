"""The menu script renders the generated applet block: structure, roles, looks, odd input."""

import unittest

from selenium.webdriver.common.keys import Keys

from menu_browser import WORKED_EXAMPLE, WORKED_TREE, BrowserTest, start_browser, stop_browser

setUpModule = start_browser
tearDownModule = stop_browser


def rgb(hex_colour):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))
    return f"rgb({r}, {g}, {b})"


class WorkedExample(BrowserTest):
    def test_renders_the_five_items_with_structure_roles_and_colours(self):
        b = self.browser
        b.load(WORKED_TREE, WORKED_EXAMPLE)
        bar = b.js("""
            const bar = root().querySelector('.bar');
            const host = menu().host;
            return {
                menus: apMenu.menus.length,
                hostRole: host.getAttribute('role'), hostLabel: host.getAttribute('aria-label'),
                role: bar.getAttribute('role'), orientation: bar.getAttribute('aria-orientation'),
                label: bar.getAttribute('aria-label'),
                top: Array.from(bar.children).map(li => [li.getAttribute('role'),
                    li.firstChild.getAttribute('role'), li.firstChild.textContent,
                    li.firstChild.getAttribute('href'), li.firstChild.getAttribute('target'),
                    li.firstChild.getAttribute('aria-haspopup'),
                    li.firstChild.getAttribute('aria-expanded'), li.firstChild.tabIndex]),
                background: style(bar).backgroundColor,
                border: style(bar).borderTopWidth,
                color: style(item('Home')).color,
                weight: style(item('Home')).fontWeight,
                family: style(item('Home')).fontFamily,
                size: style(item('Home')).fontSize,
                align: style(item('Home').querySelector('.label')).textAlign,
                title: bar.title,
                itemTitle: item('Home').title,
                solidArrow: item('Products').querySelectorAll('svg polygon').length === 1 &&
                    item('Products').querySelectorAll('svg polyline').length === 0,
                appletShown: getComputedStyle(document.querySelector('applet')).display,
                hostWidth: host.getBoundingClientRect().width,
                bodyWidth: document.body.clientWidth - 16,
                hostHeight: host.getBoundingClientRect().height,
            };""")
        self.assertEqual(bar["menus"], 1)
        # Named for people, not by the applet's name attribute ("MyMenu").
        self.assertEqual((bar["hostRole"], bar["hostLabel"]), ("navigation", "Site menu"))
        self.assertEqual((bar["role"], bar["orientation"], bar["label"]),
                         ("menubar", "horizontal", "Site menu"))
        self.assertEqual(bar["top"], [
            ["none", "menuitem", "Home", "index.html", None, None, None, 0],
            ["none", "menuitem", "Products", "products.html", "_self", "true", "false", -1],
        ])
        self.assertEqual(bar["background"], rgb("FFCC99"))
        self.assertEqual(bar["border"], "2px")  # 3D border
        self.assertEqual(bar["color"], rgb("DF7000"))
        self.assertEqual(bar["weight"], "700")
        self.assertIn("Arial", bar["family"])
        self.assertEqual(bar["size"], "12px")
        self.assertEqual(bar["align"], "center")
        # The status string is the bar's, once; the buttons carry none of their own.
        self.assertEqual((bar["title"], bar["itemTitle"]), ("Use this to navigate my website", ""))
        self.assertTrue(bar["solidArrow"])
        self.assertEqual(bar["appletShown"], "none")
        self.assertAlmostEqual(bar["hostWidth"], bar["bodyWidth"], delta=1)  # width=100%
        self.assertGreaterEqual(bar["hostHeight"], 20)

        b.click(b.item("Products"))
        b.wait_for("return item('Software') && !item('Software').closest('[role=menu]').hidden")
        b.hover(b.item("Software"))  # a click would follow its own link
        b.wait_for("return item('Tools') && !item('Tools').closest('[role=menu]').hidden")
        menus = b.js("""
            return Array.from(root().querySelectorAll('[role=menu]')).map(m => ({
                label: m.getAttribute('aria-label'), hidden: m.hidden,
                owner: m.parentElement.firstChild.textContent,
                children: Array.from(m.children).map(li => li.getAttribute('role') === 'separator'
                    ? 'separator' : [li.firstChild.textContent, li.firstChild.getAttribute('href'),
                                     li.firstChild.getAttribute('target'), li.firstChild.title]),
            }));""")
        # An item with a link of its own heads its submenu with an entry for that link.
        self.assertEqual(menus, [
            {"label": "Products", "hidden": False, "owner": "Products", "children": [
                ["Products", "products.html", "_self", "products.html"],
                ["Software", "soft.html", "_blank", "soft.html"], "separator"]},
            {"label": "Software", "hidden": False, "owner": "Software", "children": [
                ["Software", "soft.html", "_blank", "soft.html"],
                ["Tools", "tools.html", None, "tools.html"]]},
        ])
        expanded = b.js("return [item('Products'), item('Software')].map("
                        "e => e.getAttribute('aria-expanded'))")
        self.assertEqual(expanded, ["true", "true"])
        # The submenu of a bar button drops below it; the next one opens beside its item, on
        # the left here, as the right half of the window has no room for it.
        places = b.js("""
            const r = e => e.getBoundingClientRect();
            const products = r(item('Products')), software = r(item('Software'));
            const first = r(item('Software').closest('[role=menu]'));
            const second = r(item('Tools').closest('[role=menu]'));
            const secondFirst = r(item('Tools').closest('[role=menu]').querySelector('[role=menuitem]'));
            return [first.top - products.bottom, first.left - products.left,
                    second.right - software.left, secondFirst.top - software.top,
                    second.left >= 0];""")
        self.assertEqual(places, [0, 0, 0, 0, True])

    def test_a_menu_label_parameter_names_the_menu(self):
        b = self.browser
        b.load(WORKED_TREE, WORKED_EXAMPLE,
               params='<param name="menuLabel" value="  Main menu &amp; more ">')
        self.assertEqual(b.js("return [menu().host.getAttribute('aria-label'), "
                              "root().querySelector('[role=menubar]').getAttribute('aria-label')]"),
                         ["Main menu & more", "Main menu & more"])

    def test_language_2_labels(self):
        b = self.browser
        b.load(WORKED_TREE, WORKED_EXAMPLE, lang=2)
        b.click(b.item("Produkte"))
        b.hover(b.item("Software"))
        b.wait_for("return !!item('Werkzeuge')")
        # The entries that carry Produkte's and Software's own links take the language too.
        self.assertEqual(b.js("return items().map(e => e.textContent)"),
                         ["Start", "Produkte", "Produkte", "Software", "Software", "Werkzeuge"])

    def test_hover_and_focus_change_colours(self):
        b = self.browser
        b.load(WORKED_TREE, WORKED_EXAMPLE)
        look = "const s = style(item(arguments[0])); return [s.color, s.backgroundColor]"
        normal = [rgb("DF7000"), "rgba(0, 0, 0, 0)"]
        high = [rgb("FEEFE6"), rgb("FF5D00")]
        self.assertEqual(b.js(look, "Home"), normal)
        b.hover(b.item("Home"))
        self.assertEqual(b.js(look, "Home"), high)
        b.move_away()
        self.assertEqual(b.js(look, "Home"), normal)
        b.keys(Keys.TAB)
        self.assertEqual(b.focused_label(), "Home")
        self.assertEqual(b.js(look, "Home"), high)
        ring = b.js("const s = style(item('Home')); return [s.outlineStyle, s.outlineWidth]")
        self.assertEqual(ring, ["solid", "2px"])
        b.keys(Keys.ARROW_RIGHT)
        self.assertEqual(b.js(look, "Home"), normal)
        self.assertEqual(b.js(look, "Products"), high)


# Each row: settings on top of Default Settings, and a check that returns true when the
# parameter shows on the page of TREE as it should.
TREE = [
    (0, "Home[Start],index.html"),
    (0, "Products[Produkte],products.html"),
    (1, "Software[Software],soft.html,_self"),
    (1, "Hardware[Hardware]"),
    (0, "About[Info],about.html"),
]

# The bevel of an item's box shadows: "none", "outline W", "raised W" or "sunken W".
BEVEL = """
const bevel = (el) => {
    const shadow = style(el).boxShadow;
    if (shadow === 'none') return 'none';
    const parts = shadow.split(/,(?![^(]*\\))/).map(p => {
        const c = p.match(/rgba?\\(([^)]*)\\)/)[1].split(',').map(Number);
        const n = p.replace(/rgba?\\([^)]*\\)/, '').trim().split(/\\s+/).map(parseFloat);
        return {light: c[0] + c[1] + c[2], x: n[0], spread: n[3] || 0};
    });
    if (parts.length === 1) return 'outline ' + parts[0].spread;
    const lit = parts.find(p => p.x > 0), shaded = parts.find(p => p.x < 0);
    return (lit.light > shaded.light ? 'raised ' : 'sunken ') +
        Math.max(...parts.map(p => Math.abs(p.x)));
};
"""

# Button type: its bevel normally and under the mouse (or keyboard focus).
BUTTON_TYPES = [
    ("none", "none"), ("none", "raised 1"), ("outline 1", "outline 1"),
    ("raised 2", "sunken 2"), ("raised 2", "raised 2"), ("raised 2", "raised 4"),
]

PARAMETER_ROWS = [
    (f"button_type_{n}", {"ButtonType": str(n)}, BEVEL + f"""
        const normal = bevel(item('Home'));
        item('Home').focus();
        return normal === '{normal}' && bevel(item('Home')) === '{high}';""")
    for n, (normal, high) in enumerate(BUTTON_TYPES)
] + [
    ("vertical", {"isVertical": "1"}, """
        const [a, b] = [item('Home'), item('Products')].map(e => e.getBoundingClientRect());
        return root().querySelector('.bar').getAttribute('aria-orientation') === 'vertical' &&
            b.top >= a.bottom - 1 && a.left === b.left;"""),
    ("horizontal", {}, """
        const [a, b] = [item('Home'), item('Products')].map(e => e.getBoundingClientRect());
        return a.top === b.top && b.left >= a.right - 1;"""),
    ("align_right", {"AlignRight": "1"},
     "return style(item('Home').querySelector('.label')).textAlign === 'right'"),
    ("align_left", {}, "return style(item('Home').querySelector('.label')).textAlign === 'left'"),
    ("no_3d_border", {"Border3D": "0"},
     "return style(root().querySelector('.bar')).borderTopWidth === '0px'"),
    ("arrows_3d", {"UseArrows": "1", "Arrow3D": "1"},
     "return item('Products').querySelectorAll('svg polyline').length === 2"),
    ("arrows_solid", {"UseArrows": "1", "ArrowSolid": "1"},
     "return item('Products').querySelectorAll('svg polygon, svg polyline').length === 1"),
    ("no_arrows", {"UseArrows": "0"}, "return !item('Products').querySelector('svg')"),
    ("colours", {"BgColor": "102030", "BgColorHigh": "405060", "FontColor": "a0b0c0",
                 "FontColorHigh": "D0E0F0"}, f"""
        const bar = style(root().querySelector('.bar'));
        const normal = style(item('Home')).color;
        item('Home').focus();
        return bar.backgroundColor === '{rgb("102030")}' && normal === '{rgb("A0B0C0")}' &&
            style(item('Home')).color === '{rgb("D0E0F0")}' &&
            style(item('Home')).backgroundColor === '{rgb("405060")}';"""),
    ("shadow", {"ShadowCheck": "1", "ShadowColor": "112233", "ShadowHighColor": "445566"}, f"""
        const normal = style(item('Home')).textShadow;
        item('Home').focus();
        return normal === '{rgb("112233")} 1px 1px 0px' &&
            style(item('Home')).textShadow === '{rgb("445566")} 1px 1px 0px';"""),
    ("no_shadow", {}, "return style(item('Home')).textShadow === 'none'"),
    ("font", {"FontName": "DejaVu Serif", "FontSize": "17", "BoldButton": "1",
              "ItalicButton": "1"}, """
        const s = style(item('Home'));
        return s.fontFamily.startsWith('"DejaVu Serif"') && s.fontSize === '17px' &&
            s.fontWeight === '700' && s.fontStyle === 'italic';"""),
    ("system_font_for_submenus", {"SubUsesSame": "1", "FontName": "DejaVu Serif",
                                  "ItalicButton": "1"}, """
        item('Products').click();
        const sub = style(item('Software'));
        return !sub.fontFamily.includes('DejaVu Serif') && sub.fontStyle === 'normal' &&
            style(item('Home')).fontStyle === 'italic';"""),
    ("same_font_for_submenus", {"FontName": "DejaVu Serif", "ItalicButton": "1"}, """
        item('Products').click();
        const sub = style(item('Software'));
        return sub.fontFamily.includes('DejaVu Serif') && sub.fontStyle === 'italic';"""),
    ("background_picture", {"Background": "pics\\back.gif"}, """
        return style(root().querySelector('.bar')).backgroundImage.endsWith('/pics/back.gif")') &&
            location.href.startsWith('file:');"""),
    # The status string is the bar's tooltip and description, said once; an item's text is its
    # name and no tooltip of its own; a submenu does not show the bar's tooltip.
    ("status_text", {"ShowText": "1", "StatusString": "Pick a page"}, """
        item('Products').click();
        const bar = root().querySelector('[role=menubar]');
        return bar.title === 'Pick a page' && item('Home').title === '' &&
            item('Software').title === '' && item('Software').closest('[role=menu]').title === '' &&
            item('Software').closest('[role=menu]').hasAttribute('title');"""),
    # Links: each item's link is its tooltip and description, and nothing else says it again.
    ("status_link", {"ShowLink": "1", "StatusString": "Pick a page"}, """
        item('Products').click();
        item('Software').focus();
        const everything = [...document.querySelectorAll('*'), ...root().querySelectorAll('*')];
        return item('Software').title === 'soft.html' && item('Hardware').title === '' &&
            item('Home').title === '' &&
            !everything.some(e => e.hasAttribute('aria-live') || e.hasAttribute('aria-describedby')) &&
            everything.filter(e => e.textContent === 'soft.html').length === 0;"""),
    # Without a status string, the bar buttons show their own links.
    ("status_link_without_string", {"ShowLink": "1", "StatusString": ""}, """
        const bar = root().querySelector('[role=menubar]');
        return !bar.hasAttribute('title') && item('Home').title === 'index.html';"""),
    ("pixel_size", {"WidthEdit": "240", "HeightEdit": "30"}, """
        const r = menu().host.getBoundingClientRect();
        return r.width === 240 && r.height === 30;"""),
]


class Parameters(BrowserTest):
    def test_every_parameter_shows(self):
        b = self.browser
        for name, settings, check in PARAMETER_ROWS:
            with self.subTest(name):
                b.load(TREE, settings, defaults=True)
                self.assertTrue(b.js(check), name)
                self.assertEqual(b.errors(), [])

    def test_top_level_images(self):
        b = self.browser
        folder = b.make_page([(0, "Home[Start],index.html,_top,home.gif"), (0, "[],logo.gif"),
                              (0, "Broken[Kaputt],x.html,missing.gif")],
                             {"IMGUseFile": "1"})
        # A 2 x 2 GIF beside the page.
        gif = bytes.fromhex("47494638396102000200800000ff0000ffffff21f90400000000002c0000000002"
                            "0002000002028451003b")
        for name in ("home.gif", "logo.gif"):
            with open(f"{folder}/{name}", "wb") as f:
                f.write(gif)
        b.open(folder)
        b.wait_for("return !item('Broken').querySelector('img')")
        shown = b.js("""return items().map(e => {
            const img = e.querySelector('img');
            return [e.textContent, img && img.getAttribute('src').split('/').pop(), img && img.alt,
                    img && img.naturalWidth, e.getAttribute('href'), e.getAttribute('target')];
        })""")
        self.assertEqual(shown, [
            ["Home", "home.gif", "", 2, "index.html", "_top"],
            ["", "logo.gif", "logo", 2, None, None],
            ["Broken", None, None, None, "x.html", None],
        ])


class OddInput(BrowserTest):
    def test_labels_with_quotes_ampersands_and_markup_show_as_text(self):
        b = self.browser
        b.load([
            (0, "Tom's &quot;Best&quot; & Co[x],a.html"),
            (0, "<b>bold</b> <img src=x onerror=window.__xss=1>[x],b.html"),
            (0, "Fish &amp; Chips &lt;3[x]"),
            (1, "x < y > z[x]"),
        ], {})
        self.assertEqual(b.js("return items().map(e => e.textContent)"),
                         ["Tom's \"Best\" & Co", "<b>bold</b> <img src=x onerror=window.__xss=1>",
                          "Fish & Chips <3"])
        b.click(b.item("Fish & Chips <3"))
        b.wait_for("return !!item('x < y > z')")
        self.assertEqual(b.js("return [root().querySelectorAll('b, img').length, "
                              "document.querySelectorAll('b, img').length, window.__xss]"),
                         [0, 0, None])

    def test_a_raw_double_quote_still_gives_the_menu(self):
        # The generator writes labels as they stand: a raw " ends the HTML attribute early.
        b = self.browser
        b.load([(0, 'Say "Hi"[x],hi.html'), (0, "Next[x],next.html"), (1, "Child[x]")], {})
        labels = b.js("return items().map(e => e.textContent)")
        self.assertEqual(labels[0], 'Say "hi"')
        self.assertEqual(len(labels), 2)
        self.assertEqual(b.js("return root().querySelector('.bar').children.length"), 2)

    def test_malformed_parameters_give_a_sensible_menu(self):
        b = self.browser
        params = "\n".join([
            '<param name="backColor">',                    # no value: the next one counts
            '<param name="fontColor" value="GGHHII">',      # not a colour: the default
            '<param name="buttonType" value="nine">',
            '<param name="font" value=",,">',
            '<param name="isHorizontal" value="maybe">',
            '<param name="menuItems" value="{Home{|Orphan,o.html{||||Deep,d.html}  {Next">',
        ])
        b.load([(0, "Ignored[x]")], {"BgColor": "123456"}, params=params)
        tree = b.js("""
            const bar = root().querySelector('.bar');
            item('Home').click();
            item('Orphan').click();
            return {
                labels: items().map(e => [e.textContent,
                    e.closest('ul').getAttribute('role'), e.getAttribute('href')]),
                background: style(bar).backgroundColor,
                colour: style(item('Next')).color,
                size: style(item('Next')).fontSize,
                orientation: bar.getAttribute('aria-orientation'),
            };""")
        self.assertEqual(tree["labels"], [
            ["Home", "menubar", None], ["Orphan", "menu", "o.html"], ["Orphan", "menu", "o.html"],
            ["Deep", "menu", "d.html"], ["Next", "menubar", None],
        ])
        self.assertEqual(tree["background"], rgb("123456"))
        self.assertEqual(tree["colour"], rgb("DF7000"))
        self.assertEqual(tree["size"], "12px")
        self.assertEqual(tree["orientation"], "horizontal")

    def test_an_empty_menu(self):
        b = self.browser
        b.load([], {"WidthEdit": "200", "HeightEdit": "24"})
        shown = b.js("""
            const bar = root().querySelector('.bar');
            const r = menu().host.getBoundingClientRect();
            return [items().length, bar.getAttribute('role'), menu().host.getAttribute('role'),
                    r.width, r.height, style(bar).backgroundColor];""")
        self.assertEqual(shown, [0, None, None, 200, 24, rgb("FFCC99")])
        b.keys(Keys.TAB)  # finds nothing to stop at in the menu
        self.assertIsNone(b.focused_label())


class BigMenu(BrowserTest):
    def test_ten_thousand_items(self):
        b = self.browser
        tree = []
        for i in range(10):
            tree.append((0, f"Top {i}[Oben {i}],top{i}.html"))
            for j in range(10):
                tree.append((1, f"Group {i}.{j}[Gruppe],g{i}{j}.html"))
                for k in range(99):
                    tree.append((2, f"Page {i}.{j}.{k}[Seite],p{i}-{j}-{k}.html,_self"))
        self.assertEqual(len(tree), 10010)
        b.load(tree, {})
        b.js("item('Top 3').click(); item('Group 3.7').click();")
        b.wait_for("return !!item('Page 3.7.98')")  # a long submenu fills in between frames
        counts = b.js("""
            return [menu().itemCount, root().querySelectorAll('[role=menubar] > li').length,
                    item('Group 3.7').closest('[role=menu]').children.length,
                    item('Page 3.7.98').closest('[role=menu]').children.length,
                    item('Page 3.7.98').getAttribute('href'),
                    root().querySelectorAll('[role=menuitem]').length];""")
        # Submenus are built when they first open: 10 + 10 + 99 items exist now, and the entries
        # that carry the links of Top 3 and Group 3.7 at the top of their submenus.
        self.assertEqual(counts, [10010, 10, 11, 100, "p3-7-98.html", 121])
        b.js("item('Group 3.7').focus()")
        b.keys(Keys.ARROW_RIGHT, Keys.END)
        self.assertEqual(b.focused_label(), "Page 3.7.98")

    def test_a_bar_of_thousands_of_buttons(self):
        b = self.browser
        tree = [(0, f"Top {k}[Oben],t{k}.html") for k in range(3000)]
        tree.append((1, "Under[Unter],u.html"))
        b.load(tree, {})
        # End on the first button reaches the last one, built or not yet.
        b.js("item('Top 0').focus()")
        b.keys(Keys.END)
        self.assertEqual(b.focused_label(), "Top 2999")
        b.wait_for("return root().querySelectorAll('[role=menubar] > li').length === 3000")
        # The submenu of a button far down the bar opens in full view, not cut to its button.
        b.keys(Keys.ARROW_DOWN)
        hit = b.js("""
            const popup = item('Under').closest('[role=menu]');
            const r = popup.getBoundingClientRect();
            const at = root().elementFromPoint(r.left + r.width / 2, r.bottom - 3);
            return [r.height > item('Top 2999').getBoundingClientRect().height,
                    !!at && popup.contains(at), root().activeElement.textContent];""")
        self.assertEqual(hit, [True, True, "Top 2999"])

    def test_a_long_submenu_opens_at_once_and_scrolls(self):
        b = self.browser
        tree = [(0, "Long[Lang]")] + [(1, f"Entry {k}[Eintrag],e{k}.html") for k in range(1500)]
        b.load(tree, {})
        shown = b.js("""
            item('Long').click();
            const popup = root().querySelector('[role=menu]');
            const first = popup.children.length;
            const fits = popup.scrollHeight > popup.clientHeight &&
                popup.getBoundingClientRect().bottom <= innerHeight;
            // A key that goes to the far end builds the rest at once.
            item('Long').dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowUp', bubbles: true}));
            return [first, fits, popup.children.length, root().activeElement.textContent];""")
        self.assertLess(shown[0], 1500)  # the first items; the rest come between frames
        self.assertEqual(shown[1:], [True, 1500, "Entry 1499"])
        b.js("menu().closeAll()")
        b.click(b.item("Long"))
        # Scrolling the popup keeps its place (the popups are placed again on every scroll).
        kept = b.js("""
            const popup = root().querySelector('[role=menu]');
            popup.scrollTop = 5000;
            popup.dispatchEvent(new Event('scroll'));
            return popup.scrollTop;""")
        self.assertEqual(kept, 5000)


class NarrowScreen(BrowserTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 360, "height": 700, "deviceScaleFactor": 2, "mobile": True})

    @classmethod
    def tearDownClass(cls):
        cls.browser.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_the_bar_stacks_and_submenus_open_in_place(self):
        b = self.browser
        # A page made for phones says so in its head.
        b.load(TREE, {"PercentToggle": "1", "WidthEdit": "100"},
               pre='<!DOCTYPE html>\n<meta name="viewport" content="width=device-width">',
               post="")
        b.click(b.item("Products"))
        shown = b.js("""
            const r = e => e.getBoundingClientRect();
            const [home, products, about, software] =
                ['Home', 'Products', 'About', 'Software'].map(l => r(item(l)));
            return {
                orientation: root().querySelector('.bar').getAttribute('aria-orientation'),
                stacked: home.bottom <= products.top + 1 && home.left === products.left,
                inPlace: software.top >= products.bottom - 1 && about.top >= software.bottom - 1,
                fits: menu().host.getBoundingClientRect().right <= innerWidth,
                tall: products.height >= 30,
            };""")
        self.assertEqual(shown, {"orientation": "vertical", "stacked": True, "inPlace": True,
                                 "fits": True, "tall": True})
        # Still a vertical menu bar for the keys: Right enters the open submenu.
        b.keys(Keys.ARROW_RIGHT)
        self.assertEqual(b.focus_path(), "Products > Products")


class ScriptErrors(BrowserTest):
    """The harness: a script error on any page a case shows fails the case."""

    def test_a_script_error_reaches_the_case_however_the_page_throws_it(self):
        b = self.browser
        # How the page's script fails, the script in place of the menu's, the message, and
        # whether the case moves on to another page before it asks.
        rows = [
            ("while the page loads", 'throw new Error("thrown while loading");',
             "thrown while loading", False),
            ("in a later task", 'setTimeout(() => { throw new Error("thrown in a timer"); }, 0);',
             "thrown in a timer", False),
            ("as a rejection nobody handles", 'Promise.reject(new Error("never handled"));',
             "never handled", False),
            ("on a page the case has left", 'throw new Error("left behind");', "left behind", True),
        ]
        for how, script, message, leave in rows:
            with self.subTest(how):
                b.open(b.make_page(TREE, {}, extra_files={"apmenu.js": script}), menu=False)
                if leave:
                    b.load(TREE, {})
                errors = []
                b.wait_until(lambda: errors.extend(b.errors()) or errors, "the error " + how)
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(message, errors[0])


if __name__ == "__main__":
    unittest.main()
