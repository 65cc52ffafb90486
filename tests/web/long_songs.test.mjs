// The page with long songs and with many at once, in headless Chromium: the
// song at the 9,999-measure cap converts as the native program does and its
// piano roll draws only what is in view, zooms and scrolls; each song of a
// drop converts on its own, with its own error card; two files that would
// give the same results are refused before anything is made.
//
// Environment: VORTAN_SITE, MAKE_DEMO, VORTAN and COMPARISON_INPUTS (the
// benchmarks' input generator).

import assert from 'node:assert/strict';
import fs from 'node:fs';
import {before, test} from 'node:test';

import {random, recordedTracksImage, songCapture} from './captures.mjs';
import {demoCaptures, maximalSong} from './demo_files.mjs';
import {dropFiles, filePayloads, openPage, siteSession} from './site_browser.mjs';

const session = siteSession();
let demo;

before(() => {
  demo = demoCaptures();
});

async function download(page, name) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(`a[download="${name}"]`)]);
  return fs.readFileSync(await file.path());
}

// The roll's canvas: its size, and how many pixels of the notes' area (right
// of the pitch names, below the measure numbers) are not background.
const rollPicture = (card) => card.locator('.roll canvas').evaluate((canvas) => {
  const g = canvas.getContext('2d');
  const ratio = window.devicePixelRatio || 1;
  const area = g.getImageData(Math.round(44 * ratio), Math.round(18 * ratio),
                              canvas.width - Math.round(44 * ratio), canvas.height - Math.round(18 * ratio));
  let inked = 0;
  for (let i = 0; i < area.data.length; i += 4)
    if (area.data[i] + area.data[i + 1] + area.data[i + 2] < 600) ++inked;
  return {width: canvas.width / ratio, inked};
});

