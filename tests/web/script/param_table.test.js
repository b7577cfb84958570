// The script's parameters held against the program's option table, which tarvinex_param_table
// prints: the script reads every parameter the program writes, takes the table's value for one a
// page leaves out, and reads no parameter the program does not know.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const menu = require('../../../web/apmenu.js');

const tool = process.env.TARVINEX_PARAM_TABLE;
const skip = !tool && 'TARVINEX_PARAM_TABLE names no tarvinex_param_table';
const base = 'http://example.com/site/';

// Parameters of the script that no option makes: the menu items, and the name screen readers
// give the menu (a line of the page's own).
const SCRIPT_OWN = ['menuitems', 'menulabel'];

function table() {
    const r = spawnSync(tool, [], { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stderr);
    return JSON.parse(r.stdout);
}

// Every value of the settings by its path ("colours.backcolor").
function leaves(value, path = '', out = new Map()) {
    if (value && typeof value === 'object') {
        for (const [key, v] of Object.entries(value)) leaves(v, path ? `${path}.${key}` : key, out);
    } else {
        out.set(path, value);
    }
    return out;
}

// What a page that leaves the parameter out means: off or empty for one written only while set;
// of the others, a flag and a colour as in a new menu, a number the first entry, a text empty.
function whenLeftOut(p) {
    if (p.onlyWhenSet) return p.encoding === 'flag' ? false : '';
    switch (p.encoding) {
        case 'flag':
        case 'colour':
            return p.newMenu;
        case 'number':
            return 0;
        default:
            return '';
    }
}

// A value of the parameter other than the one left out, and how the script's setting shows it.
function probe(p) {
    switch (p.encoding) {
        case 'flag': {
            const on = !whenLeftOut(p);
            return [String(on), (v) => v === on];
        }
        case 'colour':
            return ['0a0b0c', (v) => v === '0A0B0C'];
        case 'number':
            return ['3', (v) => v === 3];
        default:
            // A picture's or sound's address is made absolute against the page's.
            return ['probe.gif', (v) => typeof v === 'string' && v.endsWith('probe.gif')];
    }
}

test('each option\'s own parameter is read, and a page without it reads as the table says', { skip }, () => {
    const params = table().filter((p) => p.encoding !== 'combined');
    assert.ok(params.length > 0);
    const leftOut = leaves(menu.readSettings(new Map(), base));
    for (const p of params) {
        const [value, shows] = probe(p);
        const read = leaves(menu.readSettings(new Map([[p.name.toLowerCase(), value]]), base));
        const settings = [...read]
            .filter(([path, v]) => shows(v) && v !== leftOut.get(path))
            .map(([path]) => path);
        assert.equal(settings.length, 1,
            `${p.name}="${value}": one setting should show it, and differ without it: ${settings}`);
        assert.equal(leftOut.get(settings[0]), whenLeftOut(p), `${p.name} left out`);
    }
});

test('the script reads the parameters the program writes, and none it does not know', { skip }, () => {
    const known = new Set([...table().map((p) => p.name.toLowerCase()), ...SCRIPT_OWN]);
    const source = menu.readSettings.toString();
    const read = new Set([
        ...[...source.matchAll(/\.(?:get|has)\('([^']+)'\)/g)].map((m) => m[1]),
        ...Object.keys(menu.DEFAULT_COLOURS),
    ]);
    assert.deepEqual([...read].filter((name) => !known.has(name)), [], 'read, but not written');
    assert.deepEqual([...known].filter((name) => !read.has(name)), [], 'written, but not read');
});
