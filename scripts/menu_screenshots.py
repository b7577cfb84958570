#!/usr/bin/env python3
"""Makes the README's picture of the menu script at work: a horizontal and a vertical menu, made
by tarvinex-cli, in headless Chromium, each with a submenu open.

    /usr/bin/python3 scripts/menu_screenshots.py [--cli PATH] [--out docs/menu-script.png]
"""

import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

TREE = [
    (0, "Home[Start],index.html"),
    (0, "Products[Produkte],products.html"),
    (1, "Software[Software],soft.html"),
    (2, "Editors[Editoren],editors.html"),
    (2, "Compilers[Compiler],compilers.html"),
    (1, "Hardware[Hardware],hard.html"),
    (1, "-[-]"),
    (1, "Downloads[Downloads],downloads.html,_blank"),
    (0, "Support[Hilfe],support.html"),
    (1, "Contact[Kontakt],contact.html"),
    (0, "About[Info],about.html"),
]


def block(cli, folder, name, settings):
    tree_file = os.path.join(folder, "menu.txt")
    with open(tree_file, "wb") as f:
        for level, text in TREE:
            f.write(("\t" * level + text + "\r\n").encode())
    args = [cli, "generate", "--defaults", "--tree", tree_file, "--set", "AppletName=" + name]
    for key, value in settings.items():
        args += ["--set", f"{key}={value}"]
    return subprocess.run(args, check=True, capture_output=True).stdout.decode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "dev", "bin", "tarvinex-cli"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "menu-script.png"))
    args = parser.parse_args()
    os.environ["TARVINEX_CLI"] = args.cli
    import menu_browser

    with tempfile.TemporaryDirectory() as folder:
        horizontal = block(args.cli, folder, "Main", {
            "PercentToggle": "1", "WidthEdit": "100", "HeightEdit": "24", "ButtonType": "3",
            "UseArrows": "1", "Arrow3D": "1", "AlignCenter": "1", "BoldButton": "1",
            "FontName": "DejaVu Sans", "FontSize": "13"})
        vertical = block(args.cli, folder, "Side", {
            "isVertical": "1", "WidthEdit": "150", "HeightEdit": "100", "ButtonType": "1",
            "UseArrows": "1", "ArrowSolid": "1", "BgColor": "DDE6F0", "BgColorHigh": "2F5D8A",
            "FontColor": "1F3550", "FontColorHigh": "FFFFFF", "FontName": "DejaVu Sans",
            "FontSize": "13", "ShadowCheck": "1", "ShadowColor": "FFFFFF",
            "ShadowHighColor": "1F3550"})
        page = ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Menus</title>"
                "<style>body{font:14px 'DejaVu Sans',sans-serif;margin:12px;color:#333}"
                "h1{font-size:18px}.side{display:flex;gap:24px;margin-top:16px}"
                "p{margin:0;max-width:380px}</style></head><body>\n"
                + horizontal + "<script src=\"apmenu.js\"></script>\n"
                "<div class=\"side\"><div>\n" + vertical + "</div>\n"
                "<p>A horizontal menu (button type 3, 3D arrows) above, a vertical one "
                "(button type 1, solid arrows, shadow) here: both from the same applet "
                "blocks Tarvinex writes, shown by apmenu.js.</p></div>\n</body></html>\n")
        with open(os.path.join(folder, "index.htm"), "w") as f:
            f.write(page)
        subprocess.run([args.cli, "script", "-o", folder], check=True)

        browser = menu_browser.Browser()
        try:
            browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 760, "height": 170, "deviceScaleFactor": 1, "mobile": False})
            browser.open(folder)
            browser.click(browser.item("Products"))
            browser.hover(browser.item("Software"))
            browser.wait_for("return item('Software').getAttribute('aria-expanded') === 'true'")
            browser.hover(browser.item("Editors"))
            # The vertical menu's submenu, opened as its own mouse-over would.
            browser.js("const m = menu(1); m.expand(m.root.children[2]);")
            browser.driver.save_screenshot(args.out)
        finally:
            browser.close()
    print("wrote", args.out)


if __name__ == "__main__":
    main()
