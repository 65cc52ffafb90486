// The page: takes dropped or chosen files, builds pattern libraries from
// all-pattern captures, converts each song capture with the WebAssembly
// build of the converter and shows what came out. Files stay in the
// module's in-memory file system; nothing is sent anywhere.
'use strict';

const kLibraryDir = '/lib';
const kPatternDir = '/patterns';
const kSongDir = '/songs';

const page = {
  module: null,
  sections: [],  // the section names, from the module, in order of kind
  songs: new Map(),  // capture file name -> {name, dir, stem, element, urls}
  timings: {ready: null, conversions: []},
};
window.vortanTimings = page.timings;

const $ = (selector, root = document) => root.querySelector(selector);

function stemOf(name) {
  return name.replace(/\.[^.]*$/, '');
}
function extensionOf(name) {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot).toUpperCase();
}

function message(kind, text, todo) {
  const p = document.createElement('p');
  p.className = `message ${kind}`;
  p.textContent = text;
  if (todo) {
    const span = document.createElement('span');
    span.className = 'todo';
    span.textContent = todo;
    p.append(span);
  }
  return p;
}

// ---- pattern libraries

function sectionOf(name) {
  return page.sections.find((s) => s.toLowerCase() === stemOf(name).toLowerCase()) ?? null;
}

function showLibraries() {
  const present = new Set(page.module.FS.readdir(kLibraryDir).map((n) => sectionOf(n)));
  $('#libraries').replaceChildren(...page.sections.map((section) => {
    const li = document.createElement('li');
    li.textContent = section;
    li.className = `section-${section}` + (present.has(section) ? ' loaded' : '');
    li.title = present.has(section) ? patternList(section) : `no ${section} library yet`;
    return li;
  }));
}

// The patterns of a loaded library, one per line, for the chip's tooltip.
function patternList(section) {
  const file = page.module.FS.readdir(kLibraryDir).find((n) => sectionOf(n) === section);
  const info = lookInside(page.module.libraryInfo(`${kLibraryDir}/${file}`));
  if (!info) return `${file} cannot be read`;
  return [`${file}: ${info.patterns.length} patterns`, ...info.patterns.map((p) =>
      `${p.number} ${p.name.trimEnd()} (${p.timeSignature.join('/')}, ${p.bars} bar${p.bars === 1 ? '' : 's'})`)]
      .join('\n');
}

// Keeps one library per section: a new one replaces the old whatever the
// letter case of either name.
function installLibrary(fromPath, name) {
  const FS = page.module.FS;
  for (const old of FS.readdir(kLibraryDir))
    if (old.toLowerCase() === name.toLowerCase()) FS.unlink(`${kLibraryDir}/${old}`);
  FS.rename(fromPath, `${kLibraryDir}/${name}`);
}

function addLibraryFile(file, bytes, notes) {
  const path = `${kPatternDir}/${file.name}`;
  page.module.FS.writeFile(path, bytes);
  installLibrary(path, file.name);
  if (!sectionOf(file.name))
    notes.push(message('warning', `${file.name}: not named after a section, so no song uses it.`,
                       `Rename it to the section it holds: ${page.sections.map((s) => s + '.$LB').join(', ')}.`));
}

// Builds a library from the all-pattern capture written at capturePath.
function buildLibrary(file, capturePath, notes, built) {
  const FS = page.module.FS;
  const stem = stemOf(file.name);
  FS.chdir(kPatternDir);
  const report = page.module.buildLibrary(stem, null);
  FS.unlink(capturePath);
  if (report.status === 0) {
    const library = report.results[0].name;
    installLibrary(`${kPatternDir}/${library}`, library);
    built.push(library);
    if (!sectionOf(file.name))
      notes.push(message('warning', `${file.name}: not named after a section, so no song uses its library.`,
                         `Rename the capture to the section it was saved from (${page.sections.map((s) => s + '.EX').join(', ')}) and drop it again.`));
  } else {
    const text = (report.progress + report.warnings).trim() || `status ${report.status}`;
    notes.push(message('error', `${file.name}: no library built. ${text}`, errorAdvice(report, 'patterns')));
  }
}

