// The game's page and its services in a real browser, around the bare SDL2 program (which logs
// what it is given): the same page the game is served in.
'use strict';
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { PNG } = require('pngjs');
const { launch, openPage } = require('./lib/browser');
const { serve } = require('./lib/server');
const { sites, present, copyOf } = require('./lib/sites');
const { waitForFirstFrame, canvasState, shown } = require('./lib/page_state');

const skip = !present(sites.page) && 'no browser build (scripts/build-web.sh makes it)';

describe('the page', { skip }, () => {
  let browser;
  let server;
  before(async () => {
    browser = await launch();
    server = await serve(sites.page);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(search = '', options = {}) {
    const tab = await openPage(browser, options);
    await tab.page.goto(server.url + search);
    await waitForFirstFrame(tab);
    return tab;
  }

  test('loads with no console error, takes the loading screen away and fills the window at the pixel ratio', async () => {
    const tab = await open('', { width: 900, height: 500, scale: 2 });
    await tab.waitForLine(/^bare: first frame presented/);
    assert.deepEqual(tab.problems(), []);
    await tab.page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 2000 });
    const canvas = await canvasState(tab);
    assert.equal(canvas.cssWidth, 900);
    assert.equal(canvas.cssHeight, 500);
    assert.equal(canvas.width, 1800);
    assert.equal(canvas.height, 1000);
    assert.equal(await tab.page.evaluate(() => document.title), 'Number Path');
    assert.equal(await tab.page.evaluate(() => document.documentElement.lang), 'en');
    await tab.close();
  });

  test('follows a resize and a turn of the device, and asks to be turned when held upright', async () => {
    const tab = await open('', { width: 1000, height: 600 });
    assert.equal(await shown(tab, 'turn'), false);
    const from = tab.lines.length;
    await tab.page.setViewport({ width: 600, height: 1000, deviceScaleFactor: 1.5 });
    await tab.waitForLine(/^bare: size 600 1000, 900 1500 pixels$/, { from });
    assert.equal(await shown(tab, 'turn'), true);
    const canvas = await canvasState(tab);
    assert.deepEqual([canvas.width, canvas.height], [900, 1500]);
    await tab.page.setViewport({ width: 1000, height: 600, deviceScaleFactor: 1.5 });
    await tab.waitForLine(/^bare: size 1000 600, 1500 900 pixels$/, { from });
    assert.equal(await shown(tab, 'turn'), false);
    await tab.close();
  });

  test('the culture comes from the browser\'s language, or the address; the title and language follow', async () => {
    const cases = [
      { language: 'tr-TR', search: '', culture: 'tr-TR', title: 'Sayı Yolu', lang: 'tr' },
      { language: 'tr', search: '', culture: 'tr-TR', title: 'Sayı Yolu', lang: 'tr' },
      { language: 'de-DE', search: '', culture: 'de-DE', title: 'Number Path', lang: 'en' },
      { language: 'en-US', search: '?culture=tr-TR', culture: 'tr-TR', title: 'Sayı Yolu', lang: 'tr' },
    ];
    for (const c of cases) {
      const tab = await open(c.search, { language: c.language });
      const args = await tab.waitForLine(/^bare: arguments/);
      assert.match(args.text, new RegExp(`--culture=${c.culture}( |$)`), c.language + c.search);
      assert.equal(await tab.page.evaluate(() => document.title), c.title);
      assert.equal(await tab.page.evaluate(() => document.documentElement.lang), c.lang);
      await tab.close();
    }
  });

  test('the address\'s seed, rhythm and screen reach the command line; an unknown parameter gets one warning', async () => {
    const tab = await open('?seed=5&rhythm=range&colour=red&screen=Division', { language: 'en-GB' });
    const args = await tab.waitForLine(/^bare: arguments/);
    assert.equal(args.text, 'bare: arguments --culture=en-GB --seed=5 --rhythm=range --screen=Division --data-dir=/numberpath');
    const warnings = tab.problems().filter((l) => l.type === 'warn');
    assert.equal(warnings.length, 1);
    assert.match(warnings[0].text, /"colour"/);
    assert.deepEqual(tab.problems().filter((l) => l.type === 'error'), []);
    await tab.close();
  });

  test('a tap and a drag arrive where they were made, by touch and by mouse', async () => {
    const tab = await open('', { width: 1280, height: 720 });
    let from = tab.lines.length;
    await tab.page.touchscreen.tap(300, 200);
    await tab.waitForLine(/^bare: finger down 300 200$/, { from });
    await tab.waitForLine(/^bare: finger up 300 200$/, { from });

    from = tab.lines.length;
    await tab.page.mouse.move(100, 100);
    await tab.page.mouse.down();
    await tab.page.mouse.move(400, 300, { steps: 5 });
    await tab.waitForLine(/^bare: mouse move 400 300$/, { from });
    // The program paints where the pointer is held.
    await new Promise((resolve) => setTimeout(resolve, 100));
    const shot = PNG.sync.read(await tab.page.screenshot());
    const at = (x, y) => Array.from(shot.data.subarray((y * shot.width + x) * 4, (y * shot.width + x) * 4 + 3));
    assert.deepEqual(at(400, 300), [0x1f, 0x78, 0xd1]);
    assert.deepEqual(at(100, 100), [0xff, 0xf6, 0xe5]);
    await tab.page.mouse.up();
    await tab.waitForLine(/^bare: mouse up 400 300$/, { from });
    await tab.close();
  });

  test('what the program writes in its data folder is there after a reload', async () => {
    const tab = await open();
    await tab.waitForLine(/^bare: taps found 0$/);
    await tab.page.touchscreen.tap(200, 200);
    await tab.waitForLine(/^bare: taps stored 1$/);
    await tab.page.touchscreen.tap(250, 200);
    await tab.waitForLine(/^bare: taps stored 2$/);
    // The copy into the browser's database finishes on its own time.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const from = tab.lines.length;
    await tab.page.reload();
    await tab.waitForLine(/^bare: taps found 2$/, { from });
    await tab.close();
  });

  test('the browser\'s back arrow comes to the program as Escape and does not leave the page', async () => {
    const tab = await open('?seed=3');
    const address = tab.page.url();
    const from = tab.lines.length;
    await tab.page.goBack();
    await tab.waitForLine(/^bare: key Escape$/, { from });
    assert.equal(tab.page.url(), address);
    // Caught again: a second back arrow is also the program's.
    const second = tab.lines.length;
    await tab.page.goBack();
    await tab.waitForLine(/^bare: key Escape$/, { from: second });
    assert.equal(tab.page.url(), address);
    assert.deepEqual(tab.problems(), []);
    await tab.close();
  });

  test('the loading bar counts the bytes as they come, then the start-up, up to full', async () => {
    const tab = await openPage(browser);
    await tab.page.evaluateOnNewDocument(() => {
      window.barSteps = [];
      new MutationObserver(() => {
        const bar = document.getElementById('progress');
        if (bar) window.barSteps.push(Number(bar.getAttribute('aria-valuenow')));
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
    });
    const cdp = await tab.page.createCDPSession();
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20,
                                                          downloadThroughput: 4 * 1024 * 1024, uploadThroughput: -1 });
    await tab.page.goto(server.url);
    await waitForFirstFrame(tab);
    const steps = await tab.page.evaluate(() => window.barSteps);
    assert.ok(steps.filter((v) => v > 0 && v < 80).length >= 3, `few steps while downloading: ${steps}`);
    assert.deepEqual([...steps].sort((a, b) => a - b), steps, 'the bar never goes back');
    assert.equal(steps[steps.length - 1], 100);
    await tab.close();
  });

  test('the manifest names icons that are there at their sizes', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(sites.page, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'fullscreen');
    for (const icon of manifest.icons) {
      const file = path.join(sites.page, icon.src);
      assert.ok(fs.existsSync(file), icon.src);
      if (icon.type === 'image/png') {
        const png = PNG.sync.read(fs.readFileSync(file));
        assert.equal(`${png.width}x${png.height}`, icon.sizes);
      }
    }
  });

  test('the page cannot be scrolled, selected or long-pressed', async () => {
    const tab = await open();
    const result = await tab.page.evaluate(() => {
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      const select = new Event('selectstart', { bubbles: true, cancelable: true });
      document.getElementById('canvas').dispatchEvent(menu);
      document.body.dispatchEvent(select);
      window.scrollTo(0, 500);
      return { menu: menu.defaultPrevented, select: select.defaultPrevented, scrolled: window.scrollY,
               touchAction: getComputedStyle(document.body).touchAction };
    });
    assert.deepEqual(result, { menu: true, select: true, scrolled: 0, touchAction: 'none' });
    await tab.close();
  });

  test('after one visit it plays with the network cut, and a new build replaces the old one on the next visit', async () => {
    const folder = copyOf(sites.page);
    let own = await serve(folder);
    const port = new URL(own.url).port;
    const tab = await openPage(browser);
    await tab.page.goto(own.url);
    await waitForFirstFrame(tab);
    await tab.page.evaluate(() => navigator.serviceWorker.ready);
    const first = await tab.page.evaluate(() => fetch('build.json').then((r) => r.json()));

    await own.close();
    let from = tab.lines.length;
    await tab.page.reload();
    await tab.waitForLine(/^bare: first frame presented/, { from });

    // A new build at the same address: its worker takes over, and the visit after shows the new files.
    const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    fs.writeFileSync(path.join(folder, 'sw.js'), worker.replace(first.build, 'rebuilt0000000000'));
    const build = JSON.parse(fs.readFileSync(path.join(folder, 'build.json'), 'utf8'));
    fs.writeFileSync(path.join(folder, 'build.json'), JSON.stringify({ ...build, build: 'rebuilt0000000000' }));
    own = await serve(folder, Number(port));
    await tab.page.reload();
    await tab.page.waitForFunction(() => navigator.serviceWorker.controller &&
      caches.keys().then((k) => k.includes('numberpath-rebuilt0000000000') && k.length === 1), { timeout: 15000 });
    from = tab.lines.length;
    await tab.page.reload();
    await tab.waitForLine(/^bare: first frame presented/, { from });
    const second = await tab.page.evaluate(() => fetch('build.json').then((r) => r.json()));
    assert.equal(second.build, 'rebuilt0000000000');
    await tab.close();
    await own.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });
});
