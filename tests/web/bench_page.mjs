// Times the page in headless Chromium: the first frame of a plain load, then the game's own
// --bench-frames run in the page (its line of figures), for the README's web section.
//   node --experimental-websocket tests/web/bench_page.mjs PAGE_DIR [GAME ARGUMENTS...]
import { startPage } from './cdp.mjs';

const [pageDir, ...game] = process.argv.slice(2);
const { url: base, browser, stop } = await startPage(pageDir);
try {
  await browser.open(base);
  const first = await browser.waitFor(/citystrike: first frame at (\d+) ms/, { seconds: 120 });
  console.log(`first frame: ${first.match[1]} ms`);
  const mark = browser.lines.length;
  if (game.includes('--bench-frames')) {
    await browser.send('Page.navigate', { url: `${base}?args=${encodeURIComponent(game.join(' '))}` });
    const figures = await browser.waitFor(/frames per second, /, { from: mark, seconds: 900 });
    console.log(figures.line);
    const floor = await browser.waitFor(/^floor at /, { from: mark, seconds: 120 });
    console.log(floor.line);
  } else if (game.length) {
    // Played live, each frame presented by the browser: the page's own count over 5 s spans.
    await browser.send('Page.navigate', { url: `${base}?args=${encodeURIComponent(game.join(' '))}` });
    for (let from = mark, i = 0; i < 3; i++) {
      const line = await browser.waitFor(/citystrike: [\d.]+ frames per second/, { from, seconds: 60 });
      console.log(line.line);
      from = line.index + 1;
    }
  }
} finally {
  await stop();
}
