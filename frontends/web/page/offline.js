// The page offline: a service worker (sw.js) keeps the page's files once it
// has been opened from a web server, so that it opens and converts without
// a network later. Opened from disk the page needs none. The body's
// data-offline says "ready" once the files are kept.
'use strict';

// Called once the converter has started, when the page has loaded what it
// needs to convert.
async function keepPageOffline() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  if (document.readyState !== 'complete') await new Promise((loaded) => window.addEventListener('load', loaded));
  try {
    await navigator.serviceWorker.register('sw.js');
    const {active} = await navigator.serviceWorker.ready;
    const site = location.href.replace(/[^/]*([?#].*)?$/, '');
    const loaded = performance.getEntriesByType('resource').map((entry) => entry.name);
    navigator.serviceWorker.addEventListener('message', (event) => {
      if (event.data?.kept) document.body.dataset.offline = 'ready';
    });
    active.postMessage({keep: [location.href.replace(/#.*$/, ''),
                               ...loaded.filter((url) => url.startsWith(site))]});
  } catch (error) {
    console.warn(`The page will not work offline: ${error.message}`);
  }
}

