// The page in a real browser: headless Chromium, driven by Playwright,
// loads the built site from a local server, converts the demo and a
// truncated capture, and its downloads are compared byte for byte with the
// native programs' results, one by one and in the zip of "Download all"
// (with the libraries built from the all-pattern captures).
//
// Environment: VORTAN_SITE (the built site folder), VORTAN, PATBANK, VORT,
// MAKE_DEMO (the native programs), VORTAN_SCREENSHOT (where the screenshot
// goes); CHROMIUM (site_browser.mjs).

import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {sections} from './section_names.mjs';
import {launchBrowser, openPage as openSitePage, serveSite} from './site_browser.mjs';
import {zipEntries} from './zip_entries.mjs';

const env = (name) => {
  assert.ok(process.env[name], `${name} is not set`);
  return process.env[name];
};

// The demo's captures and what the native programs make of them.
function nativeDemo() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-page-'));
  execFileSync(env('MAKE_DEMO'), [dir]);
  // What vort says of the demo without its libraries: the libraries it
  // misses, with their measures.
  const alone = spawnSync(env('VORT'), ['convert', 'DEMO.EX', '-o', 'alone'], {cwd: dir, encoding: 'utf8'});
  const missingLibraries = alone.stderr.match(/not in \.\/: (.*)\. Their accompaniment/)[1];
  for (const section of sections) execFileSync(env('PATBANK'), [section], {cwd: dir});
  const consoleText = execFileSync(env('VORTAN'), ['DEMO'], {cwd: dir, encoding: 'latin1'});
  const info = JSON.parse(execFileSync(env('VORT'), ['info', '--json', 'DEMO.EX'], {cwd: dir}));
  const read = (name) => fs.readFileSync(path.join(dir, name));
  const demo = {
    captures: Object.fromEntries(['DEMO', ...sections].map((n) => [`${n}.EX`, read(`${n}.EX`)])),
    libraries: Object.fromEntries(sections.map((n) => [`${n}.$LB`, read(`${n}.$LB`)])),
    midi: read('DEMO.MID'), slg: read('DEMO.SLG'), consoleText, info, missingLibraries,
  };
  fs.rmSync(dir, {recursive: true});
  return demo;
}

const filePayload = (name, buffer) => ({name, mimeType: 'application/octet-stream', buffer});

let browser, server, demo, address;

before(async () => {
  demo = nativeDemo();
  server = await serveSite(path.resolve(env('VORTAN_SITE')));
  address = server.url;
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

const openPage = (url = address) => openSitePage(browser, url);

async function download(page, name) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(`a[download="${name}"]`)]);
  return fs.readFileSync(await file.path());
}

