#pragma once

#include <cstdint>
#include <vector>

#include "io/binary_file.h"
#include "tests/support/text_file.h"
#include "track/track.h"

namespace vortan::test {

// The result writers' pieces written straight to files, one call per piece,
// and the variable-length quantity on its own: what the tests compare the
// appended results with.

// Variable-length quantity of a value taken modulo 2^28: 1 to 4 bytes, the
// 7-bit groups most significant first, all but the last with the bit 0x80.
std::vector<uint8_t> EncodeVarLen(uint32_t value);

// The MThd chunk written at the file's position.
void WriteMidiHeader(BinaryFile& file, uint16_t trackCount);
// The track's MTrk chunk written at the file's position.
void WriteMidi(const Track& track, int32_t startTime, BinaryFile& file);

// The five header lines of the SLG text form written to the file.
void WriteSlgHeader(TextFile& file);
// The track's SLG block written at the end of the file.
void WriteText(const Track& track, int32_t startTime, TextFile& file);

}  // namespace vortan::test
