// The whole conversion where the pattern libraries are fuzzed too (layout:
// WithLibrariesInput).
#include <cstdint>
#include <string_view>

#include "fuzz_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vortan::fuzz::ConvertAndCheck(vortan::fuzz::WithLibrariesInput(
      std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
