// The lead sheet functions the page calls: a song capture of the module's
// file system as MusicXML, ChordPro or an iReal Pro link, and its MIDI file
// for DAWs.

#include <emscripten/bind.h>

#include <exception>
#include <string>

#include "convert/convert_capture.h"
#include "inspect/capture_info.h"
#include "inspect/collecting_console.h"
#include "sheet/chordpro_writer.h"
#include "sheet/daw_marks.h"
#include "sheet/ireal_writer.h"
#include "sheet/lead_sheet.h"
#include "sheet/musicxml_writer.h"

namespace {

// The sheet in format ("musicxml", "chordpro" or "ireal"), with the first
// recorded track as the melody of the MusicXML form; "" when the song has
// nothing to chart in that form (no backing track for ChordPro and iReal
// Pro, no track at all) or the capture cannot be read.
std::string LeadSheet(std::string captureFile, std::string libraryDirectory,
                      std::string format) {
  try {
    vortan::SongInfo song =
        vortan::InspectCapture(vortan::RealFileSystem(), captureFile,
                               libraryDirectory)
            .song;
    vortan::SheetRequest request;
    if (format == "musicxml" && !song.tracks.empty())
      request.melodyTrack = song.tracks.front().track;
    if (!song.backing && !request.melodyTrack) return "";
    vortan::LeadSheet sheet = vortan::MakeLeadSheet(song, request);
    if (format == "musicxml") return vortan::LeadSheetMusicXml(sheet);
    if (format == "chordpro") return vortan::LeadSheetChordPro(sheet);
    if (format == "ireal") return vortan::LeadSheetIrealLink(sheet);
    return "";
  } catch (const std::exception&) {
    return "";
  }
}

// Converts the song capture captureFile into outputBase + ".MID" and
// ".SLG" with the MIDI file for DAWs (track names, markers, the chord track,
// and a General MIDI reset first when gmReset); false when it could not be
// done (the page's own conversion tells why).
bool ConvertForDaws(std::string captureFile, std::string libraryDirectory,
                    std::string outputBase, bool gmReset) {
  try {
    vortan::ConversionRequest request{
        .baseName = captureFile.substr(0, captureFile.find_last_of('.')),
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

EMSCRIPTEN_BINDINGS(vortan_sheet) {
  emscripten::function("leadSheet", &LeadSheet);
  emscripten::function("convertForDaws", &ConvertForDaws);
}
