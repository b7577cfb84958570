// The menu script's mark of the page the reader is on, without a browser: which item's link
// leads to the page, and which items are marked on its path.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const menu = require('../../../web/apmenu.js');

// The label of the item the menu marks as the page, the menu's text read as the script reads it.
function currentLabel(text, page, base = page) {
    const entries = menu.parseEntries(text);
    menu.buildTree(entries);
    const found = menu.markCurrent(text, entries, page, base);
    return found ? menu.fields(found).label : null;
}

test('a link leads to the page when it resolves to the page\'s address', () => {
    // Each row: the page, then links and whether each leads to it.
    const rows = [
        ['http://example.com/site/docs/index.html', [
            ['index.html', true], ['index.htm', true], ['./', true], ['.', true], ['../docs/', true],
            ['/site/docs/', true], ['http://example.com/site/docs/', true], ['//example.com/site/docs/', true],
            ['..\\docs\\', true], ['../docs/.', true], ['./.', true], ['../docs/?', true],
            ['%2e/', true], ['ind\tex.html', true], ['index.html#top', true], [' ./ ', true],
            ['../docs', false], ['docs/', false], ['index.html?x=1', false], ['Index.html', false],
            ['index.php', false], ['#top', false], ['#', false],
            ['https://example.com/site/docs/', false], ['http://example.org/site/docs/', false],
            ['javascript:location.href="index.html"', false], ['mailto:docs@example.com', false],
        ]],
        ['http://example.com/site/products.htm?lang=de#part2', [
            ['products.htm?lang=de', true], ['?lang=de', true], ['products.htm?lang=de#sizes', true],
            ['../site/products.htm?lang=de', true], ['http:', true],
            ['products.htm', false], ['products.htm?lang=en', false], ['products.html?lang=de', false],
            ['products.htm/?lang=de', false],
        ]],
        ['http://example.com/site/index.html?', [['index.html', true], ['./', true], ['?', true]]],
        ['http://example.com/shop/my%20page.htm', [
            ['my page.htm', true], ['my%20page.htm', true], ['/shop/my page.htm', true], ['my page.html', false],
        ]],
        ['http://example.com/my%20docs/', [['../my docs/', true], ['.', true], ['/my docs/index.htm', true]]],
        ['http://example.com/', [
            ['http://example.com', true], ['/', true], ['index.htm', true], ['/index.html', true], ['./', true],
            ['..', true], ['//example.com/', true], ['http://example.com?', true],
            ['http://example.com:80/', true], ['https://example.com/', false], ['/home/', false],
        ]],
        ['file:///home/web/site/docs/api/index.htm', [
            ['../../docs/api/', true], ['../api/index.html', true], ['file:///home/web/site/docs/api/', true],
            ['../', false], ['api/', false],
        ]],
        // A page that is no address a menu leads to.
        ['about:blank', [['about:blank', false], ['', false]]],
    ];
    for (const [page, links] of rows) {
        for (const [link, leads] of links) {
            assert.equal(currentLabel(`{Other,elsewhere.htm}{Item,${link}}`, page), leads ? 'Item' : null,
                `${JSON.stringify(link)} on ${page}`);
        }
    }
});

test('links resolve against the page\'s base address, and are compared with the page\'s own', () => {
    const page = 'http://example.com/site/docs/a.htm';
    const base = 'http://example.com/site/';
    const rows = [['docs/a.htm', true], ['a.htm', false], ['../site/docs/a.htm', true], ['docs/', false]];
    for (const [link, leads] of rows)
        assert.equal(currentLabel(`{Item,${link}}`, page, base), leads ? 'Item' : null, link);
});

// Every item of the menu as the script draws it, the entries of items with links of their own
// included, as "path > label" and its aria-current (null where it has none).
function marks(text, page) {
    const entries = menu.parseEntries(text);
    const root = menu.buildTree(entries);
    menu.markCurrent(text, entries, page, page);
    const out = [];
    const walk = (node, path) => {
        for (const item of menu.itemsOf(node)) {
            const name = path + menu.fields(item).label;
            out.push([name, menu.currentOf(item)]);
            walk(item, name + ' > ');
        }
    };
    walk(root, '');
    return out.filter(([, mark]) => mark !== null);
}

test('the first item that leads to the page is marked, and the items above it on its path', () => {
    const page = 'http://example.com/products/tools.htm';
    const rows = [
        ['{Home,../index.htm}{Products}{|Tools,tools.htm}{|Parts,parts.htm}',
            [['Products', 'true'], ['Products > Tools', 'page']]],
        // Only the first: the later item that leads to the page too stays unmarked.
        ['{Tools,tools.htm}{More}{|Tools again,tools.htm#top}', [['Tools', 'page']]],
        ['{A}{|B}{||Tools,./tools.htm}{Tools,tools.htm}', [['A', 'true'], ['A > B', 'true'], ['A > B > Tools', 'page']]],
        // The item with a submenu and the link: the entry that carries its link is the page.
        ['{Tools,tools.htm}{|Hammers,hammers.htm}', [['Tools', 'true'], ['Tools > Tools', 'page']]],
        // An item above it with a link of its own is on the path; its entry leads elsewhere.
        ['{Products,index.htm}{|Tools,tools.htm}', [['Products', 'true'], ['Products > Tools', 'page']]],
        // A separator has no link; a top-level picture is no link.
        ['{-}{tools.htm}{Pic,tools.htm.gif}{|-}{Tools,tools.htm}', [['Tools', 'page']]],
        // An item whose only children are separators has no submenu: it is the page itself.
        ['{Tools,tools.htm}{|-}', [['Tools', 'page']]],
        ['{Home,../index.htm}{Tools,tools.html}{Go,javascript:go("tools.htm")}', []],
    ];
    for (const [text, expected] of rows) assert.deepEqual(marks(text, page), expected, text);

    // A top-level picture on the page that is the picture is no link to it.
    assert.equal(currentLabel('{Home,home.gif}', 'http://example.com/home.gif'), null);
});
