// The arrangement strip: one box per measure, coloured by the section that
// plays in it, with the pattern name where a pattern begins and the chord
// names of the measure.
'use strict';

const kSections = ['Intro', 'Normal', 'Vari', 'Fill1', 'Fill2', 'Ending', 'User'];

// Measures from the song's look inside: {measure, section, patternName,
// playing: {section}, chords: [{name}]}.
function measuresFromInfo(info) {
  return info?.song?.backing?.measures ?? null;
}

// Without the look inside: the conductor track's measure markers
// ("Mes.3 8 Beat  [Normal]") give the sections and pattern names, no chords.
function measuresFromMidi(song) {
  const markers = new Map();
  for (const {text} of song.texts) {
    const m = /^Mes\.(\d+) (.*)\[(\w+)\]$/.exec(text);
    if (m) markers.set(Number(m[1]), {name: m[2].trimEnd(), section: m[3]});
  }
  if (markers.size === 0) return null;
  const count = measureStarts(song).length;
  const measures = [];
  let playing = null;
  for (let measure = 1; measure <= count; ++measure) {
    const marker = markers.get(measure);
    if (marker) playing = marker.section;
    measures.push({measure, section: marker?.section ?? null,
                   patternName: marker?.name ?? null,
                   playing: {section: playing}, chords: []});
  }
  return measures;
}

function drawArrangement(element, measures) {
  element.replaceChildren();
  for (const m of measures) {
    const box = document.createElement('div');
    const section = m.playing?.section;
    box.className = `measure section-${kSections.includes(section) ? section : 'none'}`;
    box.title = `Measure ${m.measure}: ${section ?? 'no section'}`;
    const head = document.createElement('div');
    head.className = 'measure-head';
    head.textContent = m.section != null ? `${m.measure} ${m.patternName ?? '(missing)'}`
                                         : String(m.measure);
    const chords = document.createElement('div');
    chords.className = 'measure-chords';
    chords.textContent = (m.chords ?? []).map((c) => c.name).join(' ');
    box.append(head, chords);
    element.append(box);
  }
}
