// Figures of the browser build in headless Chromium (software WebGL): the download, the time
// from page load to the menu, and the frame rate of the lit match and of the Showcase at
// 1280x720. Optionally a screenshot of the match.
//   node web/tests/measure.mjs [WEB_BUILD_DIR] [--screenshot FILE]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const shotAt = args.indexOf('--screenshot');
const shot = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const webDir = path.resolve(args[0] || 'build/web');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://127.0.0.1').pathname;
  const file = path.join(webDir, path.normalize(name === '/' ? '/index.html' : name));
  fs.readFile(file, (error, body) => {
    if (error || !file.startsWith(webDir)) { response.writeHead(404).end(); return; }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

let total = 0, totalGz = 0;
for (const file of ['index.html', 'shadeball.js', 'shadeball.wasm', 'shadeball.data']) {
  const body = fs.readFileSync(path.join(webDir, file));
  const gz = zlib.gzipSync(body, { level: 9 }).length;
  total += body.length;
  totalGz += gz;
  console.log(`${file.padEnd(16)} ${(body.length / 1e6).toFixed(2).padStart(6)} MB  gzip ${(gz / 1e6).toFixed(2).padStart(6)} MB`);
}
console.log(`${'all four'.padEnd(16)} ${(total / 1e6).toFixed(2).padStart(6)} MB  gzip ${(totalGz / 1e6).toFixed(2).padStart(6)} MB`);

const launchArgs = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
                    '--disable-background-networking', '--disable-component-update', '--mute-audio'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                         args: launchArgs });

// Frames per second over `seconds`, counted by the browser's animation callbacks (the game's).
const rate = (page, seconds) => page.evaluate((seconds) => new Promise((done) => {
  let n = 0; const start = performance.now();
  const tick = () => { n++; if (performance.now() - start < seconds * 1000) requestAnimationFrame(tick);
                       else done(n / ((performance.now() - start) / 1000)); };
  requestAnimationFrame(tick);
}), seconds);

async function open(query) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const started = Date.now();
  await page.goto(`${base}/${query}`);
  await page.waitForFunction(() => window.shadeball && shadeball.ready, { timeout: 120000 });
  // The first frame is drawn in the animation callback after the program started.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return { page, context, loaded: Date.now() - started };
}

const menu = await open('');
console.log(`page load to the menu: ${(menu.loaded / 1000).toFixed(2)} s`);
await menu.context.close();

for (const [name, query] of [['lit match (two players, 1280x720)', '?scene=InGame&mode=multi'],
                             ['Showcase (1280x720)', '?scene=Showcase']]) {
  const { page, context } = await open(query);
  await rate(page, 1);  // warm up
  console.log(`${name}: ${(await rate(page, 5)).toFixed(1)} frames per second`);
  if (shot && query.includes('InGame')) await page.screenshot({ path: shot });
  await context.close();
}
await browser.close();
server.close();
