/*
 * Walks the tagged blocks of a capture, decoding each from text to bytes before handing it on.
 */
#include "capture/data_blocks.h"

#include "capture/hex_byte.h"

namespace vortan {
namespace {
constexpr uint8_t kDataBlockTag = 4;
constexpr size_t kBlockHeadSize = 1 + 10;
}  // namespace

void ReadDataBlocks(BinaryFile& capture,
                    const std::function<void(const BlockPayload&)>& onPayload) {
  std::array<uint8_t, 2 * kBlockPayloadSize> text;
  BlockPayload payload;
  while (capture.ReadByte() == kDataBlockTag) {
    capture.Skip(kBlockHeadSize);
    capture.Read(text.data(), text.size());
    for (int i = 0; i < kBlockPayloadSize; ++i)
      payload[i] = HexByte(static_cast<char>(text[2 * i]),
                           static_cast<char>(text[2 * i + 1]));
    // One buffer serves all blocks, so a callback that keeps the data must copy it. It runs before
    // the block's closing byte is consumed.
    onPayload(payload);
    capture.Skip(1);
  }
}

}  // namespace vortan
