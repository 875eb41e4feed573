// The browser build's tests: the headless runner in node and the page in headless Chromium
// (Debian's, found on PATH, driven by playwright-core). Each test prints "ok" or "FAIL" with its
// name; the last line is "N passed, N failed", and the exit code is 1 when any failed.
//
//   node tests/web/run.mjs --site build/web/site --node build/web/highline_node.js \
//        --desktop build/default/highline [--shots DIR] [--only PATTERN] [--figures FILE]
import { spawnSync, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const argv = process.argv.slice(2);
const opt = (name, fallback) => { const i = argv.indexOf(name); return i >= 0 ? argv[i + 1] : fallback; };
const site = path.resolve(opt('--site', 'build/web/site'));
const nodeRunner = path.resolve(opt('--node', 'build/web/highline_node.js'));
const desktop = path.resolve(opt('--desktop', 'build/default/highline'));
const shots = opt('--shots', '');
const only = opt('--only', '');
const figuresFile = opt('--figures', '');
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

// --- the game's command line, on the desktop and in node -----------------------------------------

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'highline-web-'));
const demoScript = fs.readFileSync(path.join(source, 'scripts/demo.script'), 'utf8');
const zipRemote = fs.readFileSync(path.join(source, 'scripts/zipline-remote.json'), 'utf8');
fs.writeFileSync(path.join(scratch, 'demo.script'), demoScript);
fs.writeFileSync(path.join(scratch, 'zipline-remote.json'), zipRemote);

// The runs whose traces every build must give alike (names of files are relative to the scratch
// folder, which the page gets as /run).
const runs = {
  demo: ['--seconds', '20', '--script', 'demo.script', '--seed', '3'],
  'slackline-win': ['--autoplay', '--seed', '1'],
  'slackline-fall': ['--autoplay=fail', '--seed', '2'],
  'zipline-win': ['--autoplay', '--seed', '7', '--remote-config', 'zipline-remote.json'],
};

function runTrace(command, args) {
  const prefs = path.join(scratch, `prefs-${Math.random().toString(36).slice(2)}`);
  const result = spawnSync(command[0], [...command.slice(1), '--headless', '--fresh', '--prefs', prefs, ...args, '--trace', '-'],
    { cwd: scratch, encoding: 'utf8', maxBuffer: 256 << 20 });
  return { code: result.status, trace: result.stdout, err: result.stderr };
}
const desktopTraces = {};
function desktopTrace(name) {
  if (!desktopTraces[name]) desktopTraces[name] = runTrace([desktop], runs[name]);
  return desktopTraces[name];
}

// --- the site, served on the loopback -------------------------------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  let file = path.normalize(path.join(site, decodeURIComponent(url.pathname)));
  if (!file.startsWith(site)) { res.writeHead(403); res.end(); return; }
  if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
  fs.readFile(file, (error, data) => {
    if (error) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH: scripts/deps.sh web installs it');
}
const chromiumArgs = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--use-gl=angle', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run',
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) chromiumArgs.push('--no-sandbox');  // Chromium refuses to start as root otherwise
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs });

const viewport = { width: 540, height: 960 };
async function newPage({ commandLine = null, touch = false, context = null, init = null } = {}) {
  const ctx = context || await browser.newContext({ viewport, hasTouch: touch, isMobile: touch, deviceScaleFactor: 1 });
  const page = await ctx.newPage();
  page.on('pageerror', (e) => console.log(`    page error: ${e.message}`));
  if (init) await page.addInitScript(init);
  if (commandLine) await page.addInitScript((c) => { window.highlineCommandLine = c; }, commandLine);
  return { ctx, page };
}
const files = (names) => Object.fromEntries(names.map((n) => [`/run/${n}`, fs.readFileSync(path.join(scratch, n), 'utf8')]));
const onRun = (args) => args.map((a) => (fs.existsSync(path.join(scratch, a)) && !a.startsWith('-') ? `/run/${a}` : a));
const runFiles = (args) => files(args.filter((a) => !a.startsWith('-') && fs.existsSync(path.join(scratch, a))));