test('the demo song and its seven all-pattern captures give the native results', async () => {
  server.bytesSent = 0;
  const {page, context, problems} = await openPage();
  const pageWeight = server.bytesSent;
  const loadMs = await page.evaluate(() => window.vortanTimings.ready);

  const input = page.locator('input[type=file]');
  assert.equal(await input.getAttribute('multiple'), '');
  const started = Date.now();
  await input.setInputFiles(Object.entries(demo.captures).map(([n, b]) => filePayload(n, b)));
  await page.waitForSelector('a[download="DEMO.MID"]');
  const dropToLinksMs = Date.now() - started;
  const conversionMs = await page.evaluate(() => window.vortanTimings.conversions[0].ms);

  assert.ok((await download(page, 'DEMO.MID')).equals(demo.midi), 'DEMO.MID as native');
  assert.ok((await download(page, 'DEMO.SLG')).equals(demo.slg), 'DEMO.SLG as native');
  const [zip] = await Promise.all([page.waitForEvent('download'), page.click('#download-all')]);
  assert.equal(zip.suggestedFilename(), 'vortan-results.zip');
  // With the songs' results, the libraries built from the captures.
  assert.deepEqual(zipEntries(await zip.path()), {'DEMO.MID': demo.midi, 'DEMO.SLG': demo.slg, ...demo.libraries});
  assert.equal(await page.textContent('#console'), demo.consoleText);
  assert.equal(await page.locator('.song .message.error, .song .message.warning').count(), 0);
  assert.equal(await page.locator('#libraries li.loaded').count(), 7);
  // The strip shows every measure with its chords and, where a pattern
  // begins, its name, as vort's chord chart has them.
  const measures = demo.info.backing.measures;
  assert.deepEqual(await page.locator('.measure-chords').allTextContents(),
                   measures.map((m) => m.chords.map((c) => c.name).join(' ')));
  assert.deepEqual(await page.locator('.measure-pattern').allTextContents(),
                   measures.map((m) => (m.section ? m.patternName.trimEnd() : '')));
  assert.ok(await page.locator('.legend span').count() >= 4, 'piano roll tracks listed');

  await page.screenshot({path: env('VORTAN_SCREENSHOT'), fullPage: true});
  console.log(`page weight ${pageWeight} bytes; ready ${loadMs.toFixed(0)} ms after navigation; ` +
              `demo converted in ${conversionMs.toFixed(1)} ms, links shown ${dropToLinksMs} ms after the drop`);
  assert.ok(pageWeight < 1.5e6, `page weight ${pageWeight} bytes`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a truncated capture shows the error and no download; libraries added later convert again', async () => {
  const {page, context, problems} = await openPage();
  // Dropped on the drop zone, as a user drags files in.
  const drop = async (files) => {
    const list = await page.evaluateHandle((entries) => {
      const transfer = new DataTransfer();
      for (const [name, bytes] of entries) transfer.items.add(new File([new Uint8Array(bytes)], name));
      return transfer;
    }, files.map(([name, bytes]) => [name, [...bytes]]));
    await page.dispatchEvent('#drop', 'drop', {dataTransfer: list});
  };

  await drop([['CUT.EX', demo.captures['DEMO.EX'].subarray(0, 700)]]);
  const error = page.locator('.song .message.error');
  await error.waitFor();
  assert.match(await error.textContent(), /Error 100: unexpected end of file reading CUT\.EX/);
  assert.match(await error.textContent(), /Send the dump from the sequencer again/);
  assert.equal(await page.locator('a[download]').count(), 0);

  await drop([['DEMO.EX', demo.captures['DEMO.EX']]]);
  await page.waitForSelector('a[download="DEMO.MID"]');
  assert.match(await page.textContent('#console'), /Pattern\[Normal\] Not Exist!/);
  // One notice names the libraries of the sections the demo plays (all but
  // User) with their measures, as vort does; the chord changes it drops
  // for want of them are said in it, not as a warning of their own.
  const notice = page.locator('.song .message.missing');
  assert.equal(await notice.count(), 1);
  const text = await notice.textContent();
  assert.ok(text.includes(demo.missingLibraries), `${text} names ${demo.missingLibraries}`);
  assert.match(text, /measure count \(19\) depends on them.*chord changes after the last measure are dropped/);
  assert.match(text, /Drop Intro\.EX, Normal\.EX, Vari\.EX, Fill1\.EX, Fill2\.EX, Ending\.EX /);
  assert.doesNotMatch(text, /User/);
  assert.equal(await page.locator('[data-song="DEMO.EX"] :is(.message.warning, .message.error)').count(), 0);

  await drop(sections.map((s) => [`${s}.EX`, demo.captures[`${s}.EX`]]));
  await page.waitForFunction(() => !/Not Exist/.test(document.getElementById('console').textContent));
  assert.ok((await download(page, 'DEMO.MID')).equals(demo.midi), 'DEMO.MID as native');
  assert.equal(await page.locator('a[download^="CUT."]').count(), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the page also works opened from disk', async () => {
  const site = path.resolve(env('VORTAN_SITE'));
  const {page, context, problems} = await openPage(`file://${site}/index.html`);
  // A page from disk may start no worker from a file, but the converter's
  // starts from a blob.
  assert.ok(await page.evaluate(() => Boolean(page.converter.worker)), 'converter in its worker');
  await page.locator('input[type=file]').setInputFiles([filePayload('DEMO.EX', demo.captures['DEMO.EX'])]);
  await page.waitForSelector('a[download="DEMO.SLG"]');
  // The zip is packed in workers, which a page from disk may start too.
  const [zip] = await Promise.all([page.waitForEvent('download'), page.click('#download-all')]);
  assert.deepEqual(Object.keys(zipEntries(await zip.path())).sort(), ['DEMO.MID', 'DEMO.SLG']);
  assert.deepEqual(problems, []);
  await context.close();
});
