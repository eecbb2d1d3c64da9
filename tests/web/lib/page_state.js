// What the game's page shows, read inside the page.
'use strict';

// Resolves once the loading screen is gone (the program's first frame is on the canvas).
async function waitForFirstFrame(tab, timeout = 20000) {
  await tab.page.waitForFunction(() => window.numberPathFirstFrame !== undefined, { timeout });
}

async function canvasState(tab) {
  return tab.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { cssWidth: box.width, cssHeight: box.height, width: canvas.width, height: canvas.height,
             innerWidth: window.innerWidth, innerHeight: window.innerHeight, ratio: window.devicePixelRatio };
  });
}

// Whether an element of the page is shown (laid out and not hidden).
async function shown(tab, id) {
  return tab.page.evaluate((name) => {
    const element = document.getElementById(name);
    return !!element && !element.hidden && getComputedStyle(element).display !== 'none';
  }, id);
}

module.exports = { waitForFirstFrame, canvasState, shown };
