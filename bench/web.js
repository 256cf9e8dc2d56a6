// The web build's figures, measured in Debian's chromium (headless, WebGL 2 on SwiftShader):
//   size    the bytes a first visit transfers, each file gzip-compressed (-9)
//   start   navigation to the main menu's first frame, first visit, plain and with the CPU
//           throttled 4x (DevTools' CPU throttling, a stand-in for a mid-range phone)
//   frames  Level10 played by the autoplayer in the page at 540x960: main-thread CPU time per
//           frame and frames per second drawn; against the native build's CPU time per frame of
//           the same autoplayed level (headless, no drawing) when build/release/legwork exists
//
//   node bench/web.js [SITE]      (SITE: build/web; run scripts/web --build-only first)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { start, phonePage, sleep } = require('../tests/web/browser');

const root = path.resolve(__dirname, '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const native = path.join(root, 'build/release/legwork');
const RUNS = 3;

function size() {
  const files = ['index.html', 'page.js', 'legwork.js', 'legwork.wasm', 'legwork.data', 'manifest.webmanifest',
                 'sw.js', 'icons/icon-192.png'];
  let raw = 0, packed = 0;
  const rows = files.map((f) => {
    const body = fs.readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    packed += gz;
    return `    ${f.padEnd(22)} ${(body.length / 1024).toFixed(0).padStart(6)} KiB  gzip ${(gz / 1024).toFixed(0).padStart(6)} KiB`;
  });
  console.log(`size of a first visit: ${(packed / 1e6).toFixed(2)} MB gzip-compressed (${(raw / 1e6).toFixed(2)} MB raw)`);
  console.log(rows.join('\n'));
}

// One first visit in a fresh profile; milliseconds from navigation to the first frame.
async function firstFrame(throttle) {
  const run = await start(site);
  try {
    const tab = await phonePage(run.browser);
    if (throttle > 1) {
      const cdp = await tab.page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    }
    await tab.page.goto(run.url + 'index.html');
    await tab.page.waitForFunction('window.legworkFirstFrameAt', { timeout: 60000, polling: 50 });
    return await tab.page.evaluate(() => window.legworkFirstFrameAt);
  } finally {
    await run.stop();
  }
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function startTimes() {
  for (const throttle of [1, 4]) {
    const times = [];
    for (let i = 0; i < RUNS; ++i) times.push(await firstFrame(throttle));
    console.log(`start to the main menu's first frame${throttle > 1 ? `, CPU throttled ${throttle}x` : ''}: ` +
                `${(median(times) / 1000).toFixed(2)} s (median of ${RUNS}: ${times.map((t) => (t / 1000).toFixed(2)).join(', ')})`);
  }
}

// A store at Level10, written with the game's own layout (python's sqlite3).
function level10Store(file) {
  fs.rmSync(file, { force: true });
  execFileSync('python3', ['-c', `
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
PRAGMA application_id=1279743819;
PRAGMA user_version=1;
INSERT INTO entries VALUES('LevelNumber', 1, 10);
INSERT INTO entries VALUES('notfirst', 1, 1);
""")
db.commit()
`, file]);
  return fs.readFileSync(file);
}

async function frames() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'legwork-bench-'));
  const store = level10Store(path.join(scratch, 'store.sqlite'));
  const run = await start(site);
  let web;
  try {
    const tab = await phonePage(run.browser);
    // A first visit makes the store's record in IndexedDB; its contents become the Level10 store.
    await tab.page.goto(run.url + 'index.html');
    await tab.waitFor(/UI: the main menu screen is shown/, 60000);
    await sleep(500);
    // Away from the game (which writes its store back as it goes), on a page of the same origin.
    await tab.page.goto(run.url + 'manifest.webmanifest');
    await tab.page.evaluate(async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const db = await new Promise((ok, fail) => {
        const r = indexedDB.open('/persist');
        r.onsuccess = () => ok(r.result);
        r.onerror = () => fail(r.error);
      });
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      const key = '/persist/store.sqlite';
      const entry = await new Promise((ok) => { const r = files.get(key); r.onsuccess = () => ok(r.result); });
      if (!entry) throw new Error('the page keeps no store file');
      entry.contents = bytes;
      entry.timestamp = new Date();
      files.put(entry, key);
      await new Promise((ok) => { tx.oncomplete = ok; });
      db.close();
    }, store.toString('base64'));
    const from = tab.mark();
    await tab.page.goto(run.url + 'index.html?autoplay=1&seed=3');
    await tab.waitFor(/Scene Level10 was loaded/, 60000, from);
    await tab.waitFor(/UI: the in-game screen is shown/, 60000, from);
    const before = await counters(tab.page);
    const result = await tab.waitFor(/Autoplay: Level10 (won|lost)/, 600000, from);
    const after = await counters(tab.page);
    const n = after.count - before.count;
    web = { perFrame: (after.busy - before.busy) / n, fps: n / ((after.at - before.at) / 1000), n, result };
  } finally {
    await run.stop();
  }
  console.log(`Level10 in the page (540x960): ${web.perFrame.toFixed(2)} ms of main-thread CPU per frame, ` +
              `${web.fps.toFixed(1)} frames per second drawn (${web.n} frames; ${web.result.replace(/^\[info\] /, '')})`);

  if (!fs.existsSync(native)) {
    console.log(`native: ${native} is missing (cmake --preset release && cmake --build --preset release)`);
    return;
  }
  const copy = path.join(scratch, 'native.sqlite');
  fs.writeFileSync(copy, store);
  const out = execFileSync('bash', ['-c', `TIMEFORMAT='%3U %3S'; { time "$0" --headless --autoplay --levels 1 --seed 3 --store "$1" 2>&1 ; } 2>&1`,
                                    native, copy], { encoding: 'utf8', env: { ...process.env, MESA_SHADER_CACHE_DIR: scratch } });
  const summary = /(\d+) frames/.exec(out.split('\n').find((l) => /Autoplay summary/.test(l)) || '');
  const times = out.trim().split('\n').pop().split(' ').map(Number);
  if (!summary) {
    console.log(`native: no autoplay summary:\n${out}`);
    return;
  }
  const nativePerFrame = (times[0] + times[1]) * 1000 / Number(summary[1]);
  console.log(`Level10 native, headless without drawing: ${nativePerFrame.toFixed(2)} ms of CPU per frame ` +
              `(${summary[1]} frames); the page takes ${(web.perFrame / nativePerFrame).toFixed(2)}x`);
  fs.rmSync(scratch, { recursive: true, force: true });
}

async function counters(page) {
  return page.evaluate(() => ({ count: Module._legwork_frame_count(), busy: Module._legwork_frame_busy_ms(),
                                at: performance.now() }));
}

(async () => {
  size();
  await startTimes();
  await frames();
})().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
