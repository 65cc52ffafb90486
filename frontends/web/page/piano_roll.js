// The piano roll of a converted song: one colour per track, pitched notes
// above, the drum channel (10) in a lane of its own below, measure numbers
// along the top and pitch names down the side. The roll scrolls and zooms;
// only what is in view is drawn, so the longest songs draw as fast as short
// ones. A table beside it tells the same in words.
'use strict';

const kTrackColours = ['#e6194b', '#3cb44b', '#4363d8', '#f58231', '#911eb4',
                       '#42d4f4', '#f032e6', '#9a6324', '#469990', '#808000'];
const kDrumChannel = 10;
const kRowHeight = 4;       // pixels per pitch
const kRulerHeight = 16;    // the measure numbers
const kGutterWidth = 40;    // the pitch names
const kDrumGap = 10;
const kMaxPixelsPerMeasure = 640;
// A long song opens at this zoom, scrolled to its start; shorter ones fit.
const kFirstPixelsPerMeasure = 12;
const kMinLabelSpacing = 44;  // pixels between two measure numbers

const rolls = new WeakMap();  // .roll element -> its state

// The lowest and highest pitch of the notes of tracks (fallback when there
// are none).
function pitchRange(notesOfTracks, fallbackLow, fallbackHigh) {
  const low = Math.min(...notesOfTracks.map((notes) => notes.low));
  const high = Math.max(...notesOfTracks.map((notes) => notes.high));
  return low > high ? {low: fallbackLow, high: fallbackHigh} : {low, high};
}

// A note name as musicians read it: middle C (60) is C4.
function noteName(pitch, pitchNames) {
  return `${pitchNames[pitch % 12]}${Math.floor(pitch / 12) - 1}`;
}

// Ticks at which measures begin, following the time signatures.
function measureStarts(song) {
  const signatures = song.timeSignatures.length ? song.timeSignatures
                                                : [{tick: 0, numerator: 4, denominator: 4}];
  const starts = [];
  let tick = 0;
  for (let i = 0; tick < song.endTick && starts.length < 10000; ) {
    while (i + 1 < signatures.length && signatures[i + 1].tick <= tick) ++i;
    starts.push(tick);
    const sig = signatures[i];
    tick += Math.max(1, Math.floor(song.division * 4 / sig.denominator) * sig.numerator);
  }
  return starts;
}

// The first index of sorted values at or above value.
function lowerBound(values, value, key = (v) => v) {
  let low = 0;
  let high = values.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (key(values[middle]) < value) low = middle + 1;
    else high = middle;
  }
  return low;
}

// Sets up the roll of song (as readMidi gives it) in roll, a .roll box;
// parts are the named parts of instruments.js and pitchNames the module's.
// Returns the tracks drawn: {index, channel, colour, name}.
function drawPianoRoll(roll, song, parts, pitchNames) {
  const named = new Map(parts.map((p) => [p.index, p.name]));
  const tracks = song.tracks.map((track, index) => ({
    notes: track.notes, channel: track.channel, index,
    colour: kTrackColours[index % kTrackColours.length],
    name: named.get(index) ?? `Track ${index + 1}`,
    // The longest note, so that a search by start finds every note in view.
    longest: track.notes.longest,
  })).filter((track) => track.notes.length > 0);
  const pitched = tracks.filter((t) => t.channel !== kDrumChannel);
  const drums = tracks.filter((t) => t.channel === kDrumChannel);
  const range = pitchRange(pitched.map((t) => t.notes), 60, 72);
  const drumRange = pitchRange(drums.map((t) => t.notes), 35, 35);
  const drumTop = kRulerHeight + (range.high - range.low + 1) * kRowHeight + kDrumGap;
  const height = drumTop + (drums.length ? (drumRange.high - drumRange.low + 1) * kRowHeight : 0);

  const state = {
    song, tracks, range, drumRange, drumTop, height, pitchNames,
    hasDrums: drums.length > 0,
    starts: measureStarts(song),
    pixelsPerTick: 0, frame: 0,
  };
  buildRollElements(roll, state);
  rolls.set(roll, state);
  state.pixelsPerTick = Math.max(fitPixelsPerTick(state),
                                 kFirstPixelsPerMeasure / ticksPerMeasure(state));
  applyZoom(state, 0);
  writeRollText(state, roll.querySelector('.roll-text'));
  return tracks.map(({index, channel, colour, name}) => ({index, channel, colour, name}));
}

