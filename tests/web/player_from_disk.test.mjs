// The page opened from disk (file://) in headless Chromium, with no flag
// that opens files to it (only the autoplay policy relaxed, as for the
// served page's player): the demo converts, Play moves the position,
// "Download WAV" gives the demo at its length and not silent, and a sound
// font dropped on the page is used. A page whose synthesiser is missing
// says so in the card.
//
// Environment: VORTAN_SITE, MAKE_DEMO and VORT as for player.test.mjs.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {pathToFileURL} from 'node:url';

import {demoToDrop} from './demo_files.mjs';
import {renderWav} from './rendered_wav.mjs';
import {launchBrowser, openWithSong} from './site_browser.mjs';
import {dropSineFont} from './sound_font.mjs';

const site = path.resolve(process.env.VORTAN_SITE ?? '');
let browser, demo;

before(async () => {
  demo = demoToDrop();
  browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
});

after(() => browser?.close());

const fromDisk = (dir) => openWithSong(browser, pathToFileURL(path.join(dir, 'index.html')).href, demo.files, 'DEMO');

test('opened from disk the page plays the demo and renders it, with its sound font and with one dropped', async () => {
  const {page, context, problems, card} = await fromDisk(site);
  await card.locator('[data-action="play"]').click();
  await page.waitForFunction(() => Number(document.querySelector('[data-song="DEMO.EX"] .position').value) > 0.5,
                             null, {timeout: 30000});
  await card.locator('[data-action="stop"]').click();

  const wav = await renderWav(page, card);
  assert.deepEqual([wav.audioFormat, wav.bits, wav.sampleRate, wav.channels], [1, 16, 44100, 2]);
  assert.ok(wav.seconds >= demo.seconds && wav.seconds <= demo.seconds + 4, `${wav.seconds} s`);
  assert.ok(wav.rms > -40, `level ${wav.rms} dB`);

  await dropSineFont(page);
  const sine = await renderWav(page, card);
  assert.ok(sine.rms > -50, `level ${sine.rms} dB`);
  assert.ok(!sine.samples.every((s, i) => s === wav.samples[i]), 'the render sounds otherwise');
  // Nothing was blocked: a file the page may not load is an error in its console.
  assert.deepEqual(problems, []);
  await context.close();
});

test('a page from disk without its synthesiser says in the card that the song cannot be played', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-site-'));
  try {
    fs.cpSync(site, dir, {recursive: true});
    fs.rmSync(path.join(dir, 'synth_source.js'));
    const {page, context, card} = await fromDisk(dir);
    await card.locator('[data-action="play"]').click();
    await card.locator('.message.error').waitFor();
    assert.match(await card.locator('.message.error').textContent(), /cannot be played.*synth_source\.js/);
    assert.equal(await card.locator('[data-action="play"]').textContent(), 'Play');
    assert.equal(await card.locator('.time').textContent(), '0:00');
    await card.locator('[data-action="render-wav"]').click();
    await page.waitForFunction(() => /^No WAV: /.test(document.querySelector('[data-song="DEMO.EX"] .render-result')
                                                          .textContent));
    await context.close();
  } finally {
    fs.rmSync(dir, {recursive: true});
  }
});
