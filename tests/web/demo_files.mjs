// Captures the browser tests drop: the demo's, made by the demo generator,
// and the song at the measure cap, made by the benchmarks' song generator,
// with what the native programs make of them.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {sections} from './section_names.mjs';

export {sections};

function readFolder(dir) {
  return Object.fromEntries(fs.readdirSync(dir).map((name) => [name, fs.readFileSync(path.join(dir, name))]));
}

// The demo song and its seven all-pattern captures: {name: bytes}.
export function demoCaptures() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-demo-'));
  execFileSync(process.env.MAKE_DEMO, [dir]);
  const captures = readFolder(dir);
  fs.rmSync(dir, {recursive: true});
  return captures;
}

// The demo's captures as files to drop ({name, mimeType, buffer}, the
// song first) and the song's length in seconds as vort tells it.
export function demoToDrop() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-player-'));
  execFileSync(process.env.MAKE_DEMO, [dir]);
  const info = JSON.parse(execFileSync(process.env.VORT, ['info', '--json', 'DEMO.EX'], {cwd: dir}));
  const files = ['DEMO', ...sections].map((n) => ({name: `${n}.EX`, mimeType: 'application/octet-stream',
                                                   buffer: fs.readFileSync(path.join(dir, `${n}.EX`))}));
  fs.rmSync(dir, {recursive: true});
  return {files, seconds: info.seconds};
}

// The song of 9,999 measures, SONG.EX with its pattern libraries
// ({name: bytes}), and the MIDI file vortan makes of it.
export function maximalSong() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-maximal-'));
  execFileSync(process.env.COMPARISON_INPUTS, ['cap', dir, '32']);
  const inputs = readFolder(dir);
  execFileSync(process.env.VORTAN, ['SONG'], {cwd: dir, stdio: 'ignore'});
  const midi = fs.readFileSync(path.join(dir, 'SONG.MID'));
  fs.rmSync(dir, {recursive: true});
  return {inputs, midi};
}
