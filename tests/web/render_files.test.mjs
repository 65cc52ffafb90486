// What the page's render makes of a song and gives back, tested in node on
// bytes built here: the MIDI file with the settings applied and cut into
// parts (song_audio.js), the same file as the pictures read it
// (midi_reader.js), and the WAV file written piece by piece (wav_file.js).

import assert from 'node:assert/strict';
import {test} from 'node:test';

import {pageScripts, pageScriptsWith} from './page_script.mjs';
import {readWav} from './rendered_wav.mjs';

// A MIDI file of one track at 96 ticks a quarter, of the events given
// (bytes, each with its delta time).
function midiOf(events) {
  const header = [0x4D, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, 1, 0, 96];
  const track = [0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, events.flat().length];
  return Uint8Array.from([...header, ...track, ...events.flat()]);
}

// A text and a sysex event (whose length bytes come before their data, as
// every meta event's do), then a note on channel 1 and a drum hit on
// channel 10. A reader that loses its place after the text takes the delta
// and data after it for notes.
const kText = [0x00, 0xFF, 0x01, 0x01, 0x5D];  // "]"
const kSysex = [0x98, 0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7];  // after a two-byte delta
const kEnd = [0x00, 0xFF, 0x2F, 0x00];

function midiFile({key = 60, velocity = 100, drum = 38, drumVelocity = 90} = {}) {
  return midiOf([kText, kSysex, [0x00, 0x90, key, velocity], [0x00, 0x99, drum, drumVelocity],
                 [0x60, 0x80, key, 64], [0x00, 0x89, drum, 0], kEnd]);
}

test('the render\'s MIDI file moves and silences the notes the settings say, and only those bytes', () => {
  const page = pageScripts('midi_events.js', 'song_audio.js');
  for (const {muted, transpose, expected} of [
    {muted: [], transpose: 12, expected: {key: 72}},
    {muted: [], transpose: -12, expected: {key: 48}},
    {muted: [1], transpose: 0, expected: {velocity: 0}},
    {muted: [10], transpose: 5, expected: {key: 65, drumVelocity: 0}},
  ]) {
    const adjusted = page.adjustedMidi(midiFile(), new Set(muted), transpose);
    assert.deepEqual([...adjusted], [...midiFile(expected)], `muted ${muted}, ${transpose} semitones`);
  }
});

test('the render\'s parts hold every note once, and a part only its own notes', () => {
  const page = pageScripts('midi_events.js', 'song_audio.js');
  const parts = page.renderParts(midiFile());
  assert.deepEqual(Array.from(parts, (part) => [...part]).flat().sort(), ['1 60', 'drums']);
  // The other notes are left out, but for the track's first note-on and
  // its last channel event, kept silent: the song starts and ends where it
  // does whole. Deltas add up over what is left out.
  for (const {voices, events} of [
    {voices: ['drums'], events: [[0x00, 0x90, 60, 0], [0x00, 0x99, 38, 90], [0x60, 0x89, 38, 0]]},
    {voices: ['1 60'], events: [[0x00, 0x90, 60, 100], [0x60, 0x80, 60, 64], [0x00, 0x89, 38, 0]]},
    {voices: [], events: [[0x00, 0x90, 60, 0], [0x60, 0x89, 38, 0]]},
  ]) {
    const part = page.partOfSong(midiFile(), new Set(voices));
    assert.deepEqual([...part], [...midiOf([kText, kSysex, ...events, kEnd])], voices.join(', '));
  }
});

test('the pictures read the notes of the same file at their ticks', () => {
  const {tracks: [track], texts} = pageScripts('midi_events.js', 'midi_reader.js').readMidi(midiFile());
  assert.deepEqual([...track.notes.pitch], [60, 38]);
  assert.deepEqual([...track.notes.start, ...track.notes.end], [3072, 3072, 3168, 3168]);
  assert.deepEqual(Array.from(texts, ({tick, text}) => [tick, text]), [[0, ']']]);
});

test('the WAV file written piece by piece holds every frame, clipped and rounded, left then right', async () => {
  const {wavWriter} = pageScripts('wav_file.js');
  const levels = [-1.5, -1, -0.5, 0, 0.25, 0.5, 1, 2];
  const steps = [-32768, -32768, -16384, 0, 8192, 16384, 32767, 32767];
  // Pieces of one frame, more than go into the Blob at once, then a longer
  // one.
  const frames = 70 + levels.length;
  const writer = wavWriter(frames, 44100);
  for (let i = 0; i < 70; ++i) writer.add([i / 100], [-i / 100], 1);
  writer.add(levels, levels.map((x) => -x), levels.length);
  const wav = readWav(Buffer.from(await (await writer.file()).arrayBuffer()));
  assert.deepEqual([wav.audioFormat, wav.channels, wav.sampleRate, wav.bits], [1, 2, 44100, 16]);
  assert.equal(wav.samples.length, 2 * frames);
  assert.deepEqual([wav.samples[2 * 69], wav.samples[2 * 69 + 1]], [Math.round(0.69 * 0x7FFF), Math.round(-0.69 * 0x8000)]);
  const last = [...wav.samples.subarray(2 * 70)];
  assert.deepEqual(last.filter((_, i) => i % 2 === 0), steps);
  assert.deepEqual(last.filter((_, i) => i % 2 === 1), [32767, 32767, 16384, 0, -8192, -16384, -32768, -32768]);

  const short = wavWriter(2, 44100);
  short.add([0], [0], 1);
  await assert.rejects(short.file(), /1 of its 2 frames/);
  // Past 4 GiB of samples the header's sizes cannot say how long it is.
  assert.throws(() => wavWriter(6.8 * 3600 * 44100, 44100), /lasts 6:48:00 .* at most 6:45:47 of sound/);

  // Past what the browser keeps of a Blob (about 2 GB, off the record) the
  // Blob is made but cannot be read: the writer stops at the next piece.
  class KeptUpTo1000Bytes extends Blob {
    slice(...range) {
      return this.size > 1000 ? {arrayBuffer: () => Promise.reject(new Error('NotReadableError'))}
                              : super.slice(...range);
    }
  }
  const kept = pageScriptsWith({Blob: KeptUpTo1000Bytes}, 'wav_file.js').wavWriter(65 * 8, 44100);
  const silence = new Float32Array(8);
  for (let i = 0; i < 64; ++i) kept.add(silence, silence, 8);
  await new Promise(setImmediate);
  assert.throws(() => kept.add(silence, silence, 8), /could not keep more than .* GB WAV file; vort render makes it/);
});
