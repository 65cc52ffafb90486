// The page's player in headless Chromium, driven by Playwright: Play starts
// the song and the position, the playhead and the current measure move; a
// seek right after Play on the longest song takes effect; "Download WAV"
// renders the demo at its length, silent with every part muted; a sound
// font dropped or chosen is used and named; a re-conversion that fails
// leaves nothing of the old result in the card. Also the page's weight
// before and after the first Play, how fast the page renders, and that its
// compressed sound font also plays natively.
//
// Environment: VORTAN_SITE, MAKE_DEMO, VORT, VORTAN and COMPARISON_INPUTS
// as for page.test.mjs and long_songs.test.mjs; VORTAN_PLAYER_SCREENSHOT,
// where a picture of the playing song goes.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {demoToDrop, maximalSong} from './demo_files.mjs';
import {sections} from './section_names.mjs';
import {readWav, renderWav} from './rendered_wav.mjs';
import {filePayloads, launchBrowser, openPage, openWithSong, serveSite} from './site_browser.mjs';
import {dropSineFont, sineSoundFont} from './sound_font.mjs';

// The page as it loads (the converter and the scripts); the synthesiser and
// the sound font come only with Play, the lead sheet's writers only when a
// sheet is asked for.
const kBeforePlayLimit = 600 * 1024;

let browser, server, demo;

