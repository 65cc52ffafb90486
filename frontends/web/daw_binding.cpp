// The MIDI file for DAWs, which the page makes on request from a song
// capture of the module's file system.

#include <emscripten/bind.h>

#include <exception>
#include <string>

#include "convert/convert_capture.h"
#include "inspect/capture_info.h"
#include "inspect/collecting_console.h"
#include "io/path.h"
#include "sheet/daw_marks.h"

namespace {

// Converts the song capture captureFile into outputBase + ".MID" and
// ".SLG" with the MIDI file for DAWs (track names, markers, the chord track,
// and a General MIDI reset first when gmReset); false when it could not be
// done (the page's own conversion tells why).
bool ConvertForDaws(std::string captureFile, std::string libraryDirectory,
                    std::string outputBase, bool gmReset) {
  try {
    vortan::ConversionRequest request{
        .baseName = vortan::WithoutExtension(captureFile),
        .libraryDirectory = libraryDirectory,
        .outputBase = outputBase};
    request.daw =
        vortan::DawMarksOf(vortan::InspectCapture(vortan::RealFileSystem(),
                                                  captureFile, libraryDirectory)
                               .song,
                           gmReset);
    vortan::CollectingConsole console;
    return vortan::ConvertCapture(request, console) ==
           vortan::ConversionResult::kConverted;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

EMSCRIPTEN_BINDINGS(vortan_daw) {
  emscripten::function("convertForDaws", &ConvertForDaws);
}
