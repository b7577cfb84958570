#!/usr/bin/env python3
"""Figures for the menu script with 10 000 items in headless Chromium (not a test).

    /usr/bin/python3 bench/web/menu_bench.py [--cli PATH] [--runs N]

For two tree shapes it makes the page with tarvinex-cli (IncludeMenuScript on), loads it N times
and prints the medians (and the fastest run) of:
  build   the script's own work for the menu: reading the params, the tree, the bar;
  ready   from DOMContentLoaded (when the script starts) to the menu being ready;
  load    from the start of navigation to the menu being ready (the page's parsing included);
  open    opening a submenu the first time (building it) and again, each through a click on
          its item, including the style and layout it forces.
"""

import argparse
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))


def default_cli():
    for preset in ("release", "dev"):
        path = os.path.join(ROOT, "build", preset, "bin", "tarvinex-cli")
        if os.path.exists(path):
            return path
    return "tarvinex-cli"


def deep_tree():
    """10 buttons, 10 groups each, 99 pages per group: 10 010 items."""
    tree = []
    for i in range(10):
        tree.append((0, f"Top {i}[Oben {i}],top{i}.html"))
        for j in range(10):
            tree.append((1, f"Group {i}.{j}[Gruppe],g{i}{j}.html"))
            for k in range(99):
                tree.append((2, f"Page {i}.{j}.{k}[Seite],p{i}-{j}-{k}.html,_self"))
    return tree, "Top 3", "Group 3.7"


def wide_tree():
    """10 buttons with 1 000 pages each: 10 010 items."""
    tree = []
    for i in range(10):
        tree.append((0, f"Top {i}[Oben {i}],top{i}.html"))
        for k in range(1000):
            tree.append((1, f"Page {i}.{k}[Seite],p{i}-{k}.html"))
    return tree, "Top 3", None


MEASURE_LOAD = """
const m = menu();
const nav = performance.getEntriesByType('navigation')[0];
return [m.itemCount, m.buildTime, m.readyAt - nav.domContentLoadedEventStart, m.readyAt];
"""

# Opens a submenu through a click and forces the style and layout the next frame would need.
MEASURE_OPEN = """
const open = (label) => {
    const el = item(label);
    const t0 = performance.now();
    el.click();
    const popup = el.parentElement.querySelector('[role=menu]');
    popup.getBoundingClientRect();
    popup.lastElementChild.getBoundingClientRect();
    return performance.now() - t0;
};
const close = () => menu().closeAll();
const top = arguments[0], group = arguments[1];
const result = {first: open(top)};
close();
result.again = open(top);
if (group) result.nested = open(group);
close();
return result;
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=default_cli())
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    os.environ["TARVINEX_CLI"] = args.cli
    import menu_browser  # after TARVINEX_CLI is set

    browser = menu_browser.Browser()
    try:
        print(f"tarvinex-cli: {args.cli}")
        print(f"{args.runs} loads per shape; medians, and the fastest run below them, in ms")
        print(f"{'shape':<24}{'items':>7}{'build':>8}{'ready':>8}{'load':>8}"
              f"{'open 1st':>10}{'open again':>12}{'nested':>8}")
        for name, (tree, top, group) in (("10 x 10 x 99 (deep)", deep_tree()),
                                         ("10 x 1000 (wide)", wide_tree())):
            folder = browser.make_page(tree, {})
            loads, opens = [], []
            for _ in range(args.runs):
                browser.open(folder)
                loads.append(browser.js(MEASURE_LOAD))
                opens.append(browser.js(MEASURE_OPEN, top, group))
            med = lambda values: statistics.median(values)
            items = loads[0][0]
            build = med(l[1] for l in loads)
            ready = med(l[2] for l in loads)
            load = med(l[3] for l in loads)
            first = med(o["first"] for o in opens)
            again = med(o["again"] for o in opens)
            nested = f"{med(o['nested'] for o in opens):8.1f}" if group else f"{'-':>8}"
            print(f"{name:<24}{items:>7}{build:8.1f}{ready:8.1f}{load:8.1f}"
                  f"{first:10.1f}{again:12.1f}{nested}")
            fastest = (min(l[1] for l in loads), min(l[2] for l in loads),
                       min(l[3] for l in loads), min(o["first"] for o in opens),
                       min(o["again"] for o in opens))
            nested = f"{min(o['nested'] for o in opens):8.1f}" if group else f"{'-':>8}"
            print(f"{'  fastest run':<31}{fastest[0]:8.1f}{fastest[1]:8.1f}{fastest[2]:8.1f}"
                  f"{fastest[3]:10.1f}{fastest[4]:12.1f}{nested}")
    finally:
        browser.close()


if __name__ == "__main__":
    main()
