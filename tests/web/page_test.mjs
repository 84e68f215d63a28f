// The page as a player meets it, in headless Chromium on loopback: the title is drawn and looks like the
// desktop's own title; a tap on Start leaves it; ?autoplay=careful plays into stage 2; a reload finds
// the profile as it was saved; a device pixel ratio of 2 draws twice the pixels; a browser without
// WebGL 2, or an address with a bad option, gets a message, not a blank page. Any console error (the game's "[error]" lines included)
// fails it. Prints the load time and the picture figures.
//   node --experimental-websocket tests/web/page_test.mjs BUILD_WEB_DIR DESKTOP_GAME OUT_DIR
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { openBrowser } from './cdp.mjs';
import { comparePictures, readPng, spread } from './png.mjs';

const [dir, desktopGame, out] = process.argv.slice(2);
const query = 'seed=1&lang=en';
// Stage 1 takes about two minutes of game time; SwiftShader on a busy machine may draw it slower.
const stageTwoPatienceMs = Number(process.env.WEB_TEST_PATIENCE_MS || 600000);
mkdirSync(out, { recursive: true });

const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The desktop's own title at the same seed and language, the picture the page must look like.
rmSync(`${out}/desktop-profile`, { recursive: true, force: true });
const desktop = spawnSync(desktopGame, ['--screenshot', `${out}/desktop-title.png`, '--seed', '1', '--lang', 'en',
  '--data-dir', `${out}/desktop-profile`], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, encoding: 'utf8' });
if (desktop.status !== 0) {
  console.log(`the desktop game could not draw its title: ${desktop.stderr}`);
  process.exit(1);
}

const port = await new Promise((resolve) => {
  const s = createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
});
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
  { stdio: 'ignore' });
const page = `http://127.0.0.1:${port}/desk-raid.html`;
const profileDir = `/tmp/desk-raid-cdp-${process.pid}`;
rmSync(profileDir, { recursive: true, force: true });

const running = 'typeof Browser !== "undefined" && Browser.mainLoop.func && Browser.mainLoop.currentFrameNumber > 10';
// The saved profile as the desktop's "profile show" prints it, read by the page's own copy of the tool.
async function savedProfile(browser) {
  const text = await browser.evaluate('typeof Module !== "undefined" && Module._desk_raid_profile_show ? ' +
    'UTF8ToString(Module._desk_raid_profile_show()) : ""');
  const start = text.indexOf('{'), end = text.lastIndexOf('}');
  try { return start >= 0 ? JSON.parse(text.slice(start, end + 1)) : null; } catch { return null; }
}
function consoleErrors(browser) {
  return browser.console.filter((l) => l.type === 'error' || /\[error\]/.test(l.text)).map((l) => l.text);
}

