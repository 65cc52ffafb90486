// The page's "Download WAV" as the player tests take it: the render asked
// for in a song's card, the file it offers read back as samples, and what
// the tests measure of them.

import assert from 'node:assert/strict';
import fs from 'node:fs';

// The samples of a 16-bit PCM WAV file, with its format and level.
export function readWav(bytes) {
  assert.equal(bytes.toString('latin1', 0, 4), 'RIFF');
  assert.equal(bytes.toString('latin1', 8, 12), 'WAVE');
  const format = {channels: bytes.readUInt16LE(22), sampleRate: bytes.readUInt32LE(24),
                  bits: bytes.readUInt16LE(34), audioFormat: bytes.readUInt16LE(20)};
  assert.equal(bytes.toString('latin1', 36, 40), 'data');
  const samples = new Int16Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length));
  let sum = 0;
  for (const s of samples) sum += s * s;
  const rms = sum === 0 ? -Infinity : 10 * Math.log10(sum / samples.length / 32768 / 32768);
  return {...format, seconds: samples.length / format.channels / format.sampleRate, rms, samples};
}

// Clicks "Download WAV" in the card of the song stem.EX and reads the WAV
// file it offers (an earlier one taken away first, so this is the new one).
export async function renderWav(page, card, stem = 'DEMO') {
  await page.locator(`a[download="${stem}.WAV"]`).evaluateAll((links) => links.forEach((a) => a.remove()));
  await card.locator('[data-action="render-wav"]').click();
  const link = card.locator(`a[download="${stem}.WAV"]`);
  await link.waitFor({timeout: 120000});
  const [file] = await Promise.all([page.waitForEvent('download'), link.click()]);
  return readWav(fs.readFileSync(await file.path()));
}

// Where the wav's sound ends: the end of its last tenth of a second within
// 20 dB of the level of the whole (so the tail's ringing does not count).
export function loudUntil(wav) {
  const window = wav.sampleRate / 10 * wav.channels;
  let last = 0;
  for (let start = 0; start + window <= wav.samples.length; start += window) {
    let sum = 0;
    for (let i = start; i < start + window; ++i) sum += wav.samples[i] * wav.samples[i];
    const level = 10 * Math.log10(sum / window / 32768 / 32768);
    if (level > wav.rms - 20) last = (start + window) / window / 10;
  }
  return last;
}

// The strongest frequency (whole hertz, from low to high) of the stereo
// wav's mix over seconds [from, to): each candidate's power by Goertzel's
// recurrence.
export function peakFrequency(wav, from, to, low = 50, high = 4000) {
  const first = Math.round(from * wav.sampleRate);
  const count = Math.round((to - from) * wav.sampleRate);
  const mono = new Float64Array(count);
  for (let i = 0; i < count; ++i)
    mono[i] = (wav.samples[2 * (first + i)] + wav.samples[2 * (first + i) + 1]) / 2;
  let best = {hertz: 0, power: -1};
  for (let hertz = low; hertz <= high; ++hertz) {
    const k = 2 * Math.cos(2 * Math.PI * hertz / wav.sampleRate);
    let s1 = 0;
    let s2 = 0;
    for (let i = 0; i < count; ++i) [s1, s2] = [mono[i] + k * s1 - s2, s1];
    const power = s1 * s1 + s2 * s2 - k * s1 * s2;
    if (power > best.power) best = {hertz, power};
  }
  return best.hertz;
}
