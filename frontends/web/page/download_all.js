// "Download all": what every song's card offers for download, as it
// offers it (the MIDI file for DAWs while that box is ticked, the lead
// sheet and the WAV once made), under the same names, and the libraries
// built in the page, in one zip file packed in the page by fflate
// (fflate.js beside the page). This script and the packer are loaded on
// the first click.
'use strict';

const kZipName = 'vortan-results.zip';

// files: [{name, bytes}]. A name that comes twice is packed once, the
// later file kept.
// The packing runs in the packer's own workers, so the page stays
// responsive while a long song's results are packed.
async function zipOf(files) {
  await loadScript('fflate.js');
  const entries = {};
  for (const {name, bytes} of files) entries[name] = bytes;
  return new Promise((resolve, reject) => {
    window.fflate.zip(entries, {level: 6}, (error, zip) => (error ? reject(error) : resolve(zip)));
  });
}

// The files the download links inside root offer: [{name, bytes}].
function offeredFiles(root) {
  return Promise.all([...root.querySelectorAll('a[download]')].map(async (link) => {
    const response = await fetch(link.href);
    return {name: link.download, bytes: new Uint8Array(await response.arrayBuffer())};
  }));
}

// Packs and downloads what the cards inside songs offer and files
// ([{name, bytes}]), saying on button what it is doing.
async function downloadAll(button, songs, files) {
  button.dataset.label ??= button.textContent;
  button.disabled = true;
  button.textContent = 'Packing…';
  try {
    const zip = await zipOf([...await offeredFiles(songs), ...files]);
    const url = URL.createObjectURL(new Blob([zip], {type: 'application/zip'}));
    const link = Object.assign(document.createElement('a'), {href: url, download: kZipName});
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    button.textContent = button.dataset.label;
  } catch (error) {
    button.textContent = `${button.dataset.label}: ${error.message}`;
  } finally {
    button.disabled = false;
  }
}
