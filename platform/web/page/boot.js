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

  // Downloads every file of `sizes` at once; `onBytes` hears of each chunk.
  function download(name, onBytes) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) { onBytes(buffer.byteLength); return buffer; });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var length = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          length += step.value.byteLength;
          onBytes(step.value.byteLength);
          return next();
        });
      }
      return next().then(function () {
        var whole = new Uint8Array(length);
        var at = 0;
        chunks.forEach(function (chunk) { whole.set(chunk, at); at += chunk.byteLength; });
        return whole.buffer;
      });
    });
  }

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
    var wanted = [program + '.js', program + '.wasm'];
    if (files[program + '.data'] !== undefined) wanted.push(program + '.data');
    return Promise.all(wanted.map(function (name) { return download(name, onBytes); })).then(function (parts) {
      var compiled = WebAssembly.compile(parts[1]).then(function (module) {
        progress(0.88);
        return module;
      });
      run(parts[0], compiled, parts[2] || null);
    });
  }

  function run(script, compiled, data) {
    var Module = window.Module = {
      arguments: address.args,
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
      onRuntimeInitialized: function () { progress(0.95); },
      onAbort: function (what) { fail(String(what)); },
      onScreen: function (name) {
        if (!loading.classList.contains('gone')) {
          document.title = title;  // SDL names the page after its window
          progress(1);
          window.numberPathFirstFrame = performance.now();
          loading.classList.add('gone');
          setTimeout(function () { loading.hidden = true; }, 400);
          Module.canvas.focus();
        }
        if (name === 'MainMenu' && window.numberPathMenuFrame === undefined) window.numberPathMenuFrame = performance.now();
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

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('warning: the game cannot be kept for playing offline (' + error + ')');
    });
  }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  fetch('build.json').then(function (response) {
    if (!response.ok) throw new Error('build.json: HTTP ' + response.status);
    return response.json();
  }).then(start).catch(function (error) { fail(String(error)); });
})();