// ---- songs

// Error numbers of a run that ran out of room for its files.
const kNoRoomErrors = [101, 3, 4, 5];
const kReadFailure = 100;

// What the user can do about a run that failed; expectedKind is the kind
// of capture the run reads ('song' or 'patterns').
function errorAdvice(report, expectedKind) {
  if (report.errorNumber === kReadFailure)
    return 'The file ends too early: it was cut short while it was received or saved. ' +
           'Send the dump from the sequencer again and let the transfer finish.';
  if (report.captureKind !== expectedKind && expectedKind === 'song')
    return 'This file holds no song. Send the song from the sequencer as a song dump, ' +
           'or, if it is an all-pattern dump, name it after its section.';
  if (report.captureKind !== expectedKind)
    return 'This file is not an all-pattern dump. Drop song captures as they are; ' +
           'libraries come from the sequencer\'s all-pattern dump.';
  if (kNoRoomErrors.includes(report.errorNumber))
    return 'The page ran out of room for the results. Reload the page and try again with fewer files.';
  return 'The file is damaged. Capture the dump again.';
}

function songElement(name) {
  const element = $('#song-template').content.firstElementChild.cloneNode(true);
  $('h3', element).textContent = name;
  $('#songs').append(element);
  return element;
}

// Moves the song capture written at capturePath into the song's folder.
function addSongFile(file, capturePath) {
  const FS = page.module.FS;
  let song = page.songs.get(file.name);
  if (!song) {
    const dir = `${kSongDir}/${page.songs.size + 1}`;
    FS.mkdir(dir);
    song = {name: file.name, dir, stem: stemOf(file.name), element: songElement(file.name), urls: []};
    page.songs.set(file.name, song);
  }
  FS.rename(capturePath, `${song.dir}/${file.name}`);
  return song;
}

// Converts one song afresh: earlier results and leftovers are removed first.
function convert(song) {
  const FS = page.module.FS;
  for (const name of FS.readdir(song.dir))
    if (name !== '.' && name !== '..' && name !== song.name) FS.unlink(`${song.dir}/${name}`);
  song.urls.forEach((url) => URL.revokeObjectURL(url));
  song.urls = [];

  const consoleElement = $('#console');
  consoleElement.textContent = '';
  const started = performance.now();
  // Run inside the song's folder, so that messages name the files as the
  // user knows them.
  FS.chdir(song.dir);
  const report = page.module.convertSong(song.stem, kLibraryDir, '',
                                         (text) => consoleElement.append(text));
  page.timings.conversions.push({name: song.name, ms: performance.now() - started});
  showResult(song, report);
}

function showResult(song, report) {
  const element = song.element;
  const messages = $('.messages', element);
  const downloads = $('.downloads', element);
  messages.replaceChildren();
  downloads.replaceChildren();
  $('.arrangement', element).replaceChildren();
  $('.roll', element).hidden = true;
  showLeadSheet(song, page.module, kLibraryDir);

  for (const section of report.missingSections)
    messages.append(message('warning', `${section}.$LB is missing.`,
        `No ${section} library is loaded, so its measures stay silent. Drop ${section}.EX ` +
        `(the all-pattern dump of the ${section} section) or ${section}.$LB and the song is converted again.`));
  for (const line of report.warningLines)
    messages.append(message('warning', line, 'The results are written; the part named here is left out.'));
  if (report.status !== 0) {
    messages.append(message('error', report.errorText || `status ${report.status}`, errorAdvice(report, 'song')));
    return;
  }

  for (const {name, bytes} of report.results) {
    const type = extensionOf(name) === '.MID' ? 'audio/midi' : 'text/plain';
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    song.urls.push(url);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = `Download ${name}`;
    downloads.append(link);
  }
  const midi = report.results.find(({name}) => extensionOf(name) === '.MID');
  showPictures(song, midi.bytes, lookInside(report.info));
}