async function waitFor(page, predicate, arg, seconds) {
  await page.waitForFunction(predicate, arg, { timeout: seconds * 1000, polling: 200 });
}
const traceOf = (page) => page.evaluate(() => window.highline.traceLines.join('\n'));
const events = async (page) => (await traceOf(page)).split('\n').filter(Boolean).map((l) => { try { return JSON.parse(l); } catch { return {}; } });

// --- the tests ------------------------------------------------------------------------------------

const tests = [];
const test = (name, body) => tests.push({ name, body });
const figures = {};

function sameTrace(a, b, what) {
  if (a === b) return;
  const x = a.split('\n'), y = b.split('\n');
  let i = 0;
  while (i < x.length && x[i] === y[i]) ++i;
  throw new Error(`${what}: traces differ from line ${i + 1} (${x.length} and ${y.length} lines)\n      ${x[i]}\n      ${y[i]}`);
}

test('node runner gives the desktop trace for the reference runs', async () => {
  for (const name of Object.keys(runs)) {
    const ours = runTrace(['node', '--no-experimental-fetch', nodeRunner], runs[name]);
    const theirs = desktopTrace(name);
    if (ours.code !== theirs.code) throw new Error(`${name}: exit ${ours.code}, desktop ${theirs.code}: ${ours.err}`);
    if (theirs.trace.length < 1000) throw new Error(`${name}: the desktop trace is short: ${theirs.err}`);
    sameTrace(ours.trace, theirs.trace, name);
  }
});

test('page headless run gives the desktop trace', async () => {
  for (const name of ['demo', 'zipline-win']) {
    const args = ['--headless', '--fresh', '--prefs', '/run/prefs', ...onRun(runs[name]), '--trace', '-'];
    const { ctx, page } = await newPage({ commandLine: { args, files: runFiles(runs[name]) } });
    await page.goto(`${origin}/`);
    await waitFor(page, () => window.highline && window.highline.exitCode !== null, null, 120);
    const trace = await traceOf(page);
    await ctx.close();
    if (trace.length < 10000) throw new Error(`${name}: a short trace from the page (${trace.length} bytes)`);
    sameTrace(trace + '\n', desktopTrace(name).trace, name);
  }
});

// A page run of the game with graphics, with options a harness hands in.
// `fixedSteps`: each of the page's pictures follows that many steps of the fixed frame time, so
// that a whole run takes seconds, not its minute of game time.
async function playPage(args, names = [], extra = {}, fixedSteps = 0) {
  return newPage({ commandLine: { args: [...onRun(args), '--trace', '-'], files: files(names), fixedSteps }, ...extra });
}

test('autoplay wins each mini-game in the page', async () => {
  const games = [
    { name: 'SlackLine', args: ['--autoplay', '--seed', '1', '--fresh'], names: [] },
    { name: 'Zipline', args: ['--autoplay', '--seed', '7', '--fresh', '--remote-config', 'zipline-remote.json'], names: ['zipline-remote.json'] },
  ];
  const pages = await Promise.all(games.map((g) => playPage(g.args, g.names, {}, 40)));
  await Promise.all(pages.map(({ page }) => page.goto(`${origin}/`)));
  if (shots) {
    // The walker a third of the way across, for the README.
    await waitFor(pages[0].page, () => window.highline.traceLines.some((l) => {
      const m = /"who":"walker","progress":([0-9.]+)/.exec(l);
      return m && Number(m[1]) > 0.33;
    }), null, 120);
    await pages[0].page.screenshot({ path: path.join(shots, 'web-slackline.png') });
  }
  await Promise.all(pages.map(({ page }, i) => waitFor(page, (game) => window.highline.traceLines.some((l) =>
    l.includes('"status":"Complete"') && l.includes(game)), games[i].name, 120)));
  for (let i = 0; i < games.length; ++i) {
    const evs = await events(pages[i].page);
    if (!evs.some((e) => e.ev === 'show' && e.obj === 'LevelCompleteScreen')) throw new Error(`${games[i].name}: no end screen`);
    if (shots) await pages[i].page.screenshot({ path: path.join(shots, `web-${games[i].name.toLowerCase()}-win.png`) });
    await pages[i].ctx.close();
  }
});

