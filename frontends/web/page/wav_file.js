// A WAV file of 16-bit PCM stereo samples, written as they are made: the
// file is a Blob of the pieces converted so far, so a long song never
// needs its whole mix, nor the whole file, in the worker's memory.
'use strict';

// How many converted pieces are kept before they go into the Blob.
const kPiecesPerBlob = 64;
// The most sample bytes a WAV file can say it holds (its sizes are 32-bit).
const kMostWavDataBytes = 0xFFFFFFFF - 36;

function wavHeader(frames, sampleRate) {
  const channels = 2;
  const dataBytes = frames * channels * 2;
  if (dataBytes > kMostWavDataBytes) {
    const time = (bytes) => {
      const seconds = Math.floor(bytes / (sampleRate * channels * 2));
      const two = (n) => String(n).padStart(2, '0');
      return `${Math.floor(seconds / 3600)}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)}`;
    };
    throw new Error(`the song lasts ${time(dataBytes)} at this tempo, and a WAV file holds at most ` +
                    `${time(kMostWavDataBytes)} of sound`);
  }
  const view = new DataView(new ArrayBuffer(44));
  const text = (offset, s) => [...s].forEach((c, i) => view.setUint8(offset + i, c.charCodeAt(0)));
  text(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  text(8, 'WAVE');
  text(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);  // PCM
  view.setUint16(22, channels, true);
  view.setUint32(24, sampleRate, true);
  view.setUint32(28, sampleRate * channels * 2, true);
  view.setUint16(32, channels * 2, true);
  view.setUint16(34, 16, true);
  text(36, 'data');
  view.setUint32(40, dataBytes, true);
  return view.buffer;
}

// The WAV file of frames stereo frames at sampleRate: add(left, right,
// count) converts the next count frames (floats, full scale at 1), file()
// gives the Blob once every frame is in.
function wavWriter(frames, sampleRate) {
  let written = 0;
  let blob = new Blob([wavHeader(frames, sampleRate)]);
  let pieces = [];
  return {
    add(left, right, count) {
      const view = new DataView(new ArrayBuffer(count * 4));
      for (let i = 0; i < count; ++i) {
        // Clipped at full scale, rounded to the nearest step.
        const l = Math.max(-1, Math.min(1, left[i]));
        const r = Math.max(-1, Math.min(1, right[i]));
        view.setInt16(4 * i, Math.round(l < 0 ? l * 0x8000 : l * 0x7FFF), true);
        view.setInt16(4 * i + 2, Math.round(r < 0 ? r * 0x8000 : r * 0x7FFF), true);
      }
      pieces.push(view.buffer);
      written += count;
      if (pieces.length >= kPiecesPerBlob) {
        blob = new Blob([blob, ...pieces]);
        pieces = [];
      }
    },
    file() {
      if (written !== frames) throw new Error(`the WAV file has ${written} of its ${frames} frames`);
      return new Blob([blob, ...pieces], {type: 'audio/wav'});
    },
  };
}
