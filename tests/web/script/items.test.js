// The menu script's item reader, without a browser: the menuItems value in, the tree of items
// with each item's label, link, target and picture out.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const menu = require('../../../web/apmenu.js');

// The tree as nested [label, children] pairs ('-' for a separator), each item's fields read.
function shape(node) {
    return (node.children || []).map((c) => {
        if (c.sep) return '-';
        menu.fields(c);
        return c.children ? [c.label, shape(c)] : c.label;
    });
}

const read = (text) => menu.buildTree(menu.parseEntries(text));

test('entries: one per brace; an entry left open ends where the next begins', () => {
    const rows = [
        ['{Home}{About}', ['Home', 'About']],
        ['  {Home}\r\n{About}\r\n', ['Home', 'About']],
        ['text before {Home} between {About', ['Home', 'About']],
        ['{Home{About}', ['Home', 'About']],
        ['{}', ['']],
        ['', []],
        [undefined, []],
    ];
    for (const [text, labels] of rows) {
        const entries = menu.parseEntries(text).map((e) => menu.fields(e).label);
        assert.deepEqual(entries, labels, JSON.stringify(text));
    }
});

// The table the generator's tests read too: the plain links list and the menu read items alike.
function entryTable() {
    const file = path.join(__dirname, '..', '..', 'codegen', 'data', 'menu_entries.tsv');
    const unescape = (t) => t.replace(/\\([trn\\])/g, (m, c) => ({ t: '\t', r: '\r', n: '\n', '\\': '\\' })[c]);
    return fs.readFileSync(file, 'utf8').split('\n')
        .filter((line) => line && !line.startsWith('#'))
        .map((line) => {
            const [level, text, sep, ...fieldTexts] = line.split('\t');
            return { level: Number(level), text: unescape(text), sep: sep === '1', fields: fieldTexts.map(unescape) };
        });
}

test('fields and separators: link, target and, on the top level, a picture, as the table says', () => {
    const rows = entryTable();
    assert.ok(rows.length > 30);
    for (const { level, text, sep, fields } of rows) {
        const [entry] = menu.parseEntries('{' + '|'.repeat(level) + text + '}');
        const f = menu.fields(entry);
        assert.deepEqual([entry.level, f.sep, f.label, f.link, f.target, f.image], [level, sep, ...fields],
            JSON.stringify([level, text]));
    }
});

test('levels: bars give the level; a jump hangs under the item before; separators take no children', () => {
    const rows = [
        ['{A}{|A1}{||A11}{|A2}{B}', [['A', [['A1', ['A11']], 'A2']], 'B']],
        // Three levels deeper than A: still A's child.
        ['{A}{|||Deep}{B}', [['A', ['Deep']], 'B']],
        // A first entry with bars is top-level.
        ['{||First}{Second}', ['First', 'Second']],
        // A separator's would-be children stay on its level.
        ['{A}{|-}{||Under}{B}', [['A', ['-', 'Under']], 'B']],
        ['{-}{|X}', ['-', 'X']],
    ];
    for (const [text, tree] of rows) assert.deepEqual(shape(read(text)), tree, text);

    const root = read('{A}{|A1}{||A11}');
    const a11 = root.children[0].children[0].children[0];
    const label = (n) => menu.fields(n).label;
    assert.deepEqual([a11.depth, label(a11.parent), label(a11.parent.parent)], [2, 'A1', 'A']);
});

test('the items of a menu that take focus leave the separators out', () => {
    const root = read('{A}{|X}{|-}{|Y}{-}{B}');
    const labels = (node) => menu.itemsOf(node).map((n) => menu.fields(n).label);
    assert.deepEqual(labels(root), ['A', 'B']);
    assert.deepEqual(labels(root.children[0]), ['X', 'Y']);
    assert.deepEqual(menu.itemsOf(root.children[0].children[0]), []);
});

test('an item with a submenu and a link of its own gets an entry with the link at the top', () => {
    const entries = (text) => {
        const root = read(text);
        const top = root.children[0];
        return {
            bar: menu.itemsOf(root).length,
            items: menu.itemsOf(top).map((n) => [menu.fields(n).label, n.link, n.target, !!n.ownPage]),
            children: top.children.length,
        };
    };
    const rows = [
        ['{Products,products.htm,_self}{|Software,soft.htm}{|-}', {
            bar: 1, children: 3,
            items: [['Products', 'products.htm', '_self', true], ['Software', 'soft.htm', '', false]],
        }],
        // No link: nothing to reach.
        ['{Products}{|Software,soft.htm}', { bar: 1, children: 1, items: [['Software', 'soft.htm', '', false]] }],
        // A link but no submenu: the item itself is the link.
        ['{Home,index.htm}{|-}', { bar: 1, children: 1, items: [] }],
        // A picture without words names the entry by its file; a script link is carried too.
        ['{,home.htm,_top,pics/logo.gif}{|A}', { bar: 1, children: 2,
            items: [['logo', 'home.htm', '_top', true], ['A', '', '', false]] }],
        ['{Go,javascript:go(1, 2)}{|A}', { bar: 1, children: 2,
            items: [['Go', 'javascript:go(1, 2)', '', true], ['A', '', '', false]] }],
    ];
    for (const [text, expected] of rows) assert.deepEqual(entries(text), expected, text);

    // Deeper levels too, and the entry is made once however often the items are asked for.
    const root = read('{A}{|B,b.htm}{||C,c.htm}');
    const b = menu.itemsOf(root.children[0])[0];
    assert.deepEqual(menu.itemsOf(b).map((n) => [menu.fields(n).label, n.depth, n.parent === b, !!n.ownPage]),
        [['B', 2, true, true], ['C', 2, true, false]]);
    assert.equal(menu.itemsOf(b), menu.itemsOf(b));
    assert.equal(b.children.length, 2);
});

test('a picture\'s title is its file name without folder and extension', () => {
    const rows = [['logo.gif', 'logo'], ['pics\\home.png', 'home'], ['C:/a/b.c.jpg', 'b.c'],
        ['http://x/y/z.gif?v=1', 'z'], ['noext', 'noext']];
    for (const [path, title] of rows) assert.equal(menu.fileTitle(path), title, path);
});
