// Labels the menu cannot carry, from a page's navigation list to the menu: tarvinex-cli imports
// the list and generates the page, the script's item reader reads the menu items of the page.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const util = require('node:util');
const { spawnSync } = require('node:child_process');
const menu = require('../../../web/apmenu.js');

const cli = process.env.TARVINEX_CLI;

function run(args) {
    const r = spawnSync(cli, args, { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stderr);
    return r;
}

// The menu as the script reads it from a generated page: [label, link, children] per item.
function menuOf(page) {
    const value = /<param name="menuItems"\tvalue="([^"]*)">/.exec(page);
    assert.ok(value, page);
    const read = (node) => (node.children || []).map((c) => {
        menu.fields(c);
        return [c.label, c.link, read(c)];
    });
    return read(menu.buildTree(menu.parseEntries(value[1])));
}

test('every character a label cannot carry comes through as its look-alike, in one item', {
    skip: !cli && 'TARVINEX_CLI names no tarvinex-cli',
}, () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvinex-labels-'));
    const file = (name) => path.join(dir, name);
    const rows = [
        ['A,B', 'A\u201AB'],
        ['A[B', 'A\u2045B'],
        ['A]B', 'A\u2046B'],
        ['A{B', 'A\u2774B'],
        ['A}B', 'A\u2775B'],
        ['|B', '\u01C0B'],
        ['Hello {x} World', 'Hello \u2774x\u2775 World'],
        ['{arm,thumb}v4t-none-eabi', '\u2774arm\u201Athumb\u2775v4t-none-eabi'],
    ];
    try {
        for (const [label, lookAlike] of rows) {
            for (const lang of ['1', '2']) {
                const name = `${JSON.stringify(label)}, language ${lang}`;
                fs.writeFileSync(file('nav.htm'),
                    `<nav><ul><li><a href="a.htm">${label}</a></li>` +
                    `<li><a href="b.htm">Next</a><ul><li><a href="c.htm">${label}</a></li></ul></li>` +
                    '</ul></nav>');
                const imported = run(['import', 'nav', file('nav.htm'), '--lang', lang, '-o', file('menu.txt')]);
                assert.match(imported.stderr, /look-alikes/, name);
                const generated = run(['generate', '--defaults', '--lang', lang, '--tree', file('menu.txt')]);
                assert.doesNotMatch(generated.stderr, /label/, name);
                assert.deepEqual(menuOf(generated.stdout),
                    [[lookAlike, 'a.htm', []], ['Next', 'b.htm', [[lookAlike, 'c.htm', []]]]], name);

                // As typed, the label breaks the menu (all but a "[" inside the second label, which
                // the item text happens to keep).
                const item = lang === '1' ? `${label}[]` : `[${label}]`;
                fs.writeFileSync(file('typed.txt'), `${item},a.htm\r\nNext[Next],b.htm\r\n`);
                const typed = run(['generate', '--defaults', '--lang', lang, '--tree', file('typed.txt')]);
                const kept = lang === '2' && label === 'A[B';
                assert.equal(util.isDeepStrictEqual(menuOf(typed.stdout)[0], [label, 'a.htm', []]), kept, name);
            }
        }
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
});
