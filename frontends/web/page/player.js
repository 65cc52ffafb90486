// The player of a converted song, in its card: Play / Pause, Stop, the
// position, a playhead through the piano roll and the current measure in
// the arrangement strip (a click on a measure plays from there), mute and
// solo per part, tempo and transposition while it plays, and "Download
// WAV", an offline render with the same settings. The synthesiser and the
// sound font come on the first Play (song_audio.js).
'use strict';

const player = {
  playing: null,  // the song player that holds the speakers
  soundFontName: 'TimGM6mb (General MIDI)',  // the sound font songs play with
};

// Every player names the sound font in use.
document.addEventListener('vortan-sound-font', (event) => {
  player.soundFontName = event.detail.name;
  for (const name of document.querySelectorAll('.player .sound-font-name')) name.textContent = event.detail.name;
});

// The scripts of the sound, loaded on the first Play, render or sound
// font: the page's first load goes without.
function loadSoundScripts() {
  return Promise.all(['midi_events.js', 'song_audio.js', 'synth_modules.js', 'synth_source.js'].map(loadScript));
}

function formatTime(seconds) {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

function element(tag, properties = {}, children = []) {
  const e = Object.assign(document.createElement(tag), properties);
  e.append(...children);
  return e;
}

// Sets up the player of song (its card, its MIDI bytes, the MIDI as read
// and the look inside) in place of an earlier one.
function attachPlayer(song, midiBytes, midi, info) {
  detachPlayer(song);
  const card = song.element;
  card.dataset.song = song.name;
  const state = {
    song, card, midiBytes, midi,
    stem: song.stem,
    parts: songParts(midi, Boolean(info?.backing)),
    muted: new Set(), soloed: new Set(),
    tempo: 100, transpose: 0,
    measureStarts: measureStarts(midi),
    seconds: null,  // song seconds of a tick, once the synthesiser has read the song
    duration: info?.seconds ?? 0,  // the song's length, as the synthesiser has it once read
    starting: null,  // promise of the start under way
    ready: false,  // the song is in the synthesiser's sequencer
    pending: null,  // where to start, {seconds} or {tick}: the last seek before the song is ready
    dragging: false,  // the position slider is held
    frame: 0,
    wavUrl: null,
  };
  const box = card.querySelector('.player');
  box.replaceChildren(...playerControls(state));
  song.player = state;
  setUpPlayhead(state);
  setUpMeasureClicks(state);
}

// Takes the player out of song's card, stopped: what it would play or
// render is the result of a conversion that no longer holds.
function detachPlayer(song) {
  const state = song.player;
  if (!state) return;
  stopPlaying(state);
  song.player = null;
  song.element.querySelector('.player').replaceChildren();
}

function playerControls(state) {
  const play = element('button', {type: 'button', textContent: 'Play', className: 'play'});
  play.dataset.action = 'play';
  play.addEventListener('click', () => togglePlay(state));
  const stop = element('button', {type: 'button', textContent: 'Stop'});
  stop.dataset.action = 'stop';
  stop.addEventListener('click', () => stopPlaying(state));
  const position = element('input', {type: 'range', min: 0, max: state.duration || 1, step: 0.01, value: 0,
                                     className: 'position', ariaLabel: 'Position'});
  position.addEventListener('input', () => seekTo(state, {seconds: Number(position.value)}));
  // While the slider is held the playing position does not move it.
  position.addEventListener('pointerdown', () => { state.dragging = true; });
  position.addEventListener('change', () => { state.dragging = false; });
  position.addEventListener('pointerup', () => { state.dragging = false; });
  const time = element('span', {className: 'time', textContent: '0:00'});
  state.controls = {play, position, time};

  const tempo = element('input', {type: 'range', min: 50, max: 200, step: 5, value: 100,
                                  ariaLabel: 'Tempo'});
  const tempoShown = element('output', {textContent: '100%'});
  tempo.addEventListener('input', () => {
    state.tempo = Number(tempo.value);
    tempoShown.textContent = `${state.tempo}%`;
    applySettings(state);
  });
  const transpose = element('input', {type: 'number', min: -12, max: 12, step: 1, value: 0,
                                      ariaLabel: 'Transposition in semitones'});
  transpose.addEventListener('input', () => {
    state.transpose = Math.max(-12, Math.min(12, Math.trunc(Number(transpose.value)) || 0));
    applySettings(state);
  });

  const render = element('button', {type: 'button', textContent: 'Download WAV'});
  render.dataset.action = 'render-wav';
  const renderResult = element('span', {className: 'render-result'});
  render.addEventListener('click', () => renderWav(state, render, renderResult));

  // The file input is hidden inside a button-faced label, as the drop
  // box's is, so that the sound font's name shows in place of the
  // browser's own "No file chosen".
  const fontName = element('span', {className: 'sound-font-name', textContent: player.soundFontName});
  const fontInput = element('input', {type: 'file', accept: '.sf2,.sf3,.SF2,.SF3', className: 'visually-hidden'});
  fontInput.addEventListener('change', () => {
    if (fontInput.files[0]) dropSoundFont(fontInput.files[0], state).finally(() => { fontInput.value = ''; });
  });
  const font = element('p', {className: 'sound-font'}, [
    'Sound font: ', fontName, ' ',
    element('label', {className: 'choose-font'},
            [fontInput, element('span', {textContent: 'Use your own SF2/SF3…'})])]);

  return [
    element('div', {className: 'transport'}, [play, stop, position, time]),
    element('div', {className: 'settings'}, [
      element('label', {}, ['Tempo ', tempo, ' ', tempoShown]),
      element('label', {}, ['Transpose ', transpose, ' semitones (drums stay)']),
      render, renderResult]),
    partList(state),
    font,
  ];
}

// A row per part with notes: its name and Mute and Solo switches.
function partList(state) {
  const rows = state.parts.map((part) => {
    const row = element('li', {}, [element('span', {className: 'part-name', textContent: part.name})]);
    row.dataset.channel = part.channel;
    for (const [label, set] of [['Mute', state.muted], ['Solo', state.soloed]]) {
      const box = element('input', {type: 'checkbox'});
      box.dataset.part = label.toLowerCase();
      box.addEventListener('change', () => {
        if (box.checked) set.add(part.channel);
        else set.delete(part.channel);
        applySettings(state);
      });
      row.append(element('label', {}, [box, ` ${label}`]));
    }
    return row;
  });
  return element('ul', {className: 'parts'}, rows);
}

// The channels that are silent: the muted ones, or with any solo all but
// the soloed ones.
function silentChannels(state) {
  const silent = new Set();
  for (let channel = 1; channel <= 16; ++channel) {
    const heard = state.soloed.size ? state.soloed.has(channel) : !state.muted.has(channel);
    if (!heard) silent.add(channel);
  }
  return silent;
}

function applySettings(state) {
  if (player.playing !== state) return;
  const {synth, sequencer} = state.live;
  const silent = silentChannels(state);
  for (let channel = 1; channel <= 16; ++channel) {
    const midiChannel = synth.midiChannels[channel - 1];
    if (!midiChannel) continue;
    midiChannel.setSystemParameter('isMuted', silent.has(channel));
    midiChannel.setSystemParameter('keyShift', channel === 10 ? 0 : state.transpose);
  }
  sequencer.playbackRate = state.tempo / 100;
}

function togglePlay(state) {
  if (state.starting) return;
  const {sequencer} = state.live ?? {};
  if (player.playing === state && !sequencer.paused) {
    sequencer.pause();
    state.controls.play.textContent = 'Play';
  } else if (player.playing === state) {
    sequencer.play();
    state.controls.play.textContent = 'Pause';
  } else {
    startAt(state, {seconds: 0});
  }
}

// Plays the song from at ({seconds} or {tick}). The synthesiser, the
// sound font and the song take a while to load the first time (seconds on
// the longest songs): a seek that comes meanwhile takes the place of at,
// so the song starts where it was asked for last.
function startAt(state, at) {
  state.pending = at;
  if (state.starting) return state.starting;
  const {play} = state.controls;
  play.disabled = true;
  play.textContent = 'Loading…';
  state.starting = startPlaying(state).catch((error) => {
    state.card.querySelector('.messages').append(
        message('error', `The song cannot be played here: ${error.message}`));
    play.textContent = 'Play';
  }).finally(() => {
    state.starting = null;
    play.disabled = false;
  });
  return state.starting;
}

async function startPlaying(state) {
  await loadSoundScripts();
  const live = await liveSynth();
  const {core} = await synthLibrary();
  // Stopped while it loaded, or the song converted again: nothing to play.
  if (!state.pending || state.song.player !== state) return;
  const parsed = core.BasicMIDI.fromArrayBuffer(state.midiBytes.slice().buffer, state.song.name);
  if (player.playing && player.playing !== state) stopPlaying(player.playing);
  state.live = live;
  player.playing = state;
  state.seconds = (tick) => parsed.midiTicksToSeconds(tick);
  state.duration = parsed.duration;
  state.controls.position.max = parsed.duration;
  // The sequencer takes its messages in order: the seek and the start
  // below come after the song however long the synthesiser takes to read it.
  live.sequencer.loadNewSongList([{binary: state.midiBytes.slice().buffer, fileName: state.song.name}]);
  live.sequencer.loopCount = 0;
  applySettings(state);
  const seconds = secondsAt(state, state.pending);
  state.pending = null;
  state.ready = true;
  if (seconds > 0) live.sequencer.currentTime = seconds;
  live.sequencer.play();
  state.controls.play.textContent = 'Pause';
  state.card.classList.add('playing');
  followPosition(state);
}

function secondsAt(state, at) {
  return at.tick === undefined ? at.seconds : state.seconds(at.tick);
}

function stopPlaying(state) {
  state.pending = null;
  if (player.playing !== state) return;
  state.ready = false;
  state.live.sequencer.pause();
  state.live.sequencer.currentTime = 0;
  state.live.synth.stopAll?.(true);
  player.playing = null;
  cancelAnimationFrame(state.frame);
  state.controls.play.textContent = 'Play';
  state.controls.position.value = 0;
  state.card.classList.remove('playing');
  showPosition(state, 0);
}

// Moves the playing song to at; a song not playing starts there.
function seekTo(state, at) {
  if (player.playing === state && state.ready) state.live.sequencer.currentTime = secondsAt(state, at);
  else startAt(state, at);
}

// The tick at a song time: the inverse of the tempo map, by halving.
function tickAt(state, seconds) {
  let low = 0;
  let high = state.midi.endTick;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if (state.seconds(middle) <= seconds) low = middle;
    else high = middle - 1;
  }
  return low;
}

