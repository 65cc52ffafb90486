/*
 * Builds captures as byte strings: a header goes in front of the data blocks that DataBlocks makes
 * of the image or dump. Text fields are cut or padded to their fixed size on the way, because a
 * longer or shorter one would shift every byte after it.
 */
#include "demo/capture_encoder.h"

#include <algorithm>

namespace vortan::encoder {
namespace {

void PutArray(std::string& bytes, size_t offset,
              const std::array<uint8_t, 4>& values) {
  for (size_t i = 0; i < values.size(); ++i)
    bytes[offset + i] = static_cast<char>(values[i]);
}

std::string Fitted(std::string text, size_t size, char fill) {
  text.resize(size, fill);
  return text;
}

void AppendHex(std::string& text, uint8_t byte, bool lowerCase) {
  const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
  text.push_back(digits[byte >> 4]);
  text.push_back(digits[byte & 0xF]);
}

}  // namespace

// Image byte 257 is byte 1 of block 1, so its text is at 62 + 525 + 12 + 2 = 601.
size_t ImageByteTextOffset(size_t imageIndex) {
  return kFirstBlockOffset + imageIndex / kBlockPayloadBytes * kBlockSize +
         kBlockTextOffset + imageIndex % kBlockPayloadBytes * 2;
}

std::string SongHeaderFields::Bytes() const {
  std::string bytes(40, '\0');
  bytes.replace(1, 8, Fitted(name, 8, ' '));
  PutArray(bytes, 9, trackPrograms);
  PutArray(bytes, 17, trackVolumes);
  PutArray(bytes, 21, partVolumes);
  PutArray(bytes, 25, trackPans);
  PutArray(bytes, 29, partPans);
  // The tempo is stored as two characters, not as a number. A short one is filled on the right, so
  // "8" becomes "80".
  bytes.replace(33, 2, Fitted(tempo, 2, '0'));
  bytes[35] = static_cast<char>(userSection);
  bytes[36] = static_cast<char>(startPattern);
  bytes[37] = static_cast<char>(startSection);
  return bytes;
}

std::string DataBlocks(std::string_view image, const BlockFraming& framing) {
  std::string blocks;
  // An image of 300 bytes gives two blocks, 1050 bytes in all; the second carries 44 image bytes
  // and 212 bytes of padding.
  for (size_t start = 0; start < image.size(); start += kBlockPayloadBytes) {
    blocks.push_back(static_cast<char>(framing.tag));
    blocks.push_back(static_cast<char>(framing.afterTag));
    blocks += Fitted(framing.field, 10, ' ');
    for (size_t i = start; i < start + kBlockPayloadBytes; ++i) {
      uint8_t byte =
          i < image.size() ? static_cast<uint8_t>(image[i]) : framing.padding;
      AppendHex(blocks, byte, framing.lowerCaseHex);
    }
    blocks.push_back(static_cast<char>(framing.tail));
  }
  if (framing.writeClosing)
    blocks.push_back(static_cast<char>(framing.closing));
  return blocks;
}

std::string SongCapture::Bytes() const {
  std::string bytes = Fitted(headerLead, 15, '\0');
  bytes.push_back(kind);
  bytes += header.Bytes();
  bytes += Fitted(skipped, 6, '\0');
  bytes += DataBlocks(image, framing);
  return bytes;
}

std::string PatternCapture::Bytes() const {
  BlockFraming blockFraming = framing;
  blockFraming.field.resize(10, ' ');
  // The kind letter replaces whatever the field held in its last place; in the first block that is
  // file offset 4 + 2 + 9 = 15.
  blockFraming.field[9] = kind;
  std::string lead = headerLead;
  lead.resize(4, '\0');
  std::string bytes = lead + DataBlocks(dump, blockFraming);
  // An empty dump leaves 4 bytes, or 5 with the closing byte. Zeros then fill offsets up to 14 and
  // the kind letter lands at 15. A single block already makes 529 bytes.
  if (bytes.size() < 16) {
    bytes.resize(15, '\0');
    bytes.push_back(kind);
  }
  return bytes;
}

}  // namespace vortan::encoder
