// A SoundFont 2 file built by the tests: one preset (bank 0, program 0)
// whose one instrument plays a looped sine wave at its root key on every
// key, so whatever plays through it sounds as pure tones.

function chunk(id, body) {
  const header = Buffer.alloc(8);
  header.write(id, 0, 'latin1');
  header.writeUInt32LE(body.length, 4);
  return Buffer.concat([header, body, body.length % 2 ? Buffer.alloc(1) : Buffer.alloc(0)]);
}

function list(type, chunks) {
  return chunk('LIST', Buffer.concat([Buffer.from(type, 'latin1'), ...chunks]));
}

function name20(text) {
  const b = Buffer.alloc(20);
  b.write(text, 0, 'latin1');
  return b;
}

function records(size, fill) {
  return fill.map((write) => {
    const b = Buffer.alloc(size);
    write(b);
    return b;
  });
}

export function sineSoundFont(title = 'Sine test') {
  const sampleRate = 44100;
  const period = 100;  // 441 Hz at the root key
  const loops = 40;
  const samples = Buffer.alloc(2 * (period * loops + 46));
  for (let i = 0; i < period * loops; ++i)
    samples.writeInt16LE(Math.round(20000 * Math.sin(2 * Math.PI * i / period)), 2 * i);
  const end = period * loops;
  const info = list('INFO', [
    chunk('ifil', Buffer.from([2, 0, 1, 0])),
    chunk('isng', Buffer.from('EMU8000\0', 'latin1')),
    chunk('INAM', Buffer.from(`${title}\0`, 'latin1')),
  ]);
  const sdta = list('sdta', [chunk('smpl', samples)]);
  const gen = (oper, amount) => (b) => { b.writeUInt16LE(oper, 0); b.writeInt16LE(amount, 2); };
  const pdta = list('pdta', [
    chunk('phdr', Buffer.concat(records(38, [
      (b) => { name20('Sine').copy(b); b.writeUInt16LE(0, 20); b.writeUInt16LE(0, 22); b.writeUInt16LE(0, 24); },
      (b) => { name20('EOP').copy(b); b.writeUInt16LE(1, 24); },
    ]))),
    chunk('pbag', Buffer.concat(records(4, [(b) => {}, (b) => b.writeUInt16LE(1, 0)]))),
    chunk('pmod', Buffer.alloc(10)),
    chunk('pgen', Buffer.concat(records(4, [gen(41, 0), gen(0, 0)]))),
    chunk('inst', Buffer.concat(records(22, [
      (b) => name20('Sine').copy(b),
      (b) => { name20('EOI').copy(b); b.writeUInt16LE(1, 20); },
    ]))),
    chunk('ibag', Buffer.concat(records(4, [(b) => {}, (b) => b.writeUInt16LE(2, 0)]))),
    chunk('imod', Buffer.alloc(10)),
    // Loop continuously (54 = 1), then the sample (53), which comes last.
    chunk('igen', Buffer.concat(records(4, [gen(54, 1), gen(53, 0), gen(0, 0)]))),
    chunk('shdr', Buffer.concat(records(46, [
      (b) => {
        name20('Sine').copy(b);
        b.writeUInt32LE(0, 20); b.writeUInt32LE(end, 24);
        b.writeUInt32LE(period, 28); b.writeUInt32LE(end - period, 32);
        b.writeUInt32LE(sampleRate, 36); b.writeUInt8(69, 40); b.writeUInt16LE(1, 44);
      },
      (b) => name20('EOS').copy(b),
    ]))),
  ]);
  const body = Buffer.concat([Buffer.from('sfbk', 'latin1'), info, sdta, pdta]);
  return chunk('RIFF', body);
}

// Drops the sine font as SINE.SF2 on the page and waits until the card of
// the song stem.EX names it as the font in use.
export async function dropSineFont(page, stem = 'DEMO') {
  await page.locator('#drop input[type=file]').setInputFiles(
      [{name: 'SINE.SF2', mimeType: 'application/octet-stream', buffer: sineSoundFont()}]);
  await page.waitForFunction((song) => document.querySelector(`[data-song="${song}"] .sound-font-name`)
                                           .textContent === 'SINE.SF2', `${stem}.EX`);
}