function buildRollElements(roll, state) {
  const button = (text, label, action) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.setAttribute('aria-label', label);
    b.dataset.zoom = action;
    b.addEventListener('click', () => zoomBy(state, action));
    return b;
  };
  const tools = document.createElement('div');
  tools.className = 'roll-tools';
  const scale = document.createElement('output');
  scale.className = 'roll-scale';
  tools.append(button('−', 'Zoom out', 'out'), button('+', 'Zoom in', 'in'),
               button('Whole song', 'Show the whole song', 'fit'), scale);
  const view = document.createElement('div');
  view.className = 'roll-view';
  view.tabIndex = 0;
  view.setAttribute('role', 'img');
  // The canvas is as wide as the view and stays in it (sticky) while the
  // wide box around it scrolls.
  const canvas = document.createElement('canvas');
  const width = document.createElement('div');
  width.className = 'roll-width';
  width.append(canvas);
  view.append(width);
  view.addEventListener('scroll', () => redrawSoon(state));
  view.addEventListener('keydown', (event) => {
    const action = {'+': 'in', '=': 'in', '-': 'out', '0': 'fit'}[event.key];
    if (!action) return;
    event.preventDefault();
    zoomBy(state, action);
  });
  const table = document.createElement('details');
  table.className = 'roll-text';
  Object.assign(state, {view, canvas, width, scale});
  roll.querySelector('.roll-tools')?.remove();
  roll.querySelector('.roll-view')?.remove();
  roll.querySelector('.roll-text')?.remove();
  roll.prepend(tools, view);
  roll.append(table);
  rolls.get(roll)?.resize.disconnect();
  state.resize = new ResizeObserver(() => redrawSoon(state));
  state.resize.observe(view);
}

function ticksPerMeasure(state) {
  return state.starts.length > 1 ? state.starts[1] - state.starts[0] : state.song.division * 4;
}

function viewWidth(state) {
  return Math.max((state.view.clientWidth || 900) - kGutterWidth, 100);
}

// The zoom that shows the whole song in the view.
function fitPixelsPerTick(state) {
  return viewWidth(state) / Math.max(state.song.endTick, 1);
}

// Zooms in or out by two (or back to the whole song), keeping the tick
// under anchor (pixels from the view's left edge) in place.
function zoomBy(state, action, anchor = kGutterWidth + viewWidth(state) / 2) {
  const fit = fitPixelsPerTick(state);
  const most = kMaxPixelsPerMeasure / ticksPerMeasure(state);
  const wanted = action === 'in' ? state.pixelsPerTick * 2
                 : action === 'out' ? state.pixelsPerTick / 2 : fit;
  const tick = (state.view.scrollLeft + anchor - kGutterWidth) / state.pixelsPerTick;
  state.pixelsPerTick = Math.min(most, Math.max(fit, wanted));
  applyZoom(state, tick * state.pixelsPerTick - anchor + kGutterWidth);
}

function applyZoom(state, scrollLeft) {
  const total = Math.ceil(state.song.endTick * state.pixelsPerTick) + kGutterWidth;
  state.width.style.width = `${total}px`;
  state.view.scrollLeft = Math.max(0, scrollLeft);
  const measurePixels = state.pixelsPerTick * ticksPerMeasure(state);
  state.scale.textContent = measurePixels >= 1 ? `${Math.round(measurePixels)} px per measure`
                                               : `${Math.round(1 / measurePixels)} measures per px`;
  redraw(state);
}

function redrawSoon(state) {
  if (state.frame) return;
  state.frame = requestAnimationFrame(() => {
    state.frame = 0;
    redraw(state);
  });
}

// Draws what is in view: the ruler, the bar lines, the notes and the pitch
// names.
function redraw(state) {
  const {canvas, height} = state;
  const width = state.view.clientWidth || 900;
  const ratio = window.devicePixelRatio || 1;
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
  }
  const g = canvas.getContext('2d');
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  g.fillStyle = '#fbfbf8';
  g.fillRect(0, 0, width, height);
  const left = state.view.scrollLeft;
  const from = left / state.pixelsPerTick;
  const to = (left + width - kGutterWidth) / state.pixelsPerTick;
  const x = (tick) => kGutterWidth + tick * state.pixelsPerTick - left;
  if (state.hasDrums) {
    g.fillStyle = '#eeeae0';
    g.fillRect(0, state.drumTop - kDrumGap / 2, width, height - state.drumTop + kDrumGap / 2);
  }
  drawBars(g, state, from, to, x, height);
  for (const track of state.tracks) drawNotes(g, state, track, from, to, x);
  drawPitchNames(g, state, height);
}

function drawBars(g, state, from, to, x, height) {
  const {starts} = state;
  const first = Math.max(0, lowerBound(starts, from) - 1);
  const last = lowerBound(starts, to);
  const spacing = ticksPerMeasure(state) * state.pixelsPerTick;
  const every = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000]
      .find((n) => n * spacing >= kMinLabelSpacing) ?? 10000;
  g.font = '11px system-ui, sans-serif';
  g.textBaseline = 'top';
  for (let i = first; i <= last && i < starts.length; ++i) {
    const numbered = (i + 1) % every === 0 || i === 0;
    if (!numbered && spacing < 3) continue;
    const at = Math.round(x(starts[i])) + 0.5;
    g.strokeStyle = numbered ? '#b8b0a0' : '#ddd8cc';
    g.beginPath();
    g.moveTo(at, numbered ? 0 : kRulerHeight);
    g.lineTo(at, height);
    g.stroke();
    if (numbered) {
      g.fillStyle = '#333';
      g.fillText(String(i + 1), at + 3, 2);
    }
  }
}

