// Reads a Standard MIDI File into what the pictures need: the notes and the
// first program of each track, the conductor track's texts and time
// signatures, the length. A track's notes are columns of typed arrays in
// the order they start (notes.start[i], notes.end[i], notes.pitch[i] in
// ticks and keys; notes.length of them), so that a long song's notes are a
// few buffers, handed from the converter's worker without copying; with
// them the lowest and highest key (low, high) and the longest note in
// ticks (longest).
'use strict';

function readMidi(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const text = (start, end) => String.fromCharCode(...bytes.subarray(start, end));
  if (bytes.length < 14 || text(0, 4) !== 'MThd') throw new Error('not a MIDI file');
  const trackCount = view.getUint16(10);
  const division = view.getUint16(12);
  const song = {division, tracks: [], texts: [], timeSignatures: [], endTick: 0};
  let pos = 8 + view.getUint32(4);
  for (let t = 0; t < trackCount && pos + 8 <= bytes.length; ++t) {
    if (text(pos, pos + 4) !== 'MTrk') break;
    const end = Math.min(bytes.length, pos + 8 + view.getUint32(pos + 4));
    song.tracks.push(readTrack(bytes, pos + 8, end, song));
    pos = end;
  }
  return song;
}

// Columns of numbers that grow as they are filled, without a boxed number
// per value.
function growingColumn(Type) {
  let values = new Type(1024);
  let length = 0;
  return {
    push(value) {
      if (length === values.length) {
        const larger = new Type(values.length * 2);
        larger.set(values);
        values = larger;
      }
      values[length++] = value;
    },
    set(i, value) {
      values[i] = value;
    },
    get length() {
      return length;
    },
    done: () => values.slice(0, length),
  };
}

function readTrack(bytes, pos, end, song) {
  const track = {channel: null};
  const starts = growingColumn(Float64Array);
  const ends = growingColumn(Float64Array);
  const pitches = growingColumn(Uint8Array);
  // The note sounding on each channel and key (channel * 128 + key), by its
  // index; -1 for none.
  const sounding = new Int32Array(17 * 128).fill(-1);
  let low = Infinity;
  let high = -Infinity;
  eachEvent(bytes, pos, end, (status, tick, at, next, data) => {
    if (status === 0xFF) {
      const type = bytes[at];
      const text = bytes.subarray(data, next);
      if (type === 0x01) song.texts.push({tick, text: String.fromCharCode(...text)});
      if (type === 0x58) song.timeSignatures.push({tick, numerator: text[0], denominator: 2 ** text[1]});
    } else if (status !== 0xF0 && status !== 0xF7) {
      const kind = status >> 4;
      const channel = (status & 15) + 1;
      const a = bytes[at] & 127;
      const b = kind === 0xC || kind === 0xD ? 0 : bytes[at + 1];
      const key = channel * 128 + a;
      if (kind === 0xC) track.program ??= a;
      if (kind === 0x9 && b > 0) {
        sounding[key] = starts.length;
        starts.push(tick);
        ends.push(tick);
        pitches.push(a);
        low = Math.min(low, a);
        high = Math.max(high, a);
        track.channel ??= channel;
      } else if ((kind === 0x8 || kind === 0x9) && sounding[key] >= 0) {
        ends.set(sounding[key], tick);
        sounding[key] = -1;
      }
    }
    song.endTick = Math.max(song.endTick, tick);
  });
  const notes = {length: starts.length, start: starts.done(), end: ends.done(), pitch: pitches.done(),
                 low, high, longest: 0};
  for (let i = 0; i < notes.length; ++i) notes.longest = Math.max(notes.longest, notes.end[i] - notes.start[i]);
  track.notes = notes;
  return track;
}
