// The sound of the page: the SoundFont synthesiser (spessasynth, whose
// modules come in synth_source.js) and the General MIDI sound font, both
// loaded from the page's own site on the first Play or render and kept; a
// sound font the user drops takes the place of the page's. Also the
// offline render of a song to audio. Nothing is loaded from anywhere else.
// All of it works in a page opened from disk too: the modules, the worklet
// and the workers start from blob: and data: URLs, and the sound font
// comes by a <script> element where the page may not fetch it.
'use strict';

const kPageSoundFont = {url: 'sound-font/TimGM6mb.sf3', script: 'sound-font/TimGM6mb.sf3.js',
                        name: 'TimGM6mb (General MIDI)'};
const kSampleRate = 44100;
// How long the voices ring on after the last event in a render.
const kTailSeconds = 2;

const songAudio = {
  library: null,    // promise of {lib, core}
  soundFont: null,  // promise of {name, bytes: ArrayBuffer}
  live: null,       // promise of {context, synth, sequencer}
  rendererUrl: null,  // the blob: URL of the render workers' script
  liveSoundFont: null,  // the sound font the live synthesiser holds
  // The workers that render songs offline: {worker, queue of what it was
  // asked, font: the sound font it holds}.
  renderers: [],
  // How fast offline renders ran: {name, seconds of audio, ms in all,
  // renderMs of the synthesis that came last (the effects and the mix, or
  // the whole song)}.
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

// The synthesiser's modules: lib imports core by the same URL as the
// page does, so both share one core.
function synthLibrary() {
  songAudio.library ??= (async () => {
    const core = synthCoreUrl();
    const lib = synthModuleUrl(importingFrom(kSynthLib, 'spessasynth_core', core));
    const [libModule, coreModule] = await Promise.all([import(lib), import(core)]);
    return {lib: libModule, core: coreModule};
  })();
  return songAudio.library;
}

function currentSoundFont() {
  songAudio.soundFont ??= pageSoundFontBytes().then((bytes) => ({name: kPageSoundFont.name, bytes}));
  return songAudio.soundFont;
}

// The page's sound font file (an ArrayBuffer): fetched from the site, or
// opened from disk, where nothing may be fetched, from its script.
async function pageSoundFontBytes() {
  if (location.protocol === 'file:') {
    await loadScript(kPageSoundFont.script);
    const text = self.vortanPageSoundFont;
    delete self.vortanPageSoundFont;
    return bytesOfBase64(text).buffer;
  }
  const response = await fetch(kPageSoundFont.url);
  if (!response.ok) throw new Error(`the page's sound font is missing (${response.status})`);
  return response.arrayBuffer();
}

function bytesOfBase64(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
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
    // A worklet takes no blob: URL in a page opened from disk, but a data: URL.
    await context.audioWorklet.addModule(
        `data:text/javascript;charset=utf-8,${encodeURIComponent(kSynthProcessor)}`);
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
// same times, same events.
function adjustedMidi(bytes, mutedChannels, transpose) {
  const out = bytes.slice();
  eachNote(out, (pos, kind, channel) => {
    const key = channel === 10 ? out[pos] : out[pos] + transpose;
    const silenced = mutedChannels.has(channel) || key < 0 || key > 127;
    out[pos] = Math.max(0, Math.min(127, key));
    if (kind === 0x9 && silenced) out[pos + 1] = 0;
  });
  return out;
}

// How many workers render a song at once, each a part of its notes. A
// fixed number, so that a song renders to the same file on every computer.
const kRenderWorkers = 4;

// The notes of the MIDI file bytes in at most kRenderWorkers parts of
// about as much to sound each: [Set of voiceOf()]. What a note costs to
// sound is its length and about a beat of release.
function renderParts(bytes) {
  const release = (bytes[12] << 8) | bytes[13];
  const cost = new Map();
  const started = new Map();
  const add = (voice, ticks) => cost.set(voice, (cost.get(voice) ?? 0) + ticks + release);
  eachNote(bytes, (pos, kind, channel, tick) => {
    const voice = voiceOf(channel, bytes[pos]);
    const note = `${channel} ${bytes[pos]}`;
    if (started.has(note)) add(voice, tick - started.get(note));
    started.delete(note);
    if (kind === 0x9 && bytes[pos + 1] > 0) started.set(note, tick);
  });
  for (const note of started.keys()) add(voiceOf(...note.split(' ').map(Number)), 0);
  const parts = Array.from({length: Math.min(kRenderWorkers, cost.size)}, () => ({voices: new Set(), cost: 0}));
  for (const [voice, ticks] of [...cost].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))) {
    const least = parts.reduce((low, part) => (part.cost < low.cost ? part : low));
    least.voices.add(voice);
    least.cost += ticks;
  }
  return parts.map((part) => part.voices);
}

