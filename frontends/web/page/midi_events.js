// The events of a Standard MIDI File, walked where they are in its bytes,
// and the part of a song that one render worker plays: the converter's
// worker reads songs with them (midi_reader.js), the page's render and its
// workers cut them into parts.
'use strict';

// Calls visit(track, pos, end) for every track chunk of the MIDI file
// bytes, its events from pos to end.
function eachTrack(bytes, visit) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
  let pos = 14;
  while (pos + 8 <= bytes.length) {
    const end = Math.min(bytes.length, pos + 8 + view.getUint32(pos + 4));
    if (String.fromCharCode(...bytes.subarray(pos, pos + 4)) === 'MTrk') visit(pos, pos + 8, end);
    pos = end;
  }
}

// Calls visit(status, tick, pos, next, data) for every event of the
// track's events from pos to end: pos where its bytes after the status
// begin, data where a meta or sysex event's data does (after its length;
// pos for the others), next where the next event's delta time does.
function eachEvent(bytes, pos, end, visit) {
  let status = 0;
  let tick = 0;
  const varLength = () => {
    let value = 0;
    for (let i = 0; i < 4 && pos < end; ++i) {
      const b = bytes[pos++];
      value = value * 128 + (b & 127);
      if (b < 128) break;
    }
    return value;
  };
  while (pos < end) {
    tick += varLength();
    if (bytes[pos] >= 0x80) status = bytes[pos++];
    const at = pos;
    let data = pos;
    if (status === 0xFF) ++pos;
    if (status === 0xFF || status === 0xF0 || status === 0xF7) {
      // A length is read before it is added: pos += varLength() would add
      // it to pos as it was before the length's own bytes.
      const length = varLength();
      data = pos;
      pos += length;
    } else {
      pos += status >> 4 === 0xC || status >> 4 === 0xD ? 1 : 2;
    }
    visit(status, tick, at, Math.min(pos, end), data);
  }
}

// Calls visit(pos, kind, channel, tick) for every note-on (kind 0x9) and
// note-off (0x8) of the MIDI file bytes, pos where its key is (its
// velocity follows).
function eachNote(bytes, visit) {
  eachTrack(bytes, (chunk, pos, end) => eachEvent(bytes, pos, end, (status, tick, at) => {
    const kind = status >> 4;
    if (kind === 0x8 || kind === 0x9) visit(at, kind, (status & 15) + 1, tick);
  }));
}

// What a note belongs to when a song is rendered in parts: the notes of a
// key of a channel sound on their own (a new one on the same key may end
// the one before), a drum kit's keys only together (a closed hi-hat stops
// an open one).
function voiceOf(channel, key) {
  return channel === 10 ? 'drums' : `${channel} ${key}`;
}

// The MIDI file bytes with only the notes of voices: the other notes are
// left out, so that a worker reads a part of a long song's notes and not
// all of them, but for each track's first note-on and last channel event,
// kept silent: the synthesiser finds where the song starts and ends, and
// the channels each track plays on, as in the whole song.
function partOfSong(bytes, voices) {
  const chunks = [bytes.subarray(0, 14)];
  let last = 14;
  eachTrack(bytes, (chunk, pos, end) => {
    chunks.push(bytes.subarray(last, chunk), partOfTrack(bytes, pos, end, voices));
    last = end;
  });
  chunks.push(bytes.subarray(last));
  const out = new Uint8Array(chunks.reduce((sum, c) => sum + c.length, 0));
  chunks.reduce((at, c) => (out.set(c, at), at + c.length), 0);
  return out;
}

// The track chunk of the events from pos to end with only the notes of
// voices (and the two events partOfSong keeps).
function partOfTrack(bytes, pos, end, voices) {
  let first = -1;
  let lastChannelEvent = -1;
  let count = 0;
  eachEvent(bytes, pos, end, (status) => {
    if (first < 0 && status >> 4 === 0x9) first = count;
    if (status < 0xF0) lastChannelEvent = count;
    ++count;
  });
  // Each event kept takes its status byte again, and no delta grows by
  // more than the events left out before it.
  const out = new Uint8Array(8 + 2 * (end - pos));
  let size = 8;
  let written = 0;  // the tick of the last event written
  let index = 0;
  eachEvent(bytes, pos, end, (status, tick, at, next) => {
    const i = index++;
    const kind = status >> 4;
    const heard = (kind !== 0x8 && kind !== 0x9) || voices.has(voiceOf((status & 15) + 1, bytes[at]));
    if (!heard && i !== first && i !== lastChannelEvent) return;
    const delta = tick - written;
    written = tick;
    for (let shift = 21; shift > 0; shift -= 7)
      if (delta >= 2 ** shift) out[size++] = ((delta >> shift) & 127) | 128;
    out[size++] = delta & 127;
    out[size++] = status;
    out.set(bytes.subarray(at, next), size);
    if (!heard && kind === 0x9) out[size + 1] = 0;
    size += next - at;
  });
  out.set([0x4D, 0x54, 0x72, 0x6B], 0);
  new DataView(out.buffer).setUint32(4, size - 8);
  return out.subarray(0, size);
}
