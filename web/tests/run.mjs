// The browser build's tests: the page in headless Chromium (the system's, driven through
// puppeteer-core), served from build/web on 127.0.0.1.
//   node web/tests/run.mjs [WEB_BUILD_DIR [DESKTOP_BINARY]]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const webDir = path.resolve(process.argv[2] || path.join(repo, 'build/web'));
const desktop = path.resolve(process.argv[3] || path.join(repo, 'build/release/shadeball'));
const replays = path.join(repo, 'scripts/replays');

// ---- the page's server: the build, and the replays as /replays/NAME --------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.txt': 'text/plain' };
const posted = [];  // the bodies posted to /collect, the analytics collector
function serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (url.pathname === '/collect') {
      let body = '';
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => { posted.push({ type: request.headers['content-type'], body }); response.writeHead(204).end(); });
      return;
    }
    const name = decodeURIComponent(url.pathname);
    const file = name.startsWith('/replays/') ? path.join(replays, path.basename(name))
                                              : path.join(webDir, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(webDir) && !file.startsWith(replays)) { response.writeHead(403).end(); return; }
    fs.readFile(file, (error, body) => {
      if (error) { response.writeHead(404).end(); return; }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

function launch() {
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-default-apps', '--no-first-run', '--no-default-browser-check', '--mute-audio',
                '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  return puppeteer.launch({ executablePath: chromium(), headless: true, args });
}

// ---- helpers ---------------------------------------------------------------------------------
// A fresh page (its own storage unless a context is given), its console errors collected.
async function open(browser, query, { width = 640, height = 360, context, touch = false, languages } = {}) {
  const ctx = context || await browser.createBrowserContext();
  const page = await ctx.newPage();
  if (languages) {
    await page.evaluateOnNewDocument((languages) => {
      Object.defineProperty(navigator, 'languages', { get: () => languages });
      Object.defineProperty(navigator, 'language', { get: () => languages[0] });
    }, languages);
  }
  await page.setViewport({ width, height, hasTouch: touch });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  // The debug lines (which language table was read) go to the console only when asked for.
  await page.goto(`${base}/${query}${query ? '&' : '?'}verbose`);
  await page.waitForFunction(() => window.shadeball && shadeball.ready, { timeout: 60000 });
  return { page, errors, context: ctx };
}

const frames = (page, n) => page.evaluate((n) => new Promise((done) => {
  let left = n; const tick = () => (--left > 0 ? requestAnimationFrame(tick) : done()); requestAnimationFrame(tick);
}), n);

// The pixels of a PNG (base64), decoded by the browser itself: {width, height, data}.
function decode(page, png) {
  return page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const image = g.getImageData(0, 0, bitmap.width, bitmap.height);
    return { width: image.width, height: image.height, data: Array.from(image.data) };
  }, png);
}

async function screenshot(page) {
  return decode(page, await page.screenshot({ encoding: 'base64' }));
}

// The mean row (from the top) of the warm paddle's pixels in the left eighth, or -1.
function warmPaddleRow(image) {
  let sum = 0, count = 0;
  for (let y = 0; y < image.height; y++)
    for (let x = 0; x < image.width / 8; x++) {
      const i = (y * image.width + x) * 4, r = image.data[i], b = image.data[i + 2];
      if (r > 180 && r - b > 90) { sum += y; count++; }
    }
  return count ? sum / count : -1;
}

function meanDifference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.data.length; i++) sum += Math.abs(a.data[i] - b.data[i]);
  return sum / a.data.length;
}

function assert(condition, message) { if (!condition) throw new Error(message); }

// ---- the tests -------------------------------------------------------------------------------
const tests = [];
const test = (name, run) => tests.push({ name, run });
let menuPicture = null;