function followPosition(state) {
  cancelAnimationFrame(state.frame);
  const step = () => {
    if (player.playing !== state) return;
    const {sequencer} = state.live;
    const seconds = Math.min(sequencer.currentHighResolutionTime ?? sequencer.currentTime,
                             state.duration);
    if (!state.dragging) state.controls.position.value = seconds;
    showPosition(state, seconds);
    if (sequencer.isFinished) {
      stopPlaying(state);
      return;
    }
    state.frame = requestAnimationFrame(step);
  };
  state.frame = requestAnimationFrame(step);
}

function showPosition(state, seconds) {
  const rate = state.tempo / 100;
  const length = state.duration ?? 0;
  state.controls.time.textContent = `${formatTime(seconds / rate)} / ${formatTime(Math.round(length / rate))}`;
  const tick = state.seconds ? tickAt(state, seconds) : 0;
  const playhead = state.card.querySelector('.playhead');
  if (playhead) {
    placePlayhead(state.card.querySelector('.roll'), playhead, tick);
    playhead.dataset.tick = tick;
  }
  const measure = state.measureStarts.findLastIndex((start) => start <= tick);
  showCurrentMeasure(state.card.querySelector('.arrangement'), player.playing === state ? measure : -1);
}

function setUpPlayhead(state) {
  const roll = state.card.querySelector('.roll');
  if (!roll || roll.querySelector('.playhead')) return;
  roll.append(element('div', {className: 'playhead'}));
}

