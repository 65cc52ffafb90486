#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

using Bytes = std::vector<uint8_t>;
constexpr int kSongHeaderSize = 40;
using SongHeaderBytes = std::array<uint8_t, kSongHeaderSize>;

// A capture as the sequencer's bulk dump arrives: data blocks of 256 bytes
// each, sent as 512 characters of hexadecimal text, the last block padded
// with zeros, and a closing byte after the last block.

// An all-pattern capture: its block sequence starts at offset 4, inside the
// 16-byte capture header, whose last byte is the kind letter "P".
Bytes AllPatternCapture(const Bytes& patternDump);

// A song capture: the capture header (kind letter "Q"), the song header,
// six unused bytes, then the blocks holding the song image.
Bytes SongCapture(const SongHeaderBytes& songHeader, const Bytes& songImage);

// Writes bytes to path; throws std::runtime_error when that fails.
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace demo
