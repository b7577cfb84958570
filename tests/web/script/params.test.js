// The menu script's parameter reader, without a browser: the applet block as the HTML parser
// leaves it (elements with attributes) in, the menu's settings out.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const menu = require('../../../web/apmenu.js');

// An element as the parser leaves it: attributes in source order, names lower-cased.
function element(attributes, children = []) {
    const list = Object.entries(attributes).map(([name, value]) => ({ name, value }));
    return {
        attributes: list,
        getAttribute(name) {
            const found = list.find((a) => a.name === name);
            return found ? found.value : null;
        },
        getElementsByTagName(tag) {
            return tag === 'param' ? children : [];
        },
    };
}

const param = (name, value) => element(value === undefined ? { name } : { name, value });

test('an applet is a menu by its code, with or without .class, in any case', () => {
    const rows = [
        ['apPopupMenu', true],
        ['apPopupMenu.class', true],
        ['  APPOPUPMENU.CLASS ', true],
        ['appopupmenu.Class', true],
        ['apPopupMenu.jar', false],
        ['OtherApplet', false],
        ['', false],
        [null, false],
    ];
    for (const [code, isMenu] of rows) {
        const applet = element(code === null ? {} : { code });
        assert.equal(menu.isMenuApplet(applet), isMenu, String(code));
    }
});

test('a value cut short by a double quote is joined back from the names the parser made', () => {
    // <param name="menuItems" value="{Say "Hi"[x],hi.html}{Next}">
    const rows = [
        [[['name', 'menuItems'], ['value', '{Home}']], '{Home}'],
        [[['value', 'first'], ['name', 'x']], 'first'],
        [[['name', 'menuItems'], ['value', '{Say '], ['hi"[x],hi.html}{next}"', '']],
            '{Say "hi"[x],hi.html}{next}'],
        // An attribute with a value of its own after the break keeps its "=".
        [[['name', 'a'], ['value', 'x '], ['y', 'z"']], 'x "y=z'],
        [[['name', 'menuItems']], null],
    ];
    for (const [attributes, value] of rows) {
        const el = element(Object.fromEntries(attributes));
        assert.equal(menu.paramValue(el), value, JSON.stringify(attributes));
    }
});

test('parameters are found without regard to case; the first of a name counts', () => {
    const applet = element({ code: 'apPopupMenu' }, [
        param('BackColor', '112233'),
        param('backcolor', '445566'),
        param('fontColor'), // no value: the next one of the name counts
        param('FONTCOLOR', 'ABCDEF'),
        param(' statusString ', 'Hello'),
        element({ value: 'no name' }),
    ]);
    const params = menu.readParams(applet);
    assert.deepEqual([...params.entries()], [
        ['backcolor', '112233'],
        ['fontcolor', 'ABCDEF'],
        ['statusstring', 'Hello'],
    ]);
});

test('flags, colours, fonts and dimensions read as the applet read them', () => {
    const flags = [
        ['true', false, true], [' YES ', false, true], ['1', false, true],
        ['false', true, false], ['No', true, false], ['0', true, false],
        ['maybe', true, true], ['maybe', false, false], [undefined, true, true],
    ];
    for (const [text, otherwise, expected] of flags)
        assert.equal(menu.flag(text, otherwise), expected, `flag ${text} / ${otherwise}`);

    const colours = [
        ['ffcc99', 'FFCC99'], ['#102030', '102030'], [' 0a0B0c ', '0A0B0C'],
        ['FFCC99AB', 'FFCC99'], ['FFCC9', 'DEFAUL'], ['GGHHII', 'DEFAUL'], [undefined, 'DEFAUL'],
    ];
    for (const [text, expected] of colours)
        assert.equal(menu.colour(text, 'DEFAUL'), expected, `colour ${text}`);

    const fonts = [
        ['Arial,12,0', { family: 'Arial', size: 12, bold: false, italic: false }],
        ['DejaVu Serif,17,3', { family: 'DejaVu Serif', size: 17, bold: true, italic: true }],
        ['Times,9,2', { family: 'Times', size: 9, bold: false, italic: true }],
        [',,', { family: '', size: 12, bold: false, italic: false }],
        ['Big,900,1', { family: 'Big', size: 200, bold: true, italic: false }],
        ['Tiny,2,x', { family: 'Tiny', size: 6, bold: false, italic: false }],
        ['"Odd";{x}<y>\\,14,1', { family: 'Oddxy', size: 14, bold: true, italic: false }],
        [undefined, { family: '', size: 12, bold: false, italic: false }],
    ];
    for (const [text, expected] of fonts) assert.deepEqual(menu.font(text), expected, `font ${text}`);

    const dimensions = [
        ['300', '300px'], [' 100% ', '100%'], ['12.5px', '12.5px'], ['40PX', '40px'],
        ['wide', ''], ['-3', ''], [null, ''],
    ];
    for (const [text, expected] of dimensions)
        assert.equal(menu.dimension(text), expected, `dimension ${text}`);
});

