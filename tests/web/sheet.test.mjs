// The lead sheet in the page, in headless Chromium driven by Playwright:
// asked for, the song's card offers the MusicXML and ChordPro files and the
// iReal Pro link as vort sheet writes them, loading the sheet writers only
// then, and draws the sheet when asked, loading its renderer only then; its
// DAW choice makes the MIDI download the file vort convert --midi daw
// writes.
//
// Environment: VORTAN_SITE (the built site folder), PATBANK, VORT,
// MAKE_DEMO (the native programs); CHROMIUM (else chromium on PATH, else
// /usr/bin/chromium).

import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {chromium} from 'playwright-core';

import {sections} from './section_names.mjs';
import {zipEntries} from './zip_entries.mjs';

const env = (name) => {
  assert.ok(process.env[name], `${name} is not set`);
  return process.env[name];
};
const mimeTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css'};

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'});
  return found.status === 0 ? found.stdout.trim() : '/usr/bin/chromium';
}

// Serves the site and lists the files it sent.
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    server.sent.push(path.basename(file));
    response.writeHead(200, {'Content-Type': mimeTypes[path.extname(file)] ?? 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  server.sent = [];
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The demo's captures and the sheets vort writes of the song.
function nativeDemo() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-sheet-'));
  execFileSync(env('MAKE_DEMO'), [dir]);
  for (const section of sections) execFileSync(env('PATBANK'), [section], {cwd: dir});
  const vort = (...args) => execFileSync(env('VORT'), args, {cwd: dir});
  const demo = {
    captures: ['DEMO', ...sections].map((n) => ({name: `${n}.EX`, mimeType: 'application/octet-stream',
                                                 buffer: fs.readFileSync(path.join(dir, `${n}.EX`))})),
    musicXml: vort('sheet', 'DEMO.EX', '--melody', '2', '-o', '-'),
    chordPro: vort('sheet', 'DEMO.EX', '--format', 'chordpro', '-o', '-'),
    ireal: vort('sheet', 'DEMO.EX', '--format', 'ireal', '-o', '-').toString().trim(),
    info: JSON.parse(vort('info', '--json', 'DEMO.EX')),
  };
  vort('convert', 'DEMO.EX', '-q');
  vort('convert', 'DEMO.EX', '--midi', 'daw', '-o', 'daw', '-q');
  demo.midi = fs.readFileSync(path.join(dir, 'DEMO.MID'));
  demo.dawMidi = fs.readFileSync(path.join(dir, 'daw', 'DEMO.MID'));
  fs.rmSync(dir, {recursive: true});
  return demo;
}

let browser, server, demo, address;

before(async () => {
  demo = nativeDemo();
  server = await serve(path.resolve(env('VORTAN_SITE')));
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    chromiumSandbox: process.getuid?.() !== 0,  // the sandbox cannot run as root
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function download(page, name) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(`a[download="${name}"]`)]);
  return fs.readFileSync(await file.path());
}

test('the song card offers the lead sheet as vort writes it and draws it on request', async () => {
  const context = await browser.newContext({acceptDownloads: true, viewport: {width: 1100, height: 900}});
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
  await page.goto(address);
  await page.waitForSelector('body[data-ready="true"]');
  await page.locator('input[type=file]').setInputFiles(demo.captures);
  await page.waitForSelector('[data-action="lead-sheet"]');
  assert.ok(!server.sent.includes('vortan_sheet.js'), 'sheet writers loaded before they were asked for');
  await page.click('[data-action="lead-sheet"]');
  await page.waitForSelector('a[download="DEMO.musicxml"]');

  assert.ok((await download(page, 'DEMO.musicxml')).equals(demo.musicXml), 'DEMO.musicxml as vort');
  assert.ok((await download(page, 'DEMO.cho')).equals(demo.chordPro), 'DEMO.cho as vort');
  assert.equal(await page.getAttribute('a[href^="irealbook://"]', 'href'), demo.ireal);
  assert.ok(!server.sent.includes('opensheetmusicdisplay.min.js'), 'renderer loaded before it was asked for');

  await page.click('text=Show the lead sheet');
  await page.waitForSelector('.sheet-view[data-drawn="true"] svg', {timeout: 60000});
  assert.ok(server.sent.includes('opensheetmusicdisplay.min.js'));
  // What the renderer shows of the chart: every chord of it, in play order,
  // among the sheet's texts; those it names otherwise are listed.
  const texts = await page.locator('.sheet-view svg text').allTextContents();
  const chords = demo.info.backing.measures.flatMap((m) => m.chords.map((c) => c.name));
  const shown = texts.join(' ');
  const differing = [...new Set(chords.filter((name) => !shown.includes(name)))];
  console.log(`sheet renderer: ${texts.length} texts; chords named otherwise: ${JSON.stringify(differing)}`);
  console.log(`sheet renderer texts: ${JSON.stringify(texts.slice(0, 80))}`);
  assert.ok(texts.includes(demo.info.name.trimEnd()), 'title drawn');

  await page.check('input.daw-midi');
  await page.waitForSelector('a[download="DEMO.MID"][data-form="daw"]');
  assert.ok((await download(page, 'DEMO.MID')).equals(demo.dawMidi), 'DEMO.MID for DAWs as vort');
  // "Download all" packs what the card offers, as it offers it.
  const [zip] = await Promise.all([page.waitForEvent('download'), page.click('#download-all')]);
  const packed = zipEntries(await zip.path());
  assert.deepEqual(Object.keys(packed).sort(), ['DEMO.MID', 'DEMO.SLG', 'DEMO.cho', 'DEMO.musicxml',
                                                ...sections.map((s) => `${s}.$LB`)].sort());
  assert.ok(packed['DEMO.MID'].equals(demo.dawMidi), 'the zip\'s DEMO.MID is the one for DAWs');
  assert.ok(packed['DEMO.musicxml'].equals(demo.musicXml) && packed['DEMO.cho'].equals(demo.chordPro));
  await page.uncheck('input.daw-midi');
  assert.ok((await download(page, 'DEMO.MID')).equals(demo.midi), 'DEMO.MID as vortan');
  assert.deepEqual(problems, []);
  await context.close();
});
