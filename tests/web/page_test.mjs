// The web version in headless Chromium, played by touch as on a phone held sideways:
// the page loads and draws its first frame, the consent question and the menu draw (screenshots
// with real variety), touches reach the menu and the level selection and start mission 1, and
// the consent answer saved to the browser's storage is there after a reload.
//   node --experimental-websocket tests/web/page_test.mjs PAGE_DIR [SCREENSHOT_DIR]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Browser, decodePng, serve, sleep, variety } from './cdp.mjs';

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

// A screenshot that shows something: many colours, none covering nearly all of it.
async function shot(browser, name) {
  const png = await browser.screenshot();
  writeFileSync(join(shotDir, `web_${name}.png`), png);
  const picture = decodePng(png);
  const v = variety(picture);
  check(picture.width === 1280 && picture.height === 720 && v.colours >= 40 && v.commonest < 0.9,
    `${name} draws (${picture.width}x${picture.height}, ${v.colours} colours, the commonest ${(v.commonest * 100).toFixed(0)}%)`);
}

const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/citystrike.html`;
const browser = await Browser.start();
try {
  await browser.open(url);
  const first = await browser.waitFor(/citystrike: first frame at (\d+) ms/, { seconds: 120 });
  console.log(`first frame ${first.match[1]} ms after the page was opened`);
  await browser.waitFor(/citystrike: scene Splash/);
  await browser.waitFor(/log: Consent Value: 0/);
  await sleep(1500);
  await shot(browser, 'consent');

  // "No, thanks" answers the consent question (npa 1); the menu follows.
  let mark = browser.lines.length;
  await browser.tap(...at.noThanks);
  await browser.waitFor(/citystrike: progress synced/, { from: mark, seconds: 20 });
  await browser.waitFor(/citystrike: scene MainManu/, { from: mark, seconds: 20 });
  await sleep(1500);
  await shot(browser, 'menu');

  mark = browser.lines.length;
  await browser.tap(...at.play);
  await browser.waitFor(/citystrike: scene LevelSelection/, { from: mark, seconds: 20 });
  await sleep(1000);
  mark = browser.lines.length;
  await browser.tap(...at.mission1);
  await browser.waitFor(/citystrike: scene GamePlay/, { from: mark, seconds: 30 });
  await sleep(3000);
  await shot(browser, 'mission');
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
  await browser.close();
  server.close();
}
process.exit(failures ? 1 : 0);
