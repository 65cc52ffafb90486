// The whole conversion of a song capture whose song image is the fuzzer's
// bytes, so that mutations act on the sections and event streams rather
// than on their hexadecimal text. The input is four song header bytes
// (tempo, user-section flag, start pattern, start section), then the song
// image; the harness writes them as a capture with the sample song's other
// header fields, and the sample song's pattern libraries are present.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_conversion.h"
#include "tests/support/sample_song.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto libraries = vortan::test::SampleLibraries();
  std::string input(reinterpret_cast<const char*>(data), size);
  vortan::test::SongCapture song = vortan::test::SampleSong();
  if (input.size() >= 4) {
    char tempo[3];
    std::snprintf(tempo, sizeof tempo, "%02X", static_cast<uint8_t>(input[0]));
    song.header.tempo = tempo;
    song.header.userSection = static_cast<uint8_t>(input[1]);
    song.header.startPattern = static_cast<uint8_t>(input[2]);
    song.header.startSection = static_cast<uint8_t>(input[3]);
    input.erase(0, 4);
  }
  song.image = input;

  vortan::test::InMemoryFileSystem fs;
  fs.AddDirectory("work");
  for (const auto& [name, bytes] : libraries)
    fs.Put(vortan::fuzz::kLibraryDirectory + "/" + name, bytes);
  fs.Put(vortan::fuzz::kCaptureName, song.Bytes());
  vortan::fuzz::ConvertAndCheck(fs);
  return 0;
}
