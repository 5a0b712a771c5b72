// An idle page costs nothing: no timer or animation frame fires while the
// viewer waits for the reader. Documents: ?doc= of this site with its INH
// beside it, never another site's; a file picked or dropped on the page.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, lines, openViewer, press, screen, startServer, text, waitForScreen } from './site.mjs';

const documents = {
  '/docs/GAME.DOC': lines(40, 'Spelregel '),
  '/docs/GAME.INH': Buffer.from('Inhoud van het spel\r\n\r\n 1. De eerste regel\r\n', 'latin1'),
  '/docs/plain.doc': lines(5, 'Zonder inhoud '),
};

let server;
let elsewhere;
let browser;
before(async () => {
  server = await startServer(documents);
  elsewhere = await startServer(documents);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  await elsewhere?.close();
});

// Counts the callbacks of timers and animation frames that fire.
function countCallbacks() {
  window.fired = { timers: 0, frames: 0 };
  const wrap = (name, kind) => {
    const original = window[name];
    window[name] = function (callback, ...rest) {
      return original.call(window, function () {
        window.fired[kind] += 1;
        if (typeof callback === 'function') return callback.apply(this, arguments);
      }, ...rest);
    };
  };
  wrap('setTimeout', 'timers');
  wrap('setInterval', 'timers');
  wrap('requestAnimationFrame', 'frames');
}

describe('an idle page', () => {
  test('fires no timer and no animation frame over 5 idle seconds', async () => {
    const page = await openViewer(browser, server.url + '/', { init: countCallbacks });
    await page.focus('#picture');
    await press(page, 'ArrowDown');
    await waitForScreen(page, (s) => /Regelnr:\s*2\//.test(text(s)));
    await new Promise((resolve) => setTimeout(resolve, 500));
    const before = await page.evaluate(() => ({ ...window.fired }));
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const after = await page.evaluate(() => ({ ...window.fired, waiting: window.tavodoc.waiting() }));
    assert.deepEqual(after, { ...before, waiting: true });
    await page.context().close();
  });
});

describe('documents', () => {
  test('?doc= opens a document of this site and its INH beside it', async () => {
    const page = await openViewer(browser, server.url + '/?doc=docs/GAME.DOC');
    assert.match(text(await screen(page)), /Spelregel 1\b/);
    await page.focus('#picture');
    await press(page, 'i');
    await waitForScreen(page, (s) => text(s).includes('Inhoud van het spel'));
    await page.context().close();
  });

  test('?doc= without an INH beside it has no contents', async () => {
    const page = await openViewer(browser, server.url + '/?doc=docs/plain.doc');
    assert.match(text(await screen(page)), /Zonder inhoud 1\b/);
    await page.focus('#picture');
    await press(page, 'i');
    await waitForScreen(page, (s) => text(s).includes('Bij deze tekst zit geen inhoudsopgave...'));
    await page.context().close();
  });

  test('?doc= of another site is not fetched', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(request.url()));
    await page.goto(`${server.url}/?doc=${encodeURIComponent(elsewhere.url + '/docs/GAME.DOC')}`);
    await waitForScreen(page, (s) => text(s).includes('Bestand TAVO.DOC niet gevonden...'));
    assert.match(await page.textContent('#message'), /Alleen documenten van deze site/);
    assert.deepEqual(asked.filter((url) => url.startsWith(elsewhere.url)), []);
    await context.close();
  });

  test('a file picked in the page is the new TAVO.DOC, with the INH picked with it', async () => {
    const page = await openViewer(browser, server.url + '/');
    await page.setInputFiles('#file', [
      { name: 'mijn tekst.txt', mimeType: 'text/plain', buffer: lines(30, 'Eigen regel ') },
      { name: 'MIJN.INH', mimeType: 'text/plain', buffer: Buffer.from('Eigen inhoud\r\n', 'latin1') },
    ]);
    await waitForScreen(page, (s) => text(s).includes('Eigen regel 1') && !text(s).includes('/237'));
    await page.focus('#picture');
    await press(page, 'i');
    await waitForScreen(page, (s) => text(s).includes('Eigen inhoud'));
    await page.context().close();
  });

  test('a file dropped on the page is the new TAVO.DOC', async () => {
    const page = await openViewer(browser, server.url + '/');
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['Gesleepte regel 1\r\nGesleepte regel 2\r\n'], 'GESLEEPT.DOC'));
      const where = document.getElementById('screen');
      where.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      where.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    await waitForScreen(page, (s) => text(s).includes('Gesleepte regel 1'));
    assert.equal(await page.title(), 'GESLEEPT.DOC - tavodoc');
    await page.context().close();
  });
});