// Asks a render worker (render_worker.js) one thing at a time; resolves
// to its answer.
function askRenderer(renderer, message, moved) {
  const asked = renderer.queue.then(() => new Promise((resolve, reject) => {
    renderer.worker.onmessage = ({data}) => (data.error ? reject(new Error(data.error)) : resolve(data));
    renderer.worker.onerror = (event) => reject(new Error(event.message || 'the renderer did not start'));
    renderer.worker.postMessage(message, moved);
  }));
  renderer.queue = asked.catch(() => {});
  return asked;
}

function renderers(count) {
  while (songAudio.renderers.length < count)
    songAudio.renderers.push({worker: new Worker(renderWorkerUrl()), queue: Promise.resolve(), font: null});
  return songAudio.renderers.slice(0, count);
}

// The blob: URL the render workers start from: their script, after the
// sources of the synthesiser's modules it imports.
function renderWorkerUrl() {
  songAudio.rendererUrl ??= URL.createObjectURL(new Blob([
    "'use strict';\n",
    `const kSynthCore = ${JSON.stringify(kSynthCore)};\n`,
    `const kSynthVorbis = ${JSON.stringify(kSynthVorbis)};\n`,
    kRenderWorkerSource], {type: 'text/javascript'}));
  return songAudio.rendererUrl;
}

// Has renderer do task with data and the sound font; moved: what is
// handed over, not copied. A renderer keeps the sound font it has read:
// it is sent only when it changed.
async function renderTask(renderer, task, data, font, moved = []) {
  const fontBytes = renderer.font === font ? null : font.bytes.slice(0);
  renderer.font = font;
  try {
    return await askRenderer(renderer, {task, data: {...data, font: fontBytes}},
                             fontBytes ? [...moved, fontBytes] : moved);
  } catch (error) {
    renderer.font = null;
    throw error;
  }
}

// Renders the song offline, faster than it plays: 44.1 kHz stereo, at
// tempoFactor of its tempo, with the channels and transposition given.
// Its notes are rendered in parts, each in a worker of its own with every
// other event of the song and without the effects; what the voices send
// to them goes to one more worker, which meanwhile runs the effects once
// on the sum and mixes every part in. The voices of one part never meet
// another's in the synthesiser and the effects take the sum of all the
// voices, as in one render of the whole song. Resolves to {wav: the WAV
// file's Blob, seconds}.
async function renderSong(name, bytes, {mutedChannels, transpose, tempoFactor}) {
  const started = performance.now();
  const song = adjustedMidi(bytes, mutedChannels, transpose);
  const voices = renderParts(song);
  // Workers started first read the synthesiser while the sound font comes.
  renderers(voices.length > 1 ? voices.length + 1 : 1);
  const font = await currentSoundFont();
  const settings = {sampleRate: kSampleRate, tailSeconds: kTailSeconds, tempoFactor};
  let audio;
  if (voices.length > 1) {
    const workers = renderers(voices.length + 1);
    const mixer = workers.pop();
    const ports = voices.map(() => new MessageChannel());
    // Each worker cuts its part out of the song (partOfSong) itself.
    const parts = voices.map((part, i) => {
      const midi = song.slice().buffer;
      return renderTask(workers[i], 'part', {...settings, midi, voices: [...part], mixer: ports[i].port1}, font,
                        [midi, ports[i].port1]);
    });
    const midi = song.slice().buffer;
    const mixed = renderTask(mixer, 'mix', {...settings, midi, voices: [], parts: ports.map((port) => port.port2)},
                             font, [midi, ...ports.map((port) => port.port2)]);
    let rendered;
    try {
      [rendered, audio] = await Promise.all([Promise.all(parts), mixed]);
    } catch (error) {
      // A worker that failed may leave the mixer waiting: they all start
      // afresh for the next render.
      songAudio.renderers.forEach((renderer) => renderer.worker.terminate());
      songAudio.renderers = [];
      throw error;
    }
    // An insertion effect takes what is sent to it apart from the other
    // effects: such a song renders whole.
    if (rendered.some((part) => part.insertion)) audio = null;
  }
  if (!audio || audio.insertion)
    audio = await renderTask(renderers(1)[0], 'whole', {...settings, midi: song.slice().buffer}, font);
  songAudio.renders.push({name, seconds: audio.seconds, ms: performance.now() - started, renderMs: audio.renderMs});
  return audio;
}
