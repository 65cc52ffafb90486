// The player of a converted song, in its card: Play / Pause, Stop, the
// position, a playhead through the piano roll and the current measure in
// the arrangement strip (a click on a measure plays from there), mute and
// solo per part, tempo and transposition while it plays, and "Download
// WAV", an offline render with the same settings. The synthesiser and the
// sound font come on the first Play (song_audio.js).
'use strict';

const player = {
  playing: null,  // the song player that holds the speakers
};

// The scripts of the sound, loaded on the first Play, render or sound
// font: the page's first load goes without.
function loadSoundScripts() {
  return Promise.all([loadScript('song_audio.js'), loadScript('wav_file.js')]);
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
  if (player.playing?.song === song) stopPlaying(player.playing);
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
    frame: 0,
    wavUrl: null,
  };
  const box = card.querySelector('.player');
  box.replaceChildren(...playerControls(state));
  song.player = state;
  setUpPlayhead(state);
  setUpMeasureClicks(state);
}

function playerControls(state) {
  const play = element('button', {type: 'button', textContent: 'Play', className: 'play'});
  play.dataset.action = 'play';
  play.addEventListener('click', () => togglePlay(state));
  const stop = element('button', {type: 'button', textContent: 'Stop'});
  stop.dataset.action = 'stop';
  stop.addEventListener('click', () => stopPlaying(state));
  const position = element('input', {type: 'range', min: 0, max: 1, step: 0.01, value: 0,
                                     className: 'position', ariaLabel: 'Position'});
  position.addEventListener('input', () => seekTo(state, Number(position.value)));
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

  const fontName = element('span', {className: 'sound-font-name', textContent: 'TimGM6mb (General MIDI)'});
  const fontInput = element('input', {type: 'file', accept: '.sf2,.sf3,.SF2,.SF3'});
  fontInput.addEventListener('change', () => {
    if (fontInput.files[0]) dropSoundFont(fontInput.files[0], state).finally(() => { fontInput.value = ''; });
  });
  const font = element('label', {className: 'sound-font'},
                       ['Sound font: ', fontName, ' — use your own SF2/SF3: ', fontInput]);
  document.addEventListener('vortan-sound-font', (event) => {
    if (fontName.isConnected) fontName.textContent = event.detail.name;
  });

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

async function togglePlay(state) {
  const {play} = state.controls;
  if (player.playing === state && !state.live.sequencer.paused) {
    state.live.sequencer.pause();
    play.textContent = 'Play';
    return;
  }
  if (player.playing === state) {
    state.live.sequencer.play();
    play.textContent = 'Pause';
    return;
  }
  play.disabled = true;
  play.textContent = 'Loading…';
  try {
    await startPlaying(state, 0);
  } catch (error) {
    state.card.querySelector('.messages').append(
        message('error', `The song cannot be played here: ${error.message}`));
    play.textContent = 'Play';
  } finally {
    play.disabled = false;
  }
}

async function startPlaying(state, seconds) {
  if (player.playing && player.playing !== state) stopPlaying(player.playing);
  await loadSoundScripts();
  const live = await liveSynth();
  state.live = live;
  player.playing = state;
  const {core} = await synthLibrary();
  const parsed = core.BasicMIDI.fromArrayBuffer(state.midiBytes.slice().buffer, state.song.name);
  state.seconds = (tick) => parsed.midiTicksToSeconds(tick);
  state.duration = parsed.duration;
  state.controls.position.max = parsed.duration;
  live.sequencer.loadNewSongList([{binary: state.midiBytes.slice().buffer, fileName: state.song.name}]);
  live.sequencer.loopCount = 0;
  applySettings(state);
  if (seconds > 0) live.sequencer.currentTime = seconds;
  live.sequencer.play();
  state.controls.play.textContent = 'Pause';
  state.card.classList.add('playing');
  followPosition(state);
}

function stopPlaying(state) {
  if (player.playing !== state) return;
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

function seekTo(state, seconds) {
  if (player.playing === state) state.live.sequencer.currentTime = seconds;
  else startPlaying(state, seconds);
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
  const step = () => {
    if (player.playing !== state) return;
    const {sequencer} = state.live;
    const seconds = Math.min(sequencer.currentHighResolutionTime ?? sequencer.currentTime,
                             state.duration);
    state.controls.position.value = seconds;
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
  onMeasureClick(state.card.querySelector('.arrangement'), async (i) => {
    const tick = state.measureStarts[i] ?? 0;
    if (player.playing !== state) await startPlaying(state, 0);
    state.live.sequencer.currentTime = state.seconds(tick);
    if (state.live.sequencer.paused) state.live.sequencer.play();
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
    state.wavUrl = URL.createObjectURL(wavFile(audio));
    state.song.urls?.push(state.wavUrl);
    const name = `${state.stem}.WAV`;
    const link = element('a', {href: state.wavUrl, download: name, textContent: `Save ${name}`});
    result.replaceChildren(link, ` (${formatTime(audio.duration)})`);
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
    if (player.playing) {
      const seconds = player.playing.live.sequencer.currentTime;
      await startPlaying(player.playing, seconds);
    }
  } catch (error) {
    state?.card.querySelector('.messages').append(
        message('error', `${file.name}: not a sound font this page can play (${error.message}).`));
  }
}
