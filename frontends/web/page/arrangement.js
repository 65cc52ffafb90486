// The arrangement strip: one box per measure, coloured by the section that
// plays in it (said in words for screen readers too), with the pattern name
// where a pattern begins and the chord names of the measure. The strip
// scrolls in a box of its own and holds only the rows of measures in view,
// and a few around them, so that the longest song lays out as fast as a
// short one.
'use strict';

// The grid of the style sheet: columns of boxes this wide, rows this high,
// this far apart.
const kMeasureWidth = 80;
const kMeasureHeight = 58;
const kMeasureGap = 2;
const kRowsAround = 4;  // rows made above and below the view
const kStripHeight = 256;  // the strip's height before it is laid out

const strips = new WeakMap();  // .arrangement element -> its state

// The measures of the song's summary, in play order: {playing (the
// section sounding), pattern where a pass begins (its name, null when its
// library lacks it), chords (their names)}; null without a backing track.
function measuresFromInfo(info) {
  return info?.backing?.measures ?? null;
}

// sections: the section names, each with its colour in the style sheet.
function drawArrangement(element, measures, sections) {
  clearArrangement(element);
  element.tabIndex = 0;
  element.setAttribute('role', 'region');
  element.setAttribute('aria-label', `Arrangement: ${measures.length} measures`);
  const rows = document.createElement('div');
  rows.className = 'measure-rows';
  element.append(rows);
  const state = {element, rows, measures, sections, shown: '', current: -1};
  state.resize = new ResizeObserver(() => showMeasuresInView(state));
  state.resize.observe(element);
  element.onscroll = () => showMeasuresInView(state);
  strips.set(element, state);
  showMeasuresInView(state);
}

// Empties the strip of a song converted again (or shown without one).
function clearArrangement(element) {
  strips.get(element)?.resize.disconnect();
  strips.delete(element);
  element.onscroll = null;
  element.replaceChildren();
}

function measureBox(state, i) {
  const m = state.measures[i];
  const box = document.createElement('div');
  const section = m.playing;
  box.className = `measure section-${state.sections.includes(section) ? section : 'none'}`;
  if (i === state.current) box.classList.add('current');
  box.dataset.index = i;
  box.title = `Measure ${i + 1}: ${section ?? 'no section'}`;
  const line = (className, text) => {
    const div = document.createElement('div');
    div.className = className;
    div.textContent = text;
    return div;
  };
  // The pattern's name where a pass of it begins.
  const pattern = 'pattern' in m ? (m.pattern?.trimEnd() ?? '(missing)') : '';
  // The section, shown by the colour, is also said in words.
  const number = line('measure-number', String(i + 1));
  const said = document.createElement('span');
  said.className = 'visually-hidden';
  said.textContent = ` ${section ?? 'no section'}`;
  number.append(said);
  box.append(number, line('measure-pattern', pattern), line('measure-chords', m.chords));
  return box;
}

function columnsOf(state) {
  const width = state.rows.clientWidth || 900;
  return Math.max(1, Math.floor((width + kMeasureGap) / (kMeasureWidth + kMeasureGap)));
}

// Makes the boxes of the rows in view (and around them) and sizes the
// strip for all of its rows.
function showMeasuresInView(state) {
  const {element, rows, measures} = state;
  const columns = columnsOf(state);
  const rowCount = Math.ceil(measures.length / columns);
  const pitch = kMeasureHeight + kMeasureGap;
  const top = element.scrollTop;
  const height = element.clientHeight || kStripHeight;
  const first = Math.max(0, Math.floor(top / pitch) - kRowsAround);
  const last = Math.min(rowCount, Math.ceil((top + height) / pitch) + kRowsAround);
  const shown = `${columns} ${first} ${last}`;
  if (shown === state.shown) return;
  state.shown = shown;
  rows.style.height = `${Math.max(0, rowCount * pitch - kMeasureGap)}px`;
  rows.style.paddingTop = `${first * pitch}px`;
  const boxes = [];
  for (let i = first * columns; i < Math.min(measures.length, last * columns); ++i)
    boxes.push(measureBox(state, i));
  rows.replaceChildren(...boxes);
}

// Marks measure index (from 0; -1 for none) as the one playing and, when it
// changes, scrolls the strip, not the page, so that it is in view; the
// strip can be scrolled by hand meanwhile.
function showCurrentMeasure(element, index) {
  const state = strips.get(element);
  if (!state || state.current === index) return;
  state.current = index;
  state.rows.querySelector('.measure.current')?.classList.remove('current');
  state.rows.querySelector(`.measure[data-index="${index}"]`)?.classList.add('current');
  if (index < 0) return;
  const pitch = kMeasureHeight + kMeasureGap;
  const top = Math.floor(index / columnsOf(state)) * pitch;
  if (top < element.scrollTop) element.scrollTop = top;
  else if (top + kMeasureHeight > element.scrollTop + element.clientHeight)
    element.scrollTop = top + kMeasureHeight - element.clientHeight;
  showMeasuresInView(state);
}

// onClick(index) is called with the measure (from 0) clicked in the strip.
function onMeasureClick(element, onClick) {
  element.onclick = (event) => {
    const box = event.target.closest('.measure');
    if (box) onClick(Number(box.dataset.index));
  };
}
