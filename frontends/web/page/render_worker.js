// The offline render of songs, in workers of their own so that the page
// stays free: the synthesiser (spessasynth_core) runs here block by block,
// as it does in the audio thread, only as fast as it can. The page renders
// a song's notes in parts, in several of these workers at once, each part
// without its effects: its voices, and what they send to the chorus, the
// delay and the reverb, go piece by piece as they are made to one more
// worker, which meanwhile runs the effects once on what all the parts sent,
// mixes the parts in and writes the WAV file piece by piece. A part runs at
// most a few pieces ahead of the mixer, so a render holds a few pieces of
// sound whatever the song's length. A worker reads the sound font once and
// keeps it, with the samples it has decoded, for the renders after; a new
// one replaces it. The worker starts from a blob: URL of its script, after
// wav_file.js, midi_events.js and synth_modules.js, with the synthesiser's
// sources (song_audio.js).
'use strict';

const core = import(synthCoreUrl());
// The synthesiser's block: how often the song's events are taken, as in
// the audio thread.
const kBlockFrames = 128;
// Voices at once and the interpolation of the samples, as the page plays.
const kVoiceCap = 128;
// How many frames a part hands on at a time (about 0.7 s), and how many
// pieces it may be ahead of the mixer.
const kPieceFrames = 256 * kBlockFrames;
const kPiecesAhead = 8;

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
// at tempoFactor and tailSeconds more, into a WAV file, or where the hooks
// say: effects(synthesiser core, frames) may take the place of its effects
// first; before(frame), awaited where it returns a promise, comes before
// each block, and place(frame) -> {left, right, offset} says where it goes.
// {wav, seconds (unless placed), insertion: an insertion effect was on
// (its input is not kept, so the song must be rendered whole), renderMs}.
async function renderSong(data, hooks = {}) {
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
  hooks.effects?.(synth.synthCore, frames);
  const output = hooks.place ? null : wavOutput(frames, data.sampleRate);
  const place = hooks.place ?? output.place;
  let insertion = false;
  for (let at = 0; at < frames; at += kBlockFrames) {
    const waiting = hooks.before?.(at);
    if (waiting) await waiting;
    const {left, right, offset} = place(at);
    sequencer.processTick();
    synth.process(left, right, at - offset, Math.min(kBlockFrames, frames - at));
    insertion ||= synth.synthCore.insertionActive;
  }
  return {...await output?.finish(), insertion, renderMs: performance.now() - started};
}

// Where a render goes that makes the WAV file itself: pieces of
// kPieceFrames frames, each written to the file of frames frames once it
// is done. finish() resolves to {wav: the file's Blob, seconds}.
function wavOutput(frames, sampleRate) {
  const file = wavWriter(frames, sampleRate);
  let piece = null;
  const write = () => {
    file.add(piece.left, piece.right, Math.min(kPieceFrames, frames - piece.offset));
    piece = null;
  };
  return {
    place(at) {
      if (piece && at >= piece.offset + kPieceFrames) write();
      piece ??= {left: new Float32Array(kPieceFrames), right: new Float32Array(kPieceFrames),
                 offset: at - (at % kPieceFrames)};
      return piece;
    },
    async finish() {
      if (piece) write();
      return {wav: await file.file(), seconds: frames / sampleRate};
    },
  };
}

// A part's render hooks: its voices and what they send to each effect,
// in place of running the effects, go to port in pieces {at (the first
// frame), left, right, chorus, reverb, delay (null while the delay is
// off)} of kPieceFrames frames; the mixer answers each piece it has used
// with {used}. flush() hands on the last piece.
function partHooks(port) {
  let piece = null;
  let sent = 0;
  let used = 0;
  let wake = null;
  port.onmessage = () => {
    ++used;
    wake?.();
  };
  const flush = () => {
    if (!piece) return;
    const samples = [piece.left, piece.right, piece.chorus, piece.reverb, piece.delay].filter(Boolean);
    port.postMessage(piece, samples.map((a) => a.buffer));
    piece = null;
    ++sent;
  };
  const keep = (name) => (input, ...rest) => {
    const [at, count] = rest.slice(-2);
    piece[name] ??= new Float32Array(kPieceFrames);
    piece[name].set(input.subarray(0, count), at);
  };
  return {
    flush,
    effects(synthCore) {
      synthCore.chorusProcessor.process = keep('chorus');
      synthCore.delayProcessor.process = keep('delay');
      synthCore.reverbProcessor.process = keep('reverb');
    },
    before(at) {
      if (piece && at >= piece.at + kPieceFrames) flush();
      if (sent - used < kPiecesAhead) return null;
      return new Promise((resolve) => { wake = resolve; });
    },
    place(at) {
      piece ??= {at: at - (at % kPieceFrames), left: new Float32Array(kPieceFrames),
                 right: new Float32Array(kPieceFrames), chorus: null, reverb: null, delay: null};
      return {left: piece.left, right: piece.right, offset: piece.at};
    },
  };
}

