// The web version in headless Chromium, played by touch as on a phone held sideways:
// the page loads compressed behind a loading bar and draws its first frame, it is installable
// (manifest, icons), the consent question and the menu draw (screenshots with real variety),
// sound waits for the first touch, touches reach the menu and the level selection and start
// mission 1, hiding the page pauses it, the game follows the phone turned upright, and with the
// network cut a reload starts from the service worker's cache with the consent answer saved to
// the browser's storage. The whole session is recorded (?record), saved from the page's bar as a
// download, and the node build's sim (SIM: its citystrike.js) plays it to the same end.
//   node --experimental-websocket tests/web/page_test.mjs PAGE_DIR SCREENSHOT_DIR [SIM]
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng, sleep, startPage, variety } from './cdp.mjs';

const [pageDir, shotDir = join(pageDir, '..', 'screenshots'), sim] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: page_test.mjs PAGE_DIR [SCREENSHOT_DIR] [SIM]');
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

// Where the buttons are on a 1280x720 screen (the layouts' reference size, so no scaling).
const at = {
  noThanks: [470, 510],
  play: [640, 350],
  mission1: [200, 280],
  fullScreen: [1180, 156],
};

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

// A screenshot that shows something: many colours, none covering more than `most` of it. A
// mission's city fills the screen (its commonest colour about a fifth); a 3D view left black
// under the HUD makes the commonest nine tenths.
async function shot(browser, name, width = 1280, height = 720, most = 0.9) {
  const png = await browser.screenshot();
  writeFileSync(join(shotDir, `web_${name}.png`), png);
  const picture = decodePng(png);
  const v = variety(picture);
  check(picture.width === width && picture.height === height && v.colours >= 40 && v.commonest < most,
    `${name} draws (${picture.width}x${picture.height}, ${v.colours} colours, the commonest ${(v.commonest * 100).toFixed(0)}%)`);
}