test('the song of 9,999 measures converts as vortan does, its strip holds only the measures in view and its roll draws, zooms and scrolls', async () => {
  const song = maximalSong();
  const {page, context, problems} = await openPage(session.browser, session.server.url);
  // The page's longest task after the files arrived, reported (not
  // checked: it depends on the load). The task that hands them to the
  // input is Playwright's own.
  await page.evaluate(() => {
    window.longestTask = 0;
    let chosen = Infinity;
    document.querySelector('#drop input').addEventListener('change', (event) => {
      chosen = event.timeStamp;
    }, true);
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries())
        if (entry.startTime >= chosen) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({type: 'longtask'});
  });
  const started = Date.now();
  await page.locator('#drop input[type=file]').setInputFiles(filePayloads(Object.entries(song.inputs)));
  await page.waitForSelector('a[download="SONG.MID"]', {timeout: 120000});
  const linksMs = Date.now() - started;
  await page.waitForFunction(() => /converted/.test(document.getElementById('status').textContent));
  const longestTask = await page.evaluate(() => window.longestTask);
  const [timing] = await page.evaluate(() => window.vortanTimings.conversions);
  assert.ok(await page.evaluate(() => Boolean(page.converter.worker)), 'converted in the worker');
  assert.ok((await download(page, 'SONG.MID')).equals(song.midi), 'SONG.MID as native');

  const card = page.locator('.song');
  assert.match(await card.locator('.summary').textContent(), /9,999 measures · \d+:\d\d$/);
  assert.equal(await card.locator('.message').count(), 0);

  // The strip: a few rows of boxes, the first measures at first; the End
  // key scrolls it to the last measure, and the one playing is brought
  // into view.
  const strip = card.locator('.arrangement');
  const numbers = () => strip.locator('.measure-number').evaluateAll(
      (boxes) => boxes.map((box) => Number.parseInt(box.textContent, 10)));
  const atStart = await numbers();
  assert.equal(atStart[0], 1);
  assert.ok(atStart.length < 400, `${atStart.length} boxes in the strip`);
  assert.ok(await strip.evaluate((s) => s.scrollHeight) > 9999 / 20 * 58, 'the strip scrolls through every measure');
  await strip.focus();
  await page.keyboard.press('End');
  await page.waitForFunction(() => [...document.querySelectorAll('.measure-number')]
      .some((box) => box.textContent.startsWith('9999')));
  assert.ok((await numbers()).length < 400);
  await strip.evaluate((s) => showCurrentMeasure(s, 4999));
  const current = strip.locator('.measure.current');
  assert.equal(Number.parseInt(await current.locator('.measure-number').textContent(), 10), 5000);
  const inView = await current.evaluate((box) => {
    const outer = box.closest('.arrangement').getBoundingClientRect();
    const inner = box.getBoundingClientRect();
    return inner.top >= outer.top && inner.bottom <= outer.bottom;
  });
  assert.ok(inView, 'the measure playing is in view');
  // The canvas is as wide as the view, however long the song.
  const view = card.locator('.roll-view');
  const viewWidth = await view.evaluate((v) => v.clientWidth);
  const first = await rollPicture(card);
  assert.equal(first.width, viewWidth);
  assert.ok(first.inked > 0, 'notes drawn at the start');
  const scrollWidth = () => view.evaluate((v) => v.scrollWidth);
  const unzoomed = await scrollWidth();
  assert.ok(unzoomed > 9999 * 10, `the roll scrolls through every measure (${unzoomed} px)`);
  await card.locator('[data-zoom="in"]').click();
  assert.ok(Math.abs(await scrollWidth() / unzoomed - 2) < 0.01, 'zoom in doubles the width');
  await card.locator('[data-zoom="fit"]').click();
  assert.ok(await scrollWidth() <= viewWidth + 1, 'the whole song fits the view');
  await card.locator('[data-zoom="in"]').click();
  await view.evaluate((v) => { v.scrollLeft = v.scrollWidth; });
  await page.waitForFunction(() => new Promise((done) => requestAnimationFrame(() => done(true))));
  assert.ok((await rollPicture(card)).inked > 0, 'notes drawn at the end');

  // Every part with notes, by name, in the legend and in the roll's words.
  const legend = await card.locator('.legend span').allTextContents();
  assert.equal(legend.length, 8);
  assert.ok(legend.includes('Bass · Electric Bass (finger) (channel 7)'), legend.join(' | '));
  const rows = await card.locator('.roll-text tbody tr').allTextContents();
  assert.equal(rows.length, legend.length);
  assert.match(await view.getAttribute('aria-label'), /9999 measures and 1,4\d\d,\d\d\d notes in 8 parts/);
  console.log(`maximal song: links ${linksMs} ms after the drop; converted in ${timing.ms.toFixed(0)} ms, ` +
              `shown in ${timing.shownMs.toFixed(0)} ms more; longest task of the page ${longestTask.toFixed(0)} ms`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('each song of a drop converts on its own, a damaged one or one the page fails on in its own card; an unreadable file is skipped', async () => {
  const {page, context, problems} = await openPage(session.browser, session.server.url);
  // The page fails on the roll of one song, as it did on very long ones.
  await page.evaluate(() => {
    const draw = window.drawPianoRoll;
    window.drawPianoRoll = (roll, ...rest) => {
      if (roll.closest('.song').querySelector('h3').textContent === 'FAILS.EX') throw new RangeError('drawn too long');
      return draw(roll, ...rest);
    };
  });
  // A folder in the drop gives a File that cannot be read.
  await page.evaluate(() => {
    const read = File.prototype.arrayBuffer;
    File.prototype.arrayBuffer = function () {
      return this.name === 'SONGS' ? Promise.reject(new DOMException('not readable', 'NotReadableError'))
                                   : read.call(this);
    };
  });
  const png = Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), Buffer.alloc(120, 7)]);
  await dropFiles(page, 'header', [
    ['FAILS.EX', demo['DEMO.EX']], ['CUT.EX', demo['DEMO.EX'].subarray(0, 700)], ['PHOTO.EX', png],
    ['TRACKS.EX', songCapture(recordedTracksImage(random(7)))], ['SONGS', Buffer.alloc(0)]]);
  await page.waitForFunction(() => /of 4 songs/.test(document.getElementById('status').textContent));
  assert.equal(await page.textContent('#status'), 'Converted 1 of 4 songs; 3 failed, see their cards.');
  const card = (name) => page.locator('.song', {has: page.locator('h3', {hasText: name})});
  assert.match(await card('FAILS.EX').locator('.message.error').textContent(),
               /the page failed on this song: drawn too long/);
  assert.match(await card('CUT.EX').locator('.message.error').textContent(), /Error 100/);
  const photo = await card('PHOTO.EX').locator('.message.error').textContent();
  assert.match(photo, /no capture of the sequencer/);
  assert.doesNotMatch(photo, /name it after/);
  assert.equal(await card('TRACKS.EX').locator('a[download="TRACKS.MID"]').count(), 1);
  assert.equal(await page.locator('a[download="CUT.MID"], a[download="PHOTO.MID"]').count(), 0);
  assert.match(await page.textContent('#drop-messages'), /SONGS: skipped, it cannot be read/);
  // The two failures of the page itself are not the converter's: problems
  // would hold an uncaught error.
  assert.deepEqual(problems, []);
  await context.close();
});

test('two files of a drop that would give the same results are refused, both named', async () => {
  const {page, context, problems} = await openPage(session.browser, session.server.url);
  const cases = [
    {files: [['DEMO.EX', demo['DEMO.EX']], ['demo.ex', demo['DEMO.EX']]],
     message: 'DEMO.EX and demo.ex would both give demo.MID and demo.SLG'},
    {files: [['Normal.EX', demo['Normal.EX']], ['NORMAL.$LB', Buffer.alloc(64)]],
     message: 'Normal.EX and NORMAL.$LB would both give the library NORMAL.$LB'},
  ];
  for (const {files, message} of cases) {
    await dropFiles(page, 'main', files);
    const error = page.locator('#drop-messages .message.error');
    await error.waitFor();
    assert.match(await error.textContent(), new RegExp(message.replace(/[.$]/g, '\\$&')));
    assert.equal(await page.locator('.song').count(), 0);
    assert.equal(await page.locator('#libraries li.loaded').count(), 0);
  }
  // A drop without a clash clears the message and is read.
  await dropFiles(page, 'main', [['Normal.EX', demo['Normal.EX']]]);
  await page.locator('#libraries li.loaded').waitFor();
  assert.equal(await page.locator('#drop-messages .message').count(), 0);
  assert.deepEqual(problems, []);
  await context.close();
});
