// The page around the game's WebAssembly: the store in IndexedDB (IDBFS under /save), loaded
// before the first frame and committed after each save; the page's options from its address; the
// vibration helper; files in and out (recordings and ghosts); the service worker that keeps the
// game playable offline.
'use strict';
(function () {
  const notice = document.getElementById('notice');
  let noticeTimer = 0;
  function say(text, seconds) {
    clearTimeout(noticeTimer);
    notice.textContent = text;
    notice.style.display = 'block';
    if (seconds) noticeTimer = setTimeout(function () { notice.style.display = 'none'; }, seconds * 1000);
  }

  // A recording handed to the page waits in the tab's session storage for the reload that replays
  // it (a running game cannot start another run): the address ?replay takes it from there.
  const kReplayItem = 'highline-replay';
  const kReplayFile = '/replay/recording.script';
  let replayText = null;
  if (new URLSearchParams(location.search).has('replay')) {
    try { replayText = sessionStorage.getItem(kReplayItem); sessionStorage.removeItem(kReplayItem); } catch (e) { replayText = null; }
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
    if (replayText !== null) args.push('--script', kReplayFile);
    return args;
  }

  const commandLine = window.highlineCommandLine || null;
  const traceLines = [];
  const state = { storeRefused: null, saves: 0, saveErrors: 0, frames: 0, frameTimes: [], firstFrameAt: 0,
                  links: [], vibrations: [], downloads: [], exitCode: null, traceLines: traceLines,
                  replaying: replayText !== null };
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

  // A file the game hands the player (a recording, a ghost): a download of its bytes.
  function offerFile(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    state.downloads.push(name);
  }

  // A file dropped on the canvas or chosen with the page's button: a recording replays (after a
  // reload), anything else is offered to the game as a ghost, which says whether it took it.
  const kRecordingMagic = '# highline recording';
  function takeFile(file) {
    file.arrayBuffer().then(function (buffer) {
      const bytes = new Uint8Array(buffer);
      const head = new TextDecoder().decode(bytes.subarray(0, kRecordingMagic.length));
      if (head === kRecordingMagic) {
        try {
          sessionStorage.setItem(kReplayItem, new TextDecoder().decode(bytes));
        } catch (e) {
          say('The recording ' + file.name + ' is too large for this browser to replay (' + (e.message || e) + ').', 6);
          return;
        }
        commit();
        location.search = '?replay';
        return;
      }
      if (!state.frames) { say('The game is still loading: try again in a moment.', 4); return; }
      const at = _malloc(bytes.length || 1);
      HEAPU8.set(bytes, at);
      const said = ccall('hl_page_take_ghost', 'string', ['string', 'number', 'number'], [file.name, at, bytes.length]);
      _free(at);
      say(said, 6);
    }, function (e) { say('The file ' + file.name + ' could not be read (' + (e.message || e) + ').', 6); });
  }
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('dragover', function (e) { e.preventDefault(); e.dataTransfer.dropEffect = 'copy'; });
  canvas.addEventListener('drop', function (e) {
    e.preventDefault();
    for (const file of e.dataTransfer.files) takeFile(file);
  });
  const picker = document.getElementById('open-file');
  picker.addEventListener('change', function () {
    for (const file of picker.files) takeFile(file);
    picker.value = '';
  });
  document.getElementById('save-replay').addEventListener('click', function () {
    if (state.frames) ccall('hl_page_offer_replay', null, [], []);
  });
  document.getElementById('save-ghost').addEventListener('click', function () {
    if (!state.frames) return;
    if (ccall('hl_page_offer_days_best', 'number', [], []) === 0) say('No daily run today yet: there is no ghost to save.', 4);
  });

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: commandLine ? commandLine.args : pageArguments(),
    hlFixedSteps: commandLine ? commandLine.fixedSteps || 0 : window.highlineFixedSteps || 0,
    hlReplaying: replayText !== null,
    hlOfferFile: offerFile,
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
      if (replayText !== null) {
        FS.mkdirTree('/replay');
        FS.writeFile(kReplayFile, replayText);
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
