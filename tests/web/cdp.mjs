// A small driver of headless Chromium over the DevTools protocol: opens a page, keeps its console,
// and runs the steps a test gives it. No packages: Node's own WebSocket.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';

export async function openBrowser({ width = 1280, height = 720, chromium = '/usr/bin/chromium', extraArgs = [],
                                    profileDir = `/tmp/desk-raid-cdp-${process.pid}` } = {}) {
  const proc = spawn(chromium, ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', `--window-size=${width},${height}`, '--remote-debugging-port=0',
    '--user-data-dir=' + profileDir, ...extraArgs, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  const wsUrl = await new Promise((resolve, reject) => {
    let err = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + err)), 20000);
    proc.stderr.on('data', (d) => {
      err += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(err);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
  });
  const browser = new WebSocket(wsUrl);
  await new Promise((r) => browser.addEventListener('open', r, { once: true }));
  let id = 0;
  const pending = new Map();
  const listeners = [];
  browser.addEventListener('message', (e) => {
    const msg = JSON.parse(e.data);
    if (msg.id && pending.has(msg.id)) {
      const { resolve, reject } = pending.get(msg.id);
      pending.delete(msg.id);
      msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
    } else {
      for (const l of listeners) l(msg);
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const msgId = ++id;
    pending.set(msgId, { resolve, reject });
    browser.send(JSON.stringify({ id: msgId, method, params, sessionId }));
  });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  const consoleLines = [];
  let loads = 0;
  listeners.push((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Page.loadEventFired') loads++;
    if (msg.method === 'Runtime.consoleAPICalled')
      consoleLines.push({ type: msg.params.type, text: msg.params.args.map((a) => a.value ?? a.description).join(' ') });
    if (msg.method === 'Log.entryAdded')
      consoleLines.push({ type: msg.params.entry.level, text: msg.params.entry.text });
    if (msg.method === 'Runtime.exceptionThrown')
      consoleLines.push({ type: 'error', text: msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text });
  });
  await page('Runtime.enable');
  await page('Log.enable');
  await page('Page.enable');
  return {
    console: consoleLines,
    // Both return once the new document has loaded, so what follows never reads the old one.
    async goto(url) { await this.loaded(() => page('Page.navigate', { url })); },
    async reload() { await this.loaded(() => page('Page.reload', {})); },
    async loaded(navigate, timeoutMs = 60000) {
      const before = loads, start = Date.now();
      await navigate();
      while (loads === before) {
        if (Date.now() - start > timeoutMs) throw new Error('the page did not load');
        await new Promise((r) => setTimeout(r, 20));
      }
    },
    async evaluate(expression) {
      const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      return r.result.value;
    },
    async waitFor(expression, timeoutMs = 30000) {
      const start = Date.now();
      for (;;) {
        if (await this.evaluate(expression)) return Date.now() - start;
        if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + expression);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    async click(x, y) {
      for (const type of ['mousePressed', 'mouseReleased'])
        await page('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    },
    // A finger's tap (touch events must be on: Emulation.setTouchEmulationEnabled).
    async tap(x, y) {
      await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      await new Promise((r) => setTimeout(r, 100));
      await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    },
    // Any other DevTools command on the page.
    send: page,
    async screenshot(path) {
      const { data } = await page('Page.captureScreenshot', { format: 'png' });
      writeFileSync(path, Buffer.from(data, 'base64'));
    },
    // Waits for the browser to be gone (or kills it after 10 s), so its profile folder can be removed.
    async close() {
      const gone = proc.exitCode !== null ? Promise.resolve() : new Promise((resolve) => proc.once('exit', resolve));
      try { await send('Browser.close'); } catch { }
      const timer = setTimeout(() => proc.kill('SIGKILL'), 10000);
      await gone;
      clearTimeout(timer);
    },
  };
}
