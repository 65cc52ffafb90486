// The whole conversion of a capture made of the fuzzer's bytes, with the
// sample song's pattern libraries present.
#include <cstdint>
#include <string_view>

#include "fuzz_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vortan::fuzz::ConvertAndCheck(vortan::fuzz::CaptureInput(
      std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
