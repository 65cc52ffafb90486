/*
 * Builds the song and the two libraries behind the expected chart of the vort info tests; a change
 * to a byte here has to be matched there.
 */
#include "tests/cli/vort_songs.h"

#include "tests/support/backing_image.h"
#include "tests/support/capture_builder.h"
#include "tests/support/hex_text.h"
#include "tests/support/pattern_library_builder.h"

namespace vortan::test {

std::string ChartSongCapture() {
  SongCapture song;
  song.header.name = "CH\xC4RT\x01 \\";
  song.header.tempo = "78";  // 120
  song.header.startSection = 0;
  song.header.startPattern = 0;
  // Measures 3-4 play twice, so the chart has 2 + 2 * 2 + 2 = 8 measures.
  std::string structure = HexBytes(R"(
      C0 02          # measures 1-2 name nothing more: the Intro pass
      F9 00          # measure 3: repeat start
      C0 01 C0 01    # measure 5:
      F9 01 F3 04    #   repeat end, count 1; Fill2
      C0 01 C0 01    # measure 7:
      F9 7F          #   end of song before it)");
  // The byte after 80 is a wait in beats since the last event: 2 leads from beat 1 to 3, then 6 to
  // beat 9, which is measure 3 beat 1. Adding 40 to the type marks anticipation, so 46 is type 6.
  std::string chords = HexBytes(R"(
      D0 01          # m1 beat 1: C, type 1 (M)
      80 02 D9 08    # m1 beat 3: A, type 8 (m7)
      E7 00          #   on G
      80 06 D5 46    # m3 beat 1: F, type 6 (m), anticipated
      80 05 D7 0D    # m4 beat 2: G, type 13 (7))");
  std::string tempo = HexBytes(R"(
      80 04 F6 00 8A 01  # m2 beat 1: +10 over two beats)");
  song.image = HexBytes("F0 00 D0 60 3C 64 A0 60 D0 60 3E 50 F2") +
               BackingImage(structure, chords, tempo);
  return song.Bytes();
}

std::map<std::string, std::string> ChartLibraries() {
  LibraryPattern intro;
  // An index, not a count: 1 gives two bars, 0 and 1.
  intro.lastBarIndex = 1;
  intro.name = "INTRO-0";
  intro.parts[0] = HexBytes("D0 60 3C 64 F2");
  LibraryPattern normal;
  normal.name = "NORMAL-0";
  normal.parts[0] = HexBytes("D0 60 3C 64 F2");
  normal.parts[3] = HexBytes("C8 24 64 F2");
  return {{"Intro.$LB", PatternLibraryFile({intro})},
          {"Normal.$LB", PatternLibraryFile({normal})}};
}

}  // namespace vortan::test
