#pragma once

#include <string>

#include "tests/support/capture_builder.h"

namespace vortan::test {

// An all-pattern capture (.EX file): its data block sequence begins at file
// offset 4, inside the 16-byte capture header, so the ten-byte field of the
// first block covers offsets 6 to 15 and ends with the kind letter.
struct PatternCapture {
  std::string headerLead = std::string(4, '\0');  // capture bytes 0-3
  char kind = 'P';   // byte 15 (the last byte of every block's field)
  std::string dump;  // decoded payload: the pattern dump
  BlockFraming framing;

  // Without a data block (an empty dump or a tag other than 4) the header
  // is still completed to 16 bytes.
  std::string Bytes() const;
};

}  // namespace vortan::test
