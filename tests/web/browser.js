// What the web tests and the web benchmark share: Debian's chromium through puppeteer-core, the
// build served on 127.0.0.1, a phone-sized touch screen, and the game's log lines from the console.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./server');

const CHROMIUM = process.env.LEGWORK_CHROMIUM || '/usr/bin/chromium';
// A mid-sized phone: 360x640 CSS pixels at 1.5 device pixels each (a 540x960 drawing buffer).
const PHONE = { width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 13; Pixel 5) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                    'Chrome/120.0 Mobile Safari/537.36';

// Starts the server for `site` and a browser with a profile of its own (IndexedDB and the service
// worker's cache live there, so a reload sees what the last visit kept).
async function start(site, extraArgs = []) {
  if (!fs.existsSync(site)) throw new Error(`no folder ${site}`);
  const server = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'legwork-web-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--no-first-run', '--no-default-browser-check', '--mute-audio', ...extraArgs];
  // Chromium refuses to run as root with its sandbox on; elsewhere the sandbox stays.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir: profile,
                                       protocolTimeout: 120000 });
  } catch (e) {
    server.close();
    throw e;
  }
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser, server, url,
    async stop() {
      await browser.close().catch(() => {});
      server.closeAllConnections();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page on the phone screen whose console lines are collected; `waitFor` resolves on the first
// line (from now on, or since `from`) that matches.
async function phonePage(browser, viewport = PHONE) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: PHONE_AGENT });
  const lines = [];
  const waiters = [];
  const onLine = (text) => {
    lines.push(text);
    for (let i = waiters.length - 1; i >= 0; --i) {
      if (waiters[i].re.test(text)) {
        clearTimeout(waiters[i].timer);
        waiters[i].resolve(text);
        waiters.splice(i, 1);
      }
    }
  };
  page.on('console', (m) => onLine(m.text()));
  page.on('pageerror', (e) => onLine(`pageerror: ${e.message}`));
  return {
    page, lines,
    mark() { return lines.length; },
    waitFor(re, timeoutMs = 30000, from = lines.length) {
      const seen = lines.slice(from).find((t) => re.test(t));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const w = { re, resolve };
        waiters.push(w);
        w.timer = setTimeout(() => {
          const i = waiters.indexOf(w);
          if (i >= 0) {
            waiters.splice(i, 1);
            reject(new Error(`no console line like ${re} within ${timeoutMs} ms; the last lines:\n  ` +
                             lines.slice(-12).join('\n  ')));
          }
        }, timeoutMs);
      });
    },
  };
}

// Puts a PNG decoder in the page (the browser decodes; Node needs no image library):
// window.legworkPixels(base64) gives the picture's RGBA bytes.
async function withDecoder(page) {
  await page.evaluate(() => {
    window.legworkPixels = window.legworkPixels || (async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    });
  });
}

// Statistics of a screenshot: how many distinct colours (coarsely) it has and their spread, and
// how many pixels look like a colour `near` picks.
async function pictureStats(page, png, near) {
  await withDecoder(page);
  return page.evaluate(async (b64, nearSource) => {
    const d = await window.legworkPixels(b64);
    const test = nearSource ? new Function('r', 'g', 'b', 'return ' + nearSource) : null;
    const colours = new Set();
    let sum = 0, sum2 = 0, matches = 0;
    for (let i = 0; i < d.length; i += 4) {
      colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
      const v = (d[i] + d[i + 1] + d[i + 2]) / 3;
      sum += v;
      sum2 += v * v;
      if (test && test(d[i], d[i + 1], d[i + 2])) ++matches;
    }
    const n = d.length / 4;
    return { colours: colours.size, spread: Math.sqrt(Math.max(0, sum2 / n - (sum / n) ** 2)), matches };
  }, png.toString('base64'), near || '');
}

// Mean difference of two screenshots of one size (0..255 a channel).
async function difference(page, a, b) {
  await withDecoder(page);
  return page.evaluate(async (x, y) => {
    const p = await window.legworkPixels(x), q = await window.legworkPixels(y);
    let sum = 0;
    for (let i = 0; i < p.length; i += 4)
      sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
    return sum / (p.length / 4) / 3;
  }, a.toString('base64'), b.toString('base64'));
}

// Where a point of the game's 540x960 reference screen is on the page, in CSS pixels.
async function screenPoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x / 540) * r.width, y: r.top + (y / 960) * r.height };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = { start, phonePage, pictureStats, difference, screenPoint, sleep, PHONE };
