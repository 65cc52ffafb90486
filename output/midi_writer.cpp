/*
 * Writes the MIDI header and track chunks to a sink; the string forms encode into a MemorySink
 * first and append its bytes.
 */
#include "output/midi_writer.h"

#include "output/memory_sink.h"
#include "output/midi_chunk_encoder.h"

namespace vortan {
namespace {

void PutBigEndian(std::string& out, uint32_t value, int bytes) {
  // The highest byte goes first: 96 in 2 bytes gives 0x00, then 0x60.
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<char>(value >> shift));
}

}  // namespace

void AppendMidiHeader(uint16_t trackCount, ByteSink& out) {
  // The explicit length 10 is needed because the literal holds zero bytes, at which a plain C
  // string would end.
  std::string header("MThd\0\0\0\6\0\1", 10);
  PutBigEndian(header, trackCount, 2);
  PutBigEndian(header, 96, 2);
  out.Put(header);
}

void AppendMidiHeader(uint16_t trackCount, std::string& out) {
  MemorySink header;
  AppendMidiHeader(trackCount, header);
  out += header.view();
}

void AppendMidiChunk(const Track& track, int32_t startTime, std::string& out) {
  MemorySink chunk;
  AppendMidiChunk(track, startTime, chunk);
  out += chunk.view();
}

void AppendMidiChunk(const Track& track, int32_t startTime, ByteSink& out) {
  MidiChunkEncoder chunk(out, startTime);
  for (const TrackEvent* e = track.head(); e != track.end(); e = e->next)
    chunk.Add(*e);
  chunk.Finish();
}

}  // namespace vortan
