// Loads scripts of the page (frontends/web/page) into a context of their
// own, for tests of their functions in node without a browser: the
// context's globals, with what the scripts declare.

import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

const pageFolder = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'frontends', 'web', 'page');

export function pageScripts(...names) {
  return pageScriptsWith({}, ...names);
}

// The same with globals given in place of the context's own (Blob, ...).
export function pageScriptsWith(globals, ...names) {
  const context = vm.createContext({window: {}, performance, Blob, ...globals});
  for (const name of names) vm.runInContext(fs.readFileSync(path.join(pageFolder, name), 'utf8'), context);
  return context;
}
