// The page's way to the converter: converter.call(name, args, onProgress)
// runs a call of converter_calls.js and resolves with its value. The
// converter runs in a worker (convert_worker.js), so that the page stays
// responsive while songs convert; a page opened from disk, where no
// worker may start from a file, runs it in the page itself.
'use strict';

// What the worker loads, which the page keeps for offline use too.
const kConverterScripts = ['convert_worker.js', 'vortan.js', 'midi_reader.js', 'converter_calls.js'];

// The converter, with the module's section and pitch names.
async function startConverter() {
  let converter;
  try {
    converter = workerConverter();
    return {...converter, ...(await converter.call('names'))};
  } catch {
    converter?.worker.terminate();
    converter = await pageConverter();
    return {...converter, ...(await converter.call('names'))};
  }
}

function workerConverter() {
  const worker = new Worker('convert_worker.js');
  const pending = new Map();  // id -> {resolve, reject, onProgress}
  let last = 0;
  worker.onmessage = ({data}) => {
    const call = pending.get(data.id);
    if (!call) return;
    if ('progress' in data) {
      call.onProgress?.(data.progress);
      return;
    }
    pending.delete(data.id);
    if ('error' in data) call.reject(new Error(data.error));
    else call.resolve(data.value);
  };
  // The worker could not start or stopped: every call waiting fails.
  worker.onerror = (event) => {
    event.preventDefault();
    for (const call of pending.values()) call.reject(new Error(event.message || 'the converter stopped'));
    pending.clear();
  };
  // transfer: buffers of args that move to the worker.
  const call = (name, args = [], onProgress = null, transfer = []) => new Promise((resolve, reject) => {
    pending.set(++last, {resolve, reject, onProgress});
    worker.postMessage({id: last, name, args}, transfer);
  });
  return {worker, call};
}

async function pageConverter() {
  await Promise.all(['vortan.js', 'midi_reader.js', 'converter_calls.js'].map(loadScript));
  const calls = converterCalls(await createVortanModule());
  return {call: async (name, args = [], onProgress = null) => calls[name](...args, onProgress)};
}
