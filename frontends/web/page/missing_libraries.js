// What the page says about a song that plays sections whose pattern
// library is not loaded: one notice naming those libraries and the measures
// they leave silent, saying that the measure count depends on them, and
// what to drop to fix it. The song itself is fine, so this is no error.
'use strict';

// The conversion's warning that follows from patterns without a length; it
// is folded into the notice.
const kChordsDroppedWarning = ': warning: chord changes after the last measure are dropped';

// "3", "1-4, 9": measure numbers in ascending order as ranges.
function measureRanges(measures) {
  const ranges = [];
  for (let i = 0; i < measures.length;) {
    let j = i;
    while (j + 1 < measures.length && measures[j + 1] === measures[j] + 1) ++j;
    ranges.push(j > i ? `${measures[i]}-${measures[j]}` : String(measures[i]));
    i = j + 1;
  }
  return ranges.join(', ');
}

// The sections the song plays without their library, as the look inside
// lists them: [{section, measures}].
function missingLibrariesOf(info) {
  return info?.backing?.missingLibraries ?? [];
}

// The warning lines of a run, without the one the notice already says.
function warningsBesideNotice(warningLines, info) {
  if (!missingLibrariesOf(info).length) return warningLines;
  return warningLines.filter((line) => !line.endsWith(kChordsDroppedWarning));
}

// The notice for a song (its capture's name and look inside), or null when
// it plays no missing library; chordsDropped says that the conversion
// dropped chord changes past the last measure.
function missingLibrariesNotice(captureName, info, chordsDropped) {
  const missing = missingLibrariesOf(info);
  if (!missing.length) return null;
  const one = missing.length === 1;
  const libraries = missing.map(({section, measures}) =>
      `${section}.$LB (measure${measures.length === 1 ? '' : 's'} ${measureRanges(measures)})`);
  const text = `${captureName}: the accompaniment is silent where the song plays ` +
      `${one ? 'a section whose library is' : 'sections whose libraries are'} not loaded: ` +
      `${libraries.join(', ')}. The measure count (${info.measureCount}) depends on ` +
      `${one ? 'it' : 'them'}: a pattern that cannot be read has no length` +
      `${chordsDropped ? ', so chord changes after the last measure are dropped' : ''}.`;
  const captures = missing.map(({section}) => `${section}.EX`).join(', ');
  const todo = `Drop ${captures} (the all-pattern ${one ? 'dump' : 'dumps'} of ` +
      `${one ? 'that section' : 'those sections'}) or ${one ? 'its library' : 'their libraries'} ` +
      `(${missing.map(({section}) => `${section}.$LB`).join(', ')}), and the song is converted again.`;
  return {text, todo};
}

function chordsWereDropped(warningLines) {
  return warningLines.some((line) => line.endsWith(kChordsDroppedWarning));
}