// A click on a measure of the strip plays from its start.
function setUpMeasureClicks(state) {
  onMeasureClick(state.card.querySelector('.arrangement'), (i) => {
    seekTo(state, {tick: state.measureStarts[i] ?? 0});
    if (player.playing === state && state.ready && state.live.sequencer.paused) {
      state.live.sequencer.play();
      state.controls.play.textContent = 'Pause';
    }
  });
}

async function renderWav(state, button, result) {
  button.disabled = true;
  result.replaceChildren('Rendering…');
  try {
    await loadSoundScripts();
    const audio = await renderSong(state.song.name, state.midiBytes, {
      mutedChannels: silentChannels(state), transpose: state.transpose, tempoFactor: state.tempo / 100});
    if (state.wavUrl) URL.revokeObjectURL(state.wavUrl);
    state.wavUrl = URL.createObjectURL(audio.wav);
    state.song.urls?.push(state.wavUrl);
    const name = `${state.stem}.WAV`;
    const link = element('a', {href: state.wavUrl, download: name, textContent: `Save ${name}`});
    result.replaceChildren(link, ` (${formatTime(audio.seconds)})`);
  } catch (error) {
    result.replaceChildren(`No WAV: ${error.message}`);
  } finally {
    button.disabled = false;
  }
}

async function dropSoundFont(file, state) {
  try {
    await loadSoundScripts();
    await useSoundFont(file.name, await file.arrayBuffer());
    const playing = player.playing;
    if (playing?.ready) {
      playing.ready = false;
      await startAt(playing, {seconds: playing.live.sequencer.currentTime});
    }
  } catch (error) {
    state?.card.querySelector('.messages').append(
        message('error', `${file.name}: not a sound font this page can play (${error.message}).`));
  }
}
