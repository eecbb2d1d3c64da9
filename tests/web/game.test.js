// The game itself in a real browser, through its page as a child meets it. Runs once the browser
// build holds the game (build-web/site/); the menu's picture is compared with the desktop build's
// screenshot of the same size (build/app/numberpath).
'use strict';
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launch, openPage } = require('./lib/browser');
const { serve } = require('./lib/server');
const { sites, present } = require('./lib/sites');
const layout = require('./lib/game_layout');
const pixels = require('./lib/pixels');

const skip = !present(sites.game) && 'no game in the browser build (build-web/site/)';
const native = process.env.NUMBERPATH_BINARY || path.join(__dirname, '..', '..', 'build', 'app', 'numberpath');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('the game in the browser', { skip }, () => {
  let browser;
  let server;
  before(async () => {
    browser = await launch();
    server = await serve(sites.game);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function openMenu(search = '?seed=1', options = {}) {
    const tab = await openPage(browser, { ...layout.size, ...options });
    await tab.page.goto(server.url + search);
    await menuShown(tab);
    return tab;
  }
  // A screen that has just opened ignores presses for 0.3 s, as the menu does after its first frame.
  async function menuShown(tab) {
    await tab.page.waitForFunction(() => window.numberPathMenuFrame !== undefined, { timeout: 30000 });
    await sleep(400);
  }
  const waitForScreen = (tab, name) =>
    tab.page.waitForFunction((n) => (window.numberPathScreens || []).slice(-1)[0] === n, { timeout: 10000 }, name);
  const tap = (tab, [x, y]) => tab.page.touchscreen.tap(x, y);
  async function drag(tab, [x0, y0], [x1, y1]) {
    await tab.page.mouse.move(x0, y0);
    await tab.page.mouse.down();
    await tab.page.mouse.move(x1, y1, { steps: 12 });
    await tab.page.mouse.up();
  }

  test('loads with no console error and shows the main menu', async () => {
    const tab = await openMenu();
    assert.deepEqual(tab.problems(false), []);
    assert.equal(await tab.page.evaluate(() => document.title), 'Number Path');
    await tab.waitForLine(/^info: Current Culture: en-US$/);
    await tab.close();
  });

  test('a screen the game does not know, named in the address, gets one warning and the menu', async () => {
    const tab = await openMenu('?seed=1&screen=Nowhere');
    const warnings = tab.problems().filter((l) => l.type === 'warn' && /Nowhere/.test(l.text));
    assert.equal(warnings.length, 1);
    await sleep(500);
    assert.deepEqual(await tab.page.evaluate(() => window.numberPathScreens), ['MainMenu']);
    assert.deepEqual(tab.problems(false), []);
    await tab.close();
  });

  test('in Turkish from the browser\'s language', async () => {
    const tab = await openMenu('?seed=1', { language: 'tr-TR' });
    await tab.waitForLine(/^info: Current Culture: tr-TR$/);
    assert.equal(await tab.page.evaluate(() => document.title), 'Sayı Yolu');
    await tab.close();
  });

  test('a tap on a card opens its exercise, and a drag of the pointed tile onto the field lays it and writes the operand', async () => {
    const tab = await openMenu();
    await tap(tab, layout.menu.AdditionTwoButton);
    await waitForScreen(tab, 'Addition_2');
    // The tutorial names the tile its hand points at; the board has come in after a few seconds.
    const pointed = await tab.waitForLine(/^info: Tile_(\d+)$/);
    await sleep(3000);
    const number = Number(/Tile_(\d+)/.exec(pointed.text)[1]);
    const before = pixels.read(await tab.page.screenshot());
    const from = tab.lines.length;
    await drag(tab, layout.addition.tiles[number], layout.addition.field);
    await tab.waitForLine(/^info: FillAmount: /, { from });
    await sleep(800);
    const after = pixels.read(await tab.page.screenshot());
    const unchanged = pixels.sameShare(before, after, 8, layout.addition.firstOperand);
    assert.ok(unchanged < 0.9, `no number was written (${(unchanged * 100).toFixed(1)}% of the operand's box the same)`);
    assert.deepEqual(tab.problems(false), []);
    await tab.close();
  });

  // The browser's speech synthesis stood in for by one that keeps what it is asked to say, with
  // the voices given (none: a browser that speaks no language of the game's).
  async function withVoices(tab, voices) {
    await tab.page.evaluateOnNewDocument((list) => {
      const spoken = window.numberPathSpoken = [];
      window.SpeechSynthesisUtterance = class {
        constructor(text) { this.text = text; this.lang = ''; this.voice = null; }
      };
      const synth = {
        speaking: false, pending: false,
        getVoices: () => list,
        speak: (u) => spoken.push({ text: u.text, lang: u.lang, voice: u.voice && u.voice.name }),
        cancel: () => {},
        addEventListener: () => {},
      };
      Object.defineProperty(window, 'speechSynthesis', { get: () => synth, configurable: true });
    }, voices);
  }
  const voices = [{ name: 'Daniel', lang: 'en-GB' }, { name: 'Yelda', lang: 'tr-TR' }, { name: 'Moira', lang: 'en-IE' }];

  for (const { language, name, lang, voice } of [
    { language: 'en-US', name: 'Add Two Numbers', lang: 'en-GB', voice: 'Daniel' },
    { language: 'tr-TR', name: 'İki Sayı Toplama', lang: 'tr-TR', voice: 'Yelda' },
  ]) {
    test(`a tap on a card speaks its name with a voice of the page's language (${language})`, async () => {
      const tab = await openPage(browser, { ...layout.size, language });
      await withVoices(tab, voices);
      await tab.page.goto(server.url + '?seed=1');
      await menuShown(tab);
      await tap(tab, layout.menu.AdditionTwoButton);
      await tab.page.waitForFunction(() => window.numberPathSpoken.length > 0, { timeout: 10000 });
      const spoken = await tab.page.evaluate(() => window.numberPathSpoken);
      assert.deepEqual(spoken[0], { text: name, lang, voice });
      assert.deepEqual(tab.problems(false), []);
      await tab.close();
    });
  }

  test('without a voice of the page\'s language the game stays silent and says so once', async () => {
    const tab = await openPage(browser, { ...layout.size, language: 'tr-TR' });
    await withVoices(tab, voices.filter((v) => !v.lang.startsWith('tr')));
    await tab.page.goto(server.url + '?seed=1');
    await menuShown(tab);
    await tap(tab, layout.menu.AdditionTwoButton);
    await waitForScreen(tab, 'Addition_2');
    await tab.waitForLine(/^warning: The browser has no Turkish voice/);
    await sleep(3000);  // the exercise's instruction and the tutorial's are asked for too
    assert.deepEqual(await tab.page.evaluate(() => window.numberPathSpoken), []);
    assert.equal(tab.lines.filter((l) => /voice/.test(l.text) && l.type === 'warn').length, 1);
    await tab.close();
  });

  test('a second finger is ignored while the first is down', async () => {
    const tab = await openMenu();
    const cdp = await tab.page.createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const first = { x: 640, y: 680, id: 1 };  // on the grass below the cards
    const [cx, cy] = layout.menu.AdditionTwoButton;
    const second = { x: cx, y: cy, id: 2 };
    await touch('touchStart', [first]);
    await touch('touchStart', [first, second]);
    await touch('touchEnd', [first]);
    await touch('touchEnd', []);
    await sleep(1000);
    assert.deepEqual(await tab.page.evaluate(() => window.numberPathScreens), ['MainMenu']);
    // Alone, the same finger opens the card.
    await touch('touchStart', [second]);
    await touch('touchEnd', []);
    await waitForScreen(tab, 'Addition_2');
    await tab.close();
  });

  test('a drag ends where it was when the page loses the focus', async () => {
    const tab = await openMenu();
    await tap(tab, layout.menu.AdditionTwoButton);
    const pointed = await tab.waitForLine(/^info: Tile_(\d+)$/);
    await sleep(3000);
    const [x0, y0] = layout.addition.tiles[Number(/Tile_(\d+)/.exec(pointed.text)[1])];
    const [x1, y1] = layout.addition.field;
    const from = tab.lines.length;
    await tab.page.mouse.move(x0, y0);
    await tab.page.mouse.down();
    await tab.page.mouse.move((x0 + x1) / 2, (y0 + y1) / 2, { steps: 6 });
    await tab.page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await tab.page.mouse.move(x1, y1, { steps: 6 });
    await tab.page.mouse.up();
    await sleep(1000);
    assert.equal(tab.lines.slice(from).filter((l) => /^info: FillAmount: /.test(l.text)).length, 0,
                 'the tile was laid by a release that came after the focus went');
    await tab.close();
  });

  // An exercise's buttons wait for its entrance, and so do the keys that press them.
  test('the back arrow and Escape leave an exercise for the menu, never the page', async () => {
    const tab = await openMenu();
    const address = tab.page.url();
    await tap(tab, layout.menu.SubtractionButton);
    await waitForScreen(tab, 'Subtraction');
    await sleep(1500);
    await tab.page.goBack();
    await waitForScreen(tab, 'MainMenu');
    assert.equal(tab.page.url(), address);
    await sleep(400);
    await tap(tab, layout.menu.AdditionTwoButton);
    await waitForScreen(tab, 'Addition_2');
    await sleep(1500);
    await tab.page.keyboard.press('Escape');
    await waitForScreen(tab, 'MainMenu');
    assert.equal(tab.page.url(), address);
    await tab.close();
  });

  // The quit control is held for a second, as a tapping child never holds it.
  test('the menu\'s exit button held ends the game on a card that plays it again', async () => {
    const tab = await openMenu();
    const [x, y] = layout.menu.ExitButton;
    await tab.page.mouse.move(x, y);
    await tab.page.mouse.down();
    await sleep(1500);
    await tab.page.mouse.up();
    await tab.page.waitForFunction(() => !document.getElementById('closed').hidden, { timeout: 5000 });
    await tab.page.click('#again');
    await tab.page.waitForFunction(() => window.numberPathMenuFrame !== undefined, { timeout: 30000 });
    assert.deepEqual(tab.problems(false), []);
    await tab.close();
  });

  test('the menu\'s pictures, made on the first visit, are read back from the browser on the next', async () => {
    const tab = await openMenu();
    const first = await tab.waitForLine(/^info: Pictures of the first menu: /);
    assert.match(first.text, /: 0 read from the cache, [1-9]\d* made$/);
    // Copied into the browser's database once the page is idle: wait until every picture is there.
    await tab.page.waitForFunction(() => new Promise((resolve) => {
      const folder = '/numberpath-cache/numberpath/pictures';
      const made = FS.readdir(folder).filter((name) => name.endsWith('.pic')).length;
      const request = indexedDB.open('/numberpath-cache');
      request.onupgradeneeded = () => request.transaction.abort();  // not there yet: never made here
      request.onsuccess = () => {
        try {
          const keys = request.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => resolve(keys.result.filter((key) => key.endsWith('.pic')).length >= made);
          keys.onerror = () => resolve(false);
        } catch {
          resolve(false);
        }
        request.result.close();
      };
      request.onerror = () => resolve(false);
    }), { timeout: 15000, polling: 250 });
    const from = tab.lines.length;
    await tab.page.reload();
    const later = await tab.waitForLine(/^info: Pictures of the first menu: /, { from, timeout: 30000 });
    assert.match(later.text, /: [1-9]\d* read from the cache, 0 made$/);
    await tab.close();
  });

  // The settings panel opened and its sound switch tapped, then time for the write and its copy
  // into the browser's database.
  async function switchSoundOff(tab) {
    await tap(tab, layout.menu.SettingsButton);
    await sleep(800);
    await tap(tab, layout.menu.SoundSwitch);
    await sleep(800);
  }

  test('sound switched off stays off after a reload', async () => {
    const tab = await openMenu();
    await switchSoundOff(tab);
    const from = tab.lines.length;
    await tab.page.reload();
    await tab.waitForLine(/^info: Settings read: .*\bSound=0\b/, { from, timeout: 30000 });
    await tab.close();
  });

  // The game's own warnings (not the browser's notes on the page's use of its APIs).
  const gameWarnings = (tab, from) =>
    tab.lines.slice(from).filter((l) => l.type === 'warn' && /^warning: /.test(l.text)).map((l) => l.text);

  // The data folder's files as the browser's database keeps them (one database per folder, one
  // record per file, keyed by its path).
  async function storedFiles(tab, change) {
    return tab.page.evaluate((changeSource) => new Promise((resolve, reject) => {
      const opened = indexedDB.open('/numberpath');
      opened.onerror = () => reject(opened.error);
      opened.onsuccess = () => {
        const db = opened.result;
        const store = db.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
        const keys = store.getAllKeys();
        keys.onsuccess = () => {
          const edit = changeSource ? new Function('store', 'keys', changeSource) : () => {};
          edit(store, keys.result);
          store.transaction.oncomplete = () => { db.close(); resolve(keys.result); };
        };
      };
    }), change);
  }

  test('a damaged stored settings file is set aside with one warning, and the game starts with the defaults', async () => {
    const tab = await openMenu();
    await switchSoundOff(tab);
    // Bytes that are no settings at all, and no backup copy to take the values from.
    const before = await storedFiles(tab, `
      for (const key of keys) if (key.endsWith('.bak')) store.delete(key);
      const file = '/numberpath/settings.txt';
      const damaged = new Uint8Array([0, 159, 146, 150, 255, 10, 83, 111, 117, 0, 61, 0, 10]);
      store.get(file).onsuccess = (e) => store.put({ ...e.target.result, contents: damaged }, file);`);
    assert.ok(before.includes('/numberpath/settings.txt'), `the settings were stored: ${before.join(', ')}`);
    const from = tab.lines.length;
    await tab.page.reload();
    await tab.waitForLine(/^warning: Settings file '\/numberpath\/settings\.txt' .*moved it to '.*' and used the defaults/,
                          { from, timeout: 30000 });
    await tab.waitForLine(/^info: Settings read: \(none\)$/, { from });  // every key at its default
    await menuShown(tab);
    const warnings = gameWarnings(tab, from);
    assert.equal(warnings.length, 1, warnings.join('\n'));
    await sleep(800);
    const after = await storedFiles(tab);
    assert.ok(after.some((key) => /settings\.txt\.bad/.test(key)), `the damaged file is kept aside: ${after.join(', ')}`);
    await tap(tab, layout.menu.AdditionTwoButton);
    await waitForScreen(tab, 'Addition_2');
    assert.deepEqual(tab.problems(false), []);
    await tab.close();
  });

  test('when the browser cannot store the settings, the game plays on with one warning', async () => {
    const tab = await openPage(browser, layout.size);
    // The browser's database refuses every copy once the game is running.
    await tab.page.evaluateOnNewDocument(() => {
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (...args) {
        if (window.numberPathRefuseStore) throw new DOMException('refused by the test', 'QuotaExceededError');
        return transaction.apply(this, args);
      };
    });
    await tab.page.goto(server.url + '?seed=1');
    await menuShown(tab);
    await tab.page.evaluate(() => { window.numberPathRefuseStore = true; });
    const from = tab.lines.length;
    await tap(tab, layout.menu.SettingsButton);
    await sleep(800);
    await tap(tab, layout.menu.SoundSwitch);
    await tab.waitForLine(/^warning: the settings could not be stored in the browser; they are kept while the page stays open/,
                          { from });
    await sleep(600);
    await tap(tab, layout.menu.SoundSwitch);  // a second change: no second warning
    await sleep(800);
    const warnings = gameWarnings(tab, from);
    // The pictures' cache, refused too, says so once of its own.
    assert.deepEqual(warnings.filter((w) => !/^warning: the pictures could not be kept/.test(w)).length, 1, warnings.join('\n'));
    assert.deepEqual(tab.problems(false), []);
    await tab.close();
  });

  test('the menu looks as the desktop draws it at the same size', { skip: !fs.existsSync(native) && 'no desktop build' }, async () => {
    const file = path.join(os.tmpdir(), `numberpath-menu-${process.pid}.png`);
    execFileSync(native, ['--screenshot', file, '--screen', 'MainMenu', '--after', '4', '--seed', '1', '--window',
                          `${layout.size.width}x${layout.size.height}`],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
    const desktop = pixels.read(fs.readFileSync(file));
    fs.rmSync(file, { force: true });
    const tab = await openMenu();
    await sleep(4000);
    const shot = pixels.read(await tab.page.screenshot());
    const share = pixels.sameShare(desktop, shot, 24);
    assert.ok(share > 0.97, `only ${(share * 100).toFixed(1)}% of the pixels agree`);
    await tab.close();
  });

  test('after one visit it plays with the network cut', async () => {
    let own = await serve(sites.game);
    const tab = await openPage(browser, layout.size);
    await tab.page.goto(own.url + '?seed=1');
    await tab.page.waitForFunction(() => window.numberPathMenuFrame !== undefined, { timeout: 30000 });
    await tab.page.evaluate(() => navigator.serviceWorker.ready);
    await own.close();
    await tab.page.reload();
    await menuShown(tab);
    await tap(tab, layout.menu.AdditionTwoButton);
    await waitForScreen(tab, 'Addition_2');
    await tab.close();
  });
});
