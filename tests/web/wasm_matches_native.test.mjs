// The WebAssembly build converts exactly like the native programs: every
// case runs the same steps through native patbank/vortan in a temporary
// folder and through the browser module in its in-memory file system, then
// compares exit statuses, standard output, standard error and every file
// left in the folder byte for byte. The module's look inside gives the same
// JSON documents as vort's info and patterns commands, and its reports say
// how each run ended without their messages being read.
//
// Environment: VORTAN_WEB_MODULE (the built vortan.js), VORTAN, PATBANK,
// VORT and MAKE_DEMO (the native programs).

import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {mutated, random, recordedTracksImage, songCapture, songImage, withImage} from './captures.mjs';
import {sections} from './section_names.mjs';

const env = (name) => {
  assert.ok(process.env[name], `${name} is not set`);
  return process.env[name];
};
const createModule = createRequire(import.meta.url)(env('VORTAN_WEB_MODULE'));
const programs = {vortan: env('VORTAN'), patbank: env('PATBANK'), vort: env('VORT')};
const kErrorNumbers = new Set([1, 2, 3, 4, 5, 80, 100, 101]);

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-web-'));
}

function demoFiles() {
  const dir = tempDir();
  const made = spawnSync(env('MAKE_DEMO'), [dir]);
  assert.equal(made.status, 0, String(made.stderr));
  const files = {};
  for (const name of fs.readdirSync(dir)) files[name] = fs.readFileSync(path.join(dir, name));
  fs.rmSync(dir, {recursive: true});
  return files;
}

function snapshot(names, read) {
  return Object.fromEntries(names.sort().map((name) => [name, read(name)]));
}

function runNative(files, steps) {
  const dir = tempDir();
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  const reports = steps.map(([program, base]) => {
    if (program === 'info' || program === 'patterns') {
      // vort's look inside: its JSON document, or only a failure.
      const run = spawnSync(programs.vort, [program, '--json', base], {cwd: dir, encoding: 'utf8'});
      return run.status === 0 ? {out: run.stdout} : {failed: true};
    }
    const run = spawnSync(programs[program], [base], {cwd: dir, encoding: 'latin1'});
    return {status: run.status, out: run.stdout, err: run.stderr};
  });
  const after = snapshot(fs.readdirSync(dir), (name) => fs.readFileSync(path.join(dir, name)));
  fs.rmSync(dir, {recursive: true});
  return {reports, files: after};
}

// One module for all cases, as the page keeps one: each case in a folder of
// its own, so every run starts from the state the previous one left.
const module = await createModule();
let caseNumber = 0;

// What every report of a run holds, whatever the run: the error number is
// the exit status, the error line ends standard error, the results are the
// files the run left, with their bytes.
function checkReport(report) {
  if (report.errorNumber !== 0) {
    assert.ok(kErrorNumbers.has(report.errorNumber), `error number ${report.errorNumber}`);
    assert.equal(report.status, report.errorNumber);
  }
  const lines = report.warnings.split('\n').filter(Boolean);
  assert.deepEqual(report.errorText ? [...report.warningLines, report.errorText] : report.warningLines, lines);
  if (report.errorText) assert.notEqual(report.status, 0);
  assert.equal(report.results.length > 0, report.status === 0);
  for (const {name, bytes} of report.results) {
    assert.equal(Object.prototype.toString.call(bytes), '[object Uint8Array]', `${name} as bytes`);
    assert.ok(Buffer.from(module.FS.readFile(name)).equals(Buffer.from(bytes)), `${name} as written`);
  }
}

function runWeb(files, steps) {
  const dir = `/case${++caseNumber}`;
  module.FS.mkdir(dir);
  module.FS.chdir(dir);
  for (const [name, bytes] of Object.entries(files)) module.FS.writeFile(name, bytes);
  const reports = steps.map(([program, base]) => {
    if (program === 'info' || program === 'patterns') {
      const json = program === 'info' ? module.captureInfo(base, '') : module.libraryInfo(base);
      return json ? {out: json} : {failed: true};
    }
    let streamed = '';
    const onProgress = (text) => { streamed += text; };
    const report = program === 'vortan' ? module.convertSong(base, '', '', onProgress)
                                        : module.buildLibrary(base, onProgress);
    assert.equal(streamed, report.progress, 'progress handed on piece by piece');
    checkReport(report);
    return {
      status: report.status,
      out: Buffer.from(report.progress, 'utf8').toString('latin1'),
      err: Buffer.from(report.warnings, 'utf8').toString('latin1'),
    };
  });
  const names = module.FS.readdir('.').filter((name) => name !== '.' && name !== '..');
  const after = snapshot(names, (name) => Buffer.from(module.FS.readFile(name)));
  module.FS.chdir('/');
  return {reports, files: after};
}