test('the page reaches the menu with no console error', async (browser) => {
  const { page, errors, context } = await open(browser, '');
  await frames(page, 30);
  const status = await page.$eval('#status', (e) => e.textContent);
  const lines = await page.evaluate(() => shadeball.lines.concat(shadeball.output));
  assert(lines.some((l) => l.includes('Languages/localizedText_')), 'the menu never loaded its texts: ' + lines.join(' | '));
  assert(status === '', 'the page shows a line: ' + status);
  assert(errors.length === 0, 'console errors: ' + errors.join(' | '));
  // Sound waits for the first gesture: the audio context is suspended until a click.
  const before = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  await page.mouse.click(5, 5);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 10000 })
    .catch(() => { throw new Error('the sound did not start after a click (it was ' + before + ')'); });
  await frames(page, 5);
  menuPicture = await screenshot(page);
  // The canvas follows the window: a turn to portrait and back.
  for (const [width, height] of [[360, 640], [640, 360]]) {
    await page.setViewport({ width, height });
    await frames(page, 10);
    const size = await page.$eval('#canvas', (c) => [c.width, c.height]);
    assert(size[0] === width && size[1] === height, `the canvas is ${size} in a ${width}x${height} window`);
  }
  const lit = menuPicture.data.filter((v, i) => i % 4 !== 3 && v > 40).length;
  assert(lit > menuPicture.data.length / 8, 'the canvas is blank');
  await context.close();
});

