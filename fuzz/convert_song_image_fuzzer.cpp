// The whole conversion of a song capture whose song image is the fuzzer's
// bytes, so that mutations act on the sections and event streams rather
// than on their hexadecimal text (layout: SongImageInput).
#include <cstdint>
#include <string_view>

#include "fuzz_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vortan::fuzz::ConvertAndCheck(vortan::fuzz::SongImageInput(
      std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
