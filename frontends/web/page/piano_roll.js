// The piano roll of a converted song: one colour per track, pitched notes
// above, the drum channel (10) in a lane of its own below.
'use strict';

const kTrackColours = ['#e6194b', '#3cb44b', '#4363d8', '#f58231', '#911eb4',
                       '#42d4f4', '#f032e6', '#9a6324', '#469990', '#808000'];

function drawPianoRoll(canvas, song) {
  const tracks = song.tracks.map((track, index) => ({...track, index}))
                     .filter((track) => track.notes.length > 0);
  const pitched = tracks.filter((t) => t.channel !== 10).flatMap((t) => t.notes);
  const drums = tracks.filter((t) => t.channel === 10).flatMap((t) => t.notes);
  const low = Math.min(...pitched.map((n) => n.pitch), 60);
  const high = Math.max(...pitched.map((n) => n.pitch), 72);
  const drumLow = Math.min(...drums.map((n) => n.pitch), 35);
  const drumHigh = Math.max(...drums.map((n) => n.pitch), 35);
  const row = 3;
  const pitchedHeight = (high - low + 1) * row;
  const drumTop = pitchedHeight + 8;
  const height = drumTop + (drums.length ? (drumHigh - drumLow + 1) * row : 0);
  const width = canvas.parentElement.clientWidth || 900;
  const ratio = window.devicePixelRatio || 1;
  canvas.width = width * ratio;
  canvas.height = height * ratio;
  canvas.style.height = `${height}px`;
  const g = canvas.getContext('2d');
  g.scale(ratio, ratio);
  g.fillStyle = '#fbfbf8';
  g.fillRect(0, 0, width, height);
  const x = (tick) => tick / Math.max(song.endTick, 1) * width;
  drawBarLines(g, song, x, height);
  if (drums.length) {
    g.fillStyle = '#eeeae0';
    g.fillRect(0, drumTop - 4, width, height - drumTop + 4);
  }
  for (const track of tracks) {
    g.fillStyle = kTrackColours[track.index % kTrackColours.length];
    for (const n of track.notes) {
      const y = track.channel === 10 ? drumTop + (drumHigh - n.pitch) * row
                                     : (high - n.pitch) * row;
      g.fillRect(x(n.start), y, Math.max(x(n.end) - x(n.start), 1.5), row - 0.5);
    }
  }
  return tracks.map((t) => ({index: t.index, channel: t.channel,
                             colour: kTrackColours[t.index % kTrackColours.length]}));
}

function drawBarLines(g, song, x, height) {
  g.strokeStyle = '#ddd8cc';
  g.lineWidth = 1;
  for (const start of measureStarts(song)) {
    g.beginPath();
    g.moveTo(Math.round(x(start)) + 0.5, 0);
    g.lineTo(Math.round(x(start)) + 0.5, height);
    g.stroke();
  }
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
