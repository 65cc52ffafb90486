/*
 * Works out where three streams will start from their lengths, then joins header and streams into
 * one byte string.
 */
#include "tests/support/backing_image.h"

namespace vortan::test {
namespace {

constexpr unsigned kHeaderSize = 8;

void Append16BigEndian(std::string& out, unsigned value) {
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value & 255);
}

}  // namespace

std::string BackingImage(const std::string& structure,
                         const std::string& chords, const std::string& tempo) {
  unsigned o1 = kHeaderSize;
  // The + 1 skips the F2 closing the previous stream: a 3-byte structure puts the chords at 8 + 3
  // + 1 = 12.
  unsigned o2 = o1 + static_cast<unsigned>(structure.size()) + 1;
  unsigned o3 = o2 + static_cast<unsigned>(chords.size()) + 1;
  std::string backing = "\xF0\x04";
  Append16BigEndian(backing, o1);
  Append16BigEndian(backing, o2);
  Append16BigEndian(backing, o3);
  return backing + structure + '\xF2' + chords + '\xF2' + tempo + '\xF2';
}

}  // namespace vortan::test
