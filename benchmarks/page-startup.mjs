// The page's start-up against its floor, and what each downloads. Both pages are loaded
// alternately from 127.0.0.1 in headless Chromium: the combat sheet's page and the same page
// loading one empty Qt window built the same way with the same font. Start-up is the time from
// navigation to the window's first drawing onto its canvas, which the browser shows with its
// next frame. Each is measured cold (a fresh profile: nothing cached, no service worker) and
// warm (a second visit, which the page's service worker serves from what it kept), over three
// connections: 127.0.0.1 itself, and Chromium's network emulation of an ordinary home
// connection (10 Mbit/s, 40 ms round trip) and a slow phone one (1.6 Mbit/s, 150 ms). The
// server sends each file's brotli copy, as a server with precompressed files does. Prints
// medians after one warm-up round, the bytes a cold visit transferred, and every file's bytes
// raw, gzip and brotli.
// Usage: node page-startup.mjs SHEET_PAGE_DIR FLOOR_PAGE_DIR [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, serveFolders } from '../web/tests/browser.mjs';

const [sheetDir, floorDir, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 5);
const connections = [
  ['127.0.0.1', null],
  ['10 Mbit/s, 40 ms', { mbits: 10, latency: 40 }],
  ['1.6 Mbit/s, 150 ms', { mbits: 1.6, latency: 150 }],
];
const server = await serveFolders(sheetDir, floorDir);
const browser = await launchChromium();

// The window's first drawing onto its canvas: the browser shows it with its next frame.
function recordFirstDrawing() {
  const context = CanvasRenderingContext2D.prototype;
  for (const method of ['putImageData', 'drawImage']) {
    const draw = context[method];
    context[method] = function (...args) {
      if (this.canvas.width >= 600)
        globalThis.firstDrawing ??= performance.now();
      return draw.apply(this, args);
    };
  }
}

// One visit in the profile `context`: the time to the first drawing, and the bytes it took
// from the network.
async function visit(context, index, connection) {
  const page = await context.newPage();
  await page.bringToFront(); // a tab in the background draws no frames
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let transferred = 0;
  cdp.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
  if (connection)
    await cdp.send('Network.emulateNetworkConditions', { offline: false,
      latency: connection.latency, downloadThroughput: connection.mbits * 1e6 / 8,
      uploadThroughput: connection.mbits * 1e6 / 8 });
  await page.evaluateOnNewDocument(recordFirstDrawing);
  await page.goto(`${server.origin}/${index}/`);
  const drawn = await page.waitForFunction(() => globalThis.firstDrawing,
    { timeout: 180000, polling: 50 });
  const time = await drawn.jsonValue();
  // What the page keeps for the next visit, before the tab closes.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => Boolean(await caches.match(
    `${document.querySelector('script[data-program]').dataset.program}.wasm`)),
  { timeout: 180000, polling: 200 });
  await page.close();
  return { time, transferred };
}

async function coldAndWarm(index, connection) {
  const context = await browser.createBrowserContext();
  const cold = await visit(context, index, connection);
  const warm = await visit(context, index, connection);
  await context.close();
  return { cold, warm };
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const pages = [['sheet', 0], ['empty window', 1]];
console.log(`${runs} runs each, medians of the first drawing in ms; cold: a first visit, ` +
            'warm: the next one; transferred: what a cold visit took from the network');
console.log(`${'connection'.padEnd(20)}${'page'.padEnd(14)}${'cold'.padStart(8)}` +
            `${'warm'.padStart(8)}${'transferred MB'.padStart(16)}`);
for (const [name, connection] of connections) {
  const samples = pages.map(() => ({ cold: [], warm: [], transferred: [] }));
  for (let run = 0; run <= runs; ++run)
    for (const [, index] of pages) {
      const { cold, warm } = await coldAndWarm(index, connection);
      if (run === 0)
        continue; // the first round only warms the machine's own caches
      samples[index].cold.push(cold.time);
      samples[index].warm.push(warm.time);
      samples[index].transferred.push(cold.transferred);
    }
  for (const [pageName, index] of pages) {
    const { cold, warm, transferred } = samples[index];
    console.log(`${name.padEnd(20)}${pageName.padEnd(14)}${median(cold).toFixed(0).padStart(8)}` +
                `${median(warm).toFixed(0).padStart(8)}` +
                `${(median(transferred) / 1e6).toFixed(2).padStart(16)}`);
  }
}
await browser.close();
server.close();

// Every file of the sheet's page, but the licences, and its copies beside it.
const mb = (bytes) => (bytes / 1e6).toFixed(3);
const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : NaN);
console.log(`\nthe sheet's page, MB${'raw'.padStart(35)}${'gzip'.padStart(10)}${'brotli'.padStart(10)}`);
const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
  const file = path.join(dir, entry.name);
  if (entry.isDirectory())
    return entry.name === 'licenses' ? [] : walk(file);
  return /\.(br|gz)$/.test(entry.name) ? [] : [file];
});
for (const file of walk(sheetDir).sort())
  console.log(`${path.relative(sheetDir, file).padEnd(40)}${mb(size(file)).padStart(10)}` +
              `${mb(size(`${file}.gz`)).padStart(10)}${mb(size(`${file}.br`)).padStart(10)}`);
