// The web build played in a real browser (Debian's chromium, headless, WebGL 2 on SwiftShader) on
// a phone-sized touch screen: the main menu from the game's log lines, PLAY tapped with a finger,
// a drag that runs the player through the level, pictures that are not blank, the page hidden and
// shown again, the autoplayer winning two levels in the page, the progress still there after a
// reload, and a browser without WebGL 2 getting the page's message.
//
//   node run.js SITE [PICTURES]   SITE: the build's folder (build/web); PICTURES: where to keep
//                                 the screenshots (default: a temporary folder)
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { start, phonePage, pictureStats, difference, screenPoint, sleep } = require('./browser');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web'));
const pictures = process.argv[3] || fs.mkdtempSync(path.join(os.tmpdir(), 'legwork-web-pictures-'));
fs.mkdirSync(pictures, { recursive: true });

// The buttons on the game's 540x960 reference screen.
const PLAY = [270, 680];
const SHOP = [270, 800];
// The PLAY button's orange and the shop's tiles.
const ORANGE = 'r > 200 && g > 90 && g < 160 && b < 100';

let passed = 0, failed = 0;
async function step(name, body) {
  const t0 = Date.now();
  try {
    await body();
    ++passed;
    console.log(`ok - ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`not ok - ${name}\n  ${String(e && e.stack || e).split('\n').join('\n  ')}`);
    throw e;
  }
}

async function shot(tab, name, near) {
  const png = await tab.page.screenshot({ path: path.join(pictures, `${name}.png`) });
  const stats = await pictureStats(tab.page, png, near);
  assert.ok(stats.colours > 40 && stats.spread > 8, `the ${name} picture looks blank: ${JSON.stringify(stats)}`);
  return stats;
}

async function tap(tab, [x, y]) {
  const p = await screenPoint(tab.page, x, y);
  await tab.page.touchscreen.tap(p.x, p.y);
}

async function main() {
  const run = await start(site);
  try {
    const tab = await phonePage(run.browser);

    await step('the main menu shows on a phone-sized touch screen', async () => {
      await tab.page.goto(run.url + 'index.html');
      await tab.waitFor(/UI: the main menu screen is shown/);
      await tab.page.waitForSelector('#overlay.gone', { timeout: 30000 });
      await sleep(500);
      const menu = await shot(tab, 'menu', ORANGE);
      assert.ok(menu.matches > 5000, `no orange PLAY button on the menu: ${JSON.stringify(menu)}`);
      const warnings = tab.lines.filter((t) => /store/i.test(t) && /warning/i.test(t));
      assert.deepStrictEqual(warnings, [], 'the store is kept in the browser');
    });

    await step('PLAY tapped with a finger starts the level; a drag runs the player', async () => {
      const from = tab.mark();
      await tap(tab, PLAY);
      await tab.waitFor(/UI: the in-game screen is shown/, 10000, from);
      await sleep(400);
      const still = await tab.page.screenshot();
      await sleep(600);
      const stillAgain = await tab.page.screenshot();
      // A finger down below the middle, pulled up: the player runs ahead.
      const down = await screenPoint(tab.page, 270, 760);
      await tab.page.touchscreen.touchStart(down.x, down.y);
      for (let i = 1; i <= 10; ++i) {
        await tab.page.touchscreen.touchMove(down.x, down.y - 8 * i);
        await sleep(30);
      }
      await sleep(900);
      const running = await tab.page.screenshot({ path: path.join(pictures, 'play.png') });
      await tab.page.touchscreen.touchEnd();
      const idle = await difference(tab.page, still, stillAgain);
      const moved = await difference(tab.page, still, running);
      assert.ok(moved > 3 * idle + 2, `the picture barely changed while running (${moved} vs ${idle} standing)`);
      await shot(tab, 'play');
    });

    await step('a notch\'s safe-area inset moves the buttons out of its way', async () => {
      // The pause button's dark circle in the top-left corner, before and with a 40 CSS px inset.
      const DARK = 'r < 70 && g < 80 && b < 110';
      const corner = async () => {
        const png = await tab.page.screenshot({ clip: { x: 16, y: 16, width: 50, height: 24 } });
        return (await pictureStats(tab.page, png, DARK)).matches;
      };
      const before = await corner();
      await tab.page.addStyleTag({ content: '#safe-area { padding-top: 40px !important; }' });
      // The game looks at the insets every 30 frames; a busy machine may draw slowly.
      let inset = before;
      for (let t0 = Date.now(); Date.now() - t0 < 8000 && inset >= before / 5;) {
        await sleep(250);
        inset = await corner();
      }
      assert.ok(before > 300 && inset < before / 5, `the corner's button did not move down (${before} -> ${inset})`);
      await tab.page.screenshot({ path: path.join(pictures, 'notch.png') });
    });

    await step('the page hidden pauses the game and shown resumes it', async () => {
      const from = tab.mark();
      await setHidden(tab.page, true);
      await tab.waitFor(/The page is hidden; the game pauses/, 5000, from);
      await sleep(1500);
      await setHidden(tab.page, false);
      await tab.waitFor(/The page is shown; the game resumes/, 5000, from);
      const frames = () => tab.page.evaluate(() => Module._legwork_frame_count());
      const shown = await frames();
      await sleep(500);
      const later = await frames();
      assert.ok(later - shown > 5, `the game runs its frames again once shown (${later - shown} in 0.5 s)`);
    });

    await step('the shop opens from the main menu', async () => {
      const from = tab.mark();
      await tab.page.reload();
      await tab.waitFor(/UI: the main menu screen is shown/, 30000, from);
      await tab.page.waitForSelector('#overlay.gone', { timeout: 30000 });
      await sleep(300);
      await tap(tab, SHOP);
      await tab.waitFor(/UI: the shop screen is shown/, 10000, from);
      await sleep(500);
      await shot(tab, 'shop');
    });

    await step('the autoplayer wins two levels in the page (?autoplay=2&seed=3)', async () => {
      const from = tab.mark();
      await tab.page.goto(run.url + 'index.html?autoplay=2&seed=3');
      const summary = await tab.waitFor(/Autoplay summary:/, 240000, from);
      assert.match(summary, /2 of 2 levels won/);
      await shot(tab, 'end');
    });

    await step('a reload keeps the progress the autoplayer made', async () => {
      const won = tab.lines.filter((t) => /Autoplay: Level\d+ won/.test(t)).map((t) => /Level(\d+)/.exec(t)[1]);
      const next = Number(won[won.length - 1]) + 1;
      const from = tab.mark();
      await tab.page.goto(run.url + 'index.html');
      await tab.waitFor(new RegExp(`Scene Level${next} was loaded`), 30000, from);
    });
    await tab.page.close();
  } finally {
    await run.stop();
  }

  const bare = await start(site, ['--disable-webgl', '--disable-webgl2']);
  try {
    await step('without WebGL 2 the page says so instead of staying blank', async () => {
      const tab = await phonePage(bare.browser);
      await tab.page.goto(bare.url + 'index.html');
      await tab.page.waitForSelector('#overlay.failed', { timeout: 15000 });
      const text = await tab.page.$eval('#message', (e) => e.textContent);
      assert.match(text, /WebGL 2/);
      await tab.page.screenshot({ path: path.join(pictures, 'no-webgl.png') });
    });
  } finally {
    await bare.stop();
  }
}

// What a browser does when the tab goes to the background or the phone is locked.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

main().then(() => {
  console.log(`${passed} passed, ${failed} failed`);
  console.log(`pictures in ${pictures}`);
}, (e) => {
  if (!failed) console.log(`not ok - ${e && e.stack || e}`);
  console.log(`${passed} passed, ${failed || 1} failed`);
  process.exitCode = 1;
});
