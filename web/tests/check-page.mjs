// Plays the combat sheet's page in the system's Chromium as a player would: the page is
// served from 127.0.0.1, every click lands where the real window puts its controls, keys are
// typed, and the log is read back by selecting it all and copying. A short fight must write
// the log the Linux sheet writes with the same dice; Reset empties it; a chosen table too
// large to read and one with a bad line bring up the desktop's dialogs, behind which a click
// acts on nothing; an attack's dialog comes up and closes whether a click, a key or a screen
// reader pressed the button, as the log's context menu does; a refused key beeps; the page
// asks for nothing but its own files; and in Chromium it opens and plays again with the server
// gone and the network off, from the files it keeps, and counts as installable.
// Usage: node check-page.mjs chromium|firefox|webkit PAGE_DIR LAYOUT.json REPLAY_TOOL [SCREENSHOT.png]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, serveFolders } from './browser.mjs';

const [engine, pageDir, layoutFile, replayArgument, screenshot] = process.argv.slice(2);
const replayTool = path.resolve(replayArgument); // run in the page's folder
const layout = JSON.parse(fs.readFileSync(layoutFile, 'utf8'));
const { maxRatingTableBytes: maxTableBytes } = JSON.parse(fs.readFileSync(
  new URL('../../cmake/sheet-values.json', import.meta.url), 'utf8'));

function fail(message) {
  throw new Error(message);
}

