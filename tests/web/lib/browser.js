// Debian's Chromium, headless, driven by puppeteer-core (which downloads no browser of its own),
// and a page wrapper that keeps the console and waits for lines on it.
'use strict';
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

function chromiumPath() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on this machine (scripts/install-deps.sh --browser installs it)');
  }
}

async function launch() {
  const args = ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-dev-shm-usage'];  // a small /dev/shm (containers) must not crash the tabs
  // Chromium's sandbox refuses to run as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// A fresh profile's page (no service worker, no stored data) of the given size.
async function openPage(browser, { width = 1280, height = 720, scale = 1, language } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale });
  if (language) {
    await page.evaluateOnNewDocument((lang) => {
      Object.defineProperty(navigator, 'language', { get: () => lang });
      Object.defineProperty(navigator, 'languages', { get: () => [lang] });
    }, language);
  }
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const line = { type: message.type(), text: message.text() };
    lines.push(line);
    for (const waiter of [...waiters]) if (waiter.test(line)) waiter.resolve(line);
  });
  page.on('pageerror', (error) => lines.push({ type: 'error', text: String(error) }));
  return {
    page,
    context,
    lines,
    // The console's errors, and warnings unless `warnings` is false; the GL driver's notes on its
    // own speed (software GL here) are the browser's, not the page's.
    problems: (warnings = true) => lines.filter((l) => (l.type === 'error' || (warnings && l.type === 'warn')) &&
                                                     !/GL Driver Message \(OpenGL, Performance/.test(l.text)),
    // Resolves with the first console line (from `from` on) matching `pattern`.
    waitForLine(pattern, { from = 0, timeout = 15000 } = {}) {
      const found = lines.slice(from).find((l) => pattern.test(l.text));
      if (found) return Promise.resolve(found);
      return new Promise((resolve, reject) => {
        const waiter = { test: (l) => pattern.test(l.text), resolve: (l) => { clearTimeout(timer); waiters.splice(waiters.indexOf(waiter), 1); resolve(l); } };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(waiter), 1);
          reject(new Error(`no console line ${pattern} within ${timeout} ms; the console said:\n` +
                           lines.map((l) => `  ${l.type}: ${l.text}`).join('\n')));
        }, timeout);
        waiters.push(waiter);
      });
    },
    close: () => context.close(),
  };
}

module.exports = { launch, openPage };