fs.writeFileSync(path.join(scratch, 'play.script'), '0.5 click PlayButton\n');

// Touches through the DevTools protocol, as a phone's screen sends them.
async function drag(page, from, to, steps) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await page.waitForTimeout(30);
  }
  return { cdp, end: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }) };
}

test('a touch drag leans the walker', async () => {
  const leans = {};
  for (const direction of [-1, 1]) {
    const { ctx, page } = await playPage(['--scene', '2', '--fresh', '--script', 'play.script'], ['play.script'], { touch: true });
    await page.goto(`${origin}/`);
    // The walker takes the rope: from then on a drag leans it.
    await waitFor(page, () => window.highline.traceLines.some((l) => l.includes('"who":"walker"') && l.includes('"stable":true')), null, 60);
    const start = (await events(page)).length;
    const held = await drag(page, { x: 270, y: 700 }, { x: 270 + direction * 120, y: 700 }, 10);
    await page.waitForTimeout(1200);
    await held.end();
    const rolls = (await events(page)).slice(start).filter((e) => e.ev === 'state' && e.who === 'walker').map((e) => e.roll);
    await ctx.close();
    if (rolls.length < 3) throw new Error('no walker states while dragging');
    leans[direction] = rolls.reduce((a, b) => a + b, 0) / rolls.length;
  }
  // The rope sways the walker by itself as well; a drag to the right rolls it clearly further to
  // the right (a lower roll) than the same drag to the left.
  if (!(leans[1] < leans[-1] - 5)) {
    throw new Error(`a drag each way leans the walker each way: mean roll ${leans[-1]} (left) and ${leans[1]} (right)`);
  }
});

test('preferences and a record survive a reload', async () => {
  const ctx = await browser.newContext({ viewport });
  // The first load plays a fast autoplay win into the page's own store; the reload is the plain page.
  const { page } = await newPage({ context: ctx, init: () => {
    if (sessionStorage.getItem('highline-reloaded')) return;
    sessionStorage.setItem('highline-reloaded', '1');
    window.highlineCommandLine = { args: ['--autoplay', '--seed', '1', '--trace', '-'], files: {}, fixedSteps: 40 };
  } });
  await page.goto(`${origin}/`);
  await waitFor(page, () => window.highline.traceLines.some((l) => l.includes('"status":"Complete"')), null, 120);
  // The end screen's record is written, then committed to IndexedDB.
  await waitFor(page, () => window.highline.saves > 0 && !window.highline.saveErrors, null, 30);
  const before = await page.evaluate(() => { const s = window.highline.saves; return new Promise((r) => setTimeout(() => r(s), 1500)); });
  const store = await page.evaluate(() => {
    const out = {};
    (function walk(p) { for (const n of FS.readdir(p)) { if (n === '.' || n === '..') continue; const c = p + '/' + n;
      if (FS.isDir(FS.stat(c).mode)) walk(c); else out[c] = FS.readFile(c, { encoding: 'utf8' }); } })('/save');
    return out;
  });
  await page.reload();
  await waitFor(page, () => window.highline && window.highline.frames > 10, null, 60);
  const after = await page.evaluate(() => {
    const out = {};
    (function walk(p) { for (const n of FS.readdir(p)) { if (n === '.' || n === '..') continue; const c = p + '/' + n;
      if (FS.isDir(FS.stat(c).mode)) walk(c); else out[c] = FS.readFile(c, { encoding: 'utf8' }); } })('/save');
    return out;
  });
  await ctx.close();
  const prefs = Object.keys(store).filter((f) => /\/prefs\.json$/.test(f));
  if (prefs.length === 0 || before < 1) throw new Error(`no preference file saved: ${Object.keys(store).join(', ')}`);
  for (const f of prefs) {
    if (after[f] !== store[f]) throw new Error(`${f} did not come back as it was saved`);
  }
  // The terms accepted (a preference) and the win's records, as the reloaded page read them.
  const stored = JSON.parse(after[prefs[0]]);
  if (stored.ints?.PP !== 1 || !(stored.ints?.BestSlackLineLevel >= 1) || !(stored.floats?.FastestCrossing > 0)) {
    throw new Error(`the reloaded store lacks the accepted terms or the records: ${after[prefs[0]]}`);
  }
});

