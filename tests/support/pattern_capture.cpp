/*
 * Assembles a capture from a four-byte lead and the dump framed in data blocks, with kind at a
 * fixed place in the framing field.
 */
#include "tests/support/pattern_capture.h"

namespace vortan::test {

std::string PatternCapture::Bytes() const {
  BlockFraming blockFraming = framing;
  blockFraming.field.resize(10, ' ');
  blockFraming.field[9] = kind;
  std::string lead = headerLead;
  lead.resize(4, '\0');
  std::string bytes = lead + DataBlocks(dump, blockFraming);
  if (bytes.size() < 16) {
    // Puts kind at index 15 when the framed dump leaves the result too short to reach it.
    bytes.resize(15, '\0');
    bytes.push_back(kind);
  }
  return bytes;
}

}  // namespace vortan::test
