#pragma once

#include <cstdint>
#include <string>

#include "capture/song_header.h"
#include "io/binary_file.h"
#include "io/file_system.h"

namespace vortan {

// Reads the 40-byte song header that follows the capture header and decodes
// the tempo in place: byte 33 becomes HexByte of the characters at 33 and 34
// (byte 34 keeps its character). A capture cut short is a read failure (100).
SongHeader ReadSongHeader(BinaryFile& capture);

// The most data blocks a song capture may hold: 4 MiB of song image, a
// capture of about 8 MiB. The sequencer's memory holds a small part of
// that; a capture beyond it is refused rather than held in memory, so that
// the recorded tracks of any capture taken stay well within 512 MB, in the
// page too.
constexpr int64_t kMaxDataBlocks = 16384;

// Creates the song image songImageName (truncating an old file), skips the
// six bytes after the song header and appends the decoded payload of every
// data block, 256 bytes per block. Returns the song image open and
// positioned at its first byte. A block cut short or a missing closing byte
// after the last block is a read failure (100); a block after maxBlocks
// others is error 1.
BinaryFile DecodeCaptureBlocks(BinaryFile& capture, FileSystem& fs,
                               const std::string& songImageName,
                               int64_t maxBlocks = kMaxDataBlocks);

}  // namespace vortan