// The JSON of a look inside, or null when there is none.
function lookInside(json) {
  try {
    return json ? JSON.parse(json) : null;
  } catch {
    return null;
  }
}

function showSummary(element, info, midi) {
  const facts = [`${midi.tracks.length} MIDI tracks`];
  if (info) {
    facts.unshift(`“${info.name.trimEnd()}”`, `${info.tempo} bpm`);
    facts.push(`${info.measureCount} measures`, `${Math.round(info.seconds)} s`);
  }
  $('.summary', element).textContent = facts.join(' · ');
}

function showPictures(song, midiBytes, info) {
  const element = song.element;
  let midi;
  try {
    midi = readMidi(midiBytes);
  } catch (error) {
    $('.messages', element).append(message('warning', `The MIDI file could not be drawn: ${error.message}`));
    return;
  }
  showSummary(element, info, midi);
  const measures = measuresFromInfo(info);
  if (measures) drawArrangement($('.arrangement', element), measures, page.sections);
  const roll = $('.roll', element);
  roll.hidden = false;
  const tracks = drawPianoRoll($('canvas', roll), midi);
  $('.legend', roll).replaceChildren(...tracks.map((t) => {
    const span = document.createElement('span');
    const swatch = document.createElement('i');
    swatch.style.background = t.colour;
    span.append(swatch, `CH ${t.channel}${t.channel === 10 ? ' (drums)' : ''}`);
    return span;
  }));
  attachPlayer(song, midiBytes, midi, info);
}

// ---- dropped files

async function addFiles(fileList) {
  const files = await Promise.all([...fileList].map(async (file) =>
      ({file, bytes: new Uint8Array(await file.arrayBuffer())})));
  const notes = [];
  const built = [];
  let librariesChanged = false;
  const songs = [];
  for (const {file, bytes} of files) {
    const extension = extensionOf(file.name);
    if (extension === '.$LB') {
      addLibraryFile(file, bytes, notes);
      librariesChanged = true;
    } else if (extension === '.EX') {
      // Written where libraries are built; the module says which kind it is.
      const path = `${kPatternDir}/${file.name}`;
      page.module.FS.writeFile(path, bytes);
      if (page.module.captureKind(path) === 'patterns') {
        buildLibrary(file, path, notes, built);
        librariesChanged = true;
      } else {
        songs.push(addSongFile(file, path));
      }
    } else if (extension === '.SF2' || extension === '.SF3') {
      dropSoundFont(file);
    } else {
      notes.push(message('warning', `${file.name}: skipped.`,
                         'Only captures (.EX), pattern libraries (.$LB) and sound fonts (.sf2, .sf3) are read.'));
    }
  }
  if (built.length) notes.unshift(message('ok', `Built from the all-pattern captures: ${built.join(', ')}.`));
  $('#library-messages').replaceChildren(...notes);
  showLibraries();
  const toConvert = librariesChanged ? [...page.songs.values()] : songs;
  for (const song of toConvert) convert(song);
  $('#status').textContent = page.songs.size ? '' : 'Drop a song capture to convert it.';
}

function setUpDropZone() {
  const drop = $('#drop');
  const input = $('input[type=file]', drop);
  input.addEventListener('change', () => {
    addFiles(input.files).finally(() => { input.value = ''; });
  });
  for (const type of ['dragenter', 'dragover'])
    drop.addEventListener(type, (event) => {
      event.preventDefault();
      drop.classList.add('over');
    });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    addFiles(event.dataTransfer.files);
  });
}

async function start() {
  setUpDropZone();
  try {
    page.module = await createVortanModule();
  } catch (error) {
    $('#status').textContent = `The converter could not start in this browser: ${error.message}`;
    return;
  }
  page.sections = page.module.sectionNames();
  for (const dir of [kLibraryDir, kPatternDir, kSongDir]) page.module.FS.mkdir(dir);
  showLibraries();
  page.timings.ready = performance.now();
  $('#status').textContent = 'Ready. Drop a song capture, or several files at once.';
  document.body.dataset.ready = 'true';
}

start();