before(async () => {
  demo = demoToDrop();
  server = await serveSite(path.resolve(process.env.VORTAN_SITE));
  browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function pageWithDemo() {
  server.bytesSent = 0;
  return openWithSong(browser, server.url, demo.files, 'DEMO');
}

test('Play starts the song; the position, the playhead and the current measure move', async () => {
  const {page, context, problems, card} = await pageWithDemo();
  const beforePlay = server.bytesSent;
  assert.ok(beforePlay <= kBeforePlayLimit, `page before the first Play: ${beforePlay} bytes`);

  await card.locator('[data-action="play"]').click();
  await page.waitForFunction(() => Number(document.querySelector('[data-song="DEMO.EX"] .position').value) > 0.5,
                             null, {timeout: 30000});
  const afterPlay = server.bytesSent;
  const playhead = () => card.locator('.playhead').evaluate((e) => Number(e.dataset.tick));
  const measure = () => card.locator('.arrangement .measure').evaluateAll(
      (boxes) => boxes.findIndex((b) => b.classList.contains('current')));
  const firstTick = await playhead();
  assert.equal(await measure(), 0);
  await page.waitForFunction(() => document.querySelectorAll('[data-song="DEMO.EX"] .measure')[1]
                                       .classList.contains('current'), null, {timeout: 15000});
  assert.ok(await playhead() > firstTick, 'the playhead moves');

  // A click on measure 10 plays from there.
  await card.locator('.arrangement .measure').nth(9).click();
  await page.waitForFunction(() => document.querySelectorAll('[data-song="DEMO.EX"] .measure')[9]
                                       .classList.contains('current'), null, {timeout: 15000});
  assert.match(await card.locator('.time').textContent(), /^0:(1[89]|2\d) \/ 0:42$/);
  if (process.env.VORTAN_PLAYER_SCREENSHOT)
    await card.screenshot({path: process.env.VORTAN_PLAYER_SCREENSHOT});

  await card.locator('[data-action="stop"]').click();
  assert.equal(await measure(), -1);
  console.log(`page weight: ${beforePlay} bytes before the first Play, ${afterPlay} bytes after it`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('Download WAV gives the demo at its length, the same file each time; with every part muted it is silent', async () => {
  const {page, context, problems, card} = await pageWithDemo();

  const wav = await renderWav(page, card);
  assert.deepEqual([wav.audioFormat, wav.bits, wav.sampleRate, wav.channels], [1, 16, 44100, 2]);
  assert.ok(wav.seconds >= demo.seconds && wav.seconds <= demo.seconds + 4, `${wav.seconds} s`);
  assert.ok(wav.rms > -40, `level ${wav.rms} dB`);
  const [render] = await page.evaluate(() => window.vortanRenders);
  const speed = (ms) => `${ms.toFixed(0)} ms (${(render.seconds * 1000 / ms).toFixed(1)} times real time)`;
  console.log(`the page rendered ${render.seconds.toFixed(1)} s of audio in ${speed(render.ms)} with loading ` +
              `the synthesiser and the sound font and making the WAV file; the effects and the mix, made as ` +
              `the parts were rendered, in ${speed(render.renderMs)}`);
  // Rendered in parts at once, it is mixed in one order.
  const again = await renderWav(page, card);
  assert.ok(again.samples.every((s, i) => s === wav.samples[i]), 'the same samples again');
  // The parts mixed are the song: the page's split of the notes turned off,
  // one worker renders it whole, and the two differ by rounding alone.
  await page.evaluate(() => {
    const split = window.renderParts;
    window.renderParts = (song) => [new Set(split(song).flatMap((part) => [...part]))];
  });
  const whole = await renderWav(page, card);
  let signal = 0;
  let noise = 0;
  wav.samples.forEach((s, i) => {
    signal += s * s;
    noise += (s - whole.samples[i]) ** 2;
  });
  assert.equal(whole.samples.length, wav.samples.length);
  assert.ok(10 * Math.log10(signal / noise) > 80, `the parts' mix is ${10 * Math.log10(signal / noise)} dB from the whole`);

  for (const mute of await card.locator('input[data-part="mute"]').all()) await mute.check();
  const muted = await renderWav(page, card);
  assert.ok(muted.samples.every((s) => s === 0), 'every sample is 0');
  assert.deepEqual(problems, []);
  await context.close();
});

test('a sound font dropped or chosen in the card is used and named', async () => {
  const {page, context, problems, card} = await pageWithDemo();
  const plain = await renderWav(page, card);
  const fontName = () => card.locator('.sound-font-name').textContent();
  assert.equal(await fontName(), 'TimGM6mb (General MIDI)');

  await dropSineFont(page);
  const sine = await renderWav(page, card);
  assert.ok(sine.rms > -50, `level ${sine.rms} dB`);
  assert.ok(Math.abs(sine.rms - plain.rms) > 0.5 || !sine.samples.every((s, i) => s === plain.samples[i]),
            'the render sounds otherwise');

  // The card's own chooser: a button face with the browser's file input
  // hidden inside, so no "No file chosen" shows; the name of the font
  // chosen shows instead.
  const chooser = card.locator('.choose-font');
  const input = chooser.locator('input[type=file]');
  const inputBox = await input.boundingBox();
  assert.ok(inputBox.width <= 1 && inputBox.height <= 1, `input ${inputBox.width} x ${inputBox.height}`);
  assert.ok((await chooser.boundingBox()).height >= 44);
  await input.setInputFiles([{name: 'OTHER.SF2', mimeType: 'application/octet-stream', buffer: sineSoundFont()}]);
  await page.waitForFunction(() => document.querySelector('[data-song="DEMO.EX"] .sound-font-name')
                                       .textContent === 'OTHER.SF2');
  assert.deepEqual(problems, []);
  await context.close();
});

test('on the song of 9,999 measures a seek right after Play takes effect', async () => {
  const song = maximalSong();
  const {page, context, problems} = await openPage(browser, server.url);
  await page.locator('#drop input[type=file]').setInputFiles(filePayloads(Object.entries(song.inputs)));
  await page.waitForSelector('a[download="SONG.MID"]', {timeout: 120000});
  const card = page.locator('[data-song="SONG.EX"]');
  const play = card.locator('[data-action="play"]');
  const seconds = () => card.locator('.position').evaluate((e) => Number(e.value));
  const currentMeasure = () => card.locator('.arrangement .measure.current .measure-number')
      .evaluate((e) => parseInt(e.textContent, 10));

  // A measure clicked right after Play, while the synthesiser, the sound
  // font and the song load (the strip scrolled to it first: it holds only
  // the measures in view, and it follows the measure playing once the song
  // plays).
  await card.locator('.arrangement').evaluate((strip) => {
    strip.scrollTop = strip.scrollHeight * 4999 / 9999 - strip.clientHeight / 2;
  });
  await card.locator('.arrangement .measure[data-index="4999"]').waitFor();
  await card.evaluate((song) => {
    song.querySelector('[data-action="play"]').click();
    song.querySelector('.arrangement .measure[data-index="4999"]').click();
  });
  await page.waitForFunction(() => document.querySelector('[data-song="SONG.EX"] .measure.current .measure-number')
                                       ?.textContent.startsWith('5000'), null, {timeout: 90000});
  assert.ok(await seconds() > 5000 * 1.5, `${await seconds()} s`);
  const measure = await currentMeasure();
  assert.ok(measure >= 5000 && measure < 5010, `measure ${measure}`);
  await card.locator('[data-action="stop"]').click();

  // The slider, moved while the song loads again.
  await play.click();
  await card.locator('.position').fill('6000');
  await page.waitForFunction(() => Number(document.querySelector('[data-song="SONG.EX"] .position').value) >= 6000,
                             null, {timeout: 90000});
  assert.ok(await seconds() < 6030, `${await seconds()} s`);
  await card.locator('[data-action="stop"]').click();
  assert.deepEqual(problems, []);
  await context.close();
});

test('a re-conversion that fails leaves no player, lead sheet or link of the old result', async () => {
  const {page, context, problems, card} = await pageWithDemo();
  await card.locator('[data-action="lead-sheet"]').click();
  await card.locator('a[download="DEMO.musicxml"]').waitFor({timeout: 60000});
  await card.locator('[data-action="play"]').click();
  await page.waitForFunction(() => document.querySelector('[data-song="DEMO.EX"]').classList.contains('playing'),
                             null, {timeout: 30000});

  const damaged = demo.files.find((f) => f.name === 'DEMO.EX');
  await page.locator('#drop input[type=file]').setInputFiles([{...damaged, buffer: damaged.buffer.subarray(0, 700)}]);
  await card.locator('.message.error').waitFor();
  assert.equal(await card.locator(':is(a, button, input):visible').count(), 0, await card.innerHTML());
  assert.equal(await card.locator('.sheet, .sheet-view').count(), 0);
  assert.equal(await card.locator('.player').evaluate((e) => e.childElementCount), 0);
  assert.equal(await card.evaluate((e) => e.classList.contains('playing')), false);
  assert.equal(await card.locator('.summary').textContent(), '');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the page\'s sound font plays in vort render too, with its licence beside it', () => {
  const site = path.resolve(process.env.VORTAN_SITE);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-font-'));
  try {
    execFileSync(process.env.MAKE_DEMO, [dir]);
    execFileSync(process.env.VORT, ['library', '-q', ...sections], {cwd: dir});
    execFileSync(process.env.VORT, ['render', '-q', 'DEMO.EX', '--soundfont',
                                    path.join(site, 'sound-font', 'TimGM6mb.sf3')], {cwd: dir});
    const wav = readWav(fs.readFileSync(path.join(dir, 'DEMO.WAV')));
    assert.ok(wav.seconds >= demo.seconds && wav.seconds <= demo.seconds + 4, `${wav.seconds} s`);
    assert.ok(wav.rms > -40, `level ${wav.rms} dB`);
  } finally {
    fs.rmSync(dir, {recursive: true});
  }
  for (const file of ['README.txt', 'GPL-2.txt', 'copyright.txt'])
    assert.ok(fs.statSync(path.join(site, 'sound-font', file)).size > 0, file);
});
