// The folders the game keeps between visits live in the browser's database (IndexedDB), each in a
// database of its own: the data folder (the settings, told to the game by its command line) and
// the cache of rasterised pictures (told by XDG_CACHE_HOME, so that a later visit does not make
// them again). Both are mounted and filled before the game starts, and copied back when the game
// asks: the settings at once after every change, the pictures once the game has stopped writing
// new ones for a moment and the page is idle, so that copying never takes a frame's time.
// Run by the runtime before anything else (emcc --pre-js).
(function () {
  'use strict';
  var dataFolder = '/numberpath';
  var cacheFolder = '/numberpath-cache';
  var cacheQuiet = 500;  // ms without a new picture before the cache is copied
  Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir=' + dataFolder]);

  // One folder's copies: calls made while a copy runs are joined into one more copy after it; a
  // copy that fails warns once, and the next call tries again.
  function storedFolder(path, failure) {
    var copying = false;
    var again = false;
    var warned = false;
    function mount() { return FS.lookupPath(path).node.mount; }
    function copy() {
      if (copying) {
        again = true;
        return;
      }
      copying = true;
      IDBFS.syncfs(mount(), false, function (error) {
        copying = false;
        if (error && !warned) {
          warned = true;
          console.warn('warning: ' + failure + ' (' + error + ')');
        }
        if (again) {
          again = false;
          copy();
        }
      });
    }
    // Fills the folder with the files the page read ahead, as IDBFS itself would: folders before
    // the files in them (the database keeps them in that order), each with its mode and time, so
    // that the next copy finds them unchanged.
    function fill(files) {
      files.keys.forEach(function (key, i) {
        var entry = files.values[i];
        if (FS.isDir(entry['mode'])) FS.mkdirTree(key, entry['mode']);
        else FS.writeFile(key, entry['contents'], { canOwn: true });
        FS.chmod(key, entry['mode']);
        FS.utime(key, entry['timestamp'], entry['timestamp']);
      });
    }
    return {
      // Mounts the folder and fills it from the database, with what the page read ahead where it
      // did; `done(error)` once it is filled.
      open: function (done) {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
        var ahead = (Module['storedFolders'] || {})[path];
        if (!ahead) {
          IDBFS.syncfs(mount(), true, done);
          return;
        }
        ahead.then(function (files) {
          if (!files) {
            IDBFS.syncfs(mount(), true, done);
            return;
          }
          try {
            fill(files);
          } catch (error) {
            done(error);
            return;
          }
          done(null);
        });
      },
      copy: copy,
    };
  }

  var data = storedFolder(dataFolder, 'the settings could not be stored in the browser; they are kept while the page stays open');
  var cache = storedFolder(cacheFolder, 'the pictures could not be kept in the browser; they are made again at the next visit');

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    performance.mark('numberpath:folders');
    if (typeof ENV !== 'undefined') ENV['XDG_CACHE_HOME'] = cacheFolder;  // a program that reads no environment has none
    addRunDependency('data-folder');
    data.open(function (error) {
      if (error) {
        console.warn('warning: the stored settings could not be read from the browser (' + error +
                     '); the game starts with the defaults');
      }
      performance.mark('numberpath:settings-read');
      removeRunDependency('data-folder');
    });
    // The pictures are only a cache: without them the game makes them again, and says nothing.
    addRunDependency('picture-cache');
    cache.open(function () {
      performance.mark('numberpath:pictures-read');
      removeRunDependency('picture-cache');
    });
  });

  Module['persistDataFolder'] = data.copy;

  var cacheTimer = 0;
  Module['persistPictureFolder'] = function () {
    clearTimeout(cacheTimer);
    cacheTimer = setTimeout(function () {
      if (window.requestIdleCallback) window.requestIdleCallback(cache.copy, { timeout: 2000 });
      else cache.copy();
    }, cacheQuiet);
  };
})();
