// The files of a zip file as Python's zipfile reads them: {name: bytes}.

import {execFileSync} from 'node:child_process';

export function zipEntries(zipPath) {
  const script = 'import base64, json, sys, zipfile\n' +
      'z = zipfile.ZipFile(sys.argv[1])\n' +
      'print(json.dumps({n: base64.b64encode(z.read(n)).decode() for n in z.namelist()}))';
  const entries = JSON.parse(execFileSync('python3', ['-c', script, zipPath], {encoding: 'utf8'}));
  return Object.fromEntries(Object.entries(entries).map(([name, text]) => [name, Buffer.from(text, 'base64')]));
}
