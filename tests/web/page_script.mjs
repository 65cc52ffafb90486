// Loads scripts of the page (frontends/web/page) into a context of their
// own, for tests of their functions in node without a browser: the
// context's globals, with what the scripts declare.

import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

const pageFolder = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'frontends', 'web', 'page');

export function pageScripts(...names) {
  const context = vm.createContext({window: {}, performance, Blob});
  for (const name of names) vm.runInContext(fs.readFileSync(path.join(pageFolder, name), 'utf8'), context);
  return context;
}
