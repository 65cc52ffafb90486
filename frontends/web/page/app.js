// The page: takes dropped or chosen files, builds pattern libraries from
// all-pattern captures, converts each song capture with the WebAssembly
// build of the converter and shows what came out. The converter runs in a
// worker of its own (converter.js) and keeps the files in its in-memory
// file system; nothing is sent anywhere.
'use strict';

const page = {
  converter: null,
  sections: [],  // the section names, from the module, in order of kind
  pitchNames: [],  // the pitch class names from C, from the module
  // capture file name -> {name, number, dir (its folder in the converter),
  // stem, element, urls, results}
  songs: new Map(),
  built: new Set(),  // the library files the page built from all-pattern captures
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

async function showLibraries() {
  const libraries = new Map();
  for (const {file, info} of await page.converter.call('libraries')) {
    const section = sectionOf(file);
    if (section) libraries.set(section, {file, info});
  }
  showLibraryList($('#libraries'), page.sections, libraries);
}

// A library from elsewhere replaces the one of its section, and so one
// the page built from a capture of the same name.
async function addLibraryFile(file, bytes, notes) {
  await page.converter.call('addLibrary', [file.name, bytes], null, [bytes.buffer]);
  for (const name of page.built) if (name.toLowerCase() === file.name.toLowerCase()) page.built.delete(name);
  if (!sectionOf(file.name))
    notes.push(message('warning', `${file.name}: not named after a section, so no song uses it.`,
                       `Rename it to the section it holds: ${page.sections.map((s) => s + '.$LB').join(', ')}.`));
}

// Builds a library from the all-pattern capture staged in entry.dir.
async function buildLibrary(entry, notes, built) {
  const {file} = entry;
  const report = await page.converter.call('buildLibrary', [entry.dir, file.name]);
  if (report.status === 0) {
    built.push(report.library);
    page.built.add(report.library);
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
  if (!report.captureKind)
    return 'This file is no capture of the sequencer: it does not begin as a dump does. ' +
           'Drop the .EX files that the sequencer\'s song and all-pattern dumps were saved as.';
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

// Moves the song capture staged for entry into the song's folder.
async function addSongFile(entry) {
  const {file} = entry;
  let song = page.songs.get(file.name);
  if (!song) {
    song = {name: file.name, number: page.songs.size + 1, stem: stemOf(file.name),
            element: songElement(file.name), urls: [], results: []};
    page.songs.set(file.name, song);
  }
  song.dir = await page.converter.call('addSong', [entry.dir, file.name, song.number]);
  return song;
}

// Converts one song afresh in the converter and shows what came out: its
// links and messages at once, its pictures in a task of their own after a
// frame in which the status says so.
async function convert(song) {
  song.urls.forEach((url) => URL.revokeObjectURL(url));
  song.urls = [];
  song.results = [];

  const consoleElement = $('#console');
  consoleElement.textContent = '';
  const started = performance.now();
  const {report, ms} = await page.converter.call(
      'convertSong', [song.dir, song.name], (text) => consoleElement.append(text));
  const converted = performance.now();
  showResult(song, report);
  const linked = performance.now();
  const timing = {name: song.name, ms: converted - started, inConverter: ms, linksMs: linked - converted};
  page.timings.conversions.push(timing);
  if (report.status === 0) {
    $('#status').textContent = `Showing ${song.name}…`;
    const notes = await page.converter.call('songNotes', [song.dir, song.name]);
    const read = performance.now();
    await nextFrame();
    const midi = report.results.find(({bytes}) => bytes);
    const drawing = performance.now();
    showPictures(song, midi.bytes, notes, report.summary, song.notice);
    Object.assign(timing, {notesMs: read - linked, picturesMs: performance.now() - drawing});
  }
  timing.shownMs = performance.now() - converted;
  return report.status === 0;
}

// Empties song's card of everything made from its last conversion.
function clearResult(song) {
  const element = song.element;
  detachPlayer(song);
  removeLeadSheet(song);
  $('.messages', element).replaceChildren();
  $('.downloads', element).replaceChildren();
  $('.summary', element).textContent = '';
  clearArrangement($('.arrangement', element));
  $('.roll', element).hidden = true;
}

// The messages of a run, and the links of its results.
function showResult(song, report) {
  const element = song.element;
  const messages = $('.messages', element);
  const downloads = $('.downloads', element);
  clearResult(song);
  if (report.status !== 0) {
    for (const line of report.warningLines)
      messages.append(message('warning', line, 'The part named here is left out.'));
    messages.append(message('error', report.errorText || `status ${report.status}`, errorAdvice(report, 'song')));
    element.classList.add('failed');
    return;
  }
  element.classList.remove('failed');
  const info = report.summary;
  showLeadSheet(song, page.converter, info);
  const notice = missingLibrariesNotice(song.name, info, chordsWereDropped(report.warningLines));
  song.notice = notice;
  if (notice) messages.append(message('missing', notice.text, notice.todo));
  for (const line of warningsBesideNotice(report.warningLines, info))
    messages.append(message('warning', line, 'The results are written; the part named here is left out.'));

  for (const {name, blob} of report.results) {
    const url = URL.createObjectURL(blob);
    song.urls.push(url);
    song.results.push({name, blob});
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = `Download ${name}`;
    downloads.append(link);
  }
}

// m:ss, as the command line gives durations.
function formatDuration(seconds) {
  const whole = Math.round(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

function showSummary(element, info, midi, notice) {
  const facts = [`${midi.tracks.length} MIDI tracks`];
  if (info) {
    facts.unshift(`“${info.name.trimEnd()}”`, `${info.tempo} bpm`);
    facts.push(`${info.measureCount.toLocaleString('en')} measures`, formatDuration(info.seconds));
  }
  if (notice) facts.push('accompaniment partly silent');
  $('.summary', element).textContent = facts.join(' · ');
}

function showPictures(song, midiBytes, midi, info, notice) {
  const element = song.element;
  if (midi.error) {
    $('.messages', element).append(message('warning', `The MIDI file could not be drawn: ${midi.error}`));
    return;
  }
  showSummary(element, info, midi, notice);
  const measures = measuresFromInfo(info);
  if (measures) drawArrangement($('.arrangement', element), measures, page.sections);
  const roll = $('.roll', element);
  roll.hidden = false;
  const parts = songParts(midi, Boolean(info?.backing));
  const tracks = drawPianoRoll(roll, midi, parts, page.pitchNames);
  $('.legend', roll).replaceChildren(...tracks.map((t) => {
    const span = document.createElement('span');
    const swatch = document.createElement('i');
    swatch.style.background = t.colour;
    span.append(swatch, `${t.name} (channel ${t.channel})`);
    return span;
  }));
  attachPlayer(song, midiBytes, midi, info);
}

// The libraries built here that are still loaded: promise of [{name, bytes}].
function builtLibraries() {
  return page.converter.call('builtLibraries', [[...page.built]]);
}

function haveResults() {
  return page.built.size > 0 || [...page.songs.values()].some((song) => song.results.length > 0);
}

// Converts the songs one after the other, each on its own: a song that
// fails, or that the page fails on, gets its error in its own card and the
// others go on. Between songs the page is drawn, so that each result shows
// as soon as it is there.
async function convertAll(songs) {
  const status = $('#status');
  let failed = 0;
  for (const [i, song] of songs.entries()) {
    status.textContent = `Converting ${song.name}${songs.length > 1 ? ` (${i + 1} of ${songs.length})` : ''}…`;
    song.element.setAttribute('aria-busy', 'true');
    await nextFrame();
    try {
      if (!(await convert(song))) ++failed;
    } catch (error) {
      ++failed;
      clearResult(song);
      song.element.classList.add('failed');
      $('.messages', song.element).append(message('error', `${song.name}: the page failed on this song: ${error.message}`,
          'The other songs are not affected. Reload the page to try this one again.'));
    }
    song.element.removeAttribute('aria-busy');
    if (i === 0) song.element.scrollIntoView({block: 'nearest', behavior: 'smooth'});
  }
  if (!songs.length) return;
  const done = songs.length - failed;
  status.textContent = songs.length === 1
      ? `${songs[0].name}: ${failed ? 'not converted, see its card' : 'converted'}.`
      : `Converted ${done} of ${songs.length} songs${failed ? `; ${failed} failed, see their cards` : ''}.`;
}

function nextFrame() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

// ---- dropped files

// A dropped file as the page reads it: {file, bytes, kind, dir} where kind
// is 'song', 'patterns' (all-pattern capture), 'capture' (an .EX file of
// neither kind, converted to say why), 'library', 'soundFont' or null. A
// capture is handed to the converter, staged in dir, where its kind is
// told and its library built.
async function classify(file, bytes, index) {
  const extension = extensionOf(file.name);
  if (extension === '.$LB') return {file, bytes, kind: 'library'};
  if (extension === '.SF2' || extension === '.SF3') return {file, bytes, kind: 'soundFont'};
  if (extension !== '.EX') return {file, bytes, kind: null};
  const {dir, kind} = await page.converter.call('stageCapture', [index, file.name, bytes], null, [bytes.buffer]);
  return {file, dir, kind};
}

function removeStaged(entries) {
  return page.converter.call('removeStaged', [entries.filter(({dir}) => dir).map(({dir}) => dir)]);
}

// The bytes of a dropped file, or null when it cannot be read (a folder,
// a file gone since it was chosen).
async function bytesOf(file) {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    return null;
  }
}

async function addFiles(fileList) {
  const files = await Promise.all([...fileList].map(async (file) => ({file, bytes: await bytesOf(file)})));
  const unread = files.filter(({bytes}) => !bytes).map(({file}) => file.name);
  $('#drop-messages').replaceChildren(...unread.map((name) => message('warning', `${name}: skipped, it cannot be read.`,
      'A folder cannot be dropped as a whole: drop the files in it.')));
  page.staged = (page.staged ?? 0) + 1;
  const entries = await Promise.all(files.filter(({bytes}) => bytes)
      .map(({file, bytes}, i) => classify(file, bytes, `${page.staged}-${i}`)));
  const clash = resultClash(entries.map(({file, kind}) => ({name: file.name, kind: kind === 'capture' ? 'song' : kind})));
  if (clash) {
    await removeStaged(entries);
    $('#drop-messages').replaceChildren(message('error', clash,
        'Drop them one at a time, or rename one of them first.'));
    $('#status').textContent = clash;
    return;
  }
  const notes = [];
  const built = [];
  let librariesChanged = false;
  const songs = [];
  for (const entry of entries) {
    const {file, bytes, kind} = entry;
    if (kind === 'library') {
      await addLibraryFile(file, bytes, notes);
      librariesChanged = true;
    } else if (kind === 'patterns') {
      await buildLibrary(entry, notes, built);
      librariesChanged = true;
    } else if (kind === 'song' || kind === 'capture') {
      songs.push(await addSongFile(entry));
    } else if (kind === 'soundFont') {
      dropSoundFont(file);
    } else {
      notes.push(message('warning', `${file.name}: skipped.`,
                         'Only captures (.EX), pattern libraries (.$LB) and sound fonts (.sf2, .sf3) are read.'));
    }
  }
  await removeStaged(entries);
  if (built.length) notes.unshift(message('ok', `Built from the all-pattern captures: ${built.join(', ')}.`));
  $('#library-messages').replaceChildren(...notes);
  await showLibraries();
  const toConvert = librariesChanged ? [...page.songs.values()] : songs;
  await convertAll(toConvert);
  $('#download-all').hidden = !haveResults();
  if (!page.songs.size) $('#status').textContent = 'Drop a song capture to convert it.';
}

async function start() {
  // Drops are read one after the other: a drop made while the songs of an
  // earlier one convert waits for them.
  let drops = Promise.resolve();
  setUpDropZone((files) => {
    drops = drops.then(() => addFiles(files)).catch((error) => {
      $('#drop-messages').replaceChildren(message('error', `The page failed on this drop: ${error.message}`,
                                                  'Reload the page and drop the files again.'));
    });
    return drops;
  });
  $('#download-all').addEventListener('click', async (event) => {
    await loadScript('download_all.js');
    downloadAll(event.target, $('#songs'), await builtLibraries());
  });
  try {
    page.converter = await startConverter();
  } catch (error) {
    $('#status').textContent = `The converter could not start in this browser: ${error.message}`;
    return;
  }
  page.sections = page.converter.sections;
  page.pitchNames = page.converter.pitchNames;
  await showLibraries();
  page.timings.ready = performance.now();
  $('#status').textContent = 'Ready. Drop a song capture, or several files at once.';
  document.body.dataset.ready = 'true';
  keepPageOffline();
}

start();