test('a hidden page pauses the run, and it stays paused', async () => {
  const { ctx, page } = await playPage(['--scene', '2', '--fresh', '--script', 'play.script'], ['play.script']);
  await page.goto(`${origin}/`);
  await waitFor(page, () => window.highline.traceLines.some((l) => l.includes('"obj":"GamePlayScreen"')), null, 60);
  await page.waitForTimeout(1000);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(500);
  await setHidden(false);
  await page.waitForTimeout(2500);
  const evs = await events(page);
  await ctx.close();
  const pause = evs.findIndex((e) => e.ev === 'pause' && e.cause === 'focus');
  if (pause < 0) throw new Error('no pause when the page was hidden');
  if (evs.slice(pause).some((e) => e.ev === 'resume')) throw new Error('the run resumed by itself');
});

test('the canvas is drawn', async () => {
  const { ctx, page } = await newPage();
  await page.goto(`${origin}/?seed=1`);
  await waitFor(page, () => window.highline && window.highline.frames > 120, null, 60);
  figures.firstFrameMs = await page.evaluate(() => window.highline.firstFrameAt);
  const png = await page.locator('#canvas').screenshot();
  const stats = await page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width; c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let sum = 0, sum2 = 0; const colours = new Set();
    for (let i = 0; i < d.length; i += 4) {
      const l = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
      sum += l; sum2 += l * l; colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    }
    const n = d.length / 4, mean = sum / n;
    return { width: c.width, height: c.height, mean, sd: Math.sqrt(sum2 / n - mean * mean), colours: colours.size };
  }, png.toString('base64'));
  if (shots) fs.writeFileSync(path.join(shots, 'web-splash.png'), png);
  await ctx.close();
  if (stats.width !== 540 || stats.height !== 960) throw new Error(`canvas ${stats.width}x${stats.height}, not 540x960`);
  if (stats.sd < 10 || stats.colours < 20) throw new Error(`a flat picture: ${JSON.stringify(stats)}`);
});

test('the terms page opens in a new tab from the click', async () => {
  const { ctx, page } = await newPage();
  await page.goto(`${origin}/?fresh`);
  await waitFor(page, () => window.highline && window.highline.frames > 60, null, 60);
  // The splash's "Terms of use" button, a little above the middle of the portrait screen.
  const opened = ctx.waitForEvent('page', { timeout: 10000 });
  await page.mouse.click(270, 540);
  const tab = await opened;
  const links = await page.evaluate(() => window.highline.links);
  await ctx.close();
  if (links.length !== 1 || !/^https?:\/\//.test(links[0])) throw new Error(`links asked for: ${JSON.stringify(links)}`);
  if (!tab) throw new Error('no tab opened');
});

test('a refused store is said on screen and the game plays on', async () => {
  const { ctx, page } = await newPage({ init: () => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => ({ open() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); } }) });
  } });
  await page.goto(`${origin}/`);
  await waitFor(page, () => window.highline && window.highline.frames > 60, null, 60);
  const shown = await page.locator('#notice').innerText();
  const refused = await page.evaluate(() => window.highline.storeRefused);
  await ctx.close();
  if (!refused || !/refuses to store/.test(shown)) throw new Error(`no word of the refused store: "${shown}"`);
});

