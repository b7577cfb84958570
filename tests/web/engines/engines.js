// The three browser engines the menu script is tried in, behind one small interface:
//
//   chromium  Debian's chromium, over the DevTools protocol (puppeteer-core)
//   firefox   Debian's firefox-esr, over WebDriver BiDi (puppeteer-core)
//   webkit    WebKitGTK's MiniBrowser through Debian's WebKitWebDriver (selenium-webdriver); it
//             needs a display: run under xvfb-run
//
// const engine = await launch('firefox');
// await engine.open(url);                       // waits for the page's load event
// await engine.run((a, b) => ..., a, b);        // a function run in the page; its result
// await engine.press('ArrowDown', 'Enter');     // keys as a user types them
// await engine.takeErrors();                    // the script errors of the pages since the last call
// await engine.close();
//
// Chromium and Firefox report script errors over their protocols. WebKitGTK's classic WebDriver
// does not: its pages must carry engine.pageProbe, a script that collects them, in their head.
//
// The packages come from the build tree's node folder (NODE_PATH), where the tests' npm step
// installed them from tests/web/package-lock.json.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');

const PATHS = {
    chromium: process.env.TARVINEX_CHROMIUM || '/usr/bin/chromium',
    firefox: process.env.TARVINEX_FIREFOX || '/usr/bin/firefox-esr',
    webkitDriver: process.env.TARVINEX_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver',
};

// WebKitGTK's own small browser, which its driver starts.
function miniBrowser() {
    if (process.env.TARVINEX_MINIBROWSER) return process.env.TARVINEX_MINIBROWSER;
    for (const lib of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']) {
        for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
            const path = `${lib}/${version}/MiniBrowser`;
            if (fs.existsSync(path)) return path;
        }
    }
    throw new Error('no MiniBrowser of WebKitGTK found (Debian package webkit2gtk-driver)');
}

// Chromium's flags for a closed network and a root user (see menu_browser.py).
const CHROMIUM_ARGS = [
    '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--hide-scrollbars',
    '--force-device-scale-factor=1', '--disable-background-networking',
    '--disable-component-update', '--disable-default-apps', '--disable-sync',
    '--no-first-run', '--no-default-browser-check',
];

const WIDTH = 1000;
const HEIGHT = 700;

class PuppeteerEngine {
    constructor(name, browser, page) {
        this.name = name;
        this.browser = browser;
        this.page = page;
        this.pageProbe = '';
        // Uncaught exceptions and rejections nobody handled, of every page the tab shows.
        this.errors = [];
        page.on('pageerror', (e) => this.errors.push(String(e && e.message ? e.message : e)));
    }

    async takeErrors() {
        return this.errors.splice(0);
    }

    async open(url) {
        await this.page.goto(url, { waitUntil: 'load' });
    }

    async run(fn, ...args) {
        return this.page.evaluate(fn, ...args);
    }

    async press(...keys) {
        for (const key of keys) await this.page.keyboard.press(key);
    }

    // Chromium only: the page as if the system asked for forced colours (high contrast).
    async forcedColours(on) {
        const session = await this.cdp();
        await session.send('Emulation.setEmulatedMedia', {
            features: [{ name: 'forced-colors', value: on ? 'active' : 'none' }],
        });
    }

    // Chromium only: the accessibility tree's nodes in document order, as {role, name,
    // description, items}: items are the names of the menu items a node holds, in order.
    async accessibilityTree() {
        const session = await this.cdp();
        const { nodes } = await session.send('Accessibility.getFullAXTree');
        const value = (v) => (v && v.value !== undefined ? String(v.value) : '');
        const byId = new Map(nodes.map((n) => [n.nodeId, n]));
        const out = [];
        const items = (n) => (n.childIds || []).flatMap((id) => {
            const child = byId.get(id);
            if (!child) return [];
            if (!child.ignored && value(child.role) === 'menuitem') return [value(child.name)];
            return value(child.role) === 'menu' ? [] : items(child);
        });
        const walk = (n) => {
            if (!n.ignored)
                out.push({ role: value(n.role), name: value(n.name), description: value(n.description), items: items(n) });
            for (const id of n.childIds || []) if (byId.has(id)) walk(byId.get(id));
        };
        walk(nodes.find((n) => !n.parentId) || nodes[0]);
        return out;
    }

