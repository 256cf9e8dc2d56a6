// Makes the page's icons (app/web/icons/icon-192.png and icon-512.png) from the game's own
// picture of its default runner (the shop's skin picture), drawn by chromium on the game's colours.
// Run by hand after the picture changes:  node tests/web/make-icons.js
'use strict';
const fs = require('fs');
const path = require('path');
const { start } = require('./browser');

const root = path.resolve(__dirname, '../..');
const picture = path.join(root, 'content/resources/Sprites/Skins/Default.png');
const out = path.join(root, 'app/web/icons');

async function main() {
  const run = await start(path.join(root, 'app/web'));
  try {
    const page = await run.browser.newPage();
    const data = fs.readFileSync(picture).toString('base64');
    for (const size of [192, 512]) {
      const png = await page.evaluate(async (b64, size) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = c.height = size;
        const g = c.getContext('2d');
        // The menu's blue-grey, the green of the track, and the runner inside the middle 80 %
        // on the coins' gold (what a maskable icon keeps when the launcher cuts it to a circle or a squircle).
        g.fillStyle = '#5d7293';
        g.fillRect(0, 0, size, size);
        g.fillStyle = '#6e8a6c';
        g.beginPath();
        g.moveTo(size * 0.38, 0); g.lineTo(size * 0.62, 0); g.lineTo(size * 0.9, size); g.lineTo(size * 0.1, size);
        g.fill();
        g.fillStyle = '#f6c945';
        g.beginPath();
        g.arc(size / 2, size / 2, size * 0.33, 0, 2 * Math.PI);
        g.fill();
        const s = size * 0.78;
        g.drawImage(img, (size - s) / 2, (size - s) / 2 - size * 0.01, s, s);
        return c.toDataURL('image/png').split(',')[1];
      }, data, size);
      fs.writeFileSync(path.join(out, `icon-${size}.png`), Buffer.from(png, 'base64'));
      console.log(`wrote ${path.join(out, `icon-${size}.png`)}`);
    }
  } finally {
    await run.stop();
  }
}

main().catch((e) => { console.error(e); process.exitCode = 1; });
