// Writes what the end-to-end test of VORTANW works on, into the directory
// given as the only argument:
//   my.songs/Song1.EX     a song capture with a backing track, and beside it
//                         the pattern libraries it plays
//   my.songs/Broken.EX    a capture that ends inside its song header
//   expected/Song1.MID, expected/Song1.SLG
//                         the results of converting Song1.EX in process
//   expected/console.txt  what the console window shows for that run
// The directory name holds a dot, and the program starts elsewhere: the
// results match only if the base name keeps the directory whole and the
// libraries are found beside the capture.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "console.h"
#include "convert/convert_capture.h"
#include "tests/support/sample_song.h"
#include "tests/support/temp_dir.h"

namespace {

using vortan::test::WriteFile;

// A desktop that never shows anything: the console then only keeps and
// mirrors its text.
class NoDesktop : public vortan::framework::Desktop {
 public:
  int RunFileOpenDialog(std::string&) override { return 2; }
  std::unique_ptr<vortan::framework::ConsoleView> CreateConsoleView(
      const std::string&, int, int, std::function<void()>) override {
    return nullptr;
  }
  void SetBusyCursor(bool) override {}
  void ShowStopMessage(const std::string&, const std::string&) override {}
  bool SetCurrentDirectory(const std::string&) override { return false; }
  std::string ProgramFileName() override { return ""; }
  void Quit(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vortanw_e2e_fixture DIRECTORY\n";
    return 2;
  }
  const std::string root = argv[1];
  const std::string songs = root + "/my.songs";
  const std::string expected = root + "/expected";
  std::filesystem::create_directories(songs);
  std::filesystem::create_directories(expected);

  const std::string capture = vortan::test::SampleSongCapture();
  WriteFile(songs + "/Song1.EX", capture);
  for (const auto& [name, bytes] : vortan::test::SampleLibraries()) {
    WriteFile(songs + "/" + name, bytes);
  }
  WriteFile(songs + "/Broken.EX", capture.substr(0, 30));

  WriteFile(expected + "/Song1.EX", capture);
  NoDesktop desktop;
  std::ofstream shown(expected + "/console.txt", std::ios::binary);
  vortan::vortanw::Console console(desktop, &shown);
  try {
    vortan::ConvertCapture({expected + "/Song1", songs}, console);
  } catch (const std::exception& error) {
    std::cerr << "the reference conversion failed: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
