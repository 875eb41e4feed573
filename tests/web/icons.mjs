// Makes the page's icons from a picture the game draws itself: the desktop build's screenshot of
// the walker on the rope (scripts/web.sh icons runs it), cut to a square about the walker and
// scaled in headless Chromium.
//   node tests/web/icons.mjs SHOT.png OUT_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [shot, out] = process.argv.slice(2);
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath, headless: true, args });
const page = await browser.newPage();
const b64 = fs.readFileSync(shot).toString('base64');
for (const size of [192, 512]) {
  const png = await page.evaluate(async ([data, side]) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    // The middle of the picture, clear of the pause and jump buttons at its edges.
    const crop = image.width * 0.62;
    const c = document.createElement('canvas');
    c.width = c.height = side;
    const g = c.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(image, (image.width - crop) / 2, image.height * 0.24, crop, crop, 0, 0, side, side);
    return c.toDataURL('image/png').split(',')[1];
  }, [b64, size]);
  fs.writeFileSync(path.join(out, `icon-${size}.png`), Buffer.from(png, 'base64'));
}
await browser.close();
