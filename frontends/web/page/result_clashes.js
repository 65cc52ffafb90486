// Two files of one drop whose results would have one name: a song capture
// gives STEM.MID and STEM.SLG, an all-pattern capture or a library file
// gives the library STEM.$LB. Names are compared without letter case, as
// the page keeps libraries and as many disks keep downloads.
'use strict';

// The results of a dropped file of kind 'song', 'patterns' or 'library';
// null for other files.
function resultsOf(name, kind) {
  const stem = name.replace(/\.[^.]*$/, '');
  if (kind === 'song') return {key: `song ${stem.toLowerCase()}`, names: `${stem}.MID and ${stem}.SLG`};
  if (kind === 'patterns' || kind === 'library')
    return {key: `library ${stem.toLowerCase()}`, names: `the library ${stem}.$LB`};
  return null;
}

// The message for the first two files ({name, kind}) that would give the
// same results, or null when every file gives its own.
function resultClash(files) {
  const first = new Map();
  for (const file of files) {
    const results = resultsOf(file.name, file.kind);
    if (!results) continue;
    const earlier = first.get(results.key);
    if (!earlier) {
      first.set(results.key, file);
      continue;
    }
    const both = earlier.name === file.name ? `Two files named ${file.name}`
                                            : `${earlier.name} and ${file.name}`;
    return `${both} would both give ${results.names}, so nothing of this drop was read.`;
  }
  return null;
}
