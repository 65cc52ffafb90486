// The synthesiser's modules, started from blob: URLs of their sources
// (string constants of synth_source.js, made by the build): a page opened
// from disk may import no module from a file, but may from a blob. A
// module's import of another by package name is pointed at that one's blob.
// Used by the page and by its render workers.
'use strict';

function synthModuleUrl(source) {
  return URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
}

// source with its import of the package name taken from url instead.
function importingFrom(source, name, url) {
  const from = `from "${name}"`;
  if (!source.includes(from)) throw new Error(`the synthesiser's modules do not fit together (${name})`);
  return source.replace(from, () => `from "${url}"`);
}

// The blob: URL of the synthesiser's core (spessasynth_core), with the Ogg
// Vorbis decoder of SF3 samples it imports.
function synthCoreUrl() {
  return synthModuleUrl(importingFrom(kSynthCore, 'stb-vorbis', synthModuleUrl(kSynthVorbis)));
}