test('a seeded input-script match ends on the desktop\'s last frame', async (browser) => {
  const width = 320, height = 180;
  const reference = path.join(os.tmpdir(), `shadeball-web-reference-${process.pid}.png`);
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'shadeball-web-data-'));
  const common = ['--scene', 'InGame', '--mode', 'single', '--seed', '1', '--fixed-dt', '0.02', '--frames', '240'];
  execFileSync(desktop, [...common, '--headless', '--resolution', `${width}x${height}`, '--data-dir', data,
                         '--input', path.join(replays, 'rally.txt'), '--screenshot', reference], { stdio: 'ignore' });
  const { page, errors, context } = await open(browser,
    '?scene=InGame&mode=single&seed=1&fixed-dt=0.02&frames=240&input=replays/rally.txt&screenshot=/last-frame.png',
    { width, height });
  await page.waitForFunction(() => shadeball.finished, { timeout: 120000 });
  const web = await page.evaluate(() => {
    const bytes = Module.FS.readFile('/last-frame.png');
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(text);
  });
  const a = await decode(page, web), b = await decode(page, fs.readFileSync(reference).toString('base64'));
  fs.rmSync(reference, { force: true });
  fs.rmSync(data, { recursive: true, force: true });
  assert(a.width === b.width && a.height === b.height, `sizes differ: ${a.width}x${a.height}, ${b.width}x${b.height}`);
  let far = 0, worst = 0;
  for (let i = 0; i < a.data.length; i++) {
    const d = Math.abs(a.data[i] - b.data[i]);
    worst = Math.max(worst, d);
    if (d > 16) far++;
  }
  const mean = meanDifference(a, b);
  assert(far <= a.data.length * 0.002 && mean < 2, `the frames differ: mean ${mean.toFixed(2)}, ${far} values off by more than 16 (worst ${worst})`);
  assert(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

for (const [width, height] of [[360, 640], [640, 360]]) {
  test(`touch moves the paddle (${width}x${height})`, async (browser) => {
    // A fixed frame time: the match's clock follows the frames, however slow the machine.
    const { page, errors, context } = await open(browser, '?scene=InGame&mode=single&fixed-dt=0.02', { width, height, touch: true });
    await frames(page, 20);
    const rows = [];
    for (const y of [0.3, 0.7]) {
      await page.touchscreen.touchStart(width / 2, height * y);
      await frames(page, 45);
      // A spark or the ball's glare can hide the paddle's colour for a moment: a few looks.
      let row = -1;
      for (let look = 0; look < 4 && row < 0; look++, await frames(page, 5)) row = warmPaddleRow(await screenshot(page));
      rows.push(row);
      if (process.env.SHADEBALL_WEB_SHOTS) await page.screenshot({ path: `/tmp/touch-${width}x${height}-${y}.png` });
      await page.touchscreen.touchEnd();
    }
    assert(rows[0] >= 0 && rows[1] >= 0, 'no paddle found: ' + rows);
    assert(rows[1] - rows[0] > height * 0.03, `the paddle did not follow the finger: rows ${rows.map(Math.round)}`);
    assert(errors.length === 0, 'console errors: ' + errors.join(' | '));
    await context.close();
  });
}

test('the "System" language is the browser\'s', async (browser) => {
  const { page, errors, context } = await open(browser, '', { width: 320, height: 180, languages: ['fr-FR', 'en'] });
  await frames(page, 10);
  const lines = await page.evaluate(() => shadeball.lines);
  assert(lines.some((l) => l.includes('localizedText_fr')), 'not in French: ' + lines.join(' | '));
  assert(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

test('a hidden tab pauses the match', async (browser) => {
  const { page, errors, context } = await open(browser, '?scene=InGame&mode=multi', { width: 320, height: 180 });
  const still = async () => {
    const a = await screenshot(page);
    await frames(page, 20);
    return meanDifference(a, await screenshot(page));
  };
  await frames(page, 60);
  const playing = await still();
  // What the browser does when the tab goes to the background.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await frames(page, 60);
  const hidden = await still();
  assert(playing > 0.2, `the match was not moving before (${playing.toFixed(2)})`);
  assert(hidden < playing / 4, `the match went on in a hidden tab (${hidden.toFixed(2)} against ${playing.toFixed(2)})`);
  assert(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

test('a settings change survives a reload', async (browser) => {
  // Down twice to Settings, Return opens it, Return twice steps the language: System, English, French.
  const { page, context, errors } = await open(browser, '?frames=140&fixed-dt=0.02&input=replays/settings_language.txt');
  await page.waitForFunction(() => shadeball.finished && shadeball.persisted > 0, { timeout: 60000 });
  const saved = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/settings.json')));
  assert(JSON.parse(saved).lang === 1, 'the change was not saved: ' + saved);
  await page.goto(`${base}/?verbose`);  // the same storage, without the script
  await page.waitForFunction(() => window.shadeball && shadeball.ready, { timeout: 60000 });
  await frames(page, 10);
  const reloaded = await page.evaluate(() => ({
    file: new TextDecoder().decode(Module.FS.readFile("/data/settings.json")), lines: shadeball.lines }));
  assert(JSON.parse(reloaded.file).lang === 1, 'the reload lost the change: ' + reloaded.file);
  assert(reloaded.lines.some((l) => l.includes('localizedText_fr')), 'the reloaded game is not in French: ' + reloaded.lines.join(' | '));
  assert(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

test('usage events are posted to ?analytics= and kept in the data folder', async (browser) => {
  const collector = encodeURIComponent(`${base}/collect`);
  const { page, errors, context } = await open(browser, `?scene=InGame&mode=single&analytics=${collector}`);
  await page.waitForFunction(() => Module.FS.analyzePath('/data/analytics.jsonl').exists, { timeout: 30000 });
  for (let i = 0; i < 100 && !posted.some((p) => p.body.includes('"game_started"')); i++) await frames(page, 5);
  const post = posted.find((p) => p.body.includes('"game_started"'));
  assert(post, 'nothing was posted: ' + JSON.stringify(posted));
  assert(post.type === 'application/x-ndjson', 'posted as ' + post.type);
  const kept = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/analytics.jsonl')));
  assert(kept.includes('"game_started"'), 'the data folder lacks the event: ' + kept);
  assert(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

test('a bad ?scene= shows its line and the menu', async (browser) => {
  const { page, errors, context } = await open(browser, '?scene=NoSuchScene');
  await frames(page, 30);
  const status = await page.$eval('#status', (e) => e.textContent);
  assert(status.startsWith("unknown scene 'NoSuchScene'"), 'the page shows: ' + JSON.stringify(status));
  const picture = await screenshot(page);
  const difference = meanDifference(picture, menuPicture);
  assert(difference < 12, `the page does not show the menu (mean difference ${difference.toFixed(1)})`);
  assert(errors.length === 0, 'console errors: ' + errors.join(' | '));
  await context.close();
});

// ---- the run ---------------------------------------------------------------------------------
for (const file of ['index.html', 'shadeball.js', 'shadeball.wasm', 'shadeball.data'])
  if (!fs.existsSync(path.join(webDir, file))) {
    console.error(`web tests: ${path.join(webDir, file)} is missing; build with ./shadeball.sh web build`);
    process.exit(1);
  }
const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launch();
let failed = 0;
const only = process.env.SHADEBALL_WEB_ONLY || '';  // a part of the names of the tests to run
const chosen = tests.filter((t) => t.name.includes(only));
for (const { name, run } of chosen) {
  const started = Date.now();
  try {
    await run(browser);
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL  ${name}: ${error.message}`);
  }
}
await browser.close();
server.close();
console.log(failed ? `web tests: ${failed} of ${chosen.length} failed` : `web tests: all ${chosen.length} passed`);
process.exit(failed ? 1 : 0);
