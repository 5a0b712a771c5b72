// The reader's keys, wheel and mouse on the page reach the viewer as on the
// PC; the viewer's keys are kept from the browser, its shortcuts are not.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, lineNumber, openViewer, press, screen, startServer, text, waitForScreen } from './site.mjs';

let server;
let browser;
let page;
before(async () => {
  server = await startServer();
  browser = await launch();
  page = await openViewer(browser, server.url + '/');
  await page.focus('#picture');
  // The mouse over the screen for the wheel, its motion taken at the start.
  const box = await page.locator('#picture').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await new Promise((resolve) => setTimeout(resolve, 300));
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function toTheTop() {
  if (lineNumber(await screen(page)) !== 1) await press(page, 'Home');
  await waitForScreen(page, (s) => lineNumber(s) === 1);
}

describe('keys', () => {
  const moves = [
    { keys: ['ArrowDown'], line: 2 },
    { keys: ['ArrowDown', 'ArrowDown', 'ArrowUp'], line: 2 },
    { keys: ['PageDown'], line: 23 },
    { keys: ['PageDown', 'PageUp'], line: 1 },
    { keys: ['End'], line: 217 },
    { keys: ['End', 'Home'], line: 1 },
    { keys: ['Enter'], line: 2 },
  ];
  for (const move of moves) {
    test(`${move.keys.join(', ')} moves to line ${move.line}`, async () => {
      await toTheTop();
      await press(page, ...move.keys);
      await waitForScreen(page, (s) => lineNumber(s) === move.line);
    });
  }

  test('F1 opens the help and Esc closes it, the screen as it was', async () => {
    await toTheTop();
    const before = await screen(page);
    await press(page, 'F1');
    const help = await waitForScreen(page, (s) => text(s) !== text(before));
    assert.match(text(help), /Help|help|Hulp|hulp/);
    await press(page, 'Escape');
    await waitForScreen(page, (s) => JSON.stringify(s.rows) === JSON.stringify(before.rows));
  });

  test('I shows the contents and Esc closes it', async () => {
    await toTheTop();
    const before = await screen(page);
    await press(page, 'i');
    await waitForScreen(page, (s) => text(s).includes('Inhoud van de uitleg bij TAVO'));
    await press(page, 'Escape');
    await waitForScreen(page, (s) => JSON.stringify(s.rows) === JSON.stringify(before.rows));
  });

  test('Z searches for what is typed, Enter finds it', async () => {
    await toTheTop();
    await press(page, 'z');
    await page.keyboard.type('speelbord');
    await waitForScreen(page, (s) => text(s).includes('speelbord'));
    await press(page, 'Enter');
    const found = await waitForScreen(page, (s) => lineNumber(s) > 1);
    assert.match(found.rows.slice(1, 5).map((r) => r.text).join('\n'), /speelbord/i);
  });

  test('the viewer\'s keys are kept from the browser, its shortcuts are not', async () => {
    await toTheTop();
    await page.evaluate(() => {
      window.kept = {};
      window.addEventListener('keydown', (event) => {
        window.kept[event.code] = event.defaultPrevented;
      });
    });
    await press(page, 'F1', 'Escape', 'ArrowDown', 'PageUp');
    for (const key of ['F3', 'Tab', 'Control+KeyL']) {
      await page.focus('#picture');
      await page.keyboard.press(key);
    }
    const kept = await page.evaluate(() => window.kept);
    assert.deepEqual(kept, { F1: true, ArrowDown: true, PageUp: true, Escape: true, F3: false, Tab: false,
      ControlLeft: false, KeyL: false });
    await page.focus('#picture');
  });
});

describe('mouse', () => {
  test('the wheel moves the mouse down and up, and the viewer scrolls by it', async () => {
    await toTheTop();
    await page.mouse.wheel(0, 300);
    await waitForScreen(page, (s) => lineNumber(s) === 2);
    // The viewer takes every other step of the same way.
    for (let notch = 0; notch < 4 && lineNumber(await screen(page)) !== 1; ++notch) {
      await page.mouse.wheel(0, -100);
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    assert.equal(lineNumber(await screen(page)), 1);
  });

  test('a click gives the page focus, the PC no click, and the page shows when it has none', async () => {
    await toTheTop();
    await page.evaluate(() => document.getElementById('sound').focus());
    assert.equal(await page.isVisible('#hint'), true);
    await page.click('#picture');
    assert.equal(await page.isVisible('#hint'), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'picture');
    // A window that waits for a key or a click stays open.
    await press(page, 'i');
    await waitForScreen(page, (s) => text(s).includes('Inhoud van de uitleg bij TAVO'));
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.match(text(await screen(page)), /Inhoud van de uitleg bij TAVO/);
    await page.click('#picture');
    await waitForScreen(page, (s) => !text(s).includes('Inhoud van de uitleg bij TAVO'));
  });
});

describe('the end', () => {
  test('Esc J shows the farewell, and the page starts the viewer again', async () => {
    await toTheTop();
    await press(page, 'Escape');
    await page.keyboard.press('j');
    await waitForScreen(page, (s) => text(s).includes('Eigenlijk nu terug naar KEP Desktop...'));
    await page.waitForSelector('#again', { state: 'visible' });
    await page.click('#again');
    await waitForScreen(page, (s) => lineNumber(s) === 1);
    assert.equal(await page.isVisible('#again'), false);
    assert.deepEqual(page.errors, []);
  });
});
