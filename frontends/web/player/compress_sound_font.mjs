// Writes a sound font with its samples compressed (SF3, Ogg Vorbis): the
// page's General MIDI font at a third of its size. Each sample goes through
// Debian's oggenc, with a fixed stream number so that a build gives the
// same file every time.
//
//   node compress_sound_font.mjs IN.sf2 OUT.sf3 [QUALITY]

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';

import {SoundBankLoader} from 'spessasynth_core';

const [input, output, quality = '4'] = process.argv.slice(2);

// One mono sample (floats from -1 to 1) as an Ogg Vorbis stream.
async function oggVorbis(samples, sampleRate) {
  const pcm = Buffer.alloc(samples.length * 2);
  samples.forEach((s, i) => pcm.writeInt16LE(Math.round(Math.max(-1, Math.min(1, s)) * 32767), i * 2));
  const encoded = spawnSync('oggenc', ['-Q', '-r', '-B', '16', '-C', '1', '-R', String(sampleRate),
                                       '-q', quality, '-s', '1', '-o', '-', '-'],
                            {input: pcm, maxBuffer: 1 << 30});
  if (encoded.error || encoded.status !== 0)
    throw new Error(`oggenc failed: ${encoded.error?.message ?? encoded.stderr.toString()}`);
  return new Uint8Array(encoded.stdout);
}

const bytes = fs.readFileSync(input);
const bank = SoundBankLoader.fromArrayBuffer(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
await bank.setSampleFormat({format: 'compressed', compressionFunction: oggVorbis});
const temporary = `${output}.tmp`;
fs.writeFileSync(temporary, Buffer.from(bank.writeSF2()));
fs.renameSync(temporary, output);
