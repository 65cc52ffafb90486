// The pattern libraries the page holds, one entry per section: a loaded
// library opens, by click, tap or keyboard, onto the list of its patterns.
'use strict';

// sections: the section names in order; libraries: section -> {file, info}
// for each loaded library, info being its look inside (null when it cannot
// be read).
function showLibraryList(list, sections, libraries) {
  list.replaceChildren(...sections.map((section) => {
    const li = document.createElement('li');
    li.className = `section-${section}`;
    const library = libraries.get(section);
    if (!library) {
      li.textContent = `${section}: not loaded`;
      return li;
    }
    li.classList.add('loaded');
    const details = document.createElement('details');
    const summary = document.createElement('summary');
    const count = library.info ? `${library.info.patterns.length} patterns` : 'cannot be read';
    summary.textContent = `${section} · ${count}`;
    details.append(summary, patternList(library));
    li.append(details);
    return li;
  }));
}

function patternList({file, info}) {
  const box = document.createElement('div');
  box.className = 'pattern-list';
  const title = document.createElement('p');
  title.textContent = info ? `${file}: ${info.patterns.length} patterns` : `${file} cannot be read`;
  box.append(title);
  if (!info) return box;
  const ol = document.createElement('ul');
  ol.append(...info.patterns.map((p) => {
    const item = document.createElement('li');
    item.textContent = `${p.number} ${p.name.trimEnd()} (${p.timeSignature.join('/')}, ` +
                       `${p.bars} bar${p.bars === 1 ? '' : 's'})`;
    return item;
  }));
  box.append(ol);
  return box;
}
