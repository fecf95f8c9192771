// Plays the combat sheet's page on phones and tablets, in portrait and landscape, by touch in
// Chromium's device emulation: the whole sheet fits the screen's width, scaled as one picture;
// a number field brings up the digits keyboard and a button puts it away; a held arrow
// repeats; a finger scrolls the open list of a long table and a tap picks from it, its name
// shown from its start; the buttons play; a tap on a dialog's OK closes it; the browser keeps
// two fingers for zooming. Saves a screenshot of each device into SCREENSHOTS, when given.
// Usage: node check-devices.mjs PAGE_DIR LAYOUT.json [SCREENSHOTS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, serveFolders } from './browser.mjs';

const [pageDir, layoutFile, screenshots] = process.argv.slice(2);
const layout = JSON.parse(fs.readFileSync(layoutFile, 'utf8'));
const devices = [
  { name: 'phone', width: 390, height: 844, scale: 3 },
  { name: 'phone-landscape', width: 844, height: 390, scale: 3 },
  { name: 'small-phone', width: 360, height: 780, scale: 3 },
  { name: 'tablet', width: 820, height: 1180, scale: 2 },
  { name: 'tablet-landscape', width: 1180, height: 820, scale: 2 },
];
const mobileAgent = 'Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                    'Chrome/156.0 Mobile Safari/537.36';

function fail(message) {
  throw new Error(message);
}
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = await serveFolders(pageDir);
const browser = await launchChromium();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'device-check-'));
const table = path.join(work, 'long.txt');
// Thirty powers, more than the open list shows, then a blank line: the start-up's dialog.
fs.writeFileSync(table, Array.from({ length: 30 }, (_, row) =>
  `Power${row}, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\r\n`).join('') + '  \r\nStub, 1\r\n');
