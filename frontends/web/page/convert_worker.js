// The converter's own thread: the module runs here, so that converting a
// long song never holds up the page. Each message {id, name, args} calls
// converterCalls' name; the answer is {id, value} or {id, error}, with
// the bytes in it moved to the page, not copied. A call's progress text
// comes as {id, progress} while it runs (converter_calls.js gathers it).
// The worker's script is this one after vortan.js, midi_events.js,
// midi_reader.js and converter_calls.js (converter_source.js holds them, as
// the page starts the worker).
'use strict';

const calls = createVortanModule().then(converterCalls);

// The buffers of the typed arrays in value, each once.
function buffersOf(value, found = new Set()) {
  if (ArrayBuffer.isView(value)) found.add(value.buffer);
  else if (value && typeof value === 'object') for (const part of Object.values(value)) buffersOf(part, found);
  return found;
}

self.onmessage = async ({data: {id, name, args}}) => {
  try {
    const value = (await calls)[name](...args, (progress) => self.postMessage({id, progress}));
    self.postMessage({id, value}, [...buffersOf(value)]);
  } catch (error) {
    self.postMessage({id, error: error?.message ?? String(error)});
  }
};
