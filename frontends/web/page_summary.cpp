/*
 * Turns a converted song into what the page displays, in two steps. DescribeForPage builds a
 * SongInfo from the conversion's header, track ends and backing table, opening the pattern
 * libraries only when there is a backing track. PageSummaryJson then flattens that SongInfo into
 * one JSON text, its backing part built measure by measure.
 */
#include "frontends/web/page_summary.h"

#include <nlohmann/json.hpp>

#include "accomp/pattern_library.h"
#include "inspect/collecting_console.h"
#include "inspect/info_text.h"
#include "inspect/shown_bytes.h"
#include "inspect/song_description.h"
#include "inspect/song_summary.h"

namespace vortan::web {
namespace {

using Json = nlohmann::ordered_json;

std::string SectionText(SectionKind section) {
  return std::string(SectionName(section));
}

Json MeasureJson(const MeasureInfo& m) {
  std::string chords;
  for (const ChordInfo& chord : m.chords) {
    if (!chords.empty()) chords.push_back(' ');
    chords += ChordName(chord);
  }
  Json measure = {{"playing", SectionText(m.playingSection)}};
  if (m.section)
    measure["pattern"] =
        m.patternName ? Json(Latin1ToUtf8(*m.patternName)) : Json();
  measure["chords"] = std::move(chords);
  return measure;
}

Json BackingJson(const SongInfo& song) {
  if (!song.backing) return nullptr;
  // Made an array from the start, so a song with no library missing gives [] and not the null of a
  // default Json.
  Json missing = Json::array();
  for (SectionKind section : MissingLibraries(song))
    missing.push_back({{"section", SectionText(section)},
                       {"measures", MeasuresPlaying(song, section)}});
  Json measures = Json::array();
  for (const MeasureInfo& m : song.backing->measures)
    measures.push_back(MeasureJson(m));
  return {{"missingLibraries", std::move(missing)},
          {"measures", std::move(measures)}};
}

}  // namespace

SongInfo DescribeForPage(const ConvertedSong& converted,
                         const std::string& libraryDirectory) {
  SongInfo song = DescribeSongHeader(converted.header);
  // Just the end tick is filled in; the other fields of each track keep their defaults.
  for (int32_t end : converted.recordedTrackEnds)
    song.tracks.push_back(RecordedTrackInfo{.endTick = end});
  if (!converted.backing) return song;
  // Only the indexes and the few names shown are read; a library gone
  // since leaves its patterns without names.
  CollectingConsole quiet;
  PatternLibrary library =
      OpenPatternLibraries(RealFileSystem(), quiet, libraryDirectory);
  song.backing =
      DescribeBackingTable(converted.header, converted.backing->table,
                           converted.backing->librariesFound, &library);
  // The library stays open until here because describing the table above is given a pointer to it.
  ClosePatternLibraries(library);
  return song;
}

std::string PageSummaryJson(const SongInfo& song) {
  Json document = {{"name", Latin1ToUtf8(song.name)},
                   {"tempo", song.tempo},
                   {"measureCount", MeasureCount(song)},
                   {"seconds", DurationSeconds(song)},
                   {"recordedTracks", song.tracks.size()},
                   {"backing", BackingJson(song)}};
  // Indent -1 keeps the document on one line, and replace turns invalid UTF-8 into U+FFFD where
  // dump would otherwise throw.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vortan::web