const { url, origin, browser, stop } = await startPage(pageDir);
try {
  // Every response of the first load, by file name.
  const responses = new Map();
  browser.listeners.push((m) => {
    if (m.method === 'Network.responseReceived') {
      const name = new URL(m.params.response.url).pathname.replace(/^.*\//, '');
      if (!responses.has(name)) responses.set(name, m.params.response);
    }
  });
  await browser.open(url + '?record', { network: true });
  const first = await browser.waitFor(/citystrike: first frame at (\d+) ms/, { seconds: 120 });
  console.log(`first frame ${first.match[1]} ms after the page was opened`);

  // Served compressed, typed, with a tag to revalidate against (any header's name in lower case).
  for (const [name, type] of [['citystrike.html', 'text/html'], ['citystrike.js', 'text/javascript'],
    ['citystrike.wasm', 'application/wasm'], ['citystrike.data', 'application/octet-stream']]) {
    const r = responses.get(name);
    const h = Object.fromEntries(Object.entries(r ? r.headers : {}).map(([k, v]) => [k.toLowerCase(), v]));
    check(r && r.status === 200 && ['br', 'gzip'].includes(h['content-encoding']) && (h['content-type'] || '').startsWith(type) &&
      /^"\w+"$/.test(h.etag || '') && h['cache-control'] === 'no-cache',
      `${name} served compressed (${r ? r.status : 'not loaded'}, ${h['content-encoding']}, ${h['content-type']}, ETag ${h.etag})`);
  }
  // The loading bar counted every file of the first download up to the whole.
  const loaded = await browser.evaluate('document.getElementById("fill").style.width');
  check(loaded === '100%', `the loading bar reached the end (${loaded})`);

  // Installable: the manifest parses, says full screen, and its icons are there at their sizes.
  const manifest = await browser.send('Page.getAppManifest');
  const app = JSON.parse(manifest.data || '{}');
  check(manifest.errors.length === 0 && app.display === 'fullscreen' && app.orientation === 'any' && app.theme_color,
    `the web-app manifest (${manifest.errors.map((e) => e.message).join('; ') || 'no errors'}, display ${app.display})`);
  const icons = await browser.evaluate(`Promise.all(${JSON.stringify((app.icons || []).map((i) => i.src))}.map((src) =>
    new Promise((done) => { const img = new Image(); img.onload = () => done(src + ' ' + img.naturalWidth);
      img.onerror = () => done(src + ' failed'); img.src = src; })))`);
  check(icons.join(',') === 'icon-192.png 192,icon-512.png 512', `the icons load (${icons.join(', ')})`);
  const favicon = await browser.evaluate('fetch("/favicon.ico").then((r) => r.status + " " + r.headers.get("content-type"))');
  check(favicon === '200 image/x-icon', `favicon.ico (${favicon})`);
  await browser.waitFor(/citystrike: scene Splash/);
  await browser.waitFor(/log: Consent Value: 0/);
  await sleep(1500);
  await shot(browser, 'consent');

  // The browsers' autoplay rule: no audio before the player has touched the page.
  const audio = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"';
  check(await browser.evaluate(audio) === 'none', 'no sound opened before the first touch');

  // "No, thanks" answers the consent question (npa 1); the menu follows.
  let mark = browser.lines.length;
  await browser.tap(...at.noThanks);
  await browser.waitFor(/citystrike: progress synced/, { from: mark, seconds: 20 });
  await browser.waitFor(/citystrike: scene MainManu/, { from: mark, seconds: 20 });
  await sleep(1500);
  await shot(browser, 'menu');
  const state = await browser.evaluate(audio);
  check(state === 'running', `sound runs after the first touch (${state})`);

  // The menu's full-screen button asks from the tap's own handler; F11 leaves and comes back by
  // the same path.
  const fullScreen = () => browser.evaluate('!!document.fullscreenElement');
  await browser.tap(...at.fullScreen);
  await sleep(700);
  check(await fullScreen(), 'a tap on FULL SCREEN puts the page in full screen');
  for (const want of [false, true]) {
    await browser.key('F11', 122);
    await sleep(700);
    check(await fullScreen() === want, `F11 ${want ? 'enters' : 'leaves'} full screen`);
  }

  mark = browser.lines.length;
  await browser.tap(...at.play);
  await browser.waitFor(/citystrike: scene LevelSelection/, { from: mark, seconds: 20 });
  await sleep(1000);
  mark = browser.lines.length;
  await browser.tap(...at.mission1);
  await browser.waitFor(/citystrike: scene GamePlay/, { from: mark, seconds: 30 });
  await sleep(3000);
  await shot(browser, 'mission', 1280, 720, 0.6);

  // The phone (two device pixels to a CSS pixel) turned upright, still in full screen: the
  // canvas takes the new shape at device pixels and the mission draws in it.
  await browser.send('Emulation.setDeviceMetricsOverride', { width: 720, height: 1280, deviceScaleFactor: 2, mobile: false });
  await sleep(2000);
  const canvas = await browser.evaluate('Module.canvas.width + "x" + Module.canvas.height');
  check(canvas === '1440x2560' && await fullScreen(), `the canvas follows the turned screen at device pixels (${canvas})`);
  await shot(browser, 'mission_portrait', 1440, 2560, 0.6);
  check(!browser.lines.some((l) => /exception|stopped/.test(l)), 'no exception in the page');
  await browser.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await sleep(1000);

  // The page hidden (another app, the screen off) pauses the mission and saves; shown again,
  // it stays paused until the player resumes.
  const scale = () => browser.evaluate('Module._citystrike_time_scale()');
  check(await scale() > 0, 'the mission runs');
  mark = browser.lines.length;
  const visibility = (state) => browser.evaluate(`Object.defineProperty(document, 'visibilityState',
    { value: '${state}', configurable: true }); document.dispatchEvent(new Event('visibilitychange')); 1`);
  await visibility('hidden');
  await browser.waitFor(/citystrike: page hidden, progress saved/, { from: mark, seconds: 10 });
  await sleep(300);
  const hiddenState = [await scale(), await browser.evaluate(audio)];
  await sleep(500);
  await visibility('visible');
  await sleep(1500);
  const shownState = [await scale(), await browser.evaluate(audio)];
  check(hiddenState[0] === 0 && hiddenState[1] !== 'running', `hidden: the mission paused, the sound stopped (${hiddenState})`);
  check(shownState[0] === 0 && shownState[1] === 'running', `shown again: still paused, the sound back (${shownState})`);
  await shot(browser, 'hidden_then_shown', 1280, 720, 0.6);

  // The recording bar's button saves the session as a sim script (a download), with the checks
  // of where it stands; the sim plays it to the same scene, pause and store.
  const downloads = mkdtempSync(join(tmpdir(), 'citystrike-downloads-'));
  try {
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true }, null);
    const done = new Promise((resolve) => browser.listeners.push((m) => {
      if (m.method === 'Browser.downloadProgress' && m.params.state !== 'inProgress') resolve(m.params.state);
    }));
    const box = await browser.evaluate(`(() => { const r = document.querySelector('#recording button').getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await browser.tap(...box);
    const state = await Promise.race([done, sleep(20000).then(() => 'no download')]);
    const saved = readdirSync(downloads).filter((name) => name.endsWith('.sim'));
    check(state === 'completed' && saved.length === 1, `the recording bar saves the session (${state}, ${saved.join(', ') || 'no file'})`);
    if (saved.length === 1) {
      const script = readFileSync(join(downloads, saved[0]), 'utf8');
      const checks = script.split('\n').filter((l) => l.startsWith('expect ')).length;
      check(/^seed \d+$/m.test(script) && /^touch \d+ down /m.test(script) && /^press Canvas\/PauseButton$/m.test(script) &&
        /^screen 1440x2560$/m.test(script) && checks > 2,
        `the recording holds the seed, the taps, the hidden page's pause, the turn and ${checks} checks`);
      if (sim) {
        const replay = spawnSync(process.execPath, ['--no-experimental-fetch', sim, 'sim', join(downloads, saved[0])],
          { encoding: 'utf8', timeout: 600000 });
        const said = (replay.stdout + replay.stderr).trim().split('\n').slice(-4).join(' | ');
        check(replay.status === 0, `the sim plays the page's recording to the same end (exit ${replay.status}: ${said})`);
      }
    }
  } finally {
    rmSync(downloads, { recursive: true, force: true });
  }

  // The service worker has taken over: with the network cut, a reload starts the game from its
  // cache, and the answer saved to IndexedDB is read back by the splash.
  const controlled = await browser.evaluate(`navigator.serviceWorker.ready.then(() => new Promise((done) => {
    const until = Date.now() + 20000;
    (function wait() { if (navigator.serviceWorker.controller || Date.now() > until) done(!!navigator.serviceWorker.controller);
      else setTimeout(wait, 100); })(); }))`);
  check(controlled, 'the service worker controls the page');
  await browser.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  // (A file the service worker does not keep: its answer can come from the server only.)
  const offline = await browser.evaluate(`fetch('${origin}/not-kept', { cache: 'no-store' })
    .then(() => 'reached', () => 'unreachable')`);
  check(offline === 'unreachable', `the network is cut (the server ${offline})`);
  mark = browser.lines.length;
  await browser.reload(false);
  await browser.waitFor(/citystrike: first frame at/, { from: mark, seconds: 120 });
  const consent = await browser.waitFor(/log: Consent Value: (\d)/, { from: mark });
  check(consent.match[1] === '1', `offline, the game starts and the consent answer is back (${consent.line})`);
  await browser.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  check(!browser.lines.some((l) => /exception/.test(l)), 'no exception in the page');
} catch (e) {
  check(false, e.message);
} finally {
  await stop();
}
process.exit(failures ? 1 : 0);
