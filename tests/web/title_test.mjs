// The page as a player meets it: served on loopback, opened in headless Chromium, it reaches the
// title with no console error. Prints how long that took and keeps a screenshot.
//   node --experimental-websocket tests/web/title_test.mjs BUILD_WEB_DIR [SCREENSHOT.png]
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { openBrowser } from './cdp.mjs';

const [dir, shot = `${process.argv[2]}/web-title.png`] = process.argv.slice(2);
const port = await new Promise((resolve) => {
  const s = createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
});
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
  { stdio: 'ignore' });
let browser;
let failed = false;
try {
  await new Promise((r) => setTimeout(r, 500));
  browser = await openBrowser();
  const start = Date.now();
  await browser.goto(`http://127.0.0.1:${port}/desk-raid.html?seed=1`);
  // The title is up once the frame loop has run a few frames from the browser's animation frame.
  await browser.waitFor('typeof Browser !== "undefined" && Browser.mainLoop.func && Browser.mainLoop.currentFrameNumber > 10', 60000);
  console.log(`title after ${Date.now() - start} ms`);
  await new Promise((r) => setTimeout(r, 1000));
  const frames = await browser.evaluate('Browser.mainLoop.currentFrameNumber');
  if (!(frames > 20)) { console.log(`the frame loop stalled at frame ${frames}`); failed = true; }
  await browser.screenshot(shot);
  for (const line of browser.console) {
    if (line.type === 'error') { console.log(`console error: ${line.text}`); failed = true; }
  }
} catch (e) {
  console.log(String(e));
  failed = true;
} finally {
  if (browser) await browser.close();
  server.kill();
}
console.log(failed ? '0 passed, 1 failed' : '1 passed, 0 failed');
process.exit(failed ? 1 : 0);
