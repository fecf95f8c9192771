// What the page's check and its benchmark share: a static server for a folder on 127.0.0.1,
// and the system's browsers, kept from calling out: Chromium and Firefox ESR headless (Firefox
// over WebDriver BiDi), and WebKitGTK on a virtual screen.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { launchWebKit } from './webkit.mjs';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.txt': 'text/plain', '.json': 'application/json',
                '.ttf': 'font/ttf', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
// A file's compressed copies beside it, in the order a server that has them prefers them.
const encodings = [['br', '.br'], ['gzip', '.gz']];
const isFile = (file) => fs.existsSync(file) && fs.statSync(file).isFile();

// Serves the folders' files under /0/, /1/, ..., as a server with precompressed files does:
// a file's .br or .gz copy where the browser accepts that encoding. `requested` lists every
// path asked for; `sentBytes()` counts the bytes of the files sent so far.
export async function serveFolders(...folders) {
  const requested = [];
  let sent = 0;
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    requested.push(name);
    const [, index, rest] = name.match(/^\/(\d+)(\/.*)$/) ?? [];
    const folder = folders[Number(index)] && path.resolve(folders[Number(index)]);
    const file = folder && path.join(folder, rest.endsWith('/') ? `${rest}index.html` : rest);
    if (!file || !file.startsWith(`${folder}${path.sep}`) || !isFile(file)) {
      response.writeHead(404).end();
      return;
    }
    const accepted = request.headers['accept-encoding'] ?? '';
    const [encoding, suffix] = encodings.find(([name, ending]) =>
      accepted.includes(name) && isFile(file + ending)) ?? [];
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache', // kept, but asked for again: a new build is seen at once
      Vary: 'Accept-Encoding',
      ...(encoding && { 'Content-Encoding': encoding }),
    });
    const served = file + (suffix ?? '');
    sent += fs.statSync(served).size;
    fs.createReadStream(served).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, requested, sentBytes: () => sent,
           close: () => {
             server.close();
             server.closeAllConnections();
           } };
}

export function launchChromium() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // As root Chromium runs only without its sandbox; the rest keeps it from calling out.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--window-size=1024,768'],
    defaultViewport: { width: 1024, height: 768 },
  });
}

// Firefox lets a page read the clipboard only after a paste its user confirms: the check reads
// what the sheet copied without that prompt.
export function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    defaultViewport: { width: 1024, height: 768 },
    extraPrefsFirefox: {
      'dom.events.asyncClipboard.readText': true,
      'dom.events.testing.asyncClipboard': true,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
    },
  });
}

export function launchBrowser(engine) {
  if (engine === 'webkit')
    return launchWebKit();
  return engine === 'firefox' ? launchFirefox() : launchChromium();
}
