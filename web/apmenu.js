/*
 * apmenu.js: shows the apPopupMenu applet blocks of a page as working HTML menu bars.
 *
 * Copy this file next to the page and load it after the applet block:
 *
 *     </applet>
 *     <script src="apmenu.js"></script>
 *
 * Every <applet> whose code is "apPopupMenu" (with or without ".class") becomes a menu bar built
 * from its <param> lines, of the applet's width and height; the applet box itself is hidden.
 * Nothing else on the page is touched. The menu follows the WAI-ARIA menubar pattern: Tab reaches
 * it, the arrow keys, Home, End, Enter, Space, Escape and typed letters move through it.
 *
 * The file reads in six sections: the parameters, the items, the page the reader is on, drawing the
 * menu bar, its popups and its keyboard. The first three are plain functions that need no page; Node
 * loads them for the tests (the end of the file hands them over when there is no window).
 *
 * Written for Tarvinex. Plain JavaScript, no dependencies, no build step.
 */
(function () {
    'use strict';

    // ==== Reading the parameters =============================================================

    const APPLET_CODE = 'appopupmenu';
    // The name screen readers give the menu, unless the page names it with a "menuLabel"
    // parameter. The applet's name attribute is an identifier for scripts, not a name for people.
    const DEFAULT_LABEL = 'Site menu';

    // The colours of a new menu in Tarvinex, for a colour parameter missing or not a colour.
    const DEFAULT_COLOURS = {
        backcolor: 'FFCC99',
        backhighcolor: 'FF5D00',
        fontcolor: 'DF7000',
        fonthighcolor: 'FEEFE6',
        shadowcolor: 'DF7000',
        shadowhighcolor: 'FEEFE6',
    };

    function isMenuApplet(applet) {
        let code = (applet.getAttribute('code') || '').trim().toLowerCase();
        if (code.endsWith('.class')) code = code.slice(0, -6);
        return code === APPLET_CODE;
    }

    // The value of a <param>. A double quote typed into a value ends the attribute early and the
    // HTML parser turns the rest of the line into attribute names; joining them back restores as
    // much as the parser kept (it lower-cases names and drops repeated ones).
    function paramValue(param) {
        let value = null;
        const rest = [];
        for (const attr of param.attributes) {
            if (value === null) {
                if (attr.name === 'value') value = attr.value;
            } else if (attr.name !== 'name') {
                rest.push(attr.value ? attr.name + '=' + attr.value : attr.name);
            }
        }
        if (value !== null && rest.length) {
            let tail = rest.join(' ');
            if (tail.endsWith('"')) tail = tail.slice(0, -1);
            value += '"' + tail;
        }
        return value;
    }

    // Parameter names are matched without regard to case; the first of a name counts.
    function readParams(applet) {
        const params = new Map();
        for (const param of applet.getElementsByTagName('param')) {
            const name = (param.getAttribute('name') || '').trim().toLowerCase();
            if (!name || params.has(name)) continue;
            const value = paramValue(param);
            if (value !== null) params.set(name, value);
        }
        return params;
    }

    function flag(value, otherwise) {
        if (value === undefined) return otherwise;
        const v = value.trim().toLowerCase();
        if (v === 'true' || v === '1' || v === 'yes') return true;
        if (v === 'false' || v === '0' || v === 'no') return false;
        return otherwise;
    }

    // "RRGGBB" (upper or lower case, an optional "#", characters after the sixth ignored).
    function colour(value, fallback) {
        let t = (value || '').trim();
        if (t.startsWith('#')) t = t.slice(1);
        t = t.slice(0, 6);
        return /^[0-9a-fA-F]{6}$/.test(t) ? t.toUpperCase() : fallback;
    }

    // Mixes a colour with white (amount > 0) or black (amount < 0).
    function shade(hex, amount) {
        const target = amount > 0 ? 255 : 0;
        const a = Math.abs(amount);
        let out = '#';
        for (let i = 0; i < 6; i += 2) {
            const c = parseInt(hex.slice(i, i + 2), 16);
            out += Math.round(c + (target - c) * a)
                .toString(16)
                .padStart(2, '0');
        }
        return out;
    }

    // "Name,size,style": style 0 plain, 1 bold, 2 italic, 3 both.
    function font(value) {
        const parts = (value || '').split(',');
        const family = (parts[0] || '').replace(/["\\;{}<>]/g, '').trim();
        let size = parseInt(parts[1], 10);
        if (!(size > 0)) size = 12;
        size = Math.min(Math.max(size, 6), 200);
        const style = parseInt(parts[2], 10) || 0;
        return { family, size, bold: (style & 1) !== 0, italic: (style & 2) !== 0 };
    }

    // A width or height attribute: "300" (pixels) or "100%".
    function dimension(value) {
        const m = /^\s*(\d+(?:\.\d+)?)\s*(%|px)?\s*$/i.exec(value || '');
        if (!m) return '';
        return m[1] + (m[2] === '%' ? '%' : 'px');
    }

    // An address of a picture or sound, against the page's own address (base).
    function resourceUrl(value, base) {
        const text = (value || '').trim();
        if (!text) return '';
        let url;
        try {
            url = new URL(text.replace(/\\/g, '/'), base);
        } catch (e) {
            return '';
        }
        return /^(https?|file|data|blob):$/.test(url.protocol) ? url.href : '';
    }

    function cssUrl(href) {
        return 'url("' + href.replace(/["\\\n\r]/g, (c) => '\\' + c.charCodeAt(0).toString(16) + ' ') + '")';
    }

    // What the parameters say about the menu: its look, its behaviour and its items' text.
    // Addresses of pictures and sounds are made absolute against base, the page's address.
    function readSettings(p, base) {
        const align = (p.get('aligntext') || '').trim().toLowerCase();
        const type = parseInt(p.get('buttontype'), 10);
        const colours = {};
        for (const name of Object.keys(DEFAULT_COLOURS))
            colours[name] = colour(p.get(name), DEFAULT_COLOURS[name]);
        return {
            horizontal: flag(p.get('ishorizontal'), true),
            popupOver: flag(p.get('popupover'), false),
            border3d: flag(p.get('3dborder'), false),
            align: align === 'center' || align === 'right' ? align : 'left',
            buttonType: type >= 0 && type <= 5 ? type : 0,
            arrows: flag(p.get('showarrows'), true),
            solidArrows: flag(p.get('solidarrows'), false),
            colours,
            textShadow: p.has('shadowcolor') || p.has('shadowhighcolor'),
            font: font(p.get('font')),
            systemSubFont: flag(p.get('systemsubfont'), false),
            statusString: p.get('statusstring') || '',
            statusLink: (p.get('status') || '').trim().toLowerCase() === 'link',
            backPic: resourceUrl(p.get('backpic'), base),
            clickSound: resourceUrl(p.get('clicksound'), base),
            overSound: resourceUrl(p.get('oversound'), base),
            label: (p.get('menulabel') || '').trim() || DEFAULT_LABEL,
            menuItems: p.get('menuitems') || '',
        };
    }

    // ==== Reading the items ==================================================================

    const IMAGE_FILE = /\.(gif|png|jpe?g|bmp|webp|svg|ico)(?:[?#].*)?$/i;
    const SCRIPT_LINK = /^\s*javascript:/i;

    function openBrackets(text) {
        let depth = 0;
        for (const c of text) {
            if (c === '(') depth++;
            else if (c === ')') depth--;
        }
        return depth;
    }

    // One entry between braces: bars for the level, the label, then ",link", ",target" and, for a
    // top-level item, ",image" as present. "-" alone is a separator. Reading an entry finds its
    // level and whether it is a separator; its fields wait until its item is made.
    function scanEntry(raw) {
        let level = 0;
        while (raw.charCodeAt(level) === 124 /* | */) level++;
        const body = level ? raw.slice(level) : raw;
        return {
            level, depth: 0, body, parsed: false, label: '', link: '', target: '', image: '',
            sep: body.length < 24 && /^\s*-[\s,]*$/.test(body),
            children: null, items: null, parent: null, el: null, li: null, popup: null, built: 0,
            at: 0, current: null,
        };
    }

    function fields(node) {
        if (node.parsed) return node;
        node.parsed = true;
        let raw = node.body;
        const lineEnd = raw.indexOf('\n');
        if (lineEnd >= 0) raw = raw.slice(0, lineEnd);
        if (raw.endsWith('\r')) raw = raw.slice(0, -1);
        const level = node.level;
        const parts = raw.split(',');
        node.label = parts[0];
        const count = parts.length - 1;
        if (count === 0) return node;
        let link = parts[1];
        let used = 1; // parts taken by the link
        // A script link may hold commas of its own: keep its brackets together.
        if (count > 1 && SCRIPT_LINK.test(link)) {
            while (used < count && openBrackets(link) > 0) link += ',' + parts[++used];
        }
        node.link = link.trim();
        const more = count - used; // parts after the link
        if (more === 0) {
            if (level === 0 && IMAGE_FILE.test(node.link)) {
                node.image = node.link;
                node.link = '';
            }
        } else {
            const next = parts[used + 1].trim();
            if (level === 0 && more === 1 && IMAGE_FILE.test(next)) {
                node.image = next;
            } else {
                node.target = next;
                if (level === 0 && more > 1) node.image = parts.slice(used + 2).join(',').trim();
            }
        }
        return node;
    }

    // The "menuItems" value: one "{...}" entry per item, in tree order. An entry left open ends
    // where the next one begins; text between entries is ignored.
    // Each entry keeps where it begins in the text (after its brace).
    function parseEntries(text) {
        const pieces = (text || '').split('{');
        const entries = [];
        let at = pieces[0].length + 1;
        for (let i = 1; i < pieces.length; i++) {
            const piece = pieces[i];
            const close = piece.indexOf('}');
            const entry = scanEntry(close >= 0 ? piece.slice(0, close) : piece);
            entry.at = at;
            entries.push(entry);
            at += piece.length + 1;
        }
        return entries;
    }

    // Builds the tree from the entries' levels. An entry deeper than one below the item before it
    // hangs under that item; a separator never gets children.
    function buildTree(entries) {
        const root = { depth: -1, children: [], items: null, parent: null };
        const open = [root]; // open[d]: the item that takes children at depth d
        let deepest = 0;
        for (let i = 0; i < entries.length; i++) {
            const node = entries[i];
            const depth = node.level < deepest ? node.level : deepest;
            const parent = open[depth];
            node.depth = depth;
            node.parent = parent;
            if (parent.children) parent.children.push(node);
            else parent.children = [node];
            if (node.sep) {
                deepest = depth;
            } else {
                open[depth + 1] = node;
                deepest = depth + 1;
            }
        }
        return root;
    }

    // The items of a menu that take focus (no separators). An item that has both a submenu and a
    // link of its own gets one more: the first entry of its submenu carries the item's link under
    // the item's label. Enter, Space and the arrow keys open a submenu, so without it the link
    // would be out of the keyboard's reach (the mouse follows it with a second click).
    function itemsOf(node) {
        if (!node.items) {
            const children = node.children || [];
            node.items = children.filter((c) => !c.sep);
            if (node.items.length && node.depth >= 0 && fields(node).link) {
                const entry = ownPageEntry(node);
                children.unshift(entry);
                node.items.unshift(entry);
            }
        }
        return node.items;
    }

    function hasSubmenu(node) {
        return !!(node && node.children && itemsOf(node).length);
    }

    // The bar button an item is under (the item itself on the bar).
    function topOf(node) {
        while (node.depth > 0) node = node.parent;
        return node;
    }

    // The entry that carries an item's own link at the top of its submenu.
    function ownPageEntry(item) {
        const entry = scanEntry('');
        entry.parsed = true;
        entry.ownPage = true;
        entry.level = item.level + 1;
        entry.depth = item.depth + 1;
        entry.parent = item;
        entry.label = item.label.trim() ? item.label : fileTitle(item.image) || item.link;
        entry.link = item.link;
        entry.target = item.target;
        // The entry is the link of an item that leads to the page; the item is on its path.
        if (item.current === 'page') entry.current = 'page';
        return entry;
    }

    function fileTitle(path) {
        const name = path.split(/[\\/:]/).pop() || path;
        return name.replace(/\.[^.]*$/, '');
    }

    // ==== The page the reader is on ==========================================================

    // The item whose link leads to the page that shows the menu is marked aria-current="page",
    // and the items above it on its path aria-current="true". Only the first such item in the
    // tree's order counts.

    const PAGE_SCHEME = /^(https?|file):$/;
    const INDEX_PAGE = /\/index\.html?$/;

    // An address as links are compared with the page: without its fragment, an empty query as
    // none, and a folder's index page as the folder. '' where no link leads: a scheme other than
    // http, https and file (javascript:, mailto:, ...) or no address at all.
    function pageAddress(text, base) {
        let url;
        try {
            url = new URL(text, base);
        } catch (e) {
            return '';
        }
        if (!PAGE_SCHEME.test(url.protocol)) return '';
        url.hash = '';
        if (!url.search) url.search = '';
        const index = INDEX_PAGE.exec(url.pathname);
        if (index) url.pathname = url.pathname.slice(0, index.index + 1);
        return url.href;
    }

    // Where an item's link leads, against base, as pageAddress gives it. A link to a place on
    // the page itself ("#contact", or the "#" of an item that only opens its submenu) leads to
    // no page.
    function linkAddress(link, base) {
        const text = (link || '').replace(/^[\0- ]+/, '');
        if (!text || text.charCodeAt(0) === 35 /* # */) return '';
        return pageAddress(text, base);
    }

    // Where a link that leads to the page at address may be in the menu's text: the page's file
    // name as typed (not escaped); for a folder, a link that ends in the folder's name and a
    // slash, in "./", "." or "..", or that names an index page, and for the site's root folder
    // a link "/" or a site's address alone ("https://example.com"); and wherever an escape, a
    // tab or a line break (which addresses drop) or a query alone ("?lang=de") leaves it to the
    // address parser. Every link that leads to the page is found; few others are.
    const LINK_END = '[\\s\\0-\\x1f]*(?:[,?#{}\\n]|$)';
    const QUERY_ALONE = ',[\\s\\0-\\x1f]*\\?';

    function linkPattern(address, text) {
        const path = new URL(address).pathname;
        const folder = path.endsWith('/');
        const segments = path.split('/');
        let name = segments[segments.length - (folder ? 2 : 1)];
        try {
            name = decodeURIComponent(name);
        } catch (e) {
            // A name that is no valid escape stays as it is: only a link with a "%" can match it.
        }
        name = name.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
        const parts = [];
        if (!folder) {
            parts.push(name);
        } else {
            parts.push('\\.' + LINK_END, '(?:' + (name ? name + '|' : '') + '\\.)[/\\\\]' + LINK_END, 'index\\.htm');
            if (!name) parts.push('[,\\s][/\\\\]' + LINK_END, '[/\\\\]{2}[^/\\\\,?#{}\\n]*[/\\\\]?' + LINK_END);
        }
        // The rarer ones only where the text has their characters at all: each look for one
        // character is far quicker than a part more in the search.
        const has = (c) => text.indexOf(c) >= 0;
        if (has(':')) parts.push(':' + LINK_END); // "http:" alone is the page's own address
        if (has('%') || has('\t') || has('\r')) parts.push('[%\\t\\r]');
        if (has('?') && new RegExp(QUERY_ALONE).test(text)) parts.push(QUERY_ALONE);
        return new RegExp(parts.join('|'), 'g');
    }

    // The index of the entry whose text holds position at of the menu's text; -1 before the first.
    function entryAt(entries, at) {
        let low = 0;
        let high = entries.length - 1;
        if (!entries.length || at < entries[0].at) return -1;
        while (low < high) {
            const mid = (low + high + 1) >> 1;
            if (entries[mid].at <= at) low = mid;
            else high = mid - 1;
        }
        return low;
    }

    // Marks the first entry whose link leads to the page at pageUrl (links resolved against
    // base) and the items above it; returns it, or null. text is the menu's text the entries
    // were read from: one search through it finds the few entries whose links are resolved.
    function markCurrent(text, entries, pageUrl, base) {
        const address = pageAddress(pageUrl);
        if (!address || !entries.length) return null;
        const pattern = linkPattern(address, text);
        pattern.lastIndex = entries[0].at;
        for (let found = pattern.exec(text); found; found = pattern.exec(text)) {
            const index = entryAt(entries, found.index);
            const entry = entries[index];
            const within = found.index < entry.at + entry.level + entry.body.length;
            if (within && !entry.sep && linkAddress(fields(entry).link, base) === address) {
                entry.current = 'page';
                for (let up = entry.parent; up && up.depth >= 0; up = up.parent) up.current = 'true';
                return entry;
            }
            // One look at each entry.
            if (index + 1 >= entries.length) break;
            pattern.lastIndex = entries[index + 1].at;
        }
        return null;
    }

    // The aria-current of an item as drawn. An item that leads to the page but opens a submenu
    // hands the mark to the entry that carries its link at the top of that submenu, and is on
    // the path itself.
    function currentOf(node) {
        if (node.current === 'page' && !node.ownPage && hasSubmenu(node)) return 'true';
        return node.current;
    }

    // ==== Drawing the menu bar ===============================================================

    const SVG_NS = 'http://www.w3.org/2000/svg';
    const COMPACT_QUERY = '(max-width: 480px)';
    const HOVER_DELAY = 120; // ms before a submenu follows the mouse inside a popup
    const LEAVE_DELAY = 400; // ms before menus opened by mouse-over close after the mouse left
    const FIRST_ITEMS = 60; // items a long submenu shows when it opens (more than a screenful)
    const LATER_ITEMS = 400; // items it adds in each task after that
    // Buttons a bar shows at once; a bar of more gets the rest in later tasks, each twice the one
    // before, so that the page shows its menu before it has laid out thousands of buttons.
    const FIRST_BAR_ITEMS = 400;

    const STYLE = `
:host {
    all: initial;
    display: inline-flex;
    position: relative;
    vertical-align: top;
    box-sizing: border-box;
    max-width: 100%;
}
*, *::before, *::after { box-sizing: border-box; }
[hidden] { display: none !important; }
ul { list-style: none; margin: 0; padding: 0; }
li { display: block; margin: 0; padding: 0; }
.bar {
    flex: 1 1 auto;
    display: flex;
    flex-wrap: wrap;
    min-width: 0;
    background-color: var(--bg);
    background-image: var(--pic);
    color: var(--fg);
    line-height: normal;
    text-align: left;
    white-space: nowrap;
}
.bar.vertical { flex-direction: column; flex-wrap: nowrap; }
.bar > li { display: flex; flex: 1 1 0; min-width: max-content; }
.bar.vertical > li { flex: 1 1 auto; min-width: 0; }
/* A bar of thousands of buttons lays out only those in view; the one whose submenu is open is
   not contained, so that its submenu is not clipped to it. */
.bar > li:not(.open):not(.separator) { content-visibility: auto; contain-intrinsic-size: auto 6em auto 1.6em; }
.item {
    --l: var(--light);
    --d: var(--dark);
    flex: 1 1 auto;
    display: flex;
    align-items: center;
    gap: 0.35em;
    min-width: 0;
    margin: 0;
    padding: 1px 6px;
    color: var(--fg);
    background-color: transparent;
    text-shadow: var(--ts);
    text-decoration: none;
    font: inherit;
    cursor: default;
    outline: none;
    user-select: none;
    -webkit-tap-highlight-color: transparent;
}
.item[href] { cursor: pointer; }
.item:hover, .item:focus, .item[aria-expanded="true"] {
    --l: var(--light-hi);
    --d: var(--dark-hi);
    color: var(--fg-hi);
    background-color: var(--bg-hi);
    text-shadow: var(--ts-hi);
}
.item:focus-visible { outline: 2px solid var(--fg-hi); outline-offset: -4px; }
/* The page the reader is on: a bar in the text's colour along its item and the items above it,
   under a button of a horizontal bar and at the start of any other item. A shape, so it does not
   rest on colour, and apart from the focus ring and the highlight, which it shows with. */
.item[aria-current] { position: relative; }
.item[aria-current]::after {
    content: '';
    position: absolute;
    pointer-events: none;
    top: 3px;
    bottom: 3px;
    left: 1px;
    border: 0 solid currentColor;
    border-left-width: 3px;
}
.bar:not(.vertical) > li > .item[aria-current]::after {
    top: auto;
    bottom: 1px;
    left: 3px;
    right: 3px;
    border-left-width: 0;
    border-bottom-width: 3px;
}
.label { flex: 1 1 auto; min-width: 0; overflow: hidden; text-overflow: ellipsis; text-align: var(--align); }
.image { vertical-align: middle; margin-right: 0.3em; }
.arrow { flex: none; width: 0.55em; height: 0.55em; overflow: visible; }
.arrow .face { fill: currentColor; }
.arrow .lit { fill: none; stroke: var(--l); stroke-width: 1.2; }
.arrow .shade { fill: none; stroke: var(--d); stroke-width: 1.2; }

.b3d { border: 2px solid; border-color: var(--light) var(--dark) var(--dark) var(--light); }

/* Button types of the bar: 0 none, 1 flat raised under the mouse, 2 flat, 3 raised and pressed
   under the mouse, 4 raised, 5 raised and raised further under the mouse. */
.bt1 > li > .item:hover, .bt1 > li > .item:focus { box-shadow: inset 1px 1px 0 var(--l), inset -1px -1px 0 var(--d); }
.bt1 > li > .item[aria-expanded="true"] { box-shadow: inset 1px 1px 0 var(--d), inset -1px -1px 0 var(--l); }
.bt2 > li > .item { box-shadow: inset 0 0 0 1px var(--d); }
.bt3 > li > .item, .bt4 > li > .item, .bt5 > li > .item {
    box-shadow: inset 2px 2px 0 var(--l), inset -2px -2px 0 var(--d);
    padding: 2px 7px;
}
.bt3 > li > .item:hover, .bt3 > li > .item:focus, .bt3 > li > .item[aria-expanded="true"] {
    box-shadow: inset 2px 2px 0 var(--d), inset -2px -2px 0 var(--l);
}
.bt5 > li > .item:hover, .bt5 > li > .item:focus {
    box-shadow: inset 3px 3px 0 var(--l), inset -3px -3px 0 var(--d), inset -4px -4px 0 var(--dark-hi);
}
.bt5 > li > .item[aria-expanded="true"] { box-shadow: inset 3px 3px 0 var(--d), inset -3px -3px 0 var(--l); }

.menu {
    position: fixed;
    z-index: 2147483000;
    display: block;
    min-width: 8em;
    overflow-y: auto;
    overscroll-behavior: contain;
    padding: 2px;
    border: 1px solid var(--dark);
    background-color: var(--bg);
    background-image: var(--pic);
    box-shadow: 2px 3px 6px rgba(0, 0, 0, 0.35);
}
.bar.b3d .menu { border: 2px solid; border-color: var(--light) var(--dark) var(--dark) var(--light); }
.menu > li > .item {
    display: block;
    position: relative;
    padding: 3px 1.6em 3px 8px;
    text-align: var(--align);
}
.menu .arrow { position: absolute; right: 0.5em; top: 50%; margin-top: -0.275em; }
.sysfont .menu { font: menu; font-size: 13px; }
/* A separator is a line: on the bar its rules must outrank the ones that share the bar's room out
   among its buttons. */
.separator { flex: none; margin: 3px 2px; border-top: 1px solid var(--dark); border-bottom: 1px solid var(--light); }
.bar > .separator {
    flex: none;
    min-width: 0;
    margin: 2px 3px;
    border: 0;
    border-left: 1px solid var(--dark);
    border-right: 1px solid var(--light);
}
.bar.vertical > .separator { flex: none; margin: 3px 2px; border: 0; border-top: 1px solid var(--dark); border-bottom: 1px solid var(--light); }

/* Forced colours (a high contrast theme): the system's colours replace the page's, the highlight
   background included. The highlighted item takes the system's highlight colours and the open
   item an outline in the highlight colour, so neither rests on a background colour alone. */
@media (forced-colors: active) {
    .item:hover, .item:focus, .item[aria-expanded="true"] {
        forced-color-adjust: none;
        color: CanvasText;
        background-color: Canvas;
        background-image: none;
        text-shadow: none;
        box-shadow: none !important;
    }
    .item[aria-expanded="true"] { outline: 2px solid Highlight; outline-offset: -2px; }
    .item:hover, .item:focus { color: HighlightText; background-color: Highlight; }
    .item:focus-visible { outline: 2px solid HighlightText; outline-offset: -4px; }
    .arrow .lit, .arrow .shade { stroke: none; }
    .item[aria-current]::after { forced-color-adjust: none; border-color: CanvasText; }
    .item[aria-current]:hover::after, .item[aria-current]:focus::after { border-color: HighlightText; }
}

/* Narrow screens: the bar stacks its items and submenus open in place, below their item. */
@media ${COMPACT_QUERY} {
    :host { display: flex; width: auto !important; }
    .bar, .bar.vertical { flex-direction: column; flex-wrap: nowrap; }
    .bar > li, .bar.vertical > li { flex: none; flex-direction: column; align-items: stretch; min-width: 0; }
    .item { min-height: 2.5em; padding: 4px 10px; }
    .menu, .bar.b3d .menu {
        position: static;
        min-width: 0;
        max-height: none !important;
        overflow: visible;
        padding: 0 0 0 1.2em;
        border: 0;
        box-shadow: none;
    }
    .arrow.right { transform: rotate(90deg); }
    .bar:not(.vertical) > li > .item[aria-current]::after {
        top: 3px;
        bottom: 3px;
        left: 1px;
        right: auto;
        border-bottom-width: 0;
        border-left-width: 3px;
    }
    .bar > .separator { margin: 3px 2px; border: 0; border-top: 1px solid var(--dark); border-bottom: 1px solid var(--light); }
}
`;

    let sharedSheet = null;

    function adoptStyle(shadow) {
        if ('adoptedStyleSheets' in shadow && typeof CSSStyleSheet === 'function') {
            try {
                if (!sharedSheet) {
                    sharedSheet = new CSSStyleSheet();
                    sharedSheet.replaceSync(STYLE);
                }
                shadow.adoptedStyleSheets = [sharedSheet];
                return;
            } catch (e) {
                // An engine without constructable style sheets: fall through.
            }
        }
        const style = document.createElement('style');
        style.textContent = STYLE;
        shadow.appendChild(style);
    }

    // ---- Shared page state ------------------------------------------------------------------

    // Sounds play only after the reader has used the page, as browsers require.
    let interacted = false;

    function watchInteraction() {
        const markInteracted = () => {
            interacted = true;
        };
        window.addEventListener('pointerdown', markInteracted, true);
        window.addEventListener('keydown', markInteracted, true);
    }

    function hasInteracted() {
        return interacted || !!(navigator.userActivation && navigator.userActivation.hasBeenActive);
    }

    const sounds = new Map();

    function playSound(url) {
        if (!url || !hasInteracted()) return;
        try {
            let audio = sounds.get(url);
            if (!audio) {
                audio = new Audio(url);
                audio.preload = 'auto';
                sounds.set(url, audio);
            }
            audio.currentTime = 0;
            const played = audio.play();
            if (played && typeof played.catch === 'function') played.catch(() => {});
        } catch (e) {
            // A sound that cannot play is no reason to stop the menu.
        }
    }

    const nodeOfElement = new WeakMap();
    let compactQuery = null;

    function isCompact() {
        if (!compactQuery && window.matchMedia) compactQuery = window.matchMedia(COMPACT_QUERY);
        return !!(compactQuery && compactQuery.matches);
    }

    const now = () => (window.performance && performance.now ? performance.now() : Date.now());

    // One menu bar: the drawing, focus, activation and the mouse. Its popups (Popups) and its keys
    // (MenuKeys) are helpers of their own; the keys ask the bar for what they do.

    class MenuBar {
        constructor(applet) {
            const started = now();
            this.applet = applet;
            this.settings = readSettings(readParams(applet), document.baseURI);

            const entries = parseEntries(this.settings.menuItems);
            this.itemCount = entries.length;
            this.root = buildTree(entries);
            this.current = markCurrent(this.settings.menuItems, entries, document.URL, document.baseURI);
            this.hoverTimer = 0;
            this.leaveTimer = 0;
            this.hovered = null;
            this.arrowTemplates = {};
            this.keys = new MenuKeys(this);

            this.build();
            this.buildTime = now() - started;
            this.readyAt = now();
        }

        build() {
            const applet = this.applet;
            const s = this.settings;
            const host = document.createElement('ap-menu');
            this.host = host;
            const width = dimension(applet.getAttribute('width'));
            const height = dimension(applet.getAttribute('height'));
            if (width) host.style.width = width;
            if (height) host.style.minHeight = height;

            const shadow = host.attachShadow({ mode: 'open' });
            this.shadowRoot = shadow;
            adoptStyle(shadow);

            const bar = document.createElement('ul');
            this.bar = bar;
            bar.className = 'bar bt' + s.buttonType + (s.horizontal ? '' : ' vertical') +
                (s.border3d ? ' b3d' : '') + (s.systemSubFont ? ' sysfont' : '');
            this.applyLook(bar);
            const top = itemsOf(this.root);
            if (top.length) {
                host.setAttribute('role', 'navigation');
                host.setAttribute('aria-label', s.label);
                bar.setAttribute('role', 'menubar');
                bar.setAttribute('aria-label', s.label);
                this.updateOrientation();
            }
            // The status string once, for the whole bar: the tooltip over its buttons and the
            // description a screen reader gives when the focus enters the bar.
            if (s.statusString.trim()) bar.title = s.statusString;
            this.popups = new Popups(this.root, bar, shadow, s, (node, inBar) => this.makeItem(node, inBar));
            if (top.length && !top[0].el) this.popups.finish(this.root);
            if (top.length) top[0].el.tabIndex = 0;
            this.tabStop = top[0] || null;
            shadow.appendChild(bar);

            this.listen();
            applet.parentNode.insertBefore(host, applet);
            applet.style.setProperty('display', 'none', 'important');
        }

        applyLook(bar) {
            const s = this.settings;
            const c = s.colours;
            const set = (name, value) => bar.style.setProperty(name, value);
            set('--bg', '#' + c.backcolor);
            set('--bg-hi', '#' + c.backhighcolor);
            set('--fg', '#' + c.fontcolor);
            set('--fg-hi', '#' + c.fonthighcolor);
            set('--light', shade(c.backcolor, 0.55));
            set('--dark', shade(c.backcolor, -0.45));
            set('--light-hi', shade(c.backhighcolor, 0.55));
            set('--dark-hi', shade(c.backhighcolor, -0.45));
            set('--ts', s.textShadow ? '1px 1px 0 #' + c.shadowcolor : 'none');
            set('--ts-hi', s.textShadow ? '1px 1px 0 #' + c.shadowhighcolor : 'none');
            set('--pic', s.backPic ? cssUrl(s.backPic) : 'none');
            set('--align', s.align);
            const f = s.font;
            bar.style.fontFamily = (f.family ? '"' + f.family + '", ' : '') + 'sans-serif';
            bar.style.fontSize = f.size + 'px';
            bar.style.fontWeight = f.bold ? 'bold' : 'normal';
            bar.style.fontStyle = f.italic ? 'italic' : 'normal';
        }

        vertical() {
            return !this.settings.horizontal || isCompact();
        }

        updateOrientation() {
            if (this.bar.getAttribute('role') === 'menubar')
                this.bar.setAttribute('aria-orientation', this.vertical() ? 'vertical' : 'horizontal');
        }

        // An item's own tooltip, which is also its description for screen readers: where the
        // applet showed an item's link in the status bar, the link. The status string belongs to
        // the bar, and an item's text is its name already.
        tipOf(node) {
            if (node.depth === 0 && this.settings.statusString.trim()) return '';
            return this.settings.statusLink ? node.link : '';
        }

        arrow(down) {
            const key = down ? 'down' : 'right';
            if (!this.arrowTemplates[key]) {
                const svg = document.createElementNS(SVG_NS, 'svg');
                svg.setAttribute('class', 'arrow ' + key);
                svg.setAttribute('viewBox', '0 0 8 8');
                svg.setAttribute('aria-hidden', 'true');
                svg.setAttribute('focusable', 'false');
                const shape = (tag, cls, points) => {
                    const el = document.createElementNS(SVG_NS, tag);
                    el.setAttribute('class', cls);
                    el.setAttribute('points', points);
                    svg.appendChild(el);
                };
                shape('polygon', 'face', down ? '0,2 8,2 4,7' : '2,0 7,4 2,8');
                if (!this.settings.solidArrows) {
                    // Lit from the top left, like the raised buttons.
                    shape('polyline', 'lit', down ? '4,7 0,2 8,2' : '2,8 2,0 7,4');
                    shape('polyline', 'shade', down ? '8,2 4,7' : '7,4 2,8');
                }
                this.arrowTemplates[key] = svg;
            }
            return this.arrowTemplates[key].cloneNode(true);
        }

        // One item of the bar (inBar) or of a submenu, as the popups ask for it.
        makeItem(node, inBar) {
            fields(node);
            const horizontal = this.settings.horizontal;
            const li = document.createElement('li');
            if (node.sep) {
                li.className = 'separator';
                li.setAttribute('role', 'separator');
                if (inBar && horizontal) li.setAttribute('aria-orientation', 'vertical');
                return li;
            }
            li.setAttribute('role', 'none');
            const a = document.createElement('a');
            a.className = 'item';
            a.setAttribute('role', 'menuitem');
            a.tabIndex = -1;
            if (node.link) {
                try {
                    a.setAttribute('href', node.link);
                    if (node.target && !SCRIPT_LINK.test(node.link)) {
                        a.setAttribute('target', node.target);
                        if (node.target.toLowerCase() === '_blank') a.setAttribute('rel', 'noopener');
                    }
                } catch (e) {
                    // A page policy that refuses the address leaves the item without a link.
                }
            }
            if (inBar) {
                // A bar button: its picture and text in one box that the alignment moves.
                const label = document.createElement('span');
                label.className = 'label';
                const imageUrl = resourceUrl(node.image, document.baseURI);
                if (imageUrl) {
                    const img = document.createElement('img');
                    img.className = 'image';
                    img.alt = node.label.trim() ? '' : fileTitle(node.image);
                    img.addEventListener('error', () => {
                        img.remove();
                        if (!label.textContent) label.textContent = fileTitle(node.image);
                    });
                    img.setAttribute('src', imageUrl);
                    label.appendChild(img);
                }
                if (node.label) label.appendChild(document.createTextNode(node.label));
                a.appendChild(label);
            } else if (node.label) {
                a.appendChild(document.createTextNode(node.label));
            }
            if (hasSubmenu(node)) {
                a.setAttribute('aria-haspopup', 'true');
                a.setAttribute('aria-expanded', 'false');
                if (this.settings.arrows) a.appendChild(this.arrow(inBar && horizontal));
            }
            const current = currentOf(node);
            if (current) a.setAttribute('aria-current', current);
            const tip = this.tipOf(node);
            if (tip) a.title = tip;
            li.appendChild(a);
            node.el = a;
            node.li = li;
            nodeOfElement.set(a, node);
            return li;
        }

        closeAll() {
            clearTimeout(this.hoverTimer);
            clearTimeout(this.leaveTimer);
            this.popups.closeFrom(0);
        }

        // ---- Focus ----

        // The bar keeps one tab stop: the button that last had focus.
        setTabStop(node) {
            if (node.depth !== 0 || this.tabStop === node) return;
            if (this.tabStop) this.tabStop.el.tabIndex = -1;
            node.el.tabIndex = 0;
            this.tabStop = node;
        }

        focus(node) {
            if (!node) return;
            if (!node.el) this.popups.finish(node.parent);
            this.setTabStop(node);
            node.el.focus();
        }

        focusWithin() {
            const active = this.shadowRoot.activeElement;
            return !!(active && nodeOfElement.has(active));
        }

        // ---- What the keys ask of the bar ----

        // The buttons of the bar, in order (no separators).
        buttons() {
            return itemsOf(this.root);
        }

        // Puts the focus on a bar button. A submenu that was open follows to it, unless
        // withSubmenu says whether it opens.
        showButton(node, withSubmenu = this.popups.anyOpen()) {
            this.focus(node);
            if (withSubmenu) this.popups.open(node);
        }

        // Opens the item's submenu with the focus on its first item (on its last, atEnd); false
        // for an item without a submenu.
        enter(node, atEnd) {
            if (!hasSubmenu(node)) return false;
            this.popups.open(node);
            const items = itemsOf(node);
            this.focus(atEnd ? items[items.length - 1] : items[0]);
            return true;
        }

        // Enter or Space: into the item's submenu, or on to its link as a click goes.
        choose(node) {
            if (!this.enter(node, false)) node.el.click();
        }

        // Closes the submenus from the item's level down and puts the focus on the item.
        returnTo(node) {
            this.popups.closeFrom(node.depth);
            this.focus(node);
        }

        // ---- Activation ----

        // A mouse click or Enter/Space on an item.
        activate(node, event) {
            playSound(this.settings.clickSound);
            if (hasSubmenu(node)) {
                const popupOver = this.settings.popupOver;
                const isOpen = this.popups.isOpen(node);
                // An item with a submenu and a link of its own: where the mouse-over opens the
                // submenu, a click follows the link; elsewhere the second click does.
                const hoverOpened = !isCompact() && (popupOver || node.depth > 0);
                if (isOpen && node.link && (hoverOpened || this.popups.openedByClick(node))) {
                    this.closeAll();
                    return;
                }
                if (event) event.preventDefault();
                if (isOpen && ((node.depth === 0 && !popupOver) || isCompact())) {
                    this.popups.closeFrom(node.depth);
                } else {
                    this.popups.open(node, true);
                }
                return;
            }
            const inPopup = node.depth > 0;
            this.closeAll();
            if (inPopup) this.focus(topOf(node));
            // The link's own default action follows: the page navigates or runs its script.
        }

        // ---- Events ----

        listen() {
            const shadow = this.shadowRoot;
            shadow.addEventListener('click', (e) => this.onClick(e));
            shadow.addEventListener('keydown', (e) => this.keys.onKey(e));
            shadow.addEventListener('mouseover', (e) => this.onOver(e));
            shadow.addEventListener('mouseout', (e) => this.onOut(e));
            shadow.addEventListener('focusin', (e) => this.onFocus(e));
            shadow.addEventListener('focusout', (e) => {
                const to = e.relatedTarget;
                if (to && !shadow.contains(to)) this.closeAll();
            });
            // A scrolling popup, page or window moves the popups' items.
            shadow.addEventListener('scroll', (e) => this.popups.reposition(e.target), { capture: true, passive: true });
            window.addEventListener('scroll', () => this.popups.reposition(), { capture: true, passive: true });
            window.addEventListener('resize', () => this.popups.reposition(), { passive: true });
            document.addEventListener('pointerdown', (e) => {
                if (this.popups.anyOpen() && e.composedPath().indexOf(this.host) < 0) this.closeAll();
            }, true);
            isCompact();
            if (compactQuery && compactQuery.addEventListener) {
                compactQuery.addEventListener('change', () => {
                    this.closeAll();
                    this.updateOrientation();
                });
            }
        }

        nodeOf(target) {
            const el = target && target.closest ? target.closest('[role="menuitem"]') : null;
            return el ? nodeOfElement.get(el) || null : null;
        }

        onClick(e) {
            const node = this.nodeOf(e.target);
            if (!node) return;
            if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey) {
                // Opening a link in a new tab or window is the browser's business.
                if (!hasSubmenu(node)) return;
            }
            this.activate(node, e);
        }

        onFocus(e) {
            const node = this.nodeOf(e.target);
            if (!node) return;
            this.setTabStop(node);
        }

        onOver(e) {
            const node = this.nodeOf(e.target);
            clearTimeout(this.leaveTimer);
            if (!node) return;
            clearTimeout(this.hoverTimer);
            const before = this.hovered;
            this.hovered = node;
            if (before !== node) playSound(this.settings.overSound);
            if (isCompact()) return;
            if (this.focusWithin() && this.shadowRoot.activeElement !== node.el) node.el.focus({ preventScroll: true });
            if (node.depth === 0) {
                if (this.settings.popupOver || this.popups.anyOpen()) this.popups.open(node);
                return;
            }
            this.hoverTimer = setTimeout(() => {
                if (this.popups.isOpen(node.parent)) this.popups.open(node);
            }, HOVER_DELAY);
        }

        onOut(e) {
            const to = e.relatedTarget;
            if (to && this.shadowRoot.contains(to)) return;
            this.hovered = null;
            clearTimeout(this.hoverTimer);
            if (this.settings.popupOver && this.popups.anyOpen()) {
                clearTimeout(this.leaveTimer);
                this.leaveTimer = setTimeout(() => this.closeAll(), LEAVE_DELAY);
            }
        }
    }

    // ==== The popups =========================================================================

    // The popups of one menu bar: each submenu's list, built the first time it opens (a long one
    // in parts), placed beside its item, and which of them are open, one per level from the bar
    // down. The bar is the root's popup: its buttons are built the way a submenu's items are, and
    // it is always shown. The popups draw nothing themselves: makeItem(node, inBar) gives an item.
    class Popups {
        constructor(root, bar, shadowRoot, settings, makeItem) {
            this.root = root;
            this.shadowRoot = shadowRoot;
            this.settings = settings;
            this.makeItem = makeItem;
            this.expanded = []; // the items whose submenus are open, one per level
            this.clicked = null; // the item whose submenu a click opened
            if (!root.children) root.children = [];
            root.popup = bar;
            root.built = 0;
            this.buildItems(root, FIRST_BAR_ITEMS);
            if (root.built < root.children.length) this.buildLater(root, FIRST_BAR_ITEMS);
        }

        isOpen(node) {
            return this.expanded[node.depth] === node;
        }

        anyOpen() {
            return this.expanded.length > 0;
        }

        openedByClick(node) {
            return this.clicked === node;
        }

        // ---- Building ----

        // Submenus are built the first time they open; a long one shows its first items at once
        // and gets the rest between the next frames.
        popupOf(node) {
            if (node.popup) return node.popup;
            const ul = document.createElement('ul');
            ul.className = 'menu';
            ul.setAttribute('role', 'menu');
            ul.setAttribute('aria-label', node.label.trim() || fileTitle(node.image || '') || 'Submenu');
            // The bar's tooltip is the bar buttons', not the submenu items'.
            if (this.root.popup.title) ul.title = '';
            ul.hidden = true;
            node.popup = ul;
            node.built = 0;
            this.buildItems(node, FIRST_ITEMS);
            node.li.appendChild(ul);
            if (node.built < node.children.length) this.buildLater(node);
            return ul;
        }

        buildItems(node, count) {
            const end = Math.min(node.children.length, node.built + count);
            const inBar = node === this.root;
            const fragment = document.createDocumentFragment();
            for (let i = node.built; i < end; i++) fragment.appendChild(this.makeItem(node.children[i], inBar));
            node.popup.appendChild(fragment);
            node.built = end;
        }

        // The rest of a long submenu, or of a long bar, a task at a time: a submenu in steady
        // steps, the bar in steps that double (each new part lays the whole bar out again).
        buildLater(node, previous) {
            setTimeout(() => {
                const count = node === this.root ? previous * 2 : LATER_ITEMS;
                this.buildItems(node, count);
                if (!isCompact() && this.isOpen(node)) this.place(node);
                if (node.built < node.children.length) this.buildLater(node, count);
            }, 0);
        }

        // All items of a submenu at once, for a key that goes to the far end of it.
        finish(node) {
            if (node.popup && node.built < node.children.length) {
                this.buildItems(node, Infinity);
                if (!isCompact() && this.isOpen(node)) this.place(node);
            }
        }

        // ---- Opening and closing ----

        // Opens the item's submenu and closes the others from its level down (all of them for an
        // item without a submenu). byClick: a click opened it.
        open(node, byClick) {
            if (!hasSubmenu(node)) {
                this.closeFrom(node.depth);
                return;
            }
            if (this.isOpen(node)) {
                this.closeFrom(node.depth + 1);
            } else {
                this.closeFrom(node.depth);
                const popup = this.popupOf(node);
                popup.hidden = false;
                node.el.setAttribute('aria-expanded', 'true');
                node.li.classList.add('open');
                this.expanded.push(node);
                if (!isCompact()) this.place(node);
            }
            if (byClick) this.clicked = node;
        }

        // Closes the submenus of the levels from `depth` down. Focus inside them goes to the item
        // that opened the outermost one closed.
        closeFrom(depth) {
            while (this.expanded.length > depth) {
                const node = this.expanded.pop();
                const active = this.shadowRoot.activeElement;
                if (active && node.popup.contains(active)) node.el.focus({ preventScroll: true });
                node.popup.hidden = true;
                node.popup.style.maxHeight = '';
                node.el.setAttribute('aria-expanded', 'false');
                node.li.classList.remove('open');
                if (this.clicked === node) this.clicked = null;
            }
        }

        // ---- Places ----

        // Puts a popup beside its item (below a button of a horizontal bar), inside the window.
        place(node) {
            const popup = node.popup;
            const r = node.el.getBoundingClientRect();
            // The window's size without scroll bars (a page without a doctype keeps it on <body>).
            const view = document.compatMode === 'BackCompat' && document.body ? document.body : document.documentElement;
            const vw = view.clientWidth || window.innerWidth;
            const vh = view.clientHeight || window.innerHeight;
            const dropDown = node.depth === 0 && this.settings.horizontal;
            const minWidth = dropDown ? Math.round(r.width) + 'px' : '';
            if (popup.style.minWidth !== minWidth) popup.style.minWidth = minWidth;
            // The items never wrap, so the width does not depend on the place; the height is the
            // full one even while a limit makes the popup scroll.
            const w = popup.offsetWidth;
            const h = popup.scrollHeight + popup.offsetHeight - popup.clientHeight;
            let x;
            let y;
            let limit = '';
            if (dropDown) {
                x = Math.min(r.left, vw - w);
                const below = vh - r.bottom;
                const above = r.top;
                if (h <= below || below >= above) {
                    y = r.bottom;
                    if (h > below) limit = Math.max(below, 0) + 'px';
                } else if (h <= above) {
                    y = r.top - h;
                } else {
                    y = 0;
                    limit = above + 'px';
                }
            } else {
                x = r.right + w <= vw ? r.right : r.left - w;
                // The first item level with the item that opened it.
                const first = popup.firstElementChild;
                y = r.top - popup.clientTop - (first ? first.offsetTop : 0);
                if (y + h > vh) y = vh - h;
                if (y < 0) {
                    y = 0;
                    limit = vh + 'px';
                }
            }
            if (popup.style.maxHeight !== limit) popup.style.maxHeight = limit;
            popup.style.left = Math.max(0, Math.round(x)) + 'px';
            popup.style.top = Math.round(y) + 'px';
        }

        // After a scroll or a new window size: the popups follow their items. A popup that
        // scrolled moves only the popups opened from it.
        reposition(scrolled) {
            if (isCompact() || !this.expanded.length) return;
            let from = 0;
            if (scrolled) {
                const index = this.expanded.findIndex((n) => n.popup === scrolled);
                if (index >= 0) from = index + 1;
            }
            for (let i = from; i < this.expanded.length; i++) this.place(this.expanded[i]);
        }
    }

    // ==== The keyboard =======================================================================

    const TYPE_AHEAD_PAUSE = 600; // ms after which typed letters start a new search

    // The item `step` places along from node in its menu's items, round the end.
    function neighbour(items, node, step) {
        return items[(items.indexOf(node) + step + items.length) % items.length];
    }

    // The keys of the WAI-ARIA menubar pattern for one menu bar. They read the tree and ask the
    // bar to move the focus and to open and close submenus.
    class MenuKeys {
        constructor(bar) {
            this.bar = bar;
            this.typed = '';
            this.typedAt = 0;
        }

        onKey(e) {
            const node = this.bar.nodeOf(e.target);
            if (!node || e.altKey || e.ctrlKey || e.metaKey) return;
            const key = e.key;
            if (key === 'Tab') {
                // Leaves the menu from its bar button, so that the next stop is the page's.
                if (node.depth > 0) this.bar.focus(topOf(node));
                this.bar.closeAll();
                return;
            }
            const handled = node.depth === 0 ? this.barKey(node, key) : this.menuKey(node, key);
            if (handled) {
                e.preventDefault();
                e.stopPropagation();
            }
        }

        barKey(node, key) {
            const vertical = this.bar.vertical();
            const buttons = this.bar.buttons();
            const next = vertical ? 'ArrowDown' : 'ArrowRight';
            const prev = vertical ? 'ArrowUp' : 'ArrowLeft';
            const into = vertical ? 'ArrowRight' : 'ArrowDown';
            switch (key) {
                case next:
                    this.bar.showButton(neighbour(buttons, node, 1));
                    return true;
                case prev:
                    this.bar.showButton(neighbour(buttons, node, -1));
                    return true;
                case 'Home':
                    this.bar.showButton(buttons[0]);
                    return true;
                case 'End':
                    this.bar.showButton(buttons[buttons.length - 1]);
                    return true;
                case into:
                    this.bar.enter(node, false);
                    return true;
                case 'ArrowUp':
                    // Only reached in a horizontal bar: opens the submenu at its last item.
                    this.bar.enter(node, true);
                    return true;
                case 'Enter':
                case ' ':
                    this.bar.choose(node);
                    return true;
                case 'Escape':
                    this.bar.closeAll();
                    return true;
                default:
                    return this.letterKey(node, key);
            }
        }

        menuKey(node, key) {
            const items = itemsOf(node.parent);
            const barIsHorizontal = !this.bar.vertical();
            switch (key) {
                case 'ArrowDown':
                    this.bar.focus(neighbour(items, node, 1));
                    return true;
                case 'ArrowUp':
                    this.bar.focus(neighbour(items, node, -1));
                    return true;
                case 'Home':
                    this.bar.focus(items[0]);
                    return true;
                case 'End':
                    this.bar.focus(items[items.length - 1]);
                    return true;
                case 'ArrowRight':
                    if (!this.bar.enter(node, false) && barIsHorizontal) this.nextSubmenu(node, 1);
                    return true;
                case 'ArrowLeft':
                    if (node.depth === 1 && barIsHorizontal) this.nextSubmenu(node, -1);
                    else this.bar.returnTo(node.parent);
                    return true;
                case 'Escape':
                    this.bar.returnTo(node.parent);
                    return true;
                case 'Enter':
                case ' ':
                    this.bar.choose(node);
                    return true;
                default:
                    return this.letterKey(node, key);
            }
        }

        // Right and Left in a submenu of a horizontal bar: the submenu of the next button along.
        nextSubmenu(node, step) {
            const button = neighbour(this.bar.buttons(), topOf(node), step);
            this.bar.closeAll();
            this.bar.showButton(button, true);
        }

        letterKey(node, key) {
            if (key.length !== 1 || !/\S/.test(key)) return false;
            const found = this.typeAhead(node, key);
            if (found && found !== node) {
                if (found.depth === 0) this.bar.showButton(found);
                else this.bar.returnTo(found);
            }
            return true;
        }

        typeAhead(node, key) {
            const t = now();
            if (t - this.typedAt > TYPE_AHEAD_PAUSE) this.typed = '';
            this.typedAt = t;
            this.typed += key.toLowerCase();
            const items = itemsOf(node.parent);
            const search = (typed) => {
                // One letter typed again and again steps through the items it begins.
                const repeated = /^(.)\1*$/.test(typed);
                const needle = repeated ? typed.charAt(0) : typed;
                const start = items.indexOf(node) + (repeated ? 1 : 0);
                for (let k = 0; k < items.length; k++) {
                    const candidate = fields(items[(start + k) % items.length]);
                    if (candidate.label.trim().toLowerCase().startsWith(needle)) return candidate;
                }
                return null;
            };
            let found = search(this.typed);
            if (!found && this.typed.length > 1) {
                // No item begins with what was typed: start again from the last letter.
                this.typed = key.toLowerCase();
                found = search(this.typed);
            }
            return found;
        }
    }

    // ==== Start ==============================================================================

    // Without a page (Node, for the tests): the readers alone.
    if (typeof window === 'undefined') {
        if (typeof module !== 'undefined' && module.exports) {
            module.exports = {
                isMenuApplet, paramValue, readParams, flag, colour, shade, font, dimension, resourceUrl,
                cssUrl, readSettings, DEFAULT_COLOURS, DEFAULT_LABEL,
                scanEntry, fields, parseEntries, buildTree, itemsOf, ownPageEntry, fileTitle,
                pageAddress, linkAddress, markCurrent, currentOf,
            };
        }
        return;
    }

    // Loaded twice (a page that loads it and a browser that injects it): one copy does the work.
    if (window.apMenu && typeof window.apMenu.init === 'function') {
        if (document.readyState !== 'loading') window.apMenu.init();
        return;
    }

    watchInteraction();

    const rendered = new WeakSet();

    const api = {
        version: '1.0',
        // One entry per menu made: {host, applet, itemCount, buildTime, readyAt, ...}.
        menus: [],
        // Renders every menu applet block of the page that is not rendered yet.
        init() {
            for (const applet of Array.from(document.getElementsByTagName('applet'))) {
                if (rendered.has(applet) || !isMenuApplet(applet)) continue;
                rendered.add(applet);
                try {
                    api.menus.push(new MenuBar(applet));
                } catch (e) {
                    if (window.console) console.error('apmenu.js: this menu could not be shown:', e);
                }
            }
            if (window.performance && performance.mark) performance.mark('apmenu-ready');
            return api.menus;
        },
    };
    window.apMenu = api;

    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => api.init());
    else api.init();
})();
