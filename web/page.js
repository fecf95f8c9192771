// Starts the combat sheet in the page, and starts it again with a rating table the player
// gives: the chosen file becomes RatingTable.txt in the program's folder before the program
// starts, so the program reads it on its one start-up path, with every message it gives on
// the desktop.
'use strict';

// The program refuses a table larger than this; one byte more is all it needs to see that.
const maxTableBytes = Number(document.currentScript.dataset.maxTableBytes);
// Where the program looks for its Japanese face (the page's Qt has no fonts of its own).
const fontFile = '/fonts/sheet-gothic.ttf';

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

// The page's large files travel gzip-compressed whatever the server does; a server that
// undoes the compression itself hands over the plain bytes, which are taken as they are.
async function fetchBytes(name) {
  const response = await fetch(name);
  if (!response.ok)
    throw new Error(`${name}: ${response.status} ${response.statusText}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  if (!name.endsWith('.gz') || bytes[0] !== 0x1f || bytes[1] !== 0x8b)
    return bytes;
  const plain = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(plain).arrayBuffer());
}

// The program this page plays, as its index.html names it: the sheet, or a program the
// build puts on a page of its own for the checks and the benchmark.
const programName = document.currentScript.dataset.program;

// Fetched and compiled once: every start of the program reuses them.
const program = fetchBytes(`${programName}.wasm.gz`).then((bytes) => WebAssembly.compile(bytes));
const font = fetchBytes('fonts/sheet-gothic.ttf.gz');
const exampleTable = fetchBytes('RatingTable.txt');

let starts = 0;

// Starts the program afresh in a new screen of the page. `table` holds the bytes that become
// RatingTable.txt; null leaves the folder without one.
async function startSheet(table, description) {
  const start = ++starts;
  status.textContent = 'Loading the sheet…';
  const screen = document.createElement('div');
  screen.className = 'sheet-screen';
  sheetHolder.replaceChildren(screen);
  const [module, fontBytes] = await Promise.all([program, font]);
  if (start !== starts)
    return; // a later table took this one's place meanwhile
  await qtLoad({
    thisProgram: 'combat-sheet', // the name its dialogs take their title from
    preRun: [(instance) => {
      instance.FS.mkdirTree('/fonts');
      instance.FS.writeFile(fontFile, fontBytes);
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

exampleTable.then((bytes) => startSheet(bytes, 'Playing with the example rating table.'))
  .catch(failed);
