// The web version in headless Chromium, played by touch as on a phone held sideways:
// the page loads and draws its first frame, the consent question and the menu draw (screenshots
// with real variety), sound waits for the first touch, touches reach the menu and the level
// selection and start mission 1, the game follows the phone turned upright, and the consent
// answer saved to the browser's storage is there after a reload.
//   node --experimental-websocket tests/web/page_test.mjs PAGE_DIR [SCREENSHOT_DIR]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { decodePng, sleep, startPage, variety } from './cdp.mjs';

const [pageDir, shotDir = join(pageDir, '..', 'screenshots')] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: page_test.mjs PAGE_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}
mkdirSync(shotDir, { recursive: true });

// Where the buttons are on a 1280x720 screen (the layouts' reference size, so no scaling).
const at = {
  noThanks: [470, 510],
  play: [640, 350],
  mission1: [200, 280],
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

const { url, browser, stop } = await startPage(pageDir);
try {
  await browser.open(url);
  const first = await browser.waitFor(/citystrike: first frame at (\d+) ms/, { seconds: 120 });
  console.log(`first frame ${first.match[1]} ms after the page was opened`);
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

  mark = browser.lines.length;
  await browser.tap(...at.play);
  await browser.waitFor(/citystrike: scene LevelSelection/, { from: mark, seconds: 20 });
  await sleep(1000);
  mark = browser.lines.length;
  await browser.tap(...at.mission1);
  await browser.waitFor(/citystrike: scene GamePlay/, { from: mark, seconds: 30 });
  await sleep(3000);
  await shot(browser, 'mission', 1280, 720, 0.6);

  // The phone turned upright: the canvas takes the new shape and the mission draws in it.
  await browser.send('Emulation.setDeviceMetricsOverride', { width: 720, height: 1280, deviceScaleFactor: 1, mobile: false });
  await sleep(1500);
  const canvas = await browser.evaluate('Module.canvas.width + "x" + Module.canvas.height');
  check(canvas === '720x1280', `the canvas follows the turned screen (${canvas})`);
  await shot(browser, 'mission_portrait', 720, 1280, 0.6);
  check(!browser.lines.some((l) => /exception|stopped/.test(l)), 'no exception in the page');

  // The answer was saved to IndexedDB: after a reload the splash reads it back.
  mark = browser.lines.length;
  await browser.reload();
  await browser.waitFor(/citystrike: first frame at/, { from: mark, seconds: 120 });
  const consent = await browser.waitFor(/log: Consent Value: (\d)/, { from: mark });
  check(consent.match[1] === '1', `the consent answer survives a reload (${consent.line})`);
} catch (e) {
  check(false, e.message);
} finally {
  await stop();
}
process.exit(failures ? 1 : 0);