function assertSameRun(files, steps) {
  const native = runNative(files, steps);
  const web = runWeb(files, steps);
  assert.deepEqual(web.reports, native.reports);
  assert.deepEqual(Object.keys(web.files), Object.keys(native.files));
  for (const name of Object.keys(native.files))
    assert.ok(web.files[name].equals(native.files[name]), `${name} differs`);
  return native;
}

const demo = demoFiles();
const demoSong = demo['DEMO.EX'];
const buildAll = sections.map((section) => ['patbank', section]);
const patternCaptures = Object.fromEntries(sections.map((s) => [`${s}.EX`, demo[`${s}.EX`]]));

test('the demo with all seven libraries', () => {
  const native = assertSameRun(demo, [...buildAll, ['vortan', 'DEMO']]);
  assert.equal(native.reports.at(-1).status, 0);
  assert.ok(native.files['DEMO.MID'].length > 1000);
});

test('the demo with libraries missing', () => {
  for (const present of [[], ['Normal', 'Fill1'], ['Intro', 'Vari', 'Ending', 'User']]) {
    const native = assertSameRun(demo, [...present.map((s) => ['patbank', s]), ['vortan', 'DEMO']]);
    assert.match(native.reports.at(-1).out, /Not Exist!/);
  }
});

test('library and capture names in any letter case', () => {
  const files = {'demo.ex': demoSong};
  for (const s of sections) files[`${s.toLowerCase()}.Ex`] = demo[`${s}.EX`];
  assertSameRun(files, [...sections.map((s) => ['patbank', s.toLowerCase()]), ['vortan', 'demo']]);
});

test('truncated song captures', () => {
  for (const length of [0, 15, 16, 40, 61, 62, 300, 62 + 525, 62 + 525 + 77, demoSong.length - 1]) {
    const native = assertSameRun({...patternCaptures, 'CUT.EX': demoSong.subarray(0, length)},
                                 [...buildAll, ['vortan', 'CUT']]);
    assert.notEqual(native.reports.at(-1).status, 0, `cut at ${length}`);
  }
});

test('truncated all-pattern captures', () => {
  const normal = demo['Normal.EX'];
  for (const length of [10, 16, 300, normal.length - 1]) {
    assertSameRun({'DEMO.EX': demoSong, 'Normal.EX': normal.subarray(0, length)},
                  [['patbank', 'Normal'], ['vortan', 'DEMO']]);
  }
});

test('generated songs with recorded tracks only', () => {
  for (let seed = 1; seed <= 12; ++seed) {
    const next = random(seed);
    const capture = songCapture(recordedTracksImage(next), {name: `GEN ${seed}`, tempo: '5A'});
    assertSameRun({'GEN.EX': capture}, [['vortan', 'GEN']]);
  }
});

test('generated songs with a backing track', () => {
  const image = songImage(demoSong);
  for (let seed = 1; seed <= 16; ++seed) {
    const next = random(seed * 7919);
    const capture = withImage(demoSong, mutated(image, next, 1 + next(6)));
    assertSameRun({...patternCaptures, 'GEN.EX': capture}, [...buildAll, ['vortan', 'GEN']]);
  }
});

test('missing captures and captures of the other kind', () => {
  const native = assertSameRun(
      {'Normal.EX': demo['Normal.EX'], 'DEMO.EX': demoSong},
      [['vortan', 'NOPE'], ['patbank', 'NOPE'], ['vortan', 'Normal'], ['patbank', 'DEMO'], ['vortan', '']]);
  assert.deepEqual(native.reports.map((r) => r.status), [2, 2, 1, 1, 2]);
});

test('the look inside gives vort\'s documents', () => {
  const next = random(99);
  const files = {...demo, 'GEN.EX': songCapture(recordedTracksImage(next)),
                 'CUT.EX': demoSong.subarray(0, 900)};
  const native = assertSameRun(files, [
    ['info', 'DEMO.EX'], ['info', 'Normal.EX'], ['info', 'GEN.EX'], ['info', 'CUT.EX'],
    ...buildAll, ['info', 'DEMO.EX'], ['patterns', 'Normal.$LB'], ['patterns', 'DEMO.EX']]);
  assert.deepEqual(native.reports.map((r) => !r.failed),
                   [true, true, true, false, ...buildAll.map(() => true), true, true, false]);
});

// Runs steps in the module only and returns their reports.
function webReports(files, steps) {
  const dir = `/case${++caseNumber}`;
  module.FS.mkdir(dir);
  module.FS.chdir(dir);
  for (const [name, bytes] of Object.entries(files)) module.FS.writeFile(name, bytes);
  const reports = steps.map(([program, base]) => {
    const report = program === 'vortan' ? module.convertSong(base, '', '', null)
                                        : module.buildLibrary(base, null);
    checkReport(report);
    return report;
  });
  module.FS.chdir('/');
  return reports;
}

