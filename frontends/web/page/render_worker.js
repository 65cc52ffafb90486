// The offline render of songs, in workers of their own so that the page
// stays free: the synthesiser (spessasynth_core) runs here block by block,
// as it does in the audio thread, only as fast as it can. The page renders
// a song's notes in parts, in several of these workers at once, each part
// without its effects: what its voices send to the chorus, the delay and
// the reverb is kept instead. One worker then runs the effects once, on
// what all the parts sent, and mixes the WAV file. A worker reads the
// sound font once and keeps it, with the samples it has decoded, for the
// renders after; a new one replaces it.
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

// Renders the song (MIDI file bytes) as the page plays it, for its length
// at tempoFactor and tailSeconds more; effects(synthesiser core, frames)
// may take the place of its effects first. {left, right, insertion: an
// insertion effect was on (its input is not kept, so the song must be
// rendered whole), renderMs}.
async function renderSong(data, effects) {
  const lib = await core;
  const bank = await soundBankOf(data.font, lib);
  const midi = lib.BasicMIDI.fromArrayBuffer(data.midi);
  const frames = Math.ceil((midi.duration / data.tempoFactor + data.tailSeconds) * data.sampleRate);
  const started = performance.now();
  const synth = new lib.SpessaSynthProcessor(data.sampleRate, {eventsEnabled: false});
  synth.soundBankManager.addSoundBank(bank, 'page', 0);
  const sequencer = new lib.SpessaSynthSequencer(synth);
  sequencer.loopCount = 0;
  sequencer.skipToFirstNoteOn = true;
  sequencer.playbackRate = data.tempoFactor;
  synth.setSystemParameter('autoAllocateVoices', true);
  sequencer.loadNewSongList([midi]);
  sequencer.play();
  synth.setSystemParameter('autoAllocateVoices', false);
  synth.setSystemParameter('voiceCap', kVoiceCap);
  synth.setSystemParameter('interpolationType', lib.InterpolationTypes.linear);
  effects?.(synth.synthCore, frames);
  const left = new Float32Array(frames);
  const right = new Float32Array(frames);
  let insertion = false;
  for (let at = 0; at < frames; at += kBlockFrames) {
    sequencer.processTick();
    synth.process(left, right, at, Math.min(kBlockFrames, frames - at));
    insertion ||= synth.synthCore.insertionActive;
  }
  return {left, right, insertion, renderMs: performance.now() - started};
}

// Keeps what the voices send to each effect, block by block, in place of
// running the effects: {chorus, reverb, delay (null while the delay is
// off)}, each the length of the song.
function keepSends(synthCore, frames) {
  const sends = {chorus: new Float32Array(frames), reverb: new Float32Array(frames), delay: null};
  synthCore.chorusProcessor.process = (input, left, right, reverb, delay, at, count) => {
    sends.chorus.set(input.subarray(0, count), at);
  };
  synthCore.delayProcessor.process = (input, left, right, reverb, at, count) => {
    sends.delay ??= new Float32Array(frames);
    sends.delay.set(input.subarray(0, count), at);
  };
  synthCore.reverbProcessor.process = (input, left, right, at, count) => {
    sends.reverb.set(input.subarray(0, count), at);
  };
  return sends;
}

// Feeds the effects, block by block, what the parts' voices sent them, as
// the voices of the whole song would: the chorus runs first, on the sum,
// and sends on to the delay and the reverb.
function feedSends(synthCore, parts) {
  const chorus = synthCore.chorusProcessor;
  const runChorus = chorus.process.bind(chorus);
  chorus.process = (input, left, right, reverb, delay, at, count) => {
    for (const part of parts)
      for (let i = 0; i < count; ++i) {
        input[i] += part.chorus[at + i];
        reverb[i] += part.reverb[at + i];
        if (part.delay) delay[i] += part.delay[at + i];
      }
    runChorus(input, left, right, reverb, delay, at, count);
  };
}

// The WAV file of the sum of [left, right] pairs of one length, added in
// the order given (so the same parts always give the same file).
function wavOf(pairs, sampleRate) {
  const [left, right] = pairs[0];
  for (const [partLeft, partRight] of pairs.slice(1))
    for (let i = 0; i < left.length; ++i) {
      left[i] += partLeft[i];
      right[i] += partRight[i];
    }
  const audio = {numberOfChannels: 2, length: left.length, sampleRate,
                 getChannelData: (channel) => (channel ? right : left)};
  return {wav: wavFile(audio), seconds: left.length / sampleRate};
}

const tasks = {
  // {midi: the song's bytes, font: the sound font's bytes or null for the
  // one kept, sampleRate, tailSeconds, tempoFactor} -> the WAV file of the
  // song rendered whole {wav, seconds, insertion, renderMs}.
  async whole(data) {
    const {left, right, insertion, renderMs} = await renderSong(data);
    return {answer: {...wavOf([[left, right]], data.sampleRate), insertion, renderMs}, moved: []};
  },
  // The same -> one part of the song without its effects, {left, right,
  // sends: {chorus, reverb, delay}, insertion, renderMs}.
  async part(data) {
    let sends;
    const rendered = await renderSong(data, (synthCore, frames) => { sends = keepSends(synthCore, frames); });
    const moved = [rendered.left, rendered.right, ...Object.values(sends)].filter(Boolean).map((a) => a.buffer);
    return {answer: {...rendered, sends}, moved};
  },
  // The same, with midi the song with every note silent and parts those
  // of its notes -> the WAV file of the song: the effects run on what the
  // parts sent, mixed with every part {wav, seconds, insertion, renderMs}.
  async mix(data) {
    const {parts} = data;
    const effects = await renderSong(data, (synthCore) => feedSends(synthCore, parts.map((part) => part.sends)));
    const pairs = [[effects.left, effects.right], ...parts.map((part) => [part.left, part.right])];
    return {answer: {...wavOf(pairs, data.sampleRate), insertion: effects.insertion, renderMs: effects.renderMs},
            moved: []};
  },
};

// A message {task: 'whole', 'part' or 'mix', data} is answered as above,
// or with {error}.
self.onmessage = async ({data: {task, data}}) => {
  try {
    const {answer, moved} = await tasks[task](data);
    self.postMessage(answer, moved);
  } catch (error) {
    self.postMessage({error: error.message});
  }
};
