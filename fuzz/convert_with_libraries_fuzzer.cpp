// The whole conversion where the pattern libraries are fuzzed too. The
// input is the capture, then for each library the separator "#LB#", one
// byte whose value mod 8 picks the section kind (7: none) and the
// library's bytes. Sections without a library are missing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_conversion.h"

namespace {

const std::array<const char*, 7> kLibraryNames = {
    "Intro.$LB", "Normal.$LB", "Vari.$LB", "Fill1.$LB",
    "Fill2.$LB", "Ending.$LB", "User.$LB"};
constexpr std::string_view kSeparator = "#LB#";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  vortan::test::InMemoryFileSystem fs;
  fs.AddDirectory("work");
  fs.AddDirectory(vortan::fuzz::kLibraryDirectory);
  size_t end = input.find(kSeparator);
  fs.Put(vortan::fuzz::kCaptureName, std::string(input.substr(0, end)));
  while (end != std::string_view::npos) {
    size_t start = end + kSeparator.size();
    end = input.find(kSeparator, start);
    std::string_view chunk = input.substr(start, end - start);
    if (chunk.empty()) continue;
    unsigned kind = static_cast<unsigned char>(chunk[0]) % 8;
    if (kind < kLibraryNames.size())
      fs.Put(vortan::fuzz::kLibraryDirectory + "/" + kLibraryNames[kind],
             std::string(chunk.substr(1)));
  }
  vortan::fuzz::ConvertAndCheck(fs);
  return 0;
}