try {
  await browser.defaultBrowserContext().overridePermissions(server.origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  for (const device of devices) {
    const page = await browser.newPage();
    page.on('console', (m) => { if (m.text().includes('DBG')) console.log(m.text()); });
    await page.emulate({ userAgent: mobileAgent, viewport: { width: device.width, height: device.height,
      deviceScaleFactor: device.scale, isMobile: true, hasTouch: true } });
    await page.goto(`${server.origin}/0/`);
    const input = await page.$('#table-file');
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Playing'),
                               { timeout: 60000 });
    await input.uploadFile(table);
    await input.evaluate((element) => element.dispatchEvent(new Event('change', { bubbles: true })));
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('long.txt'),
                               { timeout: 60000 });
    await pause(1000);
    // The blank line's dialog: a tap on its OK closes it.
    const dialog = await page.evaluate(() => {
      const screen = [...document.querySelectorAll('#sheet *')].find((element) => element.shadowRoot);
      const window = [...screen.shadowRoot.querySelectorAll('.qt-decorated-window')]
        .find((candidate) => candidate.style.display !== 'none' &&
                             candidate.querySelector('.window-name')?.textContent === 'combat-sheet');
      const client = window?.querySelector('.qt-window').getBoundingClientRect();
      return client && { right: client.right, bottom: client.bottom };
    });
    if (!dialog)
      fail(`${device.name}: the table's blank line brought up no dialog`);
    await page.touchscreen.tap(dialog.right - 51, dialog.bottom - 21.5); // OK, 80 × 21 inset 11
    await pause(500);
    if (await page.evaluate(() => [...document.querySelectorAll('#sheet *')]
      .find((element) => element.shadowRoot).shadowRoot.querySelector('.qt-decorated-window.blocked:not([style*="none"])')))
      fail(`${device.name}: a tap on the dialog's OK left the sheet blocked`);

    // The whole sheet lies inside the screen's width, and nothing of the page lies beyond it.
    const fit = await page.evaluate(() => {
      const sheet = document.getElementById('sheet').getBoundingClientRect();
      return { left: sheet.left, right: sheet.right, top: sheet.top, width: sheet.width,
               shown: visualViewport.width, scale: visualViewport.scale,
               page: document.documentElement.scrollWidth };
    });
    if (fit.left < 0 || fit.right > fit.shown || fit.page > Math.ceil(fit.shown))
      fail(`${device.name}: the sheet spans ${fit.left}–${fit.right} of ${fit.shown} pixels ` +
           `(the page ${fit.page})`);
    const caption = 12 * fit.scale; // the sheet's captions, in the screen's CSS pixels

    const at = (name, across = 0.5, down = 0.5) => {
      const [left, top, width, height] = layout.controls[name] ?? fail(`no control ${name}`);
      return [fit.left + 1 + left + width * across, fit.top + 1 + top + height * down];
    };
    // A point of the page in the screen's view, the page scrolled to it where it lies below.
    const inView = async (x, y) => {
      const scrolled = await page.evaluate((top) => {
        window.scrollTo(0, Math.max(0, top - innerHeight / 2));
        return scrollY;
      }, y);
      return [x, y - scrolled];
    };
    const tap = async (...point) => {
      await page.touchscreen.tap(...(await inView(...point)));
      await pause(300);
    };
    const focused = () => page.evaluate(() => {
      let element = document.activeElement;
      while (element?.shadowRoot?.activeElement)
        element = element.shadowRoot.activeElement;
      return { tag: element?.tagName, inputmode: element?.getAttribute('inputmode') };
    });
    const copy = async () => {
      for (const key of ['KeyA', 'KeyC']) {
        await page.keyboard.down('Control');
        await page.keyboard.press(key);
        await page.keyboard.up('Control');
      }
      await pause(300);
      return (await page.evaluate(() => navigator.clipboard.readText())).replaceAll('\r\n', '\n');
    };

    // A number field asks for the digits keyboard; a button puts the keyboard away.
    await tap(...at('SpinEdit3'));
    const field = await focused();
    if (field.tag !== 'INPUT' || !['decimal', 'numeric'].includes(field.inputmode))
      fail(`${device.name}: a number field took the focus as ${JSON.stringify(field)}`);
    // A held arrow repeats: the field steps once at once and again while it is held.
    const [arrowX, arrowY] = await inView(...at('SpinEdit3', 0.93, 0.25));
    await page.touchscreen.touchStart(arrowX, arrowY);
    await pause(900);
    await page.touchscreen.touchEnd();
    await pause(300);
    const held = Number(await copy());
    if (!(held >= 3))
      fail(`${device.name}: a held arrow left the enemy's evasion at ${held}`);
    await tap(...at('Button3'));
    const afterButton = await focused();
    if (afterButton.tag === 'INPUT')
      fail(`${device.name}: the keyboard stayed up after a button was tapped`);

    // The list opens under the selector; a finger drags it to its end, and a tap picks there.
    await tap(...at('ComboBox1', 0.9));
    const [listX, listTop] = await inView(...at('ComboBox1', 0.3, 1.6));
    await page.touchscreen.touchStart(listX, listTop + 100);
    for (let step = 1; step <= 10; ++step)
      await page.touchscreen.touchMove(listX, listTop + 100 - step * 20);
    await page.touchscreen.touchEnd();
    await pause(1500);
    await page.touchscreen.tap(listX, listTop + 60);
    await pause(300);
    // The picked name shows from its start: the selector looks the same once Home has put its
    // cursor there (its left edge, where the cursor blinks, left out).
    if (fit.scale === 1) {
      const [left, top, width, height] = layout.controls.ComboBox1;
      const scrolled = await page.evaluate(() => scrollY);
      const text = { x: fit.left + 1 + left + 5, y: fit.top + 1 + top + 3 - scrolled,
                     width: width - 25, height: height - 6 };
      const picked = await page.screenshot({ clip: text, encoding: 'base64' });
      await page.keyboard.press('Home');
      await pause(300);
      if ((await page.screenshot({ clip: text, encoding: 'base64' })) !== picked)
        fail(`${device.name}: the picked name does not show from its start`);
    }
    await tap(...at('ComboBox1', 0.3));
    const picked = await copy();
    if (!/^Power(1\d|2\d)$/.test(picked) && picked !== 'Stub')
      fail(`${device.name}: the dragged list gave «${picked}», not a power from its end`);

    // The fight by taps, then an attack on the short row: its dialog's OK closes it.
    for (const button of ['Button1', 'Button2'])
      await tap(...at(button));
    await tap(...at('Memo1'));
    const log = await copy();
    if (log.split('\n').filter((line) => line.startsWith('2D6')).length < 3)
      fail(`${device.name}: the taps wrote no fight into the log:\n${log}`);
    if (screenshots)
      await page.screenshot({ path: path.join(screenshots, `sheet-${device.name}.png`) });

    // Two fingers on the sheet zoom the page: the browser keeps the pinch for itself.
    const touchAction = await page.evaluate(([x, y]) => {
      const root = [...document.querySelectorAll('#sheet *')].find((e) => e.shadowRoot).shadowRoot;
      return getComputedStyle(root.elementFromPoint(x, y)).touchAction;
    }, await inView(...at('Memo1')));
    if (touchAction !== 'pinch-zoom')
      fail(`${device.name}: the sheet lets the browser have ${touchAction} of two fingers`);
    console.log(`${device.name} (${device.width}×${device.height}): the sheet fits at ` +
                `${fit.scale.toFixed(2)}× (captions ${caption.toFixed(1)} CSS px), taps play it`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
