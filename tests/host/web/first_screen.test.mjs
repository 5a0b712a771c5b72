// The viewer's first screen in the page: its cells are the native viewer's,
// and the canvas shows the window's picture of them, dot for dot, in a 4:3
// box with the border colour around it; ?adapter= picks the adapter.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { readPng } from './png.mjs';
import { launch, nativeReference, openViewer, screen, startServer, waitForScreen } from './site.mjs';

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

describe('first screen', () => {
  test('its cells are those of the native viewer', async () => {
    const page = await openViewer(browser, server.url + '/');
    assert.deepEqual(await screen(page), nativeReference().screen);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  for (const viewport of [{ width: 1000, height: 800 }, { width: 1480, height: 1144 }]) {
    test(`the canvas shows the window's picture in a ${viewport.width}x${viewport.height} page`, async () => {
      const page = await openViewer(browser, server.url + '/', { viewport });
      await page.click('#picture');
      const box = await page.evaluate(() => {
        const rect = document.getElementById('picture').getBoundingClientRect();
        const area = document.getElementById('screen').getBoundingClientRect();
        return { x: rect.x, y: rect.y, width: rect.width, height: rect.height, area: { x: area.x, y: area.y } };
      });
      assert.ok(Math.abs(box.width * 3 - box.height * 4) <= 4, 'a 4:3 box');
      const picture = nativeReference().picture;
      const shot = readPng(await page.screenshot());
      const colour = (argb) => [(argb >> 16) & 255, (argb >> 8) & 255, argb & 255];
      // Every dot whose neighbours share its colour, at the middle of the
      // pixels it covers: smoothing leaves those alone.
      let compared = 0;
      const wrong = [];
      for (let y = 1; y < picture.height - 1; ++y) {
        for (let x = 1; x < picture.width - 1; ++x) {
          const dot = picture.at(x, y);
          let even = true;
          for (let dy = -1; dy <= 1 && even; ++dy)
            for (let dx = -1; dx <= 1 && even; ++dx) even = picture.at(x + dx, y + dy) === dot;
          if (!even) continue;
          const px = Math.floor(box.x + ((x + 0.5) * box.width) / picture.width);
          const py = Math.floor(box.y + ((y + 0.5) * box.height) / picture.height);
          const got = shot.at(px, py);
          const want = colour(dot);
          ++compared;
          if (got.some((value, i) => Math.abs(value - want[i]) > 3)) wrong.push({ x, y, got, want });
        }
      }
      assert.ok(compared > 100000, `${compared} dots compared`);
      assert.deepEqual(wrong.slice(0, 5), [], `${wrong.length} of ${compared} dots differ`);
      // The border: the adapter's border colour around the box (black here).
      assert.deepEqual(shot.at(Math.floor(box.area.x) + 1, Math.floor(box.area.y) + 1), [0, 0, 0]);
      await page.context().close();
    });
  }

  const adapters = [
    { name: 'cga', dots: 640, lines: 200, mode: 3 },
    { name: 'ega', dots: 640, lines: 350, mode: 3 },
    { name: 'mda', dots: 720, lines: 350, mode: 7 },
    { name: 'vga', dots: 720, lines: 400, mode: 3 },
  ];
  for (const adapter of adapters) {
    test(`?adapter=${adapter.name} shows the ${adapter.name.toUpperCase()}'s picture`, async () => {
      const page = await openViewer(browser, `${server.url}/?adapter=${adapter.name}`);
      const shown = await waitForScreen(page, (s) => s.mode === adapter.mode);
      assert.equal(shown.rows.length, 25);
      const size = await page.evaluate(() => [document.getElementById('picture').width,
        document.getElementById('picture').height]);
      assert.equal(size[0] % adapter.dots, 0, `${size} across`);
      assert.equal(size[1] % adapter.lines, 0, `${size} down`);
      await page.context().close();
    });
  }
});
