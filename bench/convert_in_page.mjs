// Converts the song of a folder (SONG.EX and the pattern libraries beside
// it) with the page's module in its in-memory file system, as the page
// does, and prints one line: the seconds the conversion took inside the
// module and the module's memory afterwards (it only grows, so this is its
// peak). Exits with the conversion's exit status.
//
//   node bench/convert_in_page.mjs MODULE DIR     MODULE: the built vortan.js

import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const [modulePath, dir] = process.argv.slice(2);
const createModule = createRequire(import.meta.url)(path.resolve(modulePath));
const module = await createModule();
module.FS.mkdir('/song');
module.FS.chdir('/song');
for (const name of fs.readdirSync(dir)) module.FS.writeFile(name, fs.readFileSync(path.join(dir, name)));
const start = performance.now();
const report = module.convertSong('SONG', '', '', null);
const seconds = (performance.now() - start) / 1000;
const megabytes = module.HEAP8.length / 2 ** 20;
console.log(`in module ${seconds.toFixed(2)} s, module memory ${megabytes.toFixed(0)} MB`);
process.exitCode = report.status;
