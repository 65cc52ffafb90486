/*
 * Passes each result file to the header writer of its own format.
 */
#include "output/file_headers.h"

#include "output/midi_writer.h"
#include "output/slg_writer.h"

namespace vortan {

void WriteFileHeaders(TextFile& text, BinaryFile& binary, uint16_t trackCount) {
  WriteSlgHeader(text);
  WriteMidiHeader(binary, trackCount);
}

}  // namespace vortan