test('addresses of pictures and sounds are made absolute; other schemes are refused', () => {
    const base = 'http://example.com/site/page.htm';
    const rows = [
        ['pics\\back.gif', 'http://example.com/site/pics/back.gif'],
        ['/sounds/click.au', 'http://example.com/sounds/click.au'],
        ['https://cdn.example.org/a.png', 'https://cdn.example.org/a.png'],
        ['data:image/gif;base64,R0lG', 'data:image/gif;base64,R0lG'],
        ['javascript:alert(1)', ''],
        ['  ', ''],
        [undefined, ''],
    ];
    for (const [text, expected] of rows) assert.equal(menu.resourceUrl(text, base), expected, text);
    assert.equal(menu.cssUrl('http://x/a"b\\c.png'), 'url("http://x/a\\22 b\\5c c.png")');
});

test('shading mixes a colour with white or black', () => {
    assert.equal(menu.shade('808080', 0), '#808080');
    assert.equal(menu.shade('808080', 1), '#ffffff');
    assert.equal(menu.shade('808080', -1), '#000000');
    assert.equal(menu.shade('FF0000', 0.5), '#ff8080');
    assert.equal(menu.shade('00FF00', -0.5), '#008000');
});

test('settings: what the parameters leave out takes the new menu\'s value', () => {
    const base = 'http://example.com/';
    const empty = menu.readSettings(new Map(), base);
    assert.deepEqual(empty, {
        horizontal: true, popupOver: false, border3d: false, align: 'left', buttonType: 0,
        arrows: true, solidArrows: false, colours: { ...menu.DEFAULT_COLOURS }, textShadow: false,
        font: { family: '', size: 12, bold: false, italic: false }, systemSubFont: false,
        statusString: '', statusLink: false, backPic: '', clickSound: '', overSound: '',
        label: 'Site menu', menuItems: '',
    });

    const full = menu.readSettings(new Map([
        ['ishorizontal', 'false'], ['popupover', 'true'], ['3dborder', 'true'],
        ['aligntext', ' Center '], ['buttontype', '5'], ['showarrows', 'false'],
        ['solidarrows', 'true'], ['backcolor', '000000'], ['shadowcolor', '123456'],
        ['font', 'Arial,14,1'], ['systemsubfont', 'true'], ['statusstring', 'Pick a page'],
        ['status', 'LINK'], ['backpic', 'back.gif'], ['clicksound', 'c.au'],
        ['oversound', 'javascript:x'], ['menulabel', ' Main menu '], ['menuitems', '{Home}'],
    ]), base);
    assert.deepEqual(full, {
        horizontal: false, popupOver: true, border3d: true, align: 'center', buttonType: 5,
        arrows: false, solidArrows: true,
        colours: { ...menu.DEFAULT_COLOURS, backcolor: '000000', shadowcolor: '123456' },
        textShadow: true, font: { family: 'Arial', size: 14, bold: true, italic: false },
        systemSubFont: true, statusString: 'Pick a page', statusLink: true,
        backPic: 'http://example.com/back.gif', clickSound: 'http://example.com/c.au',
        overSound: '', label: 'Main menu', menuItems: '{Home}',
    });

    const odd = [['buttontype', '9', 'buttonType', 0], ['buttontype', '-1', 'buttonType', 0],
        ['buttontype', 'three', 'buttonType', 0], ['aligntext', 'middle', 'align', 'left'],
        ['aligntext', 'RIGHT', 'align', 'right'], ['status', 'text', 'statusLink', false],
        ['menulabel', '   ', 'label', 'Site menu']];
    for (const [name, value, key, expected] of odd)
        assert.equal(menu.readSettings(new Map([[name, value]]), base)[key], expected, `${name}=${value}`);
});
