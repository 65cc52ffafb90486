// The lead sheet of a converted song: its MusicXML, ChordPro and iReal Pro
// forms to take away, and the sheet drawn in the page when asked for (the
// renderer, opensheetmusicdisplay.min.js beside the page, is loaded then,
// once); and the choice of the MIDI file for DAWs, which the song's MIDI
// download then gives.
'use strict';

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
// ticked, the sequencer's own file otherwise.
function dawChoice(song, module, libraryDir) {
  const label = document.createElement('label');
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.className = 'daw-midi';
  label.append(box, ' MIDI for DAWs (named tracks, markers, chord track)');
  let exact = null;
  let forDaws = null;
  box.addEventListener('change', () => {
    const link = song.element.querySelector(`a[download="${song.stem}.MID"]`);
    if (!link) return;
    exact ??= link.href;
    if (box.checked && !forDaws) {
      const dir = `/tmp/daw${song.dir.replace(/\//g, '-')}`;
      if (!module.FS.analyzePath(dir).exists) module.FS.mkdir(dir);
      if (!module.convertForDaws(`${song.dir}/${song.name}`, libraryDir, `${dir}/${song.stem}`, false)) {
        box.checked = false;
        return;
      }
      forDaws = URL.createObjectURL(new Blob([module.FS.readFile(`${dir}/${song.stem}.MID`)],
                                             {type: 'audio/midi'}));
      song.urls.push(forDaws);
    }
    link.href = box.checked ? forDaws : exact;
  });
  return label;
}

// Adds the sheet's links and view to the song's card (song as app.js keeps
// it: name, stem, dir, element, urls); module is the converter.
function showLeadSheet(song, module, libraryDir) {
  const capture = `${song.dir}/${song.name}`;
  const sheet = (format) => module.leadSheet(capture, libraryDir, format);
  const musicXml = sheet('musicxml');
  const box = song.element.querySelector('.sheet') ?? document.createElement('p');
  box.className = 'sheet';
  box.replaceChildren();
  song.element.querySelector('.sheet-view')?.remove();
  if (!musicXml) return;
  song.element.querySelector('.downloads').after(box);

  const file = (text, name, type) => {
    const url = URL.createObjectURL(new Blob([text], {type}));
    song.urls.push(url);
    return sheetLink(`Download ${name}`, url, name);
  };
  box.append(file(musicXml, `${song.stem}.musicxml`, 'application/vnd.recordare.musicxml+xml'));
  const chordPro = sheet('chordpro');
  if (chordPro) box.append(file(chordPro, `${song.stem}.cho`, 'text/plain'));
  const ireal = sheet('ireal').trim();
  if (ireal) box.append(sheetLink('Open in iReal Pro', ireal));

  const view = document.createElement('div');
  view.className = 'sheet-view';
  view.hidden = true;
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = 'Show the lead sheet';
  button.addEventListener('click', () => {
    button.disabled = true;
    drawSheet(view, musicXml);
  });
  box.append(button, dawChoice(song, module, libraryDir));
  box.after(view);
}
