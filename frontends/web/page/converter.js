// The page's way to the converter: converter.call(name, args, onProgress)
// runs a call of converter_calls.js and resolves with its value. The
// converter runs in a worker (convert_worker.js), so that the page stays
// responsive while songs convert. The worker starts from a blob: URL of
// kConverterSource (converter_source.js, made by the build), which works
// in a page opened from disk too, where no worker may start from a file.
'use strict';

// The converter, with the module's section and pitch names.
async function startConverter() {
  const converter = workerConverter();
  try {
    return {...converter, ...(await converter.call('names'))};
  } catch (error) {
    converter.worker.terminate();
    throw error;
  } finally {
    // The worker has read its script once it answers (or failed).
    URL.revokeObjectURL(converter.source);
  }
}

function workerConverter() {
  const source = URL.createObjectURL(new Blob([kConverterSource], {type: 'text/javascript'}));
  const worker = new Worker(source);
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
  return {worker, call, source};  // source: the blob: URL of its script
}
