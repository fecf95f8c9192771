// Starts the combat sheet in the page, and starts it again with a rating table the player
// gives: the chosen file becomes RatingTable.txt in the program's folder before the program
// starts, so the program reads it on its one start-up path, with every message it gives on
// the desktop.
'use strict';

// The program refuses a table larger than this; one byte more is all it needs to see that.
const maxTableBytes = Number(document.currentScript.dataset.maxTableBytes);
// Where the program looks for its Japanese face, the only one it has: the page's Qt is built
// without fonts of its own.
const fontPath = '/fonts/sheet-gothic.ttf';

const status = document.getElementById('status');
const sheetHolder = document.getElementById('sheet');

// A screen narrower than the sheet shows the whole page scaled down to its width, as one
// picture, as a page laid out for a wider screen is: the sheet keeps the program's positions,
// and two fingers zoom in. The width holds the sheet, its frame and the page's margins.
const pageWidth = sheetHolder.offsetWidth + 46;
const viewport = document.querySelector('meta[name="viewport"]');
const fitScreenWidth = () => {
  viewport.content = screen.width < pageWidth ? `width=${pageWidth}`
                                              : 'width=device-width, initial-scale=1';
};
fitScreenWidth();
screen.orientation?.addEventListener('change', fitScreenWidth);
// Qt's screen keeps its windows and styles in a shadow root of its own, made as the program
// starts.
const qtScreenRoot = (holder) =>
  [...holder.querySelectorAll('*')].find((element) => element.shadowRoot)?.shadowRoot;

// Qt takes every touch on the sheet for itself; two fingers zoom the page all the same.
function allowPinchZoom(holder) {
  const root = qtScreenRoot(holder);
  if (!root) {
    requestAnimationFrame(() => allowPinchZoom(holder));
    return;
  }
  const style = document.createElement('style');
  style.textContent = '.qt-screen div { touch-action: pinch-zoom !important; }';
  root.append(style);
}

// The page's files are kept for visits without a network (sw.js serves them): the files the
// browser loads by the service worker, what the page fetches itself here, as it arrives.
// Both exist only where the page comes over https or from this machine.
const offlineCache = globalThis.caches?.open(`combat-sheet-${document.currentScript.dataset.build}`) ??
  Promise.reject(new Error('no cache storage'));
offlineCache.catch(() => {});
navigator.serviceWorker?.register('sw.js').catch(() => {});

// Every file is asked for by its own name: a server that keeps it compressed beside it
// (brotli, gzip) sends that, and the browser unpacks it.
async function fetchOk(name) {
  const response = await fetch(name);
  if (!response.ok)
    throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const kept = response.clone();
  offlineCache.then(async (cache) => (await cache.match(name)) || cache.put(name, kept))
    .catch(() => {});
  return response;
}
const fetchBytes = async (name) => new Uint8Array(await (await fetchOk(name)).arrayBuffer());

// The program this page plays, as its index.html names it: the sheet, or a program the
// build puts on a page of its own for the checks and the benchmark.
const programName = document.currentScript.dataset.program;