    async cdp() {
        if (!this.session) this.session = await this.page.createCDPSession();
        return this.session;
    }

    async close() {
        await this.browser.close();
    }
}

// The W3C WebDriver names of the keys the tests press.
function seleniumKey(Key, name) {
    const keys = {
        ArrowDown: Key.ARROW_DOWN, ArrowUp: Key.ARROW_UP, ArrowLeft: Key.ARROW_LEFT,
        ArrowRight: Key.ARROW_RIGHT, Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB,
        Home: Key.HOME, End: Key.END, ' ': Key.SPACE, Space: Key.SPACE,
    };
    return keys[name] || name;
}

// Run in a page before its own scripts: keeps its uncaught exceptions and the rejections nobody
// handled for the harness to read.
const ERROR_PROBE = "window.__pageErrors = [];" +
    "addEventListener('error', (e) => __pageErrors.push(String((e.error && e.error.message) || e.message)));" +
    "addEventListener('unhandledrejection', (e) => __pageErrors.push(String((e.reason && e.reason.message) || e.reason)));";

class WebDriverEngine {
    constructor(name, driver, service, Key) {
        this.name = name;
        this.driver = driver;
        this.service = service;
        this.Key = Key;
        this.pageProbe = ERROR_PROBE;
        this.errors = []; // of the pages left behind
    }

    // Moves the errors the shown page collected into this.errors, before the harness does
    // anything that may leave the page. A page without the probe has none to give.
    async keepErrors() {
        const found = await this.driver.executeScript(
            'return window.__pageErrors ? window.__pageErrors.splice(0) : [];');
        this.errors.push(...found);
    }

    async takeErrors() {
        await this.keepErrors();
        return this.errors.splice(0);
    }

    async open(url) {
        await this.keepErrors();
        await this.driver.get(url);
    }

    async run(fn, ...args) {
        // The function goes over as its source and is called with the arguments; a promise it
        // returns is waited for.
        return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
    }

    // A key may follow a link: the errors so far are kept first, and those of the keys after them
    // while the page is still there.
    async press(...keys) {
        await this.keepErrors();
        for (const key of keys)
            await this.driver.actions().sendKeys(seleniumKey(this.Key, key)).perform();
        await this.keepErrors();
    }

    async close() {
        try {
            await this.driver.quit();
        } finally {
            this.service.kill();
        }
    }
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.unref();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

async function launchWebKit() {
    const { Builder, Key } = require('selenium-webdriver');
    const port = await freePort();
    const service = spawn(PATHS.webkitDriver, [`--port=${port}`], { stdio: 'ignore' });
    const url = `http://127.0.0.1:${port}`;
    // The driver answers once it listens.
    for (let tries = 0; ; tries++) {
        try {
            const response = await fetch(url + '/status');
            if (response.ok) break;
        } catch (e) {
            if (tries > 100) {
                service.kill();
                throw new Error('WebKitWebDriver did not start: ' + e.message);
            }
        }
        await new Promise((r) => setTimeout(r, 50));
    }
    const driver = await new Builder().usingServer(url).withCapabilities({
        browserName: 'MiniBrowser',
        // WebKit hides the message of an error thrown by a script from another file:// address
        // ("Script error."); with file pages allowed to reach each other, as a page and its script
        // on one web server are, the harness gets the message.
        'webkitgtk:browserOptions': {
            binary: miniBrowser(),
            args: ['--automation', '--allow-file-access-from-file-urls=true'],
        },
    }).build();
    await driver.manage().window().setRect({ width: WIDTH, height: HEIGHT });
    return new WebDriverEngine('webkit', driver, service, Key);
}

async function launch(name) {
    if (name === 'webkit') return launchWebKit();
    const puppeteer = require('puppeteer-core');
    const options = name === 'firefox'
        ? { browser: 'firefox', executablePath: PATHS.firefox, headless: true }
        : { executablePath: PATHS.chromium, headless: true, args: CHROMIUM_ARGS };
    if (name !== 'firefox' && name !== 'chromium') throw new Error('no engine named ' + name);
    options.defaultViewport = { width: WIDTH, height: HEIGHT };
    const browser = await puppeteer.launch(options);
    const [first] = await browser.pages();
    const page = first || (await browser.newPage());
    return new PuppeteerEngine(name, browser, page);
}

module.exports = { launch, ENGINES: ['chromium', 'firefox', 'webkit'] };
