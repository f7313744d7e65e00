// Times the page in headless Chromium: the first frame of a plain load (optionally over a
// simulated phone network, with nothing cached), then the game's own --bench-frames run in the
// page (its line of figures), for the README's web section.
//   node --experimental-websocket tests/web/bench_page.mjs PAGE_DIR [--network 4g|slow4g] [GAME ARGUMENTS...]
import { startPage } from './cdp.mjs';

// Bytes per second and round-trip milliseconds: a phone's 4G (9 Mbit/s down, 170 ms), and the
// browsers' "slow 4G" preset.
const networks = {
  '4g': { latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 },
  slow4g: { latency: 562.5, downloadThroughput: (1.6e6 * 0.9) / 8, uploadThroughput: (0.75e6 * 0.9) / 8 },
};

let [pageDir, ...game] = process.argv.slice(2);
let network = null;
if (game[0] === '--network') {
  network = networks[game[1]];
  if (!network) {
    console.error(`unknown network ${game[1]}: one of ${Object.keys(networks).join(', ')}`);
    process.exit(2);
  }
  game = game.slice(2);
}
const { url: base, browser, stop } = await startPage(pageDir);
try {
  if (network) {
    // The tab exists before the load so that the conditions hold from its first request.
    await browser.open('about:blank', { network: true });
    await browser.send('Network.setCacheDisabled', { cacheDisabled: true });
    await browser.send('Network.emulateNetworkConditions', { offline: false, ...network });
    await browser.send('Page.navigate', { url: base });
  } else {
    await browser.open(base);
  }
  const first = await browser.waitFor(/citystrike: first frame at (\d+) ms/, { seconds: 180 });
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
