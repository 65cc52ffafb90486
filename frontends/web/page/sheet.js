// The lead sheet of a converted song, made when asked for: its MusicXML,
// ChordPro and iReal Pro forms to take away and the sheet drawn in the
// page. The sheet writers (vortan_sheet.js, a module of their own) and the
// renderer (opensheetmusicdisplay.min.js) beside the page are loaded then
// (on_demand.js), once each, so the page loads without them. Also the
// choice of the MIDI file for DAWs, which the song's MIDI download then
// gives.
'use strict';

let sheetModule = null;

function loadSheetModule() {
  sheetModule ??= loadScript('vortan_sheet.js')
      .then(() => createVortanSheetModule())
      .catch((error) => {
        sheetModule = null;
        throw error;
      });
  return sheetModule;
}

// Makes the folders of path in FS, as far as they are missing.
function makeFolders(FS, path) {
  let folder = '';
  for (const part of path.split('/').filter(Boolean)) {
    folder += `/${part}`;
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
  }
}

// The song capture and the pattern libraries as the converter has them
// (converter_calls.js' songFiles), written into the sheet module's own file
// system (libraries no longer loaded are removed there).
function copySongFiles(to, capture, libraryDir, files) {
  const names = (dir) => to.readdir(dir).filter((n) => n !== '.' && n !== '..');
  makeFolders(to, libraryDir);
  for (const name of names(libraryDir)) to.unlink(`${libraryDir}/${name}`);
  for (const {name, bytes} of files.libraries) to.writeFile(`${libraryDir}/${name}`, bytes);
  makeFolders(to, capture.slice(0, capture.lastIndexOf('/')));
  to.writeFile(capture, files.capture);
}

async function makeSheets(capture, converter) {
  const libraryDir = '/lib';
  const [module, files] = await Promise.all([loadSheetModule(), converter.call('songFiles', [capture])]);
  copySongFiles(module.FS, capture, libraryDir, files);
  const sheet = (format) => module.leadSheet(capture, libraryDir, format);
  return {musicXml: sheet('musicxml'), chordPro: sheet('chordpro'), ireal: sheet('ireal').trim()};
}

function loadSheetRenderer() {
  return loadScript('opensheetmusicdisplay.min.js').then(() => window.opensheetmusicdisplay);
}

function sheetLink(text, href, download) {
  const link = document.createElement('a');
  link.href = href;
  if (download) link.download = download;
  link.textContent = text;
  return link;
}

async function drawSheet(view, musicXml) {
  view.hidden = false;
  view.textContent = 'Drawing the lead sheet…';
  try {
    const renderer = await loadSheetRenderer();
    view.textContent = '';
    const display = new renderer.OpenSheetMusicDisplay(view, {autoResize: false, drawTitle: true});
    await display.load(musicXml);
    display.render();
    view.dataset.drawn = 'true';
  } catch (error) {
    view.textContent = `The lead sheet could not be drawn: ${error.message}`;
  }
}

// The MIDI download of the song gives the file for DAWs while the box is
// ticked, the sequencer's own file otherwise; the link's data-form says
// which ("daw" or "exact") once it gives it.
function dawChoice(song, converter) {
  const label = document.createElement('label');
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.className = 'daw-midi';
  label.append(box, ' MIDI for DAWs (named tracks, markers, chord track)');
  let exact = null;
  let forDaws = null;
  box.addEventListener('change', async () => {
    const link = song.element.querySelector(`a[download="${song.stem}.MID"]`);
    if (!link) return;
    exact ??= link.href;
    if (box.checked && !forDaws) {
      const bytes = await converter.call('convertForDaws', [song.dir, song.name]).catch(() => null);
      if (!bytes) {
        box.checked = false;
        return;
      }
      forDaws = URL.createObjectURL(new Blob([bytes], {type: 'audio/midi'}));
      song.urls.push(forDaws);
    }
    link.href = box.checked ? forDaws : exact;
    link.dataset.form = box.checked ? 'daw' : 'exact';
  });
  return label;
}

// Offers the sheets made of the song in box, with the button that draws
// the sheet in the page.
function offerSheets(song, box, sheets) {
  const file = (text, name, type) => {
    const url = URL.createObjectURL(new Blob([text], {type}));
    song.urls.push(url);
    return sheetLink(`Download ${name}`, url, name);
  };
  const links = [file(sheets.musicXml, `${song.stem}.musicxml`, 'application/vnd.recordare.musicxml+xml')];
  if (sheets.chordPro) links.push(file(sheets.chordPro, `${song.stem}.cho`, 'text/plain'));
  if (sheets.ireal) links.push(sheetLink('Open in iReal Pro', sheets.ireal));

  const view = document.createElement('div');
  view.className = 'sheet-view';
  view.hidden = true;
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = 'Show the lead sheet';
  button.addEventListener('click', () => {
    button.disabled = true;
    drawSheet(view, sheets.musicXml);
  });
  box.prepend(...links, button);
  box.after(view);
}

// Takes the lead sheet, its links and the DAW choice out of song's card;
// a sheet still being made is dropped when it is done.
function removeLeadSheet(song) {
  const box = song.element.querySelector('.sheet');
  if (box) box.run = null;
  box?.remove();
  song.element.querySelector('.sheet-view')?.remove();
}

// Adds the lead sheet's button and the DAW choice to the song's card (song
// as app.js keeps it: name, stem, dir, element, urls); converter is
// converter.js', info the summary of its conversion (null when there is
// none): a song with neither a backing track nor a recorded one has no
// sheet.
function showLeadSheet(song, converter, info) {
  removeLeadSheet(song);
  if (!info || (!info.backing && !info.recordedTracks)) return;
  const box = document.createElement('p');
  box.className = 'sheet';
  song.element.querySelector('.downloads').after(box);

  const run = Symbol('sheet');
  box.run = run;
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.action = 'lead-sheet';
  button.textContent = 'Lead sheet';
  button.addEventListener('click', async () => {
    button.disabled = true;
    button.textContent = 'Making the lead sheet…';
    let sheets;
    try {
      sheets = await makeSheets(`${song.dir}/${song.name}`, converter);
    } catch (error) {
      if (box.run === run) button.replaceWith(`The lead sheet could not be made: ${error.message}`);
      return;
    }
    // The song may have been converted again meanwhile: its new box counts.
    if (box.run !== run) return;
    button.remove();
    if (sheets.musicXml) offerSheets(song, box, sheets);
    else box.prepend('This song has nothing to chart. ');
  });
  box.append(button, dawChoice(song, converter));
}