// What a part hands on through port, as it comes: its pieces or, if it
// failed, {failed} with why.
function partReceived(port) {
  const part = {port, pieces: new Map(), failed: null, wake: null};
  port.onmessage = ({data}) => {
    if (data.failed) part.failed = data.failed;
    else part.pieces.set(data.at, data);
    part.wake?.();
  };
  part.next = () => new Promise((resolve) => { part.wake = resolve; });
  return part;
}

// The mixer's render hooks: block by block, the effects get what the
// parts' voices sent them, as the voices of the whole song would (the
// chorus runs first, on the sum, and sends on to the delay and the
// reverb), and the parts' voices are added to the mix. Before a block, it
// waits for each part's piece of it.
function mixerHooks(parts) {
  let block = 0;  // the frame the block being rendered starts at
  const add = (into, from, at, j, count) => {
    if (from) for (let i = 0; i < count; ++i) into[at + i] += from[j + i];
  };
  const waitFor = async (start) => {
    for (const part of parts)
      while (!part.pieces.has(start)) {
        if (part.failed) throw new Error(part.failed);
        await part.next();
      }
  };
  return {
    effects(synthCore) {
      const chorus = synthCore.chorusProcessor;
      const runChorus = chorus.process.bind(chorus);
      // at is where the block goes in left and right, a piece of the mix.
      chorus.process = (input, left, right, reverb, delay, at, count) => {
        const start = block - (block % kPieceFrames);
        for (const part of parts) {
          const piece = part.pieces.get(start);
          const j = block - start;
          add(input, piece.chorus, 0, j, count);
          add(reverb, piece.reverb, 0, j, count);
          add(delay, piece.delay, 0, j, count);
          add(left, piece.left, at, j, count);
          add(right, piece.right, at, j, count);
          if (j + count >= kPieceFrames) {
            part.pieces.delete(start);
            part.port.postMessage({used: start});
          }
        }
        runChorus(input, left, right, reverb, delay, at, count);
      };
    },
    before(at) {
      block = at;
      const start = at - (at % kPieceFrames);
      return parts.every((part) => part.pieces.has(start)) ? null : waitFor(start);
    },
  };
}

const tasks = {
  // {midi: the song's bytes, font: the sound font's bytes or null for the
  // one kept, sampleRate, tailSeconds, tempoFactor} -> the WAV file of the
  // song rendered whole {wav, seconds, insertion, renderMs}.
  async whole(data) {
    return {answer: await renderSong(data), moved: []};
  },
  // The same with voices, the part's (voiceOf), and mixer, a port to the
  // worker that mixes -> the part of the song, without its effects, handed
  // on to mixer: {insertion, renderMs}.
  async part(data) {
    try {
      const hooks = partHooks(data.mixer);
      const {insertion, renderMs} = await renderSong(partData(data), hooks);
      hooks.flush();
      return {answer: {insertion, renderMs}, moved: []};
    } catch (error) {
      data.mixer.postMessage({failed: error.message});
      throw error;
    }
  },
  // The same with no voices, and parts ports to the workers of the song's
  // notes -> the WAV file of the song: the effects run on what the parts
  // send, and the parts are mixed in {wav, seconds, insertion, renderMs}.
  async mix(data) {
    return {answer: await renderSong(partData(data), mixerHooks(data.parts.map(partReceived))), moved: []};
  },
};

// The data of a render with midi only the part of the song's notes that
// voices names.
function partData(data) {
  return {...data, midi: partOfSong(new Uint8Array(data.midi), new Set(data.voices)).buffer};
}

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
