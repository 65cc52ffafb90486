// The player's settings in headless Chromium, heard in what "Download WAV"
// renders and seen while the song plays: the tempo factor sets the length
// of the render and how fast the position runs; a transposition moves the
// pitch and leaves the drums; solo renders only the soloed parts, and the
// mutes hold again once no part is soloed.
//
// Environment: VORTAN_SITE, MAKE_DEMO and VORT as for player.test.mjs.

import assert from 'node:assert/strict';
import {before, test} from 'node:test';

import {songCapture} from './captures.mjs';
import {demoToDrop} from './demo_files.mjs';
import {loudUntil, peakFrequency, renderWav} from './rendered_wav.mjs';
import {filePayloads, openWithSong, siteSession} from './site_browser.mjs';

const session = siteSession(['--autoplay-policy=no-user-gesture-required']);
let demo;
before(() => { demo = demoToDrop(); });

// The page with the song stem.EX of files converted.
const openSong = (files, stem) => openWithSong(session.browser, session.server.url, files, stem);

// A song of one note: A4 on a flute for two seconds (384 ticks at 120
// beats per minute), on the first recorded track.
function oneNoteSong() {
  const capture = songCapture(Buffer.from([0xF0, 0, 0xD3, 0x00, 69, 100, 0xF2]), {name: 'ONENOTE'});
  capture[16 + 9] = 73;  // the first track's program: flute
  return filePayloads([['A4.EX', capture]]);
}

async function setTempo(card, percent) {
  await card.locator('input[aria-label="Tempo"]').fill(String(percent));
}

async function setTranspose(card, semitones) {
  await card.locator('input[aria-label="Transposition in semitones"]').fill(String(semitones));
}

// Sets the Mute or Solo switches (kind 'mute' or 'solo') of the card's
// parts: on for the names in on, off for the others.
async function setSwitches(card, kind, on) {
  for (const row of await card.locator('.parts li').all()) {
    const name = await row.locator('.part-name').textContent();
    await row.locator(`input[data-part="${kind}"]`).setChecked(on.some((wanted) => name.startsWith(wanted)));
  }
}

const sameSamples = (a, b) => a.samples.length === b.samples.length && a.samples.every((s, i) => s === b.samples[i]);

test('the tempo factor sets the length of the render and how fast the position runs while playing', async () => {
  const {page, context, problems, card} = await openSong(demo.files, 'DEMO');
  for (const [percent, factor] of [[50, 0.5], [200, 2]]) {
    await setTempo(card, percent);
    const wav = await renderWav(page, card);
    // The song's length at the tempo, and the tail that rings on after it.
    const length = demo.seconds / factor;
    assert.ok(wav.seconds >= length && wav.seconds <= length + 4, `${percent}%: ${wav.seconds} s`);
    assert.ok(wav.rms > -40, `${percent}%: level ${wav.rms} dB`);
    // The notes themselves follow the tempo, not only the file's length.
    const end = loudUntil(wav);
    assert.ok(end > length - 3 && end < length + 1, `${percent}%: the sound ends at ${end} s of ${length} s`);
  }

  // The position, in the song's seconds, against the sound's own clock,
  // at 100 % and then at 200 % set while the song plays.
  const positionRate = () => page.evaluate(async () => {
    const {context: audio} = await songAudio.live;
    const position = document.querySelector('[data-song="DEMO.EX"] .position');
    const [time, at] = [audio.currentTime, Number(position.value)];
    await new Promise((resolve) => setTimeout(resolve, 2000));
    return (Number(position.value) - at) / (audio.currentTime - time);
  });
  await setTempo(card, 100);
  await card.locator('[data-action="play"]').click();
  await page.waitForFunction(() => Number(document.querySelector('[data-song="DEMO.EX"] .position').value) > 0.5,
                             null, {timeout: 30000});
  const normal = await positionRate();
  await setTempo(card, 200);
  const fast = await positionRate();
  assert.ok(normal > 0.8 && normal < 1.2, `position at 100 %: ${normal} s a second`);
  assert.ok(fast / normal > 1.7 && fast / normal < 2.3, `at 200 % the position runs ${fast / normal} times as fast`);
  // The time shown is the listener's: the song lasts half as long.
  assert.match(await card.locator('.time').textContent(), /\/ 0:21$/);
  await card.locator('[data-action="stop"]').click();
  assert.deepEqual(problems, []);
  await context.close();
});

test('a transposition of +12 puts the pitch an octave up and leaves the drums as they are', async () => {
  const {page, context, problems, card} = await openSong(oneNoteSong(), 'A4');
  for (const [semitones, hertz] of [[0, 440], [12, 880]]) {
    await setTranspose(card, semitones);
    const wav = await renderWav(page, card, 'A4');
    const peak = peakFrequency(wav, 0.5, 1.5);
    assert.ok(Math.abs(peak - hertz) <= hertz * 0.01, `${semitones} semitones: peak at ${peak} Hz`);
  }
  await context.close();

  const song = await openSong(demo.files, 'DEMO');
  await setSwitches(song.card, 'solo', ['Drums']);
  const drums = await renderWav(song.page, song.card);
  await setTranspose(song.card, 12);
  const moved = await renderWav(song.page, song.card);
  assert.ok(drums.rms > -50, `drums at ${drums.rms} dB`);
  assert.ok(sameSamples(moved, drums), 'the drums sound the same at +12');
  assert.deepEqual([...problems, ...song.problems], []);
  await song.context.close();
});

test('solo renders only the soloed parts, whatever is muted; with no solo the mutes hold again', async () => {
  const {page, context, problems, card} = await openSong(demo.files, 'DEMO');
  const names = await card.locator('.parts .part-name').allTextContents();
  const drumsAndMelody = ['Drums', 'Track 2 ·'];
  assert.ok(drumsAndMelody.every((part) => names.some((name) => name.startsWith(part))), names.join(', '));
  const others = names.filter((name) => !drumsAndMelody.some((part) => name.startsWith(part)));
  await setSwitches(card, 'mute', others);
  const heard = await renderWav(page, card);
  assert.ok(heard.rms > -40, `drums and melody at ${heard.rms} dB`);

  // The same parts soloed, with mutes that say otherwise: the solo decides.
  await setSwitches(card, 'mute', ['Drums', names.find((name) => name.startsWith('Bass'))]);
  await setSwitches(card, 'solo', drumsAndMelody);
  assert.ok(sameSamples(await renderWav(page, card), heard), 'the soloed parts and nothing else');

  // Every part muted while one is soloed: silent once the solo is off.
  await setSwitches(card, 'mute', names);
  await setSwitches(card, 'solo', ['Drums']);
  assert.ok((await renderWav(page, card)).rms > -50, 'the soloed drums sound');
  await setSwitches(card, 'solo', []);
  assert.ok((await renderWav(page, card)).samples.every((s) => s === 0), 'every part muted again');
  assert.deepEqual(problems, []);
  await context.close();
});
