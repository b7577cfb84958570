// The menu script's item reader, without a browser: the menuItems value in, the tree of items
// with each item's label, link, target and picture out.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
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

test('fields: link, target and, for a top-level item, a picture, as present', () => {
    // [entry text, label, link, target, image]
    const rows = [
        ['Home', 'Home', '', '', ''],
        ['Home,index.htm', 'Home', 'index.htm', '', ''],
        ['Home, index.htm ,_top', 'Home', 'index.htm', '_top', ''],
        ['Home,index.htm,_top,home.gif', 'Home', 'index.htm', '_top', 'home.gif'],
        ['Home,index.htm,home.PNG', 'Home', 'index.htm', '', 'home.PNG'],
        ['Logo,logo.gif', 'Logo', '', '', 'logo.gif'],
        ['Logo,logo.svg?v=2', 'Logo', '', '', 'logo.svg?v=2'],
        ['Home,index.htm,_top,pics,a.gif', 'Home', 'index.htm', '_top', 'pics,a.gif'],
        // Below the bar, pictures are not read: a picture-like link stays a link.
        ['|Logo,logo.gif', 'Logo', 'logo.gif', '', ''],
        ['|Page,p.htm,_self,x.gif', 'Page', 'p.htm', '_self', ''],
        // A script link keeps the commas inside its brackets.
        ['Go,javascript:go(1, 2),_top', 'Go', 'javascript:go(1, 2)', '_top', ''],
        ['Go,javascript:go(1, f(2, 3))', 'Go', 'javascript:go(1, f(2, 3))', '', ''],
        ['Go,page.htm?a=(1,2)', 'Go', 'page.htm?a=(1', '2)', ''],
        // A line break inside an entry ends it.
        ['Two\r\nlines,x.htm', 'Two', '', '', ''],
    ];
    for (const [text, label, link, target, image] of rows) {
        const [entry] = menu.parseEntries('{' + text + '}');
        const f = menu.fields(entry);
        assert.deepEqual([f.label, f.link, f.target, f.image], [label, link, target, image], text);
    }
});

test('separators: a dash alone, with blanks and commas around it', () => {
    const rows = [
        ['-', true], [' - ', true], ['-,', true], ['-, ,', true], ['||-', true],
        ['--', false], ['-x', false], ['-,x.htm', false], ['- ' + ' '.repeat(30), false],
    ];
    for (const [text, sep] of rows) assert.equal(menu.parseEntries('{' + text + '}')[0].sep, sep, text);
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
