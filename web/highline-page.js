// The page around the game's WebAssembly: the store in IndexedDB (IDBFS under /save), loaded
// before the first frame and committed after each save; the page's options from its address; the
// vibration helper; the service worker that keeps the game playable offline.
'use strict';
(function () {
  const notice = document.getElementById('notice');
  function say(text) {
    notice.textContent = text;
    notice.style.display = 'block';
  }

  // The address may choose a few things for a demonstration or a test: the autoplay hand, the
  // seed, a fresh store, the trace on the console. Nothing else of the command line is taken from
  // it (no file names). A test harness may hand a whole headless command line and its input files
  // through window.highlineCommandLine before the page loads.
  function pageArguments() {
    const query = new URLSearchParams(location.search);
    const args = [];
    if (query.has('autoplay')) args.push(query.get('autoplay') === 'fail' ? '--autoplay=fail' : '--autoplay');
    const seed = query.get('seed');
    if (seed !== null && /^[0-9]{1,10}$/.test(seed)) args.push('--seed', seed);
    if (query.has('fresh')) args.push('--fresh');
    if (query.has('trace')) args.push('--trace', '-');
    return args;
  }

  const commandLine = window.highlineCommandLine || null;
  const traceLines = [];
  const state = { storeRefused: null, saves: 0, saveErrors: 0, frames: 0, frameTimes: [], firstFrameAt: 0,
                  links: [], vibrations: [], exitCode: null, traceLines: traceLines };
  window.highline = state;

  // A signature of the store's files: a save changes a file's time or size, or adds or removes one.
  function storeSignature() {
    const parts = [];
    (function walk(path) {
      let names;
      try { names = FS.readdir(path); } catch (e) { return; }
      for (const name of names) {
        if (name === '.' || name === '..') continue;
        const child = path + '/' + name;
        const stat = FS.stat(child);
        if (FS.isDir(stat.mode)) walk(child);
        else parts.push(child + ':' + stat.size + ':' + stat.mtime.getTime());
      }
    })('/save');
    return parts.join('|');
  }

  // Each save goes to IndexedDB in one FS.syncfs (one transaction: the old store or the new one,
  // never a mix); a save made while one is on its way goes in the next.
  let committed = '';
  let syncing = false;
  let again = false;
  function commit() {
    if (state.storeRefused !== null || (commandLine && commandLine.args[0] === '--headless')) return;
    if (syncing) { again = true; return; }
    const signature = storeSignature();
    if (signature === committed) return;
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        state.saveErrors++;
        say('Your progress could not be saved: the browser refused the storage (' + (error.message || error) + ').');
      } else {
        committed = signature;
        state.saves++;
      }
      if (again) { again = false; commit(); }
    });
  }
  setInterval(commit, 250);
  document.addEventListener('visibilitychange', function () { if (document.hidden) commit(); });
  window.addEventListener('pagehide', commit);

  // The engine's patterns begin with a pause, as a phone's do; the browser's begin with a buzz.
  let vibrationTimer = 0;
  function vibrate(steps, repeat) {
    clearTimeout(vibrationTimer);
    state.vibrations.push({ steps: steps.slice(), repeat: repeat });
    if (steps.length === 0) { navigator.vibrate(0); return; }
    const browser = steps[0] > 0 ? [0].concat(steps) : steps.slice(1);
    navigator.vibrate(browser);
    if (repeat >= 0 && repeat < steps.length) {
      const total = steps.reduce(function (a, b) { return a + b; }, 0);
      vibrationTimer = setTimeout(function () { vibrate(steps.slice(repeat), 0); }, total);
    }
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: commandLine ? commandLine.args : pageArguments(),
    hlFixedSteps: commandLine ? commandLine.fixedSteps || 0 : 0,
    print: function (line) { traceLines.push(line); if (!commandLine && state.echo) console.log(line); },
    printErr: function (line) { console.warn(line); },
    hlVibrate: vibrate,
    hlOnLink: function (url) { state.links.push(url); },
    hlFrameDone: function (runTime, busy) {
      if (state.frames++ === 0) {
        state.firstFrameAt = performance.now();
        document.getElementById('loading').style.display = 'none';
      }
      if (state.frameTimes.length < 100000) state.frameTimes.push(busy);
    },
    hlExited: function (code) { state.exitCode = code; },
    preRun: [function () {
      if (commandLine) {
        // A harness's run: its files in memory; a headless one keeps nothing.
        for (const [path, text] of Object.entries(commandLine.files || {})) {
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
          FS.writeFile(path, text);
        }
        if (commandLine.args[0] === '--headless') return;
      }
      FS.mkdir('/save');  // the program keeps its data and state folders here
      let refused = null;
      try {
        if (!window.indexedDB) refused = 'no IndexedDB';
      } catch (e) {
        refused = String(e);
      }
      if (refused === null) FS.mount(IDBFS, {}, '/save');
      addRunDependency('highline-store');
      function ready(error) {
        if (error) refused = String(error.message || error);
        state.storeRefused = refused;
        Module.hlStoreRefused = refused !== null;
        if (refused !== null) {
          say('This browser refuses to store the game (' + refused + '): it plays with the default settings, and nothing is kept.');
        }
        committed = refused === null ? storeSignature() : '';
        removeRunDependency('highline-store');
      }
      if (refused !== null) { ready(null); return; }
      FS.syncfs(true, ready);
    }],
  };

  if ('serviceWorker' in navigator && !commandLine && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('no offline copy: ' + e); });
    });
  }
})();
