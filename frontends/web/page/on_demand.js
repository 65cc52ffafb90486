// Scripts the page loads only when they are needed, each once.
'use strict';

const onDemand = new Map();  // src -> promise of its loading

function loadScript(src) {
  if (!onDemand.has(src)) {
    onDemand.set(src, new Promise((resolve, reject) => {
      const script = Object.assign(document.createElement('script'), {src});
      script.onload = resolve;
      script.onerror = () => {
        onDemand.delete(src);
        reject(new Error(`${src} could not be loaded`));
      };
      document.head.append(script);
    }));
  }
  return onDemand.get(src);
}
