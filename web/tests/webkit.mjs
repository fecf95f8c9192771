// WebKitGTK, Safari's engine, driven over classic WebDriver by Debian's WebKitWebDriver, which
// starts WebKit's MiniBrowser on a virtual X screen. It offers the part of puppeteer's page
// that the page's check uses, so the check reads the same in every engine.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
// WebDriver's codes for the keys the check presses; a letter is itself.
const keyCodes = { Enter: '\uE007', Escape: '\uE00C', ArrowDown: '\uE015', Control: '\uE009' };
const keyOf = (name) => keyCodes[name] ?? (name.startsWith('Key') ? name.slice(3).toLowerCase() : name);

const freePort = () => new Promise((resolve) => {
  const server = net.createServer().listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

class Element {
  constructor(page, id) {
    this.page = page;
    this.reference = { [elementKey]: id };
  }

  uploadFile(file) {
    return this.page.command('POST', `/element/${this.reference[elementKey]}/value`, { text: file });
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, this.reference, ...args);
  }
}

class Page {
  constructor(base) {
    this.base = base;
    this.mouse = {
      click: (x, y, { button = 'left' } = {}) => {
        const pressed = button === 'right' ? 2 : 0;
        return this.actions({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
          actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                    { type: 'pointerDown', button: pressed }, { type: 'pointerUp', button: pressed }] });
      },
    };
    const keys = (...actions) => this.actions({ type: 'key', id: 'keys', actions });
    this.keyboard = {
      press: (name) => keys({ type: 'keyDown', value: keyOf(name) }, { type: 'keyUp', value: keyOf(name) }),
      down: (name) => keys({ type: 'keyDown', value: keyOf(name) }),
      up: (name) => keys({ type: 'keyUp', value: keyOf(name) }),
    };
  }

  async command(method, path, body) {
    const response = await fetch(`${this.base}${path}`, {
      method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok)
      throw new Error(`WebDriver ${path}: ${value?.error}: ${value?.message}`);
    return value;
  }

  actions(source) {
    return this.command('POST', '/actions', { actions: [source] });
  }

  // Classic WebDriver has no events for requests, messages or faults: the check's server
  // still sees every request.
  on() {}

  goto(url) {
    return this.command('POST', '/url', { url });
  }

  evaluate(fn, ...args) {
    return this.command('POST', '/execute/sync',
      { script: `return (${fn}).apply(null, arguments)`, args });
  }

  $eval(selector, fn) {
    return this.evaluate(`(selector) => (${fn})(document.querySelector(selector))`, selector);
  }

  async $(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return new Element(this, found[elementKey]);
  }

  async waitForFunction(fn, { timeout }, ...args) {
    const deadline = Date.now() + timeout;
    while (!(await this.evaluate(fn, ...args))) {
      if (Date.now() > deadline)
        throw new Error('timed out');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  async screenshot({ path }) {
    fs.writeFileSync(path, Buffer.from(await this.command('GET', '/screenshot'), 'base64'));
  }
}

export async function launchWebKit() {
  const port = await freePort();
  const driver = spawn('xvfb-run', ['-a', '-s', '-noreset -screen 0 1280x1024x24',
                                    'WebKitWebDriver', `--port=${port}`],
                       { stdio: 'ignore', detached: true });
  const server = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    try {
      await fetch(`${server}/status`);
      break;
    } catch (error) {
      if (tries > 100)
        throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const session = await fetch(`${server}/session`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } } }),
  }).then((response) => response.json());
  if (!session.value?.sessionId)
    throw new Error(`WebKitWebDriver started no browser: ${JSON.stringify(session.value)}`);
  const page = new Page(`${server}/session/${session.value.sessionId}`);
  await page.command('POST', '/window/rect', { width: 1024, height: 768 });
  return {
    newPage: async () => page,
    close: async () => {
      await page.command('DELETE', '').catch(() => {});
      process.kill(-driver.pid);
    },
  };
}