// The notes of a track that sound between from and to. A note that the
// notes drawn before it at its pitch already cover, or a tiny one on the
// pixel of the last, is left out: a whole long song draws quickly.
function drawNotes(g, state, track, from, to, x) {
  const {start: starts, end: ends, pitch: pitches} = track.notes;
  const lastStart = new Float64Array(128).fill(-Infinity);
  const lastEnd = new Float64Array(128).fill(-Infinity);
  const drums = track.channel === kDrumChannel;
  const top = (pitch) => drums ? state.drumTop + (state.drumRange.high - pitch) * kRowHeight
                               : kRulerHeight + (state.range.high - pitch) * kRowHeight;
  g.fillStyle = track.colour;
  for (let i = lowerBound(starts, from - track.longest); i < starts.length && starts[i] <= to; ++i) {
    if (ends[i] < from) continue;
    const start = x(starts[i]);
    const width = Math.max(x(ends[i]) - start, 1.5);
    const p = pitches[i];
    if (start + width <= lastEnd[p] || (width === 1.5 && start - lastStart[p] < 1)) continue;
    lastStart[p] = start;
    lastEnd[p] = Math.max(lastEnd[p], start + width);
    g.fillRect(start, top(p), width, kRowHeight - 1);
  }
}

function drawPitchNames(g, state, height) {
  g.fillStyle = '#fbfbf8';
  g.fillRect(0, 0, kGutterWidth, height);
  g.fillStyle = '#333';
  g.font = '10px system-ui, sans-serif';
  g.textBaseline = 'middle';
  const {low, high} = state.range;
  for (let pitch = low; pitch <= high; ++pitch) {
    if (pitch % 12 !== 0 && !(pitch === low || pitch === high)) continue;
    g.fillText(noteName(pitch, state.pitchNames), 2,
               kRulerHeight + (high - pitch + 0.5) * kRowHeight);
  }
  if (state.hasDrums) g.fillText('Drums', 2, state.drumTop + kRowHeight);
}

// The roll in words, for readers who cannot see it: what each track plays,
// its range and where it plays, and the view's label.
function writeRollText(state, details) {
  const {tracks, starts, pitchNames} = state;
  const measureOf = (tick) => Math.max(1, lowerBound(starts, tick + 1));
  const summary = document.createElement('summary');
  summary.textContent = 'The piano roll in words';
  const table = document.createElement('table');
  const row = (cells, tag) => {
    const tr = document.createElement('tr');
    for (const text of cells) {
      const cell = document.createElement(tag);
      cell.textContent = text;
      tr.append(cell);
    }
    return tr;
  };
  const head = document.createElement('thead');
  head.append(row(['Part', 'Channel', 'Notes', 'Lowest', 'Highest', 'Measures'], 'th'));
  const body = document.createElement('tbody');
  for (const track of tracks) {
    const {low, high} = pitchRange([track.notes], 0, 0);
    const drums = track.channel === kDrumChannel;
    body.append(row([track.name, String(track.channel), track.notes.length.toLocaleString('en'),
                     drums ? `key ${low}` : noteName(low, pitchNames),
                     drums ? `key ${high}` : noteName(high, pitchNames),
                     `${measureOf(track.notes.start[0])}–${measureOf(track.notes.start.at(-1))}`], 'td'));
  }
  table.append(head, body);
  details.replaceChildren(summary, table);
  const notes = tracks.reduce((sum, t) => sum + t.notes.length, 0);
  state.view.setAttribute('aria-label',
      `Piano roll of ${starts.length} measures and ${notes.toLocaleString('en')} notes in ` +
      `${tracks.length} parts; the table below lists them. Plus and minus zoom, the arrow keys scroll.`);
}

// Puts playhead (an element of roll) at tick and scrolls the roll so that
// it stays in view while the song plays.
function placePlayhead(roll, playhead, tick) {
  const state = rolls.get(roll);
  if (!state) return;
  const {view} = state;
  let at = kGutterWidth + tick * state.pixelsPerTick - view.scrollLeft;
  if (at > view.clientWidth - 20 || at < kGutterWidth) {
    view.scrollLeft = Math.max(0, tick * state.pixelsPerTick - viewWidth(state) / 4);
    at = kGutterWidth + tick * state.pixelsPerTick - view.scrollLeft;
  }
  playhead.style.left = `${view.offsetLeft + at}px`;
  playhead.style.top = `${view.offsetTop}px`;
  playhead.style.height = `${state.height}px`;
}
