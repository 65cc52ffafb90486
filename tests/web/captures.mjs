// Song captures built by the tests: the same layout as the captures of the
// C++ test support (16-byte capture header, 40-byte song header, six skipped
// bytes, data blocks of 525 bytes carrying 256 image bytes as hexadecimal
// text from block byte 12, then a closing byte).

export const kFirstBlockOffset = 62;
const kBlockSize = 525;
const kBlockTextOffset = 12;
const kBlockPayloadBytes = 256;

function hex(byte) {
  return byte.toString(16).toUpperCase().padStart(2, '0');
}

// The 40-byte song header: name, programs, volumes, pans, tempo (two hex
// characters), start pattern and start section.
function songHeader({name = 'WEBTEST', tempo = '78', startSection = 1}) {
  const bytes = Buffer.alloc(40);
  Buffer.from(name.padEnd(8, ' ').slice(0, 8), 'latin1').copy(bytes, 1);
  bytes.fill(100, 17, 25);  // track and part volumes
  bytes.fill(8, 25, 33);    // pans, centre
  Buffer.from(tempo, 'latin1').copy(bytes, 33);
  bytes[37] = startSection;
  return bytes;
}

export function dataBlocks(image) {
  const parts = [];
  for (let start = 0; start < image.length; start += kBlockPayloadBytes) {
    let text = '';
    for (let i = start; i < start + kBlockPayloadBytes; ++i)
      text += hex(i < image.length ? image[i] : 0);
    parts.push(Buffer.from([4, 0]), Buffer.from(' '.repeat(10), 'latin1'),
               Buffer.from(text, 'latin1'), Buffer.from('\r', 'latin1'));
  }
  parts.push(Buffer.from([0]));
  return Buffer.concat(parts);
}

export function songCapture(image, header = {}) {
  return Buffer.concat([
    Buffer.alloc(15), Buffer.from('Q', 'latin1'), songHeader(header),
    Buffer.alloc(6), dataBlocks(image)
  ]);
}

// The song image carried by a song capture's data blocks.
export function songImage(capture) {
  const image = [];
  for (let block = kFirstBlockOffset; block + kBlockSize <= capture.length &&
       capture[block] === 4; block += kBlockSize) {
    const text = capture.subarray(block + kBlockTextOffset,
                                  block + kBlockTextOffset + 512);
    for (let i = 0; i < 512; i += 2)
      image.push(parseInt(text.toString('latin1', i, i + 2), 16));
  }
  return Buffer.from(image);
}

// A small deterministic generator, so every run tests the same songs.
export function random(seed) {
  let state = seed >>> 0 || 1;
  return (limit) => {
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    return state % limit;
  };
}

// A song image of up to four recorded tracks of random events: notes,
// waits, program, control and pitch-bend changes, and the odd stray byte.
export function recordedTracksImage(next) {
  const image = [];
  const tracks = 1 + next(4);
  for (let track = 0; track < tracks; ++track) {
    image.push(0xF0, track);
    const events = next(60);
    for (let i = 0; i < events; ++i) {
      const kind = next(10);
      if (kind < 4) image.push(0xD0 + next(2), next(128), 36 + next(48), 1 + next(127));
      else if (kind < 6) image.push(0xC0 + next(16), 36 + next(48), 1 + next(127));
      else if (kind < 7) image.push(0xA0 + next(2), next(128));
      else if (kind < 8) image.push(0x80 + next(32));
      else if (kind < 9) image.push(0xFC, 0x80 + next(128));
      else image.push(next(2) ? 0xFB : 0xFE, next(128), 0x80 + next(128));
    }
    image.push(0xF2);
  }
  return Buffer.from(image);
}

// The image with a few bytes changed at random (never the first two).
export function mutated(image, next, count) {
  const copy = Buffer.from(image);
  for (let i = 0; i < count; ++i) copy[2 + next(copy.length - 2)] = next(256);
  return copy;
}

// The capture with its song image replaced, its headers kept.
export function withImage(capture, image) {
  return Buffer.concat([capture.subarray(0, kFirstBlockOffset), dataBlocks(image)]);
}
