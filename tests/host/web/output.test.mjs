// What the PC puts out on the page: a print job as a download of its exact
// bytes, the Print-Screen key's job too, and the speaker's tones handed to
// Web Audio once the reader has pressed a key.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { launch, nativeReference, openViewer, press, screen, startServer, text, waitForScreen } from './site.mjs';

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

async function downloaded(download) {
  return fs.readFileSync(await download.path());
}

describe('printing', () => {
  test('P prints the document as a download byte-equal to the native print job', async () => {
    const page = await openViewer(browser, server.url + '/');
    await page.focus('#picture');
    const coming = page.waitForEvent('download');
    await page.keyboard.press('p');
    const download = await coming;
    assert.equal(download.suggestedFilename(), 'TAVO.PRN');
    const bytes = await downloaded(download);
    assert.equal(bytes.length, nativeReference().print.length);
    assert.ok(bytes.equals(nativeReference().print), 'the bytes of the native job');
    await page.context().close();
  });

  test('Ctrl+P is the Print-Screen key: the screen is printed', async () => {
    const page = await openViewer(browser, server.url + '/');
    await page.focus('#picture');
    const coming = page.waitForEvent('download');
    await page.keyboard.press('Control+KeyP');
    const bytes = (await downloaded(await coming)).toString('latin1');
    assert.match(bytes, /Uitleg voor het spel TAVO/);
    assert.match(bytes, /een bordspel voor twee denkers/);
    await page.context().close();
  });
});

// Records every piece of sound handed to Web Audio: where it starts, in
// samples of the output, and its samples.
function recordSound() {
  window.soundPieces = [];
  // The output's clock stands still, so a page the machine starves cannot
  // fall behind it: the pieces show how the speaker joins its tones.
  Object.defineProperty(BaseAudioContext.prototype, 'currentTime', { get: () => 0 });
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when) {
    window.soundPieces.push({ at: Math.round(when * 48000), rate: this.buffer.sampleRate,
      samples: Array.from(this.buffer.getChannelData(0)) });
    return start.apply(this, arguments);
  };
}

// The tones in a stretch of sound: a frequency from each run of like
// periods between rising zero crossings.
function tonesIn(samples) {
  const crossings = [];
  for (let i = 1; i < samples.length; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) crossings.push(i - samples[i] / (samples[i] - samples[i - 1]));
  }
  const tones = [];
  for (let k = 1; k < crossings.length; ++k) {
    const frequency = 48000 / (crossings[k] - crossings[k - 1]);
    const last = tones[tones.length - 1];
    if (last && Math.abs(frequency - last.frequency) / last.frequency < 0.05) {
      last.periods += 1;
      last.sum += frequency;
      last.frequency = last.sum / last.periods;
    } else {
      tones.push({ frequency, periods: 1, sum: frequency });
    }
  }
  // A period across a change of tone stands alone.
  return tones.filter((tone) => tone.periods > 2).map((tone) => tone.frequency);
}

describe('sound', () => {
  test('a window\'s sweep goes to Web Audio as one wave, 500 to 1,500 Hz', async () => {
    const page = await openViewer(browser, server.url + '/', { init: recordSound });
    await page.focus('#picture');
    // The first key lets the browser play.
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.getElementById('sound').textContent === 'Geluid: aan');
    await press(page, 'F1');
    await page.waitForFunction(() => window.soundPieces.reduce((n, p) => n + p.samples.length, 0) >= 6 * 500);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const pieces = await page.evaluate(() => window.soundPieces);
    assert.ok(pieces.every((piece) => piece.rate === 48000));
    const samples = [];
    for (const piece of pieces) {
      assert.equal(piece.at, pieces[0].at + samples.length, 'each piece where the one before ended');
      samples.push(...piece.samples);
    }
    const tones = tonesIn(samples);
    assert.equal(tones.length, 6, `tones ${tones.map(Math.round)}`);
    tones.forEach((frequency, k) => assert.ok(Math.abs(frequency - (500 + 200 * k)) < 0.01 * (500 + 200 * k),
      `tone ${k}: ${frequency} Hz`));
    // No dip inside the sweep: it starts and ends with its ramps only.
    const quiet = samples.slice(30, -30).findIndex((value, i, all) => all.slice(i, i + 12).every((v) => Math.abs(v) < 0.02));
    assert.equal(quiet, -1, 'a gap in the sweep');
    await page.context().close();
  });

  test('with the sound off the speaker plays nothing, and the viewer goes on', async () => {
    const page = await openViewer(browser, server.url + '/', { init: recordSound });
    await page.click('#sound');
    assert.equal(await page.textContent('#sound'), 'Geluid: uit');
    await page.focus('#picture');
    await page.keyboard.press('ArrowDown');
    const before = await screen(page);
    await press(page, 'F1');
    await waitForScreen(page, (s) => text(s) !== text(before));
    assert.deepEqual(await page.evaluate(() => window.soundPieces.length), 0);
    await page.context().close();
  });
});
