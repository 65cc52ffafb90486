// Taking files: the whole window takes a drop, and shows an overlay while
// files are dragged over it; the drop box's file input takes chosen ones.
// What was taken last is said beside the box, in place of the browser's
// own "No file chosen".
'use strict';

// How many names of a drop are said before "and N more".
const kNamesShown = 12;

function draggingFiles(event) {
  return [...(event.dataTransfer?.types ?? [])].includes('Files');
}

// onFiles(fileList) is called with the files of each drop or choice.
function setUpDropZone(onFiles) {
  const drop = document.getElementById('drop');
  const overlay = document.getElementById('drop-overlay');
  const input = drop.querySelector('input[type=file]');
  const chosen = document.getElementById('chosen');
  const take = (files) => {
    if (!files?.length) return Promise.resolve();
    const names = [...files].map((f) => f.name);
    const shown = names.length > kNamesShown ? [...names.slice(0, kNamesShown - 1),
                                                `${names.length - kNamesShown + 1} more`] : names;
    chosen.textContent = `Read ${names.length === 1 ? 'one file' : `${names.length} files`}: ` +
                         `${shown.join(', ')}`;
    return onFiles(files);
  };
  input.addEventListener('change', () => {
    take(input.files).finally(() => { input.value = ''; });
  });

  // Entering and leaving the page's elements fires in pairs; the overlay
  // goes when the drag has left the window.
  let depth = 0;
  const hide = () => {
    depth = 0;
    overlay.hidden = true;
  };
  window.addEventListener('dragenter', (event) => {
    if (!draggingFiles(event)) return;
    event.preventDefault();
    ++depth;
    overlay.hidden = false;
  });
  window.addEventListener('dragover', (event) => {
    if (!draggingFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('dragleave', (event) => {
    if (draggingFiles(event) && --depth <= 0) hide();
  });
  window.addEventListener('drop', (event) => {
    if (!draggingFiles(event)) return;
    event.preventDefault();
    hide();
    take(event.dataTransfer.files);
  });
}
