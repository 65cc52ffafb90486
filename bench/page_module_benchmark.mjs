// The page's module against the native core on one song, in the same run:
// rounds of conversions by the module in this process (its in-memory file
// system holding the song and its libraries) take turns with rounds of
// conversions by the native core in its own process (conversion_benchmark
// --time-folder), each conversion timed inside its process. Prints the
// median and range of each side's milliseconds and the ratio of the medians,
// round by round and over all rounds.
//
//   node bench/page_module_benchmark.mjs MODULE CONVERSION_BENCHMARK DIR [ROUNDS] [PER_ROUND]
//
// MODULE: the page's vortan.js; DIR: a song folder (SONG.EX and its
// libraries), e.g. made by `comparison_inputs song DIR 999 20 20000` (the
// maximal song).

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const [modulePath, nativeBenchmark, dir, roundsArg, perRoundArg] = process.argv.slice(2);
if (!dir) {
  console.error('usage: page_module_benchmark.mjs MODULE CONVERSION_BENCHMARK DIR [ROUNDS] [PER_ROUND]');
  process.exit(2);
}
const rounds = Number(roundsArg ?? 5);
const perRound = Number(perRoundArg ?? 5);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
};
const figures = (values) =>
  `median ${median(values).toFixed(2)} ms (${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)})`;

const module = await createRequire(import.meta.url)(path.resolve(modulePath))({print() {}, printErr() {}});
const {FS} = module;
FS.mkdir('/song');
for (const name of fs.readdirSync(dir)) FS.writeFile(`/song/${name}`, fs.readFileSync(path.join(dir, name)));
FS.chdir('/song');

function moduleRound() {
  const times = {conversion: [], call: []};
  for (let i = 0; i < perRound; ++i) {
    for (const name of ['SONG.MID', 'SONG.SLG']) if (FS.analyzePath(name).exists) FS.unlink(name);
    let first = null;
    let complete = null;
    const onProgress = (text) => {
      const now = performance.now();
      first ??= now;
      if (text.startsWith('Complete!')) complete = now;
    };
    const start = performance.now();
    const report = module.convertSong('SONG', '.', '', onProgress);
    times.call.push(performance.now() - start);
    if (report.status !== 0 || complete === null)
      throw new Error(`the module's conversion failed: ${report.warnings}`);
    times.conversion.push(complete - first);
  }
  return times;
}

function nativeRound() {
  const run = spawnSync(nativeBenchmark, ['--time-folder', path.resolve(dir), String(perRound)],
                        {encoding: 'utf8'});
  if (run.status !== 0) throw new Error(`the native conversion failed: ${run.stderr}`);
  return run.stdout.trim().split('\n').map(Number);
}

const line = (label, inModule, native) =>
  `${label}: module conversion ${figures(inModule.conversion)}, native ${figures(native)}, ` +
  `ratio ${(median(inModule.conversion) / median(native)).toFixed(2)}; ` +
  `whole call ${figures(inModule.call)}, ratio ${(median(inModule.call) / median(native)).toFixed(2)}`;

moduleRound();  // warms the module's code and memory
const all = {module: {conversion: [], call: []}, native: []};
for (let round = 1; round <= rounds; ++round) {
  const native = nativeRound();
  const inModule = moduleRound();
  all.native.push(...native);
  all.module.conversion.push(...inModule.conversion);
  all.module.call.push(...inModule.call);
  console.log(line(`round ${round}`, inModule, native));
}
console.log(line(`all ${rounds} x ${perRound}`, all.module, all.native));
