// The module of the page's lead sheets, loaded when one is asked for: a
// song capture of its file system (the page copies the capture and the
// pattern libraries in) as MusicXML, ChordPro or an iReal Pro link.

#include <emscripten/bind.h>

#include <exception>
#include <string>

#include "inspect/capture_info.h"
#include "sheet/chordpro_writer.h"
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

}  // namespace

EMSCRIPTEN_BINDINGS(vortan_sheet) {
  emscripten::function("leadSheet", &LeadSheet);
}
