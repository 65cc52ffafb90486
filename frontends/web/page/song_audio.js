// The sound of the page: the SoundFont synthesiser (spessasynth, bundled in
// synth/) and the General MIDI sound font, both fetched from the page's own
// site on the first Play or render and kept; a sound font the user drops
// takes the place of the page's. Also the offline render of a song to
// audio. Nothing is fetched from anywhere else.
'use strict';

const kSynthDir = 'synth/';
const kPageSoundFont = {url: 'sound-font/TimGM6mb.sf3', name: 'TimGM6mb (General MIDI)'};
const kSampleRate = 44100;
// How long the voices ring on after the last event in a render.
const kTailSeconds = 2;

const songAudio = {
  library: null,    // promise of {lib, core}
  soundFont: null,  // promise of {name, bytes: ArrayBuffer}
  live: null,       // promise of {context, synth, sequencer}
  liveSoundFont: null,  // the sound font the live synthesiser holds
  // How fast offline renders ran: {name, seconds of audio, ms in all,
  // renderMs of the synthesis alone}.
  renders: [],
};
window.vortanRenders = songAudio.renders;

// Voices at once and linear interpolation of the samples, as vort render
// has them: what a dense song costs stays bounded (only long release tails
// reach that many voices) and each voice is cheaper, which a listener does
// not miss.
const kVoiceCap = 128;

function setUpSynth(synth, core) {
  synth.setSystemParameter('autoAllocateVoices', false);
  synth.setSystemParameter('voiceCap', kVoiceCap);
  synth.setSystemParameter('interpolationType', core.InterpolationTypes.linear);
}

function synthLibrary() {
  songAudio.library ??= Promise.all([import(`./${kSynthDir}spessasynth_lib.js`),
                                     import('spessasynth_core')])
      .then(([lib, core]) => ({lib, core}));
  return songAudio.library;
}

function currentSoundFont() {
  songAudio.soundFont ??= fetch(kPageSoundFont.url).then((response) => {
    if (!response.ok) throw new Error(`the page's sound font is missing (${response.status})`);
    return response.arrayBuffer();
  }).then((bytes) => ({name: kPageSoundFont.name, bytes}));
  return songAudio.soundFont;
}

// A sound font the user gave: used from now on, live and in renders.
// Throws when the file is not one the synthesiser can read.
async function useSoundFont(name, bytes) {
  const {core} = await synthLibrary();
  core.SoundBankLoader.fromArrayBuffer(bytes.slice(0));  // throws for a damaged file
  songAudio.soundFont = Promise.resolve({name, bytes});
  document.dispatchEvent(new CustomEvent('vortan-sound-font', {detail: {name}}));
}

// The synthesiser that plays through the speakers, with the current sound
// font loaded.
async function liveSynth() {
  songAudio.live ??= (async () => {
    const {lib, core} = await synthLibrary();
    const context = new AudioContext({sampleRate: kSampleRate});
    await context.audioWorklet.addModule(`${kSynthDir}spessasynth_processor.min.js`);
    const synth = new lib.WorkletSynthesizer(context);
    synth.connect(context.destination);
    await synth.isReady;
    setUpSynth(synth, core);
    return {context, synth, sequencer: new lib.Sequencer(synth)};
  })();
  const live = await songAudio.live;
  const font = await currentSoundFont();
  if (songAudio.liveSoundFont !== font) {
    await live.synth.soundBankManager.addSoundBank(font.bytes.slice(0), 'main');
    songAudio.liveSoundFont = font;
  }
  await live.context.resume();
  return live;
}

// The song's MIDI bytes with the muted channels' notes silenced (note-on
// velocity 0) and every note but the drums' (channel 10) moved by transpose
// semitones; a note moved off the keyboard is silenced too. Same length,
// same times.
function adjustedMidi(bytes, mutedChannels, transpose) {
  const out = bytes.slice();
  const view = new DataView(out.buffer);
  let pos = 14;
  while (pos + 8 <= out.length) {
    const end = Math.min(out.length, pos + 8 + view.getUint32(pos + 4));
    if (String.fromCharCode(...out.subarray(pos, pos + 4)) === 'MTrk') adjustTrack(out, pos + 8, end, mutedChannels, transpose);
    pos = end;
  }
  return out;
}

function adjustTrack(out, pos, end, mutedChannels, transpose) {
  let status = 0;
  const varLength = () => {
    let value = 0;
    for (let i = 0; i < 4 && pos < end; ++i) {
      const b = out[pos++];
      value = value * 128 + (b & 127);
      if (b < 128) break;
    }
    return value;
  };
  while (pos < end) {
    varLength();
    if (out[pos] >= 0x80) status = out[pos++];
    if (status === 0xFF) {
      ++pos;
      pos += varLength();
    } else if (status === 0xF0 || status === 0xF7) {
      pos += varLength();
    } else {
      const kind = status >> 4;
      const channel = (status & 15) + 1;
      if (kind === 0x8 || kind === 0x9) {
        const key = channel === 10 ? out[pos] : out[pos] + transpose;
        const silenced = mutedChannels.has(channel) || key < 0 || key > 127;
        out[pos] = Math.max(0, Math.min(127, key));
        if (kind === 0x9 && silenced) out[pos + 1] = 0;
      }
      pos += kind === 0xC || kind === 0xD ? 1 : 2;
    }
  }
}

// Renders the song offline, faster than it plays: 44.1 kHz stereo, at
// tempoFactor of its tempo, with the channels and transposition given.
// Resolves to an AudioBuffer.
async function renderSong(name, bytes, {mutedChannels, transpose, tempoFactor}) {
  const started = performance.now();
  const {lib, core} = await synthLibrary();
  const font = await currentSoundFont();
  const midi = core.BasicMIDI.fromArrayBuffer(adjustedMidi(bytes, mutedChannels, transpose).buffer, name);
  const seconds = midi.duration / tempoFactor + kTailSeconds;
  const context = new OfflineAudioContext({numberOfChannels: 2, sampleRate: kSampleRate,
                                           length: Math.ceil(seconds * kSampleRate)});
  await context.audioWorklet.addModule(`${kSynthDir}spessasynth_processor.min.js`);
  const synth = new lib.WorkletSynthesizer(context);
  synth.connect(context.destination);
  await synth.startOfflineRender({
    midiSequence: midi, loopCount: 0,
    soundBankList: [{bankOffset: 0, soundBankBuffer: font.bytes.slice(0)}],
    sequencerOptions: {initialPlaybackRate: tempoFactor},
  });
  // The render sets up its synthesiser afresh (with voices made as they are
  // needed); the page's own settings come after, and the answer to a
  // question asked behind them says they have been taken.
  setUpSynth(synth, core);
  await synth.getSnapshot();
  const rendering = performance.now();
  const audio = await context.startRendering();
  const now = performance.now();
  songAudio.renders.push({name, seconds: audio.duration, ms: now - started, renderMs: now - rendering});
  return audio;
}
