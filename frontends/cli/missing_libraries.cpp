/*
 * Words what vort says when a song plays sections without a library: a warning and the command
 * that builds the libraries. MissingLibrariesMessage fills one set of sentences in singular or
 * plural from the song's summary. IsChordsDroppedWarning recognises the conversion's own chord
 * warning by its ending, and chordsDropped puts the same news into the message here.
 */
#include "frontends/cli/missing_libraries.h"

#include "accomp/pattern_library.h"
#include "inspect/info_text.h"
#include "inspect/song_summary.h"

namespace vortan {
namespace {

// Has to match the end of the conversion's warning letter for letter, or IsChordsDroppedWarning no
// longer recognises it.
constexpr std::string_view kChordsDropped =
    ": warning: chord changes after the last measure are dropped";

std::string Measures(const std::vector<int>& measures) {
  return (measures.size() == 1 ? "measure " : "measures ") +
         MeasureRanges(measures);
}

}  // namespace

bool IsChordsDroppedWarning(std::string_view line) {
  // The size is tested first: for a shorter line the subtraction would wrap round and substr would
  // throw.
  return line.size() >= kChordsDropped.size() &&
         line.substr(line.size() - kChordsDropped.size()) == kChordsDropped;
}

std::vector<std::string> MissingLibrariesMessage(const std::string& capture,
                                                 const std::string& folder,
                                                 const SongInfo& song,
                                                 bool chordsDropped,
                                                 bool converted) {
  const std::vector<SectionKind> missing = MissingLibraries(song);
  if (missing.empty()) return {};
  const bool one = missing.size() == 1;
  std::string libraries;
  std::string captures;
  for (SectionKind section : missing) {
    const std::string name(SectionName(section));
    if (!libraries.empty()) libraries += ", ";
    libraries +=
        name + ".$LB (" + Measures(MeasuresPlaying(song, section)) + ")";
    // Each name brings its own leading space, as the list directly follows "vort library":
    // sections Normal and Vari give " Normal.EX Vari.EX".
    captures += " " + name + ".EX";
  }
  std::string warning =
      capture + (converted ? ": warning" : ": not converted (--strict)") +
      ": the song plays " +
      (one ? "a section whose library is" : "sections whose libraries are") +
      " not in " + (folder.empty() ? "./" : folder) + ": " + libraries +
      ". Their accompaniment " + (converted ? "is" : "would be") +
      " silent, and the measure count (" + std::to_string(MeasureCount(song)) +
      ") depends on them: a pattern that cannot be read has "
      "no length";
  if (chordsDropped)
    warning += ", so chord changes after the last measure are dropped";
  return {warning, capture + ": to fix it, build " +
                       (one ? "the library from the all-pattern capture"
                            : "the libraries from the all-pattern captures") +
                       " with: vort library" + captures + " (or give " +
                       (one ? "its" : "their") + " folder with -l DIR)"};
}

}  // namespace vortan
