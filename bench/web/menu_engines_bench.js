#!/usr/bin/env node
// Figures for the menu script with 10 000 items in Chromium, Firefox ESR and WebKitGTK (not a
// test). Uses the browser tests' engines and the packages the tests installed:
//
//   NODE_PATH=build/dev/node/node_modules TARVINEX_CLI=build/release/bin/tarvinex-cli \
//       xvfb-run -a node bench/web/menu_engines_bench.js [--runs N] [chromium firefox webkit]
//
// For two tree shapes it makes the page with tarvinex-cli (menu script on), loads it N times in
// each engine and prints the medians and the fastest run, in ms, of:
//   build   the script's own work for the menu: reading the parameters, the tree, the bar;
//   ready   from DOMContentLoaded (when the script starts) to the menu being ready.
'use strict';

const path = require('node:path');

const ROOT = path.join(__dirname, '..', '..');
const { launch, ENGINES } = require(path.join(ROOT, 'tests', 'web', 'engines', 'engines.js'));
const { Pages } = require(path.join(ROOT, 'tests', 'web', 'engines', 'pages.js'));

function deepTree() {
    const tree = [];
    for (let i = 0; i < 10; i++) {
        tree.push([0, `Top ${i}[Oben ${i}],top${i}.html`]);
        for (let j = 0; j < 10; j++) {
            tree.push([1, `Group ${i}.${j}[Gruppe],g${i}${j}.html`]);
            for (let k = 0; k < 99; k++) tree.push([2, `Page ${i}.${j}.${k}[Seite],p${i}-${j}-${k}.html,_self`]);
        }
    }
    return tree;
}

function wideTree() {
    const tree = [];
    for (let i = 0; i < 10; i++) {
        tree.push([0, `Top ${i}[Oben ${i}],top${i}.html`]);
        for (let k = 0; k < 1000; k++) tree.push([1, `Page ${i}.${k}[Seite],p${i}-${k}.html`]);
    }
    return tree;
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const mid = sorted.length >> 1;
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function main() {
    const args = process.argv.slice(2);
    let runs = 15;
    const engines = [];
    for (let i = 0; i < args.length; i++) {
        if (args[i] === '--runs') runs = Number(args[++i]);
        else engines.push(args[i]);
    }
    const pages = new Pages();
    const shapes = [['10 x 10 x 99 (deep)', pages.make({ tree: deepTree() })],
        ['10 x 1000 (wide)', pages.make({ tree: wideTree() })]];
    console.log(`${runs} loads per engine and shape; medians (fastest) in ms`);
    console.log(`${'engine'.padEnd(10)}${'shape'.padEnd(22)}${'items'.padStart(7)}${'build'.padStart(16)}${'ready'.padStart(16)}`);
    try {
        for (const name of engines.length ? engines : ENGINES) {
            const engine = await launch(name);
            try {
                for (const [shape, url] of shapes) {
                    const loads = [];
                    for (let r = 0; r < runs; r++) {
                        await engine.open(url);
                        loads.push(await engine.run(() => {
                            const m = window.apMenu.menus[0];
                            const nav = performance.getEntriesByType('navigation')[0];
                            return [m.itemCount, m.buildTime, m.readyAt - nav.domContentLoadedEventStart];
                        }));
                    }
                    const cell = (i) => `${median(loads.map((l) => l[i])).toFixed(1)} (${Math.min(...loads.map((l) => l[i])).toFixed(1)})`;
                    console.log(`${name.padEnd(10)}${shape.padEnd(22)}${String(loads[0][0]).padStart(7)}${cell(1).padStart(16)}${cell(2).padStart(16)}`);
                }
            } finally {
                await engine.close();
            }
        }
    } finally {
        pages.remove();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
