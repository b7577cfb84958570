// The menu for every reader, in one engine (TARVINEX_ENGINE: chromium, firefox or webkit): the
// keyboard path to a parent's link, the thin separator, the status text said once, names for
// people, forced colours, the mark of the page you are on, the plain links list, and no
// violations found by axe-core. One browser for all the cases of the engine.
'use strict';

const { describe, it, before, after, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');

const { launch } = require('./engines.js');
const { Pages, WORKED_TREE, target } = require('./pages.js');

const ENGINE = process.env.TARVINEX_ENGINE || 'chromium';

// Installed in every page: finds the menu's items and bar inside its shadow root.
function installHelpers() {
    const root = () => window.apMenu.menus[0].shadowRoot;
    const items = () => Array.from(root().querySelectorAll('[role="menuitem"]'));
    window.T = {
        root,
        items,
        bar: () => root().querySelector('[role="menubar"]'),
        // The nth item (from 0) whose text is label.
        item: (label, nth = 0) => items().filter((e) => e.textContent === label)[nth] || null,
        // An item's text after the texts of the items whose submenus hold it, outermost first.
        pathOf(item) {
            const path = [];
            for (let el = item; el; ) {
                path.unshift(el.textContent);
                const menu = el.closest('[role="menu"]');
                el = menu ? menu.parentElement.querySelector(':scope > [role="menuitem"]') : null;
            }
            return path.join(' > ');
        },
        // Where the focus is, as a path.
        focusPath: () => T.pathOf(root().activeElement),
        expanded: () => items().filter((e) => e.getAttribute('aria-expanded') === 'true').map((e) => e.textContent),
        // Builds every submenu, shown or not, so that all items are in the page.
        buildAll() {
            const bar = window.apMenu.menus[0];
            const walk = (node) => {
                for (const child of node.children || []) {
                    if (!child.el || !child.el.hasAttribute('aria-haspopup')) continue;
                    bar.popups.popupOf(child);
                    bar.popups.finish(child);
                    walk(child);
                }
            };
            walk(bar.root);
        },
    };
    return true;
}

// Run in a page: the rules of the menu's style sheet for forced colours, as [selector, style].
function forcedColourRules() {
    const root = T.root();
    const sheets = root.adoptedStyleSheets && root.adoptedStyleSheets.length
        ? root.adoptedStyleSheets : Array.from(root.querySelectorAll('style'), (s) => s.sheet);
    const found = [];
    for (const sheet of sheets) {
        for (const rule of sheet.cssRules) {
            if (!rule.media || !/forced-colors\s*:\s*active/.test(rule.media.mediaText)) continue;
            for (const inner of rule.cssRules) found.push([inner.selectorText, inner.style.cssText.toLowerCase()]);
        }
    }
    return found;
}

// Asks check() until it answers something true, and returns that; what() names the wait.
async function until(check, what) {
    const end = Date.now() + 5000;
    for (;;) {
        const value = await check();
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what()}`);
        await new Promise((r) => setTimeout(r, 20));
    }
}

// Runs fn in the page until it returns something true. A page that is being replaced (a link
// followed) may refuse a run; the next try goes to the new page.
async function waitFor(engine, fn, ...args) {
    let refused = null;
    const run = async () => {
        try {
            return await engine.run(fn, ...args);
        } catch (e) {
            refused = e;
            return false;
        }
    };
    return until(run, () => String(fn) + (refused ? `: ${refused.message}` : ''));
}

// Colours that read well: black on white, white on dark blue when highlighted.
const READABLE = { BgColor: 'FFFFFF', FontColor: '000000', BgColorHigh: '003366', FontColorHigh: 'FFFFFF' };

describe(`the menu for every reader in ${ENGINE}`, () => {
    let engine;
    let pages;

    before(async () => {
        pages = new Pages();
        engine = await launch(ENGINE);
    });

    after(async () => {
        if (engine) await engine.close();
        if (pages) pages.remove();
    });

    afterEach(async () => {
        // Every page a case opened ran without a script error.
        assert.deepEqual(await engine.takeErrors(), []);
    });

    async function load(options = {}) {
        const url = pages.make({ ...options, probe: engine.pageProbe });
        await engine.open(url);
        if (options.script !== false) await waitFor(engine, () => !!window.apMenu && window.apMenu.menus.length > 0);
        await engine.run(installHelpers);
        return url;
    }

    it('a script error on a page reaches the harness, however the page throws it', async () => {
        // Each row: how the page's script fails, the script in place of the menu's, the message,
        // and whether the case moves on to another page before it asks.
        const rows = [
            ['while the page loads', 'throw new Error("thrown while loading");', 'thrown while loading', false],
            ['in a later task', 'setTimeout(() => { throw new Error("thrown in a timer"); }, 0);', 'thrown in a timer', false],
            ['as a rejection nobody handles', 'Promise.reject(new Error("never handled"));', 'never handled', false],
            ['on a page the case has left', 'throw new Error("left behind");', 'left behind', true],
        ];
        for (const [how, script, message, leave] of rows) {
            await engine.open(pages.make({ extraFiles: { 'apmenu.js': script }, probe: engine.pageProbe }));
            if (leave) await load();
            const errors = [];
            await until(async () => errors.push(...(await engine.takeErrors())), () => `the error thrown ${how}`);
            assert.equal(errors.length, 1, `${how}: ${JSON.stringify(errors)}`);
            assert.ok(errors[0].includes(message), `${how}: ${errors[0]}`);
        }
    });

    it('Enter, Space and Down open a submenu at an entry that carries its item\'s own link', async () => {
        const url = await load({ extraFiles: { 'products.html': target('products') } });
        for (const key of ['Enter', ' ', 'ArrowDown']) {
            await engine.run(() => T.item('Products').focus());
            await engine.press(key);
            const shown = await engine.run(() => {
                const entry = T.root().activeElement;
                const menu = entry.closest('[role="menu"]');
                return {
                    focus: T.focusPath(), expanded: T.expanded(), role: entry.getAttribute('role'),
                    href: entry.getAttribute('href'), target: entry.getAttribute('target'),
                    first: menu.querySelector('[role="menuitem"]') === entry,
                    menu: menu.getAttribute('aria-label'),
                    entries: Array.from(menu.querySelectorAll(':scope > li > [role="menuitem"]'), (e) => e.textContent),
                };
            });
            assert.deepEqual(shown, {
                focus: 'Products > Products', expanded: ['Products'], role: 'menuitem',
                href: 'products.html', target: '_self', first: true, menu: 'Products',
                entries: ['Products', 'Software', 'Support'],
            }, `after ${JSON.stringify(key)}`);
            await engine.press('Escape');
            assert.equal(await engine.run(() => T.focusPath()), 'Products');
        }
        // Down to the link and Enter: the parent's page opens.
        await engine.press('ArrowDown');
        if (ENGINE === 'chromium') {
            // What a screen reader gets: the entry is the first item of the Products menu.
            const tree = await engine.accessibilityTree();
            const menus = tree.filter((n) => n.role === 'menu').map((n) => [n.name, n.items]);
            assert.deepEqual(menus, [['Products', ['Products', 'Software', 'Support']]]);
        }
        await engine.press('Enter');
        const page = url.replace(/index\.htm$/, 'products.html');
        await waitFor(engine, (p) => location.href === p, page);
    });

    it('a separator is thin in a horizontal and in a vertical bar', async () => {
        const tree = [[0, 'Home[Start],index.html'], [0, '-[-]'], [0, 'About[Info],about.html']];
        for (const [settings, along] of [[{}, 'width'], [{ isVertical: 1 }, 'height']]) {
            await load({ tree, settings: { ...settings, WidthEdit: 400, HeightEdit: 60 } });
            const sizes = await engine.run((side) => {
                const r = (el) => el.getBoundingClientRect();
                const sep = T.bar().querySelector('[role="separator"]');
                return { separator: r(sep)[side], button: r(T.item('Home'))[side] };
            }, along);
            assert.ok(sizes.separator > 0 && sizes.separator <= 4, `${along}: ${JSON.stringify(sizes)}`);
            assert.ok(sizes.button > 5 * sizes.separator, `${along}: ${JSON.stringify(sizes)}`);
        }
    });

    it('a bar of thousands of buttons: End reaches the last, whose submenu shows in full', async () => {
        const tree = Array.from({ length: 2000 }, (_, k) => [0, `Top ${k}[Oben],t${k}.html`]);
        tree.push([1, 'Under[Unter],u.html']);
        await load({ tree });
        await engine.run(() => T.item('Top 0').focus());
        await engine.press('End');
        assert.equal(await engine.run(() => T.focusPath()), 'Top 1999');
        await waitFor(engine, () => T.bar().children.length === 2000);
        await engine.press('ArrowDown');
        const shown = await engine.run(() => {
            const popup = T.item('Under').closest('[role="menu"]');
            const r = popup.getBoundingClientRect();
            const at = T.root().elementFromPoint(r.left + r.width / 2, r.bottom - 3);
            return { tall: r.height > T.item('Top 1999').getBoundingClientRect().height, hit: !!at && popup.contains(at) };
        });
        assert.deepEqual(shown, { tall: true, hit: true });
    });

    it('the status text and the addresses are said once', async () => {
        // What the page carries for a screen reader: titles (descriptions), described-by links
        // and live regions, after the focus has entered the bar and moved through a submenu.
        const said = () => {
            const all = [...document.querySelectorAll('*'), ...T.root().querySelectorAll('*')];
            return {
                barTitle: T.bar().getAttribute('title'),
                titles: T.items().filter((e) => e.title).map((e) => [e.textContent, e.title]),
                describedBy: all.filter((e) => e.hasAttribute('aria-describedby') || e.hasAttribute('aria-description')).length,
                live: all.filter((e) => e.hasAttribute('aria-live') || /^(status|alert|log)$/.test(e.getAttribute('role') || ''))
                    .map((e) => e.textContent),
                statusTitles: all.filter((e) => e.getAttribute('title') === 'Pick a page').length,
            };
        };
        const walk = async () => {
            await engine.press('Tab', 'ArrowRight', 'ArrowDown', 'ArrowDown');
            assert.equal(await engine.run(() => T.focusPath()), 'Products > Software');
        };

        await load({ settings: { StatusString: 'Pick a page', ShowText: 1 } });
        await walk();
        assert.deepEqual(await engine.run(said), {
            barTitle: 'Pick a page', titles: [], describedBy: 0, live: [], statusTitles: 1,
        });

        await load({ settings: { StatusString: 'Pick a page', ShowLink: 1 } });
        await walk();
        assert.deepEqual(await engine.run(said), {
            barTitle: 'Pick a page',
            titles: [['Products', 'products.html'], ['Software', 'soft.html']],
            describedBy: 0, live: [], statusTitles: 1,
        });

        if (ENGINE === 'chromium') {
            const tree = await engine.accessibilityTree();
            const describe = (role, name) => tree.filter((n) => n.role === role && n.name === name).map((n) => n.description);
            assert.deepEqual(describe('menubar', 'Site menu'), ['Pick a page']);
            assert.deepEqual(describe('menuitem', 'Home'), ['']);
            assert.deepEqual(describe('menuitem', 'Software'), ['soft.html']);
            assert.deepEqual(tree.filter((n) => n.description.includes('Pick a page')).length, 1);
            assert.deepEqual(tree.filter((n) => /^(status|alert|log)$/.test(n.role)), []);
        }
    });

    it('the landmark and the menu bar are named for people', async () => {
        const names = () => [window.apMenu.menus[0].host.getAttribute('role'),
            window.apMenu.menus[0].host.getAttribute('aria-label'), T.bar().getAttribute('aria-label')];
        await load({ settings: { AppletName: 'MyMenu' } });
        assert.deepEqual(await engine.run(names), ['navigation', 'Site menu', 'Site menu']);
        if (ENGINE === 'chromium') {
            const tree = await engine.accessibilityTree();
            assert.deepEqual(tree.filter((n) => n.role === 'navigation' || n.role === 'menubar').map((n) => [n.role, n.name]),
                [['navigation', 'Site menu'], ['menubar', 'Site menu']]);
        }
        await load({ settings: { AppletName: 'MyMenu' }, params: '<param name="menuLabel" value="Main menu">' });
        assert.deepEqual(await engine.run(names), ['navigation', 'Main menu', 'Main menu']);
    });

    it('forced colours show the highlighted and the open item in system colours', async () => {
        await load({ settings: READABLE });
        // The style sheet's rules for forced colours (in every engine).
        const rules = await engine.run(forcedColourRules);
        const ruleFor = (selector) => rules.filter(([s]) => s.includes(selector)).map(([, css]) => css).join(' ');
        assert.match(ruleFor(':focus'), /background-color: highlight/);
        assert.match(ruleFor(':focus'), /(^|[^-])color: highlighttext/);
        assert.match(ruleFor('[aria-expanded="true"]'), /outline: .*solid.*highlight|outline: .*highlight.*solid/);

        if (ENGINE !== 'chromium') return; // only Chromium emulates forced colours
        await engine.forcedColours(true);
        try {
            await engine.run(() => T.item('Products').focus());
            await engine.press('ArrowDown');
            const look = await engine.run(() => {
                const probe = document.createElement('div');
                probe.style.cssText = 'forced-color-adjust: none; background-color: Highlight; color: HighlightText';
                document.body.appendChild(probe);
                const system = { highlight: getComputedStyle(probe).backgroundColor, text: getComputedStyle(probe).color };
                probe.remove();
                const focused = getComputedStyle(T.root().activeElement);
                const open = getComputedStyle(T.item('Products'));
                return {
                    forced: matchMedia('(forced-colors: active)').matches,
                    focused: [focused.backgroundColor === system.highlight, focused.color === system.text],
                    open: [open.outlineStyle, open.outlineColor === system.highlight],
                };
            });
            assert.deepEqual(look, { forced: true, focused: [true, true], open: ['solid', true] });
        } finally {
            await engine.forcedColours(false);
        }
    });

    it('the plain links list gives way to the bar when the script runs, and shows without it', async () => {
        const tree = [...WORKED_TREE, [0, "Tom's &quot;Best&quot; & Co[x],best.html"]];
        const list = () => {
            const read = (ul) => Array.from(ul.children, (li) => {
                const a = li.querySelector(':scope > a');
                const sub = li.querySelector(':scope > ul');
                const entry = li.querySelector(':scope > hr') ? '-'
                    : [a ? a.textContent : li.firstChild.textContent, a && a.getAttribute('href'), a && a.getAttribute('target')];
                return sub ? [entry, read(sub)] : entry;
            });
            const ul = document.querySelector('applet > ul');
            return {
                tree: read(ul),
                shown: Array.from(ul.querySelectorAll('a'), (a) => a.getClientRects().length > 0),
            };
        };
        const expected = [
            ['Home', 'index.html', null],
            [['Products', 'products.html', '_self'], [
                [['Software', 'soft.html', '_blank'], [['Tools', 'tools.html', null]]],
                '-',
                ['Support', null, null],
            ]],
            ['About', 'about.html', null],
            ['Tom\'s "Best" & Co', 'best.html', null],
        ];

        await load({ tree, settings: { IncludePlainLinks: 1 }, script: false });
        const without = await engine.run(list);
        assert.deepEqual(without.tree, expected);
        assert.deepEqual(without.shown, Array(6).fill(true));
        assert.equal(await engine.run(() => document.querySelector('ap-menu')), null);

        await load({ tree, settings: { IncludePlainLinks: 1 } });
        const withScript = await engine.run(list);
        assert.deepEqual(withScript.tree, expected); // still there for crawlers
        assert.deepEqual(withScript.shown, Array(6).fill(false));
        assert.deepEqual(await engine.run(() => [T.items().map((e) => e.textContent), getComputedStyle(document.querySelector('applet')).display]),
            [['Home', 'Products', 'About', 'Tom\'s "Best" & Co'], 'none']);
    });

    // axe-core on the page as it is now finds no violations.
    async function check(what) {
        const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
        await engine.run((source) => {
            if (window.axe) return;
            const script = document.createElement('script');
            script.textContent = source;
            document.head.appendChild(script);
        }, axeSource);
        const violations = await engine.run(async () => {
            const result = await window.axe.run(document, { resultTypes: ['violations'] });
            return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        });
        assert.deepEqual(violations, [], what);
    }

    // The site's menu as the user types it (links from the site's folder), written for a page
    // depth folders down as publishing writes it: "../" before each link within the site.
    function siteTree(depth) {
        const up = '../'.repeat(depth);
        return [
            [0, `Home[Start],${up}index.htm`],
            [0, 'Top[Oben],#'],
            [0, `Products[Produkte],${up}products.htm`],
            [1, `Software[Software],${up}soft.htm`],
            [1, `Support[Hilfe],${up}support.htm`],
            [0, 'Help[Hilfe]'],
            [1, `Docs[Doku],${up}docs/`],
            [2, `API[API],${up}docs/api/`],
            [2, `Guide[Leitfaden],${up}docs/guide.htm#start`],
            [0, `About[Info],${up}about.htm`],
            [0, 'Mail[Post],mailto:info@example.com'],
        ];
    }

    // Run in a page: every item of the menu, submenus built, with its aria-current and its mark
    // (the bar along it), as [path, aria-current, mark]; mark is null for an item without one.
    function marks() {
        T.buildAll();
        return T.items().map((e) => {
            const bar = getComputedStyle(e, '::after');
            const edge = ['Left', 'Bottom'].find((side) => parseFloat(bar[`border${side}Width`]) > 0);
            const mark = bar.content === 'none' || bar.content === 'normal' || !edge ? null : {
                edge, width: bar[`border${edge}Width`], style: bar[`border${edge}Style`],
                textColour: bar[`border${edge}Color`] === getComputedStyle(e).color,
            };
            return [T.pathOf(e), e.getAttribute('aria-current'), mark];
        });
    }

    it('the item that leads to the page and the items above it are marked, in pages at any depth', async () => {
        const bottom = { edge: 'Bottom', width: '3px', style: 'solid', textColour: true };
        const left = { edge: 'Left', width: '3px', style: 'solid', textColour: true };
        const helpDocs = [['Help', 'true', bottom], ['Help > Docs', 'true', left]];
        // The links as a person writes them in a page of docs/api/: the page itself as index.htm.
        const byHand = siteTree(2).map(([level, text]) => [level, text.replace('../../docs/api/', 'index.htm')]);
        // Each row: the page in the site's folder, the tree, the items that carry aria-current.
        const rows = [
            // A page no item leads to.
            ['shop/other.htm', siteTree(1), []],
            ['index.htm', siteTree(0), [['Home', 'page', bottom]]],
            ['products.htm', siteTree(0), [['Products', 'true', bottom], ['Products > Products', 'page', left]]],
            ['docs/index.htm', siteTree(1), [...helpDocs, ['Help > Docs > Docs', 'page', left]]],
            ['docs/guide.htm', siteTree(1), [...helpDocs, ['Help > Docs > Guide', 'page', left]]],
            ['docs/api/index.htm', siteTree(2), [...helpDocs, ['Help > Docs > API', 'page', left]]],
            ['docs/api/index.htm', byHand, [...helpDocs, ['Help > Docs > API', 'page', left]]],
        ];
        for (const [page, tree, expected] of rows) {
            await load({ tree, page, settings: READABLE });
            const items = await engine.run(marks);
            const what = `${page}: ${JSON.stringify(tree.map(([, text]) => text.split(',')[1]))}`;
            assert.deepEqual(items.filter(([, current]) => current !== null), expected, what);
            // Every other item has neither the attribute nor the mark.
            assert.deepEqual(items.filter(([, current, mark]) => current === null && mark !== null), [], what);
            assert.equal(items.length, 13, what);
        }

        // The path open down to the page of the last row: nothing for axe-core to find.
        await engine.run(() => T.item('Help').focus());
        await engine.press('ArrowDown', 'ArrowRight', 'ArrowDown');
        assert.equal(await engine.run(() => T.focusPath()), 'Help > Docs > API');
        await check('the open path to the page');
    });

    it('the mark shows in forced colours, in the system\'s colours', async () => {
        await load({ tree: siteTree(1), page: 'docs/guide.htm', settings: READABLE });
        const rules = await engine.run(forcedColourRules);
        const ruleFor = (selector) => rules.filter(([s]) => s.includes(selector)).map(([, css]) => css).join(' ');
        assert.match(ruleFor('[aria-current]::after'), /border-color: canvastext/);
        assert.match(ruleFor('[aria-current]:focus::after'), /border-color: highlighttext/);

        if (ENGINE !== 'chromium') return; // only Chromium emulates forced colours
        await engine.forcedColours(true);
        try {
            // The bar button on the path, and the item under it once the focus is on it.
            const look = (label, edge) => engine.run((label, edge) => {
                const probe = document.createElement('div');
                probe.style.cssText = 'forced-color-adjust: none; color: CanvasText; background-color: HighlightText';
                document.body.appendChild(probe);
                const system = { CanvasText: getComputedStyle(probe).color, HighlightText: getComputedStyle(probe).backgroundColor };
                probe.remove();
                const bar = getComputedStyle(T.item(label), '::after');
                const colour = Object.keys(system).filter((name) => system[name] === bar[`border${edge}Color`]);
                return [T.focusPath(), bar[`border${edge}Width`], bar[`border${edge}Style`], ...colour];
            }, label, edge);
            assert.deepEqual(await look('Help', 'Bottom'), ['', '3px', 'solid', 'CanvasText']);
            await engine.run(() => T.item('Help').focus());
            await engine.press('ArrowDown');
            assert.deepEqual(await look('Docs', 'Left'), ['Help > Docs', '3px', 'solid', 'HighlightText']);
        } finally {
            await engine.forcedColours(false);
        }
    });

    it('the plain links list keeps what it says; the bar shows its own mark', async () => {
        // A list that marks another page than the one it is on (a page copied from another).
        const edit = (html) => html.replace('<a href="about.htm">', '<a href="about.htm" aria-current="page">');
        const listMarks = () => Array.from(document.querySelectorAll('applet a'),
            (a) => [a.getAttribute('href'), a.getAttribute('aria-current')]).filter(([, current]) => current !== null);
        for (const script of [true, false]) {
            await load({ tree: siteTree(0), page: 'products.htm', settings: { IncludePlainLinks: 1 }, edit, script });
            assert.deepEqual(await engine.run(listMarks), [['about.htm', 'page']], `script ${script}`);
            if (!script) continue;
            const bar = (await engine.run(marks)).filter(([, current]) => current !== null).map(([path, current]) => [path, current]);
            assert.deepEqual(bar, [['Products', 'true'], ['Products > Products', 'page']]);
        }
    });

    it('axe-core finds no violations on a closed and an open menu and on the plain links', async () => {
        await load({ settings: { ...READABLE, IncludePlainLinks: 1 } });
        await check('closed menu');
        await engine.run(() => T.item('Products').focus());
        await engine.press('ArrowDown', 'ArrowDown', 'ArrowRight');
        assert.equal(await engine.run(() => T.focusPath()), 'Products > Software > Software');
        await check('open menu');
        await load({ settings: { ...READABLE, IncludePlainLinks: 1 }, script: false });
        await check('plain links');
    });
});
