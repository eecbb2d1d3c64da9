// The game's data folder lives in the browser's database (IndexedDB): it is mounted and filled
// before the game starts, and copied back whenever the game asks (after every change it makes).
// Run by the runtime before anything else (emcc --pre-js); the game is told the folder by its
// command line.
(function () {
  'use strict';
  var folder = '/numberpath';
  Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir=' + folder]);
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('data-folder');
    FS.syncfs(true, function (error) {
      if (error) {
        console.warn('warning: the stored settings could not be read from the browser (' + error +
                     '); the game starts with the defaults');
      }
      removeRunDependency('data-folder');
    });
  });

  var copying = false;
  var again = false;
  var warned = false;
  Module['persistDataFolder'] = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error && !warned) {
        warned = true;
        console.warn('warning: the settings could not be stored in the browser (' + error +
                     '); they are kept while the page stays open');
      }
      if (again) {
        again = false;
        Module['persistDataFolder']();
      }
    });
  };
})();