test('the game starts offline after a first visit', async () => {
  const ctx = await browser.newContext({ viewport });
  const { page } = await newPage({ context: ctx });
  await page.goto(`${origin}/`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => window.highline && window.highline.frames > 10, null, 60);
  await ctx.setOffline(true);
  server.closeAllConnections?.();
  await page.reload();
  await waitFor(page, () => window.highline && window.highline.frames > 30, null, 60);
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  await ctx.close();
  if (!controlled) throw new Error('the page was not served by its service worker');
});

// --- files in and out of the page: recordings and ghosts ----------------------------------------

// Runs the desktop binary with a data folder of its own; returns its exit code and output.
function desktopRun(args, home) {
  const env = { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, 'data'), XDG_STATE_HOME: path.join(home, 'state') };
  const result = spawnSync(desktop, args, { cwd: scratch, encoding: 'utf8', env, maxBuffer: 256 << 20 });
  return { code: result.status, out: result.stdout, err: result.stderr };
}
const replayedWhole = (err) => /matched its recording at every check/.test(err) && !/no longer plays/.test(err);

test('a recording saved in the page with F5 replays on the desktop', async () => {
  const { ctx, page } = await playPage(['--autoplay', '--seed', '1', '--fresh'], [], {}, 40);
  await page.goto(`${origin}/`);
  await waitFor(page, () => window.highline.traceLines.some((l) => l.includes('"who":"walker"') && l.includes('"stable":true')), null, 60);
  const download = page.waitForEvent('download', { timeout: 10000 });
  await page.keyboard.press('F5');
  const file = path.join(scratch, 'page-recording.script');
  const saved = await download;
  await saved.saveAs(file);
  await ctx.close();
  if (!/^replay-\d{8}-\d{6}\.script$/.test(saved.suggestedFilename())) throw new Error(`named ${saved.suggestedFilename()}`);
  const text = fs.readFileSync(file, 'utf8');
  if (!text.startsWith('# highline recording') || !/# check /.test(text)) throw new Error(`not a recording with checks: ${text.slice(0, 200)}`);
  const home = fs.mkdtempSync(path.join(scratch, 'home-'));
  const replay = desktopRun(['--headless', '--script', file, '--trace', '-'], home);
  if (replay.code !== 0 || !replayedWhole(replay.err)) throw new Error(`the desktop's replay: exit ${replay.code}: ${replay.err}`);
});

test('a desktop recording replays in node and in the page alike', async () => {
  const home = fs.mkdtempSync(path.join(scratch, 'home-'));
  const file = path.join(scratch, 'desktop-recording.script');
  const made = desktopRun(['--headless', '--fresh', '--prefs', path.join(home, 'prefs'), '--autoplay', '--seed', '2', '--seconds', '10', '--record', file], home);
  if (made.code !== 0) throw new Error(`recording on the desktop: exit ${made.code}: ${made.err}`);
  const theirs = desktopRun(['--headless', '--script', file, '--trace', '-'], home);
  const ours = runTrace(['node', '--no-experimental-fetch', nodeRunner], ['--script', 'desktop-recording.script']);
  if (theirs.code !== 0 || ours.code !== 0 || !replayedWhole(ours.err)) throw new Error(`replays: desktop ${theirs.code}, node ${ours.code}: ${ours.err}`);
  sameTrace(ours.trace, theirs.out, 'the replay in node');
  // In the page: the recording chosen with the page's button replays after the page reloads, and
  // matches every check.
  const { ctx, page } = await newPage({ init: () => { window.highlineFixedSteps = 40; } });
  const warnings = [];
  page.on('console', (m) => warnings.push(m.text()));
  await page.goto(`${origin}/?fresh`);
  await waitFor(page, () => window.highline && window.highline.frames > 5, null, 60);
  await page.setInputFiles('#open-file', file);
  await page.waitForURL(/\?replay$/, { timeout: 10000 });
  await waitFor(page, () => window.highline && window.highline.replaying && window.highline.frames > 0, null, 60);
  const deadline = Date.now() + 60000;
  while (!warnings.some((w) => /replay: /.test(w)) && Date.now() < deadline) await page.waitForTimeout(200);
  await ctx.close();
  const said = warnings.filter((w) => /replay: /.test(w)).join('\n');
  if (!replayedWhole(said)) throw new Error(`the page's replay: ${said || 'said nothing'}`);
});

test('a ghost uploaded in the page races; a foreign file is refused on screen', async () => {
  const home = fs.mkdtempSync(path.join(scratch, 'home-'));
  const made = desktopRun(['--headless', '--prefs', path.join(home, 'prefs'), '--autoplay', '--daily', '--seed', '1'], home);
  const ghost = fs.readdirSync(home, { recursive: true }).find((f) => /ghost-.*-slackline\.ghost$/.test(f));
  if (made.code !== 0 || !ghost) throw new Error(`no daily ghost from the desktop: exit ${made.code}: ${made.err}`);
  fs.writeFileSync(path.join(scratch, 'foreign.ghost'), '\x7fELF\x02\x01\x01 not a ghost');
  const { ctx, page } = await newPage();
  await page.goto(`${origin}/?fresh`);
  await waitFor(page, () => window.highline && window.highline.frames > 5, null, 60);
  const shown = async (file) => {
    await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
    await page.setInputFiles('#open-file', file);
    await waitFor(page, () => document.getElementById('notice').textContent !== '', null, 10);
    return page.locator('#notice').innerText();
  };
  const taken = await shown(path.join(home, ghost));
  const refused = await shown(path.join(scratch, 'foreign.ghost'));
  // No daily run in this store yet: the ghost button says so rather than offering nothing.
  await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
  await page.click('#save-ghost');
  await waitFor(page, () => document.getElementById('notice').textContent !== '', null, 10);
  const none = await page.locator('#notice').innerText();
  const downloads = await page.evaluate(() => window.highline.downloads);
  await ctx.close();
  if (!/Ghost loaded/.test(taken)) throw new Error(`the desktop's ghost was not taken: "${taken}"`);
  if (!/foreign\.ghost is refused: .*no ghost file/.test(refused)) throw new Error(`a foreign file: "${refused}"`);
  if (!/no ghost to save/.test(none) || downloads.length !== 0) throw new Error(`the ghost button: "${none}", ${downloads}`);
});

// Frame times of the page (the game's step and drawing, per frame) while each mini-game plays.
if (figuresFile) {
  test('frame-time figures', async () => {
    for (const g of [{ name: 'slackline', args: ['--autoplay', '--seed', '1', '--fresh'], names: [] },
      { name: 'zipline', args: ['--autoplay', '--seed', '7', '--fresh', '--remote-config', 'zipline-remote.json'], names: ['zipline-remote.json'] }]) {
      const { ctx, page } = await playPage(g.args, g.names);
      await page.goto(`${origin}/`);
      await waitFor(page, () => window.highline.traceLines.some((l) => l.includes('"status":"Start"')), null, 60);
      const from = await page.evaluate(() => window.highline.frameTimes.length);
      await page.waitForTimeout(20000);
      const times = await page.evaluate((f) => window.highline.frameTimes.slice(f), from);
      const intervals = await page.evaluate(() => new Promise((resolve) => {
        const t = []; let last = performance.now();
        function tick(now) { t.push(now - last); last = now; if (t.length < 300) requestAnimationFrame(tick); else resolve(t); }
        requestAnimationFrame(tick);
      }));
      await ctx.close();
      const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
      figures[g.name] = { frames: times.length, busyMedianMs: median(times) * 1000, intervalMedianMs: median(intervals) };
    }
    fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
  });
}

let passed = 0, failed = 0;
for (const t of tests) {
  if (only && !new RegExp(only).test(t.name)) continue;
  const began = Date.now();
  try {
    await t.body();
    ++passed;
    console.log(`ok    ${t.name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${t.name} (${((Date.now() - began) / 1000).toFixed(1)} s)\n      ${String(e.message || e).split('\n').join('\n      ')}`);
  }
}
await browser.close();
server.close();
fs.rmSync(scratch, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
