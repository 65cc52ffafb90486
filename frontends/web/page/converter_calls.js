// What the converter does with the module and its in-memory file system,
// one call per step of the page: files are written there, libraries built
// and installed, songs converted. It runs in the converter's worker
// (convert_worker.js). Every call is synchronous; bytes are handed back in
// arrays of their own, which the worker passes on without copying.
'use strict';

const kLibraryDir = '/lib';
const kPatternDir = '/patterns';
const kSongDir = '/songs';

// Progress comes in pieces by the thousand (a dot per pattern read): they
// go on to onProgress together, at most every kProgressMs and once more
// when flush() is called at the end of the run.
const kProgressMs = 50;

function gatheredProgress(onProgress) {
  let text = '';
  let sent = performance.now();
  const flush = () => {
    if (text) onProgress?.(text);
    text = '';
    sent = performance.now();
  };
  const add = (piece) => {
    text += piece;
    if (performance.now() - sent >= kProgressMs) flush();
  };
  return {add, flush};
}

// A result file as the page takes it: {name, blob}, and for the MIDI
// file, which the player reads, a copy of the bytes too (the run's bytes
// are the file system's own).
function resultFile({name, bytes}) {
  const midi = /\.MID$/i.test(name);
  const blob = new Blob([bytes], {type: midi ? 'audio/midi' : 'text/plain'});
  return midi ? {name, blob, bytes: bytes.slice()} : {name, blob};
}

function converterCalls(module) {
  const FS = module.FS;
  for (const dir of [kLibraryDir, kPatternDir, kSongDir]) FS.mkdir(dir);
  const entries = (dir) => FS.readdir(dir).filter((name) => name !== '.' && name !== '..');
  const exists = (path) => FS.analyzePath(path).exists;

  // Keeps one library per section: a new one replaces the old whatever the
  // letter case of either name.
  const installLibrary = (fromPath, name) => {
    for (const old of entries(kLibraryDir))
      if (old.toLowerCase() === name.toLowerCase()) FS.unlink(`${kLibraryDir}/${old}`);
    FS.rename(fromPath, `${kLibraryDir}/${name}`);
  };
  const lookInside = (json) => {
    try {
      return json ? JSON.parse(json) : null;
    } catch {
      return null;
    }
  };

  return {
    // The section names in order of kind, and the pitch class names from C.
    names: () => ({sections: module.sectionNames(), pitchNames: module.pitchNames()}),

    // Writes a dropped capture in a folder of its own, named by key, and
    // says which folder and the capture's kind: {dir, kind}, kind 'song',
    // 'patterns' or 'capture' (neither).
    stageCapture(key, name, bytes) {
      const dir = `${kPatternDir}/${key}`;
      FS.mkdir(dir);
      FS.writeFile(`${dir}/${name}`, bytes);
      const kind = module.captureKind(`${dir}/${name}`);
      return {dir, kind: kind === 'song' || kind === 'patterns' ? kind : 'capture'};
    },

    // Removes the folders the dropped captures were written to, with
    // whatever a failed library build left there.
    removeStaged(dirs) {
      FS.chdir('/');
      for (const dir of dirs) {
        if (!exists(dir)) continue;
        for (const name of entries(dir)) FS.unlink(`${dir}/${name}`);
        FS.rmdir(dir);
      }
    },

    addLibrary(name, bytes) {
      const path = `${kPatternDir}/${name}`;
      FS.writeFile(path, bytes);
      installLibrary(path, name);
    },

    // Builds the library of the all-pattern capture staged in dir: the
    // run's report, with the library's name as its result.
    buildLibrary(dir, name) {
      FS.chdir(dir);
      const report = module.buildLibrary(name.replace(/\.[^.]*$/, ''), null);
      FS.unlink(`${dir}/${name}`);
      const library = report.status === 0 ? report.results[0].name : null;
      if (library) installLibrary(`${dir}/${library}`, library);
      FS.chdir('/');
      const {status, errorNumber, captureKind, progress, warnings} = report;
      return {status, errorNumber, captureKind, progress, warnings, library};
    },

    // The loaded libraries: [{file, info}], info their look inside (null
    // when one cannot be read).
    libraries: () => entries(kLibraryDir).map((file) => ({
      file, info: lookInside(module.libraryInfo(`${kLibraryDir}/${file}`))})),

    // Moves the capture name staged in stagedDir into the folder of song
    // number, and gives that folder.
    addSong(stagedDir, name, number) {
      const dir = `${kSongDir}/${number}`;
      if (!exists(dir)) FS.mkdir(dir);
      FS.rename(`${stagedDir}/${name}`, `${dir}/${name}`);
      return dir;
    },

    // Converts the song capture dir/name afresh (earlier results and
    // leftovers are removed first), inside its folder, so that messages
    // name the files as the user knows them. The run's report, its summary
    // read and its results as resultFile gives them.
    convertSong(dir, name, onProgress) {
      for (const file of entries(dir)) if (file !== name) FS.unlink(`${dir}/${file}`);
      FS.chdir(dir);
      const started = performance.now();
      const progress = gatheredProgress(onProgress);
      const report = module.convertSong(name.replace(/\.[^.]*$/, ''), kLibraryDir, '', progress.add);
      progress.flush();
      FS.chdir('/');
      const converted = performance.now();
      report.summary = lookInside(report.summary);
      report.results = report.results.map(resultFile);
      return {report, ms: {convert: converted - started, results: performance.now() - converted}};
    },

    // The notes of the MIDI file that converting dir/name made, as
    // midi_reader.js reads them, or {error} when it cannot be read.
    songNotes(dir, name) {
      try {
        return readMidi(FS.readFile(`${dir}/${name.replace(/\.[^.]*$/, '')}.MID`));
      } catch (error) {
        return {error: error.message};
      }
    },

    // The libraries named (those the page built) that are still loaded:
    // [{name, bytes}].
    builtLibraries: (names) => names.filter((name) => exists(`${kLibraryDir}/${name}`))
        .map((name) => ({name, bytes: FS.readFile(`${kLibraryDir}/${name}`)})),

    // The song capture at path and the loaded libraries, for the lead sheet
    // writers' own module: {capture, libraries: [{name, bytes}]}.
    songFiles: (path) => ({
      capture: FS.readFile(path),
      libraries: entries(kLibraryDir).map((name) => ({name, bytes: FS.readFile(`${kLibraryDir}/${name}`)})),
    }),

    // The MIDI file for DAWs of the song capture dir/name, or null when it
    // cannot be made.
    convertForDaws(dir, name) {
      const out = `/tmp/daw${dir.replace(/\//g, '-')}`;
      if (!exists(out)) FS.mkdir(out);
      const stem = name.replace(/\.[^.]*$/, '');
      if (!module.convertForDaws(`${dir}/${name}`, kLibraryDir, `${out}/${stem}`, false)) return null;
      return FS.readFile(`${out}/${stem}.MID`);
    },
  };
}
