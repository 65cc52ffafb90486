// Reads a ChordPro file with chordsheetjs and prints what it found as JSON:
// title, key, tempo, the time signatures in order, and each section with its
// label and the text of its lines.
const fs = require('fs');
const ChordSheetJS = require('chordsheetjs');

const song = new ChordSheetJS.ChordProParser().parse(
  fs.readFileSync(process.argv[2], 'utf8'));
const sections = song.paragraphs
  .filter((p) => p.type === 'grid')
  .map((p) => ({
    label: p.label ?? null,
    lines: p.lines.flatMap((line) => line.items)
      .filter((item) => item.constructor.name.endsWith('Literal'))
      .map((item) => item.string),
  }));
const times = song.lines.flatMap((line) => line.items)
  .filter((item) => item.constructor.name.endsWith('Tag') && item.name === 'time')
  .map((item) => item.value);
console.log(JSON.stringify({
  title: song.title,
  key: song.key,
  tempo: song.metadata.get('tempo'),
  time: times,
  sections,
}));