let browser;
try {
  await sleep(300);
  browser = await openBrowser({ profileDir });
  // The window's own bars take some of its height; the page gets the desktop window's 1280x720.
  await browser.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  const start = Date.now();
  await browser.goto(`${page}?${query}`);
  await browser.waitFor(running, 60000);
  console.log(`title after ${Date.now() - start} ms`);
  // The title's panel grows in for a moment, as in the desktop's 60-frame screenshot.
  await sleep(1500);
  await browser.screenshot(`${out}/web-title.png`);
  const title = readPng(`${out}/web-title.png`), reference = readPng(`${out}/desktop-title.png`);
  const likeDesktop = comparePictures(title, reference);
  console.log(`title against the desktop's: ${(likeDesktop.offShare * 100).toFixed(1)}% of blocks off, ` +
              `mean difference ${likeDesktop.meanDiff.toFixed(1)}; spread ${spread(title).toFixed(1)}`);
  check(title.width === reference.width && title.height === reference.height, 'the title is 1280x720 as on the desktop');
  check(spread(title) > 10, 'the title is a picture (not blank or one colour)');
  check(likeDesktop.offShare < 0.1 && likeDesktop.meanDiff < 12, "the title looks like the desktop's");

  // A finger on Start, as on a phone: SDL's touch reaches the game's buttons.
  await browser.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  await browser.tap(640, 420);
  await browser.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  await sleep(4000);
  await browser.screenshot(`${out}/web-after-start.png`);
  const left = comparePictures(readPng(`${out}/web-after-start.png`), title);
  check(left.offShare > 0.2, `a tap on Start leaves the title (${(left.offShare * 100).toFixed(0)}% of the picture changed)`);

  // The game plays itself into stage 2, saving as it goes.
  await browser.goto(`${page}?${query}&autoplay=careful`);
  await browser.waitFor(running, 60000);
  const playStart = Date.now();
  let played = null;
  while (Date.now() - playStart < stageTwoPatienceMs) {
    played = await savedProfile(browser);
    if (played && played.StageID >= 2) break;
    await sleep(1000);
  }
  check(played && played.StageID >= 2, `autoplay reached stage 2 (after ${((Date.now() - playStart) / 1000).toFixed(0)} s)`);
  // A moment of stage 2 in play, for the record.
  const inStageTwo = () => browser.console.some((l) => /autoplay: stage 2$/.test(l.text));
  for (const until = Date.now() + 120000; !inStageTwo() && Date.now() < until;) await sleep(500);
  await sleep(12000);
  await browser.screenshot(`${out}/web-stage.png`);
  await browser.waitFor('!Module.saves.pending()', 20000);
  console.log(`saves: ${await browser.evaluate('JSON.stringify(Module.saves)')}`);
  played = await savedProfile(browser);

  // A new visit finds the profile as saved: IndexedDB kept it.
  await browser.goto(`${page}?${query}`);
  await browser.waitFor(running, 60000);
  const kept = await savedProfile(browser);
  check(kept && played && kept.StageID === played.StageID && kept.GameMoney === played.GameMoney &&
        kept.TotalSalary === played.TotalSalary,
        `the reloaded page keeps the profile (stage ${kept?.StageID}, money ${kept?.GameMoney})`);

  // A screen of twice the pixels: the canvas follows the device pixel ratio.
  await browser.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 2, mobile: false });
  await browser.reload();
  await browser.waitFor(running, 60000);
  const size = await browser.evaluate('[Module.canvas.width, Module.canvas.height, innerWidth, innerHeight].join(",")');
  check(size === '2560,1440,1280,720', `at a pixel ratio of 2 the canvas has twice the pixels (${size})`);
  await browser.send('Emulation.clearDeviceMetricsOverride', {});

  // A bad option in the address is said on the page, as the desktop says it on the command line.
  await browser.goto(`${page}?lang=fr`);
  await browser.waitFor('getComputedStyle(document.getElementById("message")).display === "block"', 30000);
  const said = await browser.evaluate('document.getElementById("message").textContent');
  check(said.includes("--lang: 'fr' is none of ko, en and ja"), `a bad ?lang= is said on the page ("${said}")`);

  for (const line of consoleErrors(browser)) check(false, `console error: ${line}`);
} catch (e) {
  check(false, String(e));
} finally {
  if (browser) await browser.close();
}

// Without WebGL 2 the page says why instead of showing a blank canvas.
let plain;
try {
  plain = await openBrowser({ profileDir: `${profileDir}-nogl`, extraArgs: ['--disable-webgl2'] });
  await plain.goto(`${page}?${query}`);
  await plain.waitFor('document.readyState === "complete"', 30000);
  const message = await plain.evaluate('getComputedStyle(document.getElementById("message")).display + "|" + ' +
    'document.getElementById("message").textContent');
  check(message.startsWith('block|') && message.includes('WebGL 2'), 'without WebGL 2 the page says so');
  for (const line of consoleErrors(plain)) check(false, `console error without WebGL 2: ${line}`);
} catch (e) {
  check(false, String(e));
} finally {
  if (plain) await plain.close();
  server.kill();
  for (const d of [profileDir, `${profileDir}-nogl`]) rmSync(d, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}
console.log(failures.length ? `${failures.length} failed` : 'all passed');
process.exit(failures.length ? 1 : 0);
