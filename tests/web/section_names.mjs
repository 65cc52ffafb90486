// The section names as the native build lists them: VORTAN_SECTION_NAMES is
// its section-names.txt, one name a line.

import assert from 'node:assert/strict';
import fs from 'node:fs';

const file = process.env.VORTAN_SECTION_NAMES;
assert.ok(file, 'VORTAN_SECTION_NAMES is not set');
export const sections = fs.readFileSync(file, 'utf8').trim().split('\n');
