// Where the browser build put its sites (scripts/build-web.sh), and a copy of one to change.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const build = path.resolve(process.env.NUMBERPATH_WEB_BUILD || path.join(__dirname, '..', '..', '..', 'build-web'));
const sites = {
  game: path.join(build, 'site'),
  page: path.join(build, 'bench-site', 'page'),  // the bare SDL2 program inside the game's page
  bare: path.join(build, 'bench-site', 'bare'),  // the bare SDL2 program on a page of its own
};

function present(site) { return fs.existsSync(path.join(site, 'index.html')); }

// A throw-away copy of a site, for tests that change its files.
function copyOf(site) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'numberpath-site-'));
  fs.cpSync(site, folder, { recursive: true });
  return folder;
}

module.exports = { sites, present, copyOf };
