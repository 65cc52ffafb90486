// The offline render of songs, in workers of their own so that the page
// stays free: the synthesiser (spessasynth_core) runs here block by block,
// as it does in the audio thread, only as fast as it can. The page renders
// a song's channels in several of these workers at once and has one of
// them mix the parts into the WAV file. A worker reads the sound font once
// and keeps it, with the samples it has decoded, for the renders after; a
// new one replaces it.
'use strict';

importScripts('wav_file.js');

const core = import('./synth/spessasynth_core.js');
// The synthesiser's block: how often the song's events are taken, as in
// the audio thread.
const kBlockFrames = 128;
// Voices at once and the interpolation of the samples, as the page plays.
const kVoiceCap = 128;

let soundBank = null;  // the sound font as read, with the samples decoded so far

// The sound font of a render: the one kept, unless the page sends another
// (bytes of its file).
async function soundBankOf(bytes, lib) {
  if (bytes) {
    await lib.BasicSoundBank.isSF3DecoderReady;
    soundBank = lib.SoundBankLoader.fromArrayBuffer(bytes);
  }
  if (!soundBank) throw new Error('no sound font was given');
  return soundBank;
}

// The song's samples, stereo at sampleRate, for seconds: [left, right].
function renderSamples(lib, bank, midi, {sampleRate, seconds, tempoFactor}) {
  const frames = Math.ceil(seconds * sampleRate);
  const synth = new lib.SpessaSynthProcessor(sampleRate, {eventsEnabled: false});
  synth.soundBankManager.addSoundBank(bank, 'page', 0);
  const sequencer = new lib.SpessaSynthSequencer(synth);
  sequencer.loopCount = 0;
  sequencer.skipToFirstNoteOn = true;
  sequencer.playbackRate = tempoFactor;
  synth.setSystemParameter('autoAllocateVoices', true);
  sequencer.loadNewSongList([midi]);
  sequencer.play();
  synth.setSystemParameter('autoAllocateVoices', false);
  synth.setSystemParameter('voiceCap', kVoiceCap);
  synth.setSystemParameter('interpolationType', lib.InterpolationTypes.linear);
  const left = new Float32Array(frames);
  const right = new Float32Array(frames);
  for (let at = 0; at < frames; at += kBlockFrames) {
    sequencer.processTick();
    synth.process(left, right, at, Math.min(kBlockFrames, frames - at));
  }
  return [left, right];
}

// {midi: the song's bytes, font: the sound font's bytes or null for the
// one kept, sampleRate, tailSeconds, tempoFactor} -> {left, right,
// renderMs of the synthesis alone}.
async function render(data) {
  const lib = await core;
  const bank = await soundBankOf(data.font, lib);
  const midi = lib.BasicMIDI.fromArrayBuffer(data.midi);
  const seconds = midi.duration / data.tempoFactor + data.tailSeconds;
  const started = performance.now();
  const [left, right] = renderSamples(lib, bank, midi, {...data, seconds});
  return {answer: {left, right, renderMs: performance.now() - started}, moved: [left.buffer, right.buffer]};
}

// {parts: [[left, right]] of one length, sampleRate} -> {wav: the WAV
// file of their sum (in the order given, so the same parts always give the
// same file), seconds}.
function mix({parts, sampleRate}) {
  const [left, right] = parts[0];
  for (const [partLeft, partRight] of parts.slice(1))
    for (let i = 0; i < left.length; ++i) {
      left[i] += partLeft[i];
      right[i] += partRight[i];
    }
  const audio = {numberOfChannels: 2, length: left.length, sampleRate,
                 getChannelData: (channel) => (channel ? right : left)};
  return {answer: {wav: wavFile(audio), seconds: left.length / sampleRate}, moved: []};
}

// A message {render: {...}} or {mix: {...}} is answered as above, or with
// {error}.
self.onmessage = async ({data}) => {
  try {
    const {answer, moved} = data.render ? await render(data.render) : mix(data.mix);
    self.postMessage(answer, moved);
  } catch (error) {
    self.postMessage({error: error.message});
  }
};
