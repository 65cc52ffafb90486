// A WAV file of 16-bit PCM samples from the channels of an AudioBuffer.
'use strict';

function wavFile(audioBuffer) {
  const channels = audioBuffer.numberOfChannels;
  const frames = audioBuffer.length;
  const dataBytes = frames * channels * 2;
  const view = new DataView(new ArrayBuffer(44 + dataBytes));
  const text = (offset, s) => [...s].forEach((c, i) => view.setUint8(offset + i, c.charCodeAt(0)));
  text(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  text(8, 'WAVE');
  text(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);  // PCM
  view.setUint16(22, channels, true);
  view.setUint32(24, audioBuffer.sampleRate, true);
  view.setUint32(28, audioBuffer.sampleRate * channels * 2, true);
  view.setUint16(32, channels * 2, true);
  view.setUint16(34, 16, true);
  text(36, 'data');
  view.setUint32(40, dataBytes, true);
  const data = [...Array(channels).keys()].map((c) => audioBuffer.getChannelData(c));
  let offset = 44;
  for (let i = 0; i < frames; ++i)
    for (let c = 0; c < channels; ++c, offset += 2) {
      // Clipped at full scale, rounded to the nearest step.
      const sample = Math.max(-1, Math.min(1, data[c][i]));
      view.setInt16(offset, Math.round(sample < 0 ? sample * 0x8000 : sample * 0x7FFF), true);
    }
  return new Blob([view.buffer], {type: 'audio/wav'});
}