// Fetched and compiled once: every start of the program reuses it. It compiles while it
// downloads where the server names its type.
const program = fetchOk(`${programName}.wasm`).then((response) =>
  response.headers.get('Content-Type')?.startsWith('application/wasm')
    ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
const exampleTable = fetchBytes('RatingTable.txt');

// The Japanese face comes in three sizes, each holding the one before: the basic face has the
// sheet's own texts and the example table's names, the common one the common kanji too, the
// last every character. A table gets the smallest that draws all its names.
const basicFace = 'sheet-gothic-basic.ttf';
const faceBytes = new Map();
const face = (file) => {
  if (!faceBytes.has(file))
    faceBytes.set(file, fetchBytes(`fonts/${file}`));
  return faceBytes.get(file);
};
face(basicFace);
let faceList = null; // fonts/faces.json, fetched for the first table of the player's own

// The table's text as the program reads it: UTF-8 after a byte order mark or where the bytes
// are well-formed UTF-8, otherwise CP932 (which browsers read as Shift_JIS).
function tableText(bytes) {
  const marked = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;
  try {
    return new TextDecoder('utf-8', { fatal: !marked }).decode(bytes);
  } catch {
    return new TextDecoder('shift_jis').decode(bytes);
  }
}

async function faceFor(table) {
  const drawn = new Set();
  for (const character of tableText(table)) {
    const code = character.codePointAt(0);
    if (code >= 0x20 && (code < 0x7f || code > 0x9f))
      drawn.add(code);
  }
  faceList ??= fetchOk('fonts/faces.json').then((response) => response.json());
  const faces = await faceList;
  const fits = ({ ranges }) => !ranges || [...drawn].every((code) =>
    ranges.some(([first, last]) => code >= first && code <= last));
  return faces.find(fits).file;
}

let starts = 0;

// Starts the program afresh in a new screen of the page. `table` holds the bytes that become
// RatingTable.txt; null leaves the folder without one. The example table needs the basic face.
async function startSheet(table, description, faceFile) {
  const start = ++starts;
  status.textContent = 'Loading the sheet…';
  const screen = document.createElement('div');
  screen.className = 'sheet-screen';
  sheetHolder.replaceChildren(screen);
  const fontFile = faceFile ?? (table ? await faceFor(table) : basicFace);
  const [module, fontBytes] = await Promise.all([program, face(fontFile)]);
  if (start !== starts)
    return; // a later table took this one's place meanwhile
  await qtLoad({
    thisProgram: 'combat-sheet', // the name its dialogs take their title from
    preRun: [(instance) => {
      instance.FS.mkdirTree('/fonts');
      instance.FS.writeFile(fontPath, fontBytes);
      if (table)
        instance.FS.writeFile('RatingTable.txt', table);
    }],
    qt: {
      module,
      entryFunction: globalThis[`${programName.replaceAll('-', '_')}_entry`],
      containerElements: [screen],
      onLoaded: () => {
        allowPinchZoom(screen);
        if (start === starts)
          status.textContent = description;
      },
      onExit: (exit) => {
        if (start !== starts)
          return;
        status.textContent = exit.crashed ? `The sheet stopped: ${exit.text ?? 'unknown fault'}.`
                                          : 'The sheet is closed. Reload the page to play again.';
      },
    },
  });
}

// A click on a part of the sheet that takes no focus, such as a caption or the window behind
// a dialog, would leave the keys with the page, or with a window that has just closed, and not
// the sheet: Enter would no longer close the dialog, nor Space press a button. The topmost of
// the program's windows, the dialog where one is open, gets them, as a desktop keeps them with
// the dialog.
sheetHolder.addEventListener('pointerdown', () => setTimeout(() => {
  const root = qtScreenRoot(sheetHolder);
  const topmost = [...(root?.querySelectorAll('.qt-decorated-window') ?? [])]
    .filter((window) => window.style.display !== 'none')
    .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))[0];
  if (topmost && !topmost.contains(root.activeElement))
    topmost.querySelector('.qt-window-focus-helper')?.focus({ preventScroll: true });
}));

async function useTable(file) {
  let bytes = null;
  try {
    bytes = new Uint8Array(await file.slice(0, maxTableBytes + 1).arrayBuffer());
  } catch {
    // A folder or an unreadable file: the program finds no table and says it cannot open one.
  }
  await startSheet(bytes, `Playing with the table from ${file.name}.`);
}

function failed(fault) {
  status.textContent = `The sheet could not start: ${fault.message ?? fault}.`;
}

const tableInput = document.getElementById('table-file');
tableInput.addEventListener('change', () => {
  const file = tableInput.files[0];
  tableInput.value = ''; // choosing the same file again starts again
  if (file)
    useTable(file).catch(failed);
});

// A file dropped anywhere on the page is a table; the sheet's fields never see it. Text
// dragged onto a field is the sheet's to take.
const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');
for (const type of ['dragenter', 'dragover']) {
  document.addEventListener(type, (event) => {
    if (!carriesFiles(event))
      return;
    event.preventDefault();
    event.stopPropagation();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dropping');
  }, true);
}
document.addEventListener('dragleave', (event) => {
  if (!event.relatedTarget)
    document.body.classList.remove('dropping');
}, true);
document.addEventListener('drop', (event) => {
  if (!carriesFiles(event))
    return;
  event.preventDefault();
  event.stopPropagation();
  document.body.classList.remove('dropping');
  const file = event.dataTransfer.files[0];
  if (file)
    useTable(file).catch(failed);
}, true);

exampleTable.then((bytes) => startSheet(bytes, 'Playing with the example rating table.', basicFace))
  .catch(failed);
