#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "io/binary_file.h"

namespace vortan {

constexpr int kBlockPayloadSize = 256;
using BlockPayload = std::array<uint8_t, kBlockPayloadSize>;

// Reads the data block sequence of a capture from the file's position (the
// first block tag) and hands each block's decoded payload to onPayload, in
// file order. A block is: tag 4, one byte, ten bytes, 512 characters of
// hexadecimal text, one byte. Any other tag ends the sequence; a file that
// ends before that tag, or inside a block, is a read failure (100).
void ReadDataBlocks(BinaryFile& capture,
                    const std::function<void(const BlockPayload&)>& onPayload);

}  // namespace vortan
