/*
 * Turns a fuzzer's raw bytes into a capture and its pattern libraries; two layouts add the sample
 * libraries, built on the first call and copied into each result, and the third cuts them out of
 * the input.
 */
#include "fuzz_inputs.h"

#include <cstdint>
#include <cstdio>

#include "capture/section_kind.h"
#include "tests/support/sample_song.h"

namespace vortan::fuzz {

InputFiles CaptureInput(std::string_view input) {
  static const auto libraries = test::SampleLibraries();
  return {std::string(input), libraries};
}

InputFiles SongImageInput(std::string_view input) {
  static const auto libraries = test::SampleLibraries();
  test::SongCapture song = test::SampleSong();
  // A shorter input keeps the sample header and becomes the image whole.
  if (input.size() >= 4) {
    char tempo[3];
    // Two digits and the closing null fill tempo exactly; without the cast a negative char would
    // print as more than two digits.
    std::snprintf(tempo, sizeof tempo, "%02X", static_cast<uint8_t>(input[0]));
    song.header.tempo = tempo;
    song.header.userSection = static_cast<uint8_t>(input[1]);
    song.header.startPattern = static_cast<uint8_t>(input[2]);
    song.header.startSection = static_cast<uint8_t>(input[3]);
    input.remove_prefix(4);
  }
  song.image = std::string(input);
  return {song.Bytes(), libraries};
}

InputFiles WithLibrariesInput(std::string_view input) {
  constexpr std::string_view kSeparator = "#LB#";
  InputFiles files;
  size_t end = input.find(kSeparator);
  // Without a separator end is npos: the whole input is the capture and the loop is skipped.
  files.capture = std::string(input.substr(0, end));
  while (end != std::string_view::npos) {
    size_t start = end + kSeparator.size();
    end = input.find(kSeparator, start);
    std::string_view chunk = input.substr(start, end - start);
    if (chunk.empty()) continue;
    unsigned kind = static_cast<unsigned char>(chunk[0]) % 8;
    if (kind < kSectionNames.size())
      files.libraries[std::string(kSectionNames[kind]) + ".$LB"] =
          std::string(chunk.substr(1));
  }
  return files;
}

}  // namespace vortan::fuzz
