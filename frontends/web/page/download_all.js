// "Download all": the results of every converted song in one zip file,
// packed in the page by fflate (fflate.js beside the page). This script and
// the packer are loaded on the first click.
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

// Packs and downloads files ([{name, bytes}]), saying on button what it is
// doing.
async function downloadAll(button, files) {
  button.dataset.label ??= button.textContent;
  button.disabled = true;
  button.textContent = 'Packing…';
  try {
    const zip = await zipOf(files);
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
