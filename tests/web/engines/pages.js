// Pages made by tarvinex-cli for the browser tests, each in a folder of its own with apmenu.js
// beside it (unless the page is to do without the script), as a user would publish it.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const CLI = process.env.TARVINEX_CLI || 'tarvinex-cli';

// The worked example's tree: "Products" has a submenu and a link of its own.
const WORKED_TREE = [
    [0, 'Home[Start],index.html'],
    [0, 'Products[Produkte],products.html,_self'],
    [1, 'Software[Software],soft.html,_blank'],
    [2, 'Tools[Werkzeuge],tools.html'],
    [1, '-[-]'],
    [1, 'Support[Hilfe]'],
    [0, 'About[Info],about.html'],
];

// A page with a language, a title and landmarks around the applet, for the accessibility
// engine, which asks the same of the page as of the menu.
const pageHead = (probe) => '<!DOCTYPE html>\n<html lang="en">\n<head><meta charset="utf-8">' +
    `<title>Menu test</title>${probe ? `<script>${probe}</script>` : ''}</head>\n<body>\n<header>`;
const PAGE_FOOT = '</header>\n<main><h1>Menu test</h1><p>The page.</p></main>\n</body>\n</html>';

class Pages {
    constructor() {
        this.root = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvinex-engines-'));
        this.count = 0;
    }

    // Writes the tree file and runs tarvinex-cli generate with the settings (on top of Default
    // Settings when defaults is set) and the page around the applet; puts apmenu.js beside the
    // page and the extra files into the site's folder. page: where the page lies in the site's
    // folder; edit: a change to the page's text after it was made. probe: a script that runs in
    // the head, before the page's own (an engine's pageProbe). Returns the page's file URL.
    make({ tree = WORKED_TREE, settings = {}, params = null, script = true, defaults = false,
        language = 1, extraFiles = {}, probe = '', page: where = 'index.htm', edit = null } = {}) {
        const site = path.join(this.root, `page${++this.count}`);
        const page = path.join(site, where);
        const folder = path.dirname(page);
        fs.mkdirSync(folder, { recursive: true });
        const treeFile = path.join(folder, 'menu.txt');
        fs.writeFileSync(treeFile, tree.map(([level, text]) => '\t'.repeat(level) + text + '\r\n').join(''));
        const pre = path.join(folder, 'pre.txt');
        const post = path.join(folder, 'post.txt');
        fs.writeFileSync(pre, pageHead(probe));
        fs.writeFileSync(post, PAGE_FOOT);
        const args = ['generate', '--tree', treeFile, '--lang', String(language), '--pre', pre,
            '--post', post, '--set', 'IncludeBasicHTML=1', '--set', `IncludeMenuScript=${script ? 1 : 0}`,
            '-o', page];
        if (defaults) args.push('--defaults');
        for (const [name, value] of Object.entries(settings)) args.push('--set', `${name}=${value}`);
        if (params !== null) {
            const file = path.join(folder, 'params.txt');
            fs.writeFileSync(file, params);
            args.push('--params', file);
        }
        // Standard error holds the contrast warning of most pages; a failure shows it.
        execFileSync(CLI, args, { stdio: ['ignore', 'ignore', 'pipe'] });
        if (edit) fs.writeFileSync(page, edit(fs.readFileSync(page, 'utf8')));
        if (script) execFileSync(CLI, ['script', '-o', folder]);
        for (const [name, text] of Object.entries(extraFiles)) {
            fs.mkdirSync(path.dirname(path.join(site, name)), { recursive: true });
            fs.writeFileSync(path.join(site, name), text);
        }
        return pathToFileURL(page).href;
    }

    remove() {
        fs.rmSync(this.root, { recursive: true, force: true });
    }
}

// A page at the end of a link, for following links.
const target = (name) => `<!DOCTYPE html><html lang="en"><title>${name}</title><p>${name}</p></html>`;

module.exports = { Pages, WORKED_TREE, target };
