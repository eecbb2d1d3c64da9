// The browser benchmarks, side by side in one run: the download (raw, gzip, brotli), the time from
// navigation to the first presented frame (the game's main menu against the bare SDL2 page), the
// frame time p50/p99 on each screen asked for, and the wasm heap's peak.
// Usage: bench/web/run.sh [--runs N] [--seconds S] [--screens A,B,...] [--width W --height H]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { launch, openPage } = require('../../tests/web/lib/browser');
const { serve } = require('../../tests/web/lib/server');
const { sites, present } = require('../../tests/web/lib/sites');

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at > 0 ? process.argv[at + 1] : fallback;
}
const runs = Number(option('runs', 5));
const seconds = Number(option('seconds', 4));
const width = Number(option('width', 1280));
const height = Number(option('height', 720));
const screens = option('screens', 'MainMenu,Addition_2,Addition_3,Subtraction,Comparison,Multiplication,Division,Rythmical').split(',');

function brotliSize(file) {
  try {
    return execFileSync('brotli', ['-c', '-q', '11', file], { maxBuffer: 1 << 28 }).length;
  } catch {
    return zlib.brotliCompressSync(fs.readFileSync(file), { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
}

// Every file the site serves, as the browser downloads it (uncompressed, gzip -9, brotli -q 11).
function siteSize(folder) {
  const total = { raw: 0, gzip: 0, brotli: 0, files: 0 };
  for (const name of fs.readdirSync(folder)) {
    const file = path.join(folder, name);
    if (!fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    total.files += 1;
    total.raw += bytes.length;
    total.gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    total.brotli += brotliSize(file);
  }
  return total;
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
};
const median = (values) => quantile(values, 0.5);
const mb = (bytes) => (bytes / 1048576).toFixed(2) + ' MB';

// Navigation to the first presented frame, in a fresh profile (a first visit) and once more in the
// same profile (a later visit); `mark` is the page's record of that frame.
async function startTimes(browser, url, mark) {
  const tab = await openPage(browser, { width, height });
  const times = [];
  for (const visit of ['first', 'later']) {
    if (visit === 'first') await tab.page.goto(url);
    else await tab.page.reload();
    await tab.page.waitForFunction((name) => window[name] !== undefined, { timeout: 30000 }, mark);
    times.push(await tab.page.evaluate((name) => window[name], mark));
    // A page that keeps itself offline, and the game its pictures, is given the time to do so
    // before the later visit (a child plays a moment first).
    if (visit === 'first') {
      await tab.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && navigator.serviceWorker.ready));
      await new Promise((resolve) => setTimeout(resolve, 2500));
    }
  }
  await tab.close();
  return times;
}

// The time of each main-loop frame (the program's own work in it) over `seconds` on that page.
async function frameTimes(browser, url, mark) {
  const tab = await openPage(browser, { width, height });
  await tab.page.goto(url);
  await tab.page.waitForFunction((name) => window[name] !== undefined, { timeout: 30000 }, mark);
  await new Promise((resolve) => setTimeout(resolve, 1000));  // the screen's own entrance first
  await tab.page.evaluate(() => {
    window.frameTimes = [];
    let began = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => { window.frameTimes.push(performance.now() - began); };
  });
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const result = await tab.page.evaluate(() => ({ times: window.frameTimes, heap: Module.HEAP8.length }));
  const problems = tab.problems();
  await tab.close();
  return { ...result, problems };
}

async function main() {
  const targets = [{ name: 'bare SDL2 page', folder: sites.bare, mark: 'numberPathFirstFrame' },
                   { name: 'bare in our page', folder: sites.page, mark: 'numberPathFirstFrame' }];
  if (present(sites.game)) targets.push({ name: 'game', folder: sites.game, mark: 'numberPathMenuFrame' });
  else console.log('(no game site in build-web/site: the bare page alone)');

  console.log(`\nDownload (every file of the site)`);
  for (const t of targets) {
    const s = siteSize(t.folder);
    console.log(`  ${t.name.padEnd(16)} ${String(s.files).padStart(3)} files  raw ${mb(s.raw)}  gzip ${mb(s.gzip)}  brotli ${mb(s.brotli)}`);
  }

  const browser = await launch();
  const servers = await Promise.all(targets.map((t) => serve(t.folder)));
  try {
    console.log(`\nNavigation to the first presented frame (${runs} runs each, alternating, ${width}x${height}; median)`);
    const first = targets.map(() => []);
    const later = targets.map(() => []);
    for (let run = 0; run < runs; ++run) {
      for (let i = 0; i < targets.length; ++i) {
        const [a, b] = await startTimes(browser, servers[i].url, targets[i].mark);
        first[i].push(a);
        later[i].push(b);
      }
    }
    targets.forEach((t, i) => {
      const ratio = i === 0 ? '' : `   ${(median(first[i]) / median(first[0])).toFixed(2)}x and ${(median(later[i]) / median(later[0])).toFixed(2)}x the bare page`;
      console.log(`  ${t.name.padEnd(16)} first visit ${median(first[i]).toFixed(0)} ms, later visit ${median(later[i]).toFixed(0)} ms${ratio}`);
    });

    console.log(`\nFrame time (the main loop's callback; ${seconds} s a screen) and the wasm heap`);
    const rows = [{ name: 'bare SDL2 page', url: servers[0].url, mark: targets[0].mark }];
    const game = targets.findIndex((t) => t.name === 'game');
    if (game >= 0) {
      for (const screen of screens) rows.push({ name: screen, url: `${servers[game].url}?seed=1&screen=${screen}`, mark: 'numberPathMenuFrame' });
    }
    for (const row of rows) {
      const r = await frameTimes(browser, row.url, row.mark);
      console.log(`  ${row.name.padEnd(16)} ${String(r.times.length).padStart(4)} frames  p50 ${median(r.times).toFixed(2)} ms  p99 ${quantile(r.times, 0.99).toFixed(2)} ms  heap ${mb(r.heap)}` +
                  (r.problems.length ? `  (console: ${r.problems.map((p) => p.text).join(' | ')})` : ''));
    }
  } finally {
    await browser.close();
    await Promise.all(servers.map((s) => s.close()));
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
