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

// The browser keeps a Blob's data only up to a limit of its own (about
// 2 GB where it may not page it to disk); past it the Blob is made all the
// same, but cannot be read. Resolves to an Error that says so, or null.
async function unreadable(blob, fileBytes) {
  try {
    await blob.slice(blob.size - 1).arrayBuffer();
    return null;
  } catch {
    const gb = (bytes) => (bytes / 2 ** 30).toFixed(1);
    return new Error(`the browser could not keep more than ${gb(blob.size)} GB of the song's ` +
                     `${gb(fileBytes)} GB WAV file; vort render makes it on the command line`);
  }
}

// The WAV file of frames stereo frames at sampleRate: add(left, right,
// count) converts the next count frames (floats, full scale at 1), and
// throws once the browser no longer keeps what was written; file()
// resolves to the Blob once every frame is in.
function wavWriter(frames, sampleRate) {
  const fileBytes = 44 + 4 * frames;
  let written = 0;
  let blob = new Blob([wavHeader(frames, sampleRate)]);
  let pieces = [];
  let failed = null;  // what unreadable() found of the Blob so far
  return {
    add(left, right, count) {
      if (failed) throw failed;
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
        unreadable(blob, fileBytes).then((error) => { failed ??= error; });
      }
    },
    async file() {
      if (written !== frames) throw new Error(`the WAV file has ${written} of its ${frames} frames`);
      const file = new Blob([blob, ...pieces], {type: 'audio/wav'});
      const error = failed ?? await unreadable(file, fileBytes);
      if (error) throw error;
      return file;
    },
  };
}
