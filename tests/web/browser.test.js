// The web build in a real browser: headless Chromium driven through
// puppeteer-core (node's test runner). Serves <web build>/site itself on
// 127.0.0.1 and compares with the native program.
//
//   OMBREL_SITE     the site folder (build-web/site)
//   OMBREL_NATIVE   the native build folder (build): its ombrel and tools/bot
//   OMBREL_SHOTS    where the screenshots go (default: a temporary folder)
//   CHROMIUM        the browser (default: chromium on the PATH)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');
const {execFileSync} = require('node:child_process');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.env.OMBREL_SITE || 'build-web/site');
const native = path.resolve(process.env.OMBREL_NATIVE || 'build');
const shots = process.env.OMBREL_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'ombrel-shots-'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrel-browser-'));
fs.mkdirSync(shots, {recursive: true});

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on the PATH (set CHROMIUM)');
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain'};
let server, origin, browser;

test.before(async () => {
  server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const base = rel.startsWith('rec/') ? work : site;
    const file = path.join(base, rel.startsWith('rec/') ? rel.slice(4) : rel);
    if (!file.startsWith(base) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=document-user-activation-required', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', `--user-data-dir=${path.join(work, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: findChromium(), headless: 'new', args});
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(work, {recursive: true, force: true});
});

// Evaluates `expression` in the page without counting as the user's
// gesture (puppeteer's own evaluate does count, which would let the page
// start its sound before any touch).
async function js(page, expression) {
  if (!page.cdp) page.cdp = await page.target().createCDPSession();
  const r = await page.cdp.send('Runtime.evaluate',
    {expression, returnByValue: true, awaitPromise: true, userGesture: false});
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
  return r.result.value;
}

async function state(page) {
  return JSON.parse(await js(page, "Module.ccall('ombrel_page_state', 'string', [], [])"));
}

async function waitFor(page, what, predicate, ms = 60000) {
  const end = Date.now() + ms;
  for (;;) {
    const ready = await js(page, '!!(window.Module && Module.calledRun)');
    if (ready) {
      const s = await state(page);
      if (predicate(s)) return s;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise(r => setTimeout(r, 100));
  }
}

// A page of its own browser context (its own storage) at a phone's size.
async function openGame(context, {width = 540, height = 960, dpr = 1, query = ''} = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.on('console', m => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.errors = errors;
  await page.setViewport({width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true});
  await page.goto(`${origin}/${query}`, {waitUntil: 'load'});
  await waitFor(page, 'level 1', s => s.level >= 1 && s.player);
  return page;
}

async function frames(page, n) {
  await js(page, `new Promise(r => {
    let left = ${n};
    const step = () => (--left <= 0 ? r() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  })`);
}

// Mean luminance of a grid of blocks of a PNG, decoded by the browser.
async function blocks(page, png, cols, rows) {
  const url = 'data:image/png;base64,' + fs.readFileSync(png).toString('base64');
  return page.evaluate(async (url, cols, rows) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = cols;
    c.height = rows;
    const g = c.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(img, 0, 0, cols, rows);
    const d = g.getImageData(0, 0, cols, rows).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push((0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2]) / 255);
    return out;
  }, url, cols, rows);
}

async function touch(page, type, points) {
  if (!page.cdp) page.cdp = await page.target().createCDPSession();
  await page.cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([x, y]) => ({x, y}))});
}

async function drag(page, from, to, steps = 30) {
  await touch(page, 'touchStart', [from]);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touch(page, 'touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
    await frames(page, 1);
  }
  await frames(page, 20);
  await touch(page, 'touchEnd', []);
}

function record(level, route) {
  const file = path.join(work, `level_${level}-${route}.txt`);
  execFileSync(path.join(native, 'tools/bot'), ['--level', String(level), '--route', route, '--record', file],
    {env: {...process.env, SDL_AUDIODRIVER: 'dummy'}, stdio: 'ignore'});
  return `rec/${path.basename(file)}`;
}

test('level 1 is laid out as the native program draws it', async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context);
  await frames(page, 90);
  const web = path.join(shots, 'level1-540x960.png');
  await page.screenshot({path: web});
  const nativePng = path.join(work, 'native.png');
  // A save folder of its own, as the page's first visit has: no coins banked,
  // no hint seen, whatever this machine played before.
  const home = fs.mkdtempSync(path.join(work, 'home-'));
  execFileSync(path.join(native, 'ombrel'), ['--headless', '--frames', '90', '--size', '540x960', '--screenshot',
    nativePng], {env: {...process.env, SDL_AUDIODRIVER: 'dummy', XDG_DATA_HOME: home}, stdio: 'ignore'});
  const a = await blocks(page, web, 27, 48), b = await blocks(page, nativePng, 27, 48);
  let sum = 0, worst = 0;
  a.forEach((v, i) => {
    const d = Math.abs(v - b[i]);
    sum += d;
    worst = Math.max(worst, d);
  });
  const mean = sum / a.length;
  // The same walls, chests and player in the same places: blocks differ
  // only by antialiasing and the idle animation.
  assert.ok(mean < 0.03, `mean block difference ${mean.toFixed(4)}`);
  assert.ok(worst < 0.35, `largest block difference ${worst.toFixed(3)}`);
  // Against a frame of something else the measure does tell.
  const flipped = b.map((_, i) => b[(47 - Math.floor(i / 27)) * 27 + (i % 27)]);
  const flippedMean = a.reduce((s, v, i) => s + Math.abs(v - flipped[i]), 0) / a.length;
  assert.ok(flippedMean > 2 * mean, `a flipped frame differs by ${flippedMean.toFixed(4)} only`);
  // The page at a high-density phone's size as well.
  const hd = await openGame(context, {dpr: 2});
  await frames(hd, 60);
  await hd.screenshot({path: path.join(shots, 'level1-1080x1920.png')});
  const size = await js(hd, '[Module.canvas.width, Module.canvas.height]');
  assert.deepStrictEqual(size, [1080, 1920]);
  assert.deepStrictEqual([...page.errors, ...hd.errors], []);
  await context.close();
});

test('sound waits for the first touch, and a drag walks the player', async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context);
  await frames(page, 30);
  const audio = () => js(page, 'Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state');
  assert.strictEqual(await audio(), 'suspended');
  const before = await state(page);
  await drag(page, [270, 600], [270, 380]);
  await frames(page, 10);
  const after = await state(page);
  const moved = Math.hypot(after.player[0] - before.player[0], after.player[2] - before.player[2]);
  assert.ok(moved > 1, `the player moved ${moved.toFixed(3)} units`);
  assert.strictEqual(await audio(), 'running');
  await context.close();
});

test('a level won in the page is saved when the page is hidden and unlocks the next after a reload', async () => {
  const context = await browser.createBrowserContext();
  const rec = record(1, 'fight');
  const page = await openGame(context, {query: `?replay=${rec}`});
  await waitFor(page, 'level 2', s => s.level === 2, 120000);
  const writes = () => js(page, 'Module.syncedWrites || 0');
  const writesBefore = await writes();
  // Another tab in front hides this one: it pauses and saves at once.
  const other = await context.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, {timeout: 10000});
  await page.waitForFunction(n => (Module.syncedWrites || 0) > n, {timeout: 10000}, writesBefore);
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden, {timeout: 10000});
  await other.close();
  await page.goto(`${origin}/`, {waitUntil: 'load'});
  const s = await waitFor(page, 'level 1 after the reload', s => s.level >= 1 && s.player);
  assert.strictEqual(s.level, 1, 'every start opens level 1');
  assert.strictEqual(s.highestPlayable, 2, 'the level list offers level 2');
  await context.close();
});

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await frames(page, 3);
  await touch(page, 'touchEnd', []);
  await frames(page, 5);
}

// The level editor of a page opened by its address, with what it logs.
async function openEditor(context, level, {width = 540, height = 960} = {}) {
  const page = await context.newPage();
  page.errors = [];
  page.log = [];
  page.on('pageerror', e => page.errors.push(e.message));
  page.on('console', m => {
    page.log.push(m.text());
    if (m.type() === 'error') page.errors.push(m.text());
  });
  await page.setViewport({width, height, isMobile: width < height, hasTouch: true});
  await page.goto(`${origin}/?edit=${level}`, {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module && Module.calledRun, {timeout: 60000});
  const end = Date.now() + 60000;
  while (!page.log.some(l => l.includes('Editor: the view is centred'))) {
    if (Date.now() > end) throw new Error(`the editor did not open ${level}: ${page.log.join('\n')}`);
    await new Promise(r => setTimeout(r, 100));
  }
  await frames(page, 30);
  return page;
}

// The level the page offers after a tap on the editor's Save button (or,
// with no button given, Ctrl+S).
async function saveByTap(page, saveButton) {
  const before = await js(page, 'Module.savedLevel ? Module.savedLevel.text : null');
  if (saveButton) {
    await tap(page, saveButton);
  } else {
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyS');
    await page.keyboard.up('Control');
  }
  await page.waitForFunction(t => Module.savedLevel && Module.savedLevel.text !== t, {timeout: 10000}, before);
  const offer = await js(page, `(async () => {
    const a = document.getElementById('download');
    return {name: a.download, shown: getComputedStyle(a).display !== 'none',
      text: await (await fetch(a.href)).text()};
  })()`);
  return {...offer, items: JSON.parse(offer.text).items};
}

test('the editor of ?edit=new places a chest by touch, saves it to the page and offers the file', async () => {
  const context = await browser.createBrowserContext();
  const page = await openEditor(context, 'new');
  await page.screenshot({path: path.join(shots, 'editor-new-540x960.png')});
  // At 540x960: the toolbar's Save at the top, the palette's Chest at the
  // bottom left, open floor left of the starter level's chest.
  const save = [306, 18], chest = [32, 855], floor = [200, 450];
  const first = await saveByTap(page, save);
  assert.strictEqual(first.name, 'new_level.json');
  assert.ok(first.shown, 'the download link is shown');
  await tap(page, chest);
  await tap(page, floor);
  const second = await saveByTap(page, save);
  await page.screenshot({path: path.join(shots, 'editor-placed-540x960.png')});
  assert.strictEqual(second.items.length, first.items.length + 1, second.text);
  const added = second.items.filter(i => !first.items.some(j => JSON.stringify(i) === JSON.stringify(j)));
  assert.strictEqual(added.length, 1);
  assert.match(added[0].template, /Chest/);
  // The save is in the page's store: the page opened again edits it (and
  // saves on Ctrl+S as well).
  await page.waitForFunction(() => (Module.syncedWrites || 0) >= 2, {timeout: 10000});
  await page.close();
  const again = await openEditor(context, 'new');
  const reopened = await saveByTap(again);
  assert.strictEqual(reopened.items.length, second.items.length);
  // A level of the game's, at a landscape window's size: its source as it
  // stands; the win check says where it runs.
  const wide = await openEditor(context, 'level_31', {width: 1280, height: 800});
  await wide.screenshot({path: path.join(shots, 'editor-level31-1280x800.png')});
  const level = await saveByTap(wide, [311, 27]);
  assert.strictEqual(level.name, 'level_31.json');
  const source = JSON.parse(fs.readFileSync(path.join(__dirname, '../../levels/main/level_31.json'), 'utf8'));
  assert.strictEqual(level.items.length, source.items.length);
  await tap(wide, [1174, 27]);
  await frames(wide, 10);
  await wide.screenshot({path: path.join(shots, 'editor-wincheck-1280x800.png')});
  assert.ok(wide.log.some(l => l.includes('the check runs in the desktop editor')), wide.log.join('\n'));
  // F5 plays the level in the page's game, Escape comes back to editing.
  const logged = async text => {
    const end = Date.now() + 30000;
    while (!wide.log.some(l => l.includes(text))) {
      if (Date.now() > end) throw new Error(`no "${text}": ${wide.log.join('\n')}`);
      await frames(wide, 5);
    }
  };
  await wide.keyboard.press('F5');
  await logged('Level main 1 is ready');
  await frames(wide, 20);
  await wide.screenshot({path: path.join(shots, 'editor-playing-1280x800.png')});
  await wide.keyboard.press('Escape');
  await logged('Editor: Back to editing');
  assert.deepStrictEqual([...page.errors, ...again.errors, ...wide.errors], []);
  await context.close();
});

test('a name the editor cannot open is said on the page, and a new level is one tap away', async () => {
  const context = await browser.createBrowserContext();
  const cases = [
    {name: 'no_such_level', reason: 'There is no such level'},
    {name: 'level%2F..%2Fx', reason: "A level's name is letters, digits, '_' and '-'"},
  ];
  for (const c of cases) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    await page.setViewport({width: 540, height: 960, isMobile: true, hasTouch: true});
    await page.goto(`${origin}/?edit=${c.name}`, {waitUntil: 'load'});
    await page.waitForFunction(() => getComputedStyle(document.getElementById('dialog')).display === 'flex',
      {timeout: 60000});
    const shown = await js(page, `({title: document.querySelector('#dialog h2').textContent,
      message: document.querySelector('#dialog p').textContent,
      buttons: [...document.querySelectorAll('#dialog button')].map(b => b.textContent)})`);
    assert.ok(shown.title.startsWith('Cannot edit'), shown.title);
    assert.ok(shown.message.startsWith(c.reason), shown.message);
    assert.deepStrictEqual(shown.buttons, ['Start a new level', 'Play the game']);
    assert.deepStrictEqual(errors, []);
    if (c === cases[1]) {
      // Put away, the panel leaves what to do on the page.
      await page.mouse.click(5, 5);
      const status = await js(page, `document.getElementById('status').textContent`);
      assert.ok(status.includes('?edit=new'), status);
    }
    if (c === cases[0]) {
      await page.screenshot({path: path.join(shots, 'editor-bad-name-540x960.png')});
      const log = [];
      page.on('console', m => log.push(m.text()));
      await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#dialog button')]);
      assert.strictEqual(new URL(page.url()).search, '?edit=new');
      const end = Date.now() + 60000;
      while (!log.some(l => l.includes('Editor: the view is centred'))) {
        if (Date.now() > end) throw new Error(`no new level was opened: ${log.join('\n')}`);
        await new Promise(r => setTimeout(r, 100));
      }
    }
    await page.close();
  }
  await context.close();
});
