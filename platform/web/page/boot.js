// Starts the game. The address and the browser's language give the page its language and title
// and the game its command line; the game's files are downloaded with the bar showing the bytes
// as they come; then the bar shows the start-up (compiling, the stored settings read, the first
// frame), and the game's first frame takes the loading screen away.
(function () {
  'use strict';
  var address = NumberPathAddress.read(location.search, navigator.language);
  address.warnings.forEach(function (text) { console.warn('warning: ' + text); });
  document.documentElement.lang = address.turkish ? 'tr' : 'en';
  var title = address.turkish ? 'Sayı Yolu' : 'Number Path';
  document.title = title;

  var loading = document.getElementById('loading');
  var bar = document.getElementById('progress');
  var fill = document.getElementById('progress-fill');
  var shown = 0;
  // Downloading fills the bar to 80%; compiling, reading the settings and the first frame the rest.
  function progress(fraction) {
    shown = Math.max(shown, Math.min(1, fraction));
    fill.style.transform = 'scaleX(' + shown + ')';
    bar.setAttribute('aria-valuenow', String(Math.round(shown * 100)));
  }
  function fail(why) {
    loading.classList.add('failed');
    console.error('The game could not start: ' + why);
  }

  // Downloads a file, telling `onBytes` of each piece as it comes; resolves with the response
  // whose body is that counted stream.
  function download(name, onBytes) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      if (!response.body || !window.TransformStream) return response;
      var counted = response.body.pipeThrough(new TransformStream({
        transform: function (chunk, controller) {
          onBytes(chunk.byteLength);
          controller.enqueue(chunk);
        }
      }));
      return new Response(counted, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
    });
  }

  // What the game keeps in the browser's database (stored_folders.js names the same folders), read
  // while the program downloads rather than after: one promise a folder, of its files as the
  // runtime's IDBFS keeps them ({ keys, values }; none on a first visit, whose database IDBFS makes
  // at its first copy), or of null to leave the reading to IDBFS (a database of another version,
  // or one that cannot be read here).
  function readStoredFolders(names) {
    var read = {};
    names.forEach(function (name) {
      read[name] = new Promise(function (resolve) {
        var request;
        try {
          request = indexedDB.open(name, 21);
        } catch (error) {
          resolve(null);
          return;
        }
        request.onupgradeneeded = function (event) {
          if (event.oldVersion === 0) resolve({ keys: [], values: [] });
          request.transaction.abort();
        };
        request.onerror = function (event) {
          event.preventDefault();
          resolve(null);
        };
        request.onsuccess = function () {
          var db = request.result;
          try {
            var store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
            var keys = store.getAllKeys();
            var values = store.getAll();
            values.onsuccess = function () { resolve({ keys: keys.result, values: values.result }); };
            values.onerror = keys.onerror = function (event) {
              event.preventDefault();
              resolve(null);
            };
          } catch (error) {
            resolve(null);
          }
          db.close();
        };
      });
    });
    return read;
  }
  var stored = window.indexedDB ? readStoredFolders(['/numberpath', '/numberpath-cache']) : {};

  // The program's files, all at once; the wasm is compiled while it downloads.
  function start(build) {
    var files = build.files;
    var total = 0;
    Object.keys(files).forEach(function (name) { total += files[name]; });
    var got = 0;
    function onBytes(count) {
      got += count;
      progress(0.8 * got / Math.max(total, 1));
    }
    var program = build.program;
    var script = download(program + '.js', onBytes).then(function (r) { return r.text(); });
    var wasm = download(program + '.wasm', onBytes).then(function (response) {
      if (WebAssembly.compileStreaming && /wasm/.test(response.headers.get('Content-Type'))) {
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    }).then(function (module) {
      performance.mark('numberpath:compiled');
      progress(0.85);
      return module;
    });
    var data = files[program + '.data'] === undefined ? Promise.resolve(null)
      : download(program + '.data', onBytes).then(function (r) { return r.arrayBuffer(); });
    // The runtime starts once its script and data are here; it waits for the compiled wasm itself.
    return Promise.all([script, data]).then(function (parts) {
      performance.mark('numberpath:downloaded');
      run(parts[0], wasm, parts[1]);
    });
  }

  function run(script, compiled, data) {
    var Module = window.Module = {
      arguments: address.args,
      storedFolders: stored,
      canvas: document.getElementById('canvas'),
      print: function (text) { console.log(text); },
      // The game's own lines are marked; anything else on stderr is a fault of the runtime.
      printErr: function (text) {
        if (/^warning: /.test(text)) console.warn(text);
        else if (/^info: /.test(text)) console.log(text);
        else console.error(text);
      },
      instantiateWasm: function (imports, done) {
        compiled.then(function (module) { return WebAssembly.instantiate(module, imports); })
          .then(function (instance) { done(instance); })
          .catch(function (error) { fail(String(error)); });
        return {};
      },
      getPreloadedPackage: function () { return data; },
      onRuntimeInitialized: function () {
        performance.mark('numberpath:runtime');
        progress(0.95);
      },
      onAbort: function (what) { fail(String(what)); },
      onScreen: function (name) {
        if (!loading.classList.contains('gone')) {
          document.title = title;  // SDL names the page after its window
          progress(1);
          window.numberPathFirstFrame = performance.now();
          performance.mark('numberpath:first-frame');
          loading.classList.add('gone');
          setTimeout(function () { loading.hidden = true; }, 400);
          Module.canvas.focus();
          setTimeout(keepOffline, 0);
        }
        if (name === 'MainMenu' && window.numberPathMenuFrame === undefined) window.numberPathMenuFrame = performance.now();
        (window.numberPathScreens = window.numberPathScreens || []).push(name);
        NumberPathBack.screen(name);
      },
      onQuit: function () {
        document.getElementById('closed').hidden = false;
      }
    };
    var element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    element.onerror = function () { fail('the game\'s script did not run'); };
    document.body.appendChild(element);
  }

  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // Kept for playing offline once the game runs, so the worker's copying never slows the start.
  function keepOffline() {
    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('warning: the game cannot be kept for playing offline (' + error + ')');
      });
    }
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  }

  // The build's files and sizes are written into the page when the site is put together.
  var build;
  try {
    build = JSON.parse(document.getElementById('build').textContent);
  } catch (error) {
    fail('the page names no build (' + error + ')');
    return;
  }
  start(build).catch(function (error) { fail(String(error)); });
})();