const server = await serveFolders(pageDir);
const origin = server.origin;
const requested = server.requested;
const browser = await launchBrowser(engine);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'page-check-'));
// What the page reported as errors or refusals so far, printed with any failure.
const refusals = [];
try {
  if (engine === 'chromium')
    await browser.defaultBrowserContext().overridePermissions(origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await browser.newPage();
  page.on('request', (request) => {
    if (!request.url().startsWith(`${origin}/0/`) && !request.url().startsWith('data:') &&
        !request.url().startsWith('blob:'))
      refusals.push(`asked for ${request.url()}`);
  });
  page.on('console', (message) => {
    if (/Content Security Policy/.test(message.text()))
      refusals.push(message.text());
  });
  page.on('pageerror', (error) => refusals.push(`page error: ${error.message}`));

  // The sheet's client area: the largest canvas Qt has drawn on the page.
  const sheetOrigin = async () => page.evaluate(() => {
    const canvases = [...document.querySelectorAll('#sheet div')]
      .flatMap((screen) => [...(screen.shadowRoot?.querySelectorAll('canvas') ?? [])]);
    const box = canvases.map((canvas) => canvas.getBoundingClientRect())
      .sort((a, b) => b.width * b.height - a.width * a.height)[0];
    return box ? { x: box.x, y: box.y, width: box.width, height: box.height } : null;
  });
  // The names of the windows Qt shows on the page: a menu has none.
  const shownWindows = async () => page.evaluate(() => {
    const screen = [...document.querySelectorAll('#sheet *')].find((element) => element.shadowRoot);
    return [...(screen?.shadowRoot.querySelectorAll('.qt-decorated-window') ?? [])]
      .filter((window) => window.style.display !== 'none')
      .map((window) => window.querySelector('.window-name')?.textContent ?? '');
  });
  const status = async () => page.$eval('#status', (element) => element.textContent);

  async function waitForSheet(statusText) {
    await page.waitForFunction((text) => document.getElementById('status').textContent === text,
                               { timeout: 60000 }, statusText)
      .catch(async () => fail(`the page said «${await status()}», not «${statusText}»`));
    for (let tries = 0; tries < 100; ++tries) {
      const box = await sheetOrigin();
      if (box && Math.round(box.width) === layout.client[0])
        return box;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    fail(`no sheet of ${layout.client} on the page: ${JSON.stringify(await sheetOrigin())}`);
  }
  let sheet = null;
  const at = (name, across = 0.5) => {
    const [left, top, width, height] = layout.controls[name] ?? fail(`no control ${name}`);
    return [sheet.x + left + width * across, sheet.y + top + height / 2];
  };
  const click = async (name, across) => {
    await page.mouse.click(...at(name, across));
    await new Promise((resolve) => setTimeout(resolve, 150));
  };
  // WebKit lets no automated page read the clipboard: there the text the sheet writes to it
  // is read on its way, as what the clipboard then holds.
  const readClipboard = engine === 'webkit' ? () => page.evaluate(() => {
    if (!globalThis.sheetCopies) {
      globalThis.sheetCopies = [''];
      const write = navigator.clipboard.write.bind(navigator.clipboard);
      navigator.clipboard.write = async (items) => {
        for (const item of items.filter((candidate) => candidate.types.includes('text/plain')))
          globalThis.sheetCopies.push(await (await item.getType('text/plain')).text());
        return write(items);
      };
    }
    return globalThis.sheetCopies.at(-1);
  }) : () => page.evaluate(() => navigator.clipboard.readText());
  const withControl = async (key) => {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
  };
  const selectAllAndCopy = async () => {
    await readClipboard(); // ready to read
    await withControl('KeyA');
    await withControl('KeyC');
    await new Promise((resolve) => setTimeout(resolve, 300));
    return (await readClipboard()).replaceAll('\r\n', '\n');
  };
  // Copying an empty selection leaves Qt's clipboard as it was: a field's text copied first
  // tells an empty log from the last copy.
  const readLog = async () => {
    await click('SpinEdit1');
    const mark = await selectAllAndCopy();
    await click('Memo1');
    const log = await selectAllAndCopy();
    return log === mark ? '' : log;
  };

  // A fight with the example table, which the page starts with.
  const started = Date.now();
  await page.goto(`${origin}/0/`);
  sheet = await waitForSheet('Playing with the example rating table.');
  const shown = Date.now();
  // A player's first visit takes no more than 3 MB from a server that sends the page's brotli
  // copies, as this one does to Chromium. The checked program's page has none.
  const program = fs.readdirSync(pageDir).find((file) => file.endsWith('.wasm'));
  if (engine === 'chromium' && fs.existsSync(path.join(pageDir, `${program}.br`))) {
    if (server.sentBytes() > 3e6)
      fail(`a first visit took ${server.sentBytes()} bytes from the server, more than 3 MB`);
    console.log(`${engine}: a first visit took ${server.sentBytes()} bytes from the server`);
  }
  await click('ComboBox1', 0.3); // the selector's text, not its arrow
  await page.keyboard.press('ArrowDown'); // the first power
  const actions = 'IAAADDD';
  const buttons = { I: 'Button3', A: 'Button1', D: 'Button2' };
  for (const action of actions)
    await click(buttons[action]);
  if (screenshot) {
    await page.mouse.click(5, 5);
    await page.screenshot({ path: screenshot });
  }
  const log = await readLog();
  const logFile = path.join(work, 'log.txt');
  fs.writeFileSync(logFile, log);
  try {
    const replayed = execFileSync(replayTool, [String(started - 1000), String(shown + 1000),
      actions, logFile],
    { cwd: pageDir, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, encoding: 'utf8' });
    console.log(`${engine}: the fight's log is the Linux sheet's: ${replayed.trim()}`);
  } catch (error) {
    fail(`the fight's log is not the Linux sheet's:\n${log}${error.stdout ?? error.message}`);
  }
  await click('Button4'); // Reset: "ログ消去" is checked
  if ((await readLog()).trim())
    fail('Reset left text in the log');
  console.log(`${engine}: Reset emptied the log`);
  await click('SpinEdit1');
  await page.keyboard.press('KeyX'); // refused in a number: the page's beep
  const typed = await selectAllAndCopy();
  if (!(await page.evaluate(() => globalThis.combatSheetAudio?.state)))
    fail(`a refused key played no sound; the field holds ${typed}`);
  console.log(`${engine}: a refused key beeps`);

  // A chosen table: it becomes RatingTable.txt and the program starts again.
  async function chooseTable(name, bytes) {
    const file = path.join(work, name);
    fs.writeFileSync(file, bytes);
    const input = await page.$('#table-file');
    await input.uploadFile(file);
    await input.evaluate((element) => element.dispatchEvent(new Event('change', { bubbles: true })));
  }
  // What a screen reader reads of a window: Qt builds the window's accessible elements once
  // its "Enable Screen Reader" button is pressed, as a screen reader's user presses it.
  // With PRESS, it then presses the element of that name, as a screen reader's user does.
  const readWindow = async (title, press) => page.evaluate(async (title, press) => {
    const screen = [...document.querySelectorAll('#sheet *')].find((element) => element.shadowRoot);
    const window = [...(screen?.shadowRoot.querySelectorAll('.qt-decorated-window') ?? [])]
      .find((candidate) => candidate.style.display !== 'none' &&
                           candidate.querySelector('.window-name')?.textContent === title);
    if (!window)
      return `no window «${title}» among ${[...(screen?.shadowRoot.querySelectorAll('.window-name') ?? [])]
        .map((name) => `«${name.textContent}»`).join(', ')}`;
    const enable = window.querySelector('.qt-window-a11y-container button');
    if (enable?.textContent === 'Enable Screen Reader') {
      enable.click();
      await new Promise((resolve) => setTimeout(resolve, 300));
    }
    // What a screen reader reads of an element: its label, a field's value, or a leaf's text.
    const elements = [...window.querySelectorAll('.qt-window-a11y-container *')].map((element) => ({
      element,
      text: element.getAttribute('aria-label') ?? element.value ??
            (element.children.length ? '' : element.textContent),
    })).filter(({ text }) => text);
    elements.find(({ text }) => press && text === press)?.element.click();
    return elements.map(({ element, text }) => ({ role: element.getAttribute('role') ?? element.tagName.toLowerCase(), text }));
  }, title, press);
  async function expectDialog(what, message) {
    let dialog = null;
    for (let tries = 0; tries < 100 && !Array.isArray(dialog); ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 200));
      dialog = await readWindow('combat-sheet'); // the dialog's title is the program's name
    }
    if (!Array.isArray(dialog) || !dialog.some((element) => element.text === message))
      fail(`${what}: no dialog «combat-sheet» saying ${message}: ${JSON.stringify(dialog)}`);
  }
  await chooseTable('large.txt', Buffer.alloc(maxTableBytes + 1, 'a'));
  await expectDialog('a table over 16 MiB', 'ファイル RatingTable.txt は開けません.');
  await page.keyboard.press('Enter');
  sheet = await waitForSheet('Playing with the table from large.txt.');
  console.log(`${engine}: a table over 16 MiB: the cannot-open dialog, then the sheet`);

  await chooseTable('bad-line.txt', Buffer.from('Sword, 1\r\nAxe, 2\r\n  \r\nBow, 3\r\n'));
  await expectDialog('a table with a blank line', 'リストのインデックスが範囲を超えています (0)');
  // A click where Initiative goes acts on nothing while the dialog is open; Enter closes it.
  await click('Button3');
  await page.keyboard.press('Enter');
  sheet = await waitForSheet('Playing with the table from bad-line.txt.');
  if ((await readLog()).trim())
    fail('input given while the dialog was open acted on the sheet');
  await click('ComboBox1', 0.3);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  const picked = await selectAllAndCopy();
  if (picked !== 'Axe')
    fail(`the chosen table's second power is not in the selector: ${picked}`);
  console.log(`${engine}: a table with a blank line: its dialog, nothing acting behind it, then its powers`);

  // Whether CONDITION comes true within five seconds.
  const comesTrue = async (condition) => {
    for (let tries = 0; tries < 25; ++tries) {
      if (await condition())
        return true;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    return false;
  };
  const shows = async (name) => (await shownWindows()).includes(name);
  // A dialog waits by suspending the program, through whatever called it: it must come up
  // and close from a click, a key and a screen reader alike. Axe's row is too short for any
  // damage roll but a 2, which fails before the table is read. A skill of 10 hits on every
  // roll but a 2; a skill of 1 misses four attacks in ten, and a miss reads no table.
  await click('SpinEdit1');
  await withControl('KeyA');
  for (const digit of '10')
    await page.keyboard.press(digit);
  async function expectAttackDialog(how, press, close = () => page.keyboard.press('Enter')) {
    for (let attacks = 0; attacks < 4; ++attacks) {
      await press();
      if (await comesTrue(() => shows('combat-sheet'))) {
        await close();
        if (!(await comesTrue(async () => !(await shows('combat-sheet')))))
          fail(`the dialog of Attack Roll pressed by ${how} did not close`);
        return;
      }
    }
    fail(`Attack Roll pressed by ${how} with a row too short brought up no dialog`);
  }
  await expectAttackDialog('a click', () => click('Button1'));
  // Button1 keeps the focus; a click on a caption gives its window the keys back, once the
  // page has handed the browser's focus to the sheet.
  const keysGoToSheet = () => page.evaluate(() => {
    let element = document.activeElement;
    while (element?.shadowRoot?.activeElement)
      element = element.shadowRoot.activeElement;
    return element?.closest('.qt-decorated-window')?.querySelector('.window-name')?.textContent ===
           'Form1';
  });
  await expectAttackDialog('a key', async () => {
    await click('Label1');
    await comesTrue(keysGoToSheet);
    await page.keyboard.press(' ');
  });
  // A context menu waits the same way. A menu's window has no name.
  await page.mouse.click(...at('Memo1'), { button: 'right' });
  if (!(await comesTrue(() => shows(''))))
    fail('the log\'s context menu did not open');
  await page.keyboard.press('Escape');
  if (!(await comesTrue(async () => !(await shows('')))))
    fail('the log\'s context menu did not close on Escape');
  // Last: a screen reader's elements then take the keys that the checks above type. Its
  // user closes the dialog through its OK element.
  await expectAttackDialog('a screen reader', () => readWindow('Form1', 'Attack Roll'),
                           () => readWindow('combat-sheet', 'OK'));
  console.log(`${engine}: dialogs from a click, a key and a screen reader, and a context menu, each closed`);

  // The screen reader names every button, arrow, option, check box and text field as the
  // desktop does, and a press through it acts once.
  const spoken = new Set((await readWindow('Form1')).map(({ text }) => text));
  const unnamed = [...layout.pressableNames, ...layout.fieldNames].filter((name) => !spoken.has(name));
  if (unnamed.length)
    fail(`the page's screen reader finds no control named ${unnamed.map((name) => `«${name}»`).join(', ')}`);
  const enemyHitPoints = async () => {
    let copied = NaN;
    for (let tries = 0; tries < 3 && Number.isNaN(copied); ++tries) {
      await click('SpinEdit11');
      copied = Number(await selectAllAndCopy() || NaN);
    }
    return copied;
  };
  const pressArrow = async () => {
    await readWindow('Form1', '敵 HP 現在 増やす');
    await new Promise((resolve) => setTimeout(resolve, 500)); // a press lands 100 ms later
    return enemyHitPoints();
  };
  const once = await pressArrow();
  const twice = await pressArrow();
  if (twice !== once + 1)
    fail(`a press of the enemy's HP arrow through the screen reader took it from ${once} to ${twice}`);
  console.log(`${engine}: the screen reader names all ${layout.pressableNames.length} buttons, ` +
              `arrows, options and check boxes and all ${layout.fieldNames.length} text fields, ` +
              'and its press acts once');

  if (refusals.length)
    fail(`the page went beyond its own files:\n${refusals.join('\n')}`);
  console.log(`${engine}: ${requested.length} requests, all for the page's own files`);

  if (engine === 'chromium') {
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length)
      fail(`Chromium cannot install the page: ${JSON.stringify(installabilityErrors)}`);
    // A second visit without a network, once the page has kept its files.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => Boolean(await caches.match(
      `${document.querySelector('script[data-program]').dataset.program}.wasm`)),
    { timeout: 30000, polling: 200 });
    server.close();
    await page.setOfflineMode(true);
    await page.reload();
    sheet = await waitForSheet('Playing with the example rating table.');
    await click('Button3'); // Initiative
    if (!(await readLog()).includes('2D6+'))
      fail('the sheet opened without a network wrote no initiative roll');
    console.log(`${engine}: installable, and played again with the network off`);
  }
} catch (error) {
  if (refusals.length)
    console.error(`the page reported:\n${refusals.join('\n')}`);
  throw error;
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
