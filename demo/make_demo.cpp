// make_demo DIR: writes the demo into DIR: the seven all-pattern captures
// Intro.EX to User.EX, from which patbank builds the pattern libraries, and
// the song capture DEMO.EX.

#include <cstdio>
#include <exception>
#include <string>

#include "demo/capture_writer.h"
#include "demo/demo_patterns.h"
#include "demo/demo_song.h"
#include "io/path.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo DIR\n");
    return 1;
  }
  const std::string dir = argv[1];
  try {
    for (const demo::SectionPatterns& section : demo::DemoPatterns())
      demo::WriteFile(
          vortan::JoinPath(
              dir, std::string(vortan::SectionName(section.kind)) + ".EX"),
          demo::AllPatternCapture(demo::PatternDump(section.patterns)));
    demo::WriteFile(vortan::JoinPath(dir, "DEMO.EX"), demo::DemoSongCapture());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_demo: %s\n", error.what());
    return 1;
  }
  return 0;
}
