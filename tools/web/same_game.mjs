// Plays the same seed's autoplay for the same number of frames on the desktop (headless; with
// WINDOW=1 also in an offscreen window, slow on a software rasteriser) and in the page (on the virtual clock, one frame per animation frame), then
// compares the saved profiles as "desk-raid profile show" prints them, and prints what a frame with
// the stage clock running cost in each.
//   node --experimental-websocket tools/web/same_game.mjs BUILD_WEB_DIR DESKTOP_GAME [FRAMES] [SEED]
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { openBrowser } from '../../tests/web/cdp.mjs';

const [dir, game, frames = '2400', seed = '1'] = process.argv.slice(2);
const work = mkdtempSync(`${tmpdir()}/same-game-`);
const costs = (text) => (/stage frames: .*/.exec(text) || ['stage frames: (none)'])[0];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function desktop(name, extra, env = {}) {
  const data = `${work}/${name}`;
  const run = spawnSync(game, [...extra, '--autoplay', 'careful', '--seed', seed, '--lang', 'en', '--frames', frames,
    '--data-dir', data], { env: { ...process.env, DESKRAID_FRAME_COSTS: '1', ...env }, encoding: 'utf8' });
  const shown = spawnSync(game, ['--data-dir', data, 'profile', 'show'], { encoding: 'utf8' });
  return { status: run.status, costs: costs(run.stdout), profile: shown.stdout };
}
const headless = desktop('headless', ['--headless']);
const windowed = process.env.WINDOW === '1'
  ? desktop('window', [], { SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }) : null;

const port = await new Promise((resolve) => {
  const s = createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
});
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
  { stdio: 'ignore' });
await sleep(300);
const browser = await openBrowser({ profileDir: `${work}/chromium` });
await browser.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
const start = Date.now();
await browser.goto(`http://127.0.0.1:${port}/desk-raid.html?seed=${seed}&lang=en&autoplay=careful&frames=${frames}&frame-costs`);
const done = () => browser.console.find((l) => /the frames are played/.test(l.text));
while (!done() && Date.now() - start < 1800000) await sleep(500);
await browser.waitFor('!Module.saves.pending()', 20000);
const page = {
  costs: costs(browser.console.map((l) => l.text).join('\n')),
  profile: await browser.evaluate('UTF8ToString(Module._desk_raid_profile_show())'),
  seconds: (Date.now() - start) / 1000,
};
const errors = browser.console.filter((l) => l.type === 'error' || /\[error\]/.test(l.text));
await browser.close();
server.kill();

console.log(`${frames} frames, seed ${seed}`);
console.log(`desktop, headless:         ${headless.costs}`);
if (windowed) console.log(`desktop, offscreen window: ${windowed.costs}`);
console.log(`browser (${page.seconds.toFixed(0)} s):             ${page.costs}`);
for (const [name, other] of [['headless', headless], ['window', windowed]].filter(([, o]) => o)) {
  if (other.profile === page.profile) { console.log(`the page's profile is the desktop's (${name})`); continue; }
  console.log(`the page's profile differs from the desktop's (${name}):`);
  const a = other.profile.split('\n'), b = page.profile.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); i++)
    if (a[i] !== b[i]) console.log(`  desktop: ${a[i]}\n  page:    ${b[i]}`);
}
for (const e of errors) console.log(`console error: ${e.text}`);
rmSync(work, { recursive: true, force: true });
