// The arrangement strip: one box per measure, coloured by the section that
// plays in it (said in words for screen readers too), with the pattern name
// where a pattern begins and the chord names of the measure.
'use strict';

// The measures of the song's look inside, in play order: {measure,
// section and patternName where a pattern is named, playing: {section},
// chords: [{name}]}; null without a backing track.
function measuresFromInfo(info) {
  return info?.backing?.measures ?? null;
}

// sections: the section names, each with its colour in the style sheet.
// A long song's strip scrolls in a box of its own.
function drawArrangement(element, measures, sections) {
  element.replaceChildren();
  element.tabIndex = 0;
  element.setAttribute('role', 'region');
  element.setAttribute('aria-label', `Arrangement: ${measures.length} measures`);
  for (const m of measures) {
    const box = document.createElement('div');
    const section = m.playing?.section;
    box.className = `measure section-${sections.includes(section) ? section : 'none'}`;
    box.title = `Measure ${m.measure}: ${section ?? 'no section'}`;
    const line = (className, text) => {
      const div = document.createElement('div');
      div.className = className;
      div.textContent = text;
      return div;
    };
    // The pattern's name where a pass of it begins.
    const pattern = m.section != null ? (m.patternName?.trimEnd() ?? '(missing)') : '';
    // The section, shown by the colour, is also said in words.
    const number = line('measure-number', String(m.measure));
    const said = document.createElement('span');
    said.className = 'visually-hidden';
    said.textContent = ` ${section ?? 'no section'}`;
    number.append(said);
    box.append(number, line('measure-pattern', pattern),
               line('measure-chords', m.chords.map((c) => c.name).join(' ')));
    element.append(box);
  }
}

// Scrolls the strip, not the page, so that box (the measure playing) is in
// view; only when the measure changes, so the strip can be scrolled by hand
// meanwhile.
function keepMeasureInView(box) {
  if (box.parentElement.followed === box) return;
  box.parentElement.followed = box;
  const strip = box.parentElement.getBoundingClientRect();
  const at = box.getBoundingClientRect();
  if (at.top < strip.top) box.parentElement.scrollTop -= strip.top - at.top;
  else if (at.bottom > strip.bottom) box.parentElement.scrollTop += at.bottom - strip.bottom;
}
