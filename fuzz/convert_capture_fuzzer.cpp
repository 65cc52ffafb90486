// The whole conversion of a capture made of the fuzzer's bytes, with the
// sample song's pattern libraries present.
#include <cstdint>
#include <string>

#include "fuzz_conversion.h"
#include "tests/support/sample_song.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto libraries = vortan::test::SampleLibraries();
  vortan::test::InMemoryFileSystem fs;
  fs.AddDirectory("work");
  for (const auto& [name, bytes] : libraries)
    fs.Put(vortan::fuzz::kLibraryDirectory + "/" + name, bytes);
  fs.Put(vortan::fuzz::kCaptureName,
         std::string(reinterpret_cast<const char*>(data), size));
  vortan::fuzz::ConvertAndCheck(fs);
  return 0;
}