const fields = ({status, errorNumber, errorText, captureKind, missingSections, results}) =>
    ({status, errorNumber, errorText, captureKind, missingSections, results: results.map((r) => r.name)});

test('reports say how each run ended', () => {
  const cut = demoSong.subarray(0, 700);
  const cutNormal = demo['Normal.EX'].subarray(0, 300);
  const files = {...demo, 'CUT.EX': cut, 'CUTP.EX': cutNormal, 'TINY.EX': demoSong.subarray(0, 15)};
  const demoRun = {status: 0, errorNumber: 0, errorText: '', captureKind: 'song',
                   results: ['DEMO.MID', 'DEMO.SLG']};
  const played = sections.filter((s) => s !== 'User');  // the demo plays no User pattern
  const cases = [
    [['vortan', 'DEMO'], {...demoRun, missingSections: played}],
    [['patbank', 'Normal'], {status: 0, errorNumber: 0, errorText: '', captureKind: 'patterns',
                             missingSections: [], results: ['Normal.$LB']}],
    [['vortan', 'DEMO'], {...demoRun, missingSections: played.filter((s) => s !== 'Normal')}],
    [['vortan', 'CUT'], {status: 100, errorNumber: 100, errorText: 'Error 100: unexpected end of file reading CUT.EX',
                         captureKind: 'song', missingSections: [], results: []}],
    [['patbank', 'CUTP'], {status: 100, errorNumber: 100, captureKind: 'patterns', missingSections: [], results: [],
                           errorText: 'Error 100: unexpected end of file reading CUTP.EX'}],
    [['vortan', 'Vari'], {status: 1, errorNumber: 0, errorText: 'Vari.EX is not a song capture',
                          captureKind: 'patterns', missingSections: [], results: []}],
    [['patbank', 'DEMO'], {status: 1, errorNumber: 0, errorText: '', captureKind: 'song',
                           missingSections: [], results: []}],
    [['vortan', 'TINY'], {status: 1, errorNumber: 0, errorText: 'TINY.EX is not a song capture',
                          captureKind: '', missingSections: [], results: []}],
    [['vortan', 'NOPE'], {status: 2, errorNumber: 0, errorText: '', captureKind: '',
                          missingSections: [], results: []}],
  ];
  const reports = webReports(files, cases.map(([step]) => step));
  reports.forEach((report, i) => assert.deepEqual(fields(report), cases[i][1], cases[i][0].join(' ')));
});

// What the page shows of a converted song, as vort's look inside gives it.
function summaryOfInfo(info) {
  const measure = (m) => ({playing: m.playing.section, ...(m.section ? {pattern: m.patternName} : {}),
                           chords: m.chords.map((c) => c.name).join(' ')});
  return {name: info.name, tempo: info.tempo, measureCount: info.measureCount, seconds: info.seconds,
          recordedTracks: info.tracks.length,
          backing: info.backing && {missingLibraries: info.backing.missingLibraries,
                                    measures: info.backing.measures.map(measure)}};
}

test('a song\'s summary, made from its conversion alone, tells what vort info tells', () => {
  const files = {...demo, 'GEN.EX': songCapture(recordedTracksImage(random(5)))};
  for (const present of [sections, [], ['Normal', 'Fill1']]) {
    const built = present.map((s) => ['patbank', s]);
    for (const song of ['DEMO', 'GEN']) {
      const info = JSON.parse(runNative(files, [...built, ['info', `${song}.EX`]]).reports.at(-1).out);
      const report = webReports(files, [...built, ['vortan', song]]).at(-1);
      assert.deepEqual(JSON.parse(report.summary), summaryOfInfo(info), `${song} with ${present.join(' ')}`);
    }
  }
});

test('the module names the sections and tells a capture\'s kind', () => {
  assert.deepEqual(module.sectionNames(), sections);
  module.FS.mkdir('/kinds');
  const kinds = {'S.EX': [demoSong, 'song'], 'P.EX': [demo['Normal.EX'], 'patterns'],
                 'SHORT.EX': [demoSong.subarray(0, 15), ''], 'OTHER.EX': [Buffer.alloc(40, 0x20), '']};
  for (const [name, [bytes]] of Object.entries(kinds)) module.FS.writeFile(`/kinds/${name}`, bytes);
  for (const [name, [, kind]] of Object.entries(kinds))
    assert.equal(module.captureKind(`/kinds/${name}`), kind, name);
  assert.equal(module.captureKind('/kinds/MISSING.EX'), '');
});
