// The offline render of songs, in workers of their own so that the page
// stays free: the synthesiser (spessasynth_core) runs here block by block,
// as it does in the audio thread, only as fast as it can. The page renders
// a song's notes in parts, in several of these workers at once, each part
// without its effects: what its voices send to the chorus, the delay and
// the reverb goes, piece by piece as it is made, to one more worker, which
// runs the effects once on what all the parts sent, meanwhile, and mixes
// the WAV file. A worker reads the sound font once and keeps it, with the
// samples it has decoded, for the renders after; a new one replaces it.
'use strict';

importScripts('wav_file.js');

const core = import('./synth/spessasynth_core.js');
// The synthesiser's block: how often the song's events are taken, as in
// the audio thread.
const kBlockFrames = 128;
// Voices at once and the interpolation of the samples, as the page plays.
const kVoiceCap = 128;
// How many frames of sends a part hands on at a time (about 0.7 s).
const kPieceFrames = 256 * kBlockFrames;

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
// may take the place of its effects first, and before(frame, count),
// awaited where it returns a promise, comes before each block. {left,
// right, insertion: an insertion effect was on (its input is not kept, so
// the song must be rendered whole), renderMs}.
async function renderSong(data, effects, before) {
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
    const count = Math.min(kBlockFrames, frames - at);
    const waiting = before?.(at, count);
    if (waiting) await waiting;
    sequencer.processTick();
    synth.process(left, right, at, count);
    insertion ||= synth.synthCore.insertionActive;
  }
  return {left, right, insertion, renderMs: performance.now() - started};
}

// Hands on what the voices send to each effect, block by block, in place
// of running the effects: pieces {at (the first frame), chorus, reverb,
// delay (null while the delay is off)} of kPieceFrames frames, to port.
// flush() hands on the last piece.
function sendOn(synthCore, port) {
  let piece = null;
  const flush = () => {
    if (!piece) return;
    const sends = [piece.chorus, piece.reverb, piece.delay].filter(Boolean);
    port.postMessage(piece, sends.map((samples) => samples.buffer));
    piece = null;
  };
  const pieceAt = (at) => {
    if (piece && at >= piece.at + kPieceFrames) flush();
    piece ??= {at: at - (at % kPieceFrames), chorus: new Float32Array(kPieceFrames),
               reverb: new Float32Array(kPieceFrames), delay: null};
    return piece;
  };
  synthCore.chorusProcessor.process = (input, left, right, reverb, delay, at, count) => {
    const {at: start, chorus} = pieceAt(at);
    chorus.set(input.subarray(0, count), at - start);
  };
  synthCore.delayProcessor.process = (input, left, right, reverb, at, count) => {
    const current = pieceAt(at);
    current.delay ??= new Float32Array(kPieceFrames);
    current.delay.set(input.subarray(0, count), at - current.at);
  };
  synthCore.reverbProcessor.process = (input, left, right, at, count) => {
    const {at: start, reverb} = pieceAt(at);
    reverb.set(input.subarray(0, count), at - start);
  };
  return flush;
}

// What a part hands on through port, as it comes: its sends piece by
// piece and, last, {left, right} of its voices, or {failed} with why.
function partReceived(port) {
  const part = {pieces: new Map(), dry: null, failed: null, wake: null};
  port.onmessage = ({data}) => {
    if (data.failed) part.failed = data.failed;
    else if (data.left) part.dry = data;
    else part.pieces.set(data.at, data);
    part.wake?.();
  };
  part.next = () => new Promise((resolve) => { part.wake = resolve; });
  return part;
}

// Feeds the effects, block by block, what the parts' voices sent them, as
// the voices of the whole song would: the chorus runs first, on the sum,
// and sends on to the delay and the reverb. Before a block, waits for each
// part's piece of it.
function feedSends(synthCore, parts) {
  const chorus = synthCore.chorusProcessor;
  const runChorus = chorus.process.bind(chorus);
  chorus.process = (input, left, right, reverb, delay, at, count) => {
    const start = at - (at % kPieceFrames);
    for (const part of parts) {
      const piece = part.pieces.get(start);
      for (let i = 0, j = at - start; i < count; ++i, ++j) {
        input[i] += piece.chorus[j];
        reverb[i] += piece.reverb[j];
        if (piece.delay) delay[i] += piece.delay[j];
      }
      if (at + count >= start + kPieceFrames) part.pieces.delete(start);
    }
    runChorus(input, left, right, reverb, delay, at, count);
  };
  const waitFor = async (start) => {
    for (const part of parts)
      while (!part.pieces.has(start)) {
        if (part.failed) throw new Error(part.failed);
        await part.next();
      }
  };
  return (at) => {
    const start = at - (at % kPieceFrames);
    return parts.every((part) => part.pieces.has(start)) ? null : waitFor(start);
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
  // The same and mixer, a port to the worker that mixes -> one part of the
  // song without its effects, handed on to mixer: {insertion, renderMs}.
  async part(data) {
    try {
      let flush;
      const {left, right, insertion, renderMs} = await renderSong(data, (synthCore) => {
        flush = sendOn(synthCore, data.mixer);
      });
      flush();
      data.mixer.postMessage({left, right}, [left.buffer, right.buffer]);
      return {answer: {insertion, renderMs}, moved: []};
    } catch (error) {
      data.mixer.postMessage({failed: error.message});
      throw error;
    }
  },
  // The same, with midi the song with every note silent and parts ports
  // to the workers of its notes -> the WAV file of the song: the effects
  // run on what the parts send, mixed with every part {wav, seconds,
  // insertion, renderMs}.
  async mix(data) {
    const parts = data.parts.map(partReceived);
    let ready;
    const effects = await renderSong(data, (synthCore) => { ready = feedSends(synthCore, parts); },
                                     (at) => ready(at));
    for (const part of parts)
      while (!part.dry) {
        if (part.failed) throw new Error(part.failed);
        await part.next();
      }
    const pairs = [[effects.left, effects.right], ...parts.map((part) => [part.dry.left, part.dry.right])];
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
