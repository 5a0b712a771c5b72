// The web page in headless Chromium: the time from navigation to the first
// screen, from a key to the changed canvas, and the renderer's processor
// time over 30 idle seconds. Measures and prints; asserts nothing.
//
//   node bench/web.mjs SITE DOCUMENT

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const tests = path.join(here, '../tests/host/web');
const [siteFolder, documentFile] = process.argv.slice(2);
process.env.TAVODOC_SITE = siteFolder;
const site = await import(pathToFileURL(path.join(tests, 'site.mjs')));

const server = await site.startServer({ '/bench/TAVO.DOC': fs.readFileSync(documentFile) });
const browser = await site.launch();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

// Navigation to the first screen: the program's first wait for the reader,
// in a fresh context (nothing cached) each time.
const firsts = [];
for (let run = 0; run < 7; ++run) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url + '/');
  await page.waitForFunction(() => window.tavodoc && window.tavodoc.firstWaitAt() !== null);
  firsts.push(await page.evaluate(() => window.tavodoc.firstWaitAt()));
  await context.close();
}
console.log(`web: navigation to the first screen, median of ${firsts.length}: ${median(firsts).toFixed(0)} ms` +
  ` (fastest ${Math.min(...firsts).toFixed(0)}, slowest ${Math.max(...firsts).toFixed(0)})`);

// A key to the changed canvas: from the key event to the first drawing on
// the page's canvas after it, and to the next frame the browser shows.
const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
const page = await context.newPage();
await page.addInitScript(() => {
  window.keyToCanvas = [];
  window.keyToFrame = [];
  let keyAt = null;
  window.addEventListener('keydown', (event) => {
    keyAt = event.timeStamp;
  }, true);
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function () {
    const result = drawImage.apply(this, arguments);
    if (keyAt !== null && this.canvas.id === 'picture') {
      const from = keyAt;
      keyAt = null;
      window.keyToCanvas.push(performance.now() - from);
      requestAnimationFrame(() => window.keyToFrame.push(performance.now() - from));
    }
    return result;
  };
});
await page.goto(server.url + '/?doc=bench/TAVO.DOC');
await page.waitForFunction(() => window.tavodoc && window.tavodoc.waiting());
await page.focus('#picture');
// The viewer settles first: its first key after start-up only wakes it.
for (const key of ['ArrowDown', 'ArrowUp']) {
  await page.keyboard.press(key);
  await new Promise((resolve) => setTimeout(resolve, 500));
}
await page.evaluate(() => {
  window.keyToCanvas.length = 0;
  window.keyToFrame.length = 0;
});
const presses = Number(process.env.PRESSES || 200);
for (let n = 0; n < presses; ++n) {
  const before = await page.evaluate(() => window.keyToFrame.length);
  await page.keyboard.press(n % 2 === 0 ? 'PageDown' : 'PageUp');
  await page.waitForFunction((count) => window.keyToFrame.length > count, before, { polling: 10 });
}
const canvas = await page.evaluate(() => window.keyToCanvas);
const frames = await page.evaluate(() => window.keyToFrame);
console.log(`web: key to changed canvas over ${canvas.length} PgDn/PgUp: median ${median(canvas).toFixed(2)} ms,` +
  ` 95th percentile ${percentile(canvas, 0.95).toFixed(2)} ms; to the next frame shown: median` +
  ` ${median(frames).toFixed(2)} ms, 95th percentile ${percentile(frames, 0.95).toFixed(2)} ms`);

// The renderer's processor time while the page waits for the reader: every
// renderer process this benchmark's browser started.
function descendants(root) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const found = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (!found.has(pid) && found.has(parent)) {
        found.add(pid);
        grew = true;
      }
    }
  }
  found.delete(root);
  return [...found];
}
function cpuTicks(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {}
  }
  return ticks;
}
const renderers = descendants(process.pid).filter((pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
  } catch {
    return false;
  }
});
const everything = descendants(process.pid);
const hz = 100;
await new Promise((resolve) => setTimeout(resolve, 1000));
const renderer0 = cpuTicks(renderers), all0 = cpuTicks(everything);
await new Promise((resolve) => setTimeout(resolve, 30000));
const renderer1 = cpuTicks(renderers), all1 = cpuTicks(everything);
console.log(`web: renderer CPU while idle ${(100 * (renderer1 - renderer0) / hz / 30).toFixed(2)}% of one core over 30 s` +
  ` (the whole browser ${(100 * (all1 - all0) / hz / 30).toFixed(2)}%)`);

await browser.close();
await server.close();
