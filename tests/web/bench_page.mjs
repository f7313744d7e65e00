// Times the page in headless Chromium: the first frame of a plain load (optionally over a
// simulated phone network, with nothing cached), then the game's own --bench-frames run in the
// page (its line of figures), for the README's web section. With --play it times live play
// instead: each campaign's heaviest scene, brought there by its bench/*.sim script and played on
// at the browser's own pace, counted in animation frames per second (the page's 5 s counts, the
// first one left out as the start), at each canvas, with and without a pixel read back each frame
// (which makes a frame count only once the GPU has drawn it).
//   node --experimental-websocket tests/web/bench_page.mjs PAGE_DIR [--network 4g|slow4g] [GAME ARGUMENTS...]
//   node --experimental-websocket tests/web/bench_page.mjs PAGE_DIR --play [--before PAGE_DIR] [--runs N]
//        [--scenes hero,vehicle,...] [--canvases 1280x720@1,390x844@3,...] [--spans N] [--shots DIR]
//        [--game-args ARGS] [--before-game-args ARGS]   (e.g. the same page at two --render-scale)
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startPage } from './cdp.mjs';

// Bytes per second and round-trip milliseconds: a phone's 4G (9 Mbit/s down, 170 ms), and the
// browsers' "slow 4G" preset.
const networks = {
  '4g': { latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 },
  slow4g: { latency: 562.5, downloadThroughput: (1.6e6 * 0.9) / 8, uploadThroughput: (0.75e6 * 0.9) / 8 },
};

// The heaviest scene of each campaign in play (what the desktop's render figures time too).
const scenes = {
  hero: '--campaign hero --sim /bench/hero_mission14_fire.sim',
  vehicle: '--campaign vehicle --sim /bench/vehicle_mission1_drive.sim',
  hostage: '--campaign hostage --sim /bench/hostage_mission15_scope.sim',
  checkpoint: '--campaign checkpoint --sim /bench/checkpoint_mission15.sim',
};

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// CSS width x height @ device pixel ratio; a ratio above 1 is a phone's (touch, mobile viewport).
function canvas(text) {
  const m = text.match(/^(\d+)x(\d+)(?:@(\d+(?:\.\d+)?))?$/);
  if (!m) throw new Error(`bad canvas ${text}: WIDTHxHEIGHT@RATIO, e.g. 390x844@3`);
  return { name: text, width: +m[1], height: +m[2], ratio: m[3] ? +m[3] : 1 };
}

async function play(pageDir, options) {
  const pages = [{ name: 'after', dir: pageDir, args: options.args }];
  if (options.before) pages.unshift({ name: 'before', dir: options.before, args: options.beforeArgs });
  for (const page of pages) Object.assign(page, await startPage(page.dir));
  const results = [];
  try {
    for (const size of options.canvases) {
      for (const scene of options.scenes) {
        for (const sync of [false, true]) {
          for (let run = 0; run < options.runs; run++) {
            // Before and after take turns, so that the machine's load falls on both alike.
            for (const page of pages) {
              const { browser } = page;
              const mark = browser.lines.length;
              const args = `${scenes[scene]} --store :memory: --seed 1 ${page.args}`.trim();
              const url = `${page.url}?args=${encodeURIComponent(args)}${sync ? '&sync' : ''}`;
              if (!browser.session) await browser.open('about:blank');
              await browser.send('Emulation.setDeviceMetricsOverride',
                { width: size.width, height: size.height, deviceScaleFactor: size.ratio, mobile: size.ratio > 1 });
              await browser.send('Page.navigate', { url });
              const first = await browser.waitFor(/citystrike: first frame at/, { from: mark, seconds: 300 });
              const spans = [], busy = [];
              for (let from = first.index + 1; spans.length < options.spans + 1;) {
                const line = await browser.waitFor(/citystrike: ([\d.]+) frames per second, ([\d.]+) ms/,
                  { from, seconds: 120 });
                spans.push(+line.match[1]);
                busy.push(+line.match[2]);
                from = line.index + 1;
              }
              const pixels = await browser.evaluate(
                "(() => { const c = document.querySelector('canvas'); return c.width + 'x' + c.height; })()");
              const fps = median(spans.slice(1));
              const code = median(busy.slice(1));
              const row = { page: page.name, canvas: size.name, pixels, scene, sync, fps, code, spans: spans.slice(1) };
              results.push(row);
              console.log(`${page.name} ${scene} ${size.name} (${pixels}) ${sync ? 'read back' : 'plain'}: ` +
                `${fps.toFixed(1)} fps (5 s spans ${row.spans.join(', ')}), ${code.toFixed(1)} ms a frame in the game's code`);
              if (options.shots) {
                const file = join(options.shots, `${page.name}-${scene}-${size.name}${sync ? '-sync' : ''}.png`);
                writeFileSync(file, await browser.screenshot());
              }
            }
          }
        }
      }
    }
  } finally {
    for (const page of pages) await page.stop();
  }
  console.log('medians over runs (fps):');
  for (const size of options.canvases) {
    for (const scene of options.scenes) {
      for (const sync of [false, true]) {
        const pick = (name) => median(results.filter((r) => r.page === name && r.canvas === size.name &&
          r.scene === scene && r.sync === sync).map((r) => r.fps));
        const after = pick('after');
        let line = `  ${scene} ${size.name} ${sync ? 'read back' : 'plain'}: ${after.toFixed(1)}`;
        if (options.before) {
          const before = pick('before');
          line += ` (before ${before.toFixed(1)}, after/before ${(after / before).toFixed(2)})`;
        }
        console.log(line);
      }
    }
  }
}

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
if (game[0] === '--play') {
  const options = {
    runs: 1, spans: 3, before: null, shots: null, args: '', beforeArgs: '', scenes: Object.keys(scenes),
    canvases: ['1280x720@1', '390x844@3', '844x390@3'].map(canvas),
  };
  for (let i = 1; i < game.length; i += 2) {
    const [flag, value] = [game[i], game[i + 1]];
    if (value === undefined) throw new Error(`${flag} needs a value`);
    if (flag === '--runs') options.runs = +value;
    else if (flag === '--spans') options.spans = +value;
    else if (flag === '--before') options.before = value;
    else if (flag === '--shots') options.shots = value;
    else if (flag === '--game-args') options.args = value;
    else if (flag === '--before-game-args') options.beforeArgs = value;
    else if (flag === '--canvases') options.canvases = value.split(',').map(canvas);
    else if (flag === '--scenes') {
      options.scenes = value.split(',');
      for (const scene of options.scenes) if (!scenes[scene]) throw new Error(`unknown scene ${scene}: one of ${Object.keys(scenes).join(', ')}`);
    } else throw new Error(`unknown option ${flag}`);
  }
  await play(pageDir, options);
  process.exit(0);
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
