// What the browser tests share: the site served on 127.0.0.1 by a static
// server the test starts and stops, Debian's chromium driven by
// playwright-core, the page's test hook, and the native reference.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.resolve(here, '../../..');
export const siteFolder = process.env.TAVODOC_SITE || path.join(top, 'build-web/site');
const referenceProgram = process.env.TAVODOC_WEB_REFERENCE || path.join(top, 'build/tests/tavodoc_web_reference');
export const examples = path.join(top, 'examples');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
};

// Serves the site, and `extra` (a path and its bytes) beside it.
export async function startServer(extra = {}) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://site').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const bytes = extra[name] ?? readOrNull(path.join(siteFolder, path.normalize(name)));
    if (bytes === null) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'content-type': types[path.extname(name)] || 'application/octet-stream' });
    response.end(bytes);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

function readOrNull(file) {
  try {
    return fs.readFileSync(file);
  } catch {
    return null;
  }
}

export async function launch() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--autoplay-policy=user-gesture-required'],
  });
}

// A page with the viewer waiting on its first screen.
export async function openViewer(browser, url, { viewport = { width: 1000, height: 800 }, init } = {}) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (init) await page.addInitScript(init);
  await page.goto(url);
  // The first screen is whole once the viewer waits for its first command:
  // the status bar already stands there while it reads the document.
  await page.waitForFunction(() => {
    const shown = window.tavodoc?.screen();
    return !!shown && window.tavodoc.waiting() && !shown.rows[0].text.includes('Inlezen') &&
      shown.rows.some((row) => row.text.includes('Regelnr'));
  }, null, { timeout: 10000, polling: 20 });
  page.errors = errors;
  return page;
}

export async function screen(page) {
  return page.evaluate(() => window.tavodoc.screen());
}

export function text(screen) {
  return screen.rows.map((row) => row.text).join('\n');
}

// The status bar's line counter.
export function lineNumber(screen) {
  const found = /Regelnr:\s*(\d+)\//.exec(text(screen));
  return found ? Number(found[1]) : null;
}

export async function waitForScreen(page, condition, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const shown = await screen(page).catch(() => null);
    if (shown && condition(shown)) return shown;
    if (Date.now() > until) throw new Error('the screen did not come:\n' + (shown ? text(shown) : 'no screen'));
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Presses keys on the page's canvas, one after another, each after the
// screen has taken the one before.
export async function press(page, ...keys) {
  for (const key of keys) {
    const before = JSON.stringify(await screen(page));
    await page.keyboard.press(key);
    await waitForScreen(page, (shown) => JSON.stringify(shown) !== before, 3000).catch(() => {});
  }
}

let reference = null;
// What the native displays make of the sample: its first screen's record,
// the window's picture of it and the print job of P.
export function nativeReference() {
  if (reference) return reference;
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'tavodoc-web-reference-'));
  execFileSync(referenceProgram, [examples, out]);
  const image = fs.readFileSync(path.join(out, 'picture.argb'));
  reference = {
    screen: JSON.parse(fs.readFileSync(path.join(out, 'screen.json'), 'utf8')),
    picture: {
      width: image.readUInt32LE(0),
      height: image.readUInt32LE(4),
      at(x, y) {
        return image.readUInt32LE(8 + 4 * (y * this.width + x));
      },
    },
    print: fs.readFileSync(path.join(out, 'print.prn')),
  };
  fs.rmSync(out, { recursive: true });
  return reference;
}

// A document of `count` lines, CR LF ended.
export function lines(count, prefix = 'Regel ') {
  let out = '';
  for (let n = 1; n <= count; ++n) out += prefix + n + '\r\n';
  return Buffer.from(out, 'latin1');
}
